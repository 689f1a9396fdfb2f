// The brush and group commands of the brush palette: the "Brush" menu, the
// group pop-up menu and the previous / next brush actions.
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_window.h"

#include "app/brushlayer/form_brush.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <utility>

#include "app/brushlayer/brush_groups.h"
#include "app/brushlayer/form_brush_design.h"
#include "app/brushlayer/main_action_links.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_name.h"
#include "platform/qt/action_list.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/qt_strings.h"

namespace {
constexpr int kDeleteQuestion = 10;  // BrushStr
constexpr int kGroupName = 23;       // BrushStr
}  // namespace

// Shared ending of the copy and delete commands. The current brush is set before the layout runs,
// so the window is laid out for the entry that is active now.
void TFormBrush::AfterListChange() {
  SetCurrentBrush();
  FormResize();
}

void TFormBrush::LinkMainActions() {
  // Made before any menu of this window can open; without them the items
  // run the commands themselves.
  if (mainActionsLinked_ || !parentWidget()) return;
  // Set before the linking, so a later menu opening returns early and the four items are not
  // linked a second time.
  mainActionsLinked_ = true;
  LinkToMainActions(this, this,
                    {{brushPrevItem_, "ActionBrushPrev"},
                     {brushNextItem_, "ActionBrushNext"},
                     {brushLargeItem_, "ActionBrushLarge"},
                     {brushSmallItem_, "ActionBrushSmall"}});
}

// Refreshes the menu's enabled states from the list as it stands. Previous and next are greyed on
// the same -1 that makes OnPrevBrush and OnNextBrush return without moving.
void TFormBrush::BrushItemClick() {
  LinkMainActions();
  const int n = int(brushes_.size());
  const int active = list_.activeIndex;
  brushDeleteItem_->setEnabled(active >= 0 && active < n);
  brushCopyItem_->setEnabled(active != -1);
  brushPropertyItem_->setEnabled(active != -1);
  brushPrevItem_->setEnabled(list_.PrevIndex() != -1);
  brushNextItem_->setEnabled(list_.NextIndex() != -1);
}

// The candidate merely seeds the dialog. NewBrushDialog puts a separately allocated brush in the
// list, so this local may go out of scope.
void TFormBrush::BrushAddItemClick() {
  neet::CBrushInfo candidate;
  NewBrushDialog(candidate);
}

void TFormBrush::BrushCopyItemClick() {
  const neet::CBrushInfo* source = CurrentBrush();
  if (!source) return;
  auto copy = std::make_shared<neet::CBrushInfo>(*source);
  copy->name = brush_groups::DuplicateName(source->name);
  brushes_.push_back(std::move(copy));
  // The copy sits at the end: with five brushes before, the list holds six and index 5 becomes
  // active.
  list_.SetActiveIndex(int(brushes_.size()) - 1);
  RevealActive();
  AfterListChange();
}

void TFormBrush::BrushDeleteItemClick() {
  const neet::CBrushInfo* brush = CurrentBrush();
  if (!brush) return;
  if (neet::ShowDialog(static_cast<QWidget*>(this), BrushStr(kDeleteQuestion) + L"\n\n" + brush->name,
                       neet::DT_INFORMATION, neet::DB_OKCANCEL) != neet::DR_OK)
    return;
  // The index is taken, and the brush's files are handled, while the entry is still in the list.
  // After EraseBrush the same index may name another brush or lie past the end.
  const int index = list_.activeIndex;
  if (files_) files_->RemoveMaterialAndScript(brushes_, index);
  // The drawing state and a stroke in progress may still hold the erased
  // entry; SetCurrentBrush re-points them before it is freed.
  const int active = brush_groups::EraseBrush(brushes_, index, index);
  list_.SetActiveIndex(active);
  RevealActive();
  AfterListChange();
}

