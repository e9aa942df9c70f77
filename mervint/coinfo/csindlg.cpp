// csindlg: the "Index Numbers" query dialog and its factory entry.
#include "coinfo/csindlg.h"

#include <cstring>
#include <string>

#include "qkit/idlgcmd.h"
#include "core/rtc.h"
#include "idialog/advcheck.h"
#include "mfc/wnd/cursor.h"
#include "query/datecheck.h"
#include "query/exprvocab.h"
#include "query/qdesc.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/replace.h"
#include "textutil/strings.h"

// Registers the dialog in rtcqd and builds, checks and recalls its index query. Besides the
// selection of the current tab the command carries four lists, the frequency and proximity of the
// reference and the output date, which the small accessors reach by control id through idlgcmd.
// validate tells ticked rows of an unreadable list kind from a selection that is too long.
// recallcmd refills the controls and then rewords the shared description text in qdesc, so it has
// to know where its own part of that text begins.
trtc<csindlg> regcsindlg(&rtcqd, csindlg::ktitle);

csindlg::csindlg(CWnd* parent)
    : cidialogex(kidd, parent, &qpage, &exprpage),
      qpage(cqtidialog::kidd, this),
      exprpage(cqtedialog::kidd, this, exprvocab_vsin, 0) {
    strncpyz(cmdname, kverb);
    outputkind = 'i';
    idlgcmd::setkind(this, exprpage, "sin", yrcheck_fqmn, yocheck_fqmn);
}

csindlg::~csindlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL csindlg::OnInitDialog() {
    cidialogex::OnInitDialog();
    setflag(1);
    // The lists get their entries here; the setters can only select an entry that is already
    // there.
    idlgcmd::filllists(this);
    SetDlgItemText(kall, "All Indices");
    SetDlgItemText(kinos, "Indices in current OSI");
    // The same two dates are set again in clearall; keep the pairs equal, or a cleared dialog
    // differs from a newly opened one.
    setrefyear("T");
    setoutyear("AP");
    strncpyz(helpkey, "sinname");
    return TRUE;
}

void csindlg::setmasters(const char* opt) {
    idlgcmd::setmasterfiles(this, opt, "-sinc", "-asinc", "-expsinc");
    cidialogex::setmasters(opt);
}

// ---- lists --------------------------------------------------------------------------------------

int csindlg::getreffreq(char* b, int n) { return idlgcmd::getlist(this, idlgcmd::kreffreq, b, n); }
int csindlg::getoutfreq(char* b, int n) { return idlgcmd::getlist(this, idlgcmd::koutfreq, b, n); }
int csindlg::getrefprox(char* b, int n) { return idlgcmd::getlist(this, idlgcmd::krefprox, b, n); }
int csindlg::getoutprox(char* b, int n) { return idlgcmd::getlist(this, idlgcmd::koutprox, b, n); }
int csindlg::setreffreq(const char* t) { return idlgcmd::setlist(this, idlgcmd::kreffreq, t); }
int csindlg::setoutfreq(const char* t) { return idlgcmd::setlist(this, idlgcmd::koutfreq, t); }
int csindlg::setrefprox(const char* t) { return idlgcmd::setlist(this, idlgcmd::krefprox, t); }
int csindlg::setoutprox(const char* t) { return idlgcmd::setlist(this, idlgcmd::koutprox, t); }

// ---- the command --------------------------------------------------------------------------------

int csindlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    idlgcmd::appender out(buf, size);
    // The puts run in the order of the command text and stop at the first that fails, so buf
    // counts only when the answer is 0.
    if (!idlgcmd::putpage(this, out, "exprlist")) return -1;
    if (!idlgcmd::putlists(this, out)) return -1;
    if (!idlgcmd::putyears(this, out) || !idlgcmd::putoutput(this, out, "ace")) return -1;
    return 0;
}

std::string csindlg::wrongkind(const char* path, const char* kind) {
    std::string file = path ? path : "";
    // Cuts after the last slash of either kind: in "C:\lists\own.txt" cut is 8, nine characters go
    // and "own.txt" is left. A name without a slash stays whole, and a null path gives empty
    // quotes.
    const std::size_t cut = file.find_last_of("/\\");
    if (cut != std::string::npos) file.erase(0, cut + 1);
    return "The ticked indicators cannot be read from the indicator list \"" + file + "\": it is a \"" +
           (kind ? kind : "") +
           "\" list, and this page reads \"mac\" lists.\nNothing was sent. The list must be corrected on the "
           "server.";
}

int csindlg::validate(const char* code) {
    if (getcursel() == 0) {
        cmacgrid& g = qpage.grid;
        const bool live = g.GetSafeHwnd() != nullptr;
        if (live) {
            int badrow = -1;
            // A bad range returns the grid's own code while the refusals below return -1, so
            // callers must test for nonzero and not for -1.
            if (const int rc = g.checkranges(&badrow, 1); rc != 0) return rc;
        }
        if (idlgcmd::checkcount(live ? g.countchecked() : 0) != 0) return -1;
        if (!idlgcmd::haslist(this)) {
            // Ticked rows that give no text: either a list this page cannot
            // read (its kind is not the page's "mac"), which the user is told
            // by name, or selections past what the command holds.
            if (live && !strieq(g.kind(), "mac")) {
                const std::string text = wrongkind(qpage.getindfile(), g.kind());
                AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION);
            } else {
                AfxMessageBox(kreduce, MB_OK);
            }
            return -1;
        }
    } else if (const int rc = checkadvanced(this); rc != 0) {
        return rc;
    }
    return cqdialog::validate(code);
}

// ---- recall, clearing, histories ----------------------------------------------------------------

// The description this recall wrote speaks of indices, not companies.
static void describeindices(int from) {
    // Nothing is done when the recall wrote no text, or when the end position lies outside the
    // array and the copy below would read past it.
    if (!qdesc::on || from < 0 || qdesc::pos <= from || qdesc::pos >= qdesc::ktextsize) return;
    // A copy is needed because the replacement is written over the very text it reads. Whatever
    // stood before from is left as it was.
    const std::string written(qdesc::text + from, static_cast<std::size_t>(qdesc::pos - from));
    // The new word comes before the old one in the arguments, and nullptr ends the pairs.
    strreplacev(qdesc::text + from, qdesc::ktextsize - from, written.c_str(), "indices", "companies",
                nullptr);
    // The end is measured anew since "indices" is two characters shorter than "companies": with
    // from 40, pos 75 and one replacement, pos becomes 73. Without this, later text would land
    // behind the terminator and not be seen.
    qdesc::pos = from + static_cast<int>(std::strlen(qdesc::text + from));
}

int csindlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    // Noted before either recall step can write, so that only text added by this recall is
    // reworded.
    const int described = qdesc::pos;
    cqdialog::recallcmd(text, mode);
    // The callback passes on recalllist's answer, which tells whether the option was one of the
    // four lists.
    idlgcmd::recallopts(this, text, "-exprlist", [this](cparse& p, char* value, int n) {
        return idlgcmd::recalllist(this, p, value, n);
    });
    describeindices(described);
    findlayoutrows();
    if (GetSafeHwnd()) RedrawWindow();
    return 0;
}

int csindlg::clearall() noexcept {
    idlgcmd::resetlists(this);
    cidialogex::clearall();
    // Set after the base's clearing, so that it cannot overwrite these dates.
    setrefyear("T");
    setoutyear("AP");
    return 0;
}
