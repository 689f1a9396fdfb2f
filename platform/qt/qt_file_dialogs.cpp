#include "platform/qt/qt_file_dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <utility>

#include "engine/base/dialog.h"
#include "engine/base/messages/messages_window.h"

namespace platform {
namespace {

void SetFilters(QFileDialog& dialog, const QStringList& filters, int index) {
  if (filters.isEmpty()) return;
  // The list shows each type as QtNameFilters wrote its text, without the
  // pattern group added for the matching.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilters(filters);
  if (index >= 1 && index <= filters.size()) dialog.selectNameFilter(filters[index - 1]);
}

// The name filter of the type selected. With the details hidden Qt
// answers with the text shown, the filter without its last group.
QString SelectedFilter(const QFileDialog& dialog) {
  const QString selected = dialog.selectedNameFilter();
  const QStringList filters = dialog.nameFilters();
  if (filters.contains(selected)) return selected;
  for (const QString& filter : filters)
    if (filter.startsWith(selected) && filter.indexOf(u'(', selected.size()) == selected.size() + 1) return filter;
  return selected;
}

// The patterns of a Qt name filter: "PNG (*.png)" gives "*.png".
QStringList FilterPatterns(const QString& filter) {
  const qsizetype open = filter.lastIndexOf(u'(');
  const qsizetype close = filter.lastIndexOf(u')');
  if (open < 0 || close < open) return {};
  return filter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
}

// The plain suffixes of a name filter, in its order ("JPEG (*.jpg *.jpeg)"
// gives "jpg", "jpeg"); patterns with wildcards in the suffix are left out.
QStringList FilterSuffixes(const QString& filter) {
  QStringList suffixes;
  for (const QString& pattern : FilterPatterns(filter)) {
    if (!pattern.startsWith(QStringLiteral("*."))) continue;
    const QString suffix = pattern.mid(2);
    if (!suffix.isEmpty() && !suffix.contains(u'*') && !suffix.contains(u'?') && !suffix.contains(u'.'))
      suffixes << suffix;
  }
  return suffixes;
}

bool MatchesAnyName(const QString& filter) {
  const QStringList patterns = FilterPatterns(filter);
  return patterns.contains(QStringLiteral("*")) || patterns.contains(QStringLiteral("*.*"));
}

bool HasSuffixOf(const QString& name, const QStringList& suffixes) {
  const QString suffix = QFileInfo(name).suffix();
  return !suffix.isEmpty() && suffixes.contains(suffix, Qt::CaseInsensitive);
}

// Qt's save dialog whose suffix for a name typed without one is that of
// the filter selected when the user confirms, since the user picks a format
// by it ("page" under PNG is page.png). The request's default stands for
// filters without a plain suffix; without a default nothing is added.
//
// A name that ends in a suffix of a listed type ("photo.jpeg" under JPEG,
// "page.png") is kept as typed, so a document is saved over its own file;
// any other name counts as bare, dots inside it ("ch1.p03") included.
class SaveDialog final : public QFileDialog {
 public:
  SaveDialog(QWidget* owner, QString fallback) : QFileDialog(owner), fallback_(std::move(fallback)) {
    setDefaultSuffix(fallback_);
  }

  // Picking a type makes Qt put the type's first suffix in place of the
  // typed one, even one of the same type (photo.jpeg turns photo.jpg,
  // another file) or the end of a dotted name (v1.2 turns v1.png). When
  // the pick did that, the name before it comes back.
  // Called once the dialog has its own widgets.
  void KeepSuffixOfPickedType() {
    auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    nameEdit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!types || !nameEdit_) return;
    connect(nameEdit_, &QLineEdit::textChanged, this,
            [this](const QString& text) { shownBefore_ = std::exchange(shown_, text); });
    connect(nameEdit_, &QLineEdit::textEdited, this, [this](const QString& text) { typed_ = text; });
    // Qt swaps the suffix on the type's activation, before this signal.
    connect(types, &QComboBox::textActivated, this, [this] {
      const QString now = nameEdit_->text();
      if (now != shown_ || now == typed_ || shownBefore_.isEmpty()) return;
      const QStringList suffixes = FilterSuffixes(SelectedFilter(*this));
      const QString before = shownBefore_;
      const QString suffix = QFileInfo(now).suffix();
      if (suffixes.isEmpty() || suffix != suffixes.front()) return;
      if (!HasSuffixOf(before, suffixes) && NamesAFormat(before)) return;
      if (now.chopped(suffix.size()) == before.chopped(QFileInfo(before).suffix().size()))
        nameEdit_->setText(before);
    });
  }

