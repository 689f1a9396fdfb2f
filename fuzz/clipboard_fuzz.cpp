// What another program can put on the clipboard: a picture as a BMP or a
// PNG file, and a private record, through the readers that pasting and New
// via Clipboard use.
#include "engine/edit/clipboard.h"
#include "engine/edit/clipboard_dib.h"
#include "fuzz/fuzz_target.h"
#include "platform/os/clipboard.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  CImageTile32 colour;
  CImageTile8 grey;
  CImageTile1 mono;
  if (MakePattern(colour, 7, 5)) seeds.push_back(DibToBmpFile(GetGlobalHandle32(colour)));
  if (MakePattern(grey, 9, 3)) seeds.push_back(DibToBmpFile(GetGlobalHandle8(grey)));
  if (MakePattern(mono, 13, 4)) seeds.push_back(DibToBmpFile(GetGlobalHandle1(mono)));
  seeds.push_back(std::string("NEET\x64\x00\x00\x00\x03\x00\x00\x00xyz", 15));
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto& board = static_cast<platform::MemoryClipboard&>(platform::ClipboardService());
  board.Replace({{kMimeBmp, bytes}, {kMimeRecord, bytes}});
  CImage32 colour;
  CImage8 grey;
  CImage1 mono;
  int depth = 0;
  GetClipImage(&colour, &grey, &mono, &depth);
  // The size a refused picture is reported with, from its header alone.
  int64_t width = 0, height = 0;
  GetClipImageSize(&width, &height);
  // Another program's PNG, which New via Clipboard decodes whole.
  board.Replace({{kMimePng, bytes}});
  GetClipImageSize(&width, &height);
  GetClipImage(&colour, &grey, &mono, &depth);
  board.Replace({{kMimeBmp, bytes}, {kMimeRecord, bytes}});
  TClipboardHeader header;
  std::string payload;
  if (GetClipboardOwn(header, &payload) && payload.size() != size_t(header.size)) __builtin_trap();
  // Our own picture's road too: the record marks the BMP as ours.
  TClipboardHeader own;
  own.kind = kClipOwnBitmap;
  std::string record("NEET\x00\x00\xff\x00\x00\x00\x00\x00", 12);
  board.Replace({{kMimeBmp, bytes}, {kMimeRecord, record}});
  GetClipImage(&colour, &grey, &mono, &depth);
  return 0;
}
