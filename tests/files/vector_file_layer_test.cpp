// The vector-layer file: the frame, the common attributes, shapes, strokes
// and comic templates, the number and list forms, and reading failures.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/xml_helpers.h"
#include "engine/document/comic_guide.h"
#include "engine/document/manga_vector.h"
#include "engine/files/vector_layer_file.h"
#include "tests/files/text_file.h"
#include "tests/files/vector_file_test_support.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using testing_text::ReadText;
using testing_text::W;
using testing_text::WriteText;
using testing_vector::Attributes;
using testing_vector::Box;
using testing_vector::File;
using testing_vector::FirstElement;
using testing_vector::ReadXml;
using testing_vector::VectorLayer;
using testing_vector::WriteXml;
using Attrs = std::vector<std::pair<std::string, std::string>>;

TEST(VectorFileNumbers, ToStringForms) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {3, "3"},         {2.5, "2.5"},          {1.25, "1.25"},
      {0.1234, "0.123"}, {1.00001, "1"},        {2.9999, "3.000"},
      {-0.5, "-0.5"},   {3e9, "3000000000"},   {-3e9, "-3000000000"},
      {-0.0, "0"},      {std::nan(""), "0"},   {std::numeric_limits<double>::infinity(), "0"},
  };
  // The cases at 3e9 lie outside the 32-bit int range and must still come out as plain digits,
  // without wrapping and without an exponent.
  for (const auto& c : cases) EXPECT_EQ(ToString(c.value), c.text) << c.value;
}

// The functions change their argument in place and cut toward zero, so 1.3 and -1.3 end at the
// same distance from it; rounding down would push the negative one past -1.3. The results are sums
// of powers of two, which a double holds exactly, so comparing with EXPECT_EQ is sound.
TEST(VectorFileNumbers, PrecLimitTruncatesToPowersOfTwo) {
  // The third value is three and a half steps of 1/1024, so the half step must vanish and leave
  // exactly three.
  double a = 1.3, b = -1.3, c = 0.0009765625 * 3.5;
  PrecLimit1(a);
  PrecLimit1(b);
  PrecLimit3(c);
  EXPECT_EQ(a, 1.25);
  EXPECT_EQ(b, -1.25);
  EXPECT_EQ(c, 0.0009765625 * 3);
  // 0.01 is 1.28 times 1/128, and the cut leaves 1/128, which is 0.0078125.
  double d = 0.01;
  PrecLimit2(d);
  EXPECT_EQ(d, 0.0078125);
}

// Comparing whole lists of pairs pins the order of the attributes as well as their values. The
// colour goes out as six hex digits without its top byte; opacity travels separately in "alpha".
TEST(VectorFileWrite, RedRectangleAttributesInOrder) {
  VectorLayer f;
  CMangaVector& v = f.Add();
  v.SetRect(10, 20, 100, 50);
  v.prop.color = Bpp32(0xFFFF0000u);
  v.prop.name = L"box";
  EXPECT_EQ(FirstElement(f.layer), (Attrs{{"c", "FF0000"},
                                          {"aa", "false"},
                                          {"name", "box"},
                                          {"visible", "true"},
                                          {"alpha", "255"},
                                          {"type", "rect"},
                                          {"x", "10"},
                                          {"y", "20"},
                                          {"w", "100"},
                                          {"h", "50"}}));
  // Rounding adds two attributes at the end, taking the count from 10 to 12. While round is off
  // neither is written, as the list above shows.
  v.prop.round = true;
  v.prop.roundRate = 0.5;
  const Attrs rounded = FirstElement(f.layer);
  ASSERT_EQ(rounded.size(), 12u);
  EXPECT_EQ(rounded[10], (std::pair<std::string, std::string>{"round", "true"}));
  EXPECT_EQ(rounded[11], (std::pair<std::string, std::string>{"roundRate", "0.5"}));
}

// No colour is set here, so the list starts at "aa" without a "c": a layer's default colour is
// left out of the file. The sizes are the ones SetComic fills in, and they are written even though
// nobody changed them, because a reader finding none of them would leave zeros.
TEST(VectorFileWrite, DefaultComicTemplate) {
  VectorLayer f;
  f.Add().SetComic(L"page");
  EXPECT_EQ(FirstElement(f.layer), (Attrs{{"aa", "false"},
                                          {"name", "page"},
                                          {"visible", "true"},
                                          {"alpha", "255"},
                                          {"type", "comic"},
                                          {"innerWidth", "18"},
                                          {"innerHeight", "27"},
                                          {"outerWidth", "22"},
                                          {"outerHeight", "31"},
                                          {"cutSize", "0.3"},
                                          {"open", "false"},
                                          {"openOffset", "0"}}));
}

