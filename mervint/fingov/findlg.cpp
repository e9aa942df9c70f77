// The annual, Ind AS and interim statement dialogs and their factory
// entries.
#include "fingov/findlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/rtc.h"
#include "mfc/wnd/afxwin.h"
#include "query/datecheck.h"
#include "query/exprvocab.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Three statement dialogs built on cficdlg enter themselves in the dialog factory under their
// titles at static initialisation. Each constructor fixes the command verb, the Query page and the
// user's files; OnInitDialog then adds captions and help key, and small overrides supply the query
// type and statement types. Master options of both families go through one walker, with a table of
// words for each. The annual dialogs leave options and checks to the base. The interim dialog
// overrides both, because its Query page has two grids and the chosen side decides what is checked
// and which -type is appended.
trtc<cfindlg> regcfindlg(&rtcqd, cfindlg::ktitle);
trtc<cindasdlg> regcindasdlg(&rtcqd, cindasdlg::ktitle);
trtc<citmdlg> regcitmdlg(&rtcqd, citmdlg::ktitle);

namespace {

// A master option and the dialog operation that takes its file.
struct masterkey {
    const char* word;
    // A plain function pointer is enough because the lambdas in the tables capture nothing.
    int (*apply)(cficdlg* dlg, const char* path);
};

const masterkey kannual[] = {
    {"-finc", [](cficdlg* d, const char* p) { return d->setindfile(p); }},
    {"-afinc", [](cficdlg* d, const char* p) { return d->setaindfile(p); }},
    {"-expfinc", [](cficdlg* d, const char* p) { return d->setexpfile(p); }},
};
// The -coitmc entry casts the dialog to citmdlg unchecked, so this table may only be walked for a
// citmdlg.
const masterkey kinterim[] = {
    {"-saitmc", [](cficdlg* d, const char* p) { return d->setindfile(p); }},
    {"-coitmc", [](cficdlg* d, const char* p) { return static_cast<citmdlg*>(d)->setcoindfile(p); }},
    {"-aitmc", [](cficdlg* d, const char* p) { return d->setaindfile(p); }},
    {"-expitmc", [](cficdlg* d, const char* p) { return d->setexpfile(p); }},
};

// Walks the master options: each keyword (exact, wherever it stands) has
// its braced value mapped to a local path and handed on; a value too long
// for its buffer names no file and is passed over whole.
template <std::size_t N>
void walkmasters(cficdlg* dlg, const char* text, const masterkey (&keys)[N]) {
    const std::string copy(text);
    cparse p;
    p.set(copy.c_str());
    // The comma runs skip before every end test, so trailing blanks end the loop instead of being
    // tried as a word.
    while (p.skip(" \t"), p.more()) {
        const masterkey* hit = nullptr;
        for (const masterkey& k : keys)
            if (p.key(k.word)) {
                hit = &k;
                break;
            }
        if (!hit) {
            p.step();
            continue;
        }
        const char* start = nullptr;
        int len = 0;
        p.fieldspan(&start, &len);
        // The interim walk shares this annual limit. The value is measured before it is copied, so
        // an overlong one never reaches getmasterfile.
        if (len >= cfindlg::kvaluesize) continue;
        // A std::string must not be built from a null pointer, nor from a negative length turned
        // into size_t, so both cases become an empty value.
        const std::string value(start ? start : "", static_cast<std::size_t>(len > 0 ? len : 0));
        // Starts empty, so the handler gets an empty path rather than stray bytes if the mapping
        // writes nothing.
        char path[cidialog::kpathsize] = "";
        dlg->getmasterfile(path, sizeof path, value.c_str());
        hit->apply(dlg, path);
    }
}

// folder/name of the user-macro folder.
std::string userfile(const char* name) { return std::string(glob.usermacdir) + "/" + name; }

}  // namespace

// ---- cfindlg ----

cfindlg::cfindlg(CWnd* parent, cev::vocabcheckfn check)
    : cfindlg(parent, check ? check : exprvocab_vfin, "QueryOnFinanceStatements", "finu.uma", "finu.fld",
              "fin") {}

