// The project file (".zrps"): the whole input is the file, opened over a
// project that is already open. A file that fails must leave that project
// as it was and say why it failed; one that opens must hold only values
// within their ranges and page names that stay inside its folder, and what
// Save then writes must read back to the same file. Pages named "page.zrp"
// (or "sub/page.zrp", in any letter case, with either separator, or behind
// another machine's folders) find a real page document beside the input.
// What opened is drawn as the page grid and as page numbers over a small
// page, whose places must stay near the canvas.
#include <algorithm>
#include <string>
#include <vector>

#include "app/project/manga_project_view.h"
#include "app/project/page_numbers.h"
#include "engine/base/file_names.h"
#include "engine/base/file_ops.h"
#include "engine/document/text/font_list.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_overlay.h"
#include "engine/document/manga_vector.h"
#include "engine/files/zri_single_file.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

namespace {

// A small page document with one comic page template.
bool WritePage(const std::wstring& path) {
  CMangaEngine doc(nullptr, nullptr);
  if (!doc.Initialize(90, 120, layerType1) || !MakePattern(doc.LayerAt(0)->Image1(), 90, 120)) return false;
  int at = -1;
  CMangaLayer* layer = doc.AddLayerVector(&at, false);
  CMangaVector* v = layer ? doc.AddVector(layer, -1) : nullptr;
  if (!v) return false;
  v->SetComic(L"page");
  return SaveZRPProject(&doc, path, false, nullptr);
}

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

bool WithinBounds(const CMangaProjectView& p) {
  const CMangaNombreInfo& s = p.nombreInfo;
  if (!InRange(p.Begin(), -9999, 9999) || !InRange(p.Dir(), 0, 1) || !InRange(p.dpi, 1, 9600) ||
      !InRange(p.unitx, 0, 2) || !InRange(p.unity, 0, 2) || !InRange(p.type, -1, 3) || !(p.width > 0) ||
      !(p.height > 0) || !InRange(s.position, 0, 3) || !(s.size > 0 && s.size <= 512) ||
      !InRange(s.adjustX, -1000, 1000) || !InRange(s.adjustY, -1000, 1000) || !InRange(s.edgePixel, 0, 64) ||
      p.PageNum() > kProjectMaxPages || !InRange(p.PixelWidth(), 1, 32760) || !InRange(p.PixelHeight(), 1, 32760))
    return false;
  for (int i = 0; i < p.PageNum(); ++i) {
    const CMangaPage& page = *p.Page(i);
    // Sub-folders joined by '/', each part a plain name.
    for (size_t from = 0; page.Exists() && from <= page.filename.size();) {
      const size_t to = std::min(page.filename.find(L'/', from), page.filename.size());
      const std::wstring part = page.filename.substr(from, to - from);
      if (!IsGoodFilename(part) || part == L"." || part == L"..") return false;
      from = to + 1;
    }
    if (!InRange(page.nombrePos, -1, 3) || !InRange(page.nombreAdjustX, -1000, 1000) ||
        !InRange(page.nombreAdjustY, -1000, 1000))
      return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  AddWrittenSeed(seeds, [](const std::wstring& path) {
    CMangaProjectView p;
    if (!p.SetPageNum(5)) return false;
    p.SetPageBegin(2);
    p.SetPageDir(1);
    p.width = 25.8;
    p.height = 36.4;
    p.unitx = p.unity = 1;
    p.nombreInfo.font = L"Noto Sans CJK JP";
    p.Page(0)->filename = L"page.zrp";
    p.Page(1)->spread = true;
    p.Page(2)->nombrePos = 3;
    p.Page(2)->nombreAdjustX = -7;
    p.Page(3)->filename = L"0004.zrp";
    p.SetPath(path);
    return p.Save();
  });
  seeds.push_back(
      "<Project begin=\"3\" dpi=\"600.9\" nombreSize=\"abc\" nombreEdgePixel=\"9\">"
      "<Page filename=\"../page.zrp\" spread=\"yes\"/><Page filename=\"page.zrp\" nombrePos=\"x\"/></Project>");
  seeds.push_back(
      "<Project><Page filename=\"C:\\old\\PAGE.zrp\"/><Page filename=\"SUB\\page.zrp\"/>"
      "<Page filename=\"/old/sub/page.zrp\"/></Project>");
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  const std::wstring path = fuzz::InputFile(data, size);
  if (path.empty()) return 0;
  const std::wstring folder = GetFileFolder(path);
  static const bool pageWritten =
      fuzz::WritePage(folder + L"page.zrp") && NCreateFolder(folder + L"sub") && fuzz::WritePage(folder + L"sub/page.zrp");
  (void)pageWritten;

  CMangaProjectView p;
  if (!p.SetPageNum(2)) return 0;
  p.SetPageBegin(5);
  p.SetPath(folder + L"held.zrps");
  bool missing = false;
  TProjectReadFailure failure{projectNotXml, -1};
  if (!p.Open(path, &missing, &failure)) {
    if (p.PageNum() != 2 || p.Begin() != 5 || p.Path() != folder + L"held.zrps") __builtin_trap();
    // Every refusal says why.
    if (failure.error == projectReadOk) __builtin_trap();
    return 0;
  }
  if (failure.error != projectReadOk || failure.line != 0) __builtin_trap();
  if (!fuzz::WithinBounds(p)) __builtin_trap();
  for (int i = 0; i < p.PageNum() && i < 16; ++i) {
    CImage32 thumb;
    if (!p.GetPageThumb(i, thumb)) __builtin_trap();
  }
  p.OnResize(230, 400);
  p.UpdateView(nullptr);
  static const CFontList fonts = [] {
    CFontList list;
    list.ListUpFonts(true);
    return list;
  }();
  CMangaEngine numbered(nullptr, nullptr);
  if (numbered.Initialize(90, 120, layerType1)) {
    for (int i = 0; i < p.PageNum() && i < 4; ++i) {
      SetNombre(p, *p.Page(i), numbered, fonts, i);
      for (int k = 0; k < numbered.Overlay().OverlayNum(); ++k) {
        const COverlayImage& o = *numbered.Overlay().Overlay(k);
        if (o.X() < -90 || o.X() > 180 || o.Y() < -120 || o.Y() > 240) __builtin_trap();
      }
    }
  }
  // What Save writes reads back to the same file.
  if (p.IsClosed() || !p.Save()) return 0;
  const std::string first = fuzz::FileBytes(path);
  CMangaProjectView q;
  if (!q.Open(path, &missing) || !q.Save() || fuzz::FileBytes(path) != first) __builtin_trap();
  return 0;
}
