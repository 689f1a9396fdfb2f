#include "app/brushlayer/brush_list_files.h"

#include <cstdint>
#include <ctime>
#include <string_view>

#include "engine/base/dialog.h"
#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/file_ops.h"
#include "engine/base/messages/messages_window.h"
#include "engine/brush/brush_script.h"
#include "resources/builtin_resource.h"

using neet::BrushList;
using neet::CBrushInfo;
using neet::CBrushListGroup;
using neet::TBrushListRead;

namespace {

// Brush-window messages: a damaged brush list was kept under another name;
// a list read with some brushes not whole was kept as it was.
constexpr int kDamagedListMessage = 25;
constexpr int kPartlyReadListMessage = 28;
constexpr wchar_t kBrushFile[] = L"brush.xml";

// What an ordinary built-in brush sets after its kind.
enum class Extra { none, fadeInOut, softEdgeOn, softEdgeOff };

struct OrdinaryBrush {
  int nameMessage;  // BrushStr number
  void (CBrushInfo::*kind)();
  double diameter;
  bool sizeByPressure;
  bool opacityByPressure;
  double minimumWidth;
  Extra extra;
};

constexpr OrdinaryBrush kOrdinaryBrushes[] = {
    {0, &CBrushInfo::SetPen, 15, true, false, 0.0, Extra::none},          // Pen
    {1, &CBrushInfo::SetPen, 15, true, false, 0.0, Extra::fadeInOut},     // Pen (FadeIn/Out)
    {2, &CBrushInfo::SetPen, 10, true, true, 0.3, Extra::none},           // Pencil
    {3, &CBrushInfo::SetAir, 50, true, true, 0.8, Extra::none},           // Airbrush
    {4, &CBrushInfo::SetWC, 40, true, true, 0.7, Extra::softEdgeOn},      // Watercolor
    {5, &CBrushInfo::SetEdge, 20, true, false, 0.2, Extra::none},         // EdgePen
    {6, &CBrushInfo::SetBlur, 40, true, true, 0.7, Extra::none},          // Blur
    {7, &CBrushInfo::SetFinger, 50, true, true, 0.0, Extra::none},        // Smudge
    {8, &CBrushInfo::SetErase, 8.5, true, true, 0.6, Extra::softEdgeOff}, // Eraser
};

struct ScriptBrush {
  const char* resource;  // under resources/
  const wchar_t* file;   // in the script folder
  int nameMessage;
};

// BrushStr 36 ("Seaweed") has no script.
constexpr ScriptBrush kScriptBrushes[] = {
    {"brush_script/bichu.bs", L"bichu.bs", 30},
    {"brush_script/fluffy.bs", L"fluffy.bs", 31},
    {"brush_script/kakeami.bs", L"kakeami.bs", 32},
    {"brush_script/marker.bs", L"marker.bs", 33},
    {"brush_script/osage.bs", L"osage.bs", 34},
    {"brush_script/polka-dot.bs", L"polka-dot.bs", 35},
    {"brush_script/symm_rot.bs", L"symm_rot.bs", 37},
    {"brush_script/symm_rot2.bs", L"symm_rot2.bs", 38},
    {"brush_script/symm_x.bs", L"symm_x.bs", 39},
    {"brush_script/thorn.bs", L"thorn.bs", 40},
};

}  // namespace

BrushListFiles::BrushListFiles(std::wstring settingsFolder) : folder_(std::move(settingsFolder)) {
  if (!folder_.empty() && folder_.back() != L'/') folder_ += L'/';
}

std::wstring BrushListFiles::BrushFileName() const { return folder_ + kBrushFile; }
std::wstring BrushListFiles::BrushScriptFolder() const { return folder_ + L"brush_script/"; }
std::wstring BrushListFiles::BitmapBrushFolder() const { return folder_ + L"brush_bitmap/"; }

void BrushListFiles::LoadBrushList(BrushList& list, std::vector<CBrushListGroup>& groups, int* active) {
  neet::NCreateFolder(BrushScriptFolder());
  neet::NCreateFolder(BitmapBrushFolder());
  neet::CBrushScript::SetRoot(BrushScriptFolder());

  TBrushListRead outcome = TBrushListRead::missing;
  if (OpenBrushFile(list, groups, active, &outcome)) {
    if (outcome == TBrushListRead::readPartly) {
      const std::wstring& where = keptFile_.empty() ? BrushFileName() : keptFile_;
      neet::ShowDialog(nullptr, BrushStr(kPartlyReadListMessage) + L"\n\n" + where, neet::DT_EXCLAMATION,
                       neet::DB_OK);
    }
    return;
  }
  // Groups of a list that holds no brush stay, as empty headers above the
  // built-in brushes (which have no group).
  if (outcome != TBrushListRead::noBrush) groups.clear();
  std::vector<CBrushInfo> builtIn;
  InitBrush(builtIn);
  list = neet::MakeBrushList(builtIn);
  if (active) *active = list.empty() ? -1 : 0;
  if (outcome == TBrushListRead::damaged) {
    const std::wstring& where = keptFile_.empty() ? BrushFileName() : keptFile_;
    neet::ShowDialog(nullptr, BrushStr(kDamagedListMessage) + L"\n\n" + where, neet::DT_EXCLAMATION, neet::DB_OK);
  }
}

