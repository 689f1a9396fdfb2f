/*
 * Checks text drawing and font selection by drawing short strings into in-memory grey sections and
 * comparing the results. Prepare sets up a renderer, Draw returns the pixels as an 8-bit image,
 * and Advance measures one character's cell. No reference pictures are stored: expectations come
 * from font metrics, from other measurements, or from a second drawing that should match or
 * differ. The metric and mapping tests therefore depend on the Noto CJK faces being installed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/document/text/image_win.h"
#include "engine/document/text/text_font.h"
#include "engine/document/text/text_render.h"
#include "engine/image/image8.h"
#include "tests/document/text_ink.h"

namespace neet {
namespace {

using test::InkBox;
using test::InkCount;

const wchar_t kSans[] = L"Noto Sans CJK JP";

// A renderer of the installed Japanese face at the cell height.
void Prepare(CTextRender& render, int cell, bool aa = true, const std::wstring& face = kSans) {
  // Character set 128 goes with the Japanese variant; the mapping test below shows that 134 picks
  // another face for the same name.
  render.SetFont(face, 128);
  render.SetCharSize(cell);
  render.SetAA(aa);
  // Opaque white makes a grey pixel equal to its coverage, so 255 means fully inked.
  render.SetColor(Bpp32(0xFFFFFFFFu));
}

// Draws the text at (x, y) into a black w × h grey section, returned as coverage.
CImage8 Draw(CTextRender& render, const std::wstring& text, int w, int h, int x = 0, int y = 0,
             NRECT* out = nullptr) {
  // A new section per call starts zeroed, so ink from an earlier drawing cannot leak into a
  // comparison. The section must be 8 bits deep, since Paste fills a CImage8 only from that depth.
  CImageWin win;
  win.Create8(w, h);
  render.DrawString(win.hDC(), text, x, y, out, true);
  CImage8 image(w, h);
  win.Paste(&image);
  return image;
}

// Takes the width from the cell that DrawChar reports. No pixel is read, so a 1 × 1 section is
// enough. The result follows the styles set on the renderer at the time of the call.
int Advance(CTextRender& render, const std::wstring& c) {
  CImageWin win;
  win.Create8(1, 1);
  NRECT cell;
  render.DrawChar(win.hDC(), c, 0, 0, true, &cell, false);
  return cell.w;
}

TEST(TextRender, CharMarginWidensCellsOrOverlapsThem) {
  CTextRender render;
  Prepare(render, 40);
  const int a = Advance(render, L"あ"), b = Advance(render, L"A");
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  // A positive margin is added after every character, the last included: 2 gives a + b + 4. A
  // negative one only pulls a following cell back, so the last cell keeps its full width: -2 gives
  // a - 2 + b.
  const struct {
    int margin, width;
  } cases[] = {{0, a + b}, {2, a + b + 4}, {-2, a - 2 + b}};
  for (const auto& c : cases) {
    render.SetCharMargin(c.margin);
    CImageWin win;
    ASSERT_TRUE(win.Create8(1, 1));
    NRECT out;
    EXPECT_TRUE(render.DrawString(win.hDC(), L"あA", 5, 7, &out, false));
    EXPECT_EQ(out.x, 5) << c.margin;
    EXPECT_EQ(out.y, 7) << c.margin;
    EXPECT_EQ(out.w, c.width) << c.margin;
    EXPECT_EQ(out.h, 40) << c.margin;
  }
}

// The width of 1 holds for a string with no characters at all. Text made only of ignored
// characters measures 0, which the selector and control character tests below allow for.
TEST(TextRender, EmptyStringIsOnePixelWideAndOneCellHigh) {
  CTextRender render;
  Prepare(render, 30);
  CImageWin win;
  ASSERT_TRUE(win.Create8(1, 1));
  NRECT out;
  render.DrawString(win.hDC(), L"", 3, 4, &out, true);
  EXPECT_TRUE(out.Same(NRECT(3, 4, 1, 30)));
}

TEST(TextRender, ClipDrawsOnlyCellsWhollyInside) {
  CTextRender render;
  Prepare(render, 40);
  const int a = Advance(render, L"あ");
  // With a = 40 the clip is 60 wide and the second cell spans 40 to 80, so it must vanish entirely
  // rather than be cut at 60.
  const NRECT clip(0, 0, a + a / 2, 40);  // the second cell crosses the border
  render.SetClipRect(&clip);
  NRECT out;
  const CImage8 image = Draw(render, L"ああ", 3 * a, 40, 0, 0, &out);
  EXPECT_EQ(out.w, 2 * a);  // measured all the same
  const NRECT ink = InkBox(image);
  // Without this check a blank image could satisfy the limit below and hide a clip that drops both
  // cells.
  ASSERT_FALSE(ink.IsNull());
  EXPECT_LE(ink.x + ink.w, a + 1);
}

TEST(TextRender, EmptyFaceDrawsWithTheSelectedFont) {
  CTextRender big;
  Prepare(big, 48);
  CTextRender plain;
  // The height of 10 given here must have no effect: with an empty face the measured height is
  // that of the font held by the surface.
  Prepare(plain, 10, true, L"");
  CImageWin win;
  ASSERT_TRUE(win.Create8(200, 60));
  NRECT out;
  plain.DrawString(win.hDC(), L"A", 0, 0, &out, false);
  EXPECT_EQ(out.h, 16);  // a new surface holds the system font
  // Selects the 48-pixel font into the surface, which is what the faceless renderer then picks up.
  // ReleaseStyle puts the former font back, so the last measurement returns to 16.
  big.SetStyle(win.hDC());
  plain.DrawString(win.hDC(), L"A", 0, 0, &out, true);
  EXPECT_EQ(out.h, 48);
  big.ReleaseStyle(win.hDC());
  plain.DrawString(win.hDC(), L"A", 0, 0, &out, false);
  EXPECT_EQ(out.h, 16);
}

TEST(TextRender, AlignmentPlacesTheMeasuredText) {
  CTextRender render;
  Prepare(render, 20);
  const int w = Advance(render, L"あ");
  const NRECT rect(10, 20, 100, 60);
  // Values 0 to 8 number a 3 × 3 grid row by row: 4 is the centre, 8 the bottom right. Outside
  // that range the column still follows the remainder by 3 (10 gives the middle, -3 the left), but
  // no row applies and y is 0.
  const struct {
    int align, x, y;
  } cases[] = {
      {0, 10, 20},          {4, 10 + 50 - w / 2, 20 + 30 - 10}, {8, 110 - w, 80 - 20},
      {10, 10 + 50 - w / 2, 0}, {-3, 10, 0},
  };
  for (const auto& c : cases) {
    CImageWin win;
    ASSERT_TRUE(win.Create8(1, 1));
    NRECT out;
    render.DrawStringAlign(win.hDC(), L"あ", rect, c.align, &out);
    EXPECT_TRUE(out.Same(NRECT(c.x, c.y, w, 20))) << c.align << ": " << out.x << "," << out.y;
  }
}

TEST(TextFont, CellIsWinAscentPlusDescentAndAdvancesAreWholePixels) {
  CTextFontSpec request;
  request.face = kSans;
  // A positive height is the whole cell, so the em is smaller: 83 × 1000 / 1448 is about 57.3
  // pixels, and the ascent 83 × 1160 / 1448 about 66.5.
  request.height = 83;
  const auto font = CTextFont::Create(request);
  EXPECT_EQ(font->CellHeight(), 83);
  // Noto Sans CJK: winAscent 1160 + winDescent 288 units, full-width 1000 units.
  const double em = 83.0 * 1000 / 1448;
  EXPECT_NEAR(font->Scale() * 1000, em, 0.01);
  // Advances are rounded to whole pixels, hence a tolerance of one pixel where the scale above is
  // held to 0.01.
  EXPECT_NEAR(font->Advance(U'あ', false), em, 1.0);
  EXPECT_NEAR(font->Ascent(), 83.0 * 1160 / 1448, 1.0);
  // Glyphs stay inside their cells.
  CTextRender render;
  Prepare(render, 83);
  // Starting at y = 20 in a 140-pixel image leaves free rows above and below the cell, so ink
  // leaving it would be seen instead of cut off by the image.
  const NRECT ink = InkBox(Draw(render, L"|gjÅ漢", 400, 140, 0, 20));
  EXPECT_GE(ink.y, 20);
  EXPECT_LE(ink.y + ink.h, 20 + 83);
  // A negative height is the em size.
  request.height = -100;
  // An em of 100 gives a cell of 100 × 1448 / 1000 = 144.8.
  EXPECT_NEAR(CTextFont::Create(request)->CellHeight(), 144.8, 1.0);
}

TEST(TextFont, WindowsFacesMapToInstalledCjkFaces) {
  // The file alone does not identify a face, because a collection holds several; the index within
  // it is returned too.
  const auto path = [](const wchar_t* face, int charset) {
    CTextFontSpec request;
    request.face = face;
    request.charset = charset;
    const auto font = CTextFont::Create(request);
    return std::make_pair(font->FacePath(), font->FaceIndex());
  };
  const auto sansJp = path(kSans, 128);
  ASSERT_NE(sansJp.first.find("NotoSansCJK"), std::string::npos) << sansJp.first;
  // The names also cover matching without regard to case, a full-width Japanese name, and the @
  // prefix of vertical faces, which must not disturb the lookup.
  const struct {
    const wchar_t* face;
    int charset;
    const char* file;
  } cases[] = {
      {L"MS Gothic", 128, "NotoSansCJK"},        {L"ms ui gothic", 128, "NotoSansCJK"},
      {L"Meiryo", 0, "NotoSansCJK"},             {L"MS Mincho", 128, "NotoSerifCJK"},
      {L"\uff2d\uff33 \u660e\u671d", 128, "NotoSerifCJK"},  // the Japanese name of MS Mincho
      {L"@MS Gothic", 128, "NotoSansCJK"},
  };
  for (const auto& c : cases) {
    const auto found = path(c.face, c.charset);
    EXPECT_NE(found.first.find(c.file), std::string::npos) << found.first;
  }
  EXPECT_EQ(path(L"MS Gothic", 128), sansJp);
  // The character set picks the Han variant: another face of the collection.
  const auto sansSc = path(L"MS Gothic", 134);
  EXPECT_EQ(sansSc.first, sansJp.first);
  EXPECT_NE(sansSc.second, sansJp.second);
}

TEST(TextFont, JapaneseNeverFallsToReplacementBoxes) {
  // A face without Japanese (or none at all): each character is drawn by
  // the first installed face that has it.
  for (const wchar_t* face : {L"DejaVu Sans", L"No Such Face"}) {
    CTextRender render;
    render.SetFont(face, 0);
    render.SetCharSize(40);
    render.SetAA(false);
    render.SetColor(Bpp32(0xFFFFFFFFu));
    const CImage8 a = Draw(render, L"あ", 60, 40), i = Draw(render, L"い", 60, 40);
    // A fallback that failed would draw the same box for both kana, so their ink counts must
    // differ from the box's and from each other's.
    const CImage8 none = Draw(render, L"\U0010FFFD", 60, 40);  // nobody has it: the box
    EXPECT_GT(InkCount(a), 0) << face;
    EXPECT_GT(InkCount(i), 0) << face;
    EXPECT_NE(InkCount(a), InkCount(none)) << face;
    EXPECT_NE(InkCount(a), InkCount(i)) << face;
  }
}

// Equal sizes and pixels.
bool SameInk(const CImage8& a, const CImage8& b) {
  // Sizes go first because the loops run over a's bounds and read b at the same places.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.PixelGet(x, y) != b.PixelGet(x, y)) return false;
  return true;
}

TEST(TextFont, VariationSelectorsChooseAVariantAndAreNeverBoxes) {
  // 葛 with the first ideographic selector: the face's variant of the
  // character (as names are written), in the plain character's one cell.
  for (bool vertical : {false, true}) {
    CTextRender render;
    Prepare(render, 40, false, vertical ? L"@Noto Sans CJK JP" : kSans);
    // With a margin set, a selector treated as a character of its own would widen the text by at
    // least 3 pixels.
    render.SetCharMargin(3);
    NRECT plainCell, variantCell;
    const CImage8 plain = Draw(render, L"\u845Bx", 120, 40, 0, 0, &plainCell);
    const CImage8 variant = Draw(render, L"\u845B\U000E0100x", 120, 40, 0, 0, &variantCell);
    EXPECT_EQ(variantCell.w, plainCell.w) << vertical;
    EXPECT_FALSE(SameInk(plain, variant)) << vertical;
    // The x after the character ends at the same column only if the selector did not push it
    // along.
    EXPECT_EQ(InkBox(variant).x + InkBox(variant).w, InkBox(plain).x + InkBox(plain).w) << vertical;
  }
  // Selectors that choose nothing in the face draw nothing, after a
  // character (an emoji's presentation selector) or alone.
  CTextRender render;
  Prepare(render, 40, false);
  const struct {
    const wchar_t* text;
    const wchar_t* seen;
  } cases[] = {{L"\u3042\uFE0F", L"\u3042"},
               {L"\u3042\U000E01EF\u3044", L"\u3042\u3044"},
               {L"\uFE00\u3042", L"\u3042"},
               {L"\U000E0100", L""},
               {L"\u3042\uFE0E\uFE0F", L"\u3042"}};
  for (const auto& c : cases) {
    NRECT cell, seenCell;
    const CImage8 drawn = Draw(render, c.text, 120, 40, 0, 0, &cell);
    const CImage8 seen = Draw(render, c.seen, 120, 40, 0, 0, &seenCell);
    EXPECT_TRUE(SameInk(drawn, seen)) << testing::PrintToString(std::wstring(c.text));
    // An empty string measures 1 wide, but a lone selector measures 0, so that case cannot be
    // compared with seenCell.
    EXPECT_EQ(cell.w, std::wstring(c.seen).empty() ? 0 : seenCell.w) << testing::PrintToString(std::wstring(c.text));
  }
}

TEST(TextFont, TabsAreSpacesAndControlCharactersDrawNothing) {
  // Pasted text brings tabs, CRs and escapes into a line: a tab stands as a
  // space, the others neither draw (no replacement box) nor advance, across
  // and down a column, smooth and monochrome.
  for (bool vertical : {false, true})
    for (bool aa : {false, true}) {
      CTextRender render;
      Prepare(render, 40, aa, vertical ? L"@Noto Sans CJK JP" : kSans);
      // The underline runs across the advance, so a control character that advanced without
      // drawing a glyph would still change the pixels.
      render.SetUnderline(true);
      // The literal is split before its last B because a hexadecimal escape takes in every hex
      // digit that follows, and B is one.
      const struct {
        const wchar_t* text;
        const wchar_t* seen;
      } cases[] = {{L"A\tB", L"A B"},
                   {L"\t\u3042", L" \u3042"},
                   {L"A\rB", L"AB"},
                   {L"A\x1B\x01\x7F\x85" L"B", L"AB"},
                   {L"\n", L""}};
      for (const auto& c : cases) {
        const std::string what = testing::PrintToString(std::wstring(c.text)) + (vertical ? " vertical" : "") +
                                 (aa ? " smooth" : " monochrome");
        NRECT cell, seenCell;
        const CImage8 drawn = Draw(render, c.text, 200, 40, 0, 0, &cell);
        const CImage8 seen = Draw(render, c.seen, 200, 40, 0, 0, &seenCell);
        EXPECT_TRUE(SameInk(drawn, seen)) << what;
        EXPECT_EQ(cell.w, std::wstring(c.seen).empty() ? 0 : seenCell.w) << what;
      }
    }
}

TEST(TextFont, MonochromeFontsDrawOnlyFullInk) {
  for (bool aa : {false, true}) {
    CTextRender render;
    Prepare(render, 31, aa);
    const CImage8 image = Draw(render, L"あ永g", 120, 40);
    int partial = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) {
        const int v = image.PixelGet(x, y);
        partial += v != 0 && v != 255;
      }
    // The smooth run proves that the count can find partial coverage, so a zero in the monochrome
    // run means something.
    if (aa)
      EXPECT_GT(partial, 0);
    else
      EXPECT_EQ(partial, 0);
  }
}

TEST(TextFont, StylesChangeTheInk) {
  CTextRender render;
  // Without smoothing each inked pixel counts fully, which makes the ink counts below comparable
  // as areas.
  Prepare(render, 60, false);
  const int w = Advance(render, L"I");
  // Half an advance is left free on either side, giving room for thicker, slanted or underlined
  // ink.
  const CImage8 plain = Draw(render, L"I", 2 * w, 60, w / 2, 0);
  const NRECT plainBox = InkBox(plain);

  render.SetBold(true);
  // Bold must add more than a quarter: a plain count of 100 needs at least 126. Each style is
  // switched off again before the next, so all are judged against the same plain drawing.
  EXPECT_GT(InkCount(Draw(render, L"I", 2 * w, 60, w / 2, 0)), InkCount(plain) * 5 / 4);
  render.SetBold(false);

  render.SetUnderline(true);
  const NRECT under = InkBox(Draw(render, L"I", 2 * w, 60, w / 2, 0));
  EXPECT_GT(under.y + under.h, plainBox.y + plainBox.h);  // below the baseline
  EXPECT_GE(under.w, Advance(render, L"I") - 1);           // across the advance
  render.SetUnderline(false);

  render.SetStrikeOut(true);
  const CImage8 strike = Draw(render, L"I", 2 * w, 60, w / 2, 0);
  EXPECT_EQ(InkBox(strike).y + InkBox(strike).h, plainBox.y + plainBox.h);
  EXPECT_GT(InkCount(strike), InkCount(plain));
  render.SetStrikeOut(false);

  // Sheared: the stem's top row lies right of its bottom row.
  render.SetItalic(true);
  const CImage8 italic = Draw(render, L"I", 2 * w, 60, w / 2, 0);
  const NRECT box = InkBox(italic);
  // Leftmost inked column of a row, or -1 for a blank one. The two rows asked for below are the
  // edges of the ink box, so both hold ink.
  const auto firstInk = [&](int y) {
    for (int x = 0; x < italic.Width(); ++x)
      if (italic.PixelGet(x, y) != 0) return x;
    return -1;
  };
  EXPECT_GT(firstInk(box.y), firstInk(box.y + box.h - 1) + 2);
}

}  // namespace
}  // namespace neet
