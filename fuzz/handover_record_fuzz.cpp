// The hand-over record a later start sends over the local socket: any
// bytes, read as the running program reads them.
#include "app/shell/single_instance.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  // A name that is not UTF-8 travels as lone surrogates; one beyond the
  // basic plane as a pair.
  for (const std::wstring& path : {std::wstring(L"/home/u/page.zri"), std::wstring(),
                                   L"/" + std::wstring(300, L'\x6f22'), std::wstring(L"/a/\xdcff\xdc80\x1f600.png")}) {
    const QByteArray record = handover::Record(path);
    seeds.emplace_back(record.constData(), record.size());
  }
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring path;
  const auto state = handover::ParseRecord(reinterpret_cast<const char*>(data), static_cast<qint64>(size), path);
  // A whole record's path fits the limit, ends at its first zero, and the
  // record written for it reads back as the same path.
  if (state == handover::RecordState::kComplete) {
    if (path.size() * 2 > handover::kMaxPathBytes) __builtin_trap();
    if (path.find(L'\0') != std::wstring::npos) __builtin_trap();
    const QByteArray again = handover::Record(path);
    std::wstring back;
    if (handover::ParseRecord(again.constData(), again.size(), back) != handover::RecordState::kComplete ||
        back != path)
      __builtin_trap();
  }
  return 0;
}
