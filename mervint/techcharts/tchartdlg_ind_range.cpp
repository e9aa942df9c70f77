// ctchartdlg: the check of an indicator chart's date range or number of
// observations (text 1690) against the frequency of box 1724.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "shared/frameutil.h"
#include "mfc/wnd/controls.h"
#include "techcharts/tchartdlg.h"
#include "textutil/dates.h"
#include "textutil/strings.h"

namespace {

constexpr char kinvalid[] = "Invalid data in 'Date Range / Number of Observations'";
constexpr char kfromafter[] = "From date should not be more than to date.";
constexpr char krangelimit[] =
    "You have exceeded the maximum permissible limit of 'Date Range / Number of Observations' which is "
    "'%d %s'.\nPlease scale down to the permissible limit.";
constexpr char kcountlimit[] =
    "You have exceeded the maximum permissible limit of 'Date Range / Number of Observations', which is "
    "'%d %s'.\nPlease scale down to the permissible limit";
constexpr int krangedays = 18250;  // a range spans at most 50 years of days
constexpr int krangeyears = 50;

// The counts each frequency allows, and the unit its message names (null:
// the frequency's own name). The frequency box shows days as "Days", so
// that row is the one that applies; "Daily" is kept for the same limit.
struct limit {
    const char* frequency;
    int most;
    const char* unit;
};
constexpr limit klimits[] = {
    {"Years", 50, nullptr},     {"Months", 600, nullptr}, {"Quarters", 200, nullptr},
    {"Records", 18250, "days"}, {"Days", 18250, "days"},  {"Daily", 18250, "days"},
};

int refuse(const char* text) {
    AfxMessageBox(text);
    return -1;
}

// The limit messages: the range's (with a final stop), or a count's (a
// comma before "which", no final stop).
int refuselimit(bool range, int most, const char* unit) {
    char text[400];
    if (range)
        std::snprintf(text, sizeof text, krangelimit, most, unit);
    else
        std::snprintf(text, sizeof text, kcountlimit, most, unit);
    return refuse(text);
}

// One side of a range as a date: its value must be a valid period; a year
// or a year-month is completed to the first day (from side) or the last
// (to side). -1 when it is no date.
int sidedate(const std::string& side, bool from) {
    const std::int32_t v = evaluatelong(side.c_str());
    if (!cglob::isvalidperiod(v)) return -1;
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", static_cast<int>(v));
    switch (n) {
    case 4: return from ? v * 10000 + 101 : v * 10000 + 1231;
    // The last day of the month itself, so "...-202302" ends on the 28th
    // (or 29th), never on a day that does not exist.
    case 6: return from ? v * 100 + 1 : cglob::monthend(v);
    case 8: return v;
    default: return -1;
    }
}

int checkspan(const char* text) {
    const char* dash = std::strchr(text, '-');
    const int from = sidedate(std::string(text, static_cast<std::size_t>(dash - text)), true);
    const int to = sidedate(dash + 1, false);
    if (from < 0 || to < 0) {
        std::string text = kinvalid;
        text += '.';
        return refuse(text.c_str());
    }
    if (from > to) return refuse(kfromafter);
    if (ymddaynum(to) - ymddaynum(from) > krangedays) return refuselimit(true, krangeyears, "years");
    return 0;
}

int checkcount(const char* text, const char* frequency) {
    for (const limit& l : klimits) {
        if (!strieq(frequency, l.frequency)) continue;
        if (!strisdigit(text)) return refuse(kinvalid);
        // More than nine digits exceed every limit (and no int holds them).
        const std::size_t n = std::strlen(text);
        const long long count = n > 9 ? 1000000000LL : std::atoll(text);
        if (count > l.most) return refuselimit(false, l.most, l.unit ? l.unit : l.frequency);
        return 0;
    }
    if (strieq(frequency, "Span One Year")) {
        std::int32_t date = 0;
        if (parsedate(&date, text) != 0 || !cglob::isvalidperiod(date)) return refuse(kinvalid);
    }
    return 0;
}

}  // namespace

int ctchartdlg::checkrange(const char* text, const char* frequency) {
    if (!text || !text[0]) return -1;
    if (std::strchr(text, '-')) return checkspan(text);
    return checkcount(text, frequency ? frequency : "");
}

int ctchartdlg::checkrange(const char* text) {
    char frequency[ktext] = "";
    if (m_hWnd)
        if (auto* box = static_cast<CComboBox*>(GetDlgItem(kfrequency))) {
            const int i = box->GetCurSel();
            if (i >= 0 && box->GetLBTextLen(i) < ktext) box->GetLBText(i, frequency);
        }
    return checkrange(text, frequency);
}