 protected:
  // Qt adds the suffix before its overwrite question, so the question is
  // asked about the name that will be written.
  void accept() override {
    // Qt takes a name of blanks as typed and saves "  .png", a file no
    // listing shows by name; it is refused as an empty name would be, and
    // the dialog stays open for another.
    if (const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
      const QString name = edit->text().section(u'/', -1);
      if (!name.isEmpty() && name.trimmed().isEmpty()) {
        neet::ShowDialog(this, TextureNameStr(0), neet::DT_EXCLAMATION, neet::DB_OK);
        return;
      }
    }
    if (!fallback_.isEmpty()) {
      const QStringList suffixes = FilterSuffixes(SelectedFilter(*this));
      setDefaultSuffix(suffixes.isEmpty() ? fallback_ : suffixes.front());
      // Qt keeps the file that a bare name matched under the earlier suffix
      // selected (page.zrp when the dialog opened on .zrp) and answers
      // with it after another filter is picked; the typed name with the
      // chosen suffix is what was meant.
      const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      QString typed = edit ? edit->text().trimmed() : QString();
      if (!typed.contains(u'/') && !typed.contains(u'"') && !NamesAFormat(typed)) {
        while (typed.endsWith(u'.')) typed.chop(1);
        if (!typed.isEmpty()) selectFile(typed + u'.' + ExistingSuffix(typed, suffixes));
      }
    }
    QFileDialog::accept();
  }

 private:
  // The name ends in the suffix of a listed type, which then decides the
  // format; dots inside a name ("ch1.p03", "v1.2") name none. Under a type
  // of any suffix every dotted name counts as one.
  bool NamesAFormat(const QString& name) const {
    if (QFileInfo(name).suffix().isEmpty()) return false;
    for (const QString& filter : nameFilters()) {
      if (MatchesAnyName(filter) || HasSuffixOf(name, FilterSuffixes(filter))) return true;
    }
    return false;
  }

  // The suffix of a file of the chosen format that the bare name already
  // names in the folder (the document's own "photo.jpeg" when "photo" is
  // kept), else the default one.
  QString ExistingSuffix(const QString& bare, const QStringList& suffixes) const {
    const QString prefix = bare + u'.';
    const QStringList names = directory().entryList(QDir::Files | QDir::Hidden);
    for (const QString& suffix : suffixes)
      for (const QString& name : names)
        if (name.size() == prefix.size() + suffix.size() && name.startsWith(prefix) &&
            name.endsWith(suffix, Qt::CaseInsensitive))
          return name.mid(prefix.size());
    return defaultSuffix();
  }

  QString fallback_;
  QLineEdit* nameEdit_ = nullptr;
  // The name shown, the one before it, and the last one the user typed.
  QString shown_;
  QString shownBefore_;
  QString typed_;
};

int ChosenFilter(const QFileDialog& dialog, const QStringList& filters, int before) {
  const qsizetype at = filters.indexOf(SelectedFilter(dialog));
  return at >= 0 ? int(at) + 1 : before;
}

// The folder, or when it is gone (its stick pulled, the folder renamed or
// deleted while the program ran) the nearest folder above it that is still
// there, where it can be found again; the home folder when only the root
// is. Given a missing folder, Qt's dialog shows the program's working
// folder instead.
QString ExistingFolder(const QString& folder) {
  const QString asked = QDir::cleanPath(folder);
  if (QFileInfo(asked).isDir()) return asked;
  QString dir = asked;
  while (QDir::isAbsolutePath(dir)) {
    const QString up = QFileInfo(dir).path();
    if (up == dir || QDir(up).isRoot()) break;
    if (QFileInfo(up).isDir()) return up;
    dir = up;
  }
  return QDir::homePath();
}

void Prepare(QFileDialog& dialog, const std::wstring& title, const std::wstring& folder) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (!title.empty()) dialog.setWindowTitle(QString::fromStdWString(title));
  if (!folder.empty()) dialog.setDirectory(ExistingFolder(QString::fromStdWString(folder)));
}

