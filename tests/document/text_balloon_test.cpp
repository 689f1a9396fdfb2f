#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "engine/document/text/image_win.h"
#include "engine/document/text/text_balloon.h"
#include "engine/document/text/text_font.h"
#include "engine/document/text/text_render.h"
#include "engine/document/text/text_scratch.h"
#include "engine/draw/mask_grow.h"
#include "engine/image/image1.h"
#include "engine/image/image32.h"
#include "engine/image/image8.h"
#include "engine/image/rect.h"
#include "engine/image/span_blit.h"
#include "engine/image/tiled_image.h"
#include "tests/document/text_ink.h"

namespace neet {
namespace {

using test::InkBox;

// A pixel-unit balloon in the installed Japanese face.
CTextBalloon Balloon(std::initializer_list<const wchar_t*> lines, double size = 40, bool aa = false) {
  CTextBalloon b;
  b.SetFont(L"Noto Sans CJK JP", 128);
  b.unit = 1;
  b.size = size;
  b.aa = aa;
  for (const wchar_t* line : lines) b.AddLine(line);
  return b;
}

// Width of the text measured by the renderer alone, without the balloon.
int Measured(const std::wstring& text, int cell, int margin = 0) {
  CTextRender render;
  render.SetFont(L"Noto Sans CJK JP", 128);
  render.SetCharSize(cell);
  render.SetCharMargin(margin);
  CImageWin win;
  win.Create8(1, 1);
  NRECT out;
  render.DrawString(win.hDC(), text, 0, 0, &out, false);
  return out.w;
}

TEST(TextBalloon, SizesConvertAtTheResolution) {
  CTextBalloon b;
  EXPECT_EQ(int(b.SizeToPixel(10, 600)), 83);
  EXPECT_EQ(b.SizeToPixel(100, 600), 512);
  EXPECT_EQ(b.SizeToPseudoPt(100, 600), 512);
  b.unit = 1;
  EXPECT_DOUBLE_EQ(b.SizeToPixel(12.7, 600), 12.7);
  EXPECT_DOUBLE_EQ(b.SizeToPixel(1000, 600), 1000);

  // A 10 pt balloon at 600 dpi draws 83-pixel cells: two lines are 166 high.
  CTextBalloon pt = Balloon({L"あ", L"あ"});
  pt.unit = 0;
  pt.size = 10;
  CImage32 image;
  ASSERT_TRUE(pt.UpdateImage(&image, 600));
  EXPECT_EQ(image.Height(), 166);
  pt.size = 100;
  ASSERT_TRUE(pt.UpdateImage(&image, 600));
  EXPECT_EQ(image.Height(), 1024);
  // Pixel sizes are truncated.
  CTextBalloon px = Balloon({L"あ"}, 12.7);
  ASSERT_TRUE(px.UpdateImage(&image, 600));
  EXPECT_EQ(image.Height(), 12);
}

TEST(TextBalloon, LayoutOfLinesMarginsEdgeAndItalic) {
  const int abc = Measured(L"あいう", 40), a = Measured(L"あ", 40);
  struct Case {
    const char* name;
    CTextBalloon balloon;
    int width, height;
  };
  CTextBalloon plus = Balloon({L"あいう"});
  plus.charMargin = 2;
  CTextBalloon minus = Balloon({L"あいう"});
  minus.charMargin = -2;
  CTextBalloon tight = Balloon({L"あいう", L"あ", L"あ"});
  tight.lineMargin = -5;  // the union of lines is 3 × 35; the block adds 3 × 5
  CTextBalloon loose = Balloon({L"あいう", L"あ"});
  loose.lineMargin = 7;
  CTextBalloon edge = Balloon({L"あいう"});
  edge.edgePixel = 3;
  CTextBalloon italic = Balloon({L"あいう"});
  italic.italic = true;
  CTextBalloon blank = Balloon({L"あいう", L"", L"あ"});
  const Case cases[] = {
      {"plain", Balloon({L"あいう"}), abc, 40},
      {"margin +2", plus, Measured(L"あいう", 40, 2), 40},
      {"margin -2", minus, Measured(L"あいう", 40, -2), 40},
      {"line margin -5", tight, abc, 120},
      {"line margin +7", loose, abc, 94},
      {"edge 3", edge, abc + 6, 46},
      {"italic", italic, abc + 20, 40},
      {"empty line", blank, abc, 120},
  };
  EXPECT_EQ(Measured(L"あいう", 40, 2), abc + 6);
  EXPECT_EQ(Measured(L"あいう", 40, -2), abc - 4);
  for (const Case& c : cases) {
    CImage32 image;
    ASSERT_TRUE(c.balloon.UpdateImage(&image, 72)) << c.name;
    EXPECT_EQ(image.Width(), c.width) << c.name;
    EXPECT_EQ(image.Height(), c.height) << c.name;
  }

  // Alignment of a short line under a long one: start, middle, end.
  for (int align : {0, 1, 2}) {
    CTextBalloon b = Balloon({L"あいう", L"あ"});
    b.align = align;
    CImage32 image;
    ASSERT_TRUE(b.UpdateImage(&image, 72));
    CImage32 second(image.Width(), 40);
    second.Blt(0, 0, &image, 0, 40, image.Width(), 40);
    const NRECT ink = InkBox(second);
    const int offset = align == 0 ? 0 : align == 1 ? abc / 2 - a / 2 : abc - a;
    EXPECT_GE(ink.x, offset) << align;
    EXPECT_LE(ink.x + ink.w, offset + a) << align;
  }
}

TEST(TextBalloon, VerticalPutsTheFirstLineRightmost) {
  CTextBalloon b = Balloon({L"A", L""});
  b.vertical = true;
  CImage32 image;
  ASSERT_TRUE(b.UpdateImage(&image, 72));
  EXPECT_EQ(image.Width(), 80);
  EXPECT_EQ(image.Height(), Measured(L"A", 40));
  const NRECT ink = InkBox(image);
  ASSERT_FALSE(ink.IsNull());
  EXPECT_GE(ink.x, 40);

  // The monochrome rendering turns the same way.
  CImage1 one;
  ASSERT_TRUE(b.UpdateImage(&one, 72));
  EXPECT_EQ(one.Width(), 80);
  EXPECT_GE(InkBox(one).x, 40);
}

TEST(TextBalloon, VerticalFacesKeepCjkGlyphsUpright) {
  // "一" is one wide, flat stroke and "-" a Latin one. Turning the block lays
  // both on their side; an "@" face turns the CJK one back, Latin stays.
  const auto inkOf = [](const wchar_t* face, const wchar_t* text) {
    CTextBalloon b = Balloon({text}, 80);
    b.face = face;
    b.vertical = true;
    CImage32 image;
    EXPECT_TRUE(b.UpdateImage(&image, 72));
    EXPECT_EQ(image.Width(), 80);
    return InkBox(image);
  };
  for (const wchar_t* face : {L"Noto Sans CJK JP", L"@Noto Sans CJK JP", L"@MS Mincho"}) {
    SCOPED_TRACE(face[0] == L'@' ? "vertical face" : "plain face");
    const NRECT one = inkOf(face, L"一"), dash = inkOf(face, L"-");
    if (face[0] == L'@')
      EXPECT_GT(one.w, 3 * one.h);
    else
      EXPECT_GT(one.h, 3 * one.w);
    EXPECT_GT(dash.h, dash.w);
  }
  // Vertical forms: the long-vowel mark of an "@" face becomes a bar along
  // the column; its horizontal form would lie across it.
  const NRECT bar = inkOf(L"@Noto Sans CJK JP", L"ー");
  EXPECT_GT(bar.h, 3 * bar.w);
  // The marks set upright between the words, though the face draws them
  // narrower than an em.
  for (const wchar_t* mark : {L"\u203C", L"\u2049"}) {
    const NRECT ink = inkOf(L"@Noto Sans CJK JP", mark);
    EXPECT_GT(ink.h, ink.w) << testing::PrintToString(std::wstring(mark));
  }
  // Full-width characters advance by their vertical advance (the em).
  CTextBalloon column = Balloon({L"一一一"}, 80);
  column.face = L"@Noto Sans CJK JP";
  column.vertical = true;
  CImage32 image;
  ASSERT_TRUE(column.UpdateImage(&image, 72));
  EXPECT_NEAR(image.Height(), 3 * 80.0 * 1000 / 1448, 3.0);
  // Italic leans an upright glyph along its column, as the words of a line
  // lean along the line: across the column it keeps its width (leaning
  // across, a face that fills its cells would lose the glyphs' edges).
  const NRECT upright = inkOf(L"@Noto Sans CJK JP", L"\u6F22");
  CTextBalloon leaning = Balloon({L"\u6F22"}, 80);
  leaning.face = L"@Noto Sans CJK JP";
  leaning.vertical = true;
  leaning.italic = true;
  CImage32 leaningImage;
  ASSERT_TRUE(leaning.UpdateImage(&leaningImage, 72));
  const NRECT leant = InkBox(leaningImage);
  EXPECT_LE(leant.w, upright.w + 2);
  EXPECT_GE(leant.h, upright.h + 6);
  // A combining sound mark takes no place of its own in the column.
  CTextBalloon marked = column;
  marked.ClearLines();
  marked.AddLine(L"\u30AB\u3099\u30AB\u309A\u30AB");
  CImage32 markedImage;
  ASSERT_TRUE(marked.UpdateImage(&markedImage, 72));
  EXPECT_EQ(markedImage.Height(), image.Height());
}

TEST(TextBalloon, VerticalFacesDrawTheirOwnCharacterForms) {
  // Han characters differ between the regional faces (直 and 骨 are drawn
  // differently in Japan, mainland China and Taiwan). A Chinese face stood
  // in a column keeps its own forms whatever character set the text names,
  // as it does in a line; the font list gives every CJK face the Japanese
  // set.
  const auto render = [](const wchar_t* face, int32_t charset) {
    CTextBalloon b = Balloon({L"\u76F4\u9AA8"}, 60, true);
    b.SetFont(face, charset);
    b.vertical = true;
    CImage32 image;
    EXPECT_TRUE(b.UpdateImage(&image, 72));
    return image;
  };
  const CImage32 japanese = render(L"@Noto Sans CJK JP", 128);
  for (const auto& [face, native] : {std::pair{L"@Noto Sans CJK SC", 134}, std::pair{L"@Noto Sans CJK TC", 136}}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(face)));
    const CImage32 own = render(face, native);
    EXPECT_FALSE(own.IsSame(japanese));
    for (int32_t charset : {0, 128, 129, 134, 136}) EXPECT_TRUE(render(face, charset).IsSame(own)) << charset;
  }
}

