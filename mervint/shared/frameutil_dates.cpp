// Dates as text by a user pattern or the output-sheet setting, and dates
// read from text.
#include <cstdlib>
#include <cstring>

#include "shared/frameutil.h"
#include "settings/cwini.h"
#include "textutil/ascii.h"
#include "textutil/clocale.h"
#include "textutil/dates.h"
#include "textutil/datetext.h"
#include "textutil/strings.h"
#include "win32/locale.h"

namespace {

// The user's tokens to the formatter's conversions, in this order; the R
// codes are kept for the second pass so that the letters they stand for
// are not read as tokens again.
const char* const kFirst[] = {
    "yyyy", "%Y", "yy", "R1", "dddd", "%A R3", "ddd", "%a R3", "mmmm", "%b R2", "mmm", "%b", "Mmm",
    "%b",   "mm", "R2", "dd", "R3",   "DD",    "R3",  "y",     "R1",   "m",     "R2",  "d",  "R3",
};
const char* const kSecond[] = {
    "R1", "%y", "R2", "%m", "R3", "%d", "R4", "%#y", "R5", "%#m", "R6", "%#d",
};
constexpr int kFirstPairs = static_cast<int>(sizeof kFirst / sizeof kFirst[0] / 2);
constexpr int kSecondPairs = static_cast<int>(sizeof kSecond / sizeof kSecond[0] / 2);

// The user's pattern as a picture of the date formatter (at most 199
// characters).
void convertpattern(char (&out)[kdatework], const char* pattern) noexcept {
    char a[kdatework];
    strncpyz(a, pattern);
    out[0] = 0;
    replacetokenlist(out, kdatework, a, kFirst, kFirstPairs);
    if (!out[0]) return;
    strncpyz(a, out);
    replacetokenlist(out, kdatework, a, kSecond, kSecondPairs);
}

void plaindate(char* dst, int size, std::int32_t date) noexcept {
    tu::snprintf_c(dst, static_cast<std::size_t>(size), "%d", static_cast<int>(date));
}

void printdate(char* dst, int size, const char* picture, std::int32_t date) noexcept {
    int y = 0, m = 0, d = 0;
    ymdsplit(&y, &m, &d, date);
    dst[0] = 0;
    dtfmt(dst, size, picture, y, m, d, 0, 0, 0);
}

// The regional short date picture (at most 40 characters), lowered: the
// picture writes months in capitals (MM), which then read as the month
// tokens.
void regionalpicture(char (&out)[48]) noexcept {
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, out, 41) <= 0) out[0] = 0;
    for (char* p = out; *p; ++p) *p = static_cast<char>(tu::tolower(static_cast<unsigned char>(*p)));
}

// The converted pattern of the last setting text: the setting's text
// decides it, so a changed setting takes effect at the next call (the
// regional picture is read when the setting is taken up).
struct patterncache {
    char setting[kdatework] = {};
    char picture[kdatework] = {};
    bool valid = false;
};
thread_local patterncache cache;

}  // namespace

char* formatdate(char* dst, int size, const char* pattern, std::int32_t date) noexcept {
    if (!dst || size <= 0) return dst;
    if (!pattern) {
        plaindate(dst, size, date);
        return dst;
    }
    char picture[kdatework];
    convertpattern(picture, pattern);
    printdate(dst, size, picture, date);
    return dst;
}

char* formatoutputdate(char* dst, int size, std::int32_t date) noexcept {
    if (!dst || size <= 0) return dst;
    // The lookup's answer holds while no item was registered since: items
    // are never unlinked, and a newer one would be found first.
    static thread_local cwini* head = nullptr;
    static thread_local cwini* item = nullptr;
    if (!head || head != winihead()) {
        head = winihead();
        item = winifind("Output_sheet", "DateFormat");
    }
    const char* setting = item ? static_cast<const char*>(item->variable()) : nullptr;
    if (!setting) {
        plaindate(dst, size, date);
        return dst;
    }
    if (!cache.valid || std::strncmp(cache.setting, setting, kdatework - 1) != 0) {
        strncpyz(cache.setting, setting);
        char regional[48] = {};
        const bool isregional = stricmpn(setting, "Regional default", kdatework) == 0;
        if (isregional) regionalpicture(regional);
        convertpattern(cache.picture, isregional ? regional : setting);
        cache.valid = true;
    }
    printdate(dst, size, cache.picture, date);
    return dst;
}

void formatoutputdate_reset() noexcept { cache.valid = false; }

int parsedatefields(int* y, int* m, int* d, const char* text) noexcept {
    static const char* const kLayouts[] = {
        "D/M/Y K", "D>-M>-Y K", "D.M.Y K", "4,4Y2,2M2,2D", "1,2D3,8M2,4Y K", "1,2D> 3,8M> 2,4Y K",
    };
    if (!text || !y || !m || !d) return -1;
    for (const char* layout : kLayouts) {
        const char* end = nullptr;
        if (datescan(y, m, d, text, &end, layout) != 0 || !end) continue;
        while (*end == ' ' || *end == '\t' || *end == '\n') ++end;
        if (!*end) return 0;
    }
    return -1;
}

int parsedate(std::int32_t* date, const char* text) noexcept {
    int y = 0, m = 0, d = 0;
    if (!date || parsedatefields(&y, &m, &d, text) != 0) return -1;
    if (y < 1753 || y > 2740 || !ymdvalid3(y, m, d)) return -1;
    *date = y * 10000 + m * 100 + d;
    return 0;
}
