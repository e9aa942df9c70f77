// csavemacdlg: the save dialog of user-defined expressions.
#include "udexpr/csavemacdlg.h"

#include <cstring>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "kits/condsplit.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "query/showqueryerr.h"
#include "textutil/ascii.h"
#include "textutil/strcase.h"
#include "textutil/strings.h"

// Copies the field buffers into the controls when the dialog opens, filters what the user types
// while it runs, and reads the name, description and unit back into the buffers in OnOK, where the
// getters find them. Change notifications of those three fields lead to filteredit, which runs
// filter on a copy of the text and writes it back only if it changed. Writing to a control raises
// such a notification again, so the code raises the counter filtering_ around its own writes and
// the handlers return at once while it is non-zero.
static_assert(csavemacdlg::IDD == IDD_SAVEMAC);

namespace {

constexpr int kmissing = 10;  // query message "Please enter a %s to save ..."

bool forbidden(csavemacdlg::field which, unsigned char c) {
    if (c == '\r' || c == '\n' || c == '\f') return true;
    switch (which) {
    // The underscore is the one punctuation mark a name may hold: "my_rate-1" loses only the
    // hyphen.
    case csavemacdlg::field::name: return c == ' ' || (tu::ispunct(c) && c != '_');
    // strchr also finds the terminating zero of the set, so the test of c keeps a zero byte from
    // counting as forbidden.
    case csavemacdlg::field::desc: return c && std::strchr("\"{}[]", c) != nullptr;
    case csavemacdlg::field::unit: return c && std::strchr("\"{}", c) != nullptr;
    }
    return false;
}

}  // namespace

BEGIN_MESSAGE_MAP(csavemacdlg, CDialog)
    ON_EN_CHANGE(csavemacdlg::kname, &csavemacdlg::onnamechange)
    ON_EN_CHANGE(csavemacdlg::kdesc, &csavemacdlg::ondescchange)
    ON_CBN_EDITCHANGE(csavemacdlg::kunit, &csavemacdlg::onunitchange)
    ON_EN_CHANGE(csavemacdlg::kprefix, &csavemacdlg::onprefixchange)
    ON_EN_SETFOCUS(csavemacdlg::kprefix, &csavemacdlg::onprefixfocus)
    ON_BN_CLICKED(csavemacdlg::kmodify, &csavemacdlg::onmodify)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

csavemacdlg::csavemacdlg(csavemacowner* owner, CWnd* parent)
    : CDialog(static_cast<UINT>(IDD), parent), owner_(owner) {}

csavemacdlg::~csavemacdlg() = default;

// Only the buffers change here. OnInitDialog is what shows them, so the call belongs before the
// run.
void csavemacdlg::setfields(const char* name, const char* desc, const char* unit, const char* expr) noexcept {
    if (name) strncpyz(name_, name);
    if (desc) strncpyz(desc_, desc);
    if (unit) strncpyz(unit_, unit);
    if (expr) strncpyz(expr_, expr);
}

void csavemacdlg::getname(char* buf, int size) const noexcept {
    if (buf && size > 0) strncpyz(buf, name_, size);
}
void csavemacdlg::getdesc(char* buf, int size) const noexcept {
    if (buf && size > 0) strncpyz(buf, desc_, size);
}
void csavemacdlg::getexpr(char* buf, int size) const noexcept {
    if (buf && size > 0) strncpyz(buf, expr_, size);
}
// Not const like the other getters, because the trimmed unit stays in unit_, even when buf is
// null.
void csavemacdlg::getunit(char* buf, int size) noexcept {
    strtrimlr(unit_, unit_, " \t");
    strtrimlr(unit_, unit_, "\r\n");
    if (buf && size > 0) strncpyz(buf, unit_, size);
}

