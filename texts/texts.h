// The user-visible texts in the language in use: the built-in table of that
// language, where the product gives no text of its own for the key. English
// until a program chooses (SetLanguage), so that a program or test that never
// chooses speaks the English it always did.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "texts/language.h"
#include "texts/text_id.h"

namespace texts {

void SetLanguage(Language language);
Language CurrentLanguage();

// A product's own text for a key in one language (its description's
// [Texts.CODE] section), in place of the built-in one.
void OverrideText(Language language, TextId id, std::string text);

// A product's own text, as its description's [Texts.CODE] section gives it.
struct ProductText {
  const char* language;  // "de"
  const char* key;       // "Next"
  const char* text;
};
// Each of them whose language and key are known, in place of the built-in text.
void OverrideTexts(std::span<const ProductText> product_texts);

// The text of a key in the language in use.
std::string Text(TextId id);
// The text with %1, %2, ... replaced by the values, in one pass: a value is
// never read again for placeholders. A % not followed by a digit that names
// a value stays as it is.
std::string Format(TextId id, std::initializer_list<std::string_view> values);
std::string FormatText(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace texts