// One object of each form is saved into a single document, and what follows the common attributes
// is compared. A polygon without points still writes an empty "p". A stroke carries no "type",
// which is how the reader recognises it, and it adds "m" for a nonzero thinnest part and "a" for
// the lowered alpha.
TEST(VectorFileWrite, KindAttributes) {
  VectorLayer f;
  f.Add().SetEllipse(1, 2, 3, 4);
  f.At(0).prop.round = true;  // never written for an ellipse
  f.Add().SetPolygon({{0, 0}, {10, 0}, {5, 7.5}}, false, 1.0);
  f.Add().SetPolygon({}, false, 1.0);
  f.Add().SetStroke({{1, 2, 1}}, 4, 0, true);
  f.Add().SetStroke({{1, 2, 0.5}}, 4, 0.25, true);
  f.At(4).prop.alpha = 128;
  f.Add();  // kind 0: the common attributes only
  tinyxml2::XMLDocument doc;
  ASSERT_TRUE(SaveVectorLayer(10, 10, &f.layer, doc, false));
  std::vector<Attrs> kinds;
  for (auto* s = doc.FirstChildElement("VL")->FirstChildElement("S"); s; s = s->NextSiblingElement("S")) {
    Attrs a = Attributes(s);
    // Exactly four can be dropped because no object here has a colour set; a "c" in front would
    // shift the list and leave "alpha" behind.
    a.erase(a.begin(), a.begin() + 4);  // aa, name, visible, alpha
    kinds.push_back(a);
  }
  ASSERT_EQ(kinds.size(), 6u);
  EXPECT_EQ(kinds[0], (Attrs{{"type", "ellipse"}, {"x", "1"}, {"y", "2"}, {"w", "3"}, {"h", "4"}}));
  EXPECT_EQ(kinds[1], (Attrs{{"type", "poly"}, {"oddEven", "false"}, {"p", "0,0,10,0,5,7.5"}}));
  EXPECT_EQ(kinds[2], (Attrs{{"type", "poly"}, {"oddEven", "false"}, {"p", ""}}));
  EXPECT_EQ(kinds[3], (Attrs{{"r", "4"}, {"p", "1,2,1"}}));
  EXPECT_EQ(kinds[4], (Attrs{{"r", "4"}, {"m", "0.25"}, {"a", "128"}, {"p", "1,2,0.5"}}));
  EXPECT_TRUE(kinds[5].empty());
}

// The size on the root comes from the arguments of the save, not from the layer, and an empty
// layer gives a root without children.
TEST(VectorFileWrite, EmptyLayerAndDeclaration) {
  VectorLayer f;
  const std::string xml = WriteXml(f.layer, 640, 480);
  // Searching backwards from position 0 can match at the very start alone, so this is a
  // starts-with check: nothing, not even a blank, may precede the declaration.
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u) << xml;
  EXPECT_NE(xml.find("<VL w=\"640\" h=\"480\"/>"), std::string::npos) << xml;
}

// The two flags are read differently. "aa" is true for the exact text "true" and false for "True"
// or "1". "visible" stays true when it is missing or empty, yet any other word tried here, "yes"
// included, hides the object. A whole alpha too large for a byte wraps, 300 - 256 = 44, while text
// that is not a whole number leaves 255. None of these makes the read fail.
TEST(VectorFileRead, CommonAttributes) {
  const struct {
    const char* attrs;
    uint32_t color;
    bool aa, visible;
    uint8_t alpha;
  } cases[] = {
      {"", 0xFF000000u, false, true, 255},
      {"c=\"00ff80\"", 0xFF00FF80u, false, true, 255},
      {"c=\"000000\"", 0xFF000000u, false, true, 255},
      {"aa=\"true\" visible=\"false\"", 0xFF000000u, true, false, 255},
      {"aa=\"True\" visible=\"\"", 0xFF000000u, false, true, 255},
      {"aa=\"1\" visible=\"yes\"", 0xFF000000u, false, false, 255},
      {"alpha=\"300\"", 0xFF000000u, false, true, 44},
      {"alpha=\"12.5\"", 0xFF000000u, false, true, 255},
      {"alpha=\"x\"", 0xFF000000u, false, true, 255},
  };
  for (const auto& c : cases) {
    VectorLayer f;
    ASSERT_TRUE(ReadXml(f.layer, File(std::string("<S type=\"rect\" ") + c.attrs + "/>"))) << c.attrs;
    ASSERT_EQ(f.Count(), 1);
    const CMangaVector& v = f.At(0);
    EXPECT_EQ(v.prop.color.Value(), c.color) << c.attrs;
    EXPECT_EQ(v.prop.aa, c.aa) << c.attrs;
    EXPECT_EQ(v.prop.visible, c.visible) << c.attrs;
    EXPECT_EQ(v.prop.alpha, c.alpha) << c.attrs;
    // Objects made by the reader must be tied to the document that owns the layer, just as their
    // attributes must be filled in.
    EXPECT_EQ(v.parent, &f.doc);
  }
}

