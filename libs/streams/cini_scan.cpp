/*
 * Reads an ini stream line by line and hands over each section whole, as a name and one joined
 * body. iniscan gathers a section in the caller's work area and delivers it when the next head or
 * the end of the stream shows that it is complete, so the callback's strings hold only until it
 * returns. With no callback the section is printed instead. inisection runs the same scan with a
 * callback that copies out the body of a section with a given name.
 */
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "streams/cini.h"
#include "textutil/clocale.h"
#include "textutil/strings.h"

namespace {

constexpr int kLineBuf = 20000;

// The section being collected in the caller's work area: the name, its
// terminator, then the body. Appending stops when the area is full (the body
// stays terminated and the scan goes on), so nothing is written past size.
struct collect {
    char* work;
    int size;
    // Counted without the terminator; body() is derived from it, so it must be set before body()
    // is used.
    int namelen = 0;
    int bodylen = 0;

    char* body() const noexcept { return work + namelen + 1; }
    void start(const char* name, int len) noexcept {
        // Two bytes stay reserved, one for the name's terminator and one for that of an empty
        // body. This is why iniscan refuses a size below 2.
        if (len > size - 2) len = size - 2;
        if (len < 0) len = 0;
        std::memcpy(work, name, static_cast<std::size_t>(len));
        work[len] = 0;
        namelen = len;
        bodylen = 0;
        body()[0] = 0;
    }
    void append(const char* text, int len) noexcept {
        // With size 10 and a name of 3, the body starts at 4 and has room for 5 bytes plus its
        // terminator.
        int room = size - (namelen + 1) - 1 - bodylen;
        if (len > room) len = room;
        if (len <= 0) return;
        std::memcpy(body() + bodylen, text, static_cast<std::size_t>(len));
        bodylen += len;
        body()[bodylen] = 0;
    }
};

int printsection(int index, const collect& c) noexcept {
    char head[400];
    tu::snprintf_c(head, sizeof head, "%6d: %4d %4d %lX %4d %-20s [", index, c.namelen, c.bodylen,
                   static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(c.work)), c.namelen + 1,
                   c.work);
    std::fputs(head, stdout);
    char vis[512];
    // The body can be far longer than the buffers, so it goes out in pieces of 511 characters plus
    // a terminator.
    for (int done = 0; done < c.bodylen; done += 511) {
        int n = c.bodylen - done < 511 ? c.bodylen - done : 511;
        char piece[512];
        std::memcpy(piece, c.body() + done, static_cast<std::size_t>(n));
        piece[n] = 0;
        std::fputs(inivisible(vis, piece), stdout);
    }
    std::fputs("]\n", stdout);
    return 0;
}

}  // namespace

int iniscan(iniscanproc proc, void* data, cab::cbase* s, char* work, int size, const char* joiner) noexcept {
    if (!s || !work || size < 2) return -1;
    if (!joiner) joiner = "";
    int jlen = static_cast<int>(std::strlen(joiner));
    collect c{work, size};
    work[0] = 0;
    // Stays -1 until the first head; lines before it are dropped.
    int index = -1;
    int r = 0;
    char line[kLineBuf];
    int n;
    while ((n = s->getline(line, kLineBuf)) >= 0) {
        int b[12];
        if (iniparsehead(b, nullptr, line, n) == 1) {
            // The finished section must be delivered before start() overwrites the work area. A
            // nonzero answer ends the scan and becomes the result.
            if (index >= 0) {
                r = proc ? proc(data, index, c.work, c.body()) : printsection(index, c);
                if (r != 0) return r;
            }
            c.start(line + b[3], b[4] - b[3]);
            // Text behind the head on the same line counts as the first body line and gets the
            // joiner too.
            if (b[9] > b[6]) {
                c.append(line + b[6], b[9] - b[6]);
                c.append(joiner, jlen);
            }
            ++index;
        } else if (index >= 0) {
            c.append(line, n);
            // The joiner follows the last line as well: "x" and "y" with ";" give "x;y;".
            c.append(joiner, jlen);
        }
    }
    if (index < 0) return 0;
    // No further head announces the last section, so it is delivered here.
    return proc ? proc(data, index, c.work, c.body()) : printsection(index, c);
}

namespace {

struct wanted {
    char* out;
    int size;
    const char* name;
    int occurrence;
    int matches = 0;
};

int pick(void* data, int, const char* name, const char* body) {
    auto* w = static_cast<wanted*>(data);
    if (std::strcmp(name, w->name) != 0) return 0;
    // Each match overwrites the one before, so a negative occurrence, which never stops the scan,
    // ends up with the last.
    strncpyz(w->out, body, w->size);
    ++w->matches;
    // Occurrences count from 0: for 1, the second match makes matches 2 and stops the scan.
    return w->occurrence >= 0 && w->matches - 1 == w->occurrence ? 1 : 0;
}

}  // namespace

int inisection(char* out, int size, cab::cbase* s, const char* name, int occurrence,
               const char* joiner) noexcept {
    if (!out || size <= 0 || !name) return -1;
    out[0] = 0;
    wanted w{out, size, name, occurrence};
    char work[kLineBuf];
    int r = iniscan(pick, &w, s, work, static_cast<int>(sizeof work), joiner);
    // Only pick's 1 means that the wanted occurrence was reached. On -1 out may still hold an
    // earlier match.
    if (occurrence >= 0) return r == 1 ? 0 : -1;
    return w.matches > 0 ? 0 : -1;
}
