// The codecs the frame runs, by method: each reads and writes only through the
// ByteIO of the frame it is given, allocates its own tables for one file and
// frees them on every way out.
#pragma once

#include <cstdint>

class CodecFrame;

void CompressRLE(CodecFrame& frame);
void ExpandRLE(CodecFrame& frame);
void CompressLZH(CodecFrame& frame);
// The fast level: a valid stream of the same method from a quicker match
// finder, read by the same expander.
void CompressLZHFast(CodecFrame& frame);
void ExpandLZH(CodecFrame& frame, int32_t expanded_size);
void CompressLH5(CodecFrame& frame);
void CompressLH5Fast(CodecFrame& frame);
// The LH5 coder with the windows of the LHA format's lh6 (32 KB) and lh7
// (64 KB), for LHA archives.
void CompressLH6(CodecFrame& frame);
void CompressLH6Fast(CodecFrame& frame);
void CompressLH7(CodecFrame& frame);
void CompressLH7Fast(CodecFrame& frame);
void ExpandLH5(CodecFrame& frame, int32_t expanded_size);
// The LHA family's larger windows over LH5's blocks: lh6 (32 KB) and lh7 (64 KB).
void ExpandLH6(CodecFrame& frame, int32_t expanded_size);
void ExpandLH7(CodecFrame& frame, int32_t expanded_size);
// LArc's methods, which LHA archives carry too (larc_format.h).
void ExpandLZS(CodecFrame& frame, int32_t expanded_size);
void ExpandLZ5(CodecFrame& frame, int32_t expanded_size);
