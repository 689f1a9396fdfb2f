#pragma once
// Whether this build runs under the address sanitizer, which guards only the
// blocks of its own heap: memory the program maps and hands out itself is
// left to malloc there, so that the sanitizer still sees every overrun.
namespace neet {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace neet
