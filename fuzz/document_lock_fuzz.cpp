// The two files of document locking: the list of lock files this
// installation made ("lock.xml" in the settings folder, read at every lock,
// release and start) and a lock file beside a document (read when the
// document is opened, and written by whoever else has it open). The first
// byte picks which; the rest is the file.
#include "engine/base/document_lock.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  const std::wstring folder = ScratchFolder();
  if (folder.empty()) return seeds;
  CLockInfo lock;
  const std::vector<std::wstring> list = {L"/home/u/page.zri.lock", L"/mnt/share/\x6f22\x5b57 & <ok>.zri.lock", L""};
  if (lock.SaveLockList(folder, list)) seeds.push_back('\0' + FileBytes(folder + L"lock.xml"));
  // Entries naming the process that took them, as this program writes them.
  seeds.push_back(std::string("\0<Files><File name=\"/a.zri.lock\" process=\"4711\"/><File name=\"/b.lock\" process=\"-1\"/></Files>", 92));
  seeds.push_back(std::string("\1u\0s\0e\0r\0", 9));
  seeds.push_back(std::string("\1\x3d\xd8\x00\xde", 5));  // one character outside the basic plane
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  if (size < 1) return 0;
  const std::wstring folder = fuzz::ScratchFolder();
  if (folder.empty()) return 0;
  CLockInfo lock;
  if (data[0] % 2 == 0) {
    if (fuzz::InputFile("lock.xml", data + 1, size - 1).empty()) return 0;
    std::vector<std::wstring> list;
    lock.GetLockList(folder, list);
    // What was read is written back as the same list.
    if (!lock.SaveLockList(folder, list)) return 0;
    std::vector<std::wstring> again;
    lock.GetLockList(folder, again);
    if (again != list) __builtin_trap();
  } else {
    if (fuzz::InputFile("page.zri.lock", data + 1, size - 1).empty()) return 0;
    std::wstring user;
    lock.ReadLockUser(folder + L"page.zri", user);
  }
  return 0;
}
