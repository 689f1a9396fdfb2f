/*
 * Converts between wide strings of code points and UTF-8, file-name bytes, UTF-16 and CP932. The
 * Unicode forms are coded by hand: both UTF-8 decoders share DecodeUtf8Bytes, the encoders read
 * their input through ForEachCodePoint, and the little-endian UTF-16 pair adds byte order around
 * DecodeUtf16 and EncodeUtf16. CP932 goes through two process-wide iconv descriptors, each used
 * under its own mutex and reset before a conversion. Bad input is replaced rather than reported,
 * so callers get no error result.
 */
#include "platform/os/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// A byte of a file name that is not UTF-8, b, is held as U+DC00 + b.
constexpr char32_t kEscapedByte = 0xDC00;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// U+3042 takes the three-byte branch and gives E3 81 82.
void AppendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || IsSurrogate(c)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Wide strings built from UTF-16 elsewhere may still hold surrogate pairs as
// two elements; join them so that every encoder sees whole code points.
template <typename Fn>
void ForEachCodePoint(std::wstring_view text, Fn&& fn) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char32_t>(text[i]);
    // Only a high surrogate directly followed by a low one is joined. A lone one reaches fn
    // unchanged, which EncodeFileName needs to find its escaped bytes.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      char32_t lo = static_cast<char32_t>(text[i + 1]);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
        ++i;
      }
    }
    fn(c);
  }
}

// One iconv descriptor per direction, opened once; iconv descriptors carry
// state, so calls are serialised.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  // iconv_open reports failure as -1 cast to iconv_t, not as null.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }
  std::mutex& mutex() { return mutex_; }

 private:
  iconv_t cd_;
  std::mutex mutex_;
};

Iconv& Cp932ToUtf32() {
  // Naming the byte order keeps iconv from writing a byte order mark, which would otherwise appear
  // as an extra character.
  static Iconv conv("UTF-32LE", "CP932");
  return conv;
}

Iconv& Utf32ToCp932() {
  static Iconv conv("CP932", "UTF-32LE");
  return conv;
}

}  // namespace

namespace {

// The UTF-8 decoder of both forms: each byte of a sequence that is not valid
// UTF-8 becomes U+FFFD, or with escapeBytes the lone low surrogate
// U+DC00 + byte, which no valid UTF-8 decodes to.
std::wstring DecodeUtf8Bytes(std::string_view s, bool escapeBytes) {
  std::wstring out;
  // Each element written uses up at least one byte, so the byte count is an upper bound.
  out.reserve(s.size());
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  // The k bytes from i that do not make a character.
  auto bad = [&](size_t i, size_t k) {
    // The plain form writes one U+FFFD for the whole run of k bytes; the escaping form must keep
    // every byte to be reversible.
    if (!escapeBytes) {
      out.push_back(kReplacement);
      return;
    }
    for (size_t j = i; j < i + k; ++j) out.push_back(static_cast<wchar_t>(kEscapedByte + p[j]));
  };
  size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int len;
    char32_t c;
    // The smallest value that needs this length; anything below it is an overlong form, such as C0
    // 80 for zero.
    char32_t min;
    if ((b & 0xE0) == 0xC0) {
      len = 2; c = b & 0x1F; min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      len = 3; c = b & 0x0F; min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      len = 4; c = b & 0x07; min = 0x10000;
    } else {
      // A continuation byte or F8..FF cannot start a sequence.
      bad(i, 1);
      ++i;
      continue;
    }
    int k = 1;
    // k counts the bytes accepted so far, lead byte included. For E3 81 41 it stops at 2, so E3 81
    // is bad and 41 is decoded afresh as 'A'.
    for (; k < len && i + k < n && (p[i + k] & 0xC0) == 0x80; ++k) c = (c << 6) | (p[i + k] & 0x3F);
    if (k < len) {
      // Truncated sequence: replace what was consumed, resume at the byte that broke it.
      bad(i, static_cast<size_t>(k));
      i += k;
      continue;
    }
    // Refusing encoded surrogates also keeps file names reversible: ED B2 80 would otherwise
    // decode to U+DC80, which EncodeFileName writes as the single byte 80.
    if (c < min || c > 0x10FFFF || IsSurrogate(c)) {
      bad(i, static_cast<size_t>(len));
    } else {
      out.push_back(static_cast<wchar_t>(c));
    }
    i += len;
  }
  return out;
}

}  // namespace

std::wstring DecodeUtf8(std::string_view s) { return DecodeUtf8Bytes(s, false); }

std::string EncodeUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t c) { AppendUtf8(out, c); });
  return out;
}

std::wstring DecodeFileName(std::string_view bytes) { return DecodeUtf8Bytes(bytes, true); }

