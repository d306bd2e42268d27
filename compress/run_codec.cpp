// RunCodec: chooses the codec by number and direction and runs it in a frame.
#include "compress/codec_frame.h"
#include "compress/codecs.h"
#include "compress/tcompress.h"

int32_t RunCodec(const TCompress& comp, TStream& dest, TStream& source, int32_t input_size, int32_t output_size,
                 uint8_t codec, int32_t& checksum, TCProcessMode mode, bool key_mixed) {
  const CodecFrame::Settings settings{comp.Key, comp.OnShowProgress, codec == 2 || codec == 4};
  return RunInFrame(settings, dest, source, input_size, mode, key_mixed, checksum, [&](CodecFrame& frame) {
    if (mode == pmExpand) {
      switch (codec) {
        case 1: ExpandRLE(frame); break;
        case 2: ExpandLZH(frame, output_size); break;
        case 4: ExpandLH5(frame, output_size); break;
        default: break;
      }
    } else {
      const bool fast = comp.CompressionLevel == clFast;
      switch (codec) {
        case 1: CompressRLE(frame); break;
        case 2: fast ? CompressLZHFast(frame) : CompressLZH(frame); break;
        case 4: fast ? CompressLH5Fast(frame) : CompressLH5(frame); break;
        default: break;
      }
    }
  });
}
