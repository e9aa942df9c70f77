// Small text helpers: the date stamp line, zero fields, proper case,
// slashes and wrapped legends.
#include <cstdio>
#include <cstring>

#include "shared/frameutil.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "win32/files.h"

namespace {

// The number at the start of at most n characters of p (blanks, a sign,
// digits), saturating at the 32-bit limits; 0 when no digit follows.
long long leadnumber(const char* p, int n) noexcept {
    int i = 0;
    while (i < n && (p[i] == ' ' || p[i] == '\t')) ++i;
    bool neg = false;
    if (i < n && (p[i] == '+' || p[i] == '-')) neg = p[i++] == '-';
    long long v = 0;
    for (; i < n && tu::isdigit(static_cast<unsigned char>(p[i])); ++i)
        if (v < 10000000000LL) v = v * 10 + (p[i] - '0');
    if (v > 2147483647LL) v = neg ? 2147483648LL : 2147483647LL;
    return neg ? -v : v;
}

}  // namespace

std::int32_t readdbdate(std::int32_t* date, const char* path) noexcept {
    if (!date) return 0;
    std::FILE* f = path ? win32::fopen(path, "r") : nullptr;
    if (!f) return *date;
    char line[20] = {};
    const bool got = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    if (!got) return *date;
    line[std::strcspn(line, "\r\n")] = 0;
    const char* bar = std::strchr(line, '_');
    // Exactly two fields: one "_" in a non-empty line.
    if (!line[0] || !bar || std::strchr(bar + 1, '_')) return *date;
    *date = static_cast<std::int32_t>(leadnumber(line, static_cast<int>(bar - line)));
    return *date;
}

char* cutzerofields(char* text, const int* widths, int count) noexcept {
    if (!text || !widths) return text;
    const int len = static_cast<int>(std::strlen(text));
    int pos = 0;
    // A width of 0 or below ends the list: it would never move on.
    for (int i = 0; i < count && widths[i] > 0 && pos < len - 1; pos += widths[i], ++i) {
        const int w = widths[i] < len - pos ? widths[i] : len - pos;
        if (leadnumber(text + pos, w) == 0) {
            text[pos] = 0;
            break;
        }
    }
    return text;
}

char* propercase(char* text) noexcept {
    if (!text) return text;
    if (!*text) return text;
    text[0] = static_cast<char>(tu::toupper(static_cast<unsigned char>(text[0])));
    char* p = text + 1;
    for (; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        const bool afterletter = tu::isalpha(static_cast<unsigned char>(p[-1]));
        *p = static_cast<char>(afterletter ? tu::tolower(c) : tu::toupper(c));
    }
    return p;
}

int slashpath(char* text) noexcept {
    int n = 0;
    for (char* p = text; p && *p; ++p)
        if (*p == '\\') *p = '/', ++n;
    return n;
}

int backslashpath(char* dst, int size, const char* src) noexcept {
    if (!dst || size <= 0) return 0;
    int i = 0;
    for (; src && src[i] && i < size - 1; ++i) dst[i] = src[i] == '/' ? '\\' : src[i];
    dst[i] = 0;
    return 0;
}

int wrapwords(char* dst, int size, const char* text, const char* separator, int n) noexcept {
    if (!dst || size <= 0) return -1;
    if (!text || !*text) {
        dst[0] = 0;
        return -1;
    }
    static thread_local unsigned char space[16384];
    cwords words(space, sizeof space, "word 200 wosp 2000 mode sh langc");
    const int count = words.split(text);
    if (count < 0 || count > words.dimword()) {
        strncpyz(dst, text, size);
        return -1;
    }
    if (!separator) separator = "";
    int len = 0;
    auto put = [&](const char* s) {
        while (*s && len < size - 1) dst[len++] = *s++;
    };
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            put(" ");
            // n of 0 or below puts no separator (and divides by nothing).
            if (n > 0 && i % n == 0) put(separator);
        }
        const char* w = words.word(i);
        put(w ? w : "");
    }
    dst[len] = 0;
    return 0;
}
