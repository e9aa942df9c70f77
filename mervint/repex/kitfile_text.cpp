// The file kit's dates and texts, and strieq.
#include <cstdint>
#include <string>

#include "expr/kits/kitargs.h"
#include "shared/frameutil.h"
#include "kitfile.h"
#include "mfc/base/afx.h"
#include "textutil/ascii.h"
#include "textutil/dates.h"

namespace crepex::filek {

namespace {

using cev::kitargs::at;
using ckv::cv_t;
using ckv::kv_t;

// Formats dates, capitalises words, shows a message box and compares two texts for the expression
// language. A function reads its arguments from a and leaves its answer in r, while the returned
// int is 0 even for bad arguments. A failure therefore shows in r alone, as an error value, a
// placeholder text or a number, depending on the function.
constexpr int kProperMax = 19999;  // characters of a proper text
constexpr int kDateText = 200;     // a formatted date, terminator included

bool text(const kv_t* v, std::string* out) {
    return v && v->kind == KV_KST && cev::kitargs::textcopy(v, out);
}
bool wordchar(unsigned char c) noexcept { return tu::isalpha(c) || c == '_'; }

}  // namespace

int year(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    if (!a || a->count != 1) return r->setst("?"), 0;
    int d;
    // An argument that does not read as a whole number is answered as it stands, so a text passes
    // through.
    if (!cev::kitargs::integer(at(a, 0), &d)) return r->assign(a->items[0]), 0;
    if (d <= 0) return r->setst("Xxx XXXX"), 0;
    char buf[kDateText];
    r->setst(formatdate(buf, "%b %Y", d));
    return 0;
}

int dateformat(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    const kv_t* v = at(a, 0);
    std::int32_t date = 0;
    std::string s;
    if (v && v->kind == KV_KST) {
        if (!text(v, &s) || parsedate(&date, s.c_str()) != 0) return r->seter(), 0;
    } else if (v && v->kind == KV_KSN) {
        date = v->payload.sn;
    } else if (v && v->kind == KV_KDA) {
        date = v->payload.da;
    } else {
        return r->seter(), 0;
    }
    // The three kinds meet here, so a plain number is checked as a date just like a parsed text.
    if (!ymdvalid(date)) return r->seter(), 0;
    std::string picture = "dd mmm yyyy";
    // With one argument the default picture stands; with more, the second must be a text or the
    // answer is an error.
    if (a->count != 1 && !text(at(a, 1), &picture)) return r->seter(), 0;
    char buf[kDateText];
    r->setst(formatdate(buf, picture.c_str(), date));
    return 0;
}

int proper(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    if (!a || a->count != 1) return r->seter(), 0;
    std::string s;
    // An argument of another kind leaves r as the caller set it.
    if (!text(at(a, 0), &s)) return 0;
    if (s.size() > kProperMax) s.resize(kProperMax);
    // inword tells whether the previous character belonged to a word, so just the first one of a
    // run is raised. Digits and apostrophes end a word, an underscore does not: "o'NEIL_x 3d"
    // becomes "O'Neil_x 3D".
    bool inword = false;
    for (char& ch : s) {
        const auto c = static_cast<unsigned char>(tu::tolower(static_cast<unsigned char>(ch)));
        ch = static_cast<char>(wordchar(c) && !inword ? tu::toupper(c) : c);
        inword = wordchar(c);
    }
    cev::kitargs::settext(r, s.data(), static_cast<int>(s.size()));
    return 0;
}

int messagebox(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    std::string s;
    // Without a text no box appears and the answer is -1; after a box r is left untouched.
    if (!text(at(a, 0), &s)) return r->setsn_si(-1), 0;
    AfxMessageBox(s.c_str(), MB_OK);
    return 0;
}

int strieq(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    std::string x, y;
    if (!text(at(a, 0), &x) || !text(at(a, 1), &y)) return r->setsn_si(2), 0;
    // Unequal lengths settle the answer at once, which also keeps y[i] within y in the loop. The
    // answer 2 above means that an argument was not a text.
    bool same = x.size() == y.size();
    for (std::size_t i = 0; same && i < x.size(); ++i)
        same = tu::tolower(static_cast<unsigned char>(x[i])) == tu::tolower(static_cast<unsigned char>(y[i]));
    r->setsn_si(same ? 1 : 0);
    return 0;
}

}  // namespace crepex::filek
