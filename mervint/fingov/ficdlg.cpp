// cficdlg: the statement types, the command options, the checks, the
// recall and the date histories of the statement dialogs.
#include "fingov/ficdlg.h"

#include <cstring>
#include <string>
#include <vector>

#include "idialog/advcheck.h"
#include "mfc/wnd/controls.h"
#include "pwrp/cqsidialog.h"
#include "pwrp/cqstgidialog.h"
#include "qkit/dateopts.h"
#include "qkit/idlgcmd.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// Fills the two statement-type boxes, builds the command text, checks it before sending and
// restores the dialog from an earlier command. The selected tab steers most of this: tab 0 works
// with the ticked indicators of the query grid, tab 1 with the condition and display expressions,
// and the statement types are shown and sent only off tab 0. getoptions and recallcmd mirror each
// other, so an option's name and separators have to be changed in both.
constexpr int ktypelist = 200;  // the statement-type list

}  // namespace

cficdlg::cficdlg(UINT template_id, CWnd* parent, cev::vocabcheckfn check, cqtidialog* query)
    : cidialogex(template_id, parent, query, &exprpage), exprpage(cqtedialog::kidd, this, check, 0) {
    indpagekind = 0;
    strncpyz(cmdname, kverb);
}

cficdlg::~cficdlg() = default;

BOOL cficdlg::OnInitDialog() {
    cidialogex::OnInitDialog();
    char list[ktypelist + 1] = "";
    gettypelist(list, sizeof list);
    char* types[kmaxtypes] = {};
    // Has room for the full 200 characters of the list and a terminator for each of the kmaxtypes
    // pieces cut from it.
    char space[ktypelist + kmaxtypes + 2];
    int count = 0;
    splitpd(types, &count, kmaxtypes, space, nullptr, static_cast<int>(sizeof space), list, ",");
    auto* ref = static_cast<CComboBox*>(GetDlgItem(kreftype));
    auto* out = static_cast<CComboBox*>(GetDlgItem(kouttype));
    if (ref && out) {
        ref->ResetContent();
        out->ResetContent();
        for (int i = 0; i < count; ++i) {
            // A missing piece still gets an empty entry, so both boxes receive the same number of
            // entries.
            ref->AddString(types[i] ? types[i] : "");
            out->AddString(types[i] ? types[i] : "");
        }
    }
    // Selecting entry 0 in an empty box fails without harm and leaves it with no selection.
    if (ref) ref->SetCurSel(0);
    if (out) out->SetCurSel(0);
    setrefdatecheck(yrcheck_tqmwdn);
    setoutdatecheck(yocheck_tqmwdn);
    return TRUE;
}

const char* cficdlg::getclassname() { return "cficdlg"; }

int cficdlg::ontabselect(ctabwnd* page, int unused) {
    // The base goes first, so that getcursel below already answers for the new tab. The four
    // controls are hidden on the tab for which getoptions leaves the types out.
    const int rc = cidialogex::ontabselect(page, unused);
    const int show = getcursel() == 0 ? SW_HIDE : SW_SHOW;
    for (int id : {kreftype, kouttype, kreflabel, koutlabel})
        if (CWnd* w = GetDlgItem(id)) w->ShowWindow(show);
    return rc;
}

// ---- statement types ----

char* cficdlg::gettypelist(char* buf, int size) {
    // The list given here is empty. A null buffer is handed back as null, and a size of 0 leaves
    // the buffer untouched.
    if (!buf) return nullptr;
    if (size > 0) buf[0] = 0;
    return buf;
}

int cficdlg::getmths(int id, char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    auto* box = static_cast<CComboBox*>(GetDlgItem(id));
    // A missing box is an error, and off the Query tab it makes getoptions fail too; a box with no
    // selection gives an empty text and 0.
    if (!box) return -1;
    CString text;
    box->GetWindowText(text);
    strncpyz(buf, text.GetString(), size);
    return 0;
}

int cficdlg::setmths(int id, const char* text) {
    auto* box = static_cast<CComboBox*>(GetDlgItem(id));
    if (!box || !text || !*text) return -1;
    // FindString searches from the top for an entry that begins with the text, ignoring case. With
    // no match the selection is cleared and the result is still 0; an empty text returns -1 above
    // and keeps the old choice.
    const int at = box->FindString(-1, text);
    box->SetCurSel(at == CB_ERR ? -1 : at);
    return 0;
}

int cficdlg::getrefmths(char* buf, int size) { return getmths(kreftype, buf, size); }
int cficdlg::setrefmths(const char* text) { return setmths(kreftype, text); }
int cficdlg::getoutmths(char* buf, int size) { return getmths(kouttype, buf, size); }
int cficdlg::setoutmths(const char* text) { return setmths(kouttype, text); }
// Ignores the source and reports success; recallcmd has already taken the value from the text when
// it calls this.
int cficdlg::setsource(const char*) { return 0; }

// ---- the command ----

