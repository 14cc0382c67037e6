// How many times as long a test's work takes under the sanitizers, for the bounds that
// only tell a hang or a frozen window: under AddressSanitizer every allocation, the
// toolkit's own among them, goes through the sanitizer's allocator, and a loaded machine
// stretches that further. Plain C++, so that the test lobby's own tests share it.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXO_UNDER_ASAN 1
#endif
#endif

#if defined(VEXO_UNDER_ASAN) || defined(__SANITIZE_ADDRESS__)
constexpr int kSanitizerSlowdown = 6;
#else
constexpr int kSanitizerSlowdown = 1;
#endif
