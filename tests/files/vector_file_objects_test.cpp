// The vector-layer file: image objects and their pixel entries, text
// objects and the text-balloon attributes, and 3D scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/3d/objects3d_list.h"
#include "engine/base/chunk_container.h"
#include "engine/base/xml_helpers.h"
#include "engine/document/manga_vector.h"
#include "engine/document/text/text_balloon.h"
#include "engine/files/packed_tile.h"
#include "engine/files/vector_layer_file.h"
#include "engine/image/bit_stream.h"
#include "tests/files/text_file.h"
#include "tests/files/vector_file_test_support.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_text::W;
using testing_vector::Attributes;
using testing_vector::Box;
using testing_vector::File;
using testing_vector::ReadXml;
using testing_vector::VectorLayer;
using testing_vector::WriteXml;
using Attrs = std::vector<std::pair<std::string, std::string>>;

// A layer written as elements under <Layer> with a chunk container, and read
// back from them.
struct Stored {
  // Members are built in declaration order and destroyed in reverse: `path` needs `dir`, `root`
  // needs `doc`, and `chunks` goes away before `dir` does.
  testing_support::TempDir dir;
  std::string path = dir.file("chunks.bin");
  tinyxml2::XMLDocument doc;
  // The element belongs to `doc`, so this pointer is valid only as long as the document keeps it.
  tinyxml2::XMLElement* root = doc.InsertEndChild(doc.NewElement("Layer"))->ToElement();
  CPackerDecode chunks;

  // Saves through a local encoder, then opens the finished container in `chunks`. Call it before
  // Read or EntrySize, which both look things up there.
  bool Write(const CMangaLayer& layer, const std::string& prefix) {
    CPackerEncode out;
    if (!out.Open(W(path))) return false;
    const bool written = SaveVectorLayer(&layer, *root, false, &out, prefix);
    // Save comes first in the chain, so the container is finished even when an element failed to
    // write. It is opened for reading only if both steps succeeded.
    return out.Save() && written && chunks.Open(W(path));
  }
  // The prefix must be the one given to Write, because entry names are built from it.
  bool Read(CMangaLayer& layer, const std::string& prefix) {
    return OpenVectorLayer(&layer, root, &chunks, prefix, nullptr, nullptr);
  }
  const tinyxml2::XMLElement* Element(int i) const { return TiChildElement(root, "S", i); }
  // Gives the unpacked length of an entry, taken from its header, so a test can check the stored
  // record layout without decoding pixels. The expectation is not fatal, so the test goes on after
  // a failed lookup.
  size_t EntrySize(const std::string& name) const {
    TPackerHeader header;
    std::unique_ptr<uint8_t[]> payload;
    EXPECT_TRUE(chunks.Get(name.c_str(), header, payload)) << name;
    return header.decodedSize;
  }
};

// Needs only Width, Height, PixelGet and an equality on pixels, so one body serves the 1, 8 and
// 32-bit images.
template <class Tile>
bool SamePixels(const Tile& a, const Tile& b) {
  // Comparing sizes first keeps the loops below inside both images.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (!(a.PixelGet(x, y) == b.PixelGet(x, y))) return false;
  return true;
}

// Marks three pixels and leaves the rest blank: for 300 × 200 they are (0, 0), (299, 199) and
// (150, 3). The height must be at least 4 for the last one. The far corner shows up a row or
// column lost at the edge.
CImageTile32 Image32(int w, int h) {
  CImageTile32 image;
  // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and this
  // function returns an image.
  EXPECT_TRUE(image.Resize(w, h));
  image.PixelSet(0, 0, Bpp32(0xFF102030u));
  image.PixelSet(w - 1, h - 1, Bpp32(0x80405060u));
  image.PixelSet(w / 2, 3, Bpp32(0x01020304u));
  return image;
}

TEST(VectorFileImage, AttributesAndEntry) {
  VectorLayer f;
  // Three plain entries come first so that the image has index 3. The entry name is the prefix
  // plus that index, hence "L2_3" below.
  for (int i = 0; i < 3; ++i) f.Add().SetRect(0, 0, 1, 1);
  CMangaVector& v = f.Add();
  v.SetImg32(Image32(300, 200), vectorTypeImage);
  v.SetOffset(40, 50);
  v.prop.dpi = 350;
  v.prop.zoomx = 1.5;
  v.prop.repeatx = 2;
  Stored s;
  ASSERT_TRUE(s.Write(f.layer, "L2_"));
  Attrs a = Attributes(s.Element(3));
  // Drops the four attributes written ahead of "type", so that the comparison covers just the
  // image's own ones, in their written order.
  a.erase(a.begin(), a.begin() + 4);
  EXPECT_EQ(a, (Attrs{{"type", "img"},
                      {"x", "40"},
                      {"y", "50"},
                      {"width", "300"},
                      {"height", "200"},
                      {"bpp", "32"},
                      {"dpi", "350"},
                      {"zoomx", "1.5"},
                      {"zoomy", "1"},
                      {"repeatx", "2"},
                      {"repeaty", "1"},
                      {"bin", "L2_3"}}));
  // Every row crosses an allocated tile: 200 records of 4 + 320 × 4 bytes.
  EXPECT_EQ(s.EntrySize("L2_3"), 200u * (4 + 1280));
}