TEST(TextBalloon, CombiningMarksStayOnTheirLetters) {
  // Decomposed text (pasted from another system, typed with a dead key)
  // draws as its precomposed form where the font has one, with one
  // character margin per letter; a mark without a precomposed form keeps
  // to its letter's cell too.
  const auto render = [](const wchar_t* face, const wchar_t* text, bool vertical, double margin) {
    CTextBalloon b = Balloon({text}, 40, true);
    b.face = face;
    b.vertical = vertical;
    b.charMargin = margin;
    CImage32 image;
    EXPECT_TRUE(b.UpdateImage(&image, 72));
    return image;
  };
  const struct {
    const wchar_t* face;
    const wchar_t* decomposed;
    const wchar_t* composed;
    bool vertical;
  } cases[] = {
      {L"Noto Sans CJK JP", L"été", L"été", false},
      {L"Noto Sans CJK JP", L"がっが", L"がっが", false},
      {L"@Noto Sans CJK JP", L"ガート", L"ガート", true},
      {L"Noto Sans CJK SC", L"àǒ", L"àǒ", false},
  };
  for (const auto& c : cases)
    for (double margin : {0.0, 12.0}) {
      SCOPED_TRACE(testing::PrintToString(std::wstring(c.composed)) + " margin " + std::to_string(margin));
      EXPECT_TRUE(render(c.face, c.decomposed, c.vertical, margin).IsSame(render(c.face, c.composed, c.vertical, margin)));
    }
  // A sound mark without a precomposed form (a voiced vowel, ア with
  // U+3099, as shouts are lettered) sits on its kana in a column where it
  // sits in a line: at the kana's top right.
  const auto markOffset = [&render](const wchar_t* face, bool vertical, const wchar_t* kana) {
    const std::wstring marked = std::wstring(kana) + L"\u3099";
    const CImage32 plain = render(face, kana, vertical, 0), withMark = render(face, marked.c_str(), vertical, 0);
    EXPECT_EQ(withMark.Width(), plain.Width());
    EXPECT_EQ(withMark.Height(), plain.Height());
    NRECT mark;
    for (int y = 0; y < withMark.Height(); ++y)
      for (int x = 0; x < withMark.Width(); ++x)
        if (withMark.PixelGet(x, y).a > 128 && plain.PixelGet(x, y).a == 0) mark.Add(x, y);
    const NRECT base = InkBox(plain);
    EXPECT_FALSE(mark.IsNull());
    return std::pair{mark.x + mark.w - (base.x + base.w), mark.y - base.y};
  };
  for (const wchar_t* kana : {L"\u30A2", L"\u3042", L"\u3093"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(kana)));
    const auto [lineX, lineY] = markOffset(L"Noto Sans CJK JP", false, kana);
    const auto [columnX, columnY] = markOffset(L"@Noto Sans CJK JP", true, kana);
    EXPECT_NEAR(columnX, lineX, 2);
    EXPECT_NEAR(columnY, lineY, 2);
  }
  // q with a diaeresis has no precomposed form: the mark still adds no
  // margin of its own.
  EXPECT_EQ(render(L"Noto Sans CJK JP", L"q̈q", false, 12).Width(),
            render(L"Noto Sans CJK JP", L"qq", false, 12).Width());
}