bool csavemacdlg::filter(field which, char* text, int* caret) noexcept {
    bool changed = false;
    if (which == field::name) {
        for (char* p = text; *p; ++p) {
            char l = static_cast<char>(tu::tolower(static_cast<unsigned char>(*p)));
            changed |= l != *p;
            *p = l;
        }
    }
    // Each pass removes at least one character, so the loop ends. The name "a b-c" loses its blank
    // at index 1, then its hyphen at index 2, and leaves "abc" with the caret at 2.
    for (;;) {
        int at = -1;
        for (int i = 0; text[i]; ++i) {
            if (forbidden(which, static_cast<unsigned char>(text[i]))) {
                at = i;
                break;
            }
        }
        if (at < 0) break;
        // A copy is needed, since the compaction below overwrites text[at] while it still compares
        // against the character.
        const char bad = text[at];
        int n = 0;
        for (int i = 0; text[i]; ++i)
            if (text[i] != bad) text[n++] = text[i];
        text[n] = 0;
        if (caret) *caret = at;
        changed = true;
    }
    return changed;
}

void csavemacdlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Text(dx, kname, nametext_);
    DDX_Text(dx, kdesc, desctext_);
}

BOOL csavemacdlg::OnHelpInfo(HELPINFO*) { return TRUE; }

bool csavemacdlg::editmode() const { return name_[0] && owner_ && owner_->geteditmode() != 0; }

// The unit choices of the unit master's index "unitmk1", in index order.
void csavemacdlg::fillunits() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kunit));
    if (!combo || glob.loadunitmast() != 0) return;
    crecol::cmaster& m = glob.unitmast;
    int ndx = m.findndx("unitmk1");
    int col = m.findcol("unit_name");
    // Opening the index is the last test, so no early return leaves it open. On failure the list
    // just stays empty and the user can still type a unit.
    if (ndx < 0 || col < 0 || m.openndx(ndx) < 0) return;
    for (int rc = m.first(ndx); rc == 0; rc = m.next(ndx)) {
        const char* unit = m.getstr(col);
        if (unit) combo->AddString(unit);
    }
    m.closendx(ndx);
}

BOOL csavemacdlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CWaitCursor wait;
    // Held until all fields are set. Otherwise the filters would alter stored text before the user
    // touched it, such as a description that contains "[".
    ++filtering_;
    SetDlgItemText(kname, name_);
    SetDlgItemText(kdesc, desc_);
    SetDlgItemText(kexpr, expr_);
    fillunits();
    SetDlgItemText(kunit, unit_);
    CWnd* name = GetDlgItem(kname);
    CWnd* prefix = GetDlgItem(kprefix);
    if (editmode() && name && prefix) {
        SetWindowText(keditcaption);
        static_cast<CEdit*>(name)->SetReadOnly(TRUE);
        if (CWnd* modify = GetDlgItem(kmodify)) modify->EnableWindow(TRUE);
        // The name's left edge moves to the prefix's while its right edge stays. With the prefix
        // at 10 to 60 and the name at 60 to 300, the name gets x 10 and width 290. MoveWindow
        // takes client coordinates of the dialog, hence the conversions.
        CRect rn, rp;
        name->GetWindowRect(&rn);
        prefix->GetWindowRect(&rp);
        ScreenToClient(&rn);
        ScreenToClient(&rp);
        name->MoveWindow(rp.left, rn.top, rn.right - rp.left, rn.Height());
        prefix->ShowWindow(SW_HIDE);
    } else {
        SetWindowText(ksavecaption);
        if (CWnd* modify = GetDlgItem(kmodify)) modify->ShowWindow(SW_HIDE);
    }
    SetDlgItemText(kdesc, desc_);
    strtrimlr(expr_, expr_, " \r\n\t");
    SetDlgItemText(kexpr, expr_);
    SetDlgItemText(knote, expr_[0] && mxkits::hascond(expr_) ? kcondnote : "");
    SetDlgItemText(kprefix, kuserprefix);
    --filtering_;
    UpdateData(TRUE);
    // Either branch ends with the cursor in the name, because onprefixfocus passes the focus on.
    if (prefix && prefix->IsWindowVisible()) {
        prefix->SetFocus();
    } else if (name) {
        name->SetFocus();
    }
    // FALSE tells the dialog manager that the focus was set here; TRUE would let it choose a
    // control itself.
    return FALSE;
}

