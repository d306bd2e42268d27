// Placeholder until the LH5 codec lands.
#include "compress/codecs.h"
#include "compress/exceptions.h"
void CompressLH5(CodecFrame&) { throw Exception("LH5 compression is not built yet"); }
