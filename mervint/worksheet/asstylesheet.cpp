// The worksheet's style sheet and its format choices.
#include "worksheet/asstylesheet.h"

#include <cstring>

#include "mfc/base/cstring.h"

namespace asstyle {

int formatnames(std::vector<std::string>& out) {
    out.clear();
    CString all;
    if (!all.LoadString(kformatnames)) return 0;
    // Splits at line feeds. A last line without one still counts, and empty lines are skipped.
    const char* p = all.GetString();
    while (*p) {
        const char* end = std::strchr(p, '\n');
        std::string name(p, end ? static_cast<std::size_t>(end - p) : std::strlen(p));
        // "User" is matched anywhere in the name and with its case.
        if (name.find("User") == std::string::npos && !name.empty()) out.push_back(name);
        if (!end) break;
        p = end + 1;
    }
    return static_cast<int>(out.size());
}

int takesprecision(const char* name) noexcept {
    // The match is exact and minds case; a null name gives 0.
    for (const char* n : {"Scientific", "Fixed", "Comma", "Percent"})
        if (name && std::strcmp(name, n) == 0) return 1;
    return 0;
}

}  // namespace asstyle

casgrid::CASStyleSheet::CASStyleSheet(LPCSTR caption, CGXStylesMap& styles, CWnd* parent, UINT first_page)
    : CGXStyleSheet(caption, styles, parent, first_page) {}

void casgrid::CASStyleSheet::CreatePages() {
    AddPage(&m_FontPage);
    AddPage(&m_ColorPage);
    AddPage(&m_BorderPage);
    AddPage(&m_CASAlignmentPage);
    AddPage(&m_CASFormatPage);
}

BOOL casgrid::CASStyleSheet::CASAlignmentPage::OnInitDialog() {
    CGXAlignmentPage::OnInitDialog();
    if (CWnd* allow = GetDlgItem(asstyle::kallowenter)) allow->ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL casgrid::CASStyleSheet::CASFormatPage::OnInitDialog() {
    CGXFormatPage::OnInitDialog();
    if (auto* list = static_cast<CListBox*>(GetDlgItem(asstyle::kformatlist))) {
        // The kit's set-up has run by now, so any names it put in are dropped before the reduced
        // list goes in. The kit's position for a format may therefore differ from its position
        // here.
        list->ResetContent();
        std::vector<std::string> names;
        asstyle::formatnames(names);
        for (const std::string& n : names) list->AddString(n.c_str());
    }
    ShowFormat();
    if (CWnd* precision = GetDlgItem(asstyle::kprecision)) precision->EnableWindow(FALSE);
    return TRUE;
}

void casgrid::CASStyleSheet::CASFormatPage::OnSelChangeFormat() {
    CGXFormatPage::OnSelChangeFormat();
    CWnd* precision = GetDlgItem(asstyle::kprecision);
    auto* list = static_cast<CListBox*>(GetDlgItem(asstyle::kformatlist));
    if (!precision || !list) return;
    // Switched off first, so that every path that finds no suitable format leaves it off.
    precision->EnableWindow(FALSE);
    CString name;
    // Without a selection the index is negative and name stays empty, which takesprecision answers
    // with 0. The choice is made by name, not by list position, so leaving out the user formats
    // does not disturb it.
    if (list->GetCurSel() >= 0) list->GetText(list->GetCurSel(), name);
    if (asstyle::takesprecision(name)) precision->EnableWindow(TRUE);
}