// One image of each depth plus a blank one go through the container and back. The sizes differ
// from one another, so entries that were mixed up would fail the size or pixel checks.
TEST(VectorFileImage, EachDepthReadsBack) {
  VectorLayer f;
  f.Add().SetImg32(Image32(300, 130), vectorTypeImage);
  CImageTile8 grey;
  ASSERT_TRUE(grey.Resize(70, 260));
  // The only ink is in the last column and last row, so the partly filled edge of the image has to
  // be stored too.
  grey.PixelSet(69, 259, TBpp8(9));
  f.Add().SetImg8(grey, vectorTypeImage);
  CImageTile1 mono;
  ASSERT_TRUE(mono.Resize(130, 5));
  mono.PixelSet(129, 4, TBpp1(1));
  f.Add().SetImg1(mono, vectorTypeImage);
  CImageTile8 empty;
  ASSERT_TRUE(empty.Resize(20, 20));
  f.Add().SetImg8(empty, vectorTypeImage);  // blank: no tile, an empty entry
  for (int i = 0; i < f.Count(); ++i) {
    // Gives each object its own values, including negative x offsets. The zooms are 0.25, 0.5,
    // 0.75 and 1, which are exact both in binary and as short decimals, so they can be compared
    // for equality.
    f.At(i).SetOffset(-7 * i, 11 * i);
    f.At(i).prop.dpi = 72 + i;
    f.At(i).prop.zoomy = 0.25 * (i + 1);
    f.At(i).prop.repeaty = 3 + i;
  }
  Stored s;
  ASSERT_TRUE(s.Write(f.layer, "p"));
  EXPECT_EQ(s.EntrySize("p3"), 0u);
  VectorLayer back;
  ASSERT_TRUE(s.Read(back.layer, "p"));
  ASSERT_EQ(back.Count(), 4);
  for (int i = 0; i < 4; ++i) {
    const CMangaVector& b = back.At(i);
    EXPECT_EQ(b.prop.type, vectorTypeImage) << i;
    EXPECT_EQ(b.bpp, f.At(i).bpp) << i;
    EXPECT_EQ(Box(b.rect), Box(f.At(i).rect)) << i;
    EXPECT_EQ(b.prop.dpi, 72 + i);
    EXPECT_EQ(b.prop.zoomy, 0.25 * (i + 1));
    EXPECT_EQ(b.prop.repeaty, 3 + i);
  }
  EXPECT_TRUE(SamePixels(back.At(0).image32, f.At(0).image32));
  EXPECT_TRUE(SamePixels(back.At(1).image8, grey));
  EXPECT_TRUE(SamePixels(back.At(2).image1, mono));
  EXPECT_TRUE(SamePixels(back.At(3).image8, empty));
  // The blank image stays one, in its place, through further saves.
  const auto resave = [](VectorLayer& from, VectorLayer& to) {
    // A new container and document for each pass, so nothing left from an earlier save can be read
    // by mistake. A failing ASSERT leaves only the lambda, which is why the counts are asserted
    // again below.
    Stored again;
    ASSERT_TRUE(again.Write(from.layer, "p"));
    ASSERT_TRUE(again.Read(to.layer, "p"));
  };
  // Each pass saves what the previous one read, not the first layer, so a loss that appears only
  // on saving a layer that was itself read would show here.
  VectorLayer second, third;
  resave(back, second);
  resave(second, third);
  for (VectorLayer* l : {&second, &third}) {
    ASSERT_EQ(l->Count(), 4);
    EXPECT_EQ(l->At(3).prop.type, vectorTypeImage);
    EXPECT_EQ(Box(l->At(3).rect), Box(f.At(3).rect));
  }
}

