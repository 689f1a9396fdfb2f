// The text editor's rules without its controls: the size warning, the arrow
// steps, the rotation in degrees and the preview clock.
#include <gtest/gtest.h>

#include "app/objects/recent_fonts.h"
#include "app/objects/text_editor_model.h"

#include <clocale>
#include <cmath>
#include <string>

namespace neet {
namespace {

TEST(TextEditorModel, SizeWarning) {
  struct Case {
    const wchar_t* size;
    int unit, dpi;
    bool warns;
  } cases[] = {
      {L"106", 0, 350, true},   // 515 px
      {L"105", 0, 350, false},  // 510 px
      {L"123", 0, 0, true},     // no document: 300 dpi, 512.5 px
      {L"122", 0, 0, false},
      {L"513", 1, 350, true},  // pixels
      {L"512", 1, 350, false},
      {L"big", 0, 350, false},  // counts as 10
  };
  for (const Case& c : cases) EXPECT_EQ(TextSizeTooLarge(c.size, c.unit, c.dpi), c.warns) << c.size << " " << c.dpi;
}

// What a user types with a Japanese or Chinese input method on is a number
// as well; anything else still is none.
TEST(TextEditorModel, NumbersTypedFullWidth) {
  const struct {
    const wchar_t* text;
    bool number;
    double value;
  } cases[] = {
      {L"\uff12\uff14", true, 24},  {L"\uff11\uff10\uff0e\uff15", true, 10.5},
      {L"\uff0d\uff10\uff0e\uff15", true, -0.5}, {L"\u22121", true, -1},
      {L"\uff0b\uff13", true, 3},     {L"\uff11\u3000\uff12", false, 0},
      {L"\uff12\uff41", false, 0},    {L"\uff0e", false, 0},
  };
  for (const auto& c : cases) {
    double v = 0;
    EXPECT_EQ(TextNumber(c.text, v), c.number) << c.value;
    if (c.number) {
      EXPECT_EQ(v, c.value);
    }
  }
  std::wstring size = L"\uff11\uff12";
  EXPECT_TRUE(StepTextSize(size, true));
  EXPECT_EQ(size, L"12.5");
}

TEST(TextEditorModel, ArrowSteps) {
  std::wstring size = L"0.7";
  EXPECT_TRUE(StepTextSize(size, false));
  EXPECT_EQ(size, L"0.5");
  EXPECT_TRUE(StepTextSize(size, false));
  EXPECT_EQ(size, L"0.5");
  size = L"10";
  EXPECT_TRUE(StepTextSize(size, true));
  EXPECT_EQ(size, L"10.5");
  std::wstring spacing = L"0";
  EXPECT_TRUE(StepTextSpacing(spacing, false));
  EXPECT_EQ(spacing, L"-0.5");
  spacing = L"1.5";
  EXPECT_TRUE(StepTextSpacing(spacing, true));
  EXPECT_EQ(spacing, L"2");
  for (const wchar_t* bad : {L"", L"x", L"1,5", L" 2"}) {
    std::wstring text = bad;
    EXPECT_FALSE(StepTextSize(text, true)) << bad;
    EXPECT_FALSE(StepTextSpacing(text, true)) << bad;
    EXPECT_EQ(text, bad);
  }
}

// The program runs in the system's locale (the toolkit takes it at start),
// where a decimal comma may be the rule: the box must still read back what
// its arrows wrote.
TEST(TextEditorModel, ArrowStepsWriteAPointWhateverTheLocale) {
  const std::string was = std::setlocale(LC_NUMERIC, nullptr);
  const char* comma = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8", "ru_RU.utf8"})
    if (std::setlocale(LC_NUMERIC, name)) {
      comma = name;
      break;
    }
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed";
  std::wstring size = L"10";
  const bool stepped = StepTextSize(size, true);
  std::setlocale(LC_NUMERIC, was.c_str());
  EXPECT_TRUE(stepped);
  EXPECT_EQ(size, L"10.5") << comma;
  double value = 0;
  EXPECT_TRUE(TextNumber(size, value));
}

TEST(TextEditorModel, RotationInWholeDegrees) {
  EXPECT_EQ(RotationDegrees(0.5), 28);
  EXPECT_EQ(RotationDegrees(-0.5), -28);
  EXPECT_NEAR(RotationRadians(28), 0.48869, 1e-5);
  EXPECT_EQ(RotationDegrees(std::nan("")), 0);
  // Whole degrees written by the editor read back as themselves.
  for (int degrees = -180; degrees <= 180; ++degrees)
    EXPECT_EQ(RotationDegrees(RotationRadians(degrees)), degrees);
}

TEST(TextEditorModel, PreviewClock) {
  CTextPreviewClock clock;
  EXPECT_FALSE(clock.Due(1000));
  // Changes 400 ms apart never come due.
  uint32_t t = 1000;
  for (int i = 0; i < 5; ++i, t += 400) {
    clock.Change(t);
    EXPECT_FALSE(clock.Due(t + 100));
    EXPECT_FALSE(clock.Due(t + 399));
  }
  t -= 400;
  EXPECT_FALSE(clock.Due(t + 500));
  EXPECT_TRUE(clock.Due(t + 501));
  EXPECT_FALSE(clock.Due(t + 600)) << "once";
  // Typing renews the wait; the clock wraps.
  clock.Change(0xffffff00u);
  clock.Renew(0xffffff00u + 400);
  EXPECT_FALSE(clock.Due(0xffffff00u + 800));
  EXPECT_TRUE(clock.Due(0xffffff00u + 901));
}

// A settings file may hold a font twice; using it once leaves it once, at
// the front, and the other names in their order.
TEST(TextEditorModel, RecentFontsReadWithARepeatKeepOneOfEach) {
  const struct {
    std::array<std::wstring, 10> stored;
    const wchar_t* used;
    std::array<std::wstring, 10> kept;
  } cases[] = {
      {{L"A", L"B", L"A"}, L"A", {L"A", L"B"}},
      {{L"B", L"A", L"C", L"A"}, L"A", {L"A", L"B", L"C"}},
      {{L"B", L"", L"C", L"B"}, L"D", {L"D", L"B", L"", L"C"}},
  };
  for (const auto& c : cases) {
    std::array<std::wstring, 10> slots = c.stored;
    ::UpdateRecentFont(slots, c.used);
    EXPECT_EQ(slots, c.kept) << c.used;
  }
}

}  // namespace
}  // namespace neet
