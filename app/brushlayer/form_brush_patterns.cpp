// The pattern page of the brush palette: the group combo, the list of the
// shown group's patterns with its remembered place per group, the preview
// box, the "Pattern" and "View" menus and patterns dropped on the page.
#include "engine/base/dialog.h"
#include "engine/base/long_operation.h"
#include "engine/base/progress.h"
#include "engine/base/file_names.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/document/manga_engine.h"
#include "engine/edit/edit_scopes.h"
#include "engine/image/tiff_file.h"
#include "engine/panels/scroll_bar_fit.h"

#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/pattern_data.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QUrl>
#include <algorithm>
#include <array>

#include "app/lang/translators.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/windows/form_move_item.h"
#include "app/windows/form_name.h"
#include "app/windows/form_texture_name.h"
#include "platform/os/file_dialogs.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/local_file_url.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/qt_strings.h"

namespace {

constexpr int kPatternsPanelHeight = 90;
constexpr int kPatternsPanelHeightSmall = 24;
// BrushStr messages.
constexpr int kSameNameExists = 11;   // moving onto a taken name
constexpr int kNameExists = 14;       // renaming onto a taken name
constexpr int kDuplicated = 19;       // adding a taken name
constexpr int kPatternUnsupported = 20;
constexpr int kPatternDeleteQuestion = 21;
constexpr int kPatternFormat = 22;
constexpr int kPatternTooLarge = 24;
constexpr int kPatternNotCopied = 26;
constexpr int kInvalidName = 0;       // TextureNameStr
constexpr int kMainStrTiffKind = 49;  // MainStr

// The page's own wording, where the message tables have none.
constexpr neet::TMessageRow kTexts[] = {
    {0, {L"パターンを削除できませんでした。", L"The pattern could not be deleted.", L"无法删除图案。"}},
    {1, {L"パターンの名前を変更できませんでした。", L"The pattern could not be renamed.", L"无法重命名图案。"}},
    {2, {L"パターンを移動できませんでした。", L"The pattern could not be moved.", L"无法移动图案。"}},
    {3, {L"パターンフォルダを作成できませんでした。", L"The pattern folder could not be created.", L"无法创建图案文件夹。"}},
};
constexpr int kNotDeleted = 0;
constexpr int kNotRenamed = 1;
constexpr int kNotMoved = 2;
constexpr int kNotCreated = 3;

std::wstring Text(int id) { return neet::MessageText(kTexts, id, neet::SLocale()); }

// Decodes a picture to be added. One beyond the size limits is always said
// so (passed over in silence, nothing would tell the user why no pattern
// came); one that cannot be read at all only when `unsupported` asks.
bool OpenToAdd(QWidget* owner, neet::CImage32& image, const std::wstring& path, bool unsupported) {
  bool tooLarge = false;
  if (PatternLibrary::OpenImage(&image, path, &tooLarge)) return true;
  // A TIFF of a kind not read is said so as well: the file is sound, and
  // its kind is what keeps it out.
  const std::wstring ext = neet::LowerFileExt(path);
  if ((ext == L".tif" || ext == L".tiff") && neet::TiffKindUnsupported(path)) {
    neet::ShowDialog(owner, MainStr(kMainStrTiffKind) + L"\n\n" + neet::GetFileName(path), neet::DT_EXCLAMATION,
                     neet::DB_OK);
    return false;
  }
  if (tooLarge || unsupported)
    neet::ShowDialog(owner, BrushStr(tooLarge ? kPatternTooLarge : kPatternUnsupported) + L"\n\n" + neet::GetFileName(path),
                     neet::DT_EXCLAMATION, neet::DB_OK);
  return false;
}

// The remembered places follow their groups by name: a new group may be
// listed before older ones, which then move down the list.
void FollowGroups(std::array<TFormBrush::PatternSlot, TFormBrush::kPatternSlots>& slots,
                  const std::vector<std::wstring>& before, const std::vector<std::wstring>& after) {
  std::array<TFormBrush::PatternSlot, TFormBrush::kPatternSlots> moved{};
  for (size_t i = 0; i < after.size() && i < moved.size(); ++i) {
    const size_t was = size_t(std::find(before.begin(), before.end(), after[i]) - before.begin());
    if (was < before.size() && was < slots.size()) moved[i] = slots[was];
  }
  slots = moved;
}

}  // namespace