// The top byte of the colour does not survive a round trip. Zero differs from the default
// 0xFF000000, so "c" is written, but its six digits have no room for transparency and the reader
// supplies 0xFF.
TEST(VectorFileRead, TransparentBlackWritesColourAndReadsOpaque) {
  VectorLayer f;
  f.Add().SetRect(0, 0, 1, 1);
  f.At(0).prop.color = Bpp32(0);
  EXPECT_EQ(FirstElement(f.layer)[0], (std::pair<std::string, std::string>{"c", "000000"}));
  VectorLayer back;
  ASSERT_TRUE(ReadXml(back.layer, WriteXml(f.layer)));
  EXPECT_EQ(back.At(0).prop.color.Value(), 0xFF000000u);
}

// A missing type means a stroke, even with no points, while an unknown type gives an object of no
// kind that still keeps its common attributes. Type names are case-sensitive, so "Rect" counts as
// unknown. Neither case fails the read or drops the object.
TEST(VectorFileRead, KindByType) {
  VectorLayer f;
  ASSERT_TRUE(ReadXml(f.layer, File("<S name=\"n\" c=\"123456\"/>"
                                    "<S type=\"Rect\" name=\"odd\" c=\"FF0000\" x=\"5\"/>"
                                    "<S type=\"rect\" rot=\"0.5\"/>")));
  ASSERT_EQ(f.Count(), 3);
  EXPECT_EQ(f.At(0).prop.type, vectorTypeStroke);
  EXPECT_TRUE(f.At(0).strokePoints.empty());
  EXPECT_EQ(f.At(1).prop.type, vectorTypeNone);
  EXPECT_EQ(f.At(1).prop.name, L"odd");
  EXPECT_EQ(f.At(1).prop.color.Value(), 0xFFFF0000u);
  EXPECT_EQ(f.At(2).rotation, 0.5);
  // "rot" is never written.
  for (const auto& [name, value] : FirstElement(f.layer)) EXPECT_NE(name, "rot");
}

TEST(VectorFileRead, RectangleFamily) {
  VectorLayer f;
  ASSERT_TRUE(ReadXml(f.layer, File("<S type=\"frect\" x=\"100\" y=\"5\" w=\"-40\" h=\"-10\" r=\"3.7\"/>"
                                    "<S type=\"rect\" x=\"100\" w=\"-40\"/>"
                                    "<S type=\"rect\" x=\"10.9\" y=\"-10.9\" w=\"1e300\" h=\"-1e300\"/>"
                                    "<S type=\"ellipse\" round=\"true\" roundRate=\"0.25\"/>"
                                    "<S type=\"line\" r=\"2\" round=\"true\" p=\"0,0,1,1\"/>"
                                    "<S type=\"poly\" round=\"true\" roundRate=\"2\" oddEven=\"true\" r=\"9\"/>")));
  ASSERT_EQ(f.Count(), 6);
  // A frame rectangle is turned to positive sizes on reading: x becomes 100 - 40 = 60 and y
  // becomes 5 - 10 = -5, with sizes 40 and 10. The width 3.7 is cut to 3.
  EXPECT_EQ(Box(f.At(0).rect), Box(NRECT(60, -5, 40, 10)));
  EXPECT_EQ(f.At(0).prop.lineWidth, 3);
  // A plain rectangle keeps its negative width, and the places it does not give are zero.
  EXPECT_EQ(Box(f.At(1).rect), Box(NRECT(100, 0, -40, 0)));
  // Fractions are cut toward zero, so -10.9 becomes -10, and numbers beyond the int range stop at
  // its ends instead of failing.
  EXPECT_EQ(Box(f.At(2).rect), Box(NRECT(10, -10, INT_MAX, INT_MIN)));
  // Rounding is read for an ellipse although saving one does not write it.
  EXPECT_TRUE(f.At(3).prop.round);
  EXPECT_EQ(f.At(3).prop.roundRate, 0.25);
  EXPECT_EQ(f.At(4).prop.type, vectorTypeLine);
  // A line ignores "round" but takes its width from "r"; the polygon below does the reverse, so
  // its "r" of 9 leaves the width at 1.
  EXPECT_FALSE(f.At(4).prop.round);
  EXPECT_EQ(f.At(4).prop.lineWidth, 2);
  EXPECT_TRUE(f.At(5).prop.round);
  EXPECT_EQ(f.At(5).prop.roundRate, 2.0);
  EXPECT_TRUE(f.At(5).prop.oddEven);
  EXPECT_EQ(f.At(5).prop.lineWidth, 1);
}

