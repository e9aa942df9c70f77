// cstkdlg: the "Stock Prices & Ratios" query dialog and its factory entry.
#include "coinfo/cstkdlg.h"

#include <cstring>
#include <string>

#include "qkit/idlgcmd.h"
#include "core/cglob.h"
#include "core/rtc.h"
#include "frame/cinfotypdlg.h"
#include "idialog/advcheck.h"
#include "mfc/wnd/cursor.h"
#include "query/datecheck.h"
#include "query/exprvocab.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Registers the dialog in rtcqd and builds, checks and recalls its stock query. The Advanced Query
// tab has one control more than the other dialogs, the information type button, whose caption is
// the only store of the chosen codes: oninfotype edits it, getoptions splits it into two options,
// recallcmd joins them again and clearall restores the default. Names are looked up in the
// exchanges' own files instead of the file a caller passes.
trtc<cstkdlg> regcstkdlg(&rtcqd, cstkdlg::ktitle);

BEGIN_MESSAGE_MAP(cstkdlg, cidialogex)
    ON_BN_CLICKED(cstkdlg::kinfotype, &cstkdlg::OnInfoType)
END_MESSAGE_MAP()

cstkdlg::cstkedialog::cstkedialog(cidialog* host) : cqtedialog(kidd, host, exprvocab_vstk, 1) {}

cstkdlg::cstkdlg(CWnd* parent)
    : cidialogex(kidd, parent, &qpage, &exprpage), qpage(cqsidialog::kidd, this), exprpage(this) {
    strncpyz(cmdname, kverb);
    outputkind = 'D';
    idlgcmd::setkind(this, exprpage, "stk", yrcheck_fqmn, yocheck_fqmn);
}

cstkdlg::~cstkdlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL cstkdlg::OnInitDialog() {
    cidialogex::OnInitDialog();
    setflag(1);
    idlgcmd::filllists(this);
    strncpyz(helpkey, "stkname");
    return TRUE;
}

int cstkdlg::ontabselect(ctabwnd* page, int unused) {
    const int rc = cidialogex::ontabselect(page, unused);
    // The base runs first so that getcursel() already gives the new tab. The button shows on tab 1
    // only, as getoptions does not read its caption for tab 0.
    if (CWnd* w = GetDlgItem(kinfotype)) w->ShowWindow(getcursel() == 1 ? SW_SHOW : SW_HIDE);
    return rc;
}

void cstkdlg::setmasters(const char* opt) {
    idlgcmd::setmasterfiles(this, opt, "-stkc", "-astkc", "-expstkc");
    cidialogex::setmasters(opt);
}

// ---- exchanges ----------------------------------------------------------------------------------

std::string cstkdlg::exchangefile(const char* name) const {
    // Returns a new string each time. Callers pass c_str() of this temporary, which lasts until
    // the end of the full expression, so the called function may read the path but not keep it.
    return std::string(glob.dozivuvdir) + "/" + name;
}

int cstkdlg::findumaname(const char* name, const char*, int mode) {
    // The caller's file name is ignored. The answer is 0 only if both exchange files answer 0; a
    // nonzero result from the first leaves the second unasked.
    if (cidialogex::findumaname(name, exchangefile(kbse).c_str(), mode) != 0) return 1;
    return cidialogex::findumaname(name, exchangefile(knse).c_str(), mode) != 0 ? 1 : 0;
}

int cstkdlg::markumaerrors(const char* uma, const char*) {
    // Marks against the kbse file alone, and turns whatever nonzero result comes back into -1.
    return cidialogex::markumaerrors(uma, exchangefile(kbse).c_str()) != 0 ? -1 : 0;
}

// ---- information types --------------------------------------------------------------------------

int cstkdlg::oninfotype() {
    CString caption;
    GetDlgItemText(kinfotype, caption);
    cinfotypdlg dlg(this);
    // The present caption goes in as the preset, so the user starts from the last choice.
    // Cancelling, or codes that cannot be had, leaves the caption untouched.
    dlg.setpreset(caption.GetString());
    if (dlg.DoModal() != IDOK) return -1;
    char codes[cinfotypdlg::ktext] = "";
    if (dlg.getcodes(codes, sizeof codes) != 0) return -1;
    SetDlgItemText(kinfotype, codes);
    return 0;
}

// ---- the command --------------------------------------------------------------------------------

int cstkdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    idlgcmd::appender out(buf, size);
    // The tab decides the option name: "ficexprlist" for ticked rows, "exprlist" plus the two
    // information options for written expressions.
    const int tab = getcursel();
    if (tab == 0) {
        if (!idlgcmd::putpage(this, out, "ficexprlist")) return -1;
    } else {
        if (!idlgcmd::putpage(this, out, "exprlist")) return -1;
        CString caption;
        GetDlgItemText(kinfotype, caption);
        char fin[cinfotypdlg::ktext] = "", itm[cinfotypdlg::ktext] = "";
        // One caption gives two texts, the financial and the interim part. Both are always written
        // on this tab, which recallcmd relies on when it asks for the pair.
        cinfotypdlg::financefromcodes(fin, sizeof fin, caption.GetString());
        cinfotypdlg::interimfromcodes(itm, sizeof itm, caption.GetString());
        if (!out.put("fininfo", fin) || !out.put("itminfo", itm)) return -1;
    }
    if (!idlgcmd::putlists(this, out)) return -1;
    if (!idlgcmd::putyears(this, out) || !idlgcmd::putoutput(this, out, "ac")) return -1;
    return 0;
}

int cstkdlg::validate(const char* code) {
    if (getcursel() == 0) {
        cfqmacgrid& g = qpage.grid;
        const bool live = g.GetSafeHwnd() != nullptr;
        if (live) {
            int badrow = -1;
            // Ranges are judged before the count, so a bad range is reported even when too many
            // rows are ticked.
            if (const int rc = g.validate(&badrow, 1); rc != 0) return rc;
        }
        // More than 200 is refused as too many, not as none.
        if (idlgcmd::checkcount(live ? g.countchecked() : 0) != 0) return -1;
        // Reached with an acceptable count, so this catches ticked rows that yield no list text.
        if (!idlgcmd::haslist(this)) {
            showqueryerr(31, 0, "");
            return -1;
        }
    } else if (const int rc = checkadvanced(this); rc != 0) {
        return rc;
    }
    return cqdialog::validate(code);
}

// ---- recall, clearing, histories ----------------------------------------------------------------

int cstkdlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    cqdialog::recallcmd(text, mode);
    std::string fin, itm;
    bool hasfin = false, hasitm = false;
    // The callback answers true for an option it has dealt with, even one it drops, and false for
    // one it does not know. Texts to be kept are copied into strings because value is a working
    // buffer.
    idlgcmd::recallopts(this, text, "-ficexprlist", [&](cparse& p, char* value, int n) {
        if (idlgcmd::recalllist(this, p, value, n)) return true;
        if (p.keyfield("-fininfo", value, n)) {
            // kinfosize includes the terminator, so a text of exactly that length is already too
            // long. It is logged and its flag stays false, which leaves the caption unchanged.
            if (std::strlen(value) < kinfosize) {
                fin = value;
                hasfin = true;
            } else {
                dlog("cstkdlg: a recalled -fininfo of %zu characters is skipped", std::strlen(value));
            }
        } else if (p.keyfield("-itminfo", value, n)) {
            if (std::strlen(value) < kinfosize) {
                itm = value;
                hasitm = true;
            } else {
                dlog("cstkdlg: a recalled -itminfo of %zu characters is skipped", std::strlen(value));
            }
        } else if (p.key("-zanttpt_tq") || p.key("-usertpt_tq")) {
            // the template choice is not recalled; its value is stepped over
        } else if (p.keyfield("-ot", value, n)) {
            // read and dropped
        } else {
            return false;
        }
        return true;
    });
    // Done after the whole text is read, since the two options may come in either order. With only
    // one of them no caption is set.
    if (hasfin && hasitm) {
        // Never shown: the dialog object serves only to turn the two texts back into codes.
        cinfotypdlg info;
        char codes[cinfotypdlg::ktext] = "";
        if (info.getcodes(codes, sizeof codes, fin.c_str(), itm.c_str()) == 0 && GetSafeHwnd())
            SetDlgItemText(kinfotype, codes);
    }
    findlayoutrows();
    if (GetSafeHwnd()) RedrawWindow();
    return 0;
}

int cstkdlg::clearall() noexcept {
    idlgcmd::resetlists(this);
    // Without a window there is no caption to set; the rest of the clearing is done all the same.
    if (GetSafeHwnd()) SetDlgItemText(kinfotype, kinfodefault);
    cidialogex::clearall();
    return 0;
}