std::string EncodeFileName(std::wstring_view name) {
  std::string out;
  out.reserve(name.size());
  ForEachCodePoint(name, [&](char32_t c) {
    // Escapes start at 0x80 because the decoder takes lower bytes as characters. U+DCE9 goes back
    // to the byte E9; other lone surrogates become U+FFFD in AppendUtf8.
    if (c >= kEscapedByte + 0x80 && c <= kEscapedByte + 0xFF) {
      out.push_back(static_cast<char>(c - kEscapedByte));
    } else {
      AppendUtf8(out, c);
    }
  });
  return out;
}

std::wstring DecodeUtf16(std::u16string_view u) {
  std::wstring out;
  out.reserve(u.size());
  for (size_t i = 0; i < u.size(); ++i) {
    char32_t c = u[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00);
      ++i;
    } else if (IsSurrogate(c)) {
      // A surrogate without its partner is replaced here, so the result holds no surrogates.
      c = kReplacement;
    }
    out.push_back(static_cast<wchar_t>(c));
  }
  return out;
}

std::u16string EncodeUtf16(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  ForEachCodePoint(text, [&](char32_t c) {
    if (c > 0x10FFFF || IsSurrogate(c)) c = kReplacement;
    if (c >= 0x10000) {
      // The remaining 20 bits are split into ten for each half of the pair.
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  });
  return out;
}

std::wstring DecodeUtf16LE(std::string_view bytes) {
  // The division leaves out an odd last byte, which is accounted for after decoding.
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    // Going through unsigned char stops a byte of 0x80 or more from sign-extending into the other
    // half of the unit.
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  std::wstring out = DecodeUtf16(units);
  if (bytes.size() % 2) out.push_back(kReplacement);  // a dangling half unit
  return out;
}

std::string EncodeUtf16LE(std::wstring_view text) {
  std::u16string units = EncodeUtf16(text);
  std::string out(units.size() * 2, '\0');
  for (size_t i = 0; i < units.size(); ++i) {
    out[2 * i] = static_cast<char>(units[i] & 0xFF);
    out[2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
  return out;
}

std::wstring DecodeCp932(std::string_view bytes) {
  std::wstring out;
  if (bytes.empty()) return out;
  Iconv& conv = Cp932ToUtf32();
  if (!conv.ok()) {
    // Without a converter ASCII still survives, and each other byte becomes U+FFFD.
    for (unsigned char b : bytes) out.push_back(b < 0x80 ? b : kReplacement);
    return out;
  }
  std::lock_guard<std::mutex> lock(conv.mutex());
  // A call with null buffers returns the shared descriptor to its initial state, so nothing
  // carries over from an earlier text.
  iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
  std::vector<char> buf(bytes.size() * 4 + 16);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* outp = buf.data();
    size_t outLeft = buf.size();
    // iconv moves in and inLeft past what it converted even when it then fails, so the output is
    // collected before the error is looked at.
    size_t r = iconv(conv.get(), &in, &inLeft, &outp, &outLeft);
    size_t produced = (buf.size() - outLeft) / 4;
    for (size_t k = 0; k < produced; ++k) {
      const auto* q = reinterpret_cast<const unsigned char*>(buf.data() + 4 * k);
      out.push_back(static_cast<wchar_t>(q[0] | (q[1] << 8) | (q[2] << 16) | (static_cast<uint32_t>(q[3]) << 24)));
    }
    if (r == static_cast<size_t>(-1)) {
      // The output buffer starts empty again on the next pass, so conversion resumes where it
      // stopped.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (truncated at the end): replace one byte and go on.
      out.push_back(kReplacement);
      ++in;
      --inLeft;
      iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

std::string EncodeCp932(std::wstring_view text) {
  std::string out;
  if (text.empty()) return out;
  Iconv& conv = Utf32ToCp932();
  std::lock_guard<std::mutex> lock(conv.mutex());
  iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
  char buf[8];
  // One code point at a time: an unmappable one becomes '?' and the rest converts.
  ForEachCodePoint(text, [&](char32_t c) {
    // ASCII bypasses iconv, so it is written unchanged even when the descriptor could not be
    // opened.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      return;
    }
    if (!conv.ok()) {
      out.push_back('?');
      return;
    }
    // Lowest byte first, as the descriptor's UTF-32LE source expects.
    unsigned char in4[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                            static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 24)};
    char* in = reinterpret_cast<char*>(in4);
    size_t inLeft = 4;
    char* outp = buf;
    size_t outLeft = sizeof(buf);
    if (iconv(conv.get(), &in, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1)) {
      // Clears any state the failed character left before the next one is converted.
      iconv(conv.get(), nullptr, nullptr, nullptr, nullptr);
      out.push_back('?');
    } else {
      out.append(buf, sizeof(buf) - outLeft);
    }
  });
  return out;
}

}  // namespace platform
