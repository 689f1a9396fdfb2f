// The brush window's size candidates: stepping, the file and the editor.
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_window.h"
#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"

#include "app/brushlayer/form_brush.h"

#include "app/brushlayer/brush_sizes.h"
#include "app/brushlayer/form_brush_size_list.h"
#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/lang/translators.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int kSizeListDamagedMessage = 27;

}  // namespace

void TFormBrush::InitSizeList() { InitSizeList(sizeList_); }

void TFormBrush::InitSizeList(std::vector<double>& list) { list = BuiltInBrushSizes(); }

std::wstring TFormBrush::BrushSizeFileName() const { return sizeFile_ ? sizeFile_->FileName() : std::wstring(); }

void TFormBrush::OpenBrushSizeFile() {
  if (!sizeFile_ || sizeFile_->Open(sizeList_)) return;
  const std::wstring& where = sizeFile_->KeptFile().empty() ? sizeFile_->FileName() : sizeFile_->KeptFile();
  neet::ShowDialog(nullptr, BrushStr(kSizeListDamagedMessage) + L"\n\n" + where, neet::DT_EXCLAMATION, neet::DB_OK);
}

bool TFormBrush::SaveBrushSizeFile() { return sizeFile_ && sizeFile_->Save(sizeList_); }

int TFormBrush::NearestBrushSizeIndex(double size) const { return ::NearestBrushSizeIndex(sizeList_, size); }

neet::CBrushInfo* TFormBrush::SizedBrush() {
  // The eraser and the stamp draw with brushes of their own, which the
  // brush-control window shows and the canvas's size drag changes: the keys
  // step that brush, not the list's brush the user cannot see meanwhile.
  const neet::CMangaTool& tool = neet::MangaTool();
  if (MainForm && (tool.IsBrushErase() || tool.IsBrushStamp())) return MainForm->Control().ToolBrush(tool);
  return CurrentBrush();
}

void TFormBrush::SetCurrentSize(neet::CBrushInfo& brush, double size) {
  brush.curR = size;
  brush.ForceR();
  SetCurrentBrush();
  FormResize();
}

void TFormBrush::OnLargeSize() {
  neet::CBrushInfo* brush = SizedBrush();
  if (brush && !sizeList_.empty()) SetCurrentSize(*brush, StepLarger(sizeList_, brush->curR));
}

void TFormBrush::OnSmallSize() {
  neet::CBrushInfo* brush = SizedBrush();
  if (brush && !sizeList_.empty()) SetCurrentSize(*brush, StepSmaller(sizeList_, brush->curR));
}

TFormBrushSizeList* TFormBrush::SizeListEditor() {
  if (!sizeListEditor_) {
    sizeListEditor_ = new TFormBrushSizeList(this);
    // Made after the start-up translation: its captions follow now.
    if (FormBrush == this) TranslateBrushSizeList();
  }
  return sizeListEditor_;
}

void TFormBrush::BrushSizeListItemClick() {
  TFormBrushSizeList* editor = SizeListEditor();
  // In the middle of the screen, as a dialog of the whole program: centred
  // on this narrow window at a screen's edge it would lie over the brush
  // windows beside the list it edits.
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  if (screen) editor->move(screen->availableGeometry().center() - editor->rect().center());
  editor->SetList(sizeList_);
  if (editor->ShowModal() == platform::kModalOk) editor->GetList(sizeList_);
}
