// The stock chart's technical studies: the study records, which way each
// study is drawn, the built-in lines of the chart control's own studies
// and the studies computed here (rcstudy.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "rcharts/rcscht.h"
#include "rcharts/rcsheet.h"
#include "rcharts/rcstudy.h"
#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/numscan.h"
#include "textutil/strings.h"

namespace {

// How a study is drawn: by the chart control, computed here, or removed
// again (every name the table does not hold).
enum way { kBuiltIn, kWma, kCci, kEnvelope, kMomentum, kOscillator, kFast, kSlow, kRemoved };

// A null sent means the name from the study record goes out as it stands; drawstudy makes that
// choice.
struct studyname {
    const char* name;
    way how;
    // The name sent in the built-in line: the command language knows the
    // simple average as "Simple Mov. Avg" only, so its other name is sent
    // as that.
    const char* sent;
};

constexpr studyname kStudies[] = {
    {"Simple Mov. Avg", kBuiltIn, "Simple Mov. Avg"},
    {"Simple Moving Avg", kBuiltIn, "Simple Mov. Avg"},
    {"Exponential Moving Average", kBuiltIn, nullptr},
    {"RSI", kBuiltIn, nullptr},
    {"MACD", kBuiltIn, nullptr},
    {"Bollinger Bands", kBuiltIn, nullptr},
    {"Trendlines", kBuiltIn, nullptr},
    {"Weighted Mov. Avg", kWma, nullptr},
    {"CCI", kCci, nullptr},
    {"Envelop", kEnvelope, nullptr},
    {"Price Momentum", kMomentum, nullptr},
    {"Volume Momentum", kMomentum, nullptr},
    {"Volume Oscillator", kOscillator, nullptr},
    {"Fast Stochastics", kFast, nullptr},
    {"Slow Stochastics", kSlow, nullptr},
};

// The match ignores case and covers the whole name. The result points into the static table, so
// nobody frees it; null tells drawstudy to take its new series away again.
const studyname* findstudy(const char* name) noexcept {
    for (const studyname& s : kStudies)
        if (strieq(name, s.name)) return &s;
    return nullptr;
}

constexpr int kParamChars = 20;  // a parameter value is read from 19 characters

// "kind~value": I an integer, F a real, S a text (kept in text too); any
// other form leaves the parameter as it was.
void readparam(const char* field, ckv::kv_t* param, char* text, int size) {
    char v[kParamChars];
    // The kind and the tilde share the 19 characters with the value, so "F~" leaves 17 for the
    // number and a longer field is cut.
    strncpyz(v, field);
    char* tilde = std::strchr(v, '~');
    if (!tilde || std::strchr(tilde + 1, '~')) return;
    *tilde = 0;
    char kind[kParamChars];
    strtrimlr(kind, v, " \t");
    const char* value = tilde + 1;
    // A value that is no number reads as 0 here: "I~abc" becomes the integer 0, which period()
    // later turns down.
    if (strieq(kind, "I")) {
        *param = ckv::kv_t(static_cast<int>(std::strtol(value, nullptr, 10)));
    } else if (strieq(kind, "F")) {
        *param = ckv::kv_t(strto_sd(value));
    } else if (strieq(kind, "S")) {
        // The text goes into the caller's buffer first and the parameter is set from there,
        // because v is a local that ends with this call.
        strncpyz(text, value, size);
        param->refst(text);
    }
}

// A parameter read as an integer period: true for an integer of 1 or more.
bool period(const ckv::kv_t& p, int* out) noexcept {
    if (!p.issn()) return false;
    int v = 0;
    p.get_si(&v);
    // A period below 1 is refused and leaves *out untouched, so callers must test the result
    // before using the number.
    if (v < 1) return false;
    *out = v;
    return true;
}

// A parameter read as a real (an integer counts).
bool realparam(const ckv::kv_t& p, double* out) noexcept {
    if (!p.issn() && !p.issr()) return false;
    double v = 0;
    p.get_sd(&v);
    if (!std::isfinite(v)) return false;
    *out = v;
    return true;
}

// The parameter as the built-in line writes it: "%ld " or "%fd ".
std::string paramtext(const ckv::kv_t& p) {
    // The buffer starts empty, so a text parameter or a real that is not finite adds nothing to
    // the line. The blank at the end of each form parts it from what follows: the integer 14 gives
    // "14 ", the real 2.5 gives "2.500000d ".
    char buf[64] = "";
    if (p.issn()) {
        int v = 0;
        p.get_si(&v);
        std::snprintf(buf, sizeof buf, "%d ", v);
    } else if (p.issr()) {
        double v = 0;
        p.get_sd(&v);
        if (std::isfinite(v)) std::snprintf(buf, sizeof buf, "%fd ", v);
    }
    return buf;
}

}  // namespace

