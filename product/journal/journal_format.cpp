/*
 * Turns journal entries into checksummed text lines and back. JournalRecord picks the LineOf
 * overload of the entry's kind, which builds the line through TRecordLine, and adds the checksum.
 * ParseJournal goes the other way: it checks each line's sum, splits it with Fields and lets
 * EntryOf unescape and check the fields. The two directions must agree on field order and count,
 * so a change to a LineOf overload needs the matching change in EntryOf.
 */
#include "product/journal/journal_format.h"

#include <cstdint>
#include <cstdlib>

#include "base/fixed_digits.h"

namespace {

using namespace journal_format;

// The cast matters where char is signed: a byte such as 0xE9 would otherwise be sign-extended and
// flip the upper 24 bits of h too. The multiplication wraps modulo 2^32, as the hash expects.
uint32_t Checksum(const std::string& text) {
  uint32_t h = 2166136261u;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

std::string Hex8(uint32_t v) {
  return FixedDigits(v, 8, 16);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Keeps tabs, CR and LF out of a field, so that they can only be separators. "%" is escaped as
// well, or a name that really contains "%09" would come back with a tab; it is written as "%2509".
// Bytes from 0x80 up pass unchanged.
std::string Escaped(const std::string& field) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(field.size());
  for (const char c : field) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7f || c == '%') {
      out += '%';
      out += digits[b >> 4];
      out += digits[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

// Nothing when the field is not one that Escaped writes.
std::optional<std::string> Unescaped(const std::string& field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      out += field[i];
      continue;
    }
    // Both digits must still be in the field: in "a%4" the "%" is at 1 and 1 + 2 reaches the size
    // 3, so it is refused.
    if (i + 2 >= field.size()) return std::nullopt;
    const int hi = HexDigit(field[i + 1]), lo = HexDigit(field[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string HexBytes(const std::vector<uint8_t>& data) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const uint8_t b : data) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// An empty text is valid and gives no bytes. The length is checked before anything is decoded: at
// most 8192 digits, for 4096 bytes.
std::optional<std::vector<uint8_t>> BytesOfHex(const std::string& text) {
  if (text.size() % 2 != 0 || text.size() / 2 > kMaxValueBytes) return std::nullopt;
  std::vector<uint8_t> data;
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    data.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  return data;
}

// RootOf is the inverse, and both must know the same roots, or a record would be written that
// cannot be read back.
const char* RootName(HKEY root) {
  if (root == HKEY_LOCAL_MACHINE) return "HKLM";
  if (root == HKEY_CURRENT_USER) return "HKCU";
  if (root == HKEY_CLASSES_ROOT) return "HKCR";
  return nullptr;
}

HKEY RootOf(const std::string& name) {
  if (name == "HKLM") return HKEY_LOCAL_MACHINE;
  if (name == "HKCU") return HKEY_CURRENT_USER;
  if (name == "HKCR") return HKEY_CLASSES_ROOT;
  return nullptr;
}

// Empty fields are kept: "-" followed by a tab and nothing more gives "-" and "". The result has
// at least one element even for an empty line, which EntryOf relies on when it takes raw[0] as the
// kind.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

// The earlier value of a "value" record: its type and data fields.
std::optional<std::optional<TRegistryValue>> PreviousOf(const std::string& type_field,
                                                        const std::string& data_field) {
  // The outer optional says whether the fields are valid, the inner one whether there was an
  // earlier value. "-" with no data therefore returns a filled outer optional around an empty
  // inner one, and "-" with data is damage.
  if (type_field == kNoValue) {
    if (!data_field.empty()) return std::nullopt;
    return std::optional<TRegistryValue>();
  }
  char* end = nullptr;
  const unsigned long type = std::strtoul(type_field.c_str(), &end, 10);
  auto data = BytesOfHex(data_field);
  // The empty check is needed because strtoul leaves end at the terminator for an empty text too,
  // which would pass as type 0.
  if (type_field.empty() || *end != '\0' || type > 11 || !data) return std::nullopt;
  return std::optional<TRegistryValue>(TRegistryValue{static_cast<DWORD>(type), std::move(*data)});
}

// The entry of a record line whose checksum matched; nothing when its
// fields are not those of its kind.
std::optional<TJournalEntry> EntryOf(const std::vector<std::string>& raw) {
  // Starts at 1 because the kind is written unescaped. Unescaping comes after the split at tabs,
  // so a tab inside a field cannot shift the ones behind it.
  std::vector<std::string> f;
  for (size_t i = 1; i < raw.size(); ++i) {
    auto field = Unescaped(raw[i]);
    if (!field) return std::nullopt;
    f.push_back(std::move(*field));
  }
  const std::string& kind = raw[0];
  if (kind == kDirectory && f.size() == 1) return TDirectoryMade{f[0]};
  if (kind == kWorkDirectory && f.size() == 1) return TWorkDirectoryMade{f[0]};
  if (kind == kFile && f.size() == 1) return TFileMade{f[0]};
  if (kind == kSavedFile && f.size() == 2) return TFileSaved{f[0], f[1]};
  if (kind == kReplacedAtRestart && f.size() == 2) return TReplacedAtRestart{f[0], f[1]};
  if ((kind == kKey && f.size() == 2) || (kind == kValue && f.size() == 5)) {
    const HKEY root = RootOf(f[0]);
    if (!root) return std::nullopt;
    if (kind == kKey) return TKeyMade{root, f[1]};
    auto previous = PreviousOf(f[3], f[4]);
    if (!previous) return std::nullopt;
    return TValueWritten{root, f[1], f[2], std::move(*previous)};
  }
  return std::nullopt;
}

// A record's line without its checksum: its kind, then its fields.
class TRecordLine {
 public:
  explicit TRecordLine(const char* kind) : text_(kind) {}
  TRecordLine& Field(const std::string& field) {
    text_ += '\t' + Escaped(field);
    return *this;
  }
  TRecordLine& Root(HKEY root) {
    const char* name = RootName(root);
    return Field(name ? name : "?");
  }
  // Adds two fields in either case, so that a "value" record has five: a REG_DWORD of 1 gives "4"
  // and "01000000", no earlier value gives "-" and an empty field. Hex digits need no escaping.
  TRecordLine& Previous(const std::optional<TRegistryValue>& previous) {
    Field(previous ? std::to_string(previous->type) : kNoValue);
    text_ += '\t' + (previous ? HexBytes(previous->data) : std::string());
    return *this;
  }
  std::string Text() const { return text_; }

 private:
  std::string text_;
};

std::string LineOf(const TDirectoryMade& e) {
  return TRecordLine(kDirectory).Field(e.path).Text();
}
std::string LineOf(const TWorkDirectoryMade& e) {
  return TRecordLine(kWorkDirectory).Field(e.path).Text();
}
std::string LineOf(const TFileMade& e) {
  return TRecordLine(kFile).Field(e.path).Text();
}
std::string LineOf(const TFileSaved& e) {
  return TRecordLine(kSavedFile).Field(e.path).Field(e.copy).Text();
}
std::string LineOf(const TKeyMade& e) {
  return TRecordLine(kKey).Root(e.root).Field(e.key).Text();
}
std::string LineOf(const TValueWritten& e) {
  return TRecordLine(kValue).Root(e.root).Field(e.key).Field(e.name).Previous(e.previous).Text();
}

std::string LineOf(const TReplacedAtRestart& e) {
  return TRecordLine(kReplacedAtRestart).Field(e.path).Field(e.pending).Text();
}

}  // namespace

std::string JournalHeader() {
  return std::string(kVersionLine) + "\r\n";
}

// The sum covers the line as escaped, without the tab before the sum; ParseJournal cuts at the
// last tab to get the same text. A kind added to TJournalEntry does not compile here until it has
// a LineOf.
std::string JournalRecord(const TJournalEntry& entry) {
  const std::string line = std::visit([](const auto& e) { return LineOf(e); }, entry);
  return line + '\t' + Hex8(Checksum(line)) + "\r\n";
}

std::vector<TJournalEntry> ParseJournal(const std::string& text) {
  if (text.size() > kMaxBytes)
    throw EDamagedJournal("the journal is longer than any setup writes (" +
                          std::to_string(text.size()) + " bytes)");
  const std::string header = JournalHeader();
  if (text.compare(0, header.size(), header) != 0)
    throw EDamagedJournal("the journal does not start with its version line");
  std::vector<TJournalEntry> entries;
  size_t line_number = 1;
  for (size_t start = header.size(); start < text.size();) {
    ++line_number;
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) break;  // torn by the kill
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    const bool last = start == text.size();
    const size_t tab = line.rfind('\t');
    // In a line of 17 characters whose last tab is at 8, 17 - 8 - 1 leaves the 8 digits of the
    // sum. The npos test must come first, as the others compute with tab.
    const bool sum_ok = tab != std::string::npos && line.size() - tab - 1 == 8 &&
                        line.substr(tab + 1) == Hex8(Checksum(line.substr(0, tab)));
    // A bad sum is forgiven only when nothing follows the line; with further text behind it, it
    // falls through to the damage error below. A last line whose sum is right but whose fields are
    // wrong also raises.
    if (!sum_ok && last) break;  // torn by the kill
    if (entries.size() == kMaxRecords)
      throw EDamagedJournal("the journal holds more records than any setup writes");
    std::optional<TJournalEntry> entry;
    if (sum_ok) entry = EntryOf(Fields(line.substr(0, tab)));
    if (!entry)
      throw EDamagedJournal("line " + std::to_string(line_number) + " of the journal is damaged");
    entries.push_back(std::move(*entry));
  }
  return entries;
}
