// The engine's event types: method pointers that may be unassigned (empty),
// where unassigned means the default behaviour.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TStream;

enum TCProcessMode : uint8_t { pmCompress = 0, pmExpand = 1 };

using TFilenameCheckEvent = std::function<void(std::string& filepath, TCProcessMode mode)>;
using TCompressEvent = std::function<void(TStream& dest, TStream& source, std::string& CompressID,
                                          int32_t& Outputsize, int32_t& checksum)>;
using TExpandEvent =
    std::function<void(TStream& dest, TStream& source, int32_t Sourcesize, int32_t Destsize,
                       const std::string& CompressID, int32_t& checksum)>;
using TRecognizeEvent = std::function<void(const std::string& CompressID, bool& recognized)>;
using TShowProgressEvent = std::function<void(int32_t& PercentageDone)>;
