#pragma once
// The system clipboard as the engine sees it: a set of items, each a MIME
// type with its bytes, published together and replacing what was there.
// The window side installs its implementation at start-up; until then (and
// in engine tests) an in-memory clipboard answers.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct ClipboardItem {
  std::string mime;
  std::string bytes;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the whole content by the items; false when the clipboard
  // cannot take them.
  virtual bool Publish(const std::vector<ClipboardItem>& items) = 0;
  // Adds (or replaces) one item of the content this program published last;
  // false, adding nothing, when another program has replaced it since.
  virtual bool AddToOwn(const ClipboardItem& item) = 0;
  virtual bool Has(const std::string& mime) = 0;
  // The item's bytes; false when it is absent or larger than limit bytes.
  virtual bool Read(const std::string& mime, size_t limit, std::string& bytes) = 0;
  // Empties the clipboard.
  virtual void Clear() = 0;
};

// An in-memory clipboard: the headless default and the engine tests'.
// Replace() stands for another program taking the clipboard over; like
// Publish() it is false, keeping what was held, when memory runs out for
// the copy of the items.
class MemoryClipboard final : public Clipboard {
 public:
  bool Publish(const std::vector<ClipboardItem>& items) override;
  bool AddToOwn(const ClipboardItem& item) override;
  bool Has(const std::string& mime) override;
  bool Read(const std::string& mime, size_t limit, std::string& bytes) override;
  void Clear() override;
  bool Replace(const std::vector<ClipboardItem>& items);

 private:
  std::map<std::string, std::string> items_;
  bool own_ = false;
};

Clipboard& ClipboardService();
// Installs the window side's clipboard (not owned); nullptr restores the
// in-memory one.
void InstallClipboard(Clipboard* clipboard);

}  // namespace platform
