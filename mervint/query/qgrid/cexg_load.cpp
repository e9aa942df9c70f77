// cexg: code groups, adding rows, the property line, loading list files,
// the user's expressions, clearing.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "expr/cfenc.h"
#include "mfc/wnd/cursor.h"
#include "query/qgrid/cexg.h"
#include "query/qgrid/cgxshc.h"
#include "streams/cfd.h"
#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// The lines of a list file through the scrambling stream: each cut at its
// first line end and trimmed of trailing blanks, line feeds, tabs and form
// feeds.
class listreader {
public:
    explicit listreader(const char* path) noexcept : enc_(&file_) {
        ok_ = path && *path && file_.fopen(path, "rb") == 0;
    }
    // The destructor closes file_ even when the constructor could not open it, so a reader can be
    // left on any path without a call of its own.
    ~listreader() { file_.close(); }
    listreader(const listreader&) = delete;
    listreader& operator=(const listreader&) = delete;
    bool ok() const noexcept { return ok_; }
    // The next line into buf (size bytes), or null at the end.
    char* next(char* buf, int size) noexcept {
        // An empty line still returns buf, holding an empty string, and null comes back when the
        // file did not open or the stream has ended. Callers must therefore test line[0]
        // themselves, and each call overwrites the previous line.
        if (!ok_ || enc_.readline(nullptr, buf, size, 's') < 0) return nullptr;
        clean(buf);
        return buf;
    }
    static void clean(char* buf) noexcept {
        // The text is trimmed on both sides of the cut because a carriage return is not in the
        // trim set. "ab \r\n" first loses its line feed, is then cut at the carriage return to "ab
        // ", and needs the second trim to become "ab".
        trim(buf);
        buf[std::strcspn(buf, "\r\n\f")] = 0;
        trim(buf);
    }

private:
    static void trim(char* buf) noexcept {
        std::size_t n = std::strlen(buf);
        while (n > 0 && std::strchr(" \n\t\f", buf[n - 1])) --n;
        buf[n] = 0;
    }
    // file_ has to stay declared before enc_: members are built in this order and destroyed in
    // reverse, so the file exists for as long as the stream that was given its address.
    cab::cfd file_;
    cfenc enc_;
    bool ok_ = false;
};

// Parts of a text split at a delimiter set, at most max (40 or fewer; the
// last takes the rest); parts keep their blanks. Short texts split in a
// buffer of the object's own.
class parts {
public:
    // With max at 40, a text of up to 2000 characters needs at most 2048 bytes and stays in
    // small_; a longer one goes to big_. The table points into whichever buffer was used, so the
    // parts live no longer than this object and copying is forbidden.
    parts(const char* text, const char* delims, int max) {
        if (!text) text = "";
        if (max > kmax) max = kmax;
        const std::size_t need = std::strlen(text) + static_cast<std::size_t>(max) + 8;
        char* space = small_;
        if (need > sizeof small_) {
            big_.resize(need);
            space = big_.data();
        }
        int used = 0;
        splitpd(table_, &n_, max, space, &used, static_cast<int>(need), text, delims);
    }
    parts(const parts&) = delete;
    parts& operator=(const parts&) = delete;
    int count() const noexcept { return n_; }
    // An index outside the parts found gives an empty string instead of a bad pointer, so callers
    // may read an optional field without checking the count.
    char* operator[](int i) const noexcept { return i >= 0 && i < n_ ? table_[i] : empty(); }
    char* const* data() const noexcept { return table_; }

private:
    enum : int { kmax = 40 };
    static char* empty() noexcept {
        static char e[1] = "";
        // The string is shared by all callers and handed out writable, so it is emptied again on
        // each use.
        e[0] = 0;
        return e;
    }
    char* table_[kmax] = {};
    char small_[2048];
    std::vector<char> big_;
    int n_ = 0;
};

