// A numeric loop allocates nothing per step.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "exprtest.h"

namespace {
// Counts the calls of the replaced operator new below, which serves the whole test program, so
// that the test can compare the count before and after one run of the machine.
std::atomic<long> gNews{0};
}

void* operator new(std::size_t n) {
    ++gNews;
    // malloc(0) may return null, which would look like exhausted memory, so one byte is asked for.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// s += i * 2 % 7 for i from 0 to 999, with two globals.
const char* kLoop =
    "$ggr 0\n$zero\n$asgn\n$pop\n$ggr 1\n$zero\n$asgn\n$pop\n"
    ":1 $ggv 1\n$sii 1000\n$clt\n$jrf :2\n"
    "$ggr 0\n$ggv 0\n$ggv 1\n$sii 2\n$mul\n$sii 7\n$mod\n$add\n$asgn\n$pop\n"
    "$ggr 1\n$linc\n$pop\n$ggr 0\n$sii 0\n$aadd\n$pop\n$jr :1\n"
    ":2 $ggv 0\n$pope\n$stop\n";

TEST(Alloc, NumericLoopAllocatesNothing) {
    exprtest::vm v;
    ASSERT_EQ(v.load(kLoop), 0);
    v.m.nglobals = 2;
    // Read after loading, so that only what the run itself allocates is counted.
    const long before = gNews.load();
    v.m.run();
    EXPECT_EQ(gNews.load() - before, 0);
    long want = 0;
    for (int i = 0; i < 1000; ++i) want += i * 2 % 7;
    ASSERT_EQ(v.m.result.kind, KV_KSN);
    EXPECT_EQ(v.m.result.payload.sn, want);
}

}  // namespace
