#include "engine/files/zri_writer.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include <tinyxml2.h>

#include "engine/base/chunk_container.h"
#include "engine/base/date_time.h"
#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/file_ops.h"
#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"
#include "engine/document/document_preview.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/files/layer_mode_names.h"
#include "engine/files/packed_tile.h"
#include "engine/files/vector_layer_file.h"
#include "engine/files/zri_attributes.h"
#include "engine/files/zri_layer_overlay.h"
#include "engine/files/zri_save_token.h"
#include "engine/image/rect.h"

namespace neet {

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

constexpr int kThumbBox = 256;

void SetBool(XMLElement* e, const char* name, bool v) { e->SetAttribute(name, BoolToString(v).c_str()); }

// The file stores times as 32-bit signed seconds.
void SetTime(XMLElement* e, int64_t seconds) {
  SetIntAttr(e, "time", int32_t(seconds));
  e->SetAttribute("timeString", DayClockString(seconds).c_str());
}

const char* SnapKindWord(int32_t kind) {
  switch (kind) {
    case CSnapData::kindParallel: return "para";
    case CSnapData::kindRadial: return "radial";
    case CSnapData::kindCircle: return "circle";
    case CSnapData::kindCurve: return "curve";
    case CSnapData::kindVanish: return "vanish";
    default: return nullptr;
  }
}

const char* HalftoneWord(THalftoneType type) {
  switch (type) {
    case halftoneNone: return "none";
    case halftoneCircle: return "circle";
    case halftoneXLine: return "xline";
    case halftoneYLine: return "yline";
    default: return nullptr;
  }
}

const char* LayerTypeWord(TLayerType type) {
  switch (type) {
    case layerType1: return "1bpp";
    case layerType8: return "8bpp";
    case layerType32: return "32bpp";
    case layerTypeVector: return "vector";
    case layerTypeText: return "text";
    case layerTypeFolder: return "folder";
  }
  return "32bpp";
}

void AddPoint(XMLElement* parent, const CVector2<double>& p) {
  XMLElement* e = parent->InsertNewChildElement("point");
  SetRealAttr(e, "x", p.x);
  SetRealAttr(e, "y", p.y);
}

void WriteSnaps(XMLElement* root, const std::vector<CSnapData>& snaps) {
  XMLElement* list = root->InsertNewChildElement("Snaps");
  for (const CSnapData& s : snaps) {
    XMLElement* e = list->InsertNewChildElement("Snap");
    SetAttributeNstring(e, "name", s.name);
    const char* word = SnapKindWord(s.kind);
    if (!word) continue;
    e->SetAttribute("type", word);
    switch (s.kind) {
      case CSnapData::kindParallel: SetRealAttr(e, "rad", s.angle); break;
      case CSnapData::kindRadial:
      case CSnapData::kindCircle:
        SetIntAttr(e, "x", s.centerX);
        SetIntAttr(e, "y", s.centerY);
        break;
      case CSnapData::kindCurve:
        SetBool(e, "ellipse", s.ellipse);
        for (const auto& p : s.curve) AddPoint(e, p);
        break;
      case CSnapData::kindVanish:
        for (const auto& p : s.vanish) AddPoint(e, p);
        break;
    }
  }
}

void WriteComicGuide(XMLElement* root, const CMangaComicGuide& g) {
  XMLElement* e = root->InsertNewChildElement("ComicGuide");
  SetBool(e, "visible", g.visible);
  SetBool(e, "spread", g.spread);
  SetRealAttr(e, "outerWidth", g.outerWidth);
  SetRealAttr(e, "outerHeight", g.outerHeight);
  SetRealAttr(e, "innerWidth", g.innerWidth);
  SetRealAttr(e, "innerHeight", g.innerHeight);
  SetRealAttr(e, "nuritashi", g.nuritashi);
  SetRealAttr(e, "spineWidth", g.spineWidth);
}

bool WriteThumb(CMangaEngine& doc, XMLElement* root, CPackerEncode& chunks) {
  NRECT box;
  FitRect(kThumbBox, kThumbBox, doc.Width(), doc.Height(), box);
  CImage32 thumb;
  if (!thumb.Resize(box.w, box.h)) return false;
  DrawThumbnail(doc, &thumb);
  XMLElement* e = root->InsertNewChildElement("Thumb");
  SetIntAttr(e, "width", box.w);
  SetIntAttr(e, "height", box.h);
  e->SetAttribute("bin", "thumb");
  return chunks.AddData(thumb.PixelAddress(0, 0), int32_t(size_t(box.w) * size_t(box.h) * 4), "thumb", 1);
}

// Packs one tiled image as the tile stream of chunk name, stored (mode 0).
// The tiles go to the file as workers finish them, with no copy of the
// whole stream in memory.
template <class Tile>
bool AddTileChunk(const Tile& image, CPackerEncode& chunks, const std::string& name, bool zlib) {
  return chunks.AddStream(name.c_str(), [&](const CPackerEncode::ChunkSink& sink) {
    return GetPackedTile2(image, sink, zlib);
  });
}

// The attributes every layer carries, in the file's order.
void WriteCommon(XMLElement* e, const CMangaLayer& layer) {
  SetIntAttr(e, "ofsx", layer.OffsetX());
  SetIntAttr(e, "ofsy", layer.OffsetY());
  SetIntAttr(e, "width", layer.Width());
  SetIntAttr(e, "height", layer.Height());
  e->SetAttribute("mode", ModeString(layer.Mode()).c_str());
  SetIntAttr(e, "alpha", layer.Alpha());
  SetBool(e, "visible", layer.Visible());
  SetBool(e, "protectAlpha", layer.ProtectAlpha());
  SetBool(e, "locked", layer.Locked());
  SetBool(e, "clipping", layer.Clipping());
  SetBool(e, "masking", layer.Masking());
  SetIntAttr(e, "maskingType", layer.MaskingType());
  SetIntAttr(e, "group", layer.Group());
  SetIntAttr(e, "id", layer.ID());
  SetBool(e, "draft", layer.Draft());
  SetIntAttr(e, "parentId", layer.ParentID());
  SetAttributeNstring(e, "name", layer.Name());
}

// One "Layer" element and its chunks; false when a chunk could not be
// written.
bool WriteLayer(XMLElement* layers, CMangaLayer& layer, int index, CPackerEncode& chunks, bool zlib) {
  XMLElement* e = layers->GetDocument()->NewElement("Layer");
  const std::string stem = "layer" + IntToString(index);
  const std::string bin = stem + "img";
  const TLayerType type = layer.Type();
  bool ok = true;

  WriteCommon(e, layer);
  if (type == layerTypeFolder) SetBool(e, "folderOpen", layer.OpenFolder());
  if (layer.EffectTypeWc()) {
    e->SetAttribute("effect", layer.EffectType() == layerEffectWcEdge ? "wcEdge" : "wcEdge2");
    SetIntAttr(e, "wcEdgePx", layer.EffectWcPixel());
    SetIntAttr(e, "wcEdgeAlpha", layer.EffectWcAlpha());
  }
  if (type == layerTypeVector) {
    SetIntAttr(e, "vectorCount", layer.VectorCount());
    e->SetAttribute("aa", AAString(layer.AA()).c_str());
  }
  SetIntAttr(e, "binType", 2);
  e->SetAttribute("bin", bin.c_str());

  switch (type) {
    case layerType32:
      layer.Image32().Optimize();
      ok = AddTileChunk(layer.Image32(), chunks, bin, zlib);
      break;
    case layerType8:
      layer.Image8().Optimize();
      ok = AddTileChunk(layer.Image8(), chunks, bin, zlib);
      e->SetAttribute("color", ColorString(layer.Color()).c_str());
      if (const char* word = HalftoneWord(layer.HalftoneType())) e->SetAttribute("halftoneType", word);
      SetIntAttr(e, "halftoneLine", layer.HalftoneLine());
      break;
    case layerType1:
      layer.Image1().Optimize();
      ok = AddTileChunk(layer.Image1(), chunks, bin, zlib);
      e->SetAttribute("color", ColorString(layer.Color()).c_str());
      break;
    case layerTypeVector:
      ok = SaveVectorLayer(&layer, *e, true, &chunks, stem + "vector");
      break;
    default:
      break;
  }
  if (layer.Materials().Exists()) ok = SaveLayerOverlay(&layer, *e, &chunks, stem + "overlay") && ok;
  if (type == layerTypeText) {
    SetTextProperty(e, layer.Text());
    SetIntAttr(e, "tofsx", layer.TextOffsetX());
    SetIntAttr(e, "tofsy", layer.TextOffsetY());
    SetBool(e, "taa", layer.Text().aa);
    e->SetAttribute("color", ColorString(layer.Text().color).c_str());
    ok = AddTileChunk(layer.Image32(), chunks, bin, zlib) && ok;
  }
  e->SetAttribute("type", LayerTypeWord(type));
  layers->InsertEndChild(e);
  return ok;
}

// Renames both completed files over their targets. A second name for the
// old companion is kept until the XML file is in place, so that a failed
// second rename puts the old companion back and the old pair stays whole;
// the companion's own name never goes missing on the way. The old
// companion then goes without the save waiting for the file system to drop
// it (RemoveFileSoon).
bool CommitPair(CFileSeek& companion, CFileSeek& xml, const std::wstring& companionPath) {
  namespace fs = std::filesystem;
  const fs::path target(FileSystemPath(companionPath));
  const fs::path aside(FileSystemPath(ZRIPreviousPath(companionPath)));
  std::error_code ec;
  const bool hadOld = fs::exists(fs::symlink_status(target, ec));
  if (hadOld) {
    fs::remove(aside, ec);
    fs::create_hard_link(target, aside, ec);
    // Without links (FAT sticks) a copy; one that needs no change of
    // permissions, which such file systems refuse.
    if (ec && !NCopyFile(companionPath, ZRIPreviousPath(companionPath), false)) return false;
  }
  std::error_code ignored;
  if (!companion.Commit() || !xml.Commit()) {
    // The old companion back under its name; when its own rename was
    // refused it never left, and renaming one of two links to a file onto
    // the other would leave both.
    if (hadOld && fs::equivalent(aside, target, ignored)) fs::remove(aside, ignored);
    else if (hadOld) fs::rename(aside, target, ignored);
    else fs::remove(target, ignored);
    return false;
  }
  if (hadOld) RemoveFileSoon(aside.string(), target.string());
  return true;
}

}  // namespace

