// cshpdlg: the "Equity Ownership" query dialog, its Query page's reader of
// user-defined expressions and its factory entry.
#include "coinfo/cshpdlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "qkit/idlgcmd.h"
#include "core/rtc.h"
#include "idialog/advcheck.h"
#include "mfc/wnd/cursor.h"
#include "pwrp/listlines.h"
#include "query/datecheck.h"
#include "query/exprvocab.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

// Registers the dialog under its title in rtcqd and carries a query from controls to command text
// and back. The Query page's reader appends the named expressions of a user file to the indicator
// grid, where they are ticked like other rows. Afterwards getcursel() decides which page counts:
// validate judges that tab and getoptions writes it with the dates and output options. recallcmd
// goes the other way and puts a stored command into the controls. The steps shared with similar
// dialogs are done by the idlgcmd helpers.
trtc<cshpdlg> regcshpdlg(&rtcqd, cshpdlg::ktitle);

namespace {

constexpr int kvaluesize = 2000;  // a user expression's name

// The command codes of the grid's check columns from first to last,
// joined by "~": a row's mask, whose columns take no tick.
std::string maskwords(const cfqmacgrid* grid, int first, int last) {
    std::string out;
    for (int c = first; c <= last; ++c) {
        if (c > first) out += "~";
        out += grid->cmdcode(c);
    }
    return out;
}

}  // namespace

// ---- the Query page's user-defined expressions --------------------------------------------------

cshpdlg::cqshsidialog::~cqshsidialog() = default;

int cshpdlg::cqshsidialog::loaduserexprs(cfqmacgrid* grid, const char* path) {
    if (!grid) return -1;
    char file[200];
    // A path given wins over the one the grid remembers. The local copy also means setuserfile
    // below is never handed the grid's own string.
    strncpyz(file, path && *path ? path : grid->userfile());
    if (!file[0]) return -1;
    grid->setuserfile(file);
    // The state returned here is put back at the end, so a caller that had already locked the grid
    // keeps its lock.
    const BOOL lock = grid->LockUpdate(TRUE);
    // The group row is ticked nowhere; an expression row names no masked
    // column, so it is ticked in every check column, whatever mask the
    // user's file records.
    const std::string groupmask = maskwords(grid, cfqmacgrid::kfirstchk, cfqmacgrid::klastchk);
    // The old last row loses its closing line because rows may follow it; the row that ends up
    // last gets a solid one after reading.
    if (grid->GetRowCount() && grid->GetColCount()) grid->lastrowline(PS_NULL);
    int rc = 0;
    {
        pwrp::listlines in(file);
        if (!in.ok()) rc = -1;
        static char line[pwrp::listlines::klinesize];
        // Room for the longest row: a name of up to 1999 characters goes in twice (3998 of the
        // 4000), and code, unit, bars and options need 39 + 19 + 6 + 25 = 89 of the 200. The group
        // row holds the mask once.
        std::vector<char> row(2 * kvaluesize + groupmask.size() + 200);
        // A unit given once holds for the named lines after it that give none.
        char unit[20] = "";
        bool group = false;
        while (in.next(line, sizeof line)) {
            // Emptied for each line, unlike unit, so that a line without "-Name" cannot take the
            // name before it.
            char name[kvaluesize] = "";
            cparse p;
            p.set(line);
            // A word that is neither key is stepped over, so each turn moves the cursor on and the
            // loop ends.
            while (p.skip(" \t"), p.more())
                if (!p.keyfield("-Name", name) && !p.keyfield("-Unit", unit)) p.step();
            // A first line that gives only a unit makes the answer -1, yet the named lines after
            // it are still added and carry that unit.
            if (!name[0]) {
                if (!group) rc = -1;
                continue;
            }
            char code[40];
            if (!group) {
                group = true;
                grid->makecode(code, sizeof code, 0);
                std::snprintf(row.data(), row.size(),
                              "%s|User-defined Expressions|||||-nonclick{1} -readonly{1} -maskcheck{%s}",
                              code, groupmask.c_str());
                // Must come before addrow: with 12 rows in the grid it is told 12, not 13.
                grid->setuserrow(static_cast<int>(grid->GetRowCount()));
                grid->addrow(row.data(), "|");
                grid->HideCols(1, 1, FALSE);
            }
            grid->makecode(code, sizeof code, 1);
            std::snprintf(row.data(), row.size(), "%s|%s|||%s|%s|-nonclick{0} -readonly{0}", code, name, unit,
                          name);
            grid->addrow(row.data(), "|");
        }
    }
    if (strieq(grid->kind(), "mac")) {
        const int rows = static_cast<int>(grid->GetRowCount());
        // The selection limit follows the row count up to kdeflimit and stays there for longer
        // lists.
        grid->setmaxsel(rows > cexg::kdeflimit ? cexg::kdeflimit : rows);
    }
    if (grid->GetRowCount() && grid->GetColCount()) {
        grid->SetCurrentCell(1, 1);
        grid->lastrowline(PS_SOLID);
    }
    // Given back before Redraw, which would otherwise run under this function's own lock.
    grid->LockUpdate(lock);
    grid->Redraw();
    if (GetSafeHwnd()) RedrawWindow();
    return rc;
}

// ---- the dialog ---------------------------------------------------------------------------------

cshpdlg::cshpdlg(CWnd* parent)
    : cidialogex(kidd, parent, &qpage, &exprpage),
      qpage(this),
      exprpage(cqtedialog::kidd, this, exprvocab_vshp, 0) {
    // Bases are built before members, so cidialogex received the addresses of pages that did not
    // exist yet; only from here on can the pages be used.
    strncpyz(cmdname, kverb);
    outputkind = 'D';
    idlgcmd::setkind(this, exprpage, "shp", yrcheck_tmwn, yocheck_tmwn);
}

cshpdlg::~cshpdlg() {
    // The window goes while the page members still live; once the base destructor runs they are
    // gone.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL cshpdlg::OnInitDialog() {
    cidialogex::OnInitDialog();
    setflag(1);
    strncpyz(helpkey, "shpname");
    return TRUE;
}

void cshpdlg::setmasters(const char* opt) {
    idlgcmd::setmasterfiles(this, opt, "-shpc", "-ashpc", "-expshpc");
    cidialogex::setmasters(opt);
}

int cshpdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    idlgcmd::appender out(buf, size);
    if (!idlgcmd::putpage(this, out, "ficexprlist")) return -1;
    if (!idlgcmd::putyears(this, out) || !idlgcmd::putoutput(this, out, "ace")) return -1;
    return 0;
}

int cshpdlg::validate(const char* code) {
    if (getcursel() == 0) {
        cfqmacgrid& g = qpage.grid;
        const bool live = g.GetSafeHwnd() != nullptr;
        if (live) {
            int badrow = -1;
            if (const int rc = g.validate(&badrow, 1); rc != 0) return rc;
        }
        // A grid without a window is not asked and counts as zero ticked rows.
        if (idlgcmd::checkcount(live ? g.countchecked() : 0) != 0) return -1;
        if (!idlgcmd::haslist(this)) {
            AfxMessageBox(knosel, MB_OK);
            return -1;
        }
    } else if (const int rc = checkadvanced(this); rc != 0) {
        return rc;
    }
    return cqdialog::validate(code);
}

int cshpdlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    cqdialog::recallcmd(text, mode);
    // The key matches the one getoptions gives to putpage; change both together or a sent
    // selection no longer comes back.
    idlgcmd::recallopts(this, text, "-ficexprlist");
    findlayoutrows();
    if (GetSafeHwnd()) RedrawWindow();
    return 0;
}
