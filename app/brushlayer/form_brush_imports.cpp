// Script and bitmap brushes brought in from files: the "Add (Script)..."
// and "Add (Bitmap Brush)..." commands, files dropped on the brush page and
// scripts opened through File > Open, and the loading of a bitmap brush's
// tips into the shared tip set.
#include "engine/base/dialog.h"
#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/file_ops.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/text_encoding.h"
#include "engine/brush/brush_script.h"
#include "engine/brush/brush_stroke.h"
#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_material.h"
#include "engine/document/manga_align.h"
#include "engine/edit/edit_scopes.h"

#include "app/brushlayer/form_brush.h"

#include <vector>

#include "app/brushlayer/bitmap_brush_tips.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_align.h"
#include "platform/os/file_dialogs.h"

namespace {

constexpr int kScriptError = 12;       // BrushStr
constexpr int kScriptFilter = 15;      // BrushStr
constexpr int kImageFilter = 16;       // BrushStr
constexpr int kUnsupported = 20;       // BrushStr
constexpr int kTooLarge = 24;          // BrushStr
constexpr int kNotCopied = 26;         // BrushStr
constexpr int kFileNotFound = 11;      // BrushDesignStr

// The file name without its extension: the name a new brush is offered with.
std::wstring BaseName(const std::wstring& path) {
  const std::wstring leaf = neet::GetFileName(path);
  return leaf.substr(0, leaf.size() - neet::GetFileExt(leaf).size());
}

// One file from the open dialog; false when cancelled.
bool ChooseFile(QWidget* owner, const std::wstring& filter, std::wstring& path) {
  platform::FileOpenRequest request;
  request.filter = filter;
  request.multiple = false;
  std::vector<std::wstring> files;
  if (!platform::FileDialogs().OpenFiles(owner, request, files) || files.empty()) return false;
  path = files.front();
  return true;
}

}  // namespace

void TFormBrush::ShowErrorBS(const neet::CMangaBrush& engine, const std::wstring& name) {
  neet::ShowDialog(static_cast<QWidget*>(this),
                   BrushStr(kScriptError) + L"\n\n" + name + L"\n\n" + neet::utf8_to_unicode(engine.scriptError),
                   neet::DT_EXCLAMATION, neet::DB_OK);
}

namespace {

// A script brush for path, tried by a run of the script before it is
// offered: false, with the error shown under shownName, when it fails.
bool ScriptCandidate(TFormBrush& form, const std::wstring& path, const std::wstring& shownName,
                     neet::CBrushInfo& candidate) {
  neet::CBrushInfo trial;
  trial.SetProgram();
  trial.scriptFile = path;
  neet::CBrushStroke stroke;
  stroke.SetInfo(&trial);
  neet::CMangaBrush engine;
  if (!engine.CheckProgram(&stroke)) {
    form.ShowErrorBS(engine, shownName);
    return false;
  }
  candidate = neet::CBrushInfo();
  candidate.SetProgram();
  candidate.scriptFile = path;
  candidate.name = BaseName(path);
  // The script's parameters and default size, reset to its defaults.
  neet::CBrushScript::SetParam(&candidate, true);
  return true;
}

// One message for a refused tip source, named by the file the user chose;
// true when the source was accepted.
bool ReportTipRead(QWidget* owner, bitmap_brush_tips::TipRead read, const std::wstring& path) {
  switch (read) {
    case bitmap_brush_tips::TipRead::ok: return true;
    case bitmap_brush_tips::TipRead::tooLarge:
      neet::ShowDialog(owner, BrushStr(kTooLarge), neet::DT_EXCLAMATION, neet::DB_OK);
      return false;
    case bitmap_brush_tips::TipRead::unsupported: break;
  }
  neet::ShowDialog(owner, BrushStr(kUnsupported) + L"\n\n" + neet::GetFileName(path), neet::DT_EXCLAMATION,
                   neet::DB_OK);
  return false;
}

}  // namespace

void TFormBrush::AddBrushScript() {
  std::wstring path;
  if (!ChooseFile(this, BrushStr(kScriptFilter), path)) return;
  neet::CBrushInfo candidate;
  if (ScriptCandidate(*this, path, path, candidate)) NewBrushDialog(candidate);
}

void TFormBrush::DropBrushScript(const std::wstring& path) {
  neet::CBrushInfo candidate;
  if (ScriptCandidate(*this, path, neet::GetFileName(path), candidate)) NewBrushDialog(candidate);
}

