// Named-argument matchers.
#include <gtest/gtest.h>

#include <cstdarg>

#include "mem/argmatch.h"

namespace {

// Equality needs the whole word, so neither text may be a mere prefix of the other, and a single
// blank already counts as content.
TEST(ArgMatch, Words) {
    EXPECT_EQ(argempty(nullptr), 1);
    EXPECT_EQ(argempty(""), 1);
    EXPECT_EQ(argempty(" "), 0);
    EXPECT_EQ(argeq("", ""), 1);
    EXPECT_EQ(argeq("setn0", "setn"), 0);
    EXPECT_EQ(argeq("setn0x", "setn0"), 0);
    EXPECT_EQ(argieq("setn0", "SETN0"), 1);
    EXPECT_EQ(argeq("setn0", "SETN0"), 0);
}

TEST(ArgMatch, Prefixes) {
    const char* rest = nullptr;
    const char* t = "abcdef";
    EXPECT_EQ(argpfx(t, "abcd", &rest), 1);
    EXPECT_EQ(rest, t + 4);
    EXPECT_EQ(argpfx(t, "", &rest), 1);
    EXPECT_EQ(rest, t);
    EXPECT_EQ(argpfx("abc", "abcde", &rest), 0);
    EXPECT_NE(rest, nullptr);  // stored even on a mismatch
    EXPECT_EQ(argipfx("ABcd", "abC", &rest), 1);
    EXPECT_EQ(argpfx("ABcd", "abC", nullptr), 0);
}

// Offers the list to a chain of tests as a receiver would.
int receive(char* c, float* f, int* i, double* d, const char* word, ...) {
    va_list ap;
    va_start(ap, word);
    int hits = 0;
    // The list is passed by address so that a match moves this function's own cursor; a test that
    // fails must leave it alone for the next one.
    hits += argeq(word, "c", c, &ap);
    hits += argieq(word, "f", f, &ap);
    hits += argeq(word, "pair", i, d, &ap);
    // The cursor now stands behind what a match took.
    const int tail = va_arg(ap, int);
    va_end(ap);
    // One number carries both results: for "c", 0x141, 7 the match takes 0x141 and the tail read
    // is 7, giving 1 * 1000 + 7 = 1007.
    return hits * 1000 + tail;
}

TEST(ArgMatch, ValuesTakenOnlyOnMatch) {
    char c = 0;
    float f = 0;
    int i = 0;
    double d = 0;
    EXPECT_EQ(receive(&c, &f, &i, &d, "c", 0x141, 7), 1007);
    // The value travels as an int and is cut to a char, so 0x141 keeps only 0x41.
    EXPECT_EQ(c, 0x41);
    EXPECT_EQ(receive(&c, &f, &i, &d, "F", 1.5, 8), 1008);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(receive(&c, &f, &i, &d, "pair", 3, 2.25, 9), 1009);
    EXPECT_EQ(i, 3);
    EXPECT_EQ(d, 2.25);
    EXPECT_EQ(receive(&c, &f, &i, &d, "none", 5), 5);  // cursor untouched
    EXPECT_EQ(c, 0x41);
    EXPECT_EQ(i, 3);
}

}  // namespace
