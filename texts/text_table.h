// One table of texts per language, each made from a list of key and text
// pairs that is checked when it is compiled: every key once, none missing.
#pragma once

#include <array>
#include <cstddef>

#include "texts/language.h"
#include "texts/text_id.h"

namespace texts {

struct TextEntry {
  TextId id;
  const char* text;  // UTF-8
};

using TextTable = std::array<const char*, kTextCount>;

template <std::size_t N>
consteval TextTable MakeTextTable(const TextEntry (&entries)[N]) {
  TextTable table{};
  for (const TextEntry& e : entries) {
    const auto at = static_cast<std::size_t>(e.id);
    if (table[at] != nullptr) throw "a key is given twice";
    table[at] = e.text;
  }
  for (const char* text : table)
    if (text == nullptr) throw "a key is missing";
  return table;
}

extern const TextTable kEnglish;
extern const TextTable kGerman;
extern const TextTable kFrench;
extern const TextTable kSpanish;
extern const TextTable kJapanese;

const TextTable& TableOf(Language language);

}  // namespace texts
