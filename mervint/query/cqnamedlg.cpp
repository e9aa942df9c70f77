// cqnamedlg: the query-names dialog and its picker "qnamedlg".
#include "query/cqnamedlg.h"

#include <cstdio>

#include "client/client_ids.h"
#include "core/svc/svcpicker.h"
#include "mfc/wnd/ddx.h"
#include "textutil/strings.h"

// Ties the header's literal 424 to the resource id, so renumbering the template stops the build
// instead of opening another dialog.
static_assert(cqnamedlg::IDD == IDD_QUERYNAMES);

// The position is the row number and the text is the value handed back to the caller, so rewording
// an entry leaves a name stored earlier without a match. The array must hold exactly kkinds
// strings: more do not compile, fewer leave null pointers that the fill loop would print.
const char* const cqnamedlg::kinds[kkinds] = {
    "Select Company by Name",
    "Select Companies in Pre-defined Sets",
    "Execute ZANT / User Batches",
    "Address",
    "Year of Incorporation",
    "Identity Indicators",
    "Ownership Classification",
    "Equity Ownership",
    "Equity Holding of Promoters & Major Investors",
    "Name of Director / Manager",
    "Designation of Director / Manager",
    "Committee Name & Designation",
    "Bankers, Auditors & Registrars",
    "Subsidiaries",
    "Board Meetings",
    "Related Party Transactions",
    "Annual Financial Statements",
    "Annual Financial Statements - Ind AS",
    "Interim Financial Statements",
    "Financial Statements - Combined",
    "Industry-wise Exposure of Banks",
    "RBI Approval of ECB",
    "Credit Ratings",
    "Schedule of Investments",
    "Stock Prices & Ratios",
    "Bulk & Block Deals",
    "Dividend Declarations",
    "Index Constituents",
    "Changes in Capital",
    "Location of Plants",
    "Main Product / Services Group",
    "Products & Raw Materials",
    "Structured Search on Products & Raw Materials Groups",
    "Business Segments",
    "Energy Consumption",
    "Product-wise Energy Consumption",
    "Capital Expenditure Projects",
    "Mergers & Acquisitions",
    "Additions & Updations",
    "Select Indices by Name",
    "Index Numbers",
    "Aggregate Annual Financial Statements",
    "Aggregate Interim Financial Statements",
};

BEGIN_MESSAGE_MAP(cqnamedlg, CDialogEx)
    ON_BN_CLICKED(IDOK, &cqnamedlg::onok)
END_MESSAGE_MAP()

cqnamedlg::cqnamedlg(CWnd* parent) : CDialogEx(static_cast<UINT>(IDD), parent), list(0) {}

cqnamedlg::~cqnamedlg() = default;

void cqnamedlg::DoDataExchange(CDataExchange* dx) {
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, klist, list);
}

BOOL cqnamedlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches list to its control; every list call has
    // to come after it.
    CDialogEx::OnInitDialog();
    list.insertcolumn(0, ktitle, 'l', 200, 0);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    char row[400];
    for (int i = 0; i < kkinds; ++i) {
        std::snprintf(row, sizeof row, "|~|%ld||%s", static_cast<long>(i), kinds[i]);
        list.addrow(row, 0, -1, -1);
    }
    // Measured once the rows are in, so the width of a vertical scroll bar they bring is already
    // taken off and the column fills just what remains.
    CRect rc;
    list.GetClientRect(&rc);
    list.SetColumnWidth(0, rc.Width());
    // The default has to be in place before the search, which is what turns an empty name into a
    // preselected row.
    if (!queryname[0]) strncpyz(queryname, kdefault);
    const int found = list.search(queryname, 0, 0, 0, 1);
    if (found >= 0) list.EnsureVisible(found, FALSE);
    return TRUE;
}

// Clearing first makes "no row selected" come back as "". The text is copied while the list window
// still exists, since after DoModal the picker can read only the member.
void cqnamedlg::onok() {
    queryname[0] = 0;
    const int row = list.getselected();
    if (row >= 0) list.getitemtext(queryname, row, 0);
    CDialogEx::OnOK();
}

namespace {

// The settings' editor of "DefaultQueryStartUp".
class qnamepicker final : public svcpicker {
public:
    int pick(CWnd* owner, const char* current, svcchoice* choice) override {
        cqnamedlg dlg(owner);
        strncpyz(dlg.queryname, current);
        if (dlg.DoModal() != IDOK) return IDCANCEL;
        // choice is written on OK alone, so a cancelled pick leaves the caller's record untouched;
        // a null choice just drops the text.
        if (choice) {
            strncpyz(choice->text, dlg.queryname);
            choice->user = 0;
        }
        return IDOK;
    }
} picker;

// Built during static initialisation, after picker, which stands above it in the same source and
// must outlive it.
const svcpickerentry entry("qnamedlg", &picker);

}  // namespace
