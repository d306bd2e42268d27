/*
 * Finds the text for a key in the language in use: Text looks for an override under that language
 * and key, then falls back to the built-in table. Format fills the values into what Text returns.
 * The language and the overrides are shared by the whole program, so a change shows from the next
 * call of Text on.
 */
#include "texts/texts.h"

#include <map>
#include <utility>

#include "texts/text_table.h"

namespace texts {
namespace {

// A name's index here is taken for its key's TextId value by KeyName and FindKey, so the order
// must be the enum's.
constexpr std::string_view kKeyNames[] = {
#define TARN_TEXT_NAME(name) #name,
    TARN_TEXT_KEYS(TARN_TEXT_NAME)
#undef TARN_TEXT_NAME
};
static_assert(std::size(kKeyNames) == kTextCount);

Language current = Language::english;

std::map<std::pair<Language, TextId>, std::string>& Overrides() {
  static std::map<std::pair<Language, TextId>, std::string> overrides;
  return overrides;
}

}  // namespace

std::string_view KeyName(TextId id) {
  return kKeyNames[static_cast<std::size_t>(id)];
}

std::optional<TextId> FindKey(std::string_view name) {
  for (std::size_t i = 0; i < kTextCount; ++i)
    if (kKeyNames[i] == name) return static_cast<TextId>(i);
  return std::nullopt;
}

const TextTable& TableOf(Language language) {
  switch (language) {
    case Language::german:
      return kGerman;
    case Language::french:
      return kFrench;
    case Language::spanish:
      return kSpanish;
    case Language::japanese:
      return kJapanese;
    case Language::english:
      break;
  }
  return kEnglish;
}

void SetLanguage(Language language) {
  current = language;
}

Language CurrentLanguage() {
  return current;
}

void OverrideText(Language language, TextId id, std::string text) {
  Overrides()[{language, id}] = std::move(text);
}

void OverrideTexts(std::span<const ProductText> product_texts) {
  for (const ProductText& t : product_texts) {
    const std::optional<Language> language = ParseLanguage(t.language);
    const std::optional<TextId> id = FindKey(t.key);
    if (language && id) OverrideText(*language, *id, t.text);
  }
}

std::string Text(TextId id) {
  const auto& overrides = Overrides();
  // An override counts only in its own language; an empty one is still found and returned as an
  // empty text.
  if (!overrides.empty())
    if (auto it = overrides.find({current, id}); it != overrides.end()) return it->second;
  return TableOf(current)[static_cast<std::size_t>(id)];
}

std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // %1 is value 0. With two values, %3 gives n = 2, out of range, so the % is copied and then
    // the 3; %12 is the first value followed by a 2.
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
      if (n < values.size()) {
        out += values.begin()[n];
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

std::string Format(TextId id, std::initializer_list<std::string_view> values) {
  return FormatText(Text(id), values);
}

}  // namespace texts