void TFormBrush::AddBrushBitmap() {
  std::wstring path;
  if (!ChooseFile(this, BrushStr(kImageFilter), path)) return;
  DropBitmapBrush(path);
}

void TFormBrush::DropBitmapBrush(const std::wstring& path) {
  std::wstring copy;
  if (!AddBrushBitmap(path, copy) && !copy.empty() && files_)
    neet::NRemoveFileInFolder(files_->BitmapBrushFolder(), neet::GetFileName(copy));
}

bool TFormBrush::AddBrushBitmap(const std::wstring& path, std::wstring& copy) {
  copy.clear();
  if (!files_) return false;
  QWidget* owner = this;
  // Checked before anything is copied: a file that is no picture, or one
  // too large to be a tip, never becomes a brush that draws nothing.
  if (!ReportTipRead(owner, bitmap_brush_tips::CheckTipSource(path), path)) return false;
  std::wstring fileName;
  if (!files_->ImportBrushMaterial(path, fileName, copy)) {
    neet::ShowDialog(owner, BrushStr(kNotCopied) + L"\n\n" + path, neet::DT_EXCLAMATION, neet::DB_OK);
    return false;
  }
  // A header that promised a picture the decoder then refused, or a
  // document whose every layer is too large for a tip.
  if (!ReportTipRead(owner, LoadTips(copy), path)) return false;
  neet::CBrushInfo candidate;
  candidate.SetBitmap();
  candidate.name = BaseName(path);
  candidate.bitmapFile = fileName;
  candidate.material = stamps_.get();
  return NewBrushDialog(candidate);
}

bool TFormBrush::LoadBitmapBrush(const std::wstring& path) {
  return LoadTips(path) == bitmap_brush_tips::TipRead::ok;
}

void TFormBrush::LoadCurrentTips(const std::shared_ptr<neet::CBrushInfo>& entry) {
  const std::wstring& file = entry->bitmapFile;
  const bool inFolder = files_ && neet::IsBareFileName(file);
  const std::wstring path = inFolder ? files_->BitmapBrushFolder() + file : std::wstring();
  const bitmap_brush_tips::TipRead read = inFolder ? LoadTips(path) : bitmap_brush_tips::TipRead::unsupported;
  // A refused tip is kept out of use: the brush then draws nothing rather
  // than with the previous brush's tip.
  entry->material = read == bitmap_brush_tips::TipRead::ok ? stamps_.get() : nullptr;
  // A brush left without a file (its design dialog said so) has nothing
  // to tell; one whose file went missing or broke would draw nothing
  // without a clue why.
  if (read == bitmap_brush_tips::TipRead::ok || file.empty()) return;
  if (tipToldEntry_.lock() == entry && tipToldFile_ == file) return;
  tipToldEntry_ = entry;
  tipToldFile_ = file;
  QWidget* owner = this;
  if (!inFolder || !neet::IsFileExists(path)) {
    neet::ShowDialog(owner, BrushDesignStr(kFileNotFound) + L" [" + file + L"]", neet::DT_EXCLAMATION, neet::DB_OK);
    return;
  }
  ReportTipRead(owner, read, path);
}

bitmap_brush_tips::TipRead TFormBrush::LoadTips(const std::wstring& path) {
  // The brush is made current again at every size key and tool change: tips
  // already read from this very file are not read again (a large picture
  // or a packed document took a noticeable time at every key).
  const neet::TFileVersion version = neet::GetFileVersion(path);
  if (!tipsPath_.empty() && path == tipsPath_ && version.size != 0 && version == tipsVersion_)
    return bitmap_brush_tips::TipRead::ok;
  neet::CWaitCursorScope wait;
  // The temporary document of a packed file takes the snap bar's rulers
  // when there is one; its pixels are all that is used.
  neet::CMangaAlign ownAlign;
  neet::CMangaAlign* align = FormAlign ? FormAlign->Align() : &ownAlign;
  neet::CMangaSystem* system = MainForm ? &MainForm->System() : nullptr;
  std::vector<neet::CImage32> tips;
  const bitmap_brush_tips::TipRead read = bitmap_brush_tips::ReadTips(path, align, system, tips);
  if (read != bitmap_brush_tips::TipRead::ok) return read;
  stamps_->Clear();
  for (size_t i = 0; i < tips.size(); ++i) stamps_->Set(&tips[i], int(i));
  tipsPath_ = path;
  tipsVersion_ = version;
  return read;
}
