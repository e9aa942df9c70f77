// cscanfile: markers and key look-ups in a reply file.
#include "link/net/scanfile.h"

#include <cstring>

#include "textutil/strings.h"

namespace {

// Searches a reply file through a stream that the caller supplies and that must be open before any
// search. Marker checks and the text check scan from the start and then put the read position
// back, so they can run between key look-ups. A key look-up instead leaves the position after the
// line it matched.
constexpr int kMarkerLine = 2000;  // 1,999 bytes a read
constexpr int kKeyLine = 20000;    // 19,999 bytes a read

}  // namespace

cscanfile::cscanfile(cab::cfh& stream, const char* path) noexcept : stream_(stream) { strncpyz(path_, path); }

int cscanfile::open() noexcept { return stream_.fopen(path_, "r"); }

int cscanfile::close() noexcept { return stream_.close(); }

bool cscanfile::statusok(const char* value) noexcept { return value && strieq(value, "OK"); }

// The markers may come in either order, and one line satisfies both when they are equal. A null
// marker is never found, so the result is then 0.
int cscanfile::hasmarkers(const char* first, const char* second) noexcept {
    const int pos = stream_.tell();
    stream_.seek(0, 0);
    bool got1 = false, got2 = false;
    char line[kMarkerLine];
    while (!(got1 && got2) && stream_.gets(line, kMarkerLine) >= 0) {
        // Blanks, tabs, CR and LF around the word do not count (also a
        // blank before the line's CR LF), then the text ends at a CR or LF.
        strtrimlr(line, line, " \t\r\n");
        line[std::strcspn(line, "\r\n")] = '\0';
        if (first && strieq(line, first)) got1 = true;
        if (second && strieq(line, second)) got2 = true;
    }
    // A failed tell gives a negative position; the stream then goes back to the start.
    stream_.seek(pos < 0 ? 0 : pos, 0);
    return got1 && got2 ? 1 : 0;
}

// One line never counts for both markers: the second is looked for only on lines after the first.
int cscanfile::inorder(const char* first, const char* second) noexcept {
    if (!first || !second) return 0;
    const int pos = stream_.tell();
    stream_.seek(0, 0);
    bool got1 = false, got2 = false;
    char line[kMarkerLine];
    while (!got2 && stream_.gets(line, kMarkerLine) >= 0) {
        strtrimlr(line, line, " \t\r\n");
        line[std::strcspn(line, "\r\n")] = '\0';
        if (!got1)
            got1 = strieq(line, first);
        else
            got2 = strieq(line, second);
    }
    stream_.seek(pos < 0 ? 0 : pos, 0);
    return got2 ? 1 : 0;
}

int cscanfile::istext() noexcept {
    const int pos = stream_.tell();
    stream_.seek(0, 0);
    bool text = true;
    char block[4096];
    // n starts at 1 only to enter the loop. A read of 0 ends it with the verdict so far, so an
    // empty file is text; a negative read gives 0.
    for (int n = 1; text && n > 0;) {
        n = stream_.read(block, static_cast<int>(sizeof block));
        text = n >= 0;
        for (int i = 0; i < n && text; ++i) {
            const auto c = static_cast<unsigned char>(block[i]);
            // Tab to CR (9 to 13) and everything from 0x20 pass, bytes above 0x7f included; a NUL
            // does not.
            text = c >= 0x20 || (c >= '\t' && c <= '\r');
        }
    }
    stream_.seek(pos < 0 ? 0 : pos, 0);
    return text ? 1 : 0;
}

// With rewind 0 the search goes on from the current position, so repeated calls step through
// duplicates of a key. Without a match dst is left as it was.
int cscanfile::getvalue(char* dst, int size, const char* key, int rewind) noexcept {
    if (rewind) stream_.seek(0, 0);
    char line[kKeyLine];
    while (stream_.gets(line, kKeyLine) >= 0) {
        line[std::strcspn(line, "\r\n")] = '\0';
        // The first "=" splits the line, so "a=b=c" gives key "a" and value "b=c". Blanks are kept
        // on both sides: "a =b" does not match "a".
        char* eq = std::strchr(line, '=');
        if (!eq) continue;
        *eq = '\0';
        if (!key || !strieq(line, key)) continue;
        strncpyz(dst, eq + 1, size);
        return 1;
    }
    return 0;
}
