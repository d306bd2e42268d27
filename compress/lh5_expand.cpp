// Placeholder until the LH5 codec lands.
#include "compress/codecs.h"
#include "compress/exceptions.h"
void ExpandLH5(CodecFrame&, int32_t) { throw Exception("LH5 expansion is not built yet"); }
