// cinfotypdlg: the information type dialog and its name and code tables.
#include "frame/cinfotypdlg.h"

#include <cstdio>
#include <cstring>

#include "client/client_ids.h"
#include "mfc/wnd/ddx.h"
#include "textutil/strings.h"
#include "textutil/words.h"

// Converts between the display names of two kinds of information and their short codes, and lets
// the user pick one of each. Both directions search the same two constant tables, where one
// position ties together a name, its code and its list row. OnInitDialog fills the lists from the
// tables and preselects from the preset, so the preset must be stored before the dialog opens.
// OnOK copies the chosen names into the members that getcodes falls back on.
static_assert(cinfotypdlg::IDD == IDD_INFOTYPE);

namespace {

struct entry {
    const char* name;
    const char* code;
};

// The order counts: OnInitDialog uses an entry's index as its list row, so "F-AC" at index 1
// selects row 1.
constexpr entry kfinances[] = {
    {"Annual Finance Standalone", "F-AS"},
    {"Annual Finance Consolidated", "F-AC"},
};
constexpr entry kinterims[] = {
    {"Quarterly Interim Standalone", "I-QS"},
    {"Quarterly Interim Consolidated", "I-QC"},
    {"Annual Interim Standalone", "I-AS"},
    {"Annual Interim Consolidated", "I-AC"},
};

// Two codes of 4 characters, the comma with its blank, and the terminator: 4 + 2 + 4 + 1 = 11.
// Longer codes in the tables need a larger value here.
constexpr int kcodetext = 11;  // "%s, %s": at most 10 characters
constexpr int kword = 200;

template <std::size_t N>
int bycode(const entry (&table)[N], const char* code) noexcept {
    for (std::size_t i = 0; i < N; ++i)
        if (streq(table[i].code, code)) return static_cast<int>(i);
    return -1;
}

template <std::size_t N>
int byname(const entry (&table)[N], const char* name) noexcept {
    if (!name) return -1;
    for (std::size_t i = 0; i < N; ++i)
        if (strieq(table[i].name, name)) return static_cast<int>(i);
    return -1;
}

// Splits a code text at commas (at most 20 words in 200 bytes) into its two
// words; false unless there are exactly two.
bool twowords(const char* codes, char (&first)[kword], char (&second)[kword]) noexcept {
    if (!codes) return false;
    alignas(4) char space[4 * 20 * 4 + 200 + 256];
    cwords w(space, sizeof space, "pd , word 20 wosp 200");
    // A text such as "F-AS" gives one word and is refused before either output is written.
    if (w.split(codes) != 2 || !w.word(0) || !w.word(1)) return false;
    strncpyz(first, w.word(0));
    strncpyz(second, w.word(1));
    return true;
}

// The code text of a finance and an interim position.
void codetext(char* buf, int size, int fin, int itm) noexcept {
    char text[kcodetext + 8];
    std::snprintf(text, sizeof text, "%s, %s", kfinances[fin].code, kinterims[itm].code);
    strncpyz(buf, text, size < kcodetext ? size : kcodetext);
}

}  // namespace

cinfotypdlg::cinfotypdlg(CWnd* parent) : CDialog(static_cast<UINT>(IDD), parent) {}

cinfotypdlg::~cinfotypdlg() = default;

void cinfotypdlg::setpreset(const char* codes) noexcept {
    if (codes && *codes) strncpyz(preset_, codes);
}

void cinfotypdlg::setnames(const char* finance, const char* interim) noexcept {
    if (finance && *finance) strncpyz(finance_, finance);
    if (interim && *interim) strncpyz(interim_, interim);
}

int cinfotypdlg::getcodes(char* buf, int size, const char* finance, const char* interim) noexcept {
    if (!buf || size < 1) return -1;
    // One name alone is not enough: unless both are given, both come from the stored names and the
    // single one is ignored.
    const bool given = finance && *finance && interim && *interim;
    const int fin = byname(kfinances, given ? finance : finance_);
    const int itm = byname(kinterims, given ? interim : interim_);
    if (fin < 0 || itm < 0) return -1;
    codetext(buf, size, fin, itm);
    // Reached only after both names converted, so a failed call leaves the stored names as they
    // were.
    if (given) setnames(finance, interim);
    return 0;
}

int cinfotypdlg::financefromcodes(char* buf, int size, const char* codes) noexcept {
    char first[kword], second[kword];
    if (!buf || size < 1 || !twowords(codes, first, second)) return -1;
    const int fin = bycode(kfinances, first);
    if (fin < 0) return -1;
    strncpyz(buf, kfinances[fin].name, size);
    return 0;
}

int cinfotypdlg::interimfromcodes(char* buf, int size, const char* codes) noexcept {
    char first[kword], second[kword];
    if (!buf || size < 1 || !twowords(codes, first, second)) return -1;
    // codetext puts a blank after the comma; left in place, " I-QS" would not match the table's
    // "I-QS".
    strtrimlr(second, second, " \t");
    const int itm = bycode(kinterims, second);
    if (itm < 0) return -1;
    strncpyz(buf, kinterims[itm].name, size);
    return 0;
}

void cinfotypdlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kfinance, financelist_);
    DDX_Control(dx, kinterim, interimlist_);
}

BOOL cinfotypdlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Inserting at an explicit index keeps the table order, which the SetCurSel calls below rely
    // on.
    for (int i = 0; i < static_cast<int>(std::size(kfinances)); ++i)
        financelist_.InsertString(i, kfinances[i].name);
    for (int i = 0; i < static_cast<int>(std::size(kinterims)); ++i)
        interimlist_.InsertString(i, kinterims[i].name);
    char first[kword], second[kword];
    if (preset_[0] && twowords(preset_, first, second)) {
        strtrimlr(first, first, " ");
        strtrimlr(second, second, " ");
        const int fin = bycode(kfinances, first);
        const int itm = bycode(kinterims, second);
        // The two halves stand alone: a preset with one unknown code still selects the other
        // list's row.
        if (fin >= 0) financelist_.SetCurSel(fin);
        if (itm >= 0) interimlist_.SetCurSel(itm);
    }
    return TRUE;
}

void cinfotypdlg::OnOK() {
    CString text;
    // A list without a selection keeps its earlier name, so OK does not clear what setnames
    // stored.
    if (financelist_.GetCurSel() >= 0) {
        financelist_.GetLBText(financelist_.GetCurSel(), text);
        strncpyz(finance_, text.GetString());
    }
    if (interimlist_.GetCurSel() >= 0) {
        interimlist_.GetLBText(interimlist_.GetCurSel(), text);
        strncpyz(interim_, text.GetString());
    }
    EndDialog(IDOK);
}
