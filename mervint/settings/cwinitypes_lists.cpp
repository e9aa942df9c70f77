// The choice types: fixed lists (chart, date), the font list, choice lists
// and name=value lists.
#include <cstring>
#include <new>

#include "settings/cwinitypes.h"
#include "textutil/strings.h"
#include "textutil/words.h"

const char cwinict::kchoices[] = "Line\nBar\nPoint\nArea\nPie\nFastLine";
const char cwinidt::kchoices[] =
    "Regional Default\ndd-mmm-yyyy\ndd mmm yyyy\ndd.mm.yyyy\ndd-mm-yyyy\ndd/mm/yyyy\ndd/mm/yy\nmmm yyyy\n"
    "mmm-yyyy\nyyyy\nyyyymmdd\nyyyy.mm.dd\nyyyymm\nyyyy-mm-dd";

// Whole lines are compared, so a face that begins a longer face listed
// before it ("Arial" after "Arial Black") is still added.
int cwinifn::addfont(const char* face) {
    if (!face || !*face) return 0;
    std::size_t len = std::strlen(face);
    for (std::size_t at = 0; at < fonts_.size();) {
        std::size_t eol = fonts_.find('\n', at);
        if (eol == std::string::npos) eol = fonts_.size();
        if (eol - at == len && fonts_.compare(at, len, face) == 0) return 0;
        at = eol + 1;
    }
    try {
        if (!fonts_.empty()) fonts_ += '\n';
        fonts_ += face;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

cwinicd::cwinicd(const char* section, const char* key, char* buf, int size, const char* choices,
                 const char* deftext, unsigned flags) noexcept
    : cwinica(section, key, buf, size, deftext, flags) {
    setchoices(choices);
}

void cwinicd::setchoices(const char* text) noexcept {
    if (text) strncpyz(choices_, text);
}

namespace {

// The pairs of a name=value list: names at even, values at odd parts.
struct pairs {
    char area[16000];
    cwords w{area, sizeof area, "pd |= word 200 wosp 4000"};
    int n;
    explicit pairs(const char* list) noexcept : n(w.split(list ? list : "")) {
        if (n > w.dimword()) n = w.dimword();
    }
    // Part i into buf (cut to size), "" when it is not stored.
    const char* part(int i, char* buf, int size) const noexcept { return w.getword(buf, size, i, ""); }
};

}  // namespace

char* cwiniec::names(char* buf, int size) const noexcept {
    if (!buf || size <= 0) return buf;
    buf[0] = '\0';
    pairs p(choices());
    int used = 0;
    for (int i = 0; i < p.n; i += 2) {
        char name[cwinicd::kchoices];
        p.part(i, name, sizeof name);
        if (i > 0 && used < size - 1) buf[used++] = '\n';
        used += strncpyl(buf + used, name, size - used);
    }
    buf[used < size ? used : size - 1] = '\0';
    return buf;
}

char* cwiniec::nameof(const char* value, char* buf, int size) const noexcept {
    if (!buf || size <= 0) return buf;
    buf[0] = '\0';
    pairs p(choices());
    for (int i = 0; i + 1 < p.n; i += 2) {
        char v[cwinicd::kchoices];
        if (strieq(p.part(i + 1, v, sizeof v), value ? value : "")) p.part(i, buf, size);
    }
    return buf;
}

int cwiniec::valueof(const char* name, char* buf, int size) const noexcept {
    if (buf && size > 0) buf[0] = '\0';
    pairs p(choices());
    int found = -1;
    for (int i = 0; i + 1 < p.n; i += 2) {
        char nm[cwinicd::kchoices];
        if (strieq(p.part(i, nm, sizeof nm), name ? name : "")) {
            if (buf && size > 0) p.part(i + 1, buf, size);
            found = 0;
        }
    }
    return found;
}