// Without a chunk container there is nowhere to put pixels: no "bin" is written, and the object
// reads back with type none. Its common properties, such as name and alpha, are kept.
TEST(VectorFileImage, StandaloneFileCarriesNoPixels) {
  VectorLayer f;
  CMangaVector& v = f.Add();
  v.SetImg32(Image32(10, 10), vectorTypeImage);
  v.SetOffset(4, 5);
  v.prop.name = L"pic";
  v.prop.alpha = 9;
  const std::string xml = WriteXml(f.layer);
  EXPECT_EQ(xml.find("bin="), std::string::npos) << xml;
  VectorLayer back;
  ASSERT_TRUE(ReadXml(back.layer, xml));
  EXPECT_EQ(back.At(0).prop.type, vectorTypeNone);
  EXPECT_EQ(back.At(0).prop.name, L"pic");
  EXPECT_EQ(back.At(0).prop.alpha, 9);
  // The offset of 4 belongs to the image, so it is not restored either.
  EXPECT_EQ(back.At(0).rect.x, 0);
}

// Hand-made elements over entries "0", "1", ... each holding the rows of a
// 100 × 100 32-bit image.
TEST(VectorFileImage, ReadingRepairsOrRefuses) {
  CImageTile32 image = Image32(100, 100);
  // One packed copy of the rows serves all the cases; they differ in their attributes and in how
  // many of these bytes they store.
  CBitStream rows(1024);
  ASSERT_TRUE(GetPackedTile(image, &rows));
  // A packed row of this 100-pixel-wide image takes 4 bytes plus 128 pixels of 4 bytes, 516 in
  // all. The cut case below stores 526 bytes: one whole record and 10 bytes of the next.
  const size_t record = 4 + 128 * 4;
  // `attrs` and `bytes` are the input, the other fields the expected result. Bad dpi, zoom or
  // repeat values fall back to 600, 1 and 1, and the image is kept. A zero, negative or huge size,
  // or a depth of 16, refuses the image but not the layer. The product of the largest sizes,
  // 10^12, does not fit in 32 bits.
  const struct {
    const char* attrs;
    bool imageSet;
    int dpi;
    double zoomx;
    int repeatx;
    size_t bytes;
  } cases[] = {
      {"width=\"100\" height=\"100\" bpp=\"32\" dpi=\"300\" zoomx=\"2\" zoomy=\"1\"", true, 300, 2, 1, rows.Position()},
      {"width=\"100\" height=\"100\" bpp=\"32\"", true, 600, 1, 1, rows.Position()},
      {"width=\"100\" height=\"100\" bpp=\"32\" dpi=\"-4\" zoomx=\"0\" repeatx=\"\"", true, 600, 1, 1, rows.Position()},
      {"width=\"100\" height=\"100\" bpp=\"32\" repeatx=\"4\"", true, 600, 1, 4, rows.Position()},
      {"width=\"0\" height=\"100\" bpp=\"32\"", false, 600, 1, 1, rows.Position()},
      {"width=\"100000\" height=\"100001\" bpp=\"32\"", false, 600, 1, 1, rows.Position()},
      {"width=\"1000000\" height=\"1000000\" bpp=\"32\"", false, 600, 1, 1, rows.Position()},
      {"width=\"-5\" height=\"100\" bpp=\"32\"", false, 600, 1, 1, rows.Position()},
      {"width=\"100\" height=\"100\" bpp=\"16\"", false, 600, 1, 1, rows.Position()},
      // An empty entry: a blank image of that size.
      {"width=\"100\" height=\"100\" bpp=\"32\"", true, 600, 1, 1, 0},
      // Cut inside the second record: the first row stays.
      {"width=\"100\" height=\"100\" bpp=\"32\"", true, 600, 1, 1, record + 10},
  };
  testing_support::TempDir dir;
  const std::string path = dir.file("c.bin");
  CPackerEncode out;
  ASSERT_TRUE(out.Open(W(path)));
  std::string elements;
  int i = 0;
  for (const auto& c : cases) {
    // Entries are named by bare position because the layer is read with an empty prefix. The
    // elements carry no "bin", so position alone ties an element to its entry; refused cases need
    // an entry too, to keep the numbering in step.
    ASSERT_TRUE(out.AddData(rows.Buffer(), int32_t(c.bytes), std::to_string(i++).c_str(), 1));
    elements += std::string("<S type=\"img\" x=\"3\" y=\"4\" ") + c.attrs + "/>";
  }
  ASSERT_TRUE(out.Save());
  CPackerDecode chunks;
  ASSERT_TRUE(chunks.Open(W(path)));
  tinyxml2::XMLDocument doc;
  ASSERT_EQ(doc.Parse(File(elements).c_str()), tinyxml2::XML_SUCCESS);
  VectorLayer f;
  ASSERT_TRUE(OpenVectorLayer(&f.layer, doc.RootElement(), &chunks, "", nullptr, nullptr));
  // Refused images still count as objects, which lets the loop below match objects to cases by
  // index.
  ASSERT_EQ(f.Count(), int(std::size(cases)));
  i = 0;
  for (const auto& c : cases) {
    const CMangaVector& v = f.At(i++);
    EXPECT_EQ(v.prop.type, c.imageSet ? vectorTypeImage : vectorTypeNone) << c.attrs;
    EXPECT_EQ(v.prop.dpi, c.dpi) << c.attrs;
    EXPECT_EQ(v.prop.zoomx, c.zoomx) << c.attrs;
    EXPECT_EQ(v.prop.repeatx, c.repeatx) << c.attrs;
    if (c.imageSet) {
      EXPECT_EQ(Box(v.rect), Box(NRECT(3, 4, 100, 100))) << c.attrs;
    }
  }
  // After the loop `i` equals the number of cases, so this is the last one, the cut entry.
  const CMangaVector& cut = f.At(i - 1);
  EXPECT_EQ(cut.image32.PixelGet(0, 0), image.PixelGet(0, 0));
  // Pixels (50, 3) and (99, 99) are set in the source but lie past the cut, so they must be blank
  // here.
  EXPECT_EQ(cut.image32.PixelGet(50, 3), TBpp32{});
  EXPECT_EQ(cut.image32.PixelGet(99, 99), TBpp32{});

  // A size that is not an integer stops reading.
  doc.Parse(File("<S type=\"img\" width=\"1e2\" height=\"100\" bpp=\"32\"/>").c_str());
  VectorLayer g;
  EXPECT_FALSE(OpenVectorLayer(&g.layer, doc.RootElement(), &chunks, "", nullptr, nullptr));
  // The object is already in the layer when its size fails to parse, so a failed read leaves it
  // there.
  EXPECT_EQ(g.Count(), 1);
}