TEST(TextBalloon, VerticalColumnsPutTheSideLineRightAndStrikeThroughTheMiddle) {
  // Ideographic spaces stand upright and draw nothing: the only ink is the
  // line, which runs down the column.
  for (bool strike : {false, true}) {
    SCOPED_TRACE(strike ? "strike-out" : "side line");
    CTextBalloon b = Balloon({L"\u3000\u3000\u3000"}, 80);
    b.face = L"@Noto Sans CJK JP";
    b.vertical = true;
    (strike ? b.strikeOut : b.underline) = true;
    CImage32 image;
    ASSERT_TRUE(b.UpdateImage(&image, 72));
    const NRECT ink = InkBox(image);
    ASSERT_FALSE(ink.IsNull());
    EXPECT_GT(ink.h, 3 * ink.w);
    const double centre = ink.x + ink.w / 2.0, middle = image.Width() / 2.0;
    if (strike)
      EXPECT_NEAR(centre, middle, 1.5);
    else
      EXPECT_GT(ink.x, image.Width() * 3 / 4);
  }
}

TEST(TextBalloon, ProportionalVerticalFacesKeepKanaAndPunctuationUpright) {
  // A proportional Japanese face gives many full-width characters far less
  // than an em: they stand upright in the column all the same (tall ink).
  CTextFontSpec wanted;
  wanted.face = L"IPAPGothic";
  if (CTextFont::Create(wanted)->FacePath().find("ipagp") == std::string::npos)
    GTEST_SKIP() << "the proportional IPA Gothic face (fonts-ipafont) is not installed";
  for (const wchar_t* text : {L"\u308A", L"\u30C8", L"\u30EA", L"\uFF01"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
    CTextBalloon b = Balloon({text}, 80);
    b.face = L"@IPAPGothic";
    b.vertical = true;
    CImage32 image;
    ASSERT_TRUE(b.UpdateImage(&image, 72));
    const NRECT ink = InkBox(image);
    EXPECT_GT(ink.h, ink.w);
  }
}

TEST(TextBalloon, BoldKeepsTheTopsOfGlyphsThatFillTheCell) {
  // The IPA faces draw box drawing and some ideographs up to the top of the
  // cell; made bold, they must not lose the rows they grow. The same line
  // under an empty one has room above it: both must hold the same ink, and
  // neither may reach above its own line.
  CTextFontSpec wanted;
  wanted.face = L"IPAGothic";
  const std::string path = CTextFont::Create(wanted)->FacePath();
  if (path.find("ipag") == std::string::npos && path.find("japanese-gothic") == std::string::npos)
    GTEST_SKIP() << "the IPA Gothic face (fonts-ipafont) is not installed";
  for (const wchar_t* face : {L"IPAGothic", L"IPAMincho"})
    for (int size : {40, 83})
      for (bool aa : {false, true}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(face)) + " " + std::to_string(size) + (aa ? " aa" : ""));
        CTextBalloon first = Balloon({L"\u2502\u6F22\u300C"}, size, aa), second = first;
        second.ClearLines();
        second.AddLine(L"");
        second.AddLine(first.FirstLine());
        for (CTextBalloon* b : {&first, &second}) {
          b->face = face;
          b->bold = true;
        }
        CImage32 top, below;
        ASSERT_TRUE(first.UpdateImage(&top, 72));
        ASSERT_TRUE(second.UpdateImage(&below, 72));
        EXPECT_EQ(test::InkCount(top), test::InkCount(below));
        EXPECT_GE(InkBox(below).y, top.Height());
      }
}

