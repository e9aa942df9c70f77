// The date type.
#include "types/tyjymd.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "textutil/dates.h"
#include "textutil/datetext.h"
#include "types/tyctype.h"

namespace ctymod {

namespace {

// Reads date numbers from text and converts them to and from tagged values. Text goes through
// three stages: a fast path for eight digits, these patterns in order, then a plain integer kept
// only as 0 or a marker. Setting a tagged value stores its number unchecked; mgetkv sorts out what
// the number means when it is read.
constexpr const char* kPatterns[] = {
    "4Y2M2D vYMD", "1,4Y.1,2M.1,2D vYMD", "2D>-3M>-4Y vYMD", "2D3M4Y vYMD", "1,2Y.1,2M.1,2D K vYMD",
};

}  // namespace

int ctyjymd::scan(const cmod*, void* e, const char* text, char** end) const noexcept {
    const char* s = text ? text : "";
    // The commonest text, eight digits that make a date, is what the first
    // pattern reads (four digits of year, two of month, two of day, checked
    // as a date): read here without walking the pattern's text.
    int k = 0;
    while (k < 8 && static_cast<unsigned>(s[k] - '0') < 10u) ++k;
    // The digit loop cannot pass the terminator: '\0' - '0' turned unsigned is far above 9. Eight
    // digits that fail the date check, such as 99999999 split into 9999, 99 and 99, go on to the
    // patterns and the marker test.
    if (k == 8) {
        auto num = [s](int from, int n) {
            int x = 0;
            for (int i = from; i < from + n; ++i) x = x * 10 + (s[i] - '0');
            return x;
        };
        const int y = num(0, 4), m = num(4, 2), d = num(6, 2);
        if (ymdvalid3(y, m, d)) {
            const int ymd = ymdmake(y, m, d);
            if (ymd >= 0) {
                if (end) *end = const_cast<char*>(s + 8);
                if (e) tyconv::store<std::int32_t>(e, ymd);
                return 0;
            }
        }
    }
    std::int32_t v = 0;
    bool found = false;
    for (const char* pat : kPatterns) {
        int ymd = -1;
        const char* after = s;
        if (ymdscan(&ymd, s, &after, pat) == 0 && ymd >= 0) {
            v = ymd;
            if (end) *end = const_cast<char*>(after);
            found = true;
            break;
        }
    }
    if (!found) {
        char* after = nullptr;
        const long n = std::strtol(s, &after, 10);
        // An unkept number still moves end: if no pattern took "12345", 0 is stored and end points
        // past the 5.
        v = (n == 0 || ismarker(n)) ? static_cast<std::int32_t>(n) : 0;
        if (end) *end = after;
    }
    if (e) tyconv::store<std::int32_t>(e, v);
    return 0;
}

int ctyjymd::setkv(void* e, const ckv::kv_t* v) const noexcept {
    if (!v) return -1;
    std::int32_t n;
    if (v->kind == KV_KSN)
        n = static_cast<std::int32_t>(v->payload.sn);
    else if (v->kind == KV_KSR)
        n = tyconv::truncsat<std::int32_t>(v->payload.sr);  // out of range saturates, NaN 0
    else if (v->kind == KV_KDA)
        n = static_cast<std::int32_t>(v->payload.da);
    else
        return -1;
    tyconv::store<std::int32_t>(e, n);
    return 0;
}

int ctyjymd::msetkv(const cmod*, void* e, const ckv::kv_t* v) const noexcept { return setkv(e, v); }

int ctyjymd::mgetkv(const cmod*, ckv::kv_t* out, const void* e) const noexcept {
    if (!out) return -1;
    const std::int32_t v = tyconv::load<std::int32_t>(e);
    // The order only matters for values that are not dates: 0 becomes NU, a marker NA, the rest
    // ER.
    if (ymdvalid(v))
        out->setda_si(v);
    else if (v == 0)
        out->setnu();
    else if (ismarker(v))
        out->setna();
    else
        out->seter();
    return 0;
}

int ctyjymd::getkv(ckv::kv_t* out, const void* e) const noexcept {
    if (!out) return -1;
    // Unlike mgetkv, this tags whatever the cell holds as a date, including 0 and the markers.
    out->setda_si(tyconv::load<std::int32_t>(e));
    return 0;
}

}  // namespace ctymod