// Lets the user edit the active brush through the dialog's own copy, so cancelling leaves the list
// entry unwritten. SetCurrentBrush runs on both ways out.
bool TFormBrush::PropPopupBrush() {
  if (brushes_.empty()) return false;
  list_.UpdateSeed();
  TFormBrushDesign* design = BrushDesign();
  neet::CBrushInfo* brush = CurrentBrush();
  design->GetBrushInfo(brush);
  if (design->ShowModal() != platform::kModalOk || !brush) {
    SetCurrentBrush();
    return false;
  }
  design->SetBrushInfo(brush);
  SetCurrentBrush();
  list_.UpdateBrushPreview();
  UpdateView();
  return true;
}

bool TFormBrush::NewBrushDialog(neet::CBrushInfo& candidate) {
  TFormBrushDesign* design = BrushDesign();
  design->GetBrushInfo(&candidate);
  // Comes after GetBrushInfo, which would otherwise overwrite these defaults with the candidate's
  // values.
  design->SetDefaultSetting(candidate.type);
  if (design->ShowModal() != platform::kModalOk) {
    SetCurrentBrush();
    return false;
  }
  auto brush = std::make_shared<neet::CBrushInfo>();
  // SetBrushInfo reads the style index within the group of the target's type, so the new brush
  // needs the chosen type first.
  brush->SetType(design->Brush().type);
  design->SetBrushInfo(brush.get());
  brush->group = -1;
  brushes_.push_back(std::move(brush));
  list_.SetActiveIndex(int(brushes_.size()) - 1);
  RevealActive();
  SetCurrentBrush();
  list_.UpdateBrushPreview();
  FormResize();
  return true;
}

void TFormBrush::OnNextBrush() {
  const int next = list_.NextIndex();
  if (next == -1) return;
  list_.SetActiveIndex(next);
  RevealActive();
  SetCurrentBrush();
  UpdateView();
}

void TFormBrush::OnPrevBrush() {
  const int previous = list_.PrevIndex();
  if (previous == -1) return;
  list_.SetActiveIndex(previous);
  RevealActive();
  SetCurrentBrush();
  UpdateView();
}

// The name goes both ways: it fills the field and is replaced on OK alone. Without FormName the
// answer is the same as a cancel.
bool TFormBrush::AskName(std::wstring& name) {
  if (!FormName) return false;
  FormName->EditName()->setText(neet::ToQString(name));
  if (FormName->ShowModal() != platform::kModalOk) return false;
  name = FormName->EditName()->text().toStdWString();
  return true;
}

void TFormBrush::BrushAddGroupItemClick() {
  std::wstring name = BrushStr(kGroupName);
  if (!AskName(name)) return;
  list_.groups.push_back(neet::CBrushListGroup{true, name});
  FormResize();
}

void TFormBrush::RenameGroupItemClick() {
  const int g = groupMenuTarget_;
  if (g < 0 || size_t(g) >= list_.groups.size()) return;
  // A copy is edited, so a cancelled dialog leaves the group's name alone.
  std::wstring name = list_.groups[size_t(g)].name;
  if (!AskName(name)) return;
  list_.groups[size_t(g)].name = name;
  FormResize();
}

void TFormBrush::DeleteGroupItemClick() {
  if (!brush_groups::DeleteGroup(brushes_, list_.groups, groupMenuTarget_)) return;
  // The stored index may now belong to another group, so it is dropped; the rename and move
  // commands do nothing on -1.
  groupMenuTarget_ = -1;
  FormResize();
}

// Asks for an exchange with the neighbour above: for target 2, t is 1. LowerGroupItemClick passes
// 3 and the opposite shifts.
void TFormBrush::UpperGroupItemClick() {
  if (groupMenuTarget_ != -1) InsertGroup(groupMenuTarget_ - 1, 1, -1);
}

void TFormBrush::LowerGroupItemClick() {
  if (groupMenuTarget_ != -1) InsertGroup(groupMenuTarget_ + 1, -1, 1);
}

void TFormBrush::InsertGroup(int t, int shiftT, int shiftG) {
  if (!brush_groups::InsertGroup(brushes_, list_.groups, groupMenuTarget_, t, shiftT, shiftG)) return;
  FormResize();
}
