// The journal's file format: every kind of record read back as written, a
// record torn by a kill ignored, any other damage refused as a whole.
#include "product/journal/journal_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The tests below pick entries by position: the first goes after an unknown record, the second is
// the one damaged in the middle, the third holds a percent sign, tab, CR and LF, and the last is
// the one torn. A new entry needs its line at the same place in the table of expected bytes.
std::vector<TJournalEntry> EveryKind() {
  return {
      TDirectoryMade{"C:\\Program Files\\Tarnlink"},
      TWorkDirectoryMade{"C:\\P\\T\\~Setup.tmp"},
      TFileMade{"C:\\P\\T\\100%\tname\r\n.txt"},
      TFileSaved{"C:\\P\\T\\a.txt", "C:\\P\\T\\~Setup.tmp\\1.old"},
      TKeyMade{HKEY_CURRENT_USER, "Software\\Firm\\Tarnlink"},
      TValueWritten{HKEY_CLASSES_ROOT, "ftp\\shell\\open\\command", "",
                    TRegistryValue{REG_SZ, {'a', '\t', '%', 0}}},
      TValueWritten{HKEY_LOCAL_MACHINE, "Software\\X", "Pass",
                    TRegistryValue{REG_BINARY, {0, 1, 0xff, '\r', '\n'}}},
      TReplacedAtRestart{"C:\\P\\T\\Tarnlink.exe", "C:\\P\\T\\Tarnlink.exe.~Setup"},
      TValueWritten{HKEY_LOCAL_MACHINE, "Software\\X", "New", std::nullopt},
  };
}

// Nothing is put between the records, because JournalRecord ends each with its own CR LF.
std::string Written(const std::vector<TJournalEntry>& entries) {
  std::string text = JournalHeader();
  for (const TJournalEntry& e : entries) text += JournalRecord(e);
  return text;
}

TEST(JournalFormat, EveryKindReadsBackAsWritten) {
  const std::vector<TJournalEntry> entries = EveryKind();
  EXPECT_EQ(ParseJournal(Written(entries)), entries);
  // A header with no record after it reads as an empty list, not as damage.
  EXPECT_EQ(ParseJournal(JournalHeader()), std::vector<TJournalEntry>{});
  // One record a line: the escapes keep CR, LF and tabs out of the fields.
  const std::string record = JournalRecord(entries[2]);
  // The first CR or LF found must be the closing pair itself, so none can come from the file name.
  EXPECT_EQ(record.find_first_of("\r\n"), record.size() - 2);
}

// The bytes of each kind's line, as journals already on disk hold them.
TEST(JournalFormat, EachKindIsWrittenAsJournalsOnDiskHoldIt) {
  const std::vector<TJournalEntry> entries = EveryKind();
  // Tabs part the fields and eight hex digits close each line. In the first value row 61092500 is
  // the bytes 'a', tab, '%' and NUL, and the empty value name leaves two tabs side by side. An
  // entry with std::nullopt has "-" for its type and an empty data field.
  const std::string lines[] = {
      "dir\tC:\\Program Files\\Tarnlink\t337ef9b0\r\n",
      "work\tC:\\P\\T\\~Setup.tmp\t570f0b5e\r\n",
      "file\tC:\\P\\T\\100%25%09name%0d%0a.txt\tb2907832\r\n",
      "saved\tC:\\P\\T\\a.txt\tC:\\P\\T\\~Setup.tmp\\1.old\t8d907bed\r\n",
      "key\tHKCU\tSoftware\\Firm\\Tarnlink\tb7327897\r\n",
      "value\tHKCR\tftp\\shell\\open\\command\t\t1\t61092500\t784f583a\r\n",
      "value\tHKLM\tSoftware\\X\tPass\t3\t0001ff0d0a\t192bf482\r\n",
      "restart\tC:\\P\\T\\Tarnlink.exe\tC:\\P\\T\\Tarnlink.exe.~Setup\t7b924a31\r\n",
      "value\tHKLM\tSoftware\\X\tNew\t-\t\t4eb83469\r\n",
  };
  // The loop indexes both lists by the same i, so unequal lengths must stop the test first.
  ASSERT_EQ(entries.size(), std::size(lines));
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(JournalRecord(entries[i]), lines[i]) << i;
}

// The last record as a kill may leave it: any part of it, or its checksum
// wrong. The records before it count.
TEST(JournalFormat, ATornLastRecordIsIgnored) {
  const std::vector<TJournalEntry> entries = EveryKind();
  const std::vector<TJournalEntry> before(entries.begin(), entries.end() - 1);
  const std::string whole = Written(entries);
  const std::string last = JournalRecord(entries.back());
  // From nothing of the last record (keep 0) up to all of it but the final LF.
  for (size_t keep = 0; keep < last.size(); ++keep)
    EXPECT_EQ(ParseJournal(whole.substr(0, whole.size() - last.size() + keep)), before) << keep;
  std::string wrong_sum = whole;
  // The last checksum digit, just before CR LF: 9 becomes 8, still a hex digit, so the line stays
  // well formed and just the sum is wrong.
  wrong_sum[wrong_sum.size() - 3] ^= 1;
  EXPECT_EQ(ParseJournal(wrong_sum), before);
}

TEST(JournalFormat, DamageBeforeTheLastRecordIsRefused) {
  const std::string whole = Written(EveryKind());
  // The search starts behind the header, so it finds the end of the first record; the second
  // begins two bytes on.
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
  // A good record follows the unknown one, so it cannot pass for a torn last record.
  const std::string unknown_kind =
      JournalHeader() + "link\tC:\\a\t00000000\r\n" + JournalRecord(EveryKind()[0]);
  const std::string oversized = JournalHeader() + std::string(journal_format::kMaxBytes, 'x');
  // Case holds plain pointers, so this string must outlive the table.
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