// In order: the query type; the ticked indicators (Query tab) or the
// condition and the display expressions (Advanced Query tab); the dates;
// the output options; off the Query tab the two statement types; the
// exchange, currency and annualisation.
int cficdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    idlgcmd::appender out(buf, size);
    std::vector<char> v(kcmdsize);
    const int tab = getcursel();
    if (!out.put(std::string(" ") + getqtopt())) return -1;
    if (tab == 0) {
        // The separators "@" and "|" must match those that recallcmd gives to setindlist, or a
        // sent command cannot be restored.
        getindlist(v.data(), kcmdsize, "@", "|");
        if (!out.put("ficexprlist", v.data())) return -1;
    } else if (tab == 1) {
        getexpr(v.data(), kcmdsize);
        if (!out.put("expr", v.data())) return -1;
        // The buffer is shared by all the parts. Emptying it keeps the condition from being sent
        // again as "exprhead" if the next call writes nothing.
        v[0] = 0;
        getexprhead(v.data(), kcmdsize, nullptr, 0, "@", "$");
        if (!out.put("exprhead", v.data())) return -1;
    }
    if (!idlgcmd::putyears(this, out)) return -1;
    v[0] = 0;
    if (getoutputopts(v.data(), kcmdsize) != 0 || !out.put(v.data())) return -1;
    if (tab != 0) {
        if (getrefmths(v.data(), kcmdsize) != 0 || !out.put("refmths", v.data())) return -1;
        if (getoutmths(v.data(), kcmdsize) != 0 || !out.put("outmths", v.data())) return -1;
    }
    char common[kcommonsize] = "";
    if (addcommonopts(common, kcommonsize, "ace") != 0 || !out.put(common)) return -1;
    return 0;
}

// ---- checks ----

cfqmacgrid* cficdlg::querygrid() {
    // The page's class follows indpagekind: one kind holds its grid as a member, the other only
    // points to one. The cast gives null when the page is missing or of another class, so callers
    // must test the result.
    if (indpagekind == 0) {
        auto* page = dynamic_cast<cqsidialog*>(querypage);
        return page ? &page->grid : nullptr;
    }
    auto* page = dynamic_cast<cqstgidialog*>(querypage);
    return page ? page->pgrid : nullptr;
}

int cficdlg::validate(const char* code) {
    const int tab = getcursel();
    if (tab == 0) {
        cfqmacgrid* grid = querygrid();
        if (grid && grid->GetSafeHwnd()) {
            int badrow = -1;
            // The grid's own refusal is returned unchanged, before anything is counted.
            if (const int rc = grid->validate(&badrow, 1); rc != 0) return rc;
        }
        // Without a grid window the count is 0, which ends in the same refusal as no ticked
        // indicator.
        const int count = grid && grid->GetSafeHwnd() ? grid->countchecked() : 0;
        dlog("count %d", count);
        if (count == 0) {
            showqueryerr(31, 0, "");
            return -1;
        }
        if (count > kmaxsel) {
            showqueryerr(14, 0, "Indicator");
            return -1;
        }
        std::vector<char> list(kcmdsize);
        getindlist(list.data(), kcmdsize, "@", "|");
        // Ticked rows can still yield no text, so the list that getoptions would send is tested as
        // well. The vector starts zeroed, so a call that writes nothing is refused too.
        if (!list[0]) {
            showqueryerr(31, 0, "");
            return -1;
        }
    } else if (tab == 1) {
        if (const int rc = checkadvanced(this); rc != 0) return rc;
    }
    return cqdialog::validate(code);
}

// ---- recall, clearing, histories ----

int cficdlg::recallcmd(const char* text, int mode) {
    cqdialog::recallcmd(text, mode);
    if (!text) text = "";
    // The brace is part of the search, so "-expr{" does not match inside "-exprlist{". When a text
    // holds options of both tabs, the Query tab wins; with none of them the current tab stays.
    if (std::strstr(text, "-exprlist{") || std::strstr(text, "-ficexprlist{"))
        selectpage(0);
    else if (std::strstr(text, "-expr{") || std::strstr(text, "-exprhead{"))
        selectpage(1);
    std::string copy(text);
    std::vector<char> v(kcmdsize);
    char* value = v.data();
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        if (p.keyfield("-exprlist", value, kcmdsize) || p.keyfield("-ficexprlist", value, kcmdsize)) {
            setindlist(value, "@", "|");
        } else if (p.keyfield("-exprhead", value, kcmdsize)) {
            setexprhead(value, nullptr, nullptr, "@", "$");
        } else if (p.keyfield("-expr", value, kcmdsize)) {
            setexpr(value);
        } else if (p.key("-zanttpt_tq") || p.key("-usertpt_tq")) {
            // the template choice is not recalled; its value is stepped over
        } else if (p.key("-refyear") || p.key("-outyear")) {
            // Which date is meant is noted before the parser moves on to the value. A date that
            // cannot be taken leaves the box as it was.
            const bool ref = std::strcmp(p.lastkey(), "-refyear") == 0;
            char date[dateopts::kdatesize];
            if (!dateopts::take(p, date, p.lastkey())) continue;
            if (ref)
                setrefyear(date);
            else
                setoutyear(date);
        } else if (p.keyfield("-ot", value, kcommonsize)) {
            // the output type is recalled by cqdialog
        } else if (p.keyfield("-source", value, kcmdsize)) {
            setsource(value);
        } else if (p.key("-refhistory") || p.key("-outhistory")) {
            const bool ref = std::strcmp(p.lastkey(), "-refhistory") == 0;
            const std::string list = dateopts::takehistory(p);
            if (ref)
                setrefyears(list.c_str(), "@");
            else
                setoutyears(list.c_str(), "@");
        } else if (p.keyfield("-refmths", value, kcmdsize)) {
            setrefmths(value);
        } else if (p.keyfield("-outmths", value, kcmdsize)) {
            setoutmths(value);
        } else {
            // Moves past a word that no branch knows; without it the loop would stay on that word
            // for ever.
            p.step();
        }
    }
    findlayoutrows();
    // The recall may also run without a window, and then there is nothing to redraw.
    if (GetSafeHwnd()) RedrawWindow();
    return 0;
}

int cficdlg::clearall() noexcept {
    // Both boxes return to their first type, the same choice that OnInitDialog makes.
    for (int id : {kreftype, kouttype})
        if (auto* box = static_cast<CComboBox*>(GetDlgItem(id))) box->SetCurSel(0);
    cidialogex::clearall();
    return 0;
}
