// The text types: the bound text, its pair form, folders, files and the
// dialog items.
#include <cstdio>
#include <cstring>

#include "settings/cwinitypes.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// Keeps text settings in a buffer owned by the caller, with cwinica doing the reading, copying and
// printing for the types derived from it. The constructor fills the buffer from the default text.
// Folder, file and dialog items add only their own extra fields, and the file item also handles
// one event of its own.
const char kempty[] = "";

}  // namespace

cwinica::cwinica(const char* section, const char* key, char* buf, int size, const char* deftext,
                 unsigned flags) noexcept
    : cwini(section, key, buf, size, deftext, flags) {
    // During construction this runs cwinica's own fromtext; an override in a derived type is not
    // reached for the default text.
    fromtext(defaulttext());
}

// A text longer than the buffer is cut to size-1 characters; the buffer is
// never written past.
int cwinica::fromtext(const char* text, const char** end) noexcept {
    if (gettext() && size() > 0) strncpyz(gettext(), text, size());
    // end marks the end of the whole text, even when only its first size-1 characters were kept.
    if (end) *end = text ? text + std::strlen(text) : nullptr;
    return 0;
}

int cwinica::copy(void* dst, const void* src) noexcept {
    // The limit is this item's size(), so dst must have room for that many bytes.
    if (dst && size() > 0)
        strncpyz(static_cast<char*>(dst), src ? static_cast<const char*>(src) : kempty, size());
    return 0;
}

const void* cwinica::nullvalue(const void** out) noexcept {
    if (out) *out = kempty;
    return kempty;
}

char* cwinica::totext(char* buf, int size, char** end) noexcept {
    if (!buf || size <= 0) return buf;
    int n = strncpyl(buf, gettext() ? gettext() : kempty, size);
    if (end) *end = buf + n;
    return buf;
}

std::int32_t cwinica::getlong() const noexcept { return gettext() ? strint(gettext(), nullptr, 10) : 0; }

int cwinica::getpair(char* first, int fsize, char* second, int ssize) const noexcept {
    const char* text = gettext();
    if (!text || !*text) return -1;
    char area[4000];
    cwords w(area, sizeof area, "pd | word 20 wosp 2400");
    int n = w.split(text);
    if (n <= 0) return -1;
    if (first) w.getword(first, fsize, 0, "");
    // second is filled only when there are exactly two parts. For "a" or "a|b|c" it keeps what it
    // held, while the result is still 0, so callers should set it beforehand.
    if (second && n == 2) w.getword(second, ssize, 1, "");
    return 0;
}

int cwinica::setpair(const char* first, const char* second) noexcept {
    // The parts are joined unescaped, so a "|" inside one of them changes the count getpair sees.
    // Neither argument may point into the bound buffer, because snprintf must not read from the
    // memory it writes.
    if (gettext() && size() > 0)
        std::snprintf(gettext(), static_cast<std::size_t>(size()), "%s|%s", first ? first : "",
                      second ? second : "");
    return 0;
}

cwinipa::cwinipa(const char* section, const char* key, char* buf, int size, int multiple, const char* deftext,
                 unsigned flags) noexcept
    : cwinica(section, key, buf, size, deftext, flags), multiple_(multiple) {}

cwinifi::cwinifi(const char* section, const char* key, char* buf, int size, const char* defext,
                 const char* filter, int mustread, const char* deftext, unsigned flags) noexcept
    : cwinica(section, key, buf, size, deftext, flags), mustread_(mustread) {
    // An extension or a filter longer than its field is cut to it.
    strncpyz(defext_, defext);
    strncpyz(filter_, filter);
}

int cwinifi::eventv(const char* name, std::va_list args) noexcept {
    if (name && streq(name, "setinitdir")) {
        // The event must carry exactly one const char* argument; va_arg cannot check the type.
        strncpyz(initdir_, va_arg(args, const char*));
        return 1;
    }
    // args has not been read on this path, so the base handler still sees the first argument.
    return cwinica::eventv(name, args);
}

cwinibt::cwinibt(const char* section, const char* key, char* buf, int size, const char* deftext,
                 unsigned flags) noexcept
    : cwinifi(section, key, buf, size, nullptr, nullptr, 0, deftext, flags) {}

cwiniudlg::cwiniudlg(const char* dialog, const char* section, const char* key, char* buf, int size,
                     const char* deftext, unsigned flags) noexcept
    : cwinica(section, key, buf, size, deftext, flags) {
    strncpyz(dlgname_, dialog);
}
