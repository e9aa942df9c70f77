/*
 * Implements the searching, cutting, editing and buffer methods of the string class over its one
 * std::string member. Signed positions and counts from the caller are brought into range before
 * they reach std::string, whose own calls would throw or misbehave on a bad position. The methods
 * that cut return new strings, while the Make, Replace, Trim, Insert and Delete groups change the
 * text in place. Character tests go through the small helpers below, which know only ASCII and do
 * not depend on the locale.
 */
#include "mfc/base/cstring.h"

#include <cstring>

namespace {

char up(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
char low(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
// The test on c is needed because strchr also finds the terminator: without it '\0' would count as
// a member of every set. A null set has no members.
bool in_set(char c, const char* set) { return set && c && std::strchr(set, c) != nullptr; }

}  // namespace

// strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1. A null o compares
// as the empty text.
int CString::Compare(const char* o) const noexcept {
    int r = std::strcmp(s_.c_str(), o ? o : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Bytes are compared unsigned after folding, so bytes above 127 sort after ASCII. The shorter text
// ends in 0 and sorts first: "ab" against "ABC" meets 0 against 'c' and gives -1.
int CString::CompareNoCase(const char* o) const noexcept {
    const auto* a = reinterpret_cast<const unsigned char*>(s_.c_str());
    const auto* b = reinterpret_cast<const unsigned char*>(o ? o : "");
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(low(static_cast<char>(*a)));
        unsigned char y = static_cast<unsigned char>(low(static_cast<char>(*b)));
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

// The start is clamped first, because the room left for count depends on it. On "hello", Mid(3,
// 10) has 5 - 3 = 2 characters left and gives "lo". Comparing count with n - first avoids the
// overflow that first + count could cause.
CString CString::Mid(int first, int count) const {
    int n = GetLength();
    if (first < 0) first = 0;
    if (first > n) first = n;
    if (count < 0) count = 0;
    if (count > n - first) count = n - first;
    return CString(s_.substr(first, count));
}

CString CString::Right(int count) const {
    int n = GetLength();
    if (count < 0) count = 0;
    if (count > n) count = n;
    return CString(s_.substr(n - count));
}

CString CString::SpanIncluding(const char* set) const {
    std::size_t i = 0;
    while (i < s_.size() && in_set(s_[i], set)) ++i;
    return CString(s_.substr(0, i));
}

// A null set stops nothing, so the whole text comes back; SpanIncluding gives an empty text for
// it.
CString CString::SpanExcluding(const char* set) const {
    std::size_t i = 0;
    while (i < s_.size() && !in_set(s_[i], set)) ++i;
    return CString(s_.substr(0, i));
}

// Start with start at 0 and call until it becomes -1. Runs of delimiters are skipped, so no empty
// tokens appear: "a,,b" with "," gives "a" (start 2), then "b" (start 4), then an empty string and
// -1. The end must be read from start, not from the token.
CString CString::Tokenize(const char* delims, int& start) const {
    int n = GetLength();
    if (start < 0 || start >= n) {
        start = -1;
        return CString();
    }
    int i = start;
    while (i < n && in_set(s_[i], delims)) ++i;
    if (i >= n) {
        start = -1;
        return CString();
    }
    int j = i;
    while (j < n && !in_set(s_[j], delims)) ++j;
    // Steps over the delimiter that ended the token, but not beyond the end of the text.
    start = j + 1 > n ? n : j + 1;
    return CString(s_.substr(i, j - i));
}

int CString::Find(char c, int start) const noexcept {
    if (start < 0 || start >= GetLength()) return -1;
    std::size_t p = s_.find(c, start);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

// Unlike the character form, start may equal the length; an empty sub is then found there.
int CString::Find(const char* sub, int start) const noexcept {
    if (!sub || start < 0 || start > GetLength()) return -1;
    std::size_t p = s_.find(sub, start);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const noexcept {
    std::size_t p = s_.rfind(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const noexcept {
    for (std::size_t i = 0; i < s_.size(); ++i)
        if (in_set(s_[i], set)) return static_cast<int>(i);
    return -1;
}

CString& CString::MakeUpper() noexcept {
    for (char& c : s_) c = up(c);
    return *this;
}

CString& CString::MakeLower() noexcept {
    for (char& c : s_) c = low(c);
    return *this;
}

CString& CString::MakeReverse() noexcept {
    std::string r(s_.rbegin(), s_.rend());
    s_.swap(r);
    return *this;
}

int CString::Replace(char from, char to) noexcept {
    int n = 0;
    for (char& c : s_)
        if (c == from) {
            c = to;
            ++n;
        }
    return n;
}

// The result is built in a second string, so inserted text is not searched again and to may
// contain from. On "aaa", replacing "aa" by "b" gives "ba" and answers 1. An empty from is
// refused, since it would match without moving pos forward.
int CString::Replace(const char* from, const char* to) {
    if (!from || !*from) return 0;
    if (!to) to = "";
    std::size_t flen = std::strlen(from), tlen = std::strlen(to);
    int n = 0;
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t p = s_.find(from, pos, flen);
        if (p == std::string::npos) break;
        out.append(s_, pos, p - pos);
        out.append(to, tlen);
        pos = p + flen;
        ++n;
    }
    // Without a match the text is left untouched; otherwise the tail after the last match must
    // still be copied.
    if (n) {
        out.append(s_, pos, std::string::npos);
        s_.swap(out);
    }
    return n;
}

int CString::Remove(char c) noexcept {
    std::size_t before = s_.size();
    std::erase(s_, c);
    return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, char c) {
    if (index < 0) index = 0;
    if (index > GetLength()) index = GetLength();
    s_.insert(s_.begin() + index, c);
    return GetLength();
}

int CString::Insert(int index, const char* s) {
    if (index < 0) index = 0;
    if (index > GetLength()) index = GetLength();
    if (s) s_.insert(index, s);
    return GetLength();
}

// A count beyond the end is cut by std::string::erase; a start at or past the end removes nothing.
// Answers the new length, as both Insert forms do.
int CString::Delete(int index, int count) {
    if (index < 0) index = 0;
    if (count > 0 && index < GetLength()) s_.erase(index, count);
    return GetLength();
}

CString& CString::TrimLeft() {
    std::size_t i = 0;
    while (i < s_.size() && space(s_[i])) ++i;
    s_.erase(0, i);
    return *this;
}
CString& CString::TrimRight() {
    std::size_t n = s_.size();
    while (n > 0 && space(s_[n - 1])) --n;
    s_.resize(n);
    return *this;
}
CString& CString::TrimLeft(const char* set) {
    std::size_t i = 0;
    while (i < s_.size() && in_set(s_[i], set)) ++i;
    s_.erase(0, i);
    return *this;
}
CString& CString::TrimRight(const char* set) {
    std::size_t n = s_.size();
    while (n > 0 && in_set(s_[n - 1], set)) --n;
    s_.resize(n);
    return *this;
}
// Builds a one-character set for the set form; '\0' gives an empty set and trims nothing.
CString& CString::TrimLeft(char c) {
    char set[2] = {c, 0};
    return TrimLeft(set);
}
CString& CString::TrimRight(char c) {
    char set[2] = {c, 0};
    return TrimRight(set);
}
// Trimming the right end first leaves fewer characters for the left erase to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char c) { return TrimRight(c).TrimLeft(c); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

// Grows but never shrinks the text. The added bytes are zeros, so with "abc" and GetBuffer(10) an
// untouched buffer goes back to length 3 at ReleaseBuffer().
char* CString::GetBuffer(int min_len) {
    std::size_t want = min_len > 0 ? static_cast<std::size_t>(min_len) : 0;
    if (s_.size() < want) s_.resize(want, '\0');
    return s_.data();
}

char* CString::GetBufferSetLength(int len) {
    s_.resize(len > 0 ? static_cast<std::size_t>(len) : 0, '\0');
    return s_.data();
}

// Can only shorten the text or keep its length, so a caller must ask for enough room in GetBuffer
// beforehand.
void CString::ReleaseBuffer(int new_len) {
    std::size_t n;
    if (new_len < 0)
        n = std::strlen(s_.c_str());
    else
        n = static_cast<std::size_t>(new_len) < s_.size() ? static_cast<std::size_t>(new_len) : s_.size();
    s_.resize(n);
}