TEST(TextBalloon, OutputPixels) {
  const TBpp32 text = Bpp32(0xFF102030u), edge = Bpp32(0xFFE0D0C0u);
  for (bool aa : {false, true}) {
    for (int e : {0, 3}) {
      SCOPED_TRACE(testing::Message() << "aa " << aa << " edge " << e);
      CTextBalloon b = Balloon({L"永あ"}, 40, aa);
      b.color = text;
      b.edgeColor = edge;
      b.edgePixel = e;
      CImage32 image;
      ASSERT_TRUE(b.UpdateImage(&image, 72));
      int partial = 0, texts = 0, edges = 0;
      for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
          const TBpp32 p = image.PixelGet(x, y);
          partial += p.a != 0 && p.a != 255;
          texts += p == text;
          edges += p == edge;
        }
      EXPECT_GT(texts, 0);
      EXPECT_EQ(partial > 0, aa);
      EXPECT_EQ(edges > 0, e > 0);
      // The edge surrounds the ink by e pixels and no more.
      CTextBalloon bare = b;
      bare.edgePixel = 0;
      CImage32 inner;
      ASSERT_TRUE(bare.UpdateImage(&inner, 72));
      NRECT grown = InkBox(inner);
      grown.x += e;
      grown.y += e;
      grown.Extend(e, e);
      EXPECT_TRUE(InkBox(image).Same(grown));
    }
  }
}

