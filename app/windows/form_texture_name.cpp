#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/file_ops.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"

#include "app/windows/form_texture_name.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "platform/qt/qt_strings.h"
#include "platform/qt/name_field.h"

namespace {
constexpr int kInvalid = 0;  // "Invalid file name"
constexpr int kExists = 1;   // "The file name exists"
}  // namespace

TFormTextureName::TFormTextureName(QWidget* parent) : ValueDialog(parent, false) {
  setObjectName(QStringLiteral("FormTextureName"));
  setWindowTitle(QStringLiteral("パターン名の編集"));
  setFixedSize(188, 97);
  editName_ = new QLineEdit(this);
  editName_->setObjectName(QStringLiteral("EditName"));
  editName_->setGeometry(8, 16, 137, 21);
  platform::MakeNameField(editName_);
  editName_->installEventFilter(this);
  // A name pasted, cut or dropped with the mouse changes no key: it is
  // checked at once too, so that OK never stays on for a refused name.
  connect(editName_, &QLineEdit::textEdited, this, [this] { UpdateControl(); });
  labelExt_ = Caption(this, "LabelExt", QString(), 150, 19);
  PlaceButtons(14, 46);
  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("StatusBar"));
  statusBar_->setSizeGripEnabled(false);
  statusBar_->setGeometry(0, 77, 188, 20);
}

std::wstring TFormTextureName::Str(int n) { return TextureNameStr(n); }

QString TFormTextureName::NStr(int n) {
  std::wstring text = Str(n);
  neet::SReplace(text);
  return neet::ToQString(text);
}

void TFormTextureName::SetPattern(const std::wstring& folder, const std::wstring& ext) {
  folder_ = folder;
  ext_ = ext;
  labelExt_->setText(neet::ToQString(ext));
  labelExt_->adjustSize();
}

void TFormTextureName::UpdateControl() {
  const std::wstring name = editName_->text().toStdWString();
  // A good name must also stay a single file name with its extension.
  bool ok = neet::IsGoodFilename(name) && neet::IsBareFileName(name + ext_);
  QString message = ok ? QString() : NStr(kInvalid);
  if (folder_.empty()) {
    ok = false;
  } else if (ok && neet::IsFileExists(folder_ + name + ext_)) {
    message = NStr(kExists);
    ok = false;
  }
  BitBtnOk()->setEnabled(ok);
  if (statusBar_->currentMessage() != message) statusBar_->showMessage(message);
}

void TFormTextureName::OnActivate() { FocusAll(editName_); }

bool TFormTextureName::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editName_ && event->type() == QEvent::KeyRelease) UpdateControl();
  return ValueDialog::eventFilter(watched, event);
}
