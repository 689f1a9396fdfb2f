// The layered document reader. An input is a 4-byte little-endian length
// n, n bytes of XML, then the companion chunk file. The rulers a document
// brings are then put into the snap state and their guides drawn, as
// choosing them from the Snap menu does: no value read may be non-finite.
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/file_access.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/document/manga_system.h"
#include "engine/files/zri_reader.h"
#include "engine/files/zri_thumb.h"
#include "engine/files/zri_writer.h"
#include "engine/image/image32.h"
#include "engine/view/brush_snap_guides.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_aux.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  for (bool zlib : {true, false}) {
    AddWrittenSeed(seeds, [zlib](const std::wstring& path) {
      CMangaEngine doc(nullptr, nullptr);
      if (!doc.Initialize(160, 130, layerType32)) return false;
      int at = -1;
      CMangaLayer* grey = doc.AddLayer8(&at, false);
      CMangaLayer* folder = doc.AddLayerFolder(&at, false);
      if (!grey || !folder || !MakePattern(doc.LayerAt(0)->Image32(), 160, 130) ||
          !MakePattern(grey->Image8(), 160, 130))
        return false;
      grey->SetParentID(folder->ID());
      // A material of every kind: the picture's pixels go through the
      // companion's row stream, the polygon through its numbered points.
      CMangaLayerOverlay& materials = doc.LayerAt(0)->Materials();
      CMangaLayerOverlayProp frame;
      CMangaLayerOverlayProp polygon;
      polygon.points = {{5, 5}, {60, 10}, {30, 70}};
      CMangaLayerOverlayProp placed;
      placed.x = 70;
      placed.y = 40;
      placed.mulx = 0.5;
      placed.rot = 0.25;
      CImageTile32 picture;
      if (!MakePattern(picture, 70, 30) || !materials.AddFrame(frame, true, false) ||
          !materials.AddFrame(polygon, false, false) || !materials.AddImg(picture, placed, false))
        return false;
      // One ruler of every kind.
      CMangaAlign align;
      align.angle = 0.5;
      align.centerX = 40;
      align.centerY = -20;
      align.curve = {{1, 2}, {60.5, 30}, {100, 7}};
      align.vanish[0] = {0, 0};
      align.vanish[1] = {100, 50};
      align.vanish[2] = {0, 200};
      align.vanish[3] = {100, 150};
      align.vanishCount = 4;
      for (TMangaAlignBrush brush :
           {alignBrushParallel, alignBrushRadial, alignBrushCircle, alignBrushCurve, alignBrushVanish}) {
        align.SetBrush(brush);
        CSnapData snap;
        snap.Get(&align);
        snap.name = L"r";
        doc.Snaps().push_back(snap);
      }
      const std::wstring xml = path + L".zri";
      if (!SaveZRIProject(&doc, xml, zlib, nullptr)) return false;
      CFileRead x, b;
      const bool read = x.Open(xml) && b.Open(ZRICompanionPath(xml));
      NRemoveFile(xml);
      NRemoveFile(ZRICompanionPath(xml));
      if (!read) return false;
      std::vector<uint8_t> all(4);
      for (int k = 0; k < 4; ++k) all[size_t(k)] = uint8_t(x.size >> (8 * k));
      all.insert(all.end(), x.data.get(), x.data.get() + x.size);
      all.insert(all.end(), b.data.get(), b.data.get() + b.size);
      CFileSeek out;
      if (!out.OpenWrite(path) || !out.WriteBlock(all.data(), all.size())) return false;
      out.Close();
      return !out.WriteError();
    });
  }
  return seeds;
}

namespace {

bool Finite(const CVector2<double>& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Each ruler of the document into the snap state, its guides drawn over a
// small view of the document.
void DrawRulers(CMangaEngine& doc, CMangaAlign& align) {
  MangaTool().SetBrushNormal();
  CMangaView view;
  view.Initialize(&doc);
  view.ResizeView(64, 48);
  view.cz = view.info->zoom;
  CImage32 image(64, 48);
  const NRECT all(0, 0, 64, 48);
  for (const CSnapData& snap : doc.Snaps()) {
    snap.Set(&align);
    if (!std::isfinite(align.angle)) __builtin_trap();
    for (const auto& p : align.vanish)
      if (!Finite(p)) __builtin_trap();
    for (const auto& p : align.curve)
      if (!Finite(p)) __builtin_trap();
    view.aux->DrawBrushSnap(&image, all, false);
    view.aux->DrawBrushSnapCurve(&image, all, false);
  }
}

}  // namespace

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  if (size < 4) return 0;
  const uint32_t n = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
  if (n > size - 4) return 0;
  const std::vector<char> xml(data + 4, data + 4 + n);
  const std::wstring chunks = fuzz::InputFile(data + 4 + n, size - 4 - n);
  if (chunks.empty()) return 0;
  const int64_t length = int64_t(size - 4 - n);
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine doc(&align, &system);
  CZRIOpenInfo info;
  OpenZRIProjectText(&doc, xml, chunks, 0, length, nullptr, &info, nullptr);
  fuzz::DrawRulers(doc, align);
  info.import = true;
  OpenZRIProjectText(&doc, xml, chunks, 0, length, nullptr, &info, nullptr);
  CImage32 thumb;
  int w = 0, h = 0;
  OpenZRIThumbFast(&thumb, xml, chunks, 0, length, &w, &h);
  CZRIDocumentInfo summary;
  summary.OpenText(xml);
  return 0;
}
