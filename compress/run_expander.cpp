// RunExpander: the expanding direction of RunCodec on its own, for the
// programs that only expand.
#include "compress/codec_frame.h"
#include "compress/codecs.h"
#include "compress/tcompress.h"

// Both RunExpander and RunCompressor take their settings from here, so a codec runs with the same
// ones in either direction. The last setting is true for cmLZH and cmLH5 and false for every other
// codec.
CodecFrame::Settings CodecFrameSettings(const TCompress& comp, uint8_t codec) {
  return {comp.Key, comp.OnShowProgress, codec == cmLZH || codec == cmLH5};
}

int32_t RunExpander(const TCompress& comp, TStream& dest, TStream& source, int32_t input_size,
                    int32_t output_size, uint8_t codec, int32_t& checksum, bool key_mixed) {
  return RunInFrame(CodecFrameSettings(comp, codec), dest, source, input_size, pmExpand, key_mixed,
                    checksum, [&](CodecFrame& frame) {
                      // ExpandRLE stops where its input ends, so it has no use for output_size;
                      // the two LZ expanders are told how many bytes to produce.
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
                        // Any other codec writes nothing and raises nothing here.
                        default:
                          break;
                      }
                    });
}
