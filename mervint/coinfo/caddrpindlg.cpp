// caddrpindlg: the pincode page of "Address".
#include "coinfo/caddrpindlg.h"

#include <cstring>
#include <vector>

#include "mfc/wnd/controls.h"
#include "query/qdesc.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/words.h"

// Keeps pincode text in one edit control and checks its shape on demand. Typing is filtered by
// OnPinsChange, while getpins, validate and recall go to the control itself, so there is no second
// copy to keep in step. validate splits the text at commas and each entry at dashes; recall puts a
// command's value back into the control. Without a window, reads give an empty string and writes
// are skipped.
BEGIN_MESSAGE_MAP(caddrpindlg, CDialogEx)
    ON_EN_CHANGE(caddrpindlg::kpins, &caddrpindlg::OnPinsChange)
END_MESSAGE_MAP()

namespace {

constexpr char kblanks[] = " \t";
constexpr int kwordspace = 200000;  // the entries' space
constexpr int kparts = 20;          // parts of one entry
constexpr int kpartspace = 200;
constexpr int kpinlength = 6;

}  // namespace

caddrpindlg::caddrpindlg() : CDialogEx(kidd) {}

caddrpindlg::~caddrpindlg() {
    // The window goes while the object is still a caddrpindlg, so messages sent during destruction
    // still reach its handlers.
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL caddrpindlg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kpins))) edit->SetLimitText(kfieldmax);
    return TRUE;
}

void caddrpindlg::OnPinsChange() {
    auto* edit = static_cast<CEdit*>(GetDlgItem(kpins));
    if (filtering_ || !edit) return;
    int start = 0, caret = 0;
    edit->GetSel(start, caret);
    std::vector<char> text(ktextsize);
    edit->GetWindowText(text.data(), ktextsize);
    const int len = static_cast<int>(std::strlen(text.data()));
    // The caret is used as an index into text, so a position past what was read is pulled back to
    // its end.
    if (caret < 0 || caret > len) caret = len;
    // The part before the caret, trimmed: kept as it stands when empty or
    // all allowed, else replaced by its allowed characters.
    std::vector<char> head(text.begin(), text.begin() + caret);
    head.push_back(0);
    strtrimlr(head.data(), head.data(), kblanks);
    if (!head[0] || strinset(head.data(), kallowed)) return;
    // With the caret after "4000x1" the head becomes "40001"; the text behind the caret is not
    // touched.
    strpackkeep(head.data(), kallowed);
    // ReplaceSel raises the change notification again, and the flag makes that nested call return
    // at once.
    filtering_ = 1;
    edit->SetSel(0, caret);
    edit->ReplaceSel(head.data());
    filtering_ = 0;
}

int caddrpindlg::getpins(char* buf, int size) {
    if (!buf || size <= 0) return 0;
    buf[0] = 0;
    if (!GetSafeHwnd() || !GetDlgItem(kpins)) return 0;
    std::vector<char> text(ktextsize);
    GetDlgItemText(kpins, text.data(), ktextsize);
    strncpyz(buf, text.data(), size);
    return 0;
}

int caddrpindlg::clear() {
    if (GetSafeHwnd() && GetDlgItem(kpins)) SetDlgItemText(kpins, "");
    return 0;
}

int caddrpindlg::validate(const char*) {
    std::vector<char> pins(ktextsize);
    getpins(pins.data(), ktextsize);
    if (!pins[0]) return -2;
    std::vector<char*> entries(kmaxentries);
    std::vector<char> space(kwordspace);
    int count = 0, used = 0;
    splitpd(entries.data(), &count, kmaxentries, space.data(), &used, kwordspace, pins.data(), ",");
    // The array has room for kmaxentries pointers, so a count that reaches this figure is refused
    // even if it would just fit.
    if (count >= kmaxentries) {
        AfxMessageBox("Please reduce the number of pincodes.");
        return -1;
    }
    int rc = 0;
    // A bad entry does not end the loop; rc stays -1 once set, whatever the later entries are.
    for (int i = 0; i < count; ++i) {
        const char* entry = entries[static_cast<std::size_t>(i)] ? entries[static_cast<std::size_t>(i)] : "";
        char* parts[kparts] = {};
        char partspace[kpartspace];
        int n = 0, pused = 0;
        splitpd(parts, &n, kparts, partspace, &pused, kpartspace, entry, "-");
        // "400001-400050" gives n = 2 and both parts are measured; "400001" gives n = 1 and the
        // second part is not looked at.
        auto sixlong = [&](int k) { return parts[k] && std::strlen(parts[k]) == kpinlength; };
        if (n > 2) {
            AfxMessageBox("Invalid Range of pincodes.");
            rc = -1;
        } else if (!sixlong(0) || (n == 2 && !sixlong(1)) || std::strlen(entry) >= kpartspace) {
            AfxMessageBox("Pincode should not be more or less than 6 digits.");
            rc = -1;
        }
    }
    return rc;
}

int caddrpindlg::recall(const char* text, int) {
    std::vector<char> copy(ktextsize), value(ktextsize);
    strncpyz(copy.data(), text ? text : "", ktextsize);
    int found = 0;
    cparse p;
    p.set(copy.data());
    while (p.skip(kblanks), p.more()) {
        // Each match overwrites value, so the last one counts, even when it is empty.
        if (p.keyfield("-pin", value.data(), ktextsize)) {
            found = 1;
            continue;
        }
        p.step();
    }
    if (!found || !value[0]) return 0;
    if (GetSafeHwnd() && GetDlgItem(kpins)) SetDlgItemText(kpins, value.data());
    if (qdesc::on) qdesc::append(" for the stated pincode/s");
    return 0;
}