// Empty entries between commas are skipped, so "1,,2" is the single point (1, 2). When the last
// group is cut short, its last number fills the missing places: "1,2,3" gives (1, 2) and then (3,
// 3).
TEST(VectorFileRead, PointLists) {
  using P = std::vector<CVector2<double>>;
  const struct {
    const char* p;
    P points;
  } polys[] = {
      {"1,2,3", {{1, 2}, {3, 3}}},
      {"1,,2", {{1, 2}}},
      {",", {}},
      {"", {}},
      {"0,0,10,0,5,7.5", {{0, 0}, {10, 0}, {5, 7.5}}},
      {"-1e3,2.5e-1", {{-1000, 0.25}}},
  };
  for (const auto& c : polys) {
    VectorLayer f;
    ASSERT_TRUE(ReadXml(f.layer, File(std::string("<S type=\"poly\" p=\"") + c.p + "\"/>"))) << c.p;
    EXPECT_EQ(f.At(0).points, c.points) << c.p;
  }
  // Strokes take three numbers a point: x, y and pressure. In the second one the fourth number, 5,
  // starts a new point and also supplies its y and its pressure.
  VectorLayer f;
  ASSERT_TRUE(ReadXml(f.layer, File("<S p=\"0,0,1,5,5,0.5\" r=\"4\" m=\"0.5\"/><S p=\"0,0,1,5\"/>")));
  const auto& a = f.At(0).strokePoints;
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[1].x, 5);
  EXPECT_EQ(a[1].pressure, 0.5);
  EXPECT_EQ(f.At(0).prop.lineWidth, 4);
  EXPECT_EQ(f.At(0).prop.minWidth, 0.5);
  const auto& b = f.At(1).strokePoints;
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[1].x, 5);
  EXPECT_EQ(b[1].y, 5);
  EXPECT_EQ(b[1].pressure, 5);
}

// A template read from a file does not start from SetComic's sizes: attributes that are missing
// come out as zero, and the read still succeeds. "open" needs the exact text "true".
TEST(VectorFileRead, ComicTemplate) {
  VectorLayer f;
  ASSERT_TRUE(ReadXml(f.layer, File("<S type=\"comic\" name=\"p\"/>"
                                    "<S type=\"comic\" outerWidth=\"18.2\" outerHeight=\"25.7\" open=\"TRUE\"/>"
                                    "<S type=\"comic\" open=\"true\" openOffset=\"1.5\"/>")));
  ASSERT_EQ(f.Count(), 3);
  const TMangaVectorProp& a = f.At(0).prop;
  EXPECT_EQ(a.type, vectorTypeComic);
  EXPECT_EQ(a.name, L"p");
  EXPECT_EQ(a.innerWidth, 0.0);
  EXPECT_EQ(a.cutSize, 0.0);
  EXPECT_FALSE(a.open);
  EXPECT_EQ(f.At(1).prop.outerWidth, 18.2);
  EXPECT_EQ(f.At(1).prop.outerHeight, 25.7);
  EXPECT_FALSE(f.At(1).prop.open);
  EXPECT_TRUE(f.At(2).prop.open);
  EXPECT_EQ(f.At(2).prop.openOffset, 1.5);

  TComicTemplate t;
  tinyxml2::XMLDocument doc;
  doc.Parse("<S innerWidth=\"1\" innerHeight=\"x\" outerWidth=\"3\"/>");
  // Reading stops at the bad innerHeight. The width before it has already been stored and
  // outerWidth is not reached, so a caller must not take the template as untouched after a false
  // return.
  EXPECT_FALSE(GetComicTemplateInfo(doc.RootElement(), t));
  EXPECT_EQ(t.innerWidth, 1.0);
  EXPECT_EQ(t.outerWidth, 0.0);
}

// Reading does not clear the layer: one object held plus two read make three. The selection moves
// to index 2 and leaves no other object selected.
TEST(VectorFileRead, AppendsAndSelectsTheLastObject) {
  VectorLayer f;
  f.Add().SetRect(1, 1, 1, 1);
  ASSERT_TRUE(ReadXml(f.layer, File("<S type=\"rect\"/><S type=\"ellipse\"/>")));
  ASSERT_EQ(f.Count(), 3);
  EXPECT_EQ(Box(f.At(0).rect), Box(NRECT(1, 1, 1, 1)));
  EXPECT_EQ(f.layer.Vectors().current(), 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.layer.Vectors().selected(i), i == 2) << i;
}

