// cawsmultidlg: the sort order and sheet choice dialog.
#include "worksheet/awsmultidlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/client_ids.h"
#include "grid/core/gxsort.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "textutil/strings.h"
#include "worksheet/asgrid.h"

// Fills a left list with sheets or with the rows or columns of a selection, and lets the user move
// entries to a right list whose order is the result. The entries themselves carry the state: the
// item data holds a sheet's ticket, the image index a key's direction and the label a key's row or
// column number. OnOK reads these back from the right list, either into the choice text or into
// sort keys for the grid. The lists are filled in OnInitDialog, which also sets the range that
// sort() works on.
static_assert(cawsmultidlg::IDD == IDD_WSMULTI);

// clang-format off
BEGIN_MESSAGE_MAP(cawsmultidlg, CDialog)
    ON_BN_CLICKED(cawsmultidlg::kaddone, &cawsmultidlg::addone)
    ON_BN_CLICKED(cawsmultidlg::kremoveone, &cawsmultidlg::removeone)
    ON_BN_CLICKED(cawsmultidlg::kaddall, &cawsmultidlg::addall)
    ON_BN_CLICKED(cawsmultidlg::kremoveall, &cawsmultidlg::removeall)
    ON_LBN_DBLCLK(cawsmultidlg::kleft, &cawsmultidlg::onleftdblclk)
    ON_NOTIFY(NM_CLICK, cawsmultidlg::kright, &cawsmultidlg::onrightclick)
    ON_NOTIFY(NM_DBLCLK, cawsmultidlg::kright, &cawsmultidlg::onrightdblclk)
    ON_NOTIFY(LVN_COLUMNCLICK, cawsmultidlg::kright, &cawsmultidlg::onheader)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()
// clang-format on

cawsmultidlg::cawsmultidlg(CWnd* parent, CGXGridCore* g, int sm, int dm)
    : CDialog(static_cast<UINT>(IDD), parent), sortmode(sm), deletemode(dm), grid(g) {}

cawsmultidlg::~cawsmultidlg() = default;

// Looked up by control id on each call, so it is usable only while the dialog window exists.
CListBox* cawsmultidlg::left() { return static_cast<CListBox*>(GetDlgItem(kleft)); }
CListCtrl* cawsmultidlg::right() { return static_cast<CListCtrl*>(GetDlgItem(kright)); }

BOOL cawsmultidlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CWaitCursor wait;
    CRect rc;
    right()->GetClientRect(&rc);
    if (deletemode) {
        SetWindowText("Select Tabs to Delete");
        SetDlgItemText(IDOK, "DeleteSheet");
        SetDlgItemText(kleftlabel, "Select Sheet To Delete");
        SetDlgItemText(krightlabel, "Delete All This Sheet");
        GetDlgItem(krank)->ShowWindow(SW_HIDE);
        right()->InsertColumn(0, "Tab No", LVCFMT_LEFT, rc.Width() - 12);
        listsheets();
    } else {
        if (images_.Create(16, 16, ILC_MASK, 2, 0)) {
            // The order of the two Add calls matters: index 0 is ascending and index 1 descending,
            // and addone, toggleorder and sort() rely on these numbers.
            images_.Add(AfxLoadIconRes(kiconasc));
            images_.Add(AfxLoadIconRes(kicondsc));
            right()->SetImageList(&images_, LVSIL_SMALL);
        }
        right()->InsertColumn(0, "Row or column", LVCFMT_LEFT, rc.Width() - 12);
        SetWindowText(sortmode == 1 ? "Select Column(s) order to sort by" : "Select Row(s) order to sort by");
        listkeys();
    }
    return TRUE;
}