// ---- records --------------------------------------------------------------

int crcscht::addfuncseries(const char* line) {
    if (nfunc_ >= kSeries || !line) return -1;
    char buf[kOptions];
    strncpyz(buf, line);
    // The record is filled in place and counted only at the end, so the next free slot is the one
    // at nfunc_. Options missing from the line leave their fields as they were.
    study& s = studies_[nfunc_];
    char field[kText];
    cparse p;
    p.set(buf);
    while (p.skip(" \t"), p.more()) {
        if (p.keyfield("-funcindi", s.name) || p.keyfield("-funcpltype", s.pltype) ||
            p.keyfield("-funcplpos", s.plpos) || p.keyfield("-funcpltitle", s.title))
            continue;
        if (p.key("-funcsrcdata")) {
            s.source = p.getint();
        } else if (p.key("-funcmaxp")) {
            s.nparams = p.getint();
        } else if (p.key("-fparam")) {
            char* at = p.pos();
            // The digit after the key picks the slot: "-fparam2 I~14" gives k = 1 and sets
            // param[1]. Any character other than 1 to 3, the end of the text included, falls
            // outside 0 to 2 and is left for the loop to deal with.
            const int k = *at - '1';
            if (k < 0 || k > 2) continue;
            p.step();
            p.field(field);
            readparam(field, &s.param[k], s.ptext[k], kText);
        } else {
            // Text that matches no key is stepped over, which keeps the loop moving towards the
            // end of the line.
            p.step();
        }
    }
    ++nfunc_;
    return 0;
}

// ---- drawing --------------------------------------------------------------

void crcscht::drawstudies(cwrcs& w) {
    // One pass is made even when there are no codes, with i = 0.
    const int n = std::max(1, codecount());
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < maxifunc_; ++j) drawstudy(w, i, j);
}

void crcscht::drawstudy(cwrcs& w, int i, int j) {
    const study& st = studies_[j];
    // The record counts its source from 1, so "-funcsrcdata 2" means data_[1]; a source of 0 gives
    // -1 and draws nothing. clientstudy indexes data_ by the same number and relies on this check.
    const int q = st.source - 1;
    if (q < 0 || q >= maxidata_ || i < 0 || i >= kCodes) return;
    int src = -1;
    // The search runs from the newest entry back, so when a code and indicator were registered
    // more than once the latest series is the source.
    for (int k = nregistry_ - 1; k >= 0 && src < 0; --k)
        if (registry_[k].code == codes_[i] && std::strcmp(registry_[k].indicator, data_[q].indicator) == 0)
            src = registry_[k].series;
    const int count = seriescount();
    if (src < 0 || src >= count) return;
    // The next number is raised to the control's own count before a series is asked for, so that
    // it does not fall on one already there.
    next_ = std::max(next_, count);
    const int t = newseries(poskind(j, 1), st.pltype);
    if (t < 0) return;
    next_ = t + 1;
    char title[kText];
    strncpyz(title, st.title);
    // The title is written between quotes in the command, so a quote inside it would end it early.
    rcsheet::noquotes(title);
    sendf("legend %d \"%s\"", t, title);
    const studyname* how = findstudy(st.name);
    if (!how) {
        // The series was added before the name was looked up, so it is removed and its number
        // given back: next_ returns to t.
        sendf("removeseries %d", t);
        --next_;
        return;
    }
    if (how->how != kBuiltIn) {
        clientstudy(w, i, j, t, src);
        return;
    }
    // The parameters the study takes; the others stay empty.
    ckv::kv_t params[3];
    for (int k = 0; k < 3 && k < st.nparams; ++k) params[k] = st.param[k];
    const char* name = how->sent ? how->sent : st.name;
    // The number of parameters selects the command. An RSI with the period 14, drawn into series 5
    // from series 2, sends addfunc4 5 2 14 "RSI"; two parameters go out through addfunc5. A count
    // below 0 or above 3 sends nothing.
    if (st.nparams == 0) {
        sendf("addfunc4 %d %d 0 \"%s\"", t, src, name);
    } else if (st.nparams == 1) {
        if (!params[0].isna() && !params[0].isnu())
            sendf("addfunc4 %d %d %s\"%s\"", t, src, paramtext(params[0]).c_str(), name);
    } else if (st.nparams == 2 || st.nparams == 3) {
        sendf("addfunc5 %d %d %s%s\"%s\"", t, src, paramtext(params[0]).c_str(), paramtext(params[1]).c_str(),
              name);
    }
}