// More objects than a layer holds fail the read, as a value that does not
// read does, and say why: a layer opened without the rest would pass for
// the file.
TEST(VectorFileRead, MoreObjectsThanALayerHoldsFail) {
  for (const int n : {1024, 1025, 1030}) {
    SCOPED_TRACE(n);
    std::string elements;
    for (int i = 0; i < n; ++i) elements += "<S type=\"rect\" x=\"" + std::to_string(i) + "\"/>";
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(File(elements).c_str()), tinyxml2::XML_SUCCESS);
    VectorLayer f;
    // Starts as the opposite of the expected answer, so the call has to write the flag on success
    // as well as on failure.
    bool overLimit = n <= 1024;
    EXPECT_EQ(OpenVectorLayer(&f.layer, doc, nullptr, nullptr, &overLimit), n <= 1024);
    EXPECT_EQ(overLimit, n > 1024);
    // Objects up to the limit stay in the layer even when the read fails, and the x of the last
    // one shows that they are the first 1024 of the file, in order.
    ASSERT_EQ(f.Count(), 1024);
    EXPECT_EQ(f.At(1023).rect.x, 1023);
  }
  // Counting those the layer held before.
  VectorLayer f;
  // One object is held already, so 1024 more make 1025: the read fails after adding 1023 of them.
  f.Add().SetRect(1, 1, 1, 1);
  std::string elements;
  for (int i = 0; i < 1024; ++i) elements += "<S type=\"rect\"/>";
  EXPECT_FALSE(ReadXml(f.layer, File(elements)));
  EXPECT_EQ(f.Count(), 1024);
}

// Number parsing is strict: surrounding blanks, words, hex, overflow and a comma inside a single
// number all fail. Contrast 1e300, which is a valid double and gets limited to the int range.
TEST(VectorFileRead, BadNumberStopsKeepingEarlierObjects) {
  const char* bad[] = {"abc", " 5", "5 ", "nan", "inf", "-inf", "1e400", "0x10", "1,5"};
  for (const char* x : bad) {
    VectorLayer f;
    EXPECT_FALSE(ReadXml(f.layer, File(std::string("<S type=\"ellipse\" x=\"7\"/>") + "<S type=\"rect\" name=\"b\" x=\"" +
                                       x + "\"/><S type=\"rect\"/>")))
        << x;
    // The object with the bad number stays, holding the name read before it, and the third element
    // is not reached. A caller that wants all or nothing has to discard the layer itself.
    ASSERT_EQ(f.Count(), 2) << x;
    EXPECT_EQ(f.At(0).rect.x, 7);
    EXPECT_EQ(f.At(1).prop.name, L"b");
  }
  const char* badLists[] = {"<S p=\"1,a,2\"/>", "<S type=\"poly\" p=\"1,2;3\"/>", "<S r=\"q\"/>", "<S rot=\"x\"/>",
                            "<S type=\"rect\" roundRate=\"-\"/>"};
  for (const char* s : badLists) {
    VectorLayer f;
    EXPECT_FALSE(ReadXml(f.layer, File(s))) << s;
  }
}

// A point list is read up to kMaxObjectPoints points (a last group cut
// short counts as one); one more stops the reading as a bad number does,
// for strokes (three numbers a point) and vertex lists (two) alike.
TEST(VectorFileRead, PointListsAreBoundedPerObject) {
  // Builds a list of that many ones: three numbers give "1,1,1".
  auto list = [](size_t numbers) {
    std::string p;
    for (size_t i = 0; i < numbers; ++i) p += i ? ",1" : "1";
    return p;
  };
  // With n points allowed, 3n + 1 stroke numbers or 2n + 1 vertex numbers begin point n + 1 and
  // fail. The line's 2n - 1 numbers leave the last point without its y, which still makes n
  // points.
  const size_t n = kMaxObjectPoints;
  const struct {
    const char* head;
    size_t numbers;
    bool read;
  } cases[] = {
      {"<S r=\"2\" p=\"", 3 * n, true},          {"<S r=\"2\" p=\"", 3 * n + 1, false},
      {"<S type=\"poly\" p=\"", 2 * n, true},    {"<S type=\"poly\" p=\"", 2 * n + 1, false},
      {"<S type=\"line\" r=\"1\" p=\"", 2 * n - 1, true},
  };
  for (const auto& c : cases) {
    VectorLayer f;
    EXPECT_EQ(ReadXml(f.layer, File(std::string("<S type=\"rect\" x=\"7\"/>") + c.head + list(c.numbers) + "\"/>")),
              c.read)
        << c.head << c.numbers;
    ASSERT_EQ(f.Count(), 2);
    EXPECT_EQ(f.At(0).rect.x, 7);
    // Strokes keep their points in a different list from the other kinds. An object whose list is
    // too long remains in the layer but with no points at all, not with the first n.
    const size_t points = f.At(1).prop.TypeStroke() ? f.At(1).strokePoints.size() : f.At(1).points.size();
    EXPECT_EQ(points, c.read ? n : 0u) << c.head << c.numbers;
  }
}