// Base classes are built before members, so cficdlg receives the address of a qpage that does not
// exist yet; its constructor may keep the pointer but not use the page.
cfindlg::cfindlg(CWnd* parent, cev::vocabcheckfn check, const char* verb, const char* uma, const char* fld,
                 const char* tpt)
    : cficdlg(5067, parent, check, &qpage), qpage(cqstgidialog::kidd, this) {
    // Must agree with the type of qpage, since querygrid() picks the grid by this value. citmdlg
    // keeps the default 0.
    indpagekind = 1;
    outputkind = 'D';
    strncpyz(cmdname, verb);
    setumafile(userfile(uma).c_str());
    setfldfile(userfile(fld).c_str());
    exprpage.setexprtype(tpt);
    exprpage.settptlisting(tpt);
}

cfindlg::~cfindlg() {
    // The window goes while qpage is still alive and overrides still reach this class; members and
    // base are destroyed only after this body.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL cfindlg::OnInitDialog() {
    cficdlg::OnInitDialog();
    // The captions need the controls, which exist only once the base call has run.
    SetDlgItemText(krefcaption, "Query on Date/s");
    SetDlgItemText(koutcaption, "Output Date/s");
    strncpyz(helpkey, "finname");
    return TRUE;
}

int cfindlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    cficdlg::recallcmd(text, mode);
    return 0;
}

void cfindlg::setmasters(const char* opt) {
    // The walker copies its text into a std::string, which cannot take null, hence the test. The
    // base still gets null or empty text.
    if (opt && *opt) walkmasters(this, opt, kannual);
    cidialogex::setmasters(opt);
}

const char* cfindlg::getqtopt() { return "-qt{fc}"; }
const char* cfindlg::getclassname() { return "cfindlg"; }

char* cfindlg::gettypelist(char* buf, int size) {
    if (!buf) return nullptr;
    // A negative size would become a huge size_t in the cast. A positive but short buffer gets a
    // cut, terminated list.
    if (size > 0)
        std::snprintf(buf, static_cast<std::size_t>(size), "%s,%s", "Annual Finance Standalone",
                      "Annual Finance Consolidated");
    return buf;
}

// ---- cindasdlg ----

cindasdlg::cindasdlg(CWnd* parent)
    : cfindlg(parent, exprvocab_vindas, "QueryOnINDASStatements", "indasu.uma", "indas.fld", "indas") {}

const char* cindasdlg::getqtopt() { return "-qt{iac}"; }
const char* cindasdlg::getclassname() { return "cindasdlg"; }

// ---- citmdlg ----

citmdlg::citmdlg(CWnd* parent) : cficdlg(5067, parent, exprvocab_vitm, &qpage), qpage(cqsitmdlg::kidd, this) {
    outputkind = 'D';
    strncpyz(cmdname, "QueryOnInterimStatements");
    setumafile(userfile("itmu.uma").c_str());
    setfldfile(userfile("itmu.fld").c_str());
    exprpage.setexprtype("itm");
    exprpage.settptlisting("itm");
}

citmdlg::~citmdlg() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL citmdlg::OnInitDialog() {
    cficdlg::OnInitDialog();
    SetDlgItemText(krefcaption, "Query on Date");
    SetDlgItemText(koutcaption, "Output Date/s");
    strncpyz(helpkey, "itmname");
    // Set after the base call, whose wider checks these replace: "Q" and "D", refused by cficdlg,
    // are accepted here.
    setrefdatecheck(yrcheck_tmwn);
    setoutdatecheck(yocheck_tmwn);
    return TRUE;
}

int citmdlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    // The tab is read before the base call, which may switch it. The searched words have the
    // leading blank that getoptions writes, and SA wins if the text holds both.
    if (text && getcursel() == 0 && qpage.GetSafeHwnd()) {
        if (std::strstr(text, " -type{SA}"))
            qpage.showgrid(0);
        else if (std::strstr(text, " -type{CO}"))
            qpage.showgrid(1);
    }
    cficdlg::recallcmd(text, mode);
    return 0;
}

int citmdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    const char* type = "";
    if (getcursel() == 0 && qpage.GetSafeHwnd()) {
        if (qpage.IsDlgButtonChecked(cqsitmdlg::kstandalone) == BST_CHECKED)
            type = " -type{SA}";
        else if (qpage.IsDlgButtonChecked(cqsitmdlg::kconsolidated) == BST_CHECKED)
            type = " -type{CO}";
    }
    std::vector<char> opts(kcmdsize);
    const int rc = cficdlg::getoptions(opts.data(), kcmdsize);
    // On failure or with no options buf stays untouched, and a -type is never returned alone.
    if (rc != 0 || !opts[0]) return rc;
    // A cut command would ask for something else than the user chose.
    if (std::strlen(opts.data()) + std::strlen(type) >= static_cast<std::size_t>(size)) return -1;
    // Each side text has 10 characters, so 100 characters of options need a size of at least 111:
    // at 110 the test above fails.
    std::snprintf(buf, static_cast<std::size_t>(size), "%s%s", opts.data(), type);
    return rc;
}

int citmdlg::validate(const char* code) {
    // On the Query tab cficdlg's checks are bypassed: the chosen side's grid is checked here and
    // the end goes straight to cqdialog's.
    if (getcursel() != 0) return cficdlg::validate(code);
    cfqmacgrid* grid = nullptr;
    if (qpage.GetSafeHwnd()) {
        if (qpage.IsDlgButtonChecked(cqsitmdlg::kstandalone) == BST_CHECKED)
            grid = &qpage.grid;
        else if (qpage.IsDlgButtonChecked(cqsitmdlg::kconsolidated) == BST_CHECKED)
            grid = &qpage.grid2;
    }
    // A grid without a window counts as no grid, which gives count 0 and refusal 31. Past that
    // test grid is therefore not null, so hasusersel() needs no check.
    if (grid && !grid->GetSafeHwnd()) grid = nullptr;
    if (grid) {
        int badrow = -1;
        if (const int rc = grid->validate(&badrow, 1); rc != 0) return rc;
    }
    const int count = grid ? grid->countchecked() : 0;
    dlog("count %d", count);
    if (count == 0) {
        showqueryerr(31, 0, "");
        return -1;
    }
    // 200 ticked rows pass, 201 are refused.
    if (count > kmaxsel) {
        showqueryerr(14, 0, "Indicator");
        return -1;
    }
    if (grid->hasusersel() == 0) {
        showqueryerr(34, 0, "");
        return -1;
    }
    // The vector starts zeroed, so a list that was never written reads as empty and is refused.
    // The text itself is only tested, not kept.
    std::vector<char> list(kcmdsize);
    getindlist(list.data(), kcmdsize, "@", "|");
    if (!list[0]) {
        showqueryerr(31, 0, "");
        return -1;
    }
    return cqdialog::validate(code);
}

void citmdlg::setmasters(const char* opt) {
    if (opt && *opt) walkmasters(this, opt, kinterim);
    cidialogex::setmasters(opt);
}

int citmdlg::setcoindfile(const char* path) {
    if (!path || std::strlen(path) >= static_cast<std::size_t>(cidialog::kpathsize)) return -1;
    return qpage.setlistfile2(path);
}

const char* citmdlg::getqtopt() { return "-qt{ic}"; }
const char* citmdlg::getclassname() { return "citmdlg"; }

char* citmdlg::gettypelist(char* buf, int size) {
    if (!buf) return nullptr;
    if (size > 0)
        std::snprintf(buf, static_cast<std::size_t>(size), "%s,%s,%s,%s", "Quarterly Interim Standalone",
                      "Quarterly Interim Consolidated", "Annual Interim Standalone",
                      "Annual Interim Consolidated");
    return buf;
}