TFormTextureName* TFormBrush::TextureNameDialog() {
  if (!textureName_) {
    textureName_ = std::make_unique<TFormTextureName>(parentWidget());
    // Made after the start-up translation: its captions follow now.
    if (FormBrush == this) TranslateTextureName();
  }
  return textureName_.get();
}

TFormMoveItem* TFormBrush::MoveItemDialog() {
  if (!moveItem_) {
    moveItem_ = std::make_unique<TFormMoveItem>(parentWidget());
    if (FormBrush == this) TranslateMoveItem();
  }
  return moveItem_.get();
}

void TFormBrush::ListUpTextureFolder(bool defaults) {
  if (!patterns_) return;
  patterns_->ListUpTextureFolder(defaults);
  comboBoxPattern_->clear();
  for (const std::wstring& name : patterns_->Groups()) comboBoxPattern_->addItem(neet::ToQString(name));
}

void TFormBrush::ListUpTexture(int g) {
  if (!patterns_) return;
  neet::CWaitCursorScope wait;
  if (!patterns_->ListUpTexture(g, textures_)) return;
  textureView_.SetActiveIndex(textures_.empty() ? -1 : 0);
}

void TFormBrush::ListUpTexture() { ListUpTexture(comboBoxPattern_->currentIndex()); }

std::wstring TFormBrush::TextureFolder(int g) const { return patterns_ ? patterns_->TextureFolder(g) : std::wstring(); }

void TFormBrush::ComboBoxPatternSelect() {
  const int g = comboBoxPattern_->currentIndex();
  if (g < 0) return;
  ListUpTexture(g);
  // Groups past the remembered ones open at their first pattern.
  const PatternSlot slot = g < kPatternSlots ? slots_[size_t(g)] : PatternSlot{};
  textureView_.SetActiveIndex(slot.active);
  FormResize();
  neet::ForceSetScrollBar(listHost_->VScrollBar(), slot.scroll);
  UpdateView();
  UpdateTextureCursor();
}

void TFormBrush::UpdatePatternListState() {
  const int g = comboBoxPattern_->currentIndex();
  if (page_ != 1 || g < 0 || g >= kPatternSlots) return;
  slots_[size_t(g)] = PatternSlot{textureView_.ActiveIndex(), listHost_->VScrollBar()->Position()};
}

