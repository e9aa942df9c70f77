// The date boxes read for a command and written as its options, and a
// recalled command's date options read back into them.
#include "qkit/dateopts.h"

#include <cstring>

#include "frame/cycombo.h"
#include "query/crcombo.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"

namespace dateopts {

// Moves dates between a dialog's two date boxes and the option text of a command. On the way out
// the read functions fill a dates struct, which the option functions wrap in braces; on the way
// back recall matches one key at the parser's cursor and hands the value to the box it names. Both
// texts of the struct start empty, so a box without a window gives "".
dates read(cycombo& ref, cycombo& out) {
    dates d;
    if (ref.GetSafeHwnd()) ref.gettext(d.ref, kdatesize);
    if (out.GetSafeHwnd()) out.gettext(d.out, kdatesize);
    return d;
}

dates readref(cycombo& ref) {
    dates d;
    if (ref.GetSafeHwnd()) ref.gettext(d.ref, kdatesize);
    return d;
}

dates readout(cycombo& out) {
    dates d;
    if (out.GetSafeHwnd()) out.gettext(d.out, kdatesize);
    return d;
}

dates read(CRCombo& ref, CRCombo& out) {
    dates d;
    if (ref.GetSafeHwnd()) ref.GetWindowText(d.ref, kdatesize);
    if (out.GetSafeHwnd()) out.GetWindowText(d.out, kdatesize);
    return d;
}

dates readout(CRCombo& out) {
    dates d;
    if (out.GetSafeHwnd()) out.GetWindowText(d.out, kdatesize);
    return d;
}

// An empty date still writes its key: two empty texts give " -refyear{} -outyear{}".
std::string options(const dates& d) { return refoption(d) + outoption(d); }
std::string refoption(const dates& d) { return std::string(" -refyear{") + d.ref + "}"; }
std::string outoption(const dates& d) { return std::string(" -outyear{") + d.out + "}"; }

bool take(cparse& p, char (&date)[kdatesize], const char* key) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    date[0] = 0;
    // An empty value counts as taken, so recall then sets the box to "".
    if (!start || len <= 0) return true;
    // 199 characters still fit with the closing null; 200 are refused.
    if (len >= kdatesize) {
        dlog("%s: a recalled date of %d characters is skipped", key ? key : "dateopts", len);
        return false;
    }
    std::memcpy(date, start, static_cast<std::size_t>(len));
    date[len] = 0;
    return true;
}

std::string takehistory(cparse& p) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    return start && len > 0 ? std::string(start, static_cast<std::size_t>(len)) : std::string();
}

bool recall(cparse& p, cycombo* ref, cycombo* out) {
    static constexpr struct {
        const char* key;
        bool ref;
        bool history;
    } kkeys[] = {{"-refyear", true, false},
                 {"-outyear", false, false},
                 {"-refhistory", true, true},
                 {"-outhistory", false, true}};
    for (const auto& k : kkeys) {
        // Relies on key moving the cursor behind a key it matches and leaving it alone otherwise,
        // so the rows can be tried in turn.
        if (!p.key(k.key)) continue;
        cycombo* box = k.ref ? ref : out;
        const bool shown = box && box->GetSafeHwnd();
        if (k.history) {
            const std::string list = takehistory(p);
            if (shown) box->sethistory(list.c_str(), "@");
        } else {
            char date[kdatesize];
            // take runs first in the condition so that the value is consumed even when there is no
            // box to set; otherwise the cursor would stay on it.
            if (take(p, date, k.key) && shown) box->settext(date, 0);
        }
        return true;
    }
    return false;
}

}  // namespace dateopts