int crcscht::readseries(int s, studypoints* out) {
    if (s < 0 || s >= seriescount()) return -1;
    // Values and dates are appended in step, so index k means the same point in both, as sendline
    // needs. A series without points returns 0 and leaves out alone; only a number outside the
    // control's series is an error.
    int n = sendintf("getsrs_y_valcount %d", s);
    if (n > kPoints) n = kPoints;
    if (n > 0) {
        out->values.reserve(out->values.size() + n);
        out->dates.reserve(out->dates.size() + n);
    }
    if (n <= 0) return 0;
    std::vector<double> y(static_cast<std::size_t>(n)), x(static_cast<std::size_t>(n));
    querysrsvals(s, n, y.data(), x.data());
    rcstudy::ymdofdays days;
    out->values.insert(out->values.end(), y.begin(), y.end());
    for (int k = 0; k < n; ++k) out->dates.push_back(days.get(x[static_cast<std::size_t>(k)]));
    return 0;
}

void crcscht::readstudysheet(cwrcs& w, int i, const char* indicator, std::vector<int>* dates,
                             std::vector<double> (&v)[3]) {
    rows r;
    if (companyrows(w, i, &r) != 0) return;
    int cols[4];
    // The result can be ignored because indicatorcols sets all four columns to -1 before anything
    // can fail; a column not found then gives NaN in each row below.
    indicatorcols(w, i, indicator, r.isindex, cols);
    const int tc = w.getqvtrc();
    // The rows are read from the bottom up and the first row of the block is left out: a block
    // 10~15 gives 15, 14, 13, 12, 11. Each row adds one date and one value to each of the three
    // vectors, so their indexes stay in line.
    for (int row = r.last; row > r.first; --row) {
        int d = 0;
        rcsheet::integer(w, row, tc, &d);
        dates->push_back(d);
        for (int k = 0; k < 3; ++k) {
            double x = std::nan("");
            if (cols[k] >= 0) rcsheet::real(w, row, cols[k], &x);
            v[k].push_back(x);
        }
    }
}

void crcscht::sendline(int s, const rcstudy::line& l, const std::vector<int>& dates) {
    // sendpoints treats each point on its own, so the pieces leave what the
    // whole line would.
    constexpr int kPiece = 512;
    runpoint run[kPiece];
    int m = 0;
    for (std::size_t k = 0; k < l.v.size(); ++k) {
        // l.first is the place in dates of the line's first value: with first = 13, v[0] takes
        // dates[13]. A place past the end gets the date 0 instead of a read outside the vector.
        const std::size_t at = static_cast<std::size_t>(l.first) + k;
        const int d = at < dates.size() ? dates[at] : 0;
        if (std::isnan(l.v[k]))
            run[m++] = runpoint{d, 0, '~', true};
        else
            run[m++] = runpoint{d, l.v[k], '*', false};
        // A piece goes out when it is full or the line ends, so 1000 points go as 512 and 488, and
        // an empty line sends nothing.
        if (m == kPiece || k + 1 == l.v.size()) {
            sendpoints(s, run, m);
            m = 0;
        }
    }
}