// The composed balloon equals the whole-image steps it is made of: the
// text's coverage (read from a bare rendering), grown by the edge, laid in
// the edge colour over a clear image, then the coverage in the text colour.
TEST(TextBalloon, EdgeCompositionEqualsWholeImagePasses) {
  const TBpp32 text = Bpp32(0xC0102030u), edge = Bpp32(0x80E0D0C0u);
  for (bool aa : {false, true})
    for (int e : {0, 1, 4}) {
      if (aa && e == 0) continue;  // no composition: colour and coverage as alpha
      SCOPED_TRACE(testing::Message() << "aa " << aa << " edge " << e);
      CTextBalloon b = Balloon({L"永あ漢", L"gj"}, 30, aa);
      b.color = text;
      b.edgeColor = edge;
      b.edgePixel = e;
      CImage32 image;
      ASSERT_TRUE(b.UpdateImage(&image, 72));
      // The coverage of the bare text, placed e pixels in.
      CImage8 coverage;
      ASSERT_TRUE(coverage.Resize(image.Width(), image.Height()));
      coverage.Fill(TBpp8(0));
      CTextBalloon bare = b;
      bare.edgePixel = 0;
      if (aa) {
        bare.color = Bpp32(0xFFFFFFFFu);
        CImage32 plain;
        ASSERT_TRUE(bare.UpdateImage(&plain, 72));
        for (int y = 0; y < plain.Height(); ++y)
          for (int x = 0; x < plain.Width(); ++x) coverage.PixelSet(x + e, y + e, TBpp8(plain.PixelGet(x, y).a));
      } else {
        CImage1 one;
        ASSERT_TRUE(bare.UpdateImage(&one, 72));
        for (int y = 0; y < one.Height(); ++y)
          for (int x = 0; x < one.Width(); ++x)
            coverage.PixelSet(x + e, y + e, TBpp8(one.PixelGet(x, y).v ? 255 : 0));
      }
      CImage8 grown(coverage);
      Extend(&grown, e, nullptr);
      CImage32 want(image.Width(), image.Height());
      want.Fill(TBpp32{});
      for (const auto& [layer, colour] : {std::pair{&grown, edge}, std::pair{&coverage, text}}) {
        CBltInfo<TBpp32> info;
        info.type = bltNormalDA;
        info.colour = colour;
        for (int y = 0; y < want.Height(); ++y)
          Blt(&info, layer->PixelAddressNC(0, y), 0, want.PixelAddressNC(0, y), 0, want.Width());
      }
      for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x)
          ASSERT_EQ(image.PixelGet(x, y).Value(), want.PixelGet(x, y).Value()) << x << "," << y;
    }
}