void TFormBrush::UpdateTextureCursor() {
  const int active = textureView_.ActiveIndex();
  const bool chosen = active >= 0 && size_t(active) < textures_.size();
  paintBoxPattern_->setCursor(chosen ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
}

void TFormBrush::FormUpdate2(int code) {
  if (code == 1) {
    neet::CWaitCursorScope wait;
    textureView_.UpdateTexturePreview();
    UpdateView();
    UpdateCaption();
  }
  // The active pattern pressed again opens the pattern paste.
  if (code == 2) PropPopupTexture();
}

void TFormBrush::UpdatePatternPanel() {
  const int height = patternPreview_ ? kPatternsPanelHeight : kPatternsPanelHeightSmall;
  panelPattern_->setFixedHeight(height);
  paintBoxPattern_->setVisible(patternPreview_);
  FormResize();
}

void TFormBrush::PatternItemClick() {
  const bool any = !textures_.empty();
  patternDeleteItem_->setEnabled(any);
  patternNameItem_->setEnabled(any);
  patternMoveItem_->setEnabled(any);
  DocumentWindow* document = MainForm ? MainForm->AC() : nullptr;
  const bool saved = document && document->Engine() &&
                     document->Engine()->Title() != neet::CMangaCore::kDefaultTitle;
  patternAddDocumentItem_->setEnabled(saved);
}

bool TFormBrush::AddTexture(const neet::CImage32& image, const std::wstring& path) {
  if (!patterns_) return false;
  neet::CTextureInfo added;
  const std::wstring name = neet::GetFileName(path);
  switch (patterns_->AddTexture(comboBoxPattern_->currentIndex(), image, path, added)) {
    case PatternLibrary::Result::done: break;
    case PatternLibrary::Result::exists:
      neet::ShowDialog(static_cast<QWidget*>(this), BrushStr(kDuplicated) + L"\n\n" + name, neet::DT_INFORMATION,
                       neet::DB_OK);
      return false;
    case PatternLibrary::Result::invalid:
    case PatternLibrary::Result::failed:
      neet::ShowDialog(static_cast<QWidget*>(this), BrushStr(kPatternNotCopied) + L"\n\n" + name, neet::DT_EXCLAMATION,
                       neet::DB_OK);
      return false;
  }
  PatternFileArrived(added.path);
  textures_.push_back(std::move(added));
  textureView_.SetActiveIndex(int(textures_.size()) - 1);
  return true;
}

void TFormBrush::PatternFileArrived(const std::wstring& path) {
  // The paste and the stamp keep the picture they loaded by its path; a
  // file added, renamed or moved to that path is another picture.
  if (pattern_ && (path == pattern_->Path() || path == pattern_->FailedPath())) pattern_->Forget();
}

void TFormBrush::TextureAddDialog() {
  platform::FileOpenRequest request;
  request.filter = BrushStr(kPatternFormat) + L" (*.bmp;*.png;*.jpg;*.psd)|*.bmp;*.png;*.jpeg;*.jpg;*.psd";
  request.multiple = false;
  std::vector<std::wstring> files;
  if (!platform::FileDialogs().OpenFiles(static_cast<QWidget*>(this), request, files) || files.empty()) return;
  neet::CImage32 image;
  if (OpenToAdd(static_cast<QWidget*>(this), image, files.front(), false)) AddTexture(image, files.front());
  textureView_.UpdateTexturePreview();
  FormResize();
  UpdatePatternListState();
}

void TFormBrush::PatternAddDocumentItemClick() {
  DocumentWindow* document = MainForm ? MainForm->AC() : nullptr;
  if (!document || !document->Engine()) return;
  const std::wstring path = document->Engine()->Title();
  neet::CImage32 image;
  if (OpenToAdd(static_cast<QWidget*>(this), image, path, true)) AddTexture(image, path);
  textureView_.UpdateTexturePreview();
  FormResize();
  UpdatePatternListState();
}

void TFormBrush::PatternMoveItemClick() {
  if (!patterns_) return;
  TFormMoveItem* dialog = MoveItemDialog();
  dialog->ComboBox()->clear();
  for (const std::wstring& name : patterns_->Groups()) dialog->ComboBox()->addItem(neet::ToQString(name));
  dialog->ComboBox()->setCurrentIndex(0);
  dialog->SetCurrentGroup(comboBoxPattern_->currentIndex());
  dialog->UpdateControl();
  if (dialog->ShowModal() == platform::kModalOk) MoveTexture(dialog->ComboBox()->currentIndex());
}

void TFormBrush::MoveTexture(int group) {
  const int active = textureView_.ActiveIndex();
  if (!patterns_ || active < 0 || size_t(active) >= textures_.size()) return;
  const std::wstring name = textures_[size_t(active)].name;
  switch (patterns_->MoveTexture(comboBoxPattern_->currentIndex(), name, group)) {
    case PatternLibrary::Result::done: PatternFileArrived(TextureFolder(group) + name); break;
    case PatternLibrary::Result::exists:
      neet::ShowDialog(static_cast<QWidget*>(this), BrushStr(kSameNameExists), neet::DT_EXCLAMATION, neet::DB_OK);
      return;
    case PatternLibrary::Result::invalid:
      neet::ShowDialog(static_cast<QWidget*>(this), BrushStr(kPatternNotCopied) + L"\n\n" + name, neet::DT_EXCLAMATION,
                       neet::DB_OK);
      return;
    case PatternLibrary::Result::failed:
      // The file system refused, or the file is gone: the list is read
      // again so that it shows what is on disk.
      neet::ShowDialog(static_cast<QWidget*>(this), Text(kNotMoved) + L"\n\n" + name, neet::DT_EXCLAMATION,
                       neet::DB_OK);
      break;
  }
  ListUpTexture();
  FormResize();
  UpdatePatternListState();
}

void TFormBrush::PatternNameItemClick() {
  const int active = textureView_.ActiveIndex();
  if (!patterns_ || active < 0 || size_t(active) >= textures_.size()) return;
  const std::wstring name = textures_[size_t(active)].name;
  const std::wstring ext = neet::GetFileExt(name);
  TFormTextureName* dialog = TextureNameDialog();
  dialog->EditName()->setText(neet::ToQString(name.substr(0, name.size() - ext.size())));
  dialog->SetPattern(neet::GetFileFolder(textures_[size_t(active)].path), ext);
  dialog->UpdateControl();
  if (dialog->ShowModal() != platform::kModalOk) return;
  const std::wstring base = dialog->EditName()->text().toStdWString();
  switch (patterns_->RenameTexture(comboBoxPattern_->currentIndex(), name, base)) {
    case PatternLibrary::Result::done:
      PatternFileArrived(TextureFolder(comboBoxPattern_->currentIndex()) + base + ext);
      break;
    case PatternLibrary::Result::exists:
      neet::ShowDialog(static_cast<QWidget*>(this), BrushStr(kNameExists), neet::DT_EXCLAMATION, neet::DB_OK);
      return;
    case PatternLibrary::Result::invalid:
      neet::ShowDialog(static_cast<QWidget*>(this), TextureNameStr(kInvalidName) + L"\n\n" + base + ext,
                       neet::DT_EXCLAMATION, neet::DB_OK);
      return;
    case PatternLibrary::Result::failed:
      // The name was fine; the file system refused, or the file is gone.
      // The list is read again so that it shows what is on disk.
      neet::ShowDialog(static_cast<QWidget*>(this), Text(kNotRenamed) + L"\n\n" + name, neet::DT_EXCLAMATION,
                       neet::DB_OK);
      break;
  }
  ListUpTexture();
  FormResize();
  UpdateTextureCursor();
}

void TFormBrush::PatternFolderOpenItemClick() {
  const std::wstring folder = TextureFolder(comboBoxPattern_->currentIndex());
  // Without a file manager nothing opens, and nothing is said.
  if (!folder.empty()) QDesktopServices::openUrl(neet::LocalFileUrl(folder));
}

void TFormBrush::PatternFolderCreateItemClick() {
  if (!FormName || !patterns_) return;
  FormName->EditName()->setText(QStringLiteral("Folder"));
  if (FormName->ShowModal() != platform::kModalOk) return;
  const std::wstring name = FormName->EditName()->text().toStdWString();
  if (!patterns_->CreateTextureFolder(name, true)) {
    // A good name the file system refused (a file of that name, a folder
    // that cannot be written) is no invalid name.
    const std::wstring why = PatternLibrary::IsGroupName(name) ? Text(kNotCreated) : TextureNameStr(kInvalidName);
    neet::ShowDialog(static_cast<QWidget*>(this), why + L"\n\n" + name, neet::DT_EXCLAMATION, neet::DB_OK);
    return;
  }
  const std::vector<std::wstring> before = patterns_->Groups();
  ListUpTextureFolder(false);
  FollowGroups(slots_, before, patterns_->Groups());
  int index = 0;
  const auto& groups = patterns_->Groups();
  for (size_t i = 0; i < groups.size(); ++i)
    if (groups[i] == name) index = int(i);
  ListUpTexture(index);
  comboBoxPattern_->setCurrentIndex(index);
  FormResize();
}

void TFormBrush::PatternDeleteItemClick() {
  const int g = comboBoxPattern_->currentIndex();
  const int active = textureView_.ActiveIndex();
  if (!patterns_ || g < 0 || active < 0 || size_t(active) >= textures_.size()) return;
  const std::wstring name = textures_[size_t(active)].name;
  if (neet::ShowDialog(static_cast<QWidget*>(this), BrushStr(kPatternDeleteQuestion) + L"\n\n" + name, neet::DT_INFORMATION,
                       neet::DB_OKCANCEL) != neet::DR_OK)
    return;
  if (!patterns_->DeleteTexture(g, name)) {
    // The file is still there, so its record stays.
    neet::ShowDialog(static_cast<QWidget*>(this), Text(kNotDeleted) + L"\n\n" + name, neet::DT_EXCLAMATION,
                     neet::DB_OK);
    return;
  }
  textures_.erase(textures_.begin() + active);
  // The same index now names the following pattern.
  textureView_.SetActiveIndex(size_t(active) < textures_.size() ? active : (textures_.empty() ? -1 : 0));
  textureView_.UpdateTexturePreview();
  FormResize();
  UpdatePatternListState();
}

void TFormBrush::DropPatterns(const std::vector<std::wstring>& paths) {
  const auto addAll = [&](neet::ProgressCallback callback) {
    for (size_t i = 0; i < paths.size(); ++i) {
      neet::CImage32 image;
      if (OpenToAdd(static_cast<QWidget*>(this), image, paths[i], false)) AddTexture(image, paths[i]);
      if (callback) neet::CallbackPercent(callback, int32_t(i + 1), int32_t(paths.size()));
    }
  };
  if (paths.size() >= 2) {
    neet::CProgressScope progress(false);
    addAll(neet::MangaCallback());
  } else {
    neet::CWaitCursorScope wait;
    addAll(nullptr);
  }
  textureView_.UpdateTexturePreview();
  FormResize();
  UpdatePatternListState();
}
