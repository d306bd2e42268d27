// RunCodec: chooses the codec by its method (cmRLE, cmLZH, cmLH5) and direction and
// runs it in a frame; any other method moves nothing.
#include "compress/codec_frame.h"
#include "compress/codecs.h"
#include "compress/tcompress.h"

int32_t RunCodec(const TCompress& comp, TStream& dest, TStream& source, int32_t input_size,
                 int32_t output_size, uint8_t codec, int32_t& checksum, TCProcessMode mode,
                 bool key_mixed) {
  const CodecFrame::Settings settings{comp.Key, comp.OnShowProgress,
                                      codec == cmLZH || codec == cmLH5};
  return RunInFrame(settings, dest, source, input_size, mode, key_mixed, checksum,
                    [&](CodecFrame& frame) {
                      if (mode == pmExpand) {
                        switch (codec) {
                          case cmRLE:
                            ExpandRLE(frame);
                            break;
                          case cmLZH:
                            ExpandLZH(frame, output_size);
                            break;
                          case cmLH5:
                            ExpandLH5(frame, output_size);
                            break;
                          default:
                            break;
                        }
                      } else {
                        const bool fast = comp.CompressionLevel == clFast;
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
                      }
                    });
}
