// The storage methods of LHA archives, by their five-byte ids, and the
// expansion of one member's data with its CRC-16.
//
//   -lh0- -lz4-         stored
//   -lh1-               LZH: the adaptive Huffman coder over a 4096-byte ring
//   -lh4- -lh5-         LH5's blocks (lh4 keeps its matches within 4096 bytes)
//   -lh6- -lh7-         LH5's blocks over a 32 KB and a 64 KB window
//   -lzs- -lz5-         LArc's LZSS methods
//   -lhd-               a directory, no data
// Others (-lh2-, -lh3-, PMarc's -pm0- to -pm2-, ...) are named and refused.
#pragma once

#include <cstdint>
#include <string>

#include "base/exceptions.h"
#include "compress/events.h"

class TStream;

// A member stored with a method that is not read here: the message names it.
TARN_EXCEPTION_CLASS(ELhaUnsupportedMethod, Exception);

namespace lha {

// kLh0 also stands for lz4 (stored), kLh5 for lh4 (its matches fit lh5's).
enum class Method : uint8_t { kLh0, kLh1, kLh5, kLh6, kLh7, kLzs, kLz5, kLhd, kUnsupported };

// "-lh0-" ...: the id the writer stores for each method it writes.
const char* MethodId(Method m);

Method MethodOf(const std::string& id);
// "lh5", "lzs", "pm2": the id without its dashes, for listings.
std::string MethodName(const std::string& id);

// Expands a member's size bytes from the stored bytes that follow in source
// into dest, through the codec frame (progress as the engine reports it),
// and returns the CRC-16 of what was written. Raises ELhaUnsupportedMethod
// for a method not read here, and the codecs' and the frame's errors (a
// stream that needs more than its stored bytes, an archive cut short).
uint16_t ExpandMember(const std::string& method_id, TStream& dest, TStream& source,
                      int32_t stored_size, int32_t size, const TShowProgressEvent& on_progress);

}  // namespace lha
