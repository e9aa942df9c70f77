// cqdialog: the output types of a query, from the output master
// "qoutput.dt" into the output-type grid.
#include <cstdio>
#include <cstring>

#include "core/appobjects.h"
#include "query/cqdialog.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"
#include "textutil/words.h"

crecol::cmaster* cqdialog::outputmaster = nullptr;

namespace {

// Rows 1-8: the label in column 0 and the guide key that fills the row.
constexpr const char* kguiderows[][2] = {
    {"Row", "ROW"},       {"SubRow1", "SUBROW1"}, {"SubRow2", "SUBROW2"}, {"SubRow3", "SUBROW3"},
    {"Column", "COLUMN"}, {"SubCol1", "SUBCOL1"}, {"SubCol2", "SUBCOL2"}, {"SubCol3", "SUBCOL3"},
};

// The master's columns, in the order they are looked up; all but the
// default dump file are required.
enum { cname, ctype, cguide, cfile, cnum, ccode, cinfo, cdump, ncols };
constexpr const char* kcolnames[ncols] = {"qoutput_name",     "qoutput_type",       "qoutput_guide",
                                          "qoutput_filename", "qoutput_num",        "qoutput_type_code",
                                          "qoutput_otinfo",   "qoutput_defdumpfile"};

// The tooltip of a cell: the dimension table's long name of its text, at
// most 40 characters; nothing for a text the table does not know.
void settip(coutputgrid& g, int row, int col, const char* text) {
    char name[41] = "";
    if (dimnames.getst(text, name, sizeof name) < 0 || !name[0]) return;
    g.SetStyleRange(CGXRange(row, col), CGXStyle().SetUserAttribute(GX_IDS_UA_TOOLTIPTEXT, name));
}

// Splits the guide into "key~value" items and fills rows 1-8 of col.
void fillguide(coutputgrid& g, int col, const char* guide) {
    char copy[2000];
    strncpyz(copy, guide);
    char ibuf[4000];
    cwords items(ibuf, static_cast<int>(sizeof ibuf), "pd @ word 20 wosp 2000");
    const int n = items.split(copy, 20);
    for (int i = 0; i < n; ++i) {
        char item[200];
        strncpyz(item, items.word(i) ? items.word(i) : "");
        char wbuf[1200];
        cwords w(wbuf, static_cast<int>(sizeof wbuf), "pd ~ word 20 wosp 200");
        if (w.split(item, 20) != 2 || !w.word(0) || !w.word(1)) continue;
        char key[64], value[200];
        strncpyz(key, w.word(0));
        strncpyz(value, w.word(1));
        for (int r = 0; r < 8; ++r)
            if (strieq(key, kguiderows[r][1])) {
                g.SetValueRange(CGXRange(r + 1, col), value);
                g.HideRows(r + 1, r + 1, FALSE);
                settip(g, r + 1, col, value);
            }
    }
}

// Query names compare without regard to case. The walk starts at the name's
// all-capitals spelling: an index whose key column ignores case ("strign")
// keeps every spelling together from there; one that orders bytes
// ("string") puts every spelling between the all-capitals and the
// all-small one, possibly with other names between them.
struct namewalk {
    char upper[cqdialog::knamesize];
    char lower[cqdialog::knamesize];
    bool icase;
    namewalk(crecol::cmaster& m, int col, const char* name) {
        strncpyz(upper, name);
        strncpyz(lower, name);
        for (char* p = upper; *p; ++p) *p = static_cast<char>(tu::toupper(static_cast<unsigned char>(*p)));
        for (char* p = lower; *p; ++p) *p = static_cast<char>(tu::tolower(static_cast<unsigned char>(*p)));
        const ctymod::cty* t = m.schema().colcty(col);
        icase = t && t->code() == ctymod::tycode("stgn");
    }
    // True when the walk goes on past a record of another name: only in a
    // byte-ordered index, before the all-small spelling.
    bool passes(const char* other) const { return !icase && std::strcmp(other, lower) <= 0; }
};

}  // namespace

int cqdialog::loadoutputtypes(const char* name) {
    crecol::cmaster* m = outputmaster;
    if (name && *name && hasgrid() && m && m->isloaded()) fillgrid(*m, name);
    if (hasctl(kall) && hasctl(kinos)) {
        GetDlgItem(kall)->EnableWindow(TRUE);
        GetDlgItem(kinos)->EnableWindow(TRUE);
        CheckDlgButton(kall, BST_CHECKED);
        CheckDlgButton(kinos, BST_UNCHECKED);
        refreshoutputopts();
    }
    return 0;
}

void cqdialog::fillgrid(crecol::cmaster& m, const char* name) {
    const int ndx = m.findndx("qoutpk2");
    int cols[ncols];
    for (int i = 0; i < ncols; ++i) cols[i] = m.findcol(kcolnames[i]);
    for (int i = 0; i < cdump; ++i)
        if (cols[i] < 0) return;
    if (ndx < 0 || m.openndx(ndx) != 0) return;
    coutputgrid& g = grid;
    g.SetColCount(0);
    g.SetRowCount(0);
    g.SetRowCount(coutputgrid::krows);
    g.HideRows(1, coutputgrid::krows);
    for (int r = 0; r < 8; ++r) g.SetValueRange(CGXRange(r + 1, 0), kguiderows[r][0]);
    int col = 0, dumptaken = 0;
    const namewalk walk(m, cols[cname], name);
    for (int rc = m.findge(ndx, static_cast<const char*>(walk.upper)); rc == 0; rc = m.next(ndx)) {
        const char* qname = m.getstr(cols[cname]);
        if (!qname) break;
        if (!strieq(qname, name)) {
            if (walk.passes(qname)) continue;
            break;
        }
        g.SetColCount(static_cast<ROWCOL>(++col));
        const char* type = m.getstr(cols[ctype]);
        const char* guide = m.getstr(cols[cguide]);
        if (guide && *guide && type) {
            g.settypetext(col, type);
            settip(g, 0, col, type);
        }
        char num[16];
        std::snprintf(num, sizeof num, "%d", m.getsi(cols[cnum]));
        const char* file = m.getstr(cols[cfile]);
        const char* code = m.getstr(cols[ccode]);
        const char* info = m.getstr(cols[cinfo]);
        g.SetValueRange(CGXRange(coutputgrid::kfile, col), file ? file : "");
        g.SetValueRange(CGXRange(coutputgrid::knum, col), num);
        g.SetValueRange(CGXRange(coutputgrid::kcode, col), code ? code : "");
        g.SetValueRange(CGXRange(coutputgrid::kinfo, col), info ? info : "");
        if (guide && *guide) fillguide(g, col, guide);
        const char* dump = cols[cdump] >= 0 ? m.getstr(cols[cdump]) : nullptr;
        if (!dumptaken && dump && *dump) {
            setdumpfile(dump);
            dumptaken = 1;
        }
    }
    m.closendx(ndx);
    g.setseltype(1);
    g.setlooks();
}
