// What every command shares.
#include "tools/archiver.h"

#include "compress/tcompress.h"

void ConfigureEngine(const ArchiverOptions& opt, TCompress& comp) {
  comp.Key = 0;  // the archiver makes and reads archives without a key
  comp.CompressionLevel = opt.fast ? clFast : clExact;
}
