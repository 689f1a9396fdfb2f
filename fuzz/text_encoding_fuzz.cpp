// Text conversions: the bytes read as UTF-8, CP932 and UTF-16LE, and the
// results encoded again. Decoding what was encoded from decoded text must
// give the same text back (the decoders replace what they cannot read, so
// their output always encodes). File names come back byte for byte, and
// the ones in UTF-8 read as UTF-8 text does.
#include <string_view>

#include "engine/base/text_encoding.h"
#include "fuzz/fuzz_target.h"
#include "platform/os/text_codec.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  return {"plain ASCII", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e \xf0\x9f\x8e\xa8", "\x93\xfa\x96\x7b\x8c\xea \xb1\xb2",
          std::string("a\0b\xff\xfe\xc0\x80\xed\xa0\x80", 9), std::string("A\0\x3d\xd8\xa8\xdf\x00\xd8", 8)};
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::wstring fromUtf8 = platform::DecodeUtf8(bytes);
  if (platform::DecodeUtf8(platform::EncodeUtf8(fromUtf8)) != fromUtf8) __builtin_trap();
  const std::wstring fileName = platform::DecodeFileName(bytes);
  if (platform::EncodeFileName(fileName) != bytes) __builtin_trap();
  if (platform::EncodeUtf8(fromUtf8) == bytes && fileName != fromUtf8) __builtin_trap();
  const std::wstring fromUtf16 = platform::DecodeUtf16LE(bytes);
  if (platform::DecodeUtf16LE(platform::EncodeUtf16LE(fromUtf16)) != fromUtf16) __builtin_trap();
  const std::wstring fromCp932 = platform::DecodeCp932(bytes);
  platform::EncodeCp932(fromCp932);
  platform::EncodeCp932(fromUtf8);
  platform::EncodeUtf16(fromCp932);

  const std::string text(bytes);
  sjis_to_utf8(text);
  utf8_to_sjis(text);
  sjis_to_unicode(text);
  utf8_to_unicode(text);
  unicode_to_sjis(fromUtf16);
  unicode_to_utf8(fromUtf16);
  mbs_to_utf16(text);
  utf16_to_mbs(fromUtf8);
  return 0;
}