void cawsmultidlg::listsheets() {
    cvu::cudlr list(cvu::kworksheetlist);
    for (std::intptr_t it = list.down(cvu::cudlr::end); list.isvalid(it); it = list.right(it)) {
        auto* s = dynamic_cast<cawsv*>(cvu::tocv(it));
        if (!s) continue;
        const int at = left()->AddString(s->tabname);
        // The ticket travels with the entry between the lists, so two sheets with the same tab
        // name stay distinct. The index comes from AddString because the list box may place the
        // entry anywhere.
        left()->SetItemData(at, static_cast<DWORD_PTR>(s->ticket()));
    }
}

void cawsmultidlg::listkeys() {
    if (!grid) return;
    const CGXRangeList* sel = grid->GetParam()->GetRangeList();
    if (sel->IsEmpty()) return;
    // A selection of whole rows, whole columns or the whole table has no cell bounds of its own,
    // so it is expanded to the grid's size first. The two lines that clamp 0 to 1 then keep the
    // header row and column out of the sort.
    range = sel->GetHead()->ExpandRange(grid->GetRowCount(), grid->GetColCount());
    if (!range.m_bValid) return;
    if (range.top == 0) range.top = 1;
    if (range.left == 0) range.left = 1;
    char text[32];
    // Columns 2 to 4 give "Column 2", "Column 3" and "Column 4". A range only one column wide
    // lists nothing, and the row case below does the same for a single row. sort() parses these
    // labels again, so their prefixes must match its skip lengths.
    if (sortmode == 1 && range.right > range.left) {
        for (ROWCOL c = range.left; c <= range.right; ++c) {
            std::snprintf(text, sizeof text, "Column %ld", static_cast<long>(c));
            left()->AddString(text);
        }
    } else if (sortmode == 2 && range.bottom > range.top) {
        for (ROWCOL r = range.top; r <= range.bottom; ++r) {
            std::snprintf(text, sizeof text, "Row %ld", static_cast<long>(r));
            left()->AddString(text);
        }
    }
}

void cawsmultidlg::addone() {
    const int sel = left()->GetCurSel();
    if (sel >= 0) {
        CString text;
        left()->GetText(sel, text);
        const DWORD_PTR data = left()->GetItemData(sel);
        // Appending at the end makes the order of the moves the order of the keys, the first one
        // leading. Image 0 starts each key as ascending.
        const int at = right()->InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, right()->GetItemCount(),
                                           text.GetString(), 0, 0, 0, static_cast<LPARAM>(data));
        (void)at;
        left()->DeleteString(static_cast<UINT>(sel));
    }
    right()->Invalidate();
}

void cawsmultidlg::removeone() {
    const int mark = right()->GetNextItem(-1, LVNI_SELECTED);
    if (mark < 0) return;
    const CString text = right()->GetItemText(mark, 0);
    const int at = left()->AddString(text.GetString());
    // Only text and ticket go back; the direction is dropped, so a key added again starts
    // ascending.
    left()->SetItemData(at, right()->GetItemData(mark));
    right()->DeleteItem(mark);
}

void cawsmultidlg::addall() {
    // The count is taken once, before entries start to move, so the loop ends even if a move
    // fails. Entry 0 is selected each time because addone works on the selection and the rest
    // shift up.
    for (int n = left()->GetCount(); n > 0; --n) {
        left()->SetCurSel(0);
        addone();
    }
}

void cawsmultidlg::removeall() {
    for (int n = right()->GetItemCount(); n > 0; --n) {
        // removeone takes the first selected item, so selecting item 0 makes it the one that
        // moves.
        right()->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        removeone();
    }
}

void cawsmultidlg::toggleorder() {
    const int mark = right()->GetNextItem(-1, LVNI_SELECTED);
    if (mark < 0) return;
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = mark;
    right()->GetItem(&item);
    item.iImage = item.iImage == 1 ? 0 : 1;
    right()->SetItem(&item);
}

void cawsmultidlg::onleftdblclk() { addone(); }

// A double click also sends a click first, so the direction flips before onrightdblclk removes the
// entry; this has no effect because removal discards the direction.
void cawsmultidlg::onrightclick(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    toggleorder();
}

void cawsmultidlg::onrightdblclk(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    removeone();
}

