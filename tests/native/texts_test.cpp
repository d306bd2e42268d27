// The tables of texts: every language keeps the English text's access keys
// and placeholders, no page has two alike access keys, and the choice of a
// language from a system identifier or a command line's code.
#include "texts/texts.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "texts/text_table.h"

namespace {
using texts::Language;
using texts::TextId;

// The loops below go through this list, so a language is tested only once it stands here. English
// is included and is compared with itself, which still checks that its texts are not empty.
constexpr Language kAll[] = {Language::english, Language::german, Language::french,
                             Language::spanish, Language::japanese};

// The letters after each "&" ("&&" is a plain ampersand), upper case.
std::vector<char> AccessKeys(const std::string& text) {
  std::vector<char> keys;
  // Stopping one short of the end keeps text[i + 1] inside the string; an "&" as the last
  // character gives no key.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      // Steps over the second "&" as well. Otherwise "A&&B" would be read as an "&" followed by B
      // and give a key that is not there.
      ++i;
      continue;
    }
    // The cast to unsigned char is needed because the texts hold UTF-8: where char is signed, such
    // a byte is negative, and std::toupper is not defined for that.
    keys.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1]))));
  }
  return keys;
}

// A multiset ignores the order but counts repeats: a translation may put "%2" before "%1", but may
// not drop one of two "%1". Only one digit is read, so "%12" counts as "%1".
std::multiset<std::string> Placeholders(const std::string& text) {
  std::multiset<std::string> found;
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '%' && std::isdigit(static_cast<unsigned char>(text[i + 1])))
      found.insert(text.substr(i, 2));
  return found;
}

// The value of a TextId is its index in the language's table, so the tables must keep the order of
// the enumeration.
std::string Of(Language language, TextId id) {
  return texts::TableOf(language)[static_cast<size_t>(id)];
}

TEST(Texts, EveryLanguageKeepsAccessKeyCountAndPlaceholders) {
  for (Language language : kAll)
    for (size_t i = 0; i < texts::kTextCount; ++i) {
      const auto id = static_cast<TextId>(i);
      const std::string english = Of(Language::english, id), text = Of(language, id);
      SCOPED_TRACE(std::string(texts::LanguageCode(language)) + " " +
                   std::string(texts::KeyName(id)) + ": " + text);
      EXPECT_FALSE(text.empty());
      // Only the number of keys is compared, since a translation picks letters from its own words.
      EXPECT_EQ(AccessKeys(text).size(), AccessKeys(english).size());
      EXPECT_EQ(Placeholders(text), Placeholders(english));
    }
}

// Japanese access keys follow the word, in the "(&N)" form.
TEST(Texts, JapaneseAccessKeysInParentheses) {
  for (size_t i = 0; i < texts::kTextCount; ++i) {
    const std::string text = Of(Language::japanese, static_cast<TextId>(i));
    const size_t at = text.find('&');
    if (at == std::string::npos) continue;
    SCOPED_TRACE(text);
    // Must come first and must stop the test: with the "&" at position 0, at - 1 would wrap around
    // to a huge index.
    ASSERT_GE(at, 1u);
    EXPECT_EQ(text[at - 1], '(');
    // In "(&N)" the "&" is at 1 and the bracket at 3. If the text ends right after the letter,
    // substr gives an empty string and the comparison simply fails.
    EXPECT_EQ(text.substr(at + 2, 1), ")");
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(text[at + 1])));
  }
}

// The texts seen together, on one page or in one dialog.
TEST(Texts, NoTwoAlikeAccessKeysOnOnePage) {
  using enum TextId;
  const std::vector<std::vector<TextId>> pages = {
      {Next, Cancel, Username, Password},
      {Next, Cancel, DestinationGroup, Browse, SelectDirectory, ChangeDirectory},
      {Finish, Cancel, ViewReadme, RunProgram},
      {Next, Cancel, LicenseAccept, LicenseDecline},
      {PathLabel, DirectoriesLabel, DrivesLabel, BrowseOk, BrowseCancel},
      {Yes, No},
      {CancelButton, Retry, ReplaceAtRestart},
      {OkButton},
  };
  for (Language language : kAll)
    for (const auto& page : pages) {
      // A new set for each page and language: the same letter may serve on two different pages.
      // AccessKeys gives upper case, so "&n" and "&N" clash as they do on the keyboard.
      std::set<char> seen;
      for (TextId id : page)
        for (char key : AccessKeys(Of(language, id)))
          EXPECT_TRUE(seen.insert(key).second)
              << texts::LanguageCode(language) << ": the access key " << key << " twice, in "
              << Of(language, id);
    }
}

TEST(Texts, KeyNamesRoundTrip) {
  for (size_t i = 0; i < texts::kTextCount; ++i) {
    const auto id = static_cast<TextId>(i);
    EXPECT_EQ(texts::FindKey(texts::KeyName(id)), id);
  }
  EXPECT_EQ(texts::KeyName(TextId::Next), "Next");
  // Key names are matched with regard to case, and an unknown one gives no value instead of some
  // default text.
  EXPECT_FALSE(texts::FindKey("next").has_value());
  EXPECT_FALSE(texts::FindKey("").has_value());
}

