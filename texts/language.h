// The languages the programs speak, and how a language is named: the user's
// language as the system gives it (a language identifier, of which the
// primary language counts), or the code of a command line ("de", or a
// decimal identifier such as 1031).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace texts {

enum class Language : unsigned char { english, german, french, spanish, japanese };
inline constexpr int kLanguageCount = 5;

// English for a language the programs do not have.
Language LanguageOfLangId(uint16_t lang_id);
// "en", "de", "fr", "es", "ja" (any case), or a language identifier in
// decimal; nothing for any other word, and for an identifier of a language
// the programs do not have.
std::optional<Language> ParseLanguage(std::string_view code);
// "en", "de", ...
std::string_view LanguageCode(Language language);

}  // namespace texts
