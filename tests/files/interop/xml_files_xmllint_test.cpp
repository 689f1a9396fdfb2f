// The small XML files, checked as well-formed by an independent parser.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/text_encoding.h"
#include "engine/document/manga_document_base.h"
#include "engine/document/manga_layer.h"
#include "engine/files/brush_list_file.h"
#include "engine/files/brush_size_file.h"
#include "engine/files/canvas_presets.h"
#include "engine/files/palette_file.h"
#include "engine/files/vector_layer_file.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

// Writes one file with each of five XML savers and lets xmllint parse it. The test keeps a table
// of file names and writer functions; the loop gives each writer a path in a temporary directory,
// requires it to report success, and passes the file to XmllintAccepts, which goes by the exit
// status. Only well-formedness is checked, not whether the values survive, so the data is chosen
// for awkward names and extreme numbers.
bool XmllintAccepts(const std::string& path) {
  return std::system(("xmllint --noout '" + path + "'").c_str()) == 0;
}

// Names with the characters XML must escape, and text outside ASCII.
const std::wstring kAwkwardName = L"a&b <c> \"d\" 'e' 漢字";

TEST(XmlFilesInterop, WrittenFilesAreWellFormed) {
  ZARNIP_NEED_TOOL(testing_support::CommandSucceeds("command -v xmllint"), "xmllint (libxml2-utils)");
  testing_support::TempDir dir;
  const std::vector<std::pair<const char*, std::function<bool(const std::wstring&)>>> writers = {
      {"palette.xml",
       [](const std::wstring& p) {
         return SavePalette(p, {CMangaPalette{{1, 2, 3, 255}, kAwkwardName}, CMangaPalette{}});
       }},
      {"style.xml",
       [](const std::wstring& p) {
         CMangaStyles styles;
         styles.Add(TMangaStyle{21.0, 29.7, 1, 2, 600});
         // Very small and very large sizes, which number formatting may turn into exponent
         // notation.
         styles.Add(TMangaStyle{1e-7, 1e300, 0, 3, 72});
         return styles.Save(p);
       }},
      {"brush.xml",
       [](const std::wstring& p) {
         // One brush stays as constructed, one is set to scatter and one to program, with the
         // awkward text placed in a different field of each.
         std::vector<CBrushInfo> brushes(3);
         brushes[0].name = kAwkwardName;
         brushes[1].SetScatter();
         brushes[1].bitmapFile = kAwkwardName;
         brushes[2].SetProgram();
         brushes[2].scriptFile = kAwkwardName;
         return SaveBrush(p, brushes, {{true, kAwkwardName}}, 1);
       }},
      {"brush_size.xml", [](const std::wstring& p) { return SaveBrushSize(p, {1, 2.5, 2000}); }},
      {"layer.rvl",
       [](const std::wstring& p) {
         CMangaDocumentBase doc;
         CMangaLayer layer;
         layer.SetType(layerTypeVector);
         layer.SetOwner(&doc);
         CMangaVector* shape = layer.Vectors().add();
         shape->SetPolygon({{0, 0}, {1.5, 2}}, true, 0.5);
         // Adds a tab, a control character that XML 1.0 allows.
         shape->prop.name = kAwkwardName + L"\t";
         CMangaVector* text = layer.Vectors().add();
         // The text starts empty and gets its awkward content through the balloon's face and line
         // instead.
         text->SetText(L"");
         text->balloon.face = kAwkwardName;
         text->balloon.AddLine(kAwkwardName);
         CMangaVector* scene = layer.Vectors().add();
         scene->Set3D(kAwkwardName);
         scene->objects3D->Add(nullptr)->name = kAwkwardName;
         return SaveVectorLayer(64, 64, &layer, p, false);
       }},
  };
  for (const auto& [name, write] : writers) {
    const std::string path = dir.file(name);
    // A writer that fails ends the test, since xmllint would have no complete file to judge.
    ASSERT_TRUE(write(utf8_to_unicode(path))) << name;
    EXPECT_TRUE(XmllintAccepts(path)) << name;
  }
}

}  // namespace
}  // namespace neet
