// The hexadecimal dump table of a sink.
#include <cstring>

#include "textutil/clocale.h"
#include "textutil/logsink.h"

namespace clxl {

namespace {

// Prints a byte range as a table with a position, a hexadecimal and a print column, using one
// printf per line. Rows start at multiples of the width, and places outside the range stay blank.
// Borders, rulers and rows share the same column widths, 3 * w for hexadecimal and w for print, so
// parts printed by separate calls line up when the width is the same.
constexpr char kRulerHex[] =
    "_  1  2  3  4  5  6  7  8  9  _  1  2  3  4  5  6  7  8  9  "
    "_  1  2  3  4  5  6  7  8  9  _  1  2  3  4  5  6  7  8  9  ";
// Both rulers cover 40 bytes; the width and precision in the format cut them for narrower rows and
// pad them with blanks for wider ones.
constexpr char kRulerPrint[] = "_123456789_123456789_123456789_123456789";

}  // namespace

int cbase::dump(const void* data, int from, int to, int width, int part) noexcept {
    int w = width <= 0 ? 16 : width;
    // Rows wider than this would not fit the 20000-byte line buffer.
    if (w > kDumpMaxWidth) w = kDumpMaxWidth;
    char dashes[3 * kDumpMaxWidth + 1];
    std::memset(dashes, '-', static_cast<std::size_t>(3 * w));
    dashes[3 * w] = '\0';
    const int w3 = 3 * w;

    if (part == 0 || part == -1) {
        printf(".----------.-%-*.*s.-%-*.*s-.", w3, w3, dashes, w, w, dashes);
        printf("| position | %-*.*s| %-*.*s |", w3, w3, "hexadecimal", w, w, "print");
        printf("|          | %-*.*s| %-*.*s |", w3, w3, kRulerHex, w, w, kRulerPrint);
    }
    if (part == 1 || part == -1) {
        printf("+----------+-%-*.*s+-%-*.*s-+", w3, w3, dashes, w, w, dashes);
        const unsigned char* b = static_cast<const unsigned char*>(data);
        if (from < 0) from = 0;
        if (b && to > from) {
            // Rounds the start down and the end up to whole rows: from 5, to 20 and w 16 give
            // first 0 and last 32, so two rows are printed.
            const long first = static_cast<long>(from) / w * w;
            const long last = (static_cast<long>(to) + w - 1) / w * w;
            auto inside = [&](long row) { return row >= from && row + w <= to; };
            char line[20000];
            for (long row = first; row < last;) {
                // Rows that follow and equal this one byte for byte are
                // counted, not printed. Only rows wholly inside [from, to)
                // take part, so no byte outside the range is read.
                long count = 1;
                if (inside(row)) {
                    while (row + count * w < last && inside(row + count * w) &&
                           std::memcmp(b + row, b + row + count * w, static_cast<std::size_t>(w)) == 0)
                        ++count;
                }
                char* p = line;
                p += tu::snprintf_c(p, 16, "| %8d |", static_cast<int>(row));
                for (long o = row; o < row + w; ++o) {
                    if (o < from || o >= to) {
                        std::memcpy(p, "   ", 3);
                    } else if (b[o] == 0) {
                        std::memcpy(p, " __", 3);
                    } else {
                        static const char hex[] = "0123456789ABCDEF";
                        p[0] = ' ';
                        p[1] = hex[b[o] >> 4];
                        p[2] = hex[b[o] & 15];
                    }
                    p += 3;
                }
                std::memcpy(p, " | ", 3);
                p += 3;
                for (long o = row; o < row + w; ++o) {
                    if (o < from || o >= to)
                        *p++ = ' ';
                    else if (b[o] == 0)
                        *p++ = '_';
                    else if (b[o] >= 0x20 && b[o] <= 0x7E)
                        *p++ = static_cast<char>(b[o]);
                    else
                        *p++ = '.';
                }
                // Copies the terminator too but steps over two bytes only, so a count can
                // overwrite it and a row without a count is already a complete string.
                std::memcpy(p, " |", 3);
                p += 2;
                if (count > 1) tu::snprintf_c(p, 16, " %ld", count);
                // The print column may hold a '%' from the data, so the row is passed as an
                // argument and not as the format.
                printf("%s", line);
                // Steps past the counted rows as well: 48 equal bytes at width 16 print row 0 with
                // a count of 3, and row becomes 48.
                row += w * count;
            }
        }
    }
    if (part == 2 || part == -1) printf("'----------'-%-*.*s+-%-*.*s-'", w3, w3, dashes, w, w, dashes);
    return 0;
}

}  // namespace clxl
