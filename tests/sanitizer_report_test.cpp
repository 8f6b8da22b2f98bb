// A sanitizer's report is only of use when its stack names files and lines: without a
// symbolizer it shows bare addresses. Runs in the AddressSanitizer build only.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#define TARNWICK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARNWICK_ASAN 1
#endif
#endif

namespace tarnwick {
namespace {

#ifdef TARNWICK_ASAN
// One element past the end of a heap block. The compiler must neither see the fault
// (it would warn) nor drop the read: the pointer passes through an empty asm, and the
// read is volatile.
[[gnu::noinline]] int read_past_the_end(size_t count) {
  const auto values = std::make_unique<int[]>(count);
  const volatile int* block = values.get();
  asm volatile("" : "+r"(block));
  return block[count];
}
#endif

TEST(SanitizerReportTest, AFindingShowsTheFileAndLineOfTheFault) {
#ifndef TARNWICK_ASAN
  GTEST_SKIP() << "not built with AddressSanitizer";
#else
  EXPECT_DEATH(read_past_the_end(4), "heap-buffer-overflow.*#0 [^\n]* in [^\n]*read_past_the_end[^\n]*"
                                     "sanitizer_report_test\\.cpp:[0-9]+");
#endif
}

}  // namespace
}  // namespace tarnwick