void cawsmultidlg::onheader(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
}

BOOL cawsmultidlg::OnHelpInfo(HELPINFO*) { return TRUE; }

void cawsmultidlg::OnOK() {
    const int n = right()->GetItemCount();
    // With nothing chosen the dialog stays open, since the base OnOK is not reached.
    if (n == 0) {
        MessageBox(deletemode ? "Please select sheet to delete."
                              : "No sort order selected. Please specify a valid sort order.");
        return;
    }
    if (deletemode) {
        std::string out;
        char entry[cvu::ktextsize + 32];
        for (int i = 0; i < n; ++i) {
            // Two sheets give, for example, "Sheet1~12|Sheet2~15". The ticket follows the last "~"
            // of an entry, as a tab name may contain that character too.
            std::snprintf(entry, sizeof entry, "%s~%ld", right()->GetItemText(i, 0).GetString(),
                          static_cast<long>(right()->GetItemData(i)));
            if (i) out += '|';
            out += entry;
        }
        strncpyz(choice, out.c_str());
        CDialog::OnOK();
        return;
    }
    sort();
    CDialog::OnOK();
}

int cawsmultidlg::sort() {
    if (!grid) return -1;
    CGXSortInfoArray keys;
    const int n = right()->GetItemCount();
    const std::size_t skip = sortmode == 1 ? 7 : 4;  // "Column " or "Row "
    for (int i = 0; i < n; ++i) {
        const CString text = right()->GetItemText(i, 0);
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        right()->GetItem(&item);
        CGXSortInfo key;
        const char* t = text.GetString();
        // "Column 12" with 7 characters skipped gives 12, and "Row 5" with 4 skipped gives 5. A
        // label no longer than its prefix gives 0.
        key.nRC = std::strlen(t) > skip ? static_cast<ROWCOL>(std::strtoul(t + skip, nullptr, 10)) : 0;
        key.sortType = GX_SORT_AUTO;
        key.sortOrder = item.iImage == 1 ? GX_SORT_DESCENDING : GX_SORT_ASCENDING;
        key.bCase = FALSE;
        keys.Add(key);
    }
    CWaitCursor wait;
    // Read-only cells stay protected while sorting; the lock goes back to
    // what it was.
    const BOOL locked = grid->LockReadOnly(TRUE);
    grid->BeginTrans("Sorting");
    // The range spans whole rows, or whole columns in the other branch, so cells outside the
    // selection move along with their row or column and records stay together.
    if (sortmode == 1)
        grid->SortRows(CGXRange().SetRows(range.top, range.bottom), keys, GX_INVALIDATE);
    else
        grid->SortCols(CGXRange().SetCols(range.left, range.right), keys, GX_INVALIDATE);
    // Ranking runs after the sort, so the numbers follow the new order. Only the leading key
    // decides where they go, and the test for a number above 0 keeps the insertion off the header.
    if (IsDlgButtonChecked(krank) && keys.GetSize() > 0 && keys[0].nRC > 0) {
        const ROWCOL h = keys[0].nRC;
        char num[24];
        if (sortmode == 1) {
            // The new column takes position h and pushes the key column to h + 1. With rows 5 to 7
            // sorted, the rows get 1, 2 and 3; equal keys still get different ranks.
            grid->InsertCols(h, 1);
            for (ROWCOL r = range.top; r <= range.bottom; ++r) {
                std::snprintf(num, sizeof num, "%ld", static_cast<long>(r - range.top + 1));
                grid->SetValueRange(CGXRange(r, h), num);
            }
        } else {
            grid->InsertRows(h, 1);
            for (ROWCOL c = range.left; c <= range.right; ++c) {
                std::snprintf(num, sizeof num, "%ld", static_cast<long>(c - range.left + 1));
                grid->SetValueRange(CGXRange(h, c), num);
            }
        }
    }
    grid->CommitTrans();
    grid->LockReadOnly(locked);
    grid->Redraw();
    return 0;
}