int crcscht::furtherseries(int j) {
    const char* axis = axisname(poskind(j, 1));
    sendf("add_series \"%s\" def %s", "Line", axis ? axis : "def");
    // With next_ at 6 and the control holding 7 series after the add, both sides give 6, the new
    // series. The larger is taken, so a number already handed out is not used again when the
    // control's count is behind.
    const int s = std::max(next_, seriescount() - 1);
    next_ = s + 1;
    return s;
}

// A study computed here over the source series src or the sheet's rows of
// company i, drawn into series t (and a further one where it has two
// lines).
int crcscht::clientstudy(cwrcs& w, int i, int j, int t, int src) {
    const study& st = studies_[j];
    const studyname* how = findstudy(st.name);
    if (!how) return -1;
    ckv::kv_t params[3];
    for (int k = 0; k < 3 && k < st.nparams; ++k) params[k] = st.param[k];
    int n1 = 0, n2 = 0;
    double real = 0;
    switch (how->how) {
    case kWma:
    case kMomentum:
    case kOscillator: {
        dateaxis(t);
        studypoints p;
        if (readseries(src, &p) != 0) return -1;
        rcstudy::line l;
        // When a period is missing or below 1, l stays a default line and the call still returns
        // 0, with the series and its legend left in place.
        if (how->how == kWma && period(params[0], &n1))
            l = rcstudy::wma(p.values, n1);
        else if (how->how == kMomentum && period(params[0], &n1))
            l = rcstudy::momentum(p.values, n1);
        else if (how->how == kOscillator && period(params[0], &n1) && period(params[1], &n2))
            l = rcstudy::oscillator(p.values, n1, n2);
        sendline(t, l, p.dates);
        return 0;
    }
    case kEnvelope: {
        // The parameters are checked before furtherseries, so a bad one adds no second series.
        if (!period(params[0], &n1) || !realparam(params[1], &real)) return -1;
        const int e = furtherseries(j);
        dateaxis(t);
        dateaxis(e);
        studypoints p;
        if (readseries(src, &p) != 0) return -1;
        rcstudy::line up, down;
        rcstudy::envelope(p.values, n1, real, &up, &down);
        sendline(t, up, p.dates);
        sendline(e, down, p.dates);
        if (!p.values.empty()) sendf("legend %d \"SMA\"", e);
        return 0;
    }
    case kCci: {
        dateaxis(t);
        if (!period(params[0], &n1) || !realparam(params[1], &real)) return -1;
        std::vector<int> dates;
        std::vector<double> v[3];
        // The prices come from the sheet's columns for "cci_price", not from series src, and the
        // second of the three operand columns is the one used.
        readstudysheet(w, i, "cci_price", &dates, v);
        sendline(t, rcstudy::cci(v[1], n1, real), dates);
        return 0;
    }
    case kFast:
    case kSlow: {
        const bool slow = how->how == kSlow;
        // The slow form needs two periods, the second for its %D average; the fast form needs one.
        const bool ok = period(params[0], &n1) && (!slow || period(params[1], &n2));
        if (slow && !ok) return -1;
        const int d = furtherseries(j);
        dateaxis(t);
        dateaxis(d);
        if (!ok) return -1;
        std::vector<int> dates;
        std::vector<double> v[3];
        readstudysheet(w, i, data_[st.source - 1].indicator, &dates, v);
        if (!slow) {
            rcstudy::line k, dl;
            rcstudy::fast(v[0], v[1], v[2], n1, &k, &dl);
            sendline(t, k, dates);
            sendline(d, dl, dates);
            // The title is passed as an argument because its percent sign would be read as a
            // conversion inside the format.
            sendf("legend %d \"%s\"", d, "%D Fast");
            return 0;
        }
        sendline(t, rcstudy::slow(v[0], v[1], v[2], n1), dates);
        studypoints p;
        // The %D line is averaged over the points read back from series t, so the slow line must
        // be sent before this. The dates come back with those points and replace the sheet's dates
        // for series d.
        if (readseries(t, &p) != 0) return -1;
        sendline(d, rcstudy::sma(p.values, n2), p.dates);
        sendf("legend %d \"%s\"", d, "%D Slow");
        return 0;
    }
    default: return -1;
    }
}