// The three failures share one layer, so the count at the end covers them all. The first file is
// well-formed and even holds an S element, but its root is not VL. In the second the S element is
// not closed, so the parse fails before an object is made.
TEST(VectorFileRead, ForeignRootOrBrokenFileAddsNothing) {
  testing_support::TempDir dir;
  const std::string path = dir.file("a.rvl");
  VectorLayer f;
  WriteText(path, "<?xml version=\"1.0\"?><Document><S type=\"rect\"/></Document>");
  EXPECT_FALSE(OpenVectorLayer(&f.layer, W(path), nullptr, nullptr));
  WriteText(path, "<VL><S type=\"rect\"></VL>");
  EXPECT_FALSE(OpenVectorLayer(&f.layer, W(path), nullptr, nullptr));
  EXPECT_FALSE(OpenVectorLayer(&f.layer, W(dir.file("missing.rvl")), nullptr, nullptr));
  EXPECT_EQ(f.Count(), 0);
}

// The page size a file carries, which opening it gives the canvas; a size
// that is not one leaves the caller's.
TEST(VectorFileRead, CanvasSizeOfTheRoot) {
  struct Case {
    const char* xml;
    bool read;
  } cases[] = {
      {"<VL w=\"1200\" h=\"1700\"/>", true}, {"<VL h=\"1700\"/>", false},
      {"<VL w=\"0\" h=\"1700\"/>", false},   {"<VL w=\"-5\" h=\"1700\"/>", false},
      {"<VL w=\"12x\" h=\"1700\"/>", false}, {"<VL w=\"99999999999\" h=\"1700\"/>", false},
      {"<Doc w=\"1200\" h=\"1700\"/>", false},
  };
  for (const Case& c : cases) {
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(c.xml), tinyxml2::XML_SUCCESS) << c.xml;
    // Values that no case contains, so a write by a failing call shows. The height 1700 is good in
    // each failing case and must still not be stored: both sizes are set or neither is.
    int32_t width = 7, height = 9;
    EXPECT_EQ(VectorLayerCanvasSize(doc, width, height), c.read) << c.xml;
    EXPECT_EQ(width, c.read ? 1200 : 7) << c.xml;
    EXPECT_EQ(height, c.read ? 1700 : 9) << c.xml;
  }
}

TEST(VectorFileWrite, FailedFileWriteIsReportedAndKeepsOldFile) {
  testing_support::TempDir dir;
  VectorLayer f;
  // Fifty points of "1.5,2.5,0.5" take about 600 characters, well past the 64 bytes at which the
  // helper below makes writing fail.
  f.Add().SetStroke(std::vector<CStrokePoint>(50, CStrokePoint{1.5, 2.5, 0.5}), 3, 0, true);
  // A missing folder is reported as a failure, not created.
  EXPECT_FALSE(SaveVectorLayer(10, 10, &f.layer, W(dir.file("no/such/folder.rvl")), false));
  const std::string path = dir.file("a.rvl");
  // The helper needs a complete old file to compare with, so one good save comes first.
  ASSERT_TRUE(SaveVectorLayer(10, 10, &f.layer, W(path), false));
  testing_text::ExpectFailedWriteKeepsFile(path, [&] { return SaveVectorLayer(10, 10, &f.layer, W(path), false); });
}

