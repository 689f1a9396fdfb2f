#pragma once
// The engine's clipboard on Qt's: one QMimeData per publish. The content
// counts as this program's while Qt's clipboard still holds the QMimeData
// published last (ownsClipboard() cannot tell under every platform plugin).
#include "platform/os/clipboard.h"

class QMimeData;

namespace platform {

class QtClipboard final : public Clipboard {
 public:
  bool Publish(const std::vector<ClipboardItem>& items) override;
  bool AddToOwn(const ClipboardItem& item) override;
  bool Has(const std::string& mime) override;
  bool Read(const std::string& mime, size_t limit, std::string& bytes) override;
  void Clear() override;

 private:
  // What Publish handed to Qt; Qt owns and may delete it, so it is only
  // compared, never dereferenced unless Qt still holds it.
  const QMimeData* published_ = nullptr;
};

}  // namespace platform
