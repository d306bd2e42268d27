// Placeholder until the LZH codec lands.
#include "compress/codecs.h"
#include "compress/exceptions.h"
void ExpandLZH(CodecFrame&, int32_t) { throw Exception("LZH expansion is not built yet"); }