// Every kind but images (which need a chunk container) through a file and
// back, with names XML must escape.
TEST(VectorFileRoundTrip, EveryKindThroughAFile) {
  // The fractions have three decimals at most, the precision numbers are written with, so exact
  // comparison after reading is fair. A value such as 0.0625 would come back changed.
  VectorLayer f;
  f.Add().SetRect(-5, 6, 70, -8);
  f.At(0).prop.round = true;
  f.At(0).prop.roundRate = 0.125;
  f.Add().SetEllipse(1, 2, 3, 4);
  f.Add().SetFrameRect(10, 20, 30, 40, 5);
  f.Add().SetPolygon({{0.5, 1.25}, {-3, 4.125}, {7, 8}}, true, 0.75);
  f.At(3).prop.oddEven = true;
  f.Add().SetFrame({{0, 0}, {100, 0}, {100, 50}}, 3);
  f.Add().SetLine({{1, 2}, {3, 4}}, false, 1.0, 6);
  f.Add().SetStroke({{1, 2, 0.5}, {3.5, 4.25, 1}}, 7, 0.125, true);
  f.Add().SetComic(L"page");
  f.At(7).prop.outerWidth = 18.2;
  f.At(7).prop.open = true;
  f.Add();  // kind 0
  // One name for each object, by index. The comic template skips its entry and keeps the name
  // given to SetComic.
  const std::wstring names[] = {L"<a&b \"c\">", L"漢字かな", L"tab\there", L"", L"'x'", L"\u00e9", L"n", L"p", L"z"};
  for (int i = 0; i < f.Count(); ++i) {
    CMangaVector& v = f.At(i);
    if (v.prop.type != vectorTypeComic) v.prop.name = names[i];
    // The largest product, 8 * 0x102030 = 0x810180, stays within 24 bits and leaves the opaque top
    // byte alone. Object 0 gets the default black, which covers the case where no colour is
    // written.
    v.prop.color = Bpp32(0xFF000000u | uint32_t(i * 0x102030));
    // Values from 200 to 208 differ from the default 255, so a lost alpha cannot pass unnoticed.
    // The flags below use steps of two and three, which gives each combination of aa and visible.
    v.prop.alpha = uint8_t(200 + i);
    v.prop.aa = i % 2 == 0;
    v.prop.visible = i % 3 != 0;
  }
  testing_support::TempDir dir;
  const std::string path = dir.file("layer.rvl");
  ASSERT_TRUE(SaveVectorLayer(64, 48, &f.layer, W(path), false));
  VectorLayer back;
  ASSERT_TRUE(OpenVectorLayer(&back.layer, W(path), nullptr, nullptr));
  ASSERT_EQ(back.Count(), f.Count());
  for (int i = 0; i < f.Count(); ++i) {
    const CMangaVector& a = f.At(i);
    const CMangaVector& b = back.At(i);
    // Kind 0 reads back as a stroke without points.
    EXPECT_EQ(b.prop.type, a.prop.type == vectorTypeNone ? vectorTypeStroke : a.prop.type) << i;
    EXPECT_EQ(b.prop.name, a.prop.name) << i;
    EXPECT_EQ(b.prop.color, a.prop.color) << i;
    EXPECT_EQ(b.prop.alpha, a.prop.alpha) << i;
    EXPECT_EQ(b.prop.aa, a.prop.aa) << i;
    EXPECT_EQ(b.prop.visible, a.prop.visible) << i;
    EXPECT_EQ(b.prop.oddEven, a.prop.oddEven) << i;
    EXPECT_EQ(b.prop.minWidth, a.prop.minWidth) << i;
    EXPECT_EQ(Box(b.rect), Box(a.rect)) << i;
    EXPECT_EQ(b.points, a.points) << i;
    ASSERT_EQ(b.strokePoints.size(), a.strokePoints.size()) << i;
    for (size_t k = 0; k < a.strokePoints.size(); ++k) {
      EXPECT_EQ(b.strokePoints[k].x, a.strokePoints[k].x);
      EXPECT_EQ(b.strokePoints[k].y, a.strokePoints[k].y);
      EXPECT_EQ(b.strokePoints[k].pressure, a.strokePoints[k].pressure);
    }
    // A polygon and an object of no kind write no "r", so their width is not part of the file.
    if (a.prop.type != vectorTypePolygon && a.prop.type != vectorTypeNone) {
      EXPECT_EQ(b.prop.lineWidth, a.prop.lineWidth) << i;
    }
    // Rounding is compared just for the two kinds that both write and read it.
    if (a.prop.type == vectorTypeRect || a.prop.type == vectorTypePolygon) {
      EXPECT_EQ(b.prop.round, a.prop.round) << i;
      EXPECT_EQ(b.prop.roundRate, a.prop.roundRate) << i;
    }
  }
  EXPECT_EQ(back.At(7).prop.outerWidth, 18.2);
  EXPECT_TRUE(back.At(7).prop.open);
  // SetComic's own height has to be in the file as well; had it been left out, it would read back
  // as 0.
  EXPECT_EQ(back.At(7).prop.innerHeight, 27.0);
}

}  // namespace
}  // namespace neet