// A failed entry makes the whole save return false, but the element is still appended.
TEST(VectorFileImage, FailedEntryIsReported) {
  VectorLayer f;
  f.Add().SetImg32(Image32(10, 10), vectorTypeImage);
  tinyxml2::XMLDocument doc;
  tinyxml2::XMLElement* root = doc.InsertEndChild(doc.NewElement("Layer"))->ToElement();
  CPackerEncode closed;  // never opened: every entry fails
  EXPECT_FALSE(SaveVectorLayer(&f.layer, *root, false, &closed, "x"));
  EXPECT_EQ(TiChildNum(root, "S"), 1);

  testing_support::TempDir dir;
  CPackerEncode out;
  ASSERT_TRUE(out.Open(W(dir.file("c.bin"))));
  // With the index "0" added, the name has 64 characters and is refused. A prefix of 62 gives 63
  // characters, which is accepted, and by the same container after the earlier refusal.
  EXPECT_FALSE(SaveVectorLayer(&f.layer, *root, false, &out, std::string(63, 'p')));
  EXPECT_TRUE(SaveVectorLayer(&f.layer, *root, false, &out, std::string(62, 'p')));
}

// Checks the exact names, order and number format of the text attributes, then reads an edged
// balloon back. Numbers are written with six significant digits, so 1234567 becomes 1.23457e+06.
TEST(VectorFileText, PropertyAttributes) {
  CTextBalloon b;
  b.face = L"Face & <Co>";
  b.unit = 2;
  b.size = 12.5;
  b.lineMargin = 1234567;
  b.charMargin = 0.00001;
  b.bold = true;
  b.align = 3;
  b.rotation = 0.5;
  b.AddLine(L"one");
  // An empty line in the middle must keep its place, or the lines after it would move up.
  b.AddLine(L"");
  b.AddLine(L"三");
  tinyxml2::XMLDocument doc;
  tinyxml2::XMLElement* e = doc.InsertEndChild(doc.NewElement("S"))->ToElement();
  SetTextProperty(e, b);
  // The lines are not in this list because they are not attributes. The edge attributes are absent
  // as well, since no edge has been set yet.
  EXPECT_EQ(Attributes(e), (Attrs{{"type", "text"},
                                  {"font", "Face & <Co>"},
                                  {"unit", "pt"},
                                  {"cs", "12.5"},
                                  {"lm", "1.23457e+06"},
                                  {"cm", "1e-05"},
                                  {"column", "false"},
                                  {"bold", "true"},
                                  {"italic", "false"},
                                  {"strike", "false"},
                                  {"under", "false"},
                                  {"align", "top"},
                                  {"rotRad", "0.5"}}));
  b.edgePixel = 3;
  b.edgeColor = Bpp32(0xFF00A0FFu);
  b.align = 1;
  b.unit = 1;
  tinyxml2::XMLElement* edged = doc.InsertEndChild(doc.NewElement("S"))->ToElement();
  SetTextProperty(edged, b);
  EXPECT_STREQ(edged->Attribute("edgePixel"), "3");
  // Only the six colour digits are written, without the alpha. The colour compares equal after
  // reading because its alpha was already FF.
  EXPECT_STREQ(edged->Attribute("edgeColor"), "00A0FF");
  EXPECT_STREQ(edged->Attribute("align"), "center");
  EXPECT_STREQ(edged->Attribute("unit"), "pixel");

  CTextBalloon back;
  // The line margin is not compared below: 1.23457e+06 reads as 1234570, not as the 1234567 that
  // was set.
  GetTextProperty(edged, back, nullptr);
  EXPECT_EQ(back.face, b.face);
  EXPECT_EQ(back.charset, 0);
  EXPECT_TRUE(back.bold);
  EXPECT_EQ(back.unit, 1);
  EXPECT_EQ(back.align, 1);
  EXPECT_EQ(back.size, 12.5);
  EXPECT_EQ(back.edgePixel, 3);
  EXPECT_EQ(back.edgeColor, b.edgeColor);
  EXPECT_EQ(back.rotation, 0.5);
  ASSERT_EQ(back.LineNum(), 3);
  EXPECT_EQ(back.Line(1), L"");
  EXPECT_EQ(back.Line(2), L"三");
}

