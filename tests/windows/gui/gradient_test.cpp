// The gradient: its colour table against the worked examples, the rows and
// columns it paints (into a memory bitmap), and colours of the user's scheme
// read from a registry value the test writes.
#include "controls/gradient.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/convert.h"
#include "platform/gdi.h"
#include "platform/registry.h"
#include "tests/windows/gui/gui_test_support.h"

namespace {

constexpr uint32_t Rgb(int r, int g, int b) {
  return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}
int Red(uint32_t c) {
  return c & 0xFF;
}
int Green(uint32_t c) {
  return c >> 8 & 0xFF;
}
int Blue(uint32_t c) {
  return c >> 16 & 0xFF;
}

class GradientTest : public ::testing::Test {
 protected:
  // Paints a gradient filling a client area of w x h and returns the colours
  // of column 0 (gdUpDown) or row 0 (gdLeftRight).
  std::vector<uint32_t> PaintedLine(TGradient& g, int w, int h) {
    TMemoryDC surface(nullptr, w, h);
    g.PaintTo(surface.dc());
    std::vector<uint32_t> line;
    const bool across = g.Direction() == gdLeftRight;
    for (int i = 0; i < (across ? w : h); ++i)
      line.push_back(GetPixel(surface.dc(), across ? i : 0, across ? 0 : i));
    return line;
  }

