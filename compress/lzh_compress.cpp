// Placeholder until the LZH codec lands.
#include "compress/codecs.h"
#include "compress/exceptions.h"
void CompressLZH(CodecFrame&) { throw Exception("LZH compression is not built yet"); }