TEST(TextBalloon, TransparentColoursPaintNothing) {
  // Coverage blits read an all-zero colour as black: a transparent edge must
  // still leave the surroundings clear.
  CTextBalloon b = Balloon({L"永"}, 40);
  b.edgePixel = 3;
  b.edgeColor = TBpp32{};
  CImage32 image;
  ASSERT_TRUE(b.UpdateImage(&image, 72));
  CTextBalloon bare = b;
  bare.edgePixel = 0;
  CImage32 inner;
  ASSERT_TRUE(bare.UpdateImage(&inner, 72));
  EXPECT_EQ(test::InkCount(image), test::InkCount(inner));
  b.color = TBpp32{};
  ASSERT_TRUE(b.UpdateImage(&image, 72));
  EXPECT_TRUE(image.IsNULL());
}

TEST(TextBalloon, MonochromeImageMatchesTheHardColourRendering) {
  CTextBalloon b = Balloon({L"縦書き", L"ABC"});
  b.vertical = true;
  CImage1 one;
  CImage32 colour;
  ASSERT_TRUE(b.UpdateImage(&one, 72));
  ASSERT_TRUE(b.UpdateImage(&colour, 72));
  ASSERT_EQ(one.Width(), colour.Width());
  ASSERT_EQ(one.Height(), colour.Height());
  for (int y = 0; y < one.Height(); ++y)
    for (int x = 0; x < one.Width(); ++x) ASSERT_EQ(one.PixelGet(x, y).v != 0, colour.PixelGet(x, y).a != 0);
}

