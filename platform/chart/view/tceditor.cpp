// The "Chart Properties" editor: its template, the series page and OK.
#include "chart/view/tceditor.h"

#include "chart/view/tchtchart.h"
#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/ctldefs.h"
#include "win32/log.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
const mx::dlg_item kItems[] = {
    {"Static", kChild, 0, -1, "&Series:", 7, 7, 90, 8, nullptr, 0, 0},
    {"ListBox", kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, IDC_TCHT_SERIES, "", 7, 17, 90, 110,
     nullptr, 0, 0},
    {"Static", kChild, 0, -1, "&Title:", 105, 7, 60, 8, nullptr, 0, 0},
    {"Edit", kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, IDC_TCHT_TITLE, "", 105, 17, 130, 12, nullptr, 0, 0},
    {"Static", kChild, 0, -1, "&Kind:", 105, 35, 60, 8, nullptr, 0, 0},
    {"ComboBox", kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, IDC_TCHT_KIND, "", 105, 45, 130, 90,
     "Line\nBar\nHorizontal bar\nArea\nPoint\nPie\nFast line", 0, 0},
    {"Button", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, IDC_TCHT_COLOUR, "&Colour...", 105, 64, 60, 14, nullptr, 0, 0},
    {"Static", kChild, 0, -1, "Line &width:", 105, 84, 50, 8, nullptr, 0, 0},
    {"Edit", kChild | WS_TABSTOP | WS_BORDER | ES_NUMBER, 0, IDC_TCHT_WIDTH, "", 160, 82, 30, 12, nullptr, 0, 0},
    {"Button", kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0, IDC_TCHT_VISIBLE, "&Visible", 105, 100, 60, 10, nullptr, 0, 0},
    {"Button", kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0, IDC_TCHT_MARKS, "Show &marks", 105, 114, 70, 10, nullptr, 0, 0},
    {"Button", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDOK, "OK", 131, 134, 50, 14, nullptr, 0, 0},
    {"Button", kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, IDCANCEL, "Cancel", 185, 134, 50, 14, nullptr, 0, 0},
};
constexpr DWORD kModal = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME;
const mx::dlg_template kTemplates[] = {
    {static_cast<int>(IDD_TCHT_EDITOR), "Chart Properties", kModal, 0, 0, 0, 242, 155, false, "MS Sans Serif", 8, true,
     kItems, sizeof kItems / sizeof kItems[0]},
};
const mx::resource_set kSet = {"chart-dialogs", nullptr, 0, kTemplates, 1, nullptr, 0};

UINT register_editor() {
    mx::add_resource_set(&kSet);
    return IDD_TCHT_EDITOR;
}

}  // namespace

IMPLEMENT_DYNAMIC(CTCHTeeEditor, CDialog)

BEGIN_MESSAGE_MAP(CTCHTeeEditor, CDialog)
    ON_CONTROL(LBN_SELCHANGE, IDC_TCHT_SERIES, &CTCHTeeEditor::OnSelectSeries)
    ON_BN_CLICKED(IDC_TCHT_COLOUR, &CTCHTeeEditor::OnColour)
END_MESSAGE_MAP()

CTCHTeeEditor::CTCHTeeEditor(CTCHTChart* chart, long series, CWnd* parent)
    : CDialog(register_editor(), parent ? parent : chart), chart_(chart), first_(series) {
    const tchart::Chart& c = chart_->chart();
    for (int i = 0; i < c.seriesCount(); ++i) {
        const tchart::Series& s = c.series(i);
        entries_.push_back(Entry{s.title(), s.drawnColor(), s.kind(), s.visible(), s.lineWidth(), s.marks().visible()});
    }
}

BOOL CTCHTeeEditor::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* list = static_cast<CListBox*>(GetDlgItem(IDC_TCHT_SERIES));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::string name = entries_[i].title.empty() ? "Series" + std::to_string(i + 1) : entries_[i].title;
        list->AddString(name.c_str());
    }
    if (first_ >= 0 && first_ < static_cast<long>(entries_.size())) {
        list->SetCurSel(static_cast<int>(first_));
        load(static_cast<int>(first_));
    } else {
        load(-1);
    }
    return TRUE;
}

void CTCHTeeEditor::load(int i) {
    current_ = i;
    const bool on = i >= 0;
    for (int id : {IDC_TCHT_TITLE, IDC_TCHT_COLOUR, IDC_TCHT_KIND, IDC_TCHT_VISIBLE, IDC_TCHT_WIDTH, IDC_TCHT_MARKS})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on);
    const Entry e = on ? entries_[static_cast<std::size_t>(i)] : Entry{};
    SetDlgItemText(IDC_TCHT_TITLE, e.title.c_str());
    auto* kind = static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_KIND));
    kind->SetCurSel(on && e.kind >= 0 && e.kind <= 6 ? e.kind : -1);
    SetDlgItemInt(IDC_TCHT_WIDTH, static_cast<UINT>(e.width), FALSE);
    CheckDlgButton(IDC_TCHT_VISIBLE, e.visible ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_TCHT_MARKS, e.marks ? BST_CHECKED : BST_UNCHECKED);
}

void CTCHTeeEditor::store() {
    if (current_ < 0) return;
    Entry& e = entries_[static_cast<std::size_t>(current_)];
    CString t;
    GetDlgItemText(IDC_TCHT_TITLE, t);
    e.title = t.GetString();
    const int k = static_cast<CComboBox*>(GetDlgItem(IDC_TCHT_KIND))->GetCurSel();
    if (k >= 0) e.kind = k;
    BOOL ok = FALSE;
    const UINT w = GetDlgItemInt(IDC_TCHT_WIDTH, &ok, FALSE);
    if (ok && w >= 1) e.width = static_cast<int>(w > 20 ? 20 : w);
    e.visible = IsDlgButtonChecked(IDC_TCHT_VISIBLE) == BST_CHECKED;
    e.marks = IsDlgButtonChecked(IDC_TCHT_MARKS) == BST_CHECKED;
}

void CTCHTeeEditor::OnSelectSeries() {
    store();
    load(static_cast<CListBox*>(GetDlgItem(IDC_TCHT_SERIES))->GetCurSel());
}

void CTCHTeeEditor::OnColour() {
    if (current_ < 0) return;
    Entry& e = entries_[static_cast<std::size_t>(current_)];
    CColorDialog dlg(e.colour, 0, this);
    if (dlg.DoModal() == IDOK) e.colour = dlg.GetColor();
}

void CTCHTeeEditor::OnOK() {
    store();
    try {
        tchart::Chart& c = chart_->chart();
        for (std::size_t i = 0; i < entries_.size() && static_cast<int>(i) < c.seriesCount(); ++i) {
            tchart::Series& s = c.series(static_cast<int>(i));
            const Entry& e = entries_[i];
            s.setTitle(e.title);
            if (e.colour != s.drawnColor()) s.setColor(e.colour);
            if (e.kind != s.kind()) c.changeSeriesType(static_cast<int>(i), e.kind);
            s.setVisible(e.visible);
            s.setLineWidth(e.width);
            s.marks().setVisible(e.marks);
        }
    } catch (const tchart::ChartError& e) {
        win32::logf("chart: editor: %s", e.what());
    }
    chart_->Repaint();
    CDialog::OnOK();
}

void CTCHTChart::ShowEditor(long series) {
    guarded("editor", [&] {
        CTCHTeeEditor dlg(this, series);
        dlg.DoModal();
    });
}
