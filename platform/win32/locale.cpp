/*
 * Answers regional format queries from the C library's locale data. GetLocaleInfoA picks the item,
 * item reads it from the locale the environment names, and an empty answer is replaced by a fixed
 * default. Dates also pass through date_picture_from_strftime, which rewrites the strftime format
 * as a picture.
 */
#include "win32/locale.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>

#include "win32/lasterror.h"

namespace win32 {
namespace {

const char kDefaultDate[] = "dd/MM/yyyy";

// "C.UTF-8" and its like count as plain too, by their "C." prefix.
bool plain_c(const char* name) {
    return !name || !name[0] || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0 ||
           std::strncmp(name, "C.", 2) == 0;
}

// The answer of one item in the environment's locale; "" when the
// environment names no locale or an unknown one.
std::string item(nl_item what, int category_mask, const char* category) {
    // LC_ALL wins over the category's own variable, and that over LANG; a variable set to nothing
    // counts as unset.
    const char* env = std::getenv("LC_ALL");
    if (!env || !env[0]) env = std::getenv(category);
    if (!env || !env[0]) env = std::getenv("LANG");
    if (plain_c(env)) return std::string();
    // A separate locale object leaves the program's global locale as it is.
    locale_t loc = newlocale(category_mask, env, static_cast<locale_t>(0));
    if (!loc) return std::string();
    // Copied into a string before freelocale, since the text may belong to the locale object.
    std::string out = nl_langinfo_l(what, loc);
    freelocale(loc);
    return out;
}

}  // namespace

// "%d.%m.%Y" gives "dd.MM.yyyy"; "%D" has no case here and gives the default.
std::string date_picture_from_strftime(const char* fmt) {
    if (!fmt || !fmt[0]) return kDefaultDate;
    std::string out;
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') {
            out.push_back(*p);
            continue;
        }
        // A lone '%' at the end reads the terminating zero, which takes the default case and
        // returns before the loop can step past the end.
        switch (*++p) {
        case 'd': out += "dd"; break;
        case 'e': out += "d"; break;
        case 'm': out += "MM"; break;
        case 'b':
        case 'h': out += "MMM"; break;
        case 'y': out += "yy"; break;
        case 'Y': out += "yyyy"; break;
        default: return kDefaultDate;  // never hand strftime text on as a picture
        }
    }
    return out;
}

}  // namespace win32

int GetLocaleInfoA(LCID, LCTYPE type, LPSTR buf, int size) {
    std::string v;
    // Only the low 16 bits choose the item; flags in the high bits are ignored.
    switch (type & 0xFFFF) {
    case LOCALE_SSHORTDATE: {
        std::string f = win32::item(D_FMT, LC_TIME_MASK, "LC_TIME");
        v = f.empty() ? std::string("dd/MM/yyyy") : win32::date_picture_from_strftime(f.c_str());
        break;
    }
    // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
    case LOCALE_SDECIMAL:
    case LOCALE_SMONDECIMALSEP:
        v = win32::item(RADIXCHAR, LC_NUMERIC_MASK, "LC_NUMERIC");
        if (v.empty()) v = ".";
        break;
    case LOCALE_STHOUSAND:
    case LOCALE_SMONTHOUSANDSEP:
        v = win32::item(THOUSEP, LC_NUMERIC_MASK, "LC_NUMERIC");
        if (v.empty()) v = ",";
        break;
    case LOCALE_SCURRENCY:
        // CRNCYSTR starts with '-' (symbol before), '+' (after) or '.'.
        v = win32::item(CRNCYSTR, LC_MONETARY_MASK, "LC_MONETARY");
        // "-$" becomes "$"; an empty answer or a position sign alone falls back to "$".
        if (v.size() > 1)
            v.erase(0, 1);
        else
            v = "$";
#pragma GCC diagnostic pop
        break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    }
    int need = static_cast<int>(v.size()) + 1;
    // Checked before buf, so a caller may pass a null buffer to ask for the size.
    if (size == 0) return need;
    if (!buf || size < need) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buf, v.c_str(), v.size() + 1);
    return need;
}
