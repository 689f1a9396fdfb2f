/*
 * Exercises the helpers around tinyxml2 in three stages: finding child elements, converting
 * attribute text, and moving documents to and from disk. Attribute text is written in one encoding
 * and read back in another, which shows that it is held as UTF-8. The file tests work in a
 * temporary folder. Saving can also be split in two, where a prepared file replaces its target
 * once Commit is called.
 */
#include "engine/base/xml_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/file_access.h"
#include "engine/base/text_encoding.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

TEST(XmlHelpers, PicksChildrenByName) {
  XMLDocument doc;
  ASSERT_EQ(doc.Parse("<r><a id='1'/><!-- c --><b/>text<a/><a id='3'/></r>"), tinyxml2::XML_SUCCESS);
  XMLElement* r = doc.RootElement();
  EXPECT_EQ(TiChildNum(r, "a"), 3);
  EXPECT_EQ(TiChildNum(r, "z"), 0);
  // The last element is the third a; the comment, the b element and the text between must not
  // shift the index, so index 2 has to give this same pointer.
  XMLElement* third = r->LastChildElement();
  EXPECT_EQ(TiChildElement(r, "a", 2), third);
  EXPECT_EQ(TiChildElement(r, "a", 3), nullptr);
  EXPECT_EQ(TiChildElement(r, "a", -1), nullptr);
  EXPECT_EQ(TiLastChild(r, "a"), third);
  EXPECT_EQ(TiLastChild(r, "z"), nullptr);
  // The second <a> has no id and does not match.
  EXPECT_EQ(TiChildElement(r, "a", "id", "3"), third);
  // The trailing space must prevent a match, because values are compared exactly.
  EXPECT_EQ(TiChildElement(r, "a", "id", "3 "), nullptr);
  EXPECT_EQ(TiChildNum(nullptr, "a"), 0);
  EXPECT_EQ(TiChildElement(static_cast<XMLElement*>(nullptr), "a", 0), nullptr);
}

TEST(XmlHelpers, AttributesConvertText) {
  XMLDocument doc;
  XMLElement* e = doc.NewElement("e");
  doc.InsertEndChild(e);
  EXPECT_EQ(Attribute(e, "missing"), "");
  e->SetAttribute("empty", "");
  EXPECT_EQ(Attribute(e, "empty"), "");
  EXPECT_EQ(AttributeUnicode(e, "missing"), L"");

  // The sample mixes a character beyond U+FFFF with markup characters, which must come back
  // unescaped.
  const std::wstring text = L"絵 \U00020BB7 <&\">";
  SetAttributeUnicode(e, "u", text);
  EXPECT_EQ(AttributeUnicode(e, "u"), text);
  EXPECT_EQ(Attribute(e, "u"), unicode_to_utf8(text));
  SetAttributeNstring(e, "u", L"second");
  EXPECT_EQ(AttributeNstring(e, "u"), L"second");

  const std::string sjis = "\x82\xa0";  // HIRAGANA A in CP932
  SetAttributeSJIS(e, "s", sjis.c_str());
  EXPECT_EQ(Attribute(e, "s"), "\xe3\x81\x82");
  EXPECT_EQ(AttributeSJIS(e, "s"), sjis);
}

TEST(XmlHelpers, SaveAndLoadFiles) {
  testing_support::TempDir dir;
  const std::wstring path = utf8_to_unicode(dir.file("設定.xml"));
  XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration());
  XMLElement* root = doc.NewElement("Config");
  doc.InsertEndChild(root);
  SetAttributeUnicode(root, "name", L"名前");
  ASSERT_TRUE(SaveXmlFile(doc, path));

  XMLDocument back;
  ASSERT_TRUE(LoadXmlFile(back, path));
  EXPECT_EQ(AttributeUnicode(back.RootElement(), "name"), L"名前");

  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before it is loaded.
  std::ofstream(dir.file("broken.xml")) << "<a><b></a>";
  EXPECT_FALSE(LoadXmlFile(back, utf8_to_unicode(dir.file("broken.xml"))));
  EXPECT_FALSE(LoadXmlFile(back, utf8_to_unicode(dir.file("missing.xml"))));
  EXPECT_FALSE(SaveXmlFile(doc, utf8_to_unicode(dir.file("no/folder.xml"))));
}

TEST(XmlHelpers, PreparedFileWaitsForCommit) {
  testing_support::TempDir dir;
  const std::wstring path = utf8_to_unicode(dir.file("doc.xml"));
  // The returned pointer lives until the end of the calling statement, so a dereferenced temporary
  // stays valid during the save.
  auto make = [](const char* value) {
    auto doc = std::make_unique<XMLDocument>();
    XMLElement* root = doc->NewElement("Doc");
    root->SetAttribute("v", value);
    doc->InsertEndChild(root);
    return doc;
  };
  auto read = [&path]() {
    XMLDocument back;
    // The question mark stands for a failed load and keeps it distinct from an empty attribute.
    return LoadXmlFile(back, path) ? Attribute(back.RootElement(), "v") : std::string("?");
  };
  // Counting the folder's entries reveals a working file that was left behind.
  auto entries = [&dir]() {
    return std::distance(std::filesystem::directory_iterator(dir.path()), {});
  };
  ASSERT_TRUE(SaveXmlFile(*make("old"), path));
  {
    // Leaving this block destroys the handle without a Commit, which must keep the old content and
    // remove the prepared data.
    CFileSeek file;
    ASSERT_TRUE(PrepareXmlFile(*make("abandoned"), path, file));
    EXPECT_EQ(read(), "old");
  }
  EXPECT_EQ(read(), "old");
  EXPECT_EQ(entries(), 1);

  CFileSeek file;
  ASSERT_TRUE(PrepareXmlFile(*make("new"), path, file));
  EXPECT_EQ(read(), "old");
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(read(), "new");
  EXPECT_EQ(entries(), 1);
  // The folder does not exist, so preparing fails, and the reused handle must then have nothing to
  // commit.
  EXPECT_FALSE(PrepareXmlFile(*make("x"), utf8_to_unicode(dir.file("no/doc.xml")), file));
  EXPECT_FALSE(file.Commit());
}

}  // namespace
}  // namespace neet