namespace {

// path, or where no file has that name, the file of its folder named so but
// for letter case: a pair renamed where case is ignored ("PAGE.ZRI" beside
// "page.zribin") stays a pair, as it is on the system it comes from. Not
// when that file has a partner of its own other than self: where letter
// case counts, "Page.zri" and "PAGE.zri" are two documents, and a new one
// must never write into the other's part.
std::wstring PairPartPath(const std::wstring& path, const std::wstring& self, const wchar_t* partnerExt) {
  if (IsFileExists(path)) return path;
  const size_t cut = path.rfind(L'/') + 1;  // 0 without a folder
  const std::wstring folder = path.substr(0, cut), name = path.substr(cut);
  const std::wstring found = ListedEntryName(folder, name);
  if (found == name) return path;
  const std::wstring selfName = self.substr(self.rfind(L'/') + 1);
  for (const std::wstring& partner : EntriesIgnoringCase(folder, ChangeFileExt(found, partnerExt)))
    if (partner != selfName) return path;
  return folder + found;
}

}  // namespace

std::wstring ZRICompanionPath(const std::wstring& path) {
  std::wstring companion = ChangeFileExt(path, L".zribin");
  if (companion == path) companion += L".zribin";
  return PairPartPath(companion, path, L".zri");
}

std::wstring ZRIDocumentPath(const std::wstring& companionPath) {
  return PairPartPath(ChangeFileExt(companionPath, L".zri"), companionPath, L".zribin");
}

