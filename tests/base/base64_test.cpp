/*
 * Checks Base64 encoding and decoding against fixed pairs, odd spacing, malformed text and a
 * random round trip. Two helpers adapt the pointer-and-length functions to strings, so payloads
 * may hold any byte.
 */
#include "engine/base/base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace neet {
namespace {

std::string Encode(const std::string& s) {
  return EncodeBase64(s.data(), static_cast<int32_t>(s.size()));
}

bool Decode(const std::string& text, std::string& out) {
  // The leading 0xaa would show up in the result if decoding appended to the vector instead of
  // replacing its content.
  std::vector<uint8_t> bytes{0xaa};
  if (!DecodeBase64(text.data(), static_cast<int32_t>(text.size()), bytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

// RFC 4648 section 10 test vectors, both ways.
TEST(Base64, StandardVectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"Man", "TWFu"}, {"M", "TQ=="},
      {std::string("\xfb\xff\xbf", 3), "+/+/"},
  };
  for (const auto& [plain, text] : cases) {
    EXPECT_EQ(Encode(plain), text);
    std::string back;
    ASSERT_TRUE(Decode(text, back)) << text;
    EXPECT_EQ(back, plain);
  }
  // Empty data encodes to empty text, but the decoder refuses empty text, so this case cannot join
  // the two-way table above.
  EXPECT_EQ(Encode(""), "");
}

TEST(Base64, SkipsWhiteSpace) {
  std::string out;
  ASSERT_TRUE(Decode("Zm9v\r\nYmFy\n", out));
  EXPECT_EQ(out, "foobar");
  ASSERT_TRUE(Decode(" T Q = = ", out));
  EXPECT_EQ(out, "M");
}

TEST(Base64, RejectsBadTextAndLeavesOutputAlone) {
  // Among these are a missing pad character, data after the padding, a lone character with three
  // pads, and '-', which belongs to the URL variant of the alphabet.
  for (const char* bad : {"TQ=", "", "TWF", "TW*u", "TQ==TWFu", "T===", "TWFuT", "=QQQ", "TW-u"}) {
    std::vector<uint8_t> out{0xaa};
    EXPECT_FALSE(DecodeBase64(bad, static_cast<int32_t>(std::strlen(bad)), out)) << bad;
    EXPECT_EQ(out, std::vector<uint8_t>{0xaa}) << bad;
  }
}

TEST(Base64, RoundTripsRandomData) { EXPECT_TRUE(Base64Test(200)); }

}  // namespace
}  // namespace neet