namespace neet {
namespace {

// Degenerate geometry goes out and comes back as it was: no point, one
// point, equal points, places far beyond the int range, widths of zero,
// below zero and the int range's edge, extreme pressures and a thinnest
// part beyond 0..1, rectangles of negative and int-range sizes.
TEST(VectorFileRoundTrip, DegenerateGeometryComesBackWhole) {
  using Points = std::vector<CVector2<double>>;
  // The polygon entries carry a width that is not passed on, since SetPolygon takes none; frames
  // and lines hand theirs over, down to INT_MIN and up to INT_MAX.
  const struct PointCase {
    const char* name;
    TVectorType type;
    Points points;
    int width;
  } pointCases[] = {
      {"polygon without points", vectorTypePolygon, {}, 1},
      {"polygon of one point", vectorTypePolygon, {{100, 70}}, 1},
      {"frame of equal points", vectorTypeFrame, {{5, 5}, {5, 5}, {5, 5}}, 0},
      {"line far beyond the int range", vectorTypeLine, {{-1e12, 3}, {1e15, -4e13}}, -5},
      {"line of the widest width", vectorTypeLine, {{1, 2}, {1, 2}}, INT_MAX},
      {"frame of the narrowest width", vectorTypeFrame, {{0, 0}, {10, 0}, {0, 10}}, INT_MIN},
  };
  const struct StrokeCase {
    const char* name;
    std::vector<CStrokePoint> points;
    int width;
    double minWidth;
  } strokeCases[] = {
      {"stroke without points", {}, 3, 0},
      {"stroke of one point", {{7, 8, 0.5}}, 3, 0.25},
      {"stroke of extreme pressures", {{1, 1, 1e9}, {2, 2, -1e9}, {2, 2, 0}}, 0, 1e9},
      {"stroke far away", {{4e12, -4e12, 1}, {4e12, -4e12, 1}}, -7, -1e9},
  };
  // The frame rectangle has positive sizes because reading turns negative ones round. Its right
  // and bottom edges, INT_MAX - 10 + 10, land exactly on the largest int.
  const struct RectCase {
    const char* name;
    TVectorType type;
    NRECT rect;
  } rectCases[] = {
      {"rectangle of no size", vectorTypeRect, {100, 70, 0, 0}},
      {"rectangle of negative size", vectorTypeRect, {100, 70, -20, -10}},
      {"ellipse of negative size", vectorTypeEllipse, {0, 0, -1, -1}},
      {"ellipse of int size", vectorTypeEllipse, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
      {"frame rectangle at the int edge", vectorTypeFrameRect, {INT_MAX - 10, INT_MAX - 10, 10, 10}},
  };
  VectorLayer f;
  for (const PointCase& c : pointCases) {
    CMangaVector& v = f.Add();
    if (c.type == vectorTypePolygon) v.SetPolygon(c.points, false, 1.0);
    if (c.type == vectorTypeFrame) v.SetFrame(c.points, c.width);
    if (c.type == vectorTypeLine) v.SetLine(c.points, false, 1.0, c.width);
  }
  for (const StrokeCase& c : strokeCases) f.Add().SetStroke(c.points, c.width, c.minWidth, true);
  for (const RectCase& c : rectCases) {
    CMangaVector& v = f.Add();
    if (c.type == vectorTypeRect) v.SetRect(c.rect.x, c.rect.y, c.rect.w, c.rect.h);
    if (c.type == vectorTypeEllipse) v.SetEllipse(c.rect.x, c.rect.y, c.rect.w, c.rect.h);
    if (c.type == vectorTypeFrameRect) v.SetFrameRect(c.rect.x, c.rect.y, c.rect.w, c.rect.h, 2);
  }
  VectorLayer back;
  ASSERT_TRUE(ReadXml(back.layer, WriteXml(f.layer)));
  ASSERT_EQ(back.Count(), f.Count());
  // Names are gathered in the order the objects were added, points, strokes, then rectangles,
  // because the index alone links an object to its name. A new group must be added in the same
  // place in both.
  std::vector<std::string> names;
  for (const PointCase& c : pointCases) names.push_back(c.name);
  for (const StrokeCase& c : strokeCases) names.push_back(c.name);
  for (const RectCase& c : rectCases) names.push_back(c.name);
  for (int i = 0; i < f.Count(); ++i) {
    SCOPED_TRACE(names[size_t(i)]);
    const CMangaVector& a = f.At(i);
    const CMangaVector& b = back.At(i);
    EXPECT_EQ(b.prop.type, a.prop.type);
    // The far coordinates are whole numbers below 2^53, which a double holds exactly, and they are
    // written as full digits, so even 1e15 must match without tolerance.
    EXPECT_EQ(b.points, a.points);
    EXPECT_EQ(Box(b.rect), Box(a.rect));
    EXPECT_EQ(b.prop.lineWidth, a.prop.lineWidth);
    EXPECT_EQ(b.prop.minWidth, a.prop.minWidth);
    ASSERT_EQ(b.strokePoints.size(), a.strokePoints.size());
    for (size_t k = 0; k < a.strokePoints.size(); ++k) {
      EXPECT_EQ(b.strokePoints[k].x, a.strokePoints[k].x);
      EXPECT_EQ(b.strokePoints[k].y, a.strokePoints[k].y);
      EXPECT_EQ(b.strokePoints[k].pressure, a.strokePoints[k].pressure);
    }
  }
}

}  // namespace
}  // namespace neet