TEST(Texts, FormatFillsPlaceholdersOnce) {
  struct Case {
    const char* pattern;
    std::vector<std::string> values;
    const char* expected;
  };
  const Case cases[] = {
      {"Run %1 now", {"Tarnlink"}, "Run Tarnlink now"},
      {"%1 %2 %1", {"a", "b"}, "a b a"},
      // a value is not read again: a product named "%2" stays "%2"
      {"%1 and %2", {"%2", "x"}, "%2 and x"},
      {"100% done, %3 left", {"a"}, "100% done, %3 left"},
      {"ends with %", {}, "ends with %"},
  };
  for (const Case& c : cases) {
    // The views point into the strings of the row, which live until the loop is done.
    std::vector<std::string_view> views(c.values.begin(), c.values.end());
    std::string out;
    // The values are passed as a braced list, whose length is fixed where it is written, so each
    // count needs its own call. The rows have at most two values.
    switch (views.size()) {
      case 0:
        out = texts::FormatText(c.pattern, {});
        break;
      case 1:
        out = texts::FormatText(c.pattern, {views[0]});
        break;
      default:
        out = texts::FormatText(c.pattern, {views[0], views[1]});
    }
    EXPECT_EQ(out, c.expected) << c.pattern;
  }
}

TEST(Texts, LanguageInUseAndOverrides) {
  // The language in use is shared by the whole process. This holds only if no earlier test left
  // another one set, and for the same reason the test goes back to English before it ends.
  EXPECT_EQ(texts::CurrentLanguage(), Language::english);
  EXPECT_EQ(texts::Text(TextId::Next), "&Next >>");
  texts::SetLanguage(Language::german);
  EXPECT_EQ(texts::Text(TextId::Next), "&Weiter >");
  EXPECT_EQ(texts::Format(TextId::RunProgram, {"Tarnlink"}), "Tarnlink jetzt starten");
  // An override belongs to one language: the German text changes, and the English one read further
  // down does not.
  texts::OverrideText(Language::german, TextId::ViewReadme, "Liesmich anzeigen");
  EXPECT_EQ(texts::Text(TextId::ViewReadme), "Liesmich anzeigen");
  texts::SetLanguage(Language::english);
  EXPECT_EQ(texts::Text(TextId::ViewReadme), "View the README file now");
  texts::OverrideText(Language::german, TextId::ViewReadme,
                      Of(Language::german, TextId::ViewReadme));
}

TEST(Texts, LanguageFromCodeOrIdentifier) {
  struct Case {
    const char* code;
    std::optional<Language> expected;
  };
  const Case cases[] = {
      {"en", Language::english},   {"de", Language::german},     {"DE", Language::german},
      {"Fr", Language::french},    {"es", Language::spanish},    {"ja", Language::japanese},
      {"1031", Language::german},  {"2055", Language::german},  // de-CH
      {"3082", Language::spanish}, {"1041", Language::japanese}, {"2057", Language::english},
      {"1049", std::nullopt},  // Russian: not one of ours
      {"xx", std::nullopt},        {"de-DE", std::nullopt},      {"", std::nullopt},
      {"0", std::nullopt},         {"99999999", std::nullopt},   {"65536", std::nullopt},
      {"d", std::nullopt},
  };
  // A number is taken as a Windows language identifier, whose low ten bits name the language: 2055
  // is 0x0807, and its 0x07 is German, as in 1031. What is not known gives no value, so the caller
  // can tell a bad code from a choice of English.
  for (const Case& c : cases) EXPECT_EQ(texts::ParseLanguage(c.code), c.expected) << c.code;
}

// The upper six bits hold the region and are ignored: 0x0407 and 0x0c07 both end in 0x07. Unlike
// ParseLanguage this has an answer for an unknown language too, because a user's system setting
// must lead to some language.
TEST(Texts, UserLanguageByPrimaryLanguage) {
  EXPECT_EQ(texts::LanguageOfLangId(0x0407), Language::german);
  EXPECT_EQ(texts::LanguageOfLangId(0x0c07), Language::german);  // de-AT
  EXPECT_EQ(texts::LanguageOfLangId(0x040c), Language::french);
  EXPECT_EQ(texts::LanguageOfLangId(0x0c0a), Language::spanish);
  EXPECT_EQ(texts::LanguageOfLangId(0x0411), Language::japanese);
  EXPECT_EQ(texts::LanguageOfLangId(0x0409), Language::english);
  EXPECT_EQ(texts::LanguageOfLangId(0x0419), Language::english);  // Russian: English
  EXPECT_EQ(texts::LanguageOfLangId(0), Language::english);
}

}  // namespace
