#pragma once
// A clipboard that refuses every new content, as the system's may when a
// picture's forms cannot be made, while it keeps what it held before; it
// takes the place of the program's clipboard for its lifetime.
#include "platform/os/clipboard.h"

namespace testing_support {

class RefusingClipboard final : public platform::Clipboard {
 public:
  // The one item (mime, bytes) is what it holds while it refuses.
  RefusingClipboard(const std::string& mime, const std::string& bytes) {
    memory_.Replace({{mime, bytes}});
    platform::InstallClipboard(this);
  }
  ~RefusingClipboard() override { platform::InstallClipboard(nullptr); }
  RefusingClipboard(const RefusingClipboard&) = delete;
  RefusingClipboard& operator=(const RefusingClipboard&) = delete;

  bool Publish(const std::vector<platform::ClipboardItem>&) override { return false; }
  bool AddToOwn(const platform::ClipboardItem&) override { return false; }
  bool Has(const std::string& mime) override { return memory_.Has(mime); }
  bool Read(const std::string& mime, size_t limit, std::string& bytes) override {
    return memory_.Read(mime, limit, bytes);
  }
  void Clear() override {}

 private:
  platform::MemoryClipboard memory_;
};

}  // namespace testing_support
