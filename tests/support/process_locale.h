#pragma once
// Sets the C library's locale (one category or LC_ALL) for one test and
// restores the one before it afterwards. Installed() is false when the
// locale is not on the machine; nothing is changed then.
#include <clocale>
#include <string>

namespace testing_support {

class ProcessLocale {
 public:
  ProcessLocale(int category, const char* name) : category_(category) {
    const char* before = std::setlocale(category, nullptr);
    saved_ = before ? before : "C";
    installed_ = std::setlocale(category, name) != nullptr;
  }
  ~ProcessLocale() { std::setlocale(category_, saved_.c_str()); }
  ProcessLocale(const ProcessLocale&) = delete;
  ProcessLocale& operator=(const ProcessLocale&) = delete;

  bool Installed() const { return installed_; }

 private:
  int category_;
  std::string saved_;
  bool installed_ = false;
};

}  // namespace testing_support
