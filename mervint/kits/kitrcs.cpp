// The row/column-file kit "evk-01": the one store slot, the column
// information parse and the seventeen functions.
#include "kits/kitrcs.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "expr/kits/kitargs.h"
#include "expr/pathguard.h"
#include "fields/ffvf.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"
#include "textutil/strings.h"
#include "values/kvops.h"

namespace mxkits {

namespace {

using cev::kitargs::at;
using ckv::cv_t;
using ckv::kv_t;

constexpr int kInfoText = 200;    // bytes read of an information text
// colsbyname and sortrcs refuse the whole list at entry 201 instead of cutting it.
constexpr int kListItems = 200;   // entries of a name or sort list
// The size checks count one separator for each entry, so an accepted list holds at most 1999
// characters.
constexpr int kListBytes = 2000;  // text of a name or sort list

// The one store slot, its address the handle. A new sheet is built in the
// spare pair, so that a failed open leaves the open one as it was.
struct rcspair {
    // The sheet is built on the address of this value store, so the store must be made first and
    // destroyed last. The member order gives that on destruction; the resets further down follow
    // it by hand.
    std::optional<chfvkv::cffvf> fv;
    std::optional<cwrcs> w;
};
// While cur is 0 or 1, both members of pair[cur] are filled, which is what lets sheet() and
// values() dereference them unchecked. Any change to the slot has to keep that true.
struct rcsslot {
    rcspair pair[2];
    int cur = -1;
    cwrcs* sheet() noexcept { return cur >= 0 ? &*pair[cur].w : nullptr; }
    chfvkv::cffvf* values() noexcept { return cur >= 0 ? &*pair[cur].fv : nullptr; }
} gSlot;

// Since the handle is the address of the slot and not of a sheet, a handle kept from an earlier
// openrcs reaches whichever sheet is open now, and yields null once closercs has run.
cwrcs* store(const kv_t* h) noexcept {
    return h && h->kind == KV_KPD && h->payload.pd == &gSlot ? gSlot.sheet() : nullptr;
}
bool num(const kv_t* v, int* out) noexcept { return cev::kitargs::integer(v, out); }
// A value of another kind fails here; a number is not turned into text.
bool text(const kv_t* v, std::string* out) {
    return v && v->kind == KV_KST && cev::kitargs::textcopy(v, out);
}
void settext(kv_t* r, const std::string& s) {
    cev::kitargs::settext(r, s.data(), static_cast<int>(s.size()));
}

// The cell (row, col) from the top-left corner; false outside the store.
bool cell(cwrcs* w, int row, int col, kv_t* out) noexcept {
    // Only the column has its upper bound checked here; a row past the end is left to getcell,
    // whose nonzero result becomes false. Callers read into a local value and copy it on success,
    // so a failed read does not disturb their result.
    if (row < 0 || col < 0 || col >= w->ncols()) return false;
    return w->getcell(out, row, col) == 0;
}

// The COLINFO row number; false when COLINFO is empty.
bool colinfo(cwrcs* w, int* row) noexcept {
    // Reads blanks, one optional sign and then digits up to the first other character: " -3x"
    // gives -3. A text without digits gives row 0 and still counts as present.
    const char* t = w->getcolinfo();
    if (!t || !*t) return false;
    int n = 0;
    for (; *t == ' '; ++t) {}
    bool neg = *t == '-';
    if (neg || *t == '+') ++t;
    for (; *t >= '0' && *t <= '9'; ++t) n = n * 10 + (*t - '0');
    *row = neg ? -n : n;
    return true;
}

// The information text of a column in a row: "" for a cell that is not a
// text; cut at 199 characters.
std::string infotext(cwrcs* w, int row, int col) {
    kv_t v;
    std::string t;
    if (!cell(w, row, col, &v) || v.kind != KV_KST) return t;
    cev::kitargs::textcopy(&v, &t);
    if (t.size() > kInfoText - 1) t.resize(kInfoText - 1);
    return t;
}

bool inset(char c, const char* set, char extra) noexcept {
    if (c == extra) return true;
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}
// The result starts with one empty item, so there is at least one even for an empty text, and
// callers may use words[0] unchecked. Empty items are kept: "a||b" gives "a", "" and "b".
std::vector<std::string> split(const std::string& s, const char* set, char extra) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (inset(c, set, extra))
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// The value of the first item with the key: separators from the text
// ({"|", s} and {"|", k}) or fixed ("|" and "=").
bool infovalue(const std::string& t, bool fixed, const char* key, std::string* value) {
    // Below two characters there is no separator pair to read, and substr(2) needs that length
    // too.
    if (t.size() < 2) return false;
    // The first two characters are skipped in the fixed form as well. With fixed set,
    // "|=unit=mm|fieldname=qty" splits into "unit=mm" and "fieldname=qty", and the key "fieldname"
    // yields "qty". Anything behind a second key separator is dropped: "a=b=c" has the value "b".
    const char s = fixed ? '|' : t[0];
    const char k = fixed ? '=' : t[1];
    for (const std::string& item : split(t.substr(2), "|", s)) {
        const std::vector<std::string> words = split(item, "|", k);
        if (strieq(words[0].c_str(), key)) {
            *value = words.size() > 1 ? words[1] : std::string();
            return true;
        }
    }
    return false;
}

// The column numbers of the "|"-separated names, "|"-separated, from the
// row COLINFO + FR. 0, or -1.
int colsbyname(cwrcs* w, const std::string& names, std::string* out) {
    // The lookup is all or nothing: out is written only after every name was found. With "qty" in
    // column 3 and "price" in column 7, "qty|price" gives "3|7".
    int ci;
    if (names.empty() || !colinfo(w, &ci)) return -1;
    const int row = ci + w->getfr();
    std::string list;
    int entries = 0;
    for (const std::string& name : split(names, "|", '|')) {
        int found = -1;
        // Columns are tried from the left and the search stops at the first match, so of two
        // columns with the same field name the left one wins.
        for (int c = 0; c < w->ncols() && found < 0; ++c) {
            const std::string t = infotext(w, row, c);
            if (t.size() < 2) continue;
            for (const std::string& item : split(t.substr(2), "|", t[0])) {
                const std::vector<std::string> words = split(item, "|", t[1]);
                if (strieq(words[0].c_str(), "fieldname") && words.size() > 1 &&
                    strieq(words[1].c_str(), name.c_str())) {
                    found = c;
                    break;
                }
            }
        }
        if (found < 0) return -1;
        const std::string n = std::to_string(found);
        // The limits are checked before the entry is appended, and the 1 stands for its separator,
        // even for the first entry, which gets none.
        if (++entries > kListItems || list.size() + n.size() + 1 >= kListBytes) return -1;
        if (!list.empty()) list += '|';
        list += n;
    }
    *out = list;
    return 0;
}

// Turns the text made by colsbyname back into integers; "3|7" gives 3 and 7, and an empty list
// gives no numbers.
std::vector<int> numbers(const std::string& list) {
    std::vector<int> out;
    for (const std::string& n : split(list, "|", '|'))
        if (!n.empty()) out.push_back(std::atoi(n.c_str()));
    return out;
}

// The cell of a fixed row (8, 10, 12) of a column; the result untouched
// outside the store.
int fixedrow(kv_t* r, cv_t* a, int row) {
    // A bad handle or a column that is no integer answers an error, while a cell outside the store
    // leaves r as the caller passed it.
    cwrcs* w = store(at(a, 0));
    int col;
    if (!w || !num(at(a, 1), &col)) {
        r->seter();
        return 0;
    }
    kv_t v;
    if (cell(w, row, col, &v)) *r = v;
    return 0;
}

}  // namespace

cwrcs* rcsopen() noexcept { return gSlot.sheet(); }

namespace rck {

int openrcs(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    // The error is set first, so each early return below answers it; only a completed open
    // replaces it with the handle.
    r->seter();
    std::string path;
    if (!text(at(a, 0), &path)) return 0;
    const std::string fp = path + ".f", vp = path + ".v";
    // Both files of the pair must pass the guard, and this happens before the disk is asked
    // whether they exist.
    if (!cev::pathallowed(fp.c_str(), 0) || !cev::pathallowed(vp.c_str(), 0)) return 0;
    if (!fexist(fp.c_str()) || !fexist(vp.c_str())) return 0;
    // Picks the pair that is not open: 0 when nothing is open or pair 1 is, 1 when pair 0 is.
    const int spare = gSlot.cur == 0 ? 1 : 0;
    rcspair& p = gSlot.pair[spare];
    p.fv.emplace(fp.c_str(), vp.c_str());
    p.w.emplace(&*p.fv);
    // On a failed load only the spare pair is cleared, sheet before value store. cur has not
    // moved, so the sheet opened earlier stays usable through its handle.
    if (p.w->load() != 0) {
        p.w.reset();
        p.fv.reset();
        return 0;
    }
    // The sheet before is not saved (its value store writes what it holds
    // as it goes).
    if (gSlot.cur >= 0) {
        gSlot.pair[gSlot.cur].w.reset();
        gSlot.pair[gSlot.cur].fv.reset();
    }
    gSlot.cur = spare;
    r->setpd_pd(&gSlot);
    return 0;
}

int closercs(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    cwrcs* w = store(at(a, 0));
    if (!w) {
        r->seter();
        return 0;
    }
    // Saving needs write permission for both files. If either is refused, the sheet is closed
    // without a save, and the answer is still 0.
    if (cev::pathallowed(gSlot.values()->fpath(), 1) && cev::pathallowed(gSlot.values()->vpath(), 1))
        w->save(0);
    gSlot.pair[gSlot.cur].w.reset();
    gSlot.pair[gSlot.cur].fv.reset();
    // From here on store() gives null for the old handle, so later calls with it answer an error.
    gSlot.cur = -1;
    r->setsn_si(0);
    return 0;
}

int rcsns(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    cwrcs* w = store(at(a, 0));
    if (w)
        r->setsn_si(w->nrows());
    else
        r->seter();
    return 0;
}

int rcsne(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    cwrcs* w = store(at(a, 0));
    if (w)
        r->setsn_si(w->ncols());
    else
        r->seter();
    return 0;
}

int getkeycols(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    cwrcs* w = store(at(a, 0));
    if (!w) {
        r->seter();
        return 0;
    }
    std::string list;
    int row;
    // Without COLINFO the answer is an empty text, not an error, the same as for a sheet without
    // key columns. If columns 0 and 2 carry pk with the value 1, the answer is "0|2".
    if (colinfo(w, &row)) {
        for (int c = 0; c < w->ncols(); ++c) {
            const std::string t = infotext(w, row, c);
            if (t.size() < 2) continue;
            for (const std::string& item : split(t.substr(2), "|", t[0])) {
                const std::vector<std::string> words = split(item, "|", t[1]);
                // The key ignores case, but the value must be exactly "1"; "01" does not mark a
                // key column.
                if (strieq(words[0].c_str(), "pk") && words.size() > 1 && words[1] == "1") {
                    if (!list.empty()) list += '|';
                    list += std::to_string(c);
                }
            }
        }
    }
    settext(r, list);
    return 0;
}

int coltype(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    r->seter();
    cwrcs* w = store(at(a, 0));
    int col, row;
    std::string v;
    // The order of the tests matters: col is set by num before it is compared, and nothing touches
    // w when the handle is bad.
    if (!w || !num(at(a, 1), &col) || col < 0 || col >= w->ncols() || !colinfo(w, &row)) return 0;
    if (!infovalue(infotext(w, row, col), false, "datatype", &v)) return 0;
    // Takes the leading digits only: "12abc" gives 12, and a value that starts with no digit gives
    // 0. A missing datatype item has already answered an error.
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
    }
    r->setsn_si(n);
    return 0;
}

int getfname(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    r->seter();
    cwrcs* w = store(at(a, 0));
    int col, row;
    std::string v;
    if (!w || !num(at(a, 1), &col) || col < 0 || col >= w->ncols() || !colinfo(w, &row)) return 0;
    if (infovalue(infotext(w, row + w->getfr(), col), true, "fieldname", &v)) settext(r, v);
    return 0;
}

// These rows count from the top-left corner of the sheet and do not move with COLINFO. get uses
// the same 10 and 12 for its "unit" and "header" keys, so both places must change together.
int getunit(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return fixedrow(r, a, 10); }
int getexg(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return fixedrow(r, a, 8); }
int getfheader(kv_t* r, cv_t* a, cv_t*, cev::cex*) { return fixedrow(r, a, 12); }

int getcolof(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    r->seter();
    cwrcs* w = store(at(a, 0));
    std::string names, list;
    if (!w || !text(at(a, 1), &names)) return 0;
    // Only the first name counts: "qty|price" looks up "qty". Without a bar, find returns npos and
    // substr keeps the whole text.
    names = names.substr(0, names.find('|'));
    if (names.empty() || colsbyname(w, names, &list) != 0) return 0;
    r->setsn_si(std::atoi(list.c_str()));
    return 0;
}

int sortrcs(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    r->seter();
    cwrcs* w = store(at(a, 0));
    int mode, ci;
    std::string list;
    if (!w || !num(at(a, 1), &mode) || !text(at(a, 2), &list) || list.empty()) return 0;
    // Mode 0 takes field names, which are rewritten to column numbers before sorting; any other
    // mode passes the list to sortrows as it stands.
    if (mode == 0) {
        if (!colinfo(w, &ci)) return 0;
        std::string rebuilt;
        int status = -1;
        int entries = 0;
        for (const std::string& entry : split(list, "|", '|')) {
            std::vector<std::string> words;
            for (const std::string& word : split(entry, " ", ' '))
                if (!word.empty()) words.push_back(word);
            std::string col;
            status = words.empty() ? -1 : colsbyname(w, words[0], &col);
            if (status != 0) continue;
            // Only the first word of an entry is replaced and the rest follow with single blanks:
            // with qty in column 3, "qty  x" becomes "3 x".
            std::string e = col;
            for (std::size_t i = 1; i < words.size(); ++i) e += " " + words[i];
            if (++entries > kListItems || rebuilt.size() + e.size() + 1 >= kListBytes) {
                status = -1;
                break;
            }
            if (!rebuilt.empty()) rebuilt += '|';
            rebuilt += e;
        }
        if (status != 0) return 0;
        list = rebuilt;
    }
    w->sortrows(0, -w->getfc(), -1, -1, list.c_str());
    r->setsn_si(0);
    return 0;
}

int getvalue(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    cwrcs* w = store(at(a, 0));
    int row, ci;
    std::string names, fallback, list;
    if (!w || !num(at(a, 1), &row) || !text(at(a, 2), &names) || !text(at(a, 3), &fallback)) {
        r->seter();
        return 0;
    }
    kv_t v;
    names = names.substr(0, names.find('|'));
    // An error is answered only for a bad handle or arguments of the wrong kind. A missing
    // COLINFO, an unknown name or a row outside the sheet gives the fallback text instead. A cell
    // that can be read is returned whatever its kind.
    if (colinfo(w, &ci) && !names.empty() && row >= 0 && row < w->nrows() &&
        colsbyname(w, names, &list) == 0 && cell(w, row, std::atoi(list.c_str()), &v))
        *r = v;
    else
        settext(r, fallback);
    return 0;
}

int isnextof(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    cwrcs* w = store(at(a, 0));
    int row, ci;
    std::string names, list;
    if (!w || !num(at(a, 1), &row) || !text(at(a, 2), &names) || names.empty() || !colinfo(w, &ci)) {
        r->seter();
        return 0;
    }
    // Preset to "not equal", so each return below answers -1; 0 is set only once every listed
    // column matched.
    r->setsn_si(-1);
    // The last row has no successor: with 10 rows, row 9 answers -1 and row 8 is compared with row
    // 9.
    if (row < 0 || row >= w->nrows() - 1 || colsbyname(w, names, &list) != 0) return 0;
    for (int c : numbers(list)) {
        kv_t x, y;
        if (!cell(w, row, c, &x) || !cell(w, row + 1, c, &y)) return 0;
        if (ckv::cmpcodes(x, y, -1, 0, 1, 2) != 0) return 0;
    }
    r->setsn_si(0);
    return 0;
}

int getrcsvalue(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    cwrcs* w = store(at(a, 0));
    int row, col;
    if (!w || !num(at(a, 1), &row) || !num(at(a, 2), &col)) {
        r->seter();
        return 0;
    }
    kv_t v;
    // As in fixedrow, a position outside the store leaves r untouched instead of answering an
    // error.
    if (cell(w, row, col, &v)) *r = v;
    return 0;
}

int get(kv_t* r, cv_t* a, cv_t*, cev::cex*) {
    cwrcs* w = store(at(a, 0));
    int col, ci;
    std::string key, v;
    if (!w || !num(at(a, 1), &col) || !text(at(a, 2), &key)) {
        r->seter();
        return 0;
    }
    // These two keys are served from fixed rows and need no COLINFO. Outside the store they leave
    // r untouched, whereas any other key that is not found answers an error.
    if (strieq(key.c_str(), "unit") || strieq(key.c_str(), "header")) {
        kv_t c;
        if (cell(w, strieq(key.c_str(), "unit") ? 10 : 12, col, &c)) *r = c;
        return 0;
    }
    if (col >= 0 && col < w->ncols() && colinfo(w, &ci) &&
        infovalue(infotext(w, ci + w->getfr(), col), true, key.c_str(), &v))
        settext(r, v);
    else
        r->seter();
    return 0;
}

// Leaves r untouched. It is entered in the kit's function list, so removing it means changing the
// counts there too.
int test(kv_t*, cv_t*, cv_t*, cev::cex*) { return 0; }

}  // namespace rck

}  // namespace mxkits
