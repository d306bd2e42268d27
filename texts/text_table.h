// One table of texts per language, each made from a list of key and text
// pairs that is checked when it is compiled: every key once, none missing.
// A table is one block of the texts, each ended by a zero byte, and each
// key's offset in it: no pointer per text (with its relocation) in the
// program.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "texts/language.h"
#include "texts/text_id.h"

namespace texts {

struct TextEntry {
  TextId id;
  const char* text;  // UTF-8
};

class TextTable {
 public:
  constexpr TextTable(const char* bytes, const uint16_t* offsets)
      : bytes_(bytes), offsets_(offsets) {}
  const char* operator[](std::size_t id) const { return bytes_ + offsets_[id]; }

 private:
  const char* bytes_;
  const uint16_t* offsets_;
};

// The bytes a list's texts take in its block, zero bytes included.
template <std::size_t N>
consteval std::size_t TextBytes(const TextEntry (&entries)[N]) {
  std::size_t bytes = 0;
  for (const TextEntry& e : entries) bytes += std::char_traits<char>::length(e.text) + 1;
  return bytes;
}

template <std::size_t Bytes>
struct PackedTexts {
  std::array<uint16_t, kTextCount> offsets{};
  std::array<char, Bytes> bytes{};
};

template <std::size_t Bytes, std::size_t N>
consteval PackedTexts<Bytes> PackTexts(const TextEntry (&entries)[N]) {
  static_assert(Bytes <= UINT16_MAX, "a language's texts take more than 64 KB");
  PackedTexts<Bytes> packed;
  std::array<bool, kTextCount> given{};
  std::size_t at = 0;
  for (const TextEntry& e : entries) {
    const auto id = static_cast<std::size_t>(e.id);
    if (given[id]) throw "a key is given twice";
    given[id] = true;
    packed.offsets[id] = static_cast<uint16_t>(at);
    const std::size_t length = std::char_traits<char>::length(e.text) + 1;
    std::copy_n(e.text, length, packed.bytes.begin() + at);
    at += length;
  }
  for (bool g : given)
    if (!g) throw "a key is missing";
  return packed;
}

extern const TextTable kEnglish;
extern const TextTable kGerman;
extern const TextTable kFrench;
extern const TextTable kSpanish;
extern const TextTable kJapanese;

const TextTable& TableOf(Language language);

}  // namespace texts