// Lower-case form used for the keys of codes_, which makes the code lookup ignore case; null gives
// an empty key.
std::string lower(const char* s) {
    std::string out(s ? s : "");
    for (char& c : out) c = static_cast<char>(tu::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The low-byte colour of "-nscolor"/"-scolor": numbers taken until the
// first part that is not all digits, the rest 255; not three parts: white.
void colourvalue(const char* text, int (&rgb)[3]) {
    rgb[0] = rgb[1] = rgb[2] = 255;
    // The split allows ten parts so that a fourth one shows in the count and the text is turned
    // down; with a limit of three it would hide in the last part.
    parts p(text, ",", 10);
    if (p.count() != 3) return;
    for (int k = 0; k < 3; ++k) {
        char v[20];
        strtrimlr(v, p[k], " \t");
        if (!v[0] || !strallinset(v, "0123456789")) break;
        // Only the low byte is kept, so 300 becomes 44. Since a bad part ends the loop, "10,x,30"
        // gives 10, 255, 255.
        rgb[k] = static_cast<int>(std::strtoul(v, nullptr, 10) & 0xFF);
    }
}

DWORD levelalign(int lvl) noexcept { return lvl <= 0 ? DT_LEFT : lvl == 1 ? DT_CENTER : DT_RIGHT; }

}  // namespace

// ---- code groups ---------------------------------------------------------------------

int cexg::setgroups(const char* text) {
    auto refuse = [this] {
        // A refused list is never used: no groups until a good one.
        ngroups_ = 0;
        codelen_ = 0;
        return -1;
    };
    // A list longer than its 19 characters is refused, not cut (a cut list
    // would be another list).
    if (!text || std::strlen(text) > 19) return refuse();
    // Nineteen characters hold at most nineteen commas, hence at most twenty parts, so the split
    // never folds surplus groups into the last one.
    parts p(text, ",", 20);
    if (p.count() > kmaxgroups) return refuse();
    ngroups_ = 0;
    for (int k = 0; k < p.count(); ++k) {
        const char* part = p[k];
        // Zero is missing from the set on purpose of the check: it keeps out empty groups, and
        // with them any size written with a 0, such as 10.
        if (!part[0] || !strallinset(part, "123456789")) return refuse();
        const int size = std::atoi(part);
        if (codelen_ + size > kmaxcode) return refuse();
        // A group is stored as its first and last character position, both inclusive. With
        // codelen_ at 1, a size of 2 gives positions 1 to 2 and moves codelen_ on to 3.
        groups_[ngroups_][0] = codelen_;
        groups_[ngroups_][1] = codelen_ + size - 1;
        codelen_ += size;
        ++ngroups_;
    }
    return 0;
}

// The first line holding the ##_REM_## mark decides. If it does not split into exactly two parts
// at "=", the result is -1 and defgroups is not tried; the default serves only a file without such
// a line.
int cexg::loadgroups(const char* path, const char* defgroups) {
    listreader in(path);
    if (!in.ok()) return -1;
    char line[2000];
    while (in.next(line, sizeof line)) {
        if (!stristr(line, "##_REM_##")) continue;
        parts p(line, "=", 4);
        if (p.count() != 2) return -1;
        return setgroups(p[1]);
    }
    return setgroups(defgroups);
}

// The level is the index of the last group, counted from the left, whose number is above zero; the
// first zero group ends the search. With groups of 1 and 2 characters, "100" is level 0 and "101"
// is level 1. Without groups, or with an empty code, the level is 0.
int cexg::level(const CString& code) {
    const char* s = code.GetString();
    const int len = code.GetLength();
    int lvl = 0;
    for (int g = 0; g < ngroups_; ++g) {
        const int a = groups_[g][0], b = groups_[g][1];
        long v = 0;
        for (int k = a; k <= b && k < len; ++k)
            v = tu::isdigit(static_cast<unsigned char>(s[k])) ? v * 10 + (s[k] - '0') : v * 10;
        // A character that is not a digit counted as 0 above, so "A1" is worth 1 and "AB" ends the
        // search just as "00" does. A code too short to reach this group ends it too.
        if (a >= len || v <= 0) break;
        lvl = g;
    }
    return lvl;
}

// Builds the code of the row above in the tree by keeping the groups before group lvl and filling
// the rest with zeros. With groups of 1 and 2 characters, code "123" at level 1 gives "100". A
// level outside 1 to ngroups_ keeps nothing and gives zeros throughout.
int cexg::parentcode(char* buf, int size, int lvl, const char* code) {
    if (!buf || size <= 0) return 0;
    char out[kmaxcode + 41 + 1];
    int keep = lvl >= 1 && lvl <= ngroups_ ? groups_[lvl - 1][1] + 1 : 0;
    const int len = static_cast<int>(std::strlen(code ? code : ""));
    // A code shorter than the kept groups is copied only as far as it goes, so the copy never
    // reads beyond its end.
    if (keep > len) keep = len;
    std::memcpy(out, code ? code : "", static_cast<std::size_t>(keep));
    std::memset(out + keep, '0', 40);
    out[keep + 40] = 0;
    // The forty zeros are more than is wanted; the result is cut to the code length so that it can
    // match a key of codes_. The test keeps the write inside the part already filled.
    if (codelen_ < keep + 40) out[codelen_] = 0;
    strncpyz(buf, out, size);
    return 0;
}

// Fills the groups up to and including g with nines and the others with zeros. With groups of 1
// and 2 characters, g of 0 gives "900" and g of 1 gives "999", so loaduser gets a parent code and
// a child code that belong together.
int cexg::makecode(char* buf, int size, int g) const noexcept {
    if (!buf || size < codelen_) return -1;
    char out[kmaxcode + 1];
    const int last = g >= 0 && g < ngroups_ ? groups_[g][1] : -1;
    for (int k = 0; k < codelen_; ++k) out[k] = k <= last ? '9' : '0';
    out[codelen_] = 0;
    strncpyz(buf, out, size);
    return 0;
}

// ---- rows ------------------------------------------------------------------------------

int cexg::rowoptions(const char* opts, rowopts* o) const {
    cparse p;
    p.set(opts);
    // Remembers that -readonly was met, so that it wins over -readcell whichever of the two comes
    // first.
    int found = 0;
    while (p.skip(" \t"), p.more()) {
        if (*p.pos() != '-') {
            p.step();  // only an option begins with a dash
        } else if (p.key("-nonclick")) {
            o->nonclick = p.getint();
        } else if (p.key("-readcell")) {
            const int v = p.getint();
            if (!found) o->readonly_ = v;
        } else if (p.key("-readonly")) {
            o->readonly_ = p.getint();
            found = 1;
        } else if (p.keyfield("-maskcheck", o->mask) || p.keyfield("-min", o->mn) ||
                   p.keyfield("-max", o->mx)) {
        } else if (p.key("-isfloat")) {
            o->isfloat = p.getint();
        } else {
            // An unknown option loses just its dash here; its remaining characters are then
            // stepped over one by one until the next dash.
            p.step();
        }
    }
    // The masked codes, split once for every check column of the row.
    o->nmasks = 0;
    for (const char* m = o->mask; *m && o->nmasks < 20;) {
        const char* end = std::strchr(m, '~');
        // The twentieth entry takes all the remaining text, tildes included, so the array cannot
        // overrun.
        if (!end || o->nmasks == 19) end = m + std::strlen(m);
        o->masks[o->nmasks++].assign(m, static_cast<std::size_t>(end - m));
        m = *end ? end + 1 : end;
    }
    return 0;
}

// Zero means no parent, which is free for this use because rows count from 1. A row can only hang
// below one that stands above it, so a list must give parents before their children.
int cexg::parentrow(int row, const char* code) {
    const auto it = codes_.find(lower(code));
    if (it == codes_.end() || it->second >= row) return 0;
    return it->second;
}

// Rebuilds the code map from the cells after row numbers have changed, as removerow and reloaduser
// need. When two rows share a code, the lower one in the grid wins, the same as when rows are
// added in order.
void cexg::rebuildcodes() {
    codes_.clear();
    const int t = treecolumn();
    if (!t) return;
    cgxshc::cnodeinf node;
    for (ROWCOL r = 1; r <= GetRowCount(); ++r) {
        node.loadcell(this, r, static_cast<ROWCOL>(t));
        if (node.xtra0()[0]) codes_[lower(node.xtra0())] = static_cast<int>(r);
    }
}

// Gathers everything the cell needs in one style and writes it once at the end, leaving out what
// the column style already supplies. The index i counts from 0 and the grid column from 1. The row
// and its level must be settled by addrow before the call.
int cexg::addcell(int row, int i, int nfields, char* const* fields, int lvl, const rowopts& o) {
    const cexge& e = elems_[i];
    const ROWCOL r = static_cast<ROWCOL>(row), col = static_cast<ROWCOL>(i + 1);
    const int k = o.kind;
    const colstyle* cs = i < kmaxcols && colstyle_[i].set ? &colstyle_[i] : nullptr;
    // A check cell that its column's style describes whole needs nothing
    // of its own.
    const bool range = (k == 1 && (col == 4 || col == 5)) || (k == 2 && (col == 21 || col == 22));
    const bool markcol = (k == 1 && i == 2) || (k == 2 && i == 1);
    // Rows of kind 2 with masked codes are not skipped, because a mask may turn this very cell
    // from a check box into a static one.
    if (cs && cs->check && e.coltype() == cexge::check && cs->color == e.color() &&
        cs->readonly_ == (e.readonly() ? 1 : 0) && (k != 2 || o.nmasks == 0) && e.filecol() < 0 && !range &&
        !markcol)
        return 0;
    CGXStyle s;
    const int f = e.filecol();
    const bool hasfield = f >= 0 && f < nfields;
    if (hasfield && e.coltype() != cexge::tree) s.SetValue(fields[f]);
    // Field 5 is not shown here but noted as an attribute: 1 when it holds more than blanks,
    // otherwise 0.
    if (nfields > 5 && ((k == 1 && i == 2) || (k == 2 && i == 1))) {
        char mark[klinesize];
        strtrimlr(mark, fields[5], " \r\n\t");
        s.SetUserAttribute(kmarkattr, static_cast<long>(mark[0] ? 1 : 0));
    }
    // Nonclick is tested before read-only, so a row with both options gets the nscolor()
    // background.
    if (e.greycol() != 0) {
        if (range && o.nonclick)
            s.SetInterior(nscolor()).SetReadOnly(TRUE);
        else if (range && o.readonly_)
            s.SetInterior(scolor()).SetReadOnly(TRUE);
    }
    if (e.coltype() == cexge::check) {
        // A cell loses its check box when one of the row's masks equals the command code of its
        // column, and becomes read-only static text. With masks "A~B", the columns whose codes are
        // A and B have no box.
        bool box = true;
        if (k == 2 && col < static_cast<ROWCOL>(ktables) && cmdcodes_[col][0])
            for (int n = 0; n < o.nmasks; ++n)
                if (std::strcmp(o.masks[n].c_str(), cmdcodes_[col]) == 0) box = false;
        // The column style may already bring the check control; setting it again would only give
        // the cell a style of its own.
        const bool styled = i < kmaxcols && colstyle_[i].set && colstyle_[i].check;
        if (box && !styled)
            s.SetControl(kchkid).SetHorizontalAlignment(DT_CENTER);
        else if (!box)
            s.SetControl(GX_IDS_CTRL_STATIC).SetReadOnly(TRUE);
    }
    if (e.coltype() == cexge::tree && hasfield) {
        // A new node: no children, closed, its code in the first extra text
        // (the text form of a reset description).
        if (std::strlen(fields[f]) < cgxshc::cnodeinf::ktext) {
            // For code "101" the text ends in "-xtra0{101} -xtra1{}". This is where rebuildcodes,
            // postload and showcell later find the code of a row.
            std::string desc = "-rows{} -cols{} -open{0} -open_bmp{-1} -close_bmp{-1} -xtra0{";
            desc += fields[f];
            desc += "} -xtra1{}";
            s.SetValue(desc.c_str());
        }
        s.SetControl(kshcid).SetVerticalAlignment(DT_VCENTER);
        if (lvl > 0) {
            // Nodes start closed, so a row below the top level starts hidden, whether or not its
            // parent is found.
            HideRows(r, r, TRUE);
            char pcode[100];
            parentcode(pcode, sizeof pcode, lvl, fields[f]);
            if (const int pr = parentrow(row, pcode)) {
                // The parent read once while its children follow one
                // another (its cell still holding what was written last).
                nodecache& pc = *parents_;
                const CString now = GetValueRowCol(static_cast<ROWCOL>(pr), col);
                // Comparing the text as well as the position notices a parent cell that was
                // changed by other means since the last child; the cached node would otherwise
                // overwrite that change.
                if (pc.row != pr || pc.col != col || pc.text != now) {
                    pc.node.parse(now.GetString());
                    pc.row = pr;
                    pc.col = col;
                }
                if (pc.node.addchild(r) == 0) {
                    char pdesc[cgxshc::cnodeinf::ktext];
                    // Emptied before formatting, because the cached node already has the new child
                    // while the cell does not. If the formatting or the write is not reached, the
                    // mismatch makes the next child parse the cell again.
                    pc.text = "";
                    if (pc.node.format(pdesc, sizeof pdesc) == 0) {
                        // The parent keeps the first lvl groups: its level is lvl - 1.
                        setcellstyle(CGXRange(static_cast<ROWCOL>(pr), col),
                                     CGXStyle().SetValue(pdesc).SetHorizontalAlignment(levelalign(lvl - 1)));
                        pc.text = pdesc;
                    }
                } else if (!listfull_) {
                    // Logged once per load, since load resets the flag. The row itself stays in
                    // the grid, merely absent from its parent's list.
                    listfull_ = 1;
                    ::dlog("cexg::addrow(): the child list of row %d is full; row %d is left out", pr, row);
                }
            }
        }
        // Entered for every level, so that rows further down can find this one as their parent.
        codes_[lower(fields[f])] = row;
    }
    if (!cs || cs->color != e.color()) s.SetTextColor(static_cast<COLORREF>(e.color()));
    const int ro = e.readonly() ? 1 : 0;
    // A read-only setting made above, for a grey range cell or a masked check, must not be undone
    // by the column's own setting.
    if (!s.GetIncludeReadOnly() && (cs ? cs->readonly_ != ro : ro != 0)) s.SetReadOnly(ro ? TRUE : FALSE);
    // With no attribute and no value there is nothing to store, and the cell goes on living from
    // the column style.
    if (!s.HasAttributes() && s.GetValue().IsEmpty()) return 0;
    setcellstyle(CGXRange(r, col), s);
    return 0;
}

// Appends one row: split the line, grow the grid, let filterrow have its say, work out the level
// from the tree field, then fill the cells column by column. A filtered row counts as success and
// returns 0.
int cexg::addrow(const char* line, const char* sep) {
    if (!line || !*line) return -1;
    // At most 19999 characters of the line.
    const std::size_t len = std::strlen(line);
    std::string cut;
    if (len > klinesize - 1) cut.assign(line, klinesize - 1);
    parts p(cut.empty() ? line : cut.c_str(), sep && *sep ? sep : "|", kmaxfields);
    const int row = static_cast<int>(GetRowCount()) + 1;
    // The grid grows first because filterrow is given the number of the new row; if it rejects the
    // line, the count goes back by one.
    SetRowCount(static_cast<ROWCOL>(row));
    if (filterrow(p.count(), p.data(), row)) {
        SetRowCount(static_cast<ROWCOL>(row - 1));
        return 0;
    }
    // The first field must be exactly as long as the code groups together. The -1 makes load clear
    // the whole list, so one such line fails the file.
    if (p.count() < 1 || static_cast<int>(std::strlen(p[0])) != codelen_) return -1;
    int lvl = 0;
    const int t = treecolumn();
    if (t) {
        const int f = elems_[t - 1].filecol();
        if (f >= 0 && f < p.count()) lvl = level(CString(p[f]));
    }
    // The last field's options, read once for every column.
    rowopts o;
    rowoptions(p[p.count() - 1], &o);
    o.kind = kindcode();
    for (int i = 0; i < ncols_; ++i) addcell(row, i, p.count(), p.data(), lvl, o);
    // The row's limits; rows without any keep no entry (an entry "||1"
    // checks nothing), so the fixed store holds the rows that have limits.
    if (o.mn[0] || o.mx[0] || o.isfloat != 1) {
        // The key is the row number in decimal and the value is minimum, maximum and the float
        // flag: "0|10|1" for limits of 0 and 10. Whatever moves or removes rows has to move these
        // keys along.
        char key[16], value[64];
        std::snprintf(key, sizeof key, "%d", row);
        std::snprintf(value, sizeof value, "%s|%s|%d", o.mn, o.mx, o.isfloat);
        limits_.putst(key, value);
    }
    return 0;
}

// ---- the property line -------------------------------------------------------------------

int cexg::loadprops(const char* path) {
    props_ = 1;
    if (ready_) clear();
    listreader in(path);
    if (!in.ok()) return -1;
    static char line[klinesize];
    while (in.next(line, sizeof line)) {
        if (!std::strstr(line, "##_PROPERTY_##")) continue;
        parts eq(line, "=", 4);
        // The mark must be the entire left side, with a single "=" in the line; otherwise the load
        // of the properties fails. A file without the line returns 0 and leaves the columns as
        // they are.
        if (eq.count() != 2 || std::strcmp(eq[0], "##_PROPERTY_##") != 0) return -1;
        std::vector<char> value(std::strlen(eq[1]) + 1);
        strtrimlr(value.data(), eq[1], " \t");
        parts p(value.data(), "|", kmaxfields);
        const int n = p.count();
        // Field 0 is the kind, which load reads, and the last field holds the options, so the
        // columns lie between. With five fields, fields 1 to 3 describe columns 0 to 2.
        for (int k = 1; k <= n - 2; ++k)
            if (setcolspec(k - 1, p[k]) == -1) return -1;
        if (n >= 1) {
            cparse o;
            o.set(p[n - 1]);
            char v[20];
            while (o.skip(" \t"), o.more()) {
                if (o.keyfield("-nscolor", v))
                    colourvalue(v, nscolor_);
                else if (o.keyfield("-scolor", v))
                    colourvalue(v, scolor_);
                else
                    o.step();
            }
        }
        return 0;
    }
    return 0;
}

// ---- loading ------------------------------------------------------------------------------

void cexg::lastrowborder(int style) {
    const ROWCOL rows = GetRowCount(), cols = GetColCount();
    if (!rows || !cols) return;
    setcellstyle(CGXRange(rows, 1, rows, cols),
                 CGXStyle().SetBorders(gxBorderRight, CGXPen().SetStyle(static_cast<UINT>(style))));
}

// The file is read twice: first for the code groups, which addrow needs to check and level each
// code, then for the rows. Failures still run through to the end, so the update lock is put back
// and the grid redrawn.
int cexg::load(const char* path, const char* defgroups, const char* sep) {
    selected_ = 0;
    const int groups = loadgroups(path, defgroups);
    const BOOL lock = LockUpdate(TRUE);
    CWaitCursor wait;
    int rc = 0;
    {
        listreader in(path);
        if (!in.ok() || beforeload(path) || groups != 0) rc = -1;
        std::vector<int> expand;
        if (rc == 0) {
            kind_[0] = 0;
            listfull_ = 0;
            // Reserving ahead spares the map repeated rehashing while a long list is read.
            codes_.reserve(codes_.size() + 32768);
            bool seen = false;
            static char line[klinesize];
            while (in.next(line, sizeof line)) {
                if (!seen) {
                    // Everything before the property line is ignored, so a file without one loads
                    // no rows and still succeeds.
                    if (!std::strstr(line, "##_PROPERTY_##")) continue;
                    seen = true;
                    parts eq(line, "=", 40);
                    if (eq.count() == 2) {
                        parts k(eq[1], "|", 2);
                        strncpyz(kind_, k[0]);
                    }
                    continue;
                }
                if (!line[0] || stristr(line, "##_REM_##") || std::strstr(line, "##_PROPERTY_##")) continue;
                if (addrow(line, sep) == -1) {
                    // One bad row discards those already added, so a failed load does not leave
                    // half a list.
                    clear();
                    rc = -1;
                    break;
                }
                const char* opts = std::strrchr(line, '|');
                opts = opts ? opts + 1 : line;
                if (const char* at = std::strstr(opts, "-expandnode")) {
                    // Eleven is the length of "-expandnode"; the number behind it must not be zero
                    // for the node to be opened.
                    char* cur = const_cast<char*>(at + 11);
                    if (scanint(&cur) != 0 && static_cast<int>(expand.size()) < kmaxexpand)
                        expand.push_back(static_cast<int>(GetRowCount()));
                }
            }
        }
        if (rc == 0) {
            postload(path);
            // Nodes are opened only now because their children come later in the file; when the
            // line of a node is read, its child list is still empty.
            for (int r : expand) {
                if (r > static_cast<int>(GetRowCount()) || !shc_) continue;
                shc_->openpath(static_cast<ROWCOL>(r), 1);
                shc_->expand(static_cast<ROWCOL>(r), 1);
            }
            if (shc_ && GetRowCount() > 0) shc_->openpath(1, 1);
        }
    }
    if (std::strcmp(kind_, "mac") == 0)
        limit_ = GetRowCount() > 199 ? kdeflimit : static_cast<int>(GetRowCount());
    if (GetRowCount() && GetColCount()) {
        SetCurrentCell(1, 1);
        lastrowborder(PS_SOLID);
    }
    wait.Restore();
    // Puts back the earlier lock state instead of unlocking, so a caller that holds its own lock
    // keeps it.
    LockUpdate(lock);
    Redraw();
    return rc;
}

// Hides a tree column when no row lies below the top level, as there would be nothing to open. The
// scan stops at the first such row.
int cexg::postload(const char*) {
    for (int i = 0; i < ncols_; ++i) {
        if (elems_[i].coltype() != cexge::tree) continue;
        const ROWCOL col = static_cast<ROWCOL>(i + 1);
        bool child = false;
        cgxshc::cnodeinf node;
        for (ROWCOL r = 1; r <= GetRowCount() && !child; ++r) {
            node.loadcell(this, r, col);
            if (level(CString(node.xtra0())) > 0) child = true;
        }
        if (!child) HideCols(col, col, TRUE);
    }
    return 0;
}

// ---- the user's expressions -----------------------------------------------------------

int cexg::loaduser(const char* path) {
    char file[200];
    // A null or empty path means the file used last time; the name is kept in userfile_ so that
    // reloaduser can read it again.
    strncpyz(file, path && *path ? path : userfile_);
    if (!file[0]) return -1;
    strncpyz(userfile_, file);
    const BOOL lock = LockUpdate(TRUE);
    if (GetRowCount() && GetColCount()) lastrowborder(PS_NULL);
    const ROWCOL cols = GetColCount();
    int rc = 0;
    {
        listreader in(file);
        if (!in.ok()) rc = -1;
        bool first = true;
        static char line[klinesize];
        while (in.next(line, sizeof line)) {
            if (!line[0]) continue;
            char name[2000] = "", mask[2000] = "", unit[20] = "";
            cparse p;
            p.set(line);
            while (p.skip(" \t"), p.more())
                if (!p.keyfield("-Name", name) && !p.keyfield("-maskcheck", mask) &&
                    !p.keyfield("-Unit", unit))
                    p.step();
            if (!name[0]) {
                // An entry without a name makes the result -1, but the lines after it are still
                // read.
                rc = -1;
                continue;
            }
            char code[kmaxcode + 1];
            std::vector<char> row(2 * sizeof name + sizeof mask + 4 * ktablesize * ktables);
            if (first) {
                first = false;
                makecode(code, sizeof code, 0);
                std::string masks;
                // The heading row masks the codes of columns 3 to 20, so that in kind 2 addcell
                // gives it no boxes there. These 18 codes fit the 20 that rowoptions keeps.
                for (int c = 3; c <= 20; ++c) {
                    if (c > 3) masks += "~";
                    masks += cmdcodes_[c];
                }
                std::snprintf(row.data(), row.size(),
                              "%s|User-defined Expressions|||||-nonclick{1} -readonly{1} -maskcheck{%s}",
                              code, masks.c_str());
                // Taken before the heading is added, so it is the last row of the list proper and
                // the user's rows begin at userrow_ + 1.
                userrow_ = static_cast<int>(GetRowCount());
                addrow(row.data(), "|");
                // postload may have hidden column 1 for want of child rows; the user's rows are
                // children of the heading, so the column is shown again.
                HideCols(1, 1, FALSE);
            }
            // All expressions share this code, for instance "999", and their parent code "900"
            // leads to the heading. The name is repeated in field 5, which addcell turns into the
            // mark attribute.
            makecode(code, sizeof code, 1);
            if (mask[0])
                std::snprintf(row.data(), row.size(),
                              "%s|%s|||%s|%s|-nonclick{0} -readonly{0} -maskcheck{%s}", code, name, unit,
                              name, mask);
            else
                std::snprintf(row.data(), row.size(), "%s|%s|||%s|%s|-nonclick{0} -readonly{0}", code, name,
                              unit, name);
            addrow(row.data(), "|");
        }
    }
    if (std::strcmp(kind_, "mac") == 0)
        limit_ = GetRowCount() > 199 ? kdeflimit : static_cast<int>(GetRowCount());
    if (GetRowCount() && cols) {
        SetCurrentCell(1, 1);
        lastrowborder(PS_SOLID);
    }
    LockUpdate(lock);
    Redraw();
    return rc;
}

int cexg::reloaduser() {
    if (!ready_) return -1;
    if (userrow_) {
        // The order matters: cells are cleared while the rows exist, so that updatecount hears of
        // the checked boxes; limits go next, since the loop runs to the old row count; then the
        // rows go, and the code map is rebuilt without them.
        clearfrom(userrow_ + 1);
        for (ROWCOL r = static_cast<ROWCOL>(userrow_) + 1; r <= GetRowCount(); ++r) {
            char key[16];
            std::snprintf(key, sizeof key, "%u", static_cast<unsigned>(r));
            limits_.delst(key);
        }
        SetRowCount(static_cast<ROWCOL>(userrow_));
        rebuildcodes();
    }
    char file[200];
    strncpyz(file, userfile_);
    const int rc = loaduser(file);
    updatecount(-1, 0, 0, 1);
    return rc;
}

// ---- clearing ---------------------------------------------------------------------------

int cexg::clearfrom(int first) {
    const BOOL lock = LockUpdate(TRUE);
    // A nonzero answer from beforeclear cancels the clearing and is passed on, with the lock put
    // back first.
    if (const int rc = beforeclear()) {
        LockUpdate(lock);
        return rc;
    }
    for (ROWCOL r = static_cast<ROWCOL>(first < 1 ? 1 : first); r <= GetRowCount(); ++r) {
        if (skipclear(static_cast<int>(r))) continue;
        for (int i = 0; i < ncols_; ++i) {
            const cexge& e = elems_[i];
            if (e.readonly() || e.coltype() == cexge::tree) continue;
            const ROWCOL col = static_cast<ROWCOL>(i + 1);
            if (col > GetColCount()) break;
            // The old value is read before it is erased, because only a check cell that held "1"
            // is reported to updatecount.
            const CString was = GetValueRowCol(r, col);
            if (was.IsEmpty()) continue;
            if (!SetValueRange(CGXRange(r, col), "")) continue;
            if (was == "1" && e.coltype() == cexge::check)
                updatecount(0, static_cast<int>(r), static_cast<int>(col), 1);
        }
    }
    afterclear();
    LockUpdate(lock);
    Redraw();
    return 0;
}

// The limits, the code map and userrow_ all refer to row numbers, so they must go with the rows;
// the column descriptions and the kind stay.
int cexg::clear() {
    codelen_ = 0;
    SetRowCount(0);
    limits_.clear();
    codes_.clear();
    userrow_ = 0;
    return 0;
}
