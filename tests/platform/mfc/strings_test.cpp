/*
 * Tests the base layer that needs no window: CString, string resources, the byte to UTF-8 codec,
 * geometry types and runtime class information. Most tests build their own values and compare
 * results directly, often from a table of rows. The resource test is the exception, since it works
 * on a global registry and therefore resets it before and after use.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "mfc/base/afx.h"
#include "mfc/base/textcodec.h"

namespace {

TEST(CStringTest, SlicesClampOutOfRange) {
    // A start before the text moves to 0 and keeps its count, so -5 with 2 gives "ab". A count
    // past the end is cut, so 2 with 100 gives "cdef". A negative count takes nothing.
    struct row {
        int first, count;
        const char* mid;
    } rows[] = {{0, 3, "abc"}, {2, 100, "cdef"}, {-5, 2, "ab"}, {10, 2, ""}, {1, -1, ""}, {6, 1, ""}};
    CString s("abcdef");
    for (const row& r : rows) EXPECT_STREQ(s.Mid(r.first, r.count), r.mid) << r.first << "," << r.count;
    EXPECT_STREQ(s.Left(100), "abcdef");
    EXPECT_STREQ(s.Right(2), "ef");
    EXPECT_STREQ(s.Right(-1), "");
    // The index equal to the length is allowed and reads the terminator.
    EXPECT_EQ(s.GetAt(6), '\0');
}

TEST(CStringTest, FindReplaceAndTrim) {
    CString s("a-b--c-");
    EXPECT_EQ(s.Find('-'), 1);
    EXPECT_EQ(s.Find('-', 2), 3);
    EXPECT_EQ(s.Find("--"), 3);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.Find('a', 99), -1);
    EXPECT_EQ(s.ReverseFind('-'), 6);
    // The argument is a set, not a sequence: the result is the first place in the text holding
    // either letter, here the b at 2.
    EXPECT_EQ(s.FindOneOf("cb"), 2);
    EXPECT_EQ(s.Replace("--", "-"), 1);
    EXPECT_STREQ(s, "a-b-c-");
    // Replacing with a text containing the pattern does not loop.
    EXPECT_EQ(s.Replace("-", "--"), 3);
    EXPECT_STREQ(s, "a--b--c--");
    EXPECT_EQ(s.Replace("", "x"), 0);
    // The previous step doubled three dashes, hence six removed.
    EXPECT_EQ(s.Remove('-'), 6);
    EXPECT_STREQ(s, "abc");

    CString t(" \t x y \r\n");
    // Trimming changes the string in place, so the first two checks work on copies and t itself is
    // trimmed last.
    EXPECT_STREQ(CString(t).TrimLeft(), "x y \r\n");
    EXPECT_STREQ(CString(t).TrimRight(), " \t x y");
    EXPECT_STREQ(t.Trim(), "x y");
    EXPECT_STREQ(CString("xxaxx").Trim('x'), "a");
    // A string argument is a set of characters to strip from both ends, in whatever order they
    // occur.
    EXPECT_STREQ(CString("[a]").Trim("[]"), "a");
}

TEST(CStringTest, CaseIsAsciiOnly) {
    // 0xC9 (É in Windows-1252) must stay as it is.
    CString s("abc\xC9Z");
    s.MakeUpper();
    EXPECT_STREQ(s, "ABC\xC9Z");
    s.MakeLower();
    EXPECT_STREQ(s, "abc\xC9z");
    EXPECT_EQ(CString("Hello").CompareNoCase("hELLO"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);
    EXPECT_GT(CString("b").CompareNoCase("A"), 0);
    EXPECT_LT(CString("ab").Compare("abc"), 0);
}

TEST(CStringTest, FormatMatchesCPrintfAtAnyLength) {
    CString s;
    s.Format("%d|%s|%.2f|%5s|%-3d|%x", -42, "txt", 3.14159, "ab", 7, 255u);
    char ref[128];
    // The expected text comes from the C library with the same arguments instead of being written
    // by hand.
    std::snprintf(ref, sizeof ref, "%d|%s|%.2f|%5s|%-3d|%x", -42, "txt", 3.14159, "ab", 7, 255u);
    EXPECT_STREQ(s, ref);
    std::string big(1000, 'q');
    s.Format("<%s>", big.c_str());
    // The 1000 letters plus the two brackets; the result must not be cut to a fixed buffer.
    EXPECT_EQ(s.GetLength(), 1002);
    s.AppendFormat("%03d", 5);
    EXPECT_STREQ(s.Right(4), ">005");
}

TEST(CStringTest, BufferRoundTrip) {
    CString s("ab");
    // Asks for room for 10 characters. ReleaseBuffer without a length then finds the new one by
    // looking for the terminator, so the text written must be terminated.
    char* p = s.GetBuffer(10);
    std::strcpy(p, "hello");
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "hello");
    EXPECT_EQ(s.GetLength(), 5);
    p = s.GetBuffer(3);
    p[2] = 'X';
    // An explicit length cuts the text: "hello" with X at index 2 becomes "heX".
    s.ReleaseBuffer(3);
    EXPECT_STREQ(s, "heX");
    s.GetBuffer(0);
    s.ReleaseBuffer(100);  // a length past the buffer is clamped
    EXPECT_EQ(s.GetLength(), 3);
}

TEST(CStringTest, TokenizeWalksFields) {
    CString s(",a,,bc,");
    int pos = 0;
    std::vector<std::string> got;
    // The loop ends on pos, which turns -1 when no field is left. Runs of commas count as one
    // separator, so no empty fields appear.
    for (CString t = s.Tokenize(",", pos); pos != -1; t = s.Tokenize(",", pos)) got.push_back(t.GetString());
    EXPECT_EQ(got, (std::vector<std::string>{"a", "bc"}));
}

const mx::string_res kStrings[] = {{1, "one"}, {61705, "Please enter a number."}, {70000, "\xE2\x80\x93x"}};
const mx::resource_set kStringSet = {"test", kStrings, 3};

TEST(ResourceTest, LoadStringFindsAndCutsSafely) {
    mx::reset_resource_sets();
    mx::add_resource_set(&kStringSet);
    // Adding the same set twice must not disturb the lookups.
    mx::add_resource_set(&kStringSet);
    CString s;
    EXPECT_TRUE(s.LoadString(61705));
    EXPECT_STREQ(s, "Please enter a number.");
    EXPECT_FALSE(s.LoadString(2));
    EXPECT_STREQ(s, "");
    char buf[4];
    // Four bytes hold exactly "one" and its terminator, and the result counts only the text.
    EXPECT_EQ(LoadStringA(nullptr, 1, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "one");
    // A 3-byte sequence does not fit in 2 bytes: the cut drops it whole.
    char small[3];
    EXPECT_EQ(LoadStringA(nullptr, 70000, small, sizeof small), 0);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(LoadStringA(nullptr, 1, nullptr, 5), 0);
    mx::reset_resource_sets();
}

// Valid UTF-8 passes unchanged, and a byte that is not part of a valid sequence is converted alone
// as Windows-1252. In the third row from the end, C3 has no continuation byte, so it becomes one
// character and the bracket after it survives.
TEST(TextCodecTest, InvalidBytesReadAsWindows1252) {
    struct row {
        const char* in;
        const char* out;
    } rows[] = {
        {"plain", "plain"},
        {"Ind \x96 AS", "Ind \xE2\x80\x93 AS"},            // en dash byte
        {"caf\xC3\xA9", "caf\xC3\xA9"},                    // valid UTF-8 kept
        {"\xC3(", "\xC3\x83("},                            // broken sequence: byte by byte
        {"\x80\x81", "\xE2\x82\xAC\xC2\x81"},              // euro; undefined kept as C1
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // surrogate is not UTF-8
    };
    for (const row& r : rows) EXPECT_EQ(mx::bytes_to_utf8(r.in), r.out) << r.in;
}

TEST(TextCodecTest, CutNeverSplitsASequence) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape before it.
    const char* s =
        "a\xE2\x80\x93"
        "b";  // a – b
    // The text is one byte, a three-byte dash and one byte. Limits 2 and 3 fall inside the dash
    // and step back to 1, limit 4 takes it whole, and 9 is held to the length 5.
    struct row {
        std::size_t max, want;
    } rows[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 5}, {9, 5}};
    for (const row& r : rows) EXPECT_EQ(mx::utf8_cut(s, 5, r.max), r.want) << r.max;
    // Invalid bytes are single characters.
    EXPECT_EQ(mx::utf8_cut("\x96\x96", 2, 1), 1u);
}

TEST(GeometryTest, RectOperations) {
    CRect a(0, 0, 10, 10), b(5, 5, 20, 20), r;
    EXPECT_TRUE(r.IntersectRect(&a, &b));
    EXPECT_EQ(r, CRect(5, 5, 10, 10));
    // Right and bottom edges are exclusive, so rectangles that only touch at x = 10 do not
    // intersect. The same rule puts the point 10,5 outside a.
    EXPECT_FALSE(r.IntersectRect(&a, CRect(10, 0, 20, 10)));
    EXPECT_TRUE(r.IsRectNull());
    r.UnionRect(&a, &b);
    EXPECT_EQ(r, CRect(0, 0, 20, 20));
    EXPECT_TRUE(a.PtInRect(CPoint(0, 9)));
    EXPECT_FALSE(a.PtInRect(CPoint(10, 5)));
    CRect n(10, 10, 0, 0);
    n.NormalizeRect();
    EXPECT_EQ(n, a);
    // The coordinates are packed as 16-bit halves, so -3 travels as 0xFFFD and must be
    // sign-extended when unpacked.
    CPoint p(static_cast<LPARAM>(MAKELONG(static_cast<WORD>(-3), 7)));
    EXPECT_EQ(p.x, -3);
    EXPECT_EQ(p.y, 7);
}

// Points, sizes and rectangles compare with their own kind and with the
// structures they extend, either way round.
TEST(GeometryTest, EqualityWithOwnKindAndBase) {
    const CRect a(1, 2, 3, 4), same(1, 2, 3, 4), other(1, 2, 3, 5);
    const RECT raw{1, 2, 3, 4};
    EXPECT_TRUE(a == same && !(a != same) && a != other && !(a == other));
    EXPECT_TRUE(a == raw && raw == a && other != raw && raw != other);
    const CSize s(5, 6), t(5, 7);
    const SIZE rs{5, 6};
    EXPECT_TRUE(s == CSize(5, 6) && s != t && s == rs && rs == s && t != rs);
    const CPoint p(7, 8), q(8, 7);
    const POINT rp{7, 8};
    EXPECT_TRUE(p == CPoint(7, 8) && p != q && p == rp && rp == p && q != rp);
}

class CBase : public CObject {
    DECLARE_DYNCREATE(CBase)
};
class CDerived : public CBase {
    DECLARE_DYNCREATE(CDerived)
};
// Ties each class to its base and makes it known by name, which is what IsKindOf and FromName rely
// on.
IMPLEMENT_DYNCREATE(CBase, CObject)
IMPLEMENT_DYNCREATE(CDerived, CBase)

TEST(ObjectTest, RuntimeClassesKnowTheirBases) {
    // CreateObject returns a new heap object that the caller owns, hence the smart pointer.
    std::unique_ptr<CObject> o(RUNTIME_CLASS(CDerived)->CreateObject());
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CBase)));
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CObject)));
    std::unique_ptr<CObject> b(CRuntimeClass::FromName("CBase")->CreateObject());
    EXPECT_FALSE(b->IsKindOf(RUNTIME_CLASS(CDerived)));
    EXPECT_EQ(DYNAMIC_DOWNCAST(CDerived, b.get()), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CNothing"), nullptr);
}

}  // namespace
