// Texts of the type layer: names, name lists and padded fields.
#include <cstring>

#include "textutil/strings.h"
#include "types/ty.h"

namespace ctymod {

namespace {

// Appends text to buf[0, size) at *pos, cut at size-1; always terminated.
void put(char* buf, int size, int* pos, const char* text) noexcept {
    // A null text returns before the terminator is written, so callers must store the first '\0'
    // in buf themselves.
    if (!text) return;
    while (*text && *pos < size - 1) buf[(*pos)++] = *text++;
    buf[*pos] = '\0';
}

// Follows the same cut as put; a count of zero or less adds nothing but still terminates buf.
void putn(char* buf, int size, int* pos, char c, int n) noexcept {
    while (n-- > 0 && *pos < size - 1) buf[(*pos)++] = c;
    buf[*pos] = '\0';
}

}  // namespace

char* tyname(char* buf, int size, const cty* d) noexcept {
    return d ? d->tyname(buf, size) : strncpyz(buf, "null", size);
}

char* cty::totext(char* text, int size, const cmod* m, const void* e) const noexcept {
    format(m, text, size, e);
    return text;
}

char* tylist(char* buf, int size, cty* const* list, const char* open, const char* sep, const char* close,
             const char* empty) noexcept {
    // Must come before any put, which stores a terminator even when there is no room for text.
    if (!buf || size <= 0) return buf;
    int pos = 0;
    buf[0] = '\0';
    int items = 0;
    for (cty* d = list ? *list : nullptr; d; d = d->next()) {
        // The first item gets the opening text and later ones the separator; after the loop a
        // nonzero count selects close over empty.
        put(buf, size, &pos, items++ ? sep : open);
        put(buf, size, &pos, d->name());
        if (d->isredir()) {
            // isredir is only an answer from the descriptor, not proof of its class. When the cast
            // fails, both the target name and the resolved name are written as "null".
            const auto* r = dynamic_cast<const ctyredir*>(d);
            const char* tname = r ? r->targetname() : nullptr;
            // This can run the lookup and keep its result, so listing may bind a target. An alias
            // "schar" on sc reads "schar:sc:sc"; a target name with no match ends in ":null".
            const cty* t = r ? r->resolve() : nullptr;
            put(buf, size, &pos, ":");
            put(buf, size, &pos, tname ? tname : "null");
            put(buf, size, &pos, ":");
            put(buf, size, &pos, t ? t->name() : "null");
        }
    }
    put(buf, size, &pos, items ? close : empty);
    return buf;
}

char* tylist(char* buf, int size, cty* const* list) noexcept {
    return tylist(buf, size, list, "{ ", ", ", " }", "{}");
}

char* tyregistry(char* buf, int size, const char* open, const char* sep, const char* close,
                 const char* empty) noexcept {
    return tylist(buf, size, tyregistryhead(), open, sep, close, empty);
}

char* tyregistry(char* buf, int size) noexcept { return tylist(buf, size, tyregistryhead()); }

char* cty::printfield(char* out, int size, const cmod* m, const void* e, const char* deftext, int width,
                      int maxw, const char* prefix, const char* suffix) const noexcept {
    if (!out || size <= 0) return out;
    // The element's text goes into a bounded work area: a text longer than
    // it is cut, never written past its end.
    char local[kTyTextSize];
    local[0] = '\0';
    // The terminators before and after this call keep strlen inside local, even if print stores
    // nothing or leaves the end open.
    print(m, local, kTyTextSize, e);
    local[kTyTextSize - 1] = '\0';
    const char* text = local;
    int len = static_cast<int>(std::strlen(local));
    if (len == 0 && deftext && *deftext) {
        text = deftext;
        len = static_cast<int>(std::strlen(deftext));
    }
    int before = 0, after = 0, keep = len;
    // With maxw below width the text is neither padded nor cut. Otherwise, for width 6 and maxw 8,
    // a text of 3 gets 3 blanks, split 1 before and 2 after when centred, and a text of 12 keeps
    // its first 8 characters.
    if (maxw >= width) {
        int field = width > len ? width : len;
        if (field > maxw) field = maxw;
        int pad = field - len;
        if (pad < 0) pad = 0;
        keep = len < field ? len : field;
        // Without a module the alignment is that of a default-built one: 0 puts the text left, 1
        // centres it, any other value puts it right.
        const int a = m ? m->geta() : cmod().geta();
        if (a == 0)
            after = pad;
        else if (a == 1) {
            before = pad / 2;
            after = pad - before;
        } else
            before = pad;
    }
    int pos = 0;
    out[0] = '\0';
    // Prefix and suffix are not counted in width or maxw; when out is too small, the suffix is the
    // first to be lost.
    put(out, size, &pos, prefix);
    putn(out, size, &pos, ' ', before);
    for (int i = 0; i < keep && pos < size - 1; ++i) out[pos++] = text[i];
    out[pos] = '\0';
    putn(out, size, &pos, ' ', after);
    put(out, size, &pos, suffix);
    return out;
}

}  // namespace ctymod
