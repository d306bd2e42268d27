/*
 * Maps system language identifiers and command-line words to a Language, and a Language back to
 * its code. One table, kKnown, serves all three functions. An unknown identifier becomes English
 * in LanguageOfLangId but nothing in ParseLanguage, so a caller can tell a mistyped word from a
 * choice.
 */
#include "texts/language.h"

#include <array>

namespace texts {
namespace {

struct Known {
  Language language;
  std::string_view code;
  uint16_t primary;  // the primary language of a language identifier
};

// The rows must keep the order of the enum, as LanguageCode uses the enum value as index.
constexpr std::array<Known, kLanguageCount> kKnown{{
    {Language::english, "en", 0x09},
    {Language::german, "de", 0x07},
    {Language::french, "fr", 0x0c},
    {Language::spanish, "es", 0x0a},
    {Language::japanese, "ja", 0x11},
}};

const Known* KnownOfPrimary(uint16_t lang_id) {
  // The low ten bits are the primary language: 1031 is 0x407, and 0x407 & 0x3ff is 7, German.
  // Regional variants thus match the same row.
  for (const Known& k : kKnown)
    if (k.primary == (lang_id & 0x3ff)) return &k;
  return nullptr;
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

Language LanguageOfLangId(uint16_t lang_id) {
  const Known* k = KnownOfPrimary(lang_id);
  return k ? k->language : Language::english;
}

std::optional<Language> ParseLanguage(std::string_view code) {
  // Two characters are always taken as a code, so "10" is refused and not read as a number.
  if (code.size() == 2) {
    for (const Known& k : kKnown)
      if (Lower(code[0]) == k.code[0] && Lower(code[1]) == k.code[1]) return k.language;
    return std::nullopt;
  }
  // A language identifier, as other installers take it: 1031 is German.
  if (code.empty() || code.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (char c : code) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  // Five digits reach 99999, so the range is checked before the cast to 16 bits could wrap it.
  if (value == 0 || value > 0xffff) return std::nullopt;
  const Known* k = KnownOfPrimary(static_cast<uint16_t>(value));
  if (!k) return std::nullopt;
  return k->language;
}

std::string_view LanguageCode(Language language) {
  return kKnown[static_cast<std::size_t>(language)].code;
}

}  // namespace texts
