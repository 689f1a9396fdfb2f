#include "platform/qt/qt_clipboard.h"

#include <memory>
#include <new>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

namespace {

QClipboard* System() { return QGuiApplication::clipboard(); }

QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }

}  // namespace

bool QtClipboard::Publish(const std::vector<ClipboardItem>& items) {
  QClipboard* clipboard = System();
  if (!clipboard) return false;
  // A page's picture is copied once more into Qt's own bytes: when memory
  // runs out for them the copy fails, and the clipboard keeps what it held,
  // instead of the error ending the program.
  std::unique_ptr<QMimeData> data;
  try {
    data = std::make_unique<QMimeData>();
    for (const ClipboardItem& item : items) data->setData(QString::fromStdString(item.mime), Bytes(item.bytes));
  } catch (const std::bad_alloc&) {
    return false;
  }
  published_ = data.get();
  clipboard->setMimeData(data.release());
  return true;
}

bool QtClipboard::AddToOwn(const ClipboardItem& item) {
  QClipboard* clipboard = System();
  if (!clipboard || !published_ || clipboard->mimeData() != published_) return false;
  // Qt's clipboard holds our object: adding a format to it in place keeps
  // it ours without a second ownership change.
  const_cast<QMimeData*>(published_)->setData(QString::fromStdString(item.mime), Bytes(item.bytes));
  return true;
}

bool QtClipboard::Has(const std::string& mime) {
  QClipboard* clipboard = System();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  return data && data->hasFormat(QString::fromStdString(mime));
}

bool QtClipboard::Read(const std::string& mime, size_t limit, std::string& bytes) {
  QClipboard* clipboard = System();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  const QString type = QString::fromStdString(mime);
  if (!data || !data->hasFormat(type)) return false;
  const QByteArray content = data->data(type);
  if (size_t(content.size()) > limit) return false;
  bytes.assign(content.constData(), size_t(content.size()));
  return true;
}

void QtClipboard::Clear() {
  if (QClipboard* clipboard = System()) clipboard->clear();
  published_ = nullptr;
}

}  // namespace platform