TEST(TextBalloon, EmptyBalloonsAndOddValuesRenderSafely) {
  CImage32 image;
  CImage1 one;
  CTextBalloon empty;
  ASSERT_TRUE(empty.UpdateImage(&image, 72));
  EXPECT_EQ(image.Width(), 1);
  EXPECT_EQ(image.Height(), 1);
  EXPECT_EQ(image.PixelGet(0, 0).a, 0);
  ASSERT_TRUE(empty.UpdateImage(&one, 72));
  EXPECT_EQ(one.Width(), 1);
  EXPECT_EQ(one.PixelGet(0, 0).v, 0);
  empty.edgePixel = 5;
  ASSERT_TRUE(empty.UpdateImage(&image, 72));
  EXPECT_EQ(image.Width(), 10);
  EXPECT_TRUE(image.IsNULL());

  // Sizes of 0 or below draw at 1 pixel; edges beyond 64 are cut to 64; a
  // rotation that is not a number is none.
  CTextBalloon tiny = Balloon({L"あ"}, -7);
  ASSERT_TRUE(tiny.UpdateImage(&image, 72));
  EXPECT_EQ(image.Height(), 1);
  CTextBalloon wide = Balloon({L"あ"});
  wide.edgePixel = 1000000;
  ASSERT_TRUE(wide.UpdateImage(&image, 72));
  EXPECT_EQ(image.Height(), 40 + 128);
  CTextBalloon straight = Balloon({L"あ"}), nan = Balloon({L"あ"});
  nan.rotation = std::numeric_limits<double>::quiet_NaN();
  CImage32 expected;
  ASSERT_TRUE(straight.UpdateImage(&expected, 72));
  ASSERT_TRUE(nan.UpdateImage(&image, 72));
  EXPECT_TRUE(image.IsSame(expected));
}

TEST(TextBalloon, HostileSizesAreRefused) {
  std::wstring longLine(2000000, L'あ');
  CTextBalloon tooWide = Balloon({L"あ"}, 512);
  tooWide.AddLine(longLine);
  CTextBalloon tooTall = Balloon({}, 512);
  for (int i = 0; i < 100000; ++i) tooTall.AddLine(L"");
  CTextBalloon overlap = tooTall;
  overlap.lineMargin = -1e9;
  CTextBalloon huge = Balloon({L"あ", L"あ"}, 1e12);  // cut to 32760 a line
  CTextBalloon wideMargin = Balloon({L"ああ"}, 40);
  wideMargin.charMargin = 1e300;
  // 30 lines of 30000 pixels: the block fits, its turned box does not.
  CTextBalloon rotated = Balloon({}, 500);
  for (int i = 0; i < 30; ++i) rotated.AddLine(std::wstring(size_t(30000 / Measured(L"あ", 500)), L'あ'));
  rotated.rotation = 0.4636;  // atan(15000 / 30000): the widest turn
  // Sides within bounds, but some 256 M pixels: a file's resource bomb.
  CTextBalloon square = Balloon({L"ああ", L"ああ"}, 8000);
  const CTextBalloon* cases[] = {&tooWide, &tooTall, &overlap, &huge, &wideMargin, &rotated, &square};
  for (const CTextBalloon* b : cases) {
    CImage32 image(5, 5);
    EXPECT_FALSE(b->UpdateImage(&image, 72));
    EXPECT_EQ(image.Width(), 1);
    EXPECT_EQ(image.Height(), 1);
    EXPECT_TRUE(image.IsNULL());
    if (b == &rotated) continue;  // the monochrome image is not rotated
    CImage1 one(5, 5);
    EXPECT_FALSE(b->UpdateImage(&one, 72));
    EXPECT_EQ(one.Width(), 1);
  }
}

TEST(TextBalloon, RotationGrowsTheImageToTheTurnedBox) {
  CTextBalloon b = Balloon({L"あいう"}, 40, true);
  CImage32 straight, turned;
  ASSERT_TRUE(b.UpdateImage(&straight, 72));
  b.rotation = 0.3;
  ASSERT_TRUE(b.UpdateImage(&turned, 72));
  double w = 0, h = 0;
  MinRotRect(NRECT(0, 0, straight.Width(), straight.Height()), 0.3, w, h);
  EXPECT_EQ(turned.Width(), int(std::ceil(w)));
  EXPECT_EQ(turned.Height(), int(std::ceil(h)));
  const auto alphaSum = [](const CImage32& image) {
    double sum = 0;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) sum += image.PixelGet(x, y).a;
    return sum;
  };
  EXPECT_NEAR(alphaSum(turned), alphaSum(straight), alphaSum(straight) * 0.05);
}

