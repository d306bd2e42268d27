// RunCodec: chooses the codec by its method (cmRLE, cmLZH, cmLH5) and direction and
// runs it in a frame; any other method moves nothing. The expanders are
// reached from run_expander.cpp, a file of their own, so that a program that
// only expands never links this one, nor any compressor through it (the
// linker keeps every function of a file it links, unwind tables holding on
// to them).
#include "compress/codec_frame.h"
#include "compress/codecs.h"
#include "compress/tcompress.h"

int32_t RunCompressor(const TCompress& comp, TStream& dest, TStream& source, int32_t input_size,
                      uint8_t codec, int32_t& checksum, bool key_mixed) {
  const bool fast = comp.CompressionLevel == clFast;
  return RunInFrame(CodecFrameSettings(comp, codec), dest, source, input_size, pmCompress,
                    key_mixed, checksum, [&](CodecFrame& frame) {
                      switch (codec) {
                        case cmRLE:
                          CompressRLE(frame);
                          break;
                        case cmLZH:
                          fast ? CompressLZHFast(frame) : CompressLZH(frame);
                          break;
                        case cmLH5:
                          fast ? CompressLH5Fast(frame) : CompressLH5(frame);
                          break;
                        default:
                          break;
                      }
                    });
}

int32_t RunCodec(const TCompress& comp, TStream& dest, TStream& source, int32_t input_size,
                 int32_t output_size, uint8_t codec, int32_t& checksum, TCProcessMode mode,
                 bool key_mixed) {
  if (mode == pmCompress)
    return RunCompressor(comp, dest, source, input_size, codec, checksum, key_mixed);
  return RunExpander(comp, dest, source, input_size, output_size, codec, checksum, key_mixed);
}