// Filters the edit's text; the caret goes where the last removal was, or
// back where it stood.
void csavemacdlg::filteredit(int id, field which) {
    if (filtering_) return;
    CWnd* w = GetDlgItem(id);
    if (!w) return;
    char text[kexprsize];
    w->GetWindowText(text, sizeof text);
    int start = 0, end = 0;
    if (which == field::unit) {
        DWORD sel = static_cast<CComboBox*>(w)->GetEditSel();
        start = LOWORD(sel);
        end = HIWORD(sel);
    } else {
        static_cast<CEdit*>(w)->GetSel(start, end);
    }
    int caret = -1;
    if (!filter(which, text, &caret)) return;
    ++filtering_;
    w->SetWindowText(text);
    // No removal means that only letter case changed, so the old selection is restored. After a
    // removal both ends collapse to that place: a blank typed at index 2 of "abc" puts the caret
    // back at 2.
    if (caret < 0) {
        caret = start;
    } else {
        end = caret;
    }
    if (which == field::unit) {
        static_cast<CComboBox*>(w)->SetEditSel(caret, end);
    } else {
        static_cast<CEdit*>(w)->SetSel(caret, end);
    }
    --filtering_;
}

void csavemacdlg::onnamechange() { filteredit(kname, field::name); }
void csavemacdlg::ondescchange() { filteredit(kdesc, field::desc); }
void csavemacdlg::onunitchange() { filteredit(kunit, field::unit); }

// Makes the prefix behave as fixed text: any other content is overwritten and the focus goes to
// the name.
void csavemacdlg::onprefixchange() {
    if (filtering_) return;
    char text[40] = "";
    GetDlgItemText(kprefix, text, sizeof text);
    if (streq(text, kuserprefix)) return;
    ++filtering_;
    SetDlgItemText(kprefix, kuserprefix);
    --filtering_;
    if (CWnd* name = GetDlgItem(kname)) name->SetFocus();
}

void csavemacdlg::onprefixfocus() {
    if (CWnd* name = GetDlgItem(kname)) name->SetFocus();
}

void csavemacdlg::onmodify() {
    if (!owner_) return;
    owner_->clearedited();
    SetWindowText(ksavecaption);
    if (CWnd* modify = GetDlgItem(kmodify)) modify->EnableWindow(FALSE);
    CWnd* name = GetDlgItem(kname);
    CWnd* prefix = GetDlgItem(kprefix);
    if (name && prefix) {
        static_cast<CEdit*>(name)->SetReadOnly(FALSE);
        CRect rn, rp;
        name->GetWindowRect(&rn);
        prefix->GetWindowRect(&rp);
        ScreenToClient(&rn);
        ScreenToClient(&rp);
        // Undoes the layout of edit mode: the name starts at the prefix's right edge again, and
        // its right edge stays.
        name->MoveWindow(rp.right, rn.top, rn.right - rp.right, rn.Height());
        prefix->ShowWindow(SW_SHOW);
    }
    if (name_[0]) {
        // The prefix has its own field again, so it must leave the name. Lower-casing first lets
        // "User_Rate" match too, which becomes "rate".
        strlower(name_);
        if (std::strncmp(name_, kuserprefix, sizeof kuserprefix - 1) == 0) {
            char rest[knamesize];
            // The detour through rest avoids copying between overlapping parts of name_.
            strncpyz(rest, std::strchr(name_, '_') + 1);
            strncpyz(name_, rest);
            ++filtering_;
            SetDlgItemText(kname, name_);
            --filtering_;
        }
    }
}

void csavemacdlg::OnOK() {
    GetDlgItemText(kname, name_, knamesize);
    GetDlgItemText(kdesc, desc_, kdescsize);
    GetDlgItemText(kunit, unit_, kunitsize);
    strtrimlr(unit_, unit_, " \t");
    // The unit was trimmed first, so one made of blanks counts as missing. The return below keeps
    // the dialog open for another try.
    const char* missing = !name_[0] ? "name" : !desc_[0] ? "description" : !unit_[0] ? "unit" : nullptr;
    if (missing) {
        showqueryerr(kmissing, missing);
        return;
    }
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void csavemacdlg::OnCancel() { CDialog::OnCancel(); }