bool BrushListFiles::OpenBrushFile(BrushList& list, std::vector<CBrushListGroup>& groups, int* active,
                                   TBrushListRead* outcome) {
  std::vector<CBrushInfo> brushes;
  int32_t index = -1;
  TBrushListRead read = TBrushListRead::missing;
  const bool ok = neet::OpenBrush(BrushFileName(), brushes, groups, &index, &read);
  if (outcome) *outcome = read;
  if (read == TBrushListRead::damaged) {
    damagedInPlace_ = true;
    KeepDamagedFile();
  }
  // The list is used, but shutdown would write it over the settings that
  // could not be read: the file as it was is kept beside it (or, failing
  // that, moved aside before the first write).
  if (read == TBrushListRead::readPartly && !KeepCopy()) damagedInPlace_ = true;
  if (!ok) return false;
  list = neet::MakeBrushList(brushes);
  if (active) *active = index;
  return true;
}

bool BrushListFiles::KeepDamagedFile() {
  if (!damagedInPlace_) return true;
  std::wstring kept;
  if (!neet::KeepFileAside(folder_, kBrushFile, kept)) return false;
  damagedInPlace_ = false;
  keptFile_ = kept;
  return true;
}

bool BrushListFiles::KeepCopy() {
  std::wstring kept;
  if (!neet::KeepCopyAside(folder_, kBrushFile, kept)) return false;
  keptFile_ = kept;
  return true;
}

bool BrushListFiles::SaveBrushFile(const BrushList& list, const std::vector<CBrushListGroup>& groups, int active) {
  if (!KeepDamagedFile()) return false;
  const std::wstring path = BrushFileName();
  const std::vector<CBrushInfo> brushes = neet::BrushValues(list);
  if (brushes.empty()) return !neet::IsFileExists(path) || neet::NRemoveFile(path);
  return neet::SaveBrush(path, brushes, groups, active);
}

void BrushListFiles::InitBrush(std::vector<CBrushInfo>& list) {
  for (const OrdinaryBrush& b : kOrdinaryBrushes) {
    CBrushInfo info;
    info.SetStatus(b.diameter, b.sizeByPressure, b.opacityByPressure, b.minimumWidth);
    (info.*b.kind)();
    info.name = BrushStr(b.nameMessage);
    info.alpha = 1.0;
    switch (b.extra) {
      case Extra::none: break;
      case Extra::fadeInOut: info.iriNuki = true; break;
      case Extra::softEdgeOn: info.softEdge = true; break;
      case Extra::softEdgeOff: info.softEdge = false; break;
    }
    list.push_back(info);
  }
  for (const ScriptBrush& s : kScriptBrushes) AddBs(list, s.resource, s.file, BrushStr(s.nameMessage));
}

bool BrushListFiles::AddBs(std::vector<CBrushInfo>& list, const char* resource, const std::wstring& file,
                           const std::wstring& name) {
  const std::string_view script = neet::BuiltinResource(resource);
  if (script.empty() || !neet::IsBareFileName(file)) return false;
  const std::wstring path = BrushScriptFolder() + file;
  neet::CFileSeek out;
  if (!out.OpenWrite(path)) return false;
  out.WriteBlock(script.data(), script.size());
  out.Close();
  if (out.WriteError()) return false;

  CBrushInfo info;
  info.SetStatus(info.R, true, false, info.minR);
  info.SetProgram();
  info.alpha = 1.0;
  info.name = name;
  // The parameters are read from the file just written, whatever the script
  // root is at the moment; the brush then names it by its bare name.
  info.scriptFile = path;
  neet::CBrushScript::SetParam(&info, true);
  info.scriptFile = file;
  list.push_back(info);
  return true;
}

bool BrushListFiles::ImportBrushMaterial(const std::wstring& source, std::wstring& fileName, std::wstring& path) {
  const std::wstring ext = neet::GetFileExt(source);
  const std::wstring leaf = neet::GetFileName(source);
  const std::wstring base = leaf.substr(0, leaf.size() - ext.size());
  const std::wstring folder = BitmapBrushFolder();
  std::wstring name;
  if (!neet::FreeFileName(folder, base + L"_" + std::to_wstring(int64_t(std::time(nullptr))), ext, name)) return false;
  // The empty file FreeFileName made holds the name until the copy replaces it.
  if (!neet::NCopyFile(source, folder + name, true)) {
    neet::NRemoveFile(folder + name);
    return false;
  }
  fileName = name;
  path = folder + name;
  return true;
}

void BrushListFiles::RemoveMaterialAndScript(const BrushList& list, int index) {
  if (index < 0 || size_t(index) >= list.size() || !list[size_t(index)]) return;
  const CBrushInfo& brush = *list[size_t(index)];
  // The brushes of the list (this one included) that name the file.
  const auto users = [&list](auto field, const std::wstring& file) {
    int count = 0;
    for (const auto& entry : list)
      if (entry && (*entry).*field == file) ++count;
    return count;
  };
  if (brush.type == neet::brushProgram && users(&CBrushInfo::scriptFile, brush.scriptFile) == 1)
    neet::NRemoveFileInFolder(neet::CBrushScript::GetRoot(), brush.scriptFile);
  if (brush.UseBitmapFile() && users(&CBrushInfo::bitmapFile, brush.bitmapFile) == 1)
    neet::NRemoveFileInFolder(BitmapBrushFolder(), brush.bitmapFile);
}