  TApplication app;
};

TEST_F(GradientTest, DefaultsAreBlackToBlueFillingTheParent) {
  gui_test::TestForm form(40, 30);
  TGradient g(&form);
  EXPECT_EQ(g.ColorStart(), 0u);
  EXPECT_EQ(g.ColorEnd(), 0xFF0000u);
  EXPECT_EQ(g.Direction(), gdUpDown);
  EXPECT_FALSE(g.Swap());
  EXPECT_EQ(g.Align(), TAlign::alClient);
  EXPECT_EQ(g.Width(), 40);
  EXPECT_EQ(g.Height(), 30);
  EXPECT_EQ(g.ColorTable()[0], Rgb(0, 0, 0));
  EXPECT_EQ(g.ColorTable()[1], Rgb(0, 0, 1));
  EXPECT_EQ(g.ColorTable()[255], Rgb(0, 0, 255));
  EXPECT_EQ(g.Perform(WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(GradientTest, TruncationDropsFallingChannelsEarlyAndRaisesRisingOnesLate) {
  gui_test::TestForm form(10, 10);
  TGradient g(&form);
  // Red falls 100 -> 90, green rises 0 -> 10, blue falls 255 -> 0.
  g.SetColorStart(Rgb(100, 0, 255));
  g.SetColorEnd(Rgb(90, 10, 0));
  const auto& t = g.ColorTable();
  EXPECT_EQ(Red(t[0]), 100);
  for (int i = 1; i <= 25; ++i) {
    EXPECT_EQ(Red(t[i]), 99) << i;
    EXPECT_EQ(Green(t[i]), 0) << i;
  }
  EXPECT_EQ(Red(t[26]), 98);
  EXPECT_EQ(Green(t[26]), 1);
  EXPECT_EQ(Red(t[254]), 90);
  EXPECT_EQ(Green(t[254]), 9);
  EXPECT_EQ(t[255], Rgb(90, 10, 0));
  for (int i = 0; i <= 254; ++i) EXPECT_EQ(Blue(t[i]), 255 - i) << i;
}

TEST_F(GradientTest, SwapExchangesTheColours) {
  gui_test::TestForm form(10, 10);
  TGradient g(&form);
  g.SetSwap(true);
  EXPECT_EQ(g.ColorTable()[0], Rgb(0, 0, 255));
  EXPECT_EQ(g.ColorTable()[255], Rgb(0, 0, 0));
  EXPECT_EQ(g.ColorTable()[1], Rgb(0, 0, 254));
}

// Which table entry each row (or column) shows, for an extent.
struct BandCase {
  int extent;
  std::vector<std::pair<int, int>> pixel_entry;  // (row, entry)
};

class GradientBands : public GradientTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(GradientBands, RowsShowTheExpectedEntries) {
  const BandCase& c = GetParam();
  for (TGradDirection dir : {gdUpDown, gdLeftRight}) {
    const int w = dir == gdUpDown ? 3 : c.extent, h = dir == gdUpDown ? c.extent : 3;
    gui_test::TestForm form(w, h);
    TGradient g(&form);
    g.SetDirection(dir);
    // Red rises with the entry number, so each entry has its own colour.
    g.SetColorStart(Rgb(0, 0, 0));
    g.SetColorEnd(Rgb(255, 0, 0));
    const auto line = PaintedLine(g, w, h);
    ASSERT_EQ(static_cast<int>(line.size()), c.extent);
    for (auto [row, entry] : c.pixel_entry)
      EXPECT_EQ(line[static_cast<size_t>(row)], g.ColorTable()[static_cast<size_t>(entry)])
          << "direction " << int(dir) << " row " << row << " entry " << entry;
    // Entry 0 is always painted over.
    for (uint32_t pixel : line) EXPECT_NE(pixel, g.ColorTable()[0]);
  }
}

std::vector<std::pair<int, int>> EveryRowShowsNext() {
  std::vector<std::pair<int, int>> v;
  for (int r = 0; r <= 254; ++r) v.push_back({r, r + 1});
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Extents, GradientBands,
    ::testing::Values(BandCase{1, {{0, 255}}}, BandCase{10, {{0, 26}, {9, 255}}},
                      BandCase{255, EveryRowShowsNext()},
                      BandCase{536, {{532, 254}, {533, 255}, {534, 255}, {535, 255}}}));

// ---- colour scheme ----

// Sets a value of HKCU\Control Panel\Colors for one test and puts back what
// was there before (of whatever type), or removes it.
class SchemeValue {
 public:
  explicit SchemeValue(const std::string& name) : name_(name), registry_(HKEY_CURRENT_USER) {
    registry_.OpenKey("Control Panel\\Colors", true);
    DWORD size = 0;
    if (RegQueryValueExA(registry_.CurrentKey(), name.c_str(), nullptr, &saved_type_, nullptr,
                         &size) == ERROR_SUCCESS) {
      saved_.emplace(size, 0);
      RegQueryValueExA(registry_.CurrentKey(), name.c_str(), nullptr, &saved_type_, saved_->data(),
                       &size);
    }
  }
  ~SchemeValue() {
    if (saved_)
      RegSetValueExA(registry_.CurrentKey(), name_.c_str(), 0, saved_type_, saved_->data(),
                     static_cast<DWORD>(saved_->size()));
    else
      registry_.DeleteValue(name_);
  }
  void Set(const std::string& text) { registry_.WriteString(name_, text); }
  void SetDword(uint32_t v) { registry_.WriteInteger(name_, v); }
  void Remove() { registry_.DeleteValue(name_); }

 private:
  std::string name_;
  TRegistry registry_;
  DWORD saved_type_ = 0;
  std::optional<std::vector<BYTE>> saved_;
};

constexpr TColor kInfoWindow = 0x80000018;  // COLOR_INFOBK, "InfoWindow"

TEST_F(GradientTest, SystemColourComesFromTheUsersScheme) {
  SchemeValue value("InfoWindow");
  value.Set("212 208 200");
  EXPECT_EQ(ReadSchemeColor("InfoWindow"), "212 208 200");
  gui_test::TestForm form(10, 10);
  TGradient g(&form);
  g.SetColorStart(kInfoWindow);
  EXPECT_EQ(g.ColorTable()[0], Rgb(212, 208, 200));
  // A number above 255 counts modulo 256.
  value.Set("300 0 0");
  g.SetSwap(false);
  EXPECT_EQ(g.ColorTable()[0], Rgb(44, 0, 0));
}

TEST_F(GradientTest, MissingSchemeEntryFallsBackToTheLowBytes) {
  SchemeValue value("InfoWindow");
  value.Remove();
  EXPECT_EQ(ReadSchemeColor("InfoWindow"), "");
  int r, g, b;
  ResolveColor(kInfoWindow, r, g, b);
  EXPECT_EQ(r, 24);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
  // Not one of the 24 system colours: the low three bytes, whatever the scheme says.
  ResolveColor(0x80000019, r, g, b);
  EXPECT_EQ(r, 0x19);
  ResolveColor(0x80000000, r, g, b);
  EXPECT_EQ(r, 0);
  ResolveColor(0x00332211, r, g, b);
  EXPECT_EQ(r, 0x11);
  EXPECT_EQ(g, 0x22);
  EXPECT_EQ(b, 0x33);
}

TEST_F(GradientTest, BadSchemeTextRaisesAndKeepsTheTable) {
  SchemeValue value("InfoWindow");
  gui_test::TestForm form(10, 10);
  TGradient g(&form);
  const auto before = g.ColorTable();
  value.Set("12 x 4");
  EXPECT_THROW(
      {
        try {
          g.SetColorStart(kInfoWindow);
        } catch (const EConvertError& e) {
          EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
          throw;
        }
      },
      EConvertError);
  EXPECT_EQ(g.ColorStart(), kInfoWindow);  // stored all the same
  EXPECT_EQ(g.ColorTable(), before);
  // A value that is not a string: the registry accessor's read error.
  value.SetDword(5);
  EXPECT_THROW(g.SetColorEnd(kInfoWindow), ERegistryException);
  EXPECT_EQ(g.ColorTable(), before);
}

struct TripleCase {
  const char* text;
  int red, green, blue;
};

class ParseColorTripleTest : public ::testing::TestWithParam<TripleCase> {};

TEST_P(ParseColorTripleTest, ReadsThreeNumbers) {
  const TripleCase& c = GetParam();
  int r = -1, g = -1, b = -1;
  ParseColorTriple(c.text, r, g, b);
  EXPECT_EQ(r, c.red);
  EXPECT_EQ(g, c.green);
  EXPECT_EQ(b, c.blue);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseColorTripleTest,
    ::testing::Values(TripleCase{"0 0 128", 0, 0, 128}, TripleCase{"212 208 200", 212, 208, 200},
                      TripleCase{"", 0, 0, 0}, TripleCase{"7", 7, 0, 0}, TripleCase{"1 2", 1, 2, 0},
                      TripleCase{"5  7", 5, 0, 7}, TripleCase{"1 2 3 4", 1, 2, 3},
                      TripleCase{"300 0 0", 300, 0, 0}, TripleCase{"9 8 ", 9, 8, 0}));

TEST(ParseColorTriple, OtherCharactersRaiseTheConversionError) {
  int r, g, b;
  EXPECT_THROW(ParseColorTriple("1,2,3", r, g, b), EConvertError);
  EXPECT_THROW(ParseColorTriple("-1 0 0", r, g, b), EConvertError);
}

}  // namespace
