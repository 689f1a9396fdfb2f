#include "platform/qt/qt_file_dialogs.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

namespace platform {
namespace {

void SetFilters(QFileDialog& dialog, const QStringList& filters, int index) {
  if (filters.isEmpty()) return;
  dialog.setNameFilters(filters);
  if (index >= 1 && index <= filters.size()) dialog.selectNameFilter(filters[index - 1]);
}

// The one plain suffix of a name filter ("PNG (*.png)" gives "png"); empty
// when it has several patterns or wildcards in the suffix.
QString FilterSuffix(const QString& filter) {
  const qsizetype open = filter.lastIndexOf(u'(');
  const qsizetype close = filter.lastIndexOf(u')');
  if (open < 0 || close < open) return {};
  const QString patterns = filter.mid(open + 1, close - open - 1).trimmed();
  if (!patterns.startsWith(QStringLiteral("*.")) || patterns.contains(u' ')) return {};
  const QString suffix = patterns.mid(2);
  if (suffix.isEmpty() || suffix.contains(u'*') || suffix.contains(u'?')) return {};
  return suffix;
}

// Qt's save dialog whose suffix for a name typed without one is that of
// the filter selected when the user confirms, since the user picks a format
// by it ("page" under PNG is page.png). The request's default stands for
// filters without one plain suffix; without a default nothing is added.
class SaveDialog final : public QFileDialog {
 public:
  SaveDialog(QWidget* owner, QString fallback) : QFileDialog(owner), fallback_(std::move(fallback)) {
    setDefaultSuffix(fallback_);
  }

 protected:
  // Qt adds the suffix before its overwrite question, so the question is
  // asked about the name that will be written.
  void accept() override {
    if (!fallback_.isEmpty()) {
      const QString suffix = FilterSuffix(selectedNameFilter());
      setDefaultSuffix(suffix.isEmpty() ? fallback_ : suffix);
      // Qt keeps the file that a bare name matched under the earlier suffix
      // selected (page.zrp when the dialog opened on .zrp) and answers
      // with it after another filter is picked; the typed name with the
      // chosen suffix is what was meant.
      const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      const QString typed = edit ? edit->text().trimmed() : QString();
      if (!typed.isEmpty() && !typed.contains(u'.') && !typed.contains(u'/') && !typed.contains(u'"'))
        selectFile(typed + u'.' + defaultSuffix());
    }
    QFileDialog::accept();
  }

 private:
  QString fallback_;
};

int ChosenFilter(const QFileDialog& dialog, const QStringList& filters, int before) {
  const qsizetype at = filters.indexOf(dialog.selectedNameFilter());
  return at >= 0 ? int(at) + 1 : before;
}

void Prepare(QFileDialog& dialog, const std::wstring& title, const std::wstring& folder) {
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (!title.empty()) dialog.setWindowTitle(QString::fromStdWString(title));
  if (!folder.empty()) dialog.setDirectory(QString::fromStdWString(folder));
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

}  // namespace

QStringList QtNameFilters(const std::wstring& filter) {
  const QStringList parts = QString::fromStdWString(filter).split(u'|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
    for (QString& p : patterns) p = p.trimmed();
    patterns.removeAll(QString());
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    filters << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(u' ') + u')';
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