bool SaveZRIProject(CMangaEngine* document, const std::wstring& linkOrPath, bool zlib,
                    ProgressCallback callback) {
  if (!document || linkOrPath.empty()) return false;
  // Resolved once: through a link both files go where it points.
  const std::wstring path = WriteTargetPath(linkOrPath);
  CMangaEngine& doc = *document;
  // A pair a killed save left mixed is whole again before this save keeps
  // its companion aside.
  RecoverZRIPair(path, ZRICompanionPath(path));
  const std::string token = NewZRISaveToken();
  CPackerEncode chunks;
  if (!chunks.Open(ZRICompanionPath(path)) ||
      !chunks.AddData(token.data(), int32_t(token.size()), kZRISaveTokenName, 0))
    return false;

  XMLDocument xml;
  XMLElement* root = NewXmlRoot(xml, "Zarnip");
  SetIntAttr(root, "width", doc.Width());
  SetIntAttr(root, "height", doc.Height());
  SetIntAttr(root, "dpi", doc.Dpi());
  SetBool(root, "checkerBG", doc.CheckerBG());
  SetIntAttr(root, "bgColorR", doc.BGColor().r);
  SetIntAttr(root, "bgColorG", doc.BGColor().g);
  SetIntAttr(root, "bgColorB", doc.BGColor().b);
  root->SetAttribute(kZRISaveTokenName, token.c_str());

  const int64_t now = int64_t(std::time(nullptr));
  const int64_t created = doc.CreateTime() != 0 ? doc.CreateTime() : now;
  const uint64_t revision = doc.Revision() + 1;
  SetTime(root->InsertNewChildElement("CreateTime"), created);
  XMLElement* update = root->InsertNewChildElement("UpdateTime");
  SetTime(update, now);
  SetIntAttr(update, "rev", int32_t(revision));

  bool ok = WriteThumb(doc, root, chunks);
  WriteSnaps(root, doc.Snaps());
  if (doc.ComicGuide().present) WriteComicGuide(root, doc.ComicGuide());

  XMLElement* layers = root->InsertNewChildElement("Layers");
  SetIntAttr(layers, "active", doc.ActiveIndex());
  const int count = doc.LayerNum();
  for (int i = 0; i < count && ok; ++i) {
    CallbackStep(callback, i, count);
    ok = WriteLayer(layers, *doc.LayerAt(i), i, chunks, zlib);
  }
  if (!ok) return false;  // the writers' destructors drop both temporary files

  // Both files complete before either replaces its target; the companion
  // goes first so that an XML file in place never names chunks it lacks.
  CFileSeek xmlFile;
  if (!chunks.CloseNoRename() || !PrepareXmlFile(xml, path, xmlFile)) return false;
  if (!CommitPair(chunks, xmlFile, ZRICompanionPath(path))) return false;

  doc.SetCreateTime(created);
  doc.SetRevision(revision);
  return true;
}

}  // namespace neet
