// The journal's file format: every kind of record read back as written, a
// record torn by a kill ignored, any other damage refused as a whole.
#include "product/journal/journal_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<TJournalEntry> EveryKind() {
  return {
      {TJournalKind::kDirectory, "C:\\Program Files\\Tarnlink", {}, nullptr, std::nullopt},
      {TJournalKind::kWorkDirectory, "C:\\P\\T\\~Setup.tmp", {}, nullptr, std::nullopt},
      {TJournalKind::kFile, "C:\\P\\T\\100%\tname\r\n.txt", {}, nullptr, std::nullopt},
      {TJournalKind::kSavedFile, "C:\\P\\T\\a.txt", "C:\\P\\T\\~Setup.tmp\\1.old", nullptr,
       std::nullopt},
      {TJournalKind::kKey, "Software\\Firm\\Tarnlink", {}, HKEY_CURRENT_USER, std::nullopt},
      {TJournalKind::kValue, "ftp\\shell\\open\\command", "", HKEY_CLASSES_ROOT,
       TRegistryValue{REG_SZ, {'a', '\t', '%', 0}}},
      {TJournalKind::kValue, "Software\\X", "Pass", HKEY_LOCAL_MACHINE,
       TRegistryValue{REG_BINARY, {0, 1, 0xff, '\r', '\n'}}},
      {TJournalKind::kValue, "Software\\X", "New", HKEY_LOCAL_MACHINE, std::nullopt},
  };
}

std::string Written(const std::vector<TJournalEntry>& entries) {
  std::string text = JournalHeader();
  for (const TJournalEntry& e : entries) text += JournalRecord(e);
  return text;
}

TEST(JournalFormat, EveryKindReadsBackAsWritten) {
  const std::vector<TJournalEntry> entries = EveryKind();
  EXPECT_EQ(ParseJournal(Written(entries)), entries);
  EXPECT_EQ(ParseJournal(JournalHeader()), std::vector<TJournalEntry>{});
  // One record a line: the escapes keep CR, LF and tabs out of the fields.
  const std::string record = JournalRecord(entries[2]);
  EXPECT_EQ(record.find_first_of("\r\n"), record.size() - 2);
}

// The last record as a kill may leave it: any part of it, or its checksum
// wrong. The records before it count.
TEST(JournalFormat, ATornLastRecordIsIgnored) {
  const std::vector<TJournalEntry> entries = EveryKind();
  const std::vector<TJournalEntry> before(entries.begin(), entries.end() - 1);
  const std::string whole = Written(entries);
  const std::string last = JournalRecord(entries.back());
  for (size_t keep = 0; keep < last.size(); ++keep)
    EXPECT_EQ(ParseJournal(whole.substr(0, whole.size() - last.size() + keep)), before) << keep;
  std::string wrong_sum = whole;
  wrong_sum[wrong_sum.size() - 3] ^= 1;
  EXPECT_EQ(ParseJournal(wrong_sum), before);
}

TEST(JournalFormat, DamageBeforeTheLastRecordIsRefused) {
  const std::string whole = Written(EveryKind());
  const size_t second = whole.find("\r\n", JournalHeader().size()) + 2;
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  std::string changed_field = whole;
  changed_field[second + 8] ^= 1;
  std::string no_version = whole;
  no_version[3] = 'X';
  const std::string unknown_kind =
      JournalHeader() + "link\tC:\\a\t00000000\r\n" + JournalRecord(EveryKind()[0]);
  const std::string oversized = JournalHeader() + std::string(journal_format::kMaxBytes, 'x');
  const std::string oversized_message = "the journal is longer than any setup writes (" +
                                        std::to_string(oversized.size()) + " bytes)";
  const Case cases[] = {
      {"a changed field", changed_field, "line 3 of the journal is damaged"},
      {"no version line", no_version, "the journal does not start with its version line"},
      {"an empty file", "", "the journal does not start with its version line"},
      {"a kind of record no setup writes", unknown_kind, "line 2 of the journal is damaged"},
      {"longer than any setup writes", oversized, oversized_message.c_str()},
  };
  for (const Case& c : cases) {
    try {
      ParseJournal(c.text);
      ADD_FAILURE() << c.what << ": no exception";
    } catch (const EDamagedJournal& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
  }
}

}  // namespace