// A label beside the file list showing the picture of the file under the
// cursor, scaled down to fit.
void AddPreviewLabel(QFileDialog& dialog, FileOpenRequest& request) {
  constexpr int kPreviewSide = 200;
  auto* label = new QLabel(&dialog);
  label->setObjectName(QStringLiteral("previewPicture"));
  label->setFixedSize(kPreviewSide, kPreviewSide);
  label->setAlignment(Qt::AlignCenter);
  if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
    grid->addWidget(label, 1, grid->columnCount(), 1, 1);
  else if (dialog.layout())
    dialog.layout()->addWidget(label);
  QObject::connect(&dialog, &QFileDialog::currentChanged, label, [label, &request](const QString& path) {
    std::vector<uint32_t> pixels;
    int w = 0;
    int h = 0;
    if (!QFileInfo(path).isFile() || !request.previewPicture(path.toStdWString(), pixels, w, h) || w <= 0 ||
        h <= 0 || pixels.size() < size_t(w) * size_t(h)) {
      label->clear();
      return;
    }
    const QImage image(reinterpret_cast<const uchar*>(pixels.data()), w, h, w * 4, QImage::Format_ARGB32);
    label->setPixmap(QPixmap::fromImage(image.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio,
                                                     Qt::SmoothTransformation)));
  });
}

// The description ends in its own group of patterns ("PNG (*.png)",
// "Brush (*.bmp;*.png)"), written the way it is to be read.
bool ShowsItsPatterns(const QString& description) {
  if (!description.endsWith(u')')) return false;
  const qsizetype open = description.lastIndexOf(u'(');
  return open >= 0 && description.indexOf(u'*', open) > open;
}

}  // namespace

QStringList QtNameFilters(const std::wstring& filter) {
  const QStringList parts = QString::fromStdWString(filter).split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    patterns.removeAll(QString());
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    const QString group = QStringLiteral(" (") + patterns.join(u' ') + u')';
    const QString description = parts[i].trimmed();
    filters << (ShowsItsPatterns(description) ? description : description + group) + group;
  }
  return filters;
}

bool QtFileDialogs::OpenFiles(WindowHandle owner, FileOpenRequest& request, std::vector<std::wstring>& files) {
  QFileDialog dialog(static_cast<QWidget*>(owner));
  Prepare(dialog, request.title, request.initialFolder);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  const QStringList filters = QtNameFilters(request.filter);
  SetFilters(dialog, filters, request.filterIndex);
  if (request.preview) {
    QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [&request](const QString& path) {
      request.preview(QFileInfo(path).isFile() ? path.toStdWString() : std::wstring());
    });
  }
  if (request.previewPicture) AddPreviewLabel(dialog, request);
  if (dialog.exec() != QDialog::Accepted) return false;
  files.clear();
  for (const QString& path : dialog.selectedFiles()) files.push_back(path.toStdWString());
  request.filterIndex = ChosenFilter(dialog, filters, request.filterIndex);
  return !files.empty();
}

bool QtFileDialogs::SaveFile(WindowHandle owner, FileSaveRequest& request, std::wstring& path) {
  SaveDialog dialog(static_cast<QWidget*>(owner), QString::fromStdWString(request.defaultExt));
  Prepare(dialog, request.title, request.initialFolder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.KeepSuffixOfPickedType();
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
  const QStringList filters = QtNameFilters(request.filter);
  SetFilters(dialog, filters, request.filterIndex);
  if (!request.fileName.empty()) dialog.selectFile(QString::fromStdWString(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().front().toStdWString();
  request.filterIndex = ChosenFilter(dialog, filters, request.filterIndex);
  return true;
}

}  // namespace platform
