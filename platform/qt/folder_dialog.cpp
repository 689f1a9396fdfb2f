/*
 * Shows Qt's directory chooser, with no starting folder given, and returns the choice as a wide
 * string.
 */
#include "platform/qt/folder_dialog.h"

#include <QFileDialog>

#include "engine/base/file_names.h"

namespace neet {

std::wstring CFolderDialog::GetPath(QWidget* owner) {
  const QString folder = QFileDialog::getExistingDirectory(owner, QStringLiteral("フォルダを選択してください"), QString(),
                                                           QFileDialog::ShowDirsOnly);
  // Leaves before the delimiter is added, so a cancel stays empty.
  if (folder.isEmpty()) return {};
  return AddFolderDelimiter(folder.toStdWString());
}

}  // namespace neet
