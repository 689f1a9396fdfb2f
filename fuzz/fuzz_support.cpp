#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/text_encoding.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

namespace {

namespace fs = std::filesystem;

// The private folder of this process (mkdtemp, 0700), removed at exit. The
// path is never destroyed: the exit handler runs after the destructors of
// statics made later than its registration, and would otherwise read a
// destroyed path and remove nothing.
const fs::path& Folder() {
  static const fs::path* const folder = [] {
    std::string pattern = (fs::temp_directory_path() / "zarnip-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return new fs::path();
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(Folder(), ignored);
    });
    return new fs::path(pattern);
  }();
  return *folder;
}

// A path in the private folder; empty when there is none.
std::wstring ScratchPath(const char* name) {
  if (Folder().empty()) return std::wstring();
  return utf8_to_unicode((Folder() / name).string());
}

}  // namespace

std::string FileBytes(const std::wstring& path) {
  std::ifstream in(unicode_to_utf8(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::wstring InputFile(const uint8_t* data, size_t size) { return InputFile("input", data, size); }

std::wstring ScratchFolder() { return Folder().empty() ? std::wstring() : utf8_to_unicode(Folder().string() + "/"); }

std::wstring InputFile(const char* name, const uint8_t* data, size_t size) {
  const std::wstring path = ScratchPath(name);
  std::ofstream out(unicode_to_utf8(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  out.close();
  return out ? path : std::wstring();
}

bool MakePattern(CImageTile32& image, int w, int h) {
  if (!image.Resize(w, h)) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image.PixelSet(x, y, TBpp32{uint8_t(x * 19), uint8_t(y * 31), uint8_t(x * y), uint8_t(255 - x * 7)});
  return true;
}

bool MakePattern(CImageTile8& image, int w, int h) {
  if (!image.Resize(w, h)) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.PixelSet(x, y, TBpp8(uint8_t(x * 37 + y * 11)));
  return true;
}

bool MakePattern(CImageTile1& image, int w, int h) {
  if (!image.Resize(w, h)) return false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.PixelSet(x, y, TBpp1(uint8_t((x + y) & 1)));
  return true;
}

void AddWrittenSeed(std::vector<std::string>& seeds, const std::function<bool(const std::wstring& path)>& write) {
  const std::wstring path = ScratchPath("seed");
  if (!path.empty() && write(path)) seeds.push_back(FileBytes(path));
}


}  // namespace neet::fuzz

// libFuzzer calls this before it reads its corpus folders: every folder
// named on the command line that is still empty receives the target's
// seeds, so that a fresh run starts from inputs that reach the readers'
// depths.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  namespace fs = std::filesystem;
  for (int i = 1; i < *argc; ++i) {
    const char* arg = (*argv)[i];
    std::error_code error;
    if (arg[0] == '-' || !fs::is_directory(arg, error) || !fs::is_empty(arg, error)) continue;
    int n = 0;
    for (const std::string& seed : neet::fuzz::FuzzSeeds()) {
      const fs::path file = fs::path(arg) / ("seed-" + std::to_string(n++));
      std::ofstream(file, std::ios::binary).write(seed.data(), std::streamsize(seed.size()));
    }
  }
  return 0;
}
