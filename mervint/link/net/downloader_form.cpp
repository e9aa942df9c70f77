// cdownloader: the form text turned into form parts and header lines.
//
// A form text is a run of "-formvar" options, each with a field of kind,
// name and value separated by "|" ("-formvar{var|kall|worker}"); the field
// may be enclosed in any bracket pair or in any character that also closes
// it. Other characters between options are passed over one at a time.
#include <cstdio>
#include <cstring>

#include "link/net/downloader.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

void cdownloader::walkform() noexcept {
    char field[kForm];
    cparse c;
    c.set(form_);
    while (c.more()) {
        if (c.key("-formvar")) {
            c.field(field);
            addformpart(field);
        } else {
            c.step();
        }
    }
    ez.setformpost();
}

// A field of exactly three parts (two bars) becomes a part: kind "file" a
// file part, "var" a value part, "header" a request header line (kinds in
// any case); the value loses the blanks, tabs, CR and LF around it. Any
// other field is dropped.
void cdownloader::addformpart(char* field) noexcept {
    char* bar1 = std::strchr(field, '|');
    char* bar2 = bar1 ? std::strchr(bar1 + 1, '|') : nullptr;
    if (!bar2 || std::strchr(bar2 + 1, '|')) return;
    *bar1 = '\0';
    *bar2 = '\0';
    const char* kind = field;
    const char* name = bar1 + 1;
    char* value = bar2 + 1;
    strtrimlr(value, value, " \r\n\t");
    addpart(kind, name, value);
}

// The parts of a list, values as given.
void cdownloader::walkparts() noexcept {
    for (int i = 0; i < nparts_; ++i) {
        const mx::link::formpart& p = parts_[i];
        if (p.kind && p.name) addpart(p.kind, p.name, p.value ? p.value : "");
    }
    ez.setformpost();
}

void cdownloader::addpart(const char* kind, const char* name, const char* value) noexcept {
    if (strieq(kind, "file"))
        ez.addformfile(name, value);
    else if (strieq(kind, "var"))
        ez.addformvar(name, value);
    else if (strieq(kind, "header"))
        ez.addheader(value);
    else
        return;
    if (pwnd && strieq(name, "filename") && value[0]) {
        char caption[kText];
        std::snprintf(caption, sizeof caption, "Downloading '%s'", value);
        pwnd->setmsg(caption, 15);
    }
}

char* mx::link::formtext(char* dst, int size, const formpart* parts, int n) noexcept {
    if (!dst || size <= 0) return dst;
    dst[0] = '\0';
    int used = 0;
    for (int i = 0; i < n && parts && used < size - 1; ++i) {
        const formpart& p = parts[i];
        int w = std::snprintf(dst + used, static_cast<std::size_t>(size - used), "-formvar{%s|%s|%s} ",
                              p.kind ? p.kind : "", p.name ? p.name : "", p.value ? p.value : "");
        if (w < 0) break;
        used = w < size - used ? used + w : size - 1;
    }
    return dst;
}