TEST(VectorFileText, PropertyReadingDefaults) {
  tinyxml2::XMLDocument doc;
  doc.Parse("<r><S align=\"right\"/><S align=\"top\" cs=\"7\" cm=\"x\" lm=\"2\" edgePixel=\"4\" rotRad=\"1\">"
            "<Line text=\"a\"/><Line/></S></r>");
  CTextBalloon a;
  // Set to a value other than the expected one, so the check proves that "right" was really
  // applied.
  a.align = 1;
  GetTextProperty(TiChildElement(doc.RootElement(), "S", 0), a, nullptr);
  EXPECT_EQ(a.align, 2);
  EXPECT_EQ(a.size, 0.0);  // missing "cs" is 0, not 10
  EXPECT_EQ(a.edgePixel, 0);
  EXPECT_EQ(a.edgeColor, Bpp32(0xFFFFFFFFu));

  CTextBalloon b;
  // These starting values tell an attribute that was left alone from one that was reset.
  b.align = 1;
  b.charMargin = 5;
  GetTextProperty(TiChildElement(doc.RootElement(), "S", 1), b, nullptr);
  EXPECT_EQ(b.align, 1);  // "top" leaves it
  EXPECT_EQ(b.size, 7.0);
  // The "cm" of this element is not a number, so the old margin stays. The "lm", "edgePixel" and
  // "rotRad" given beside it are not taken over either, while "cs" and the lines are.
  EXPECT_EQ(b.charMargin, 5.0);
  EXPECT_EQ(b.lineMargin, 0.0);
  EXPECT_EQ(b.edgePixel, 0);
  EXPECT_EQ(b.rotation, 0.0);
  // A Line without a text attribute still counts as a line.
  ASSERT_EQ(b.LineNum(), 2);
  EXPECT_EQ(b.Line(0), L"a");
}

// With a container, the text's pixels are stored and read back instead of being rendered again.
// The two dots are no rendering of the two lines, so finding them unchanged shows which path was
// taken.
TEST(VectorFileText, StoredRenderingReadsBack) {
  VectorLayer f;
  CMangaVector& v = f.Add();
  v.SetText(L"");
  v.balloon.AddLine(L"first");
  v.balloon.AddLine(L"second");
  v.prop.name = L"first";
  CImageTile1 ink;
  ASSERT_TRUE(ink.Resize(140, 30));
  ink.PixelSet(139, 29, TBpp1(1));
  ink.PixelSet(3, 2, TBpp1(1));
  v.SetImg1(ink, vectorTypeText);
  v.SetOffset(25, -6);
  Stored s;
  ASSERT_TRUE(s.Write(f.layer, "t"));
  Attrs a = Attributes(s.Element(0));
  // Guards the step back from the end below, which would leave the vector if there were fewer than
  // six attributes.
  ASSERT_GE(a.size(), 6u);
  EXPECT_EQ(Attrs(a.end() - 6, a.end()),
            (Attrs{{"ofsx", "25"}, {"ofsy", "-6"}, {"width", "140"}, {"height", "30"}, {"bpp", "1"}, {"bin", "t0"}}));
  VectorLayer back;
  ASSERT_TRUE(s.Read(back.layer, "t"));
  const CMangaVector& b = back.At(0);
  EXPECT_EQ(b.prop.type, vectorTypeText);
  EXPECT_EQ(b.prop.name, L"first");
  EXPECT_EQ(b.bpp, 1);
  EXPECT_EQ(Box(b.rect), Box(NRECT(25, -6, 140, 30)));
  EXPECT_TRUE(SamePixels(b.image1, ink));
  EXPECT_EQ(b.balloon.LineNum(), 2);
}

