// Month and weekday names and the small number texts.
#include "textutil/dates.h"

#include "textutil/clocale.h"

#include <cstdint>

namespace {

// Looks up English month and weekday names in one constant table and writes numbers as short
// texts. The month and wday helpers turn a number into a table row, or null when it is out of
// range. The public getters then pick one column, answering 0 for a length and nullptr for a name
// when there is no row. The number writers fill a buffer owned by the caller and return it.
struct Name {
    // Fewest letters that tell the name from the others of its group: "ja" settles January, but
    // March needs 3 because of May.
    int minlen;
    // Length of the full name, not of the three-letter form.
    int len;
    const char* s[6];  // short lower, upper, capitalised; full lower, upper, capitalised
};

// Order matters: rows 0 to 11 are the months, rows 12 to 18 the weekdays from Sunday.
const Name kNames[19] = {
    {2, 7, {"jan", "JAN", "Jan", "january", "JANUARY", "January"}},
    {1, 8, {"feb", "FEB", "Feb", "february", "FEBRUARY", "February"}},
    {3, 5, {"mar", "MAR", "Mar", "march", "MARCH", "March"}},
    {2, 5, {"apr", "APR", "Apr", "april", "APRIL", "April"}},
    {3, 3, {"may", "MAY", "May", "may", "MAY", "May"}},
    {3, 4, {"jun", "JUN", "Jun", "june", "JUNE", "June"}},
    {3, 4, {"jul", "JUL", "Jul", "july", "JULY", "July"}},
    {2, 6, {"aug", "AUG", "Aug", "august", "AUGUST", "August"}},
    {1, 9, {"sep", "SEP", "Sep", "september", "SEPTEMBER", "September"}},
    {1, 7, {"oct", "OCT", "Oct", "october", "OCTOBER", "October"}},
    {1, 8, {"nov", "NOV", "Nov", "november", "NOVEMBER", "November"}},
    {1, 8, {"dec", "DEC", "Dec", "december", "DECEMBER", "December"}},
    {2, 6, {"sun", "SUN", "Sun", "sunday", "SUNDAY", "Sunday"}},
    {1, 6, {"mon", "MON", "Mon", "monday", "MONDAY", "Monday"}},
    {2, 7, {"tue", "TUE", "Tue", "tuesday", "TUESDAY", "Tuesday"}},
    {1, 9, {"wed", "WED", "Wed", "wednesday", "WEDNESDAY", "Wednesday"}},
    {2, 8, {"thu", "THU", "Thu", "thursday", "THURSDAY", "Thursday"}},
    {1, 6, {"fri", "FRI", "Fri", "friday", "FRIDAY", "Friday"}},
    {2, 8, {"sat", "SAT", "Sat", "saturday", "SATURDAY", "Saturday"}},
};

const Name* month(int m) noexcept { return m >= 1 && m <= 12 ? &kNames[m - 1] : nullptr; }
// Weekdays count from 0 for Sunday, as tm_wday does, so 3 gives row 15, Wednesday.
const Name* wday(int w) noexcept { return w >= 0 && w <= 6 ? &kNames[12 + w] : nullptr; }

}  // namespace

int monthminlen(int m) noexcept { return month(m) ? month(m)->minlen : 0; }
int monthlen(int m) noexcept { return month(m) ? month(m)->len : 0; }
const char* monthabl(int m) noexcept { return month(m) ? month(m)->s[0] : nullptr; }
const char* monthabu(int m) noexcept { return month(m) ? month(m)->s[1] : nullptr; }
const char* monthab(int m) noexcept { return month(m) ? month(m)->s[2] : nullptr; }
const char* monthnamel(int m) noexcept { return month(m) ? month(m)->s[3] : nullptr; }
const char* monthnameu(int m) noexcept { return month(m) ? month(m)->s[4] : nullptr; }
const char* monthname(int m) noexcept { return month(m) ? month(m)->s[5] : nullptr; }
int wdayminlen(int w) noexcept { return wday(w) ? wday(w)->minlen : 0; }
int wdaylen(int w) noexcept { return wday(w) ? wday(w)->len : 0; }
const char* wdayabl(int w) noexcept { return wday(w) ? wday(w)->s[0] : nullptr; }
const char* wdayabu(int w) noexcept { return wday(w) ? wday(w)->s[1] : nullptr; }
const char* wdayab(int w) noexcept { return wday(w) ? wday(w)->s[2] : nullptr; }
const char* wdaynamel(int w) noexcept { return wday(w) ? wday(w)->s[3] : nullptr; }
const char* wdaynameu(int w) noexcept { return wday(w) ? wday(w)->s[4] : nullptr; }
const char* wdayname(int w) noexcept { return wday(w) ? wday(w)->s[5] : nullptr; }

// The buffer must hold 20 bytes; a 64-bit address needs at most 16 digits and the terminator.
char* ptrhex(char* buf, const void* p) noexcept {
    tu::snprintf_c(buf, 20, "%llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
    return buf;
}
char* hextext(char* buf, unsigned int v) noexcept {
    tu::snprintf_c(buf, 20, "%X", v);
    return buf;
}
char* inttext(char* buf, int v) noexcept {
    tu::snprintf_c(buf, 20, "%d", v);
    return buf;
}
