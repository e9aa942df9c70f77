// umafile: record lines of ".uma" files and the page's two lookups.
#include "udexpr/umafile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "textutil/cursor.h"
#include "textutil/strcase.h"
#include "textutil/strings.h"

// Turns expression records into lines and back, moves those lines through the scrambling stream,
// and looks a name up in such a file. A lookup opens the file, reads it line by line, parses each
// line into one reused record and stops at the first matching name. A file must have been opened
// before it is read or written, since both answer -1 otherwise. The bracket helper at the end
// touches no file.
int readumarec(umarec& rec, const char* line, int lower) noexcept {
    rec.desc[0] = rec.name[0] = rec.value[0] = rec.unit[0] = 0;
    rec.mask = 0;
    if (!line) return 0;
    int named = 0;
    cparse p;
    p.set(line);
    while (p.skip(" \t"), p.more()) {
        if (p.key("-Desc")) {
            p.field(rec.desc);
        } else if (p.key("-Name")) {
            p.field(rec.name);
            named = 1;
        } else if (p.key("-Value")) {
            p.field(rec.value);
        } else if (p.key("-Unit")) {
            p.field(rec.unit);
        } else if (p.key("-maskcheck")) {
            // The field's text is read and dropped; the keyword alone sets the flag.
            char mask[40];
            p.field(mask);
            rec.mask = 1;
        } else {
            // Moves past text that no keyword matches; without it the loop would stay at the same
            // place for ever.
            p.step();
        }
    }
    if (lower) {
        strlower(rec.name);
        strlower(rec.value);
    }
    return named;
}

int formatumarec(char* out, int size, const char* desc, const char* name, const char* value, const char* unit,
                 int mask) noexcept {
    if (!out || size <= 0) return -1;
    int n = std::snprintf(out, static_cast<std::size_t>(size), "%s{%s} %s{%s} %s{%s} %s{%s}%s%s\n", "-Desc",
                          desc ? desc : "", "-Name", name ? name : "", "-Value", value ? value : "", "-Unit",
                          unit ? unit : "", mask ? " " : "", mask ? kumamask : "");
    // snprintf answers the length it wanted to write, so a cut line is reported as size - 1: a
    // 130-byte record in a buffer of 100 answers 99 and has lost its newline.
    return n < 0 ? -1 : (n >= size ? size - 1 : n);
}

char* umaclean(char* out, int size, const char* text) noexcept {
    if (!out || size <= 0) return out;
    int n = 0;
    for (const char* s = text ? text : ""; *s && n < size - 1; ++s)
        if (!std::strchr("{}\r\n", *s)) out[n++] = *s;
    out[n] = 0;
    return out;
}

int umafile::open(const char* path, const char* mode) noexcept {
    close();
    if (!path || !*path) return -1;
    return file_.fopen(path, mode) == 0 ? 0 : -1;
}

int umafile::readline(char* buf, int size) noexcept {
    if (!buf || size < 2 || !file_.isopen()) return -1;
    if (enc_.readline(nullptr, buf, size, 's') < 0) return -1;
    buf[std::strcspn(buf, "\r\n\f")] = 0;
    return 0;
}

int umafile::write(const char* text) noexcept {
    if (!text || !file_.isopen()) return -1;
    int n = static_cast<int>(std::strlen(text));
    // A short write counts as a failure, though part of the text may already be in the file.
    return enc_.write(text, n) == n ? 0 : -1;
}

void umafile::close() noexcept {
    if (file_.isopen()) {
        file_.flush();
        file_.close();
    }
}

int findnamevalue(char* value, int vsize, char* unit, int usize, const char* name,
                  const char* path) noexcept {
    if (!name || !*name || !path || !*path) return -1;
    umafile f;
    if (f.open(path, "rb") != 0) return -1;
    // The buffers are too big for comfort on the stack. The nothrow form turns a lack of memory
    // into -1, where an exception leaving this noexcept function would end the program.
    std::unique_ptr<char[]> line(new (std::nothrow) char[kumaline + 1]);
    std::unique_ptr<umarec> rec(new (std::nothrow) umarec);
    if (!line || !rec) return -1;
    while (f.readline(line.get(), kumaline + 1) == 0) {
        readumarec(*rec, line.get(), 1);
        // Lines without a name, blank ones among them, read as an empty name and are passed over.
        if (rec->name[0] && strieq(rec->name, name)) {
            if (value && vsize > 0) strncpyz(value, rec->value, vsize);
            if (unit && usize > 0) strncpyz(unit, rec->unit, usize);
            return 0;
        }
    }
    return -1;
}

int getbracketed(char* dest, int size, const char* text) noexcept {
    if (!text || !*text || !dest || size <= 0) return -1;
    char copy[2000];
    strncpyz(copy, text);
    const char* open = std::strchr(copy, '[');
    if (!open) return -1;
    char out[2000];
    // The work is done on local copies, so dest keeps its content on every -1.
    strtrimlr(out, open, "[]");
    strncpyz(dest, out, size);
    return 0;
}
