/*
 * Wraps a std::string in a value class with int lengths and positions. In construction,
 * assignment, comparison and joining a null const char* stands for the empty text, so callers need
 * not test for it. Short operations are defined here, and the longer ones are only declared.
 * Direct writing follows a fixed order: take a buffer, fill it, then release it before using the
 * length or any other method.
 */
#pragma once
// CString: a byte string (the client's texts are single-byte or UTF-8
// bytes; no conversion happens here). Case functions are ASCII-only.
#include <cstdarg>
#include <string>
#include <string_view>

#include "win32/types.h"

class CString {
public:
    CString() = default;
    CString(const char* s) : s_(s ? s : "") {}
    // Copies exactly n bytes without stopping at '\0', so s must have n readable bytes. A negative
    // n gives an empty text.
    CString(const char* s, int n)
        : s_(s ? std::string(s, n > 0 ? static_cast<std::size_t>(n) : 0) : std::string()) {}
    // A repeat of zero or less gives an empty text.
    CString(char c, int repeat = 1) : s_(repeat > 0 ? static_cast<std::size_t>(repeat) : 0, c) {}
    CString(const std::string& s) : s_(s) {}
    CString(std::string_view s) : s_(s) {}
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* s) {
        s_ = s ? s : "";
        return *this;
    }
    CString& operator=(char c) {
        s_.assign(1, c);
        return *this;
    }

    int GetLength() const noexcept { return static_cast<int>(s_.size()); }
    bool IsEmpty() const noexcept { return s_.empty(); }
    void Empty() noexcept { s_.clear(); }
    const char* GetString() const noexcept { return s_.c_str(); }
    // Lets a CString be passed where a const char* is taken. The pointer belongs to this string
    // and holds only until the text changes or the string goes.
    operator const char*() const noexcept { return s_.c_str(); }
    const std::string& str() const noexcept { return s_; }
    // Out of range: '\0' instead of reading outside the text.
    char GetAt(int i) const noexcept { return i >= 0 && i < GetLength() ? s_[i] : '\0'; }
    // Returns the character by value, so text[i] = c does not compile; SetAt is the way to write.
    char operator[](int i) const noexcept { return GetAt(i); }
    // An index outside the text is ignored; the string does not grow, and the position at the
    // length cannot be written.
    void SetAt(int i, char c) noexcept {
        if (i >= 0 && i < GetLength()) s_[i] = c;
    }

    CString& operator+=(const CString& o) {
        s_ += o.s_;
        return *this;
    }
    CString& operator+=(const char* o) {
        if (o) s_ += o;
        return *this;
    }
    CString& operator+=(char c) {
        s_ += c;
        return *this;
    }
    void Append(const char* o) {
        if (o) s_ += o;
    }
    // Takes n bytes as they are, '\0' included, so o must have that many readable.
    void Append(const char* o, int n) {
        if (o && n > 0) s_.append(o, n);
    }
    void AppendChar(char c) { s_ += c; }

    int Compare(const char* o) const noexcept;
    int CompareNoCase(const char* o) const noexcept;
    // Plain byte order, the same as Compare; no locale takes part.
    int Collate(const char* o) const noexcept { return Compare(o); }
    int CollateNoCase(const char* o) const noexcept { return CompareNoCase(o); }

    // Out-of-range starts and counts are clamped.
    CString Mid(int first) const { return Mid(first, GetLength()); }
    // A negative first becomes 0 without shortening count: Mid(-2, 3) gives the first three
    // characters.
    CString Mid(int first, int count) const;
    CString Left(int count) const { return Mid(0, count); }
    CString Right(int count) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;
    CString Tokenize(const char* delims, int& start) const;

    // Positions count from 0 and -1 means not found, so test a result against -1: a match at the
    // very start answers 0.
    int Find(char c, int start = 0) const noexcept;
    int Find(const char* sub, int start = 0) const noexcept;
    int ReverseFind(char c) const noexcept;
    int FindOneOf(const char* set) const noexcept;

    CString& MakeUpper() noexcept;
    CString& MakeLower() noexcept;
    CString& MakeReverse() noexcept;
    // The Replace forms and Remove answer how many places were changed or removed, not the new
    // length.
    int Replace(char from, char to) noexcept;
    int Replace(const char* from, const char* to);
    int Remove(char c) noexcept;
    int Insert(int index, char c);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);
    CString& Trim();
    CString& Trim(char c);
    CString& Trim(const char* set);
    CString& TrimLeft();
    CString& TrimLeft(char c);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char c);
    CString& TrimRight(const char* set);

    // The attribute lets the compiler check arguments against fmt. The hidden this is parameter 1,
    // so fmt is 2 and the first argument 3; the va_list forms give 0 because there are no
    // arguments to check at the call.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args) __attribute__((format(printf, 2, 0)));
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void AppendFormatV(const char* fmt, va_list args) __attribute__((format(printf, 2, 0)));

    // A writable buffer of at least min_len characters plus a terminator;
    // ReleaseBuffer(-1) takes the length up to the first '\0', a given
    // length is clamped to the buffer.
    char* GetBuffer(int min_len = 0);
    // Sets the length exactly, cutting a longer text or padding a shorter one with zeros; a
    // negative len gives 0.
    char* GetBufferSetLength(int len);
    void ReleaseBuffer(int new_len = -1);
    void ReleaseBufferSetLength(int len) { ReleaseBuffer(len); }

    // The string resource id of the loaded resource sets; FALSE (and the
    // text left empty) when it is missing.
    BOOL LoadString(UINT id);

    // Each form copies the left side and appends to the copy, so neither operand changes. A null
    // const char* on either side adds nothing.
    friend CString operator+(const CString& a, const CString& b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const CString& a, const char* b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const char* a, const CString& b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const CString& a, char b) {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(char a, const CString& b) {
        CString r(a);
        r += b;
        return r;
    }
    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    // Against a const char* the comparison ends at the first '\0', while two CStrings compare all
    // their bytes. A text holding 'a', '\0', 'b' therefore equals "a" here, but not CString("a").
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }
    friend bool operator>(const CString& a, const CString& b) { return a.s_ > b.s_; }

private:
    // The length is kept apart from the content, so the text may hold '\0' bytes; readers of
    // GetString see it only up to the first one.
    std::string s_;
    // While a buffer is out, s_ holds the buffer's size; the length is fixed
    // at ReleaseBuffer.
};

typedef CString CStringA;