// Without stored pixels, reading renders the text from its lines. The name in the file gives way
// to the first line, "Hi".
TEST(VectorFileText, StandaloneFileRendersAgain) {
  VectorLayer f;
  ASSERT_TRUE(ReadXml(f.layer, File("<S type=\"text\" name=\"ignored\" unit=\"pixel\" cs=\"12\" ofsx=\"5\" ofsy=\"6\" "
                                    "bpp=\"32\"><Line text=\"Hi\"/><Line text=\"\"/><Line text=\"x\"/></S>"
                                    "<S type=\"text\" ofsx=\"q\"/>")));
  ASSERT_EQ(f.Count(), 2);
  const CMangaVector& v = f.At(0);
  EXPECT_EQ(v.prop.type, vectorTypeText);
  EXPECT_EQ(v.prop.name, L"Hi");
  EXPECT_EQ(v.balloon.LineNum(), 3);
  EXPECT_EQ(v.rect.x, 5);
  EXPECT_EQ(v.rect.y, 6);
  // The exact width depends on the font in use, so the test asks only that something was drawn.
  EXPECT_GT(v.ContentWidth(), 0);
  EXPECT_EQ(f.At(1).rect.x, 0);  // a position that is not a number is left
}

// A parser reads a carriage return (and CR LF) in a file as a line feed; the
// text and names saved must still read back exactly.
TEST(VectorFileText, CarriageReturnsReadBackFromAFile) {
  // Covers a return inside a line, alone, before a line feed and doubled; a parser that folded
  // line ends would change each of them.
  const std::wstring lines[] = {L"a\rb", L"\r", L"c\r\n", L"\r\rd"};
  VectorLayer f;
  CMangaVector& text = f.Add();
  text.SetText(L"a");
  // Four lines are expected after reading, so the string passed to SetText above does not count as
  // one.
  for (const std::wstring& line : lines) text.balloon.AddLine(line);
  f.Add().SetRect(1, 2, 3, 4);
  f.At(1).prop.name = L"one\rtwo\r\n";
  testing_support::TempDir dir;
  const std::wstring path = W(dir.file("a.rvl"));
  // Goes through a real file on disk, so the text takes the same path as a saved document.
  ASSERT_TRUE(SaveVectorLayer(10, 10, &f.layer, path, false));
  VectorLayer g;
  ASSERT_TRUE(OpenVectorLayer(&g.layer, path, nullptr, nullptr));
  ASSERT_EQ(g.Count(), 2);
  ASSERT_EQ(g.At(0).balloon.LineNum(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.At(0).balloon.Line(i), lines[i]) << i;
  EXPECT_EQ(g.At(1).prop.name, L"one\rtwo\r\n");
}

// A scene with every kind of object, written and read back.
TEST(VectorFileScene, RoundTrip) {
  VectorLayer f;
  CMangaVector& v = f.Add();
  // This has to come before `objects3D` is dereferenced below.
  v.Set3D(L"scene");
  v.rect.Set(5, 6, 320, 240);
  v.scene.culling = true;
  v.scene.shadowing = false;
  v.scene.aim = CVector3(1, 2, 3);
  v.scene.distance = 450;
  v.scene.roll = 0.25;
  v.scene.viewAngle = 60;
  CObjects3DList& list = *v.objects3D;
  list.primitiveCount[1] = 4;
  list.primitiveCount[4] = 2;
  // The camera takes index 0. The loops over common fields start at 1, because some of those
  // fields, such as colour, are not read for a camera.
  CObject3D* cam = list.Add(nullptr);
  CCamera3D c;
  c.distance = 123.5;
  cam->SetCamera(&c);
  cam->defaultCamera = true;
  cam->name = L"cam <1>";
  list.Add(nullptr)->SetBox(10, 20, 30);
  list.Add(nullptr)->SetRoof(100, 20, 30, 0.5);
  list.Add(nullptr)->SetStairway(100, 20, 20, 5);
  list.Add(nullptr)->SetPlaneXZ(200, 300, 1, 1);
  list.at(4)->stage = true;
  CObject3D* mesh = list.Add(nullptr);
  CVertices3D verts;
  // Five vertices, so valid indices run from 0 to 4. The second face uses 4, the highest one
  // allowed.
  for (int i = 0; i < 5; ++i) verts.Add(i, i * 2, -i);
  CMesh3D faces;
  faces.Add(0, 1, 2);
  faces.Add(1, 2, 3, 4);
  mesh->SetObj(&verts, &faces, 7, 8, 9);
  // An object without a shape must survive as well, or the count and the later indices would
  // shift.
  list.Add(nullptr);  // kind 0
  for (int i = 1; i < list.count(); ++i) {
    CObject3D& o = *list.at(i);
    // Halves and eighths up to i = 6 are exact in binary and fit in six digits, so they can be
    // compared for equality after the trip through text.
    o.position = CVector3(i, -i, 0.5 * i);
    o.rx = 0.125 * i;
    o.divlong = i;
    // Twice `divlong`, so that swapping the two would be noticed.
    o.divshort = 2 * i;
    o.color = Bpp32(0xFF000000u | uint32_t(0x111111 * i));
    // Together with the next line this gives all four combinations: i = 1 is both, 2 only visible,
    // 3 only a billboard, 6 neither.
    o.billboard = i % 2 == 1;
    o.visible = i % 3 != 0;
    // The tab must come back as a tab, not as a space.
    o.name = L"obj\t" + std::to_wstring(i);
  }
  const std::string xml = WriteXml(f.layer);
  VectorLayer back;
  ASSERT_TRUE(ReadXml(back.layer, xml));
  const CMangaVector& b = back.At(0);
  ASSERT_EQ(b.prop.type, vectorType3D);
  EXPECT_EQ(b.prop.name, L"scene");
  EXPECT_EQ(Box(b.rect), Box(NRECT(5, 6, 320, 240)));
  EXPECT_TRUE(b.scene.culling);
  EXPECT_FALSE(b.scene.shadowing);
  EXPECT_EQ(b.scene.aim.z, 3);
  EXPECT_NEAR(b.scene.rotX, v.scene.rotX, 1e-6);  // six significant digits
  EXPECT_EQ(b.scene.viewAngle, 60);
  EXPECT_EQ(b.scene.distance, 450);
  EXPECT_EQ(b.scene.roll, 0.25);
  const CObjects3DList& bl = *b.objects3D;
  EXPECT_EQ(bl.primitiveCount[1], 4);
  EXPECT_EQ(bl.primitiveCount[4], 2);
  ASSERT_EQ(bl.count(), list.count());
  EXPECT_EQ(bl.at(0)->kind, prim3DCamera);
  EXPECT_EQ(bl.at(0)->camera.distance, 123.5);
  EXPECT_TRUE(bl.at(0)->defaultCamera);
  EXPECT_EQ(bl.at(0)->name, L"cam <1>");
  EXPECT_EQ(bl.at(1)->boxDepth, 30);
  EXPECT_EQ(bl.at(2)->roofRidge, 0.5);
  EXPECT_EQ(bl.at(3)->steps, 5);
  EXPECT_TRUE(bl.at(4)->stage);
  EXPECT_EQ(bl.at(4)->planeDepth, 300);
  EXPECT_EQ(bl.at(5)->kind, prim3DMesh);
  EXPECT_EQ(bl.at(5)->vertices.Count(), 5);
  ASSERT_EQ(bl.at(5)->faces.Count(), 2);
  EXPECT_EQ(bl.at(5)->faces.Face(1)->idx[3], 4);
  EXPECT_EQ(bl.at(5)->meshSize[2], 9);
  EXPECT_EQ(bl.at(6)->kind, prim3DNone);
  for (int i = 1; i < list.count(); ++i) {
    const CObject3D& a = *list.at(i);
    const CObject3D& o = *bl.at(i);
    EXPECT_EQ(o.position.z, a.position.z) << i;
    EXPECT_EQ(o.rx, a.rx) << i;
    EXPECT_EQ(o.divlong, a.divlong) << i;
    EXPECT_EQ(o.divshort, a.divshort) << i;
    EXPECT_EQ(o.color, a.color) << i;
    EXPECT_EQ(o.billboard, a.billboard) << i;
    EXPECT_EQ(o.visible, a.visible) << i;
    EXPECT_EQ(o.name, a.name) << i;
  }
}

// Hand-written input with attributes left out, out of range or inconsistent. Numbers left out read
// as 0 in the scene, and bad parts of an object are dropped or clamped without failing the read.
TEST(VectorFileScene, ReadingDefaultsAndRepairs) {
  VectorLayer f;
  ASSERT_TRUE(ReadXml(f.layer, File(R"(<S type="3d" w="100"><Camera ax="1"/><Objects>
      <Object type="camera" color="00FF00" ax="2"/>
      <Object type="obj" x="1" y="1" z="1"><Vertices>
        <Vertex x="0"/><Vertex x="1"/><Vertex x="2"/><Vertex x="3"/>
        <Vertex x="4"/><Vertex x="5"/><Vertex x="6"/><Vertex x="7"/></Vertices>
        <Mesh><Face num="3" idx0="0" idx1="1" idx2="2"/><Face num="3" idx0="0" idx1="99" idx2="2"/>
              <Face num="5" idx0="0" idx1="1" idx2="2"/><Face num="4" idx0="4" idx1="5" idx2="6" idx3="-1"/>
              <Face num="4" idx0="4" idx1="5" idx2="6" idx3="7"/></Mesh></Object>
      <Object type="plane" px="3" divlong="-5" divshort="5000" color="0000ff"/>
      <Object type="stairway" n="0"/>
      </Objects></S>)")));
  const CMangaVector& v = f.At(0);
  EXPECT_FALSE(v.scene.shadowing);  // missing reads as off
  EXPECT_EQ(v.rect.w, 100);
  EXPECT_EQ(v.rect.h, 0);
  // The "ax" of the scene's own Camera element is the aim point, while the same name on a camera
  // object sets that object's `camera.ax`.
  EXPECT_EQ(v.scene.aim.x, 1);
  EXPECT_EQ(v.scene.roll, 0);
  EXPECT_EQ(v.scene.viewAngle, 0);
  const CObjects3DList& list = *v.objects3D;
  ASSERT_EQ(list.count(), 4);
  EXPECT_EQ(list.at(0)->kind, prim3DCamera);
  EXPECT_EQ(list.at(0)->camera.ax, 2);
  EXPECT_EQ(list.at(0)->color, Bpp32(0xffff0000));  // a camera's colour is not read
  const CMesh3D& faces = list.at(1)->faces;
  // Of five faces, three are dropped: one has index 99 with only eight vertices, one claims 5
  // corners and one has index -1. The last face therefore moves up to index 1.
  ASSERT_EQ(faces.Count(), 2);
  EXPECT_EQ(faces.Face(0)->num, 3);
  EXPECT_EQ(faces.Face(1)->idx[3], 7);
  // The plane gives no size, so it gets no shape, but its common attributes still apply. Its
  // divisions are clamped: -5 becomes 1 and 5000 becomes 1024.
  EXPECT_EQ(list.at(2)->kind, prim3DNone);
  EXPECT_EQ(list.at(2)->position.x, 3);
  EXPECT_EQ(list.at(2)->divlong, 1);
  EXPECT_EQ(list.at(2)->divshort, 1024);
  EXPECT_EQ(list.at(2)->color, Bpp32(0xff0000ff));
  // A stairway of 0 steps is raised to 1.
  EXPECT_EQ(list.at(3)->steps, 1);

  VectorLayer g;
  // Unlike the repairs above, a position that is not a number fails the whole read. Reading stops
  // there, so the second element is never added.
  EXPECT_FALSE(ReadXml(g.layer, File(R"(<S type="3d"><Objects><Object type="box" px="x"/></Objects></S><S/>)")));
  EXPECT_EQ(g.Count(), 1);
}

// A scene holding more objects than a scene can fails the read and says
// why, as a layer holding too many objects does: a scene opened without
// the rest would pass for the file.
TEST(VectorFileScene, MoreObjectsThanASceneHoldsFail) {
  // The largest count that fits and the first that does not.
  for (const int n : {1024, 1025}) {
    SCOPED_TRACE(n);
    std::string objects;
    for (int i = 0; i < n; ++i) objects += "<Object type=\"box\"/>";
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(File("<S type=\"3d\"><Objects>" + objects + "</Objects></S>").c_str()), tinyxml2::XML_SUCCESS);
    VectorLayer f;
    // Starts as the opposite of the expected answer, so the check passes only if the read sets the
    // flag both ways.
    bool overLimit = n <= 1024;
    EXPECT_EQ(OpenVectorLayer(&f.layer, doc, nullptr, nullptr, &overLimit), n <= 1024);
    EXPECT_EQ(overLimit, n > 1024);
    ASSERT_EQ(f.Count(), 1);
    // In the failing case too, the first 1024 objects stay in the list; only the extra one is
    // refused.
    EXPECT_EQ(f.At(0).objects3D->count(), 1024);
  }
}

}  // namespace
}  // namespace neet