// Rendering into tiles with one kept scratch, over whatever the tiles held,
// leaves what a copy of a fresh plain rendering leaves: the same size, tiles
// only where there is ink, every byte equal (zeros past the edges).
TEST(TextBalloon, TileRenderingEqualsACopyOfAFreshImage) {
  CTextBalloon large = Balloon({L"永あ漢字かな", L"gj", L"", L"あいうえおか"}, 60, true);
  large.edgePixel = 4;
  CTextBalloon hard = large;
  hard.aa = false;
  CTextBalloon vertical = large;
  vertical.vertical = true;
  CTextBalloon turned = large;
  turned.rotation = 0.5;
  CTextBalloon both = vertical;
  both.rotation = -2.0;
  hard.rotation = 0.3;
  CTextBalloon bare = Balloon({L"永あ", L"gj"}, 50, true);
  // As wide as the bare balloon's first line, without ink: its tiles go.
  CTextBalloon blank = Balloon({L"\u3000\u3000", L"  "}, 50, true);
  CTextBalloon refused = Balloon({L"ああ", L"ああ"}, 8000);
  const std::pair<const char*, const CTextBalloon*> steps[] = {
      {"large", &large}, {"large again", &large}, {"hard turned", &hard},   {"vertical", &vertical},
      {"turned", &turned}, {"both", &both},       {"bare", &bare},          {"blank", &blank},
      {"refused", &refused}, {"large", &large},   {"bare", &bare}};
  CTextScratch scratch;
  CImageTile32 tiles;
  for (const auto& [name, balloon] : steps) {
    SCOPED_TRACE(name);
    CImage32 image;
    const bool want = balloon->UpdateImage(&image, 72);
    CImageTile32 fresh;
    ASSERT_TRUE(fresh.Copy(&image));
    ASSERT_EQ(UpdateImage(*balloon, &tiles, 72, scratch), want);
    ASSERT_EQ(tiles.Width(), fresh.Width());
    ASSERT_EQ(tiles.Height(), fresh.Height());
    int inked = 0;
    for (int r = 0; r < fresh.TilesDown(); ++r)
      for (int c = 0; c < fresh.TilesAcross(); ++c) {
        const CImage32* a = tiles.TileGet(c, r);
        const CImage32* b = fresh.TileGet(c, r);
        ASSERT_EQ(a != nullptr, b != nullptr) << c << "," << r;
        if (!b) continue;
        ++inked;
        ASSERT_EQ(std::memcmp(a->PixelAddress(0, 0), b->PixelAddress(0, 0), CImageTile32::kTileBytes), 0)
            << c << "," << r;
      }
    EXPECT_EQ(inked > 0, balloon != &blank && balloon != &refused);
  }
}

TEST(TextBalloon, LinesCopyAndJoin) {
  CTextBalloon a = Balloon({L"one", L"two", L"three"});
  a.edgePixel = 2;
  a.rotation = 0.5;
  CTextBalloon b = Balloon({L"old"});
  b.Copy(a);
  EXPECT_EQ(b.LineNum(), 3);
  EXPECT_EQ(b.JoinedText(L"\n"), L"one\ntwo\nthree");
  EXPECT_EQ(b.FirstLine(), L"one");
  EXPECT_EQ(b.Line(3), L"");
  EXPECT_EQ(b.Line(-1), L"");
  EXPECT_EQ(b.edgePixel, 2);
  EXPECT_EQ(b.rotation, 0.5);
  EXPECT_EQ(CTextBalloon().FirstLine(), L"");
  EXPECT_EQ(CTextBalloon().JoinedText(L","), L"");
}

}  // namespace
}  // namespace neet
