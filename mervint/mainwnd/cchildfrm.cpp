// cchildfrm and cdoc: the query window's frame and the empty document.
#include "mainwnd/cchildfrm.h"

#include "app/cwinappex.h"
#include "mfc/base/cmdids.h"
#include "mfc/frame/dockpane.h"
#include "mfc/wnd/print.h"
#include "textutil/dlog.h"

// Surrounds the query view with a docked navigation bar and turns a close into a hide, so the same
// window can be shown again with its bar intact. Creation prepares the bar step by step (create,
// style, minimum size, owner) and docks it last. The print commands act only while a print preview
// is open, when they are passed on as the preview's own commands.
IMPLEMENT_DYNCREATE(cchildfrm, CMDIChildWndEx)
IMPLEMENT_DYNCREATE(cdoc, CDocument)

namespace {
constexpr UINT kPrint = ID_FILE_PRINT, kPrintDirect = ID_FILE_PRINT_DIRECT, kPreview = ID_FILE_PRINT_PREVIEW;
constexpr UINT kPreviewPrint = AFX_ID_PREVIEW_PRINT, kPreviewClose = AFX_ID_PREVIEW_CLOSE;
}  // namespace

BEGIN_MESSAGE_MAP(cchildfrm, CMDIChildWndEx)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_COMMAND(kPrint, &cchildfrm::OnFilePrint)
    ON_COMMAND(kPrintDirect, &cchildfrm::OnFilePrint)
    ON_COMMAND(kPreview, &cchildfrm::OnFilePrintPreview)
    ON_UPDATE_COMMAND_UI(kPreview, &cchildfrm::OnUpdateFilePrintPreview)
END_MESSAGE_MAP()

int cchildfrm::minwidth(int width, int percent) noexcept {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    // The product is formed in 64 bits so that a large width cannot overflow, and the division
    // rounds toward zero: a width of 1001 at 25 percent gives 25025 / 100 = 250.
    return static_cast<int>(static_cast<long long>(width) * percent / 100);
}

int cchildfrm::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIChildWndEx::OnCreate(cs) == -1) return -1;
    EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP | CBRS_ALIGN_RIGHT);
    if (!navbar.Create("Navigator Pane", this, CRect(0, 0, 300, 200), knavbar,
                       WS_CHILD | WS_VISIBLE | CBRS_LEFT, AFX_CBRS_RESIZE)) {
        dlog("cchildfrm: the navigation bar could not be created");
        // A missing bar does not fail the window: 0 keeps the frame, while the styling, sizing and
        // docking below are skipped.
        return 0;
    }
    navbar.SetPaneStyle(navbar.GetPaneStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    int percent = 0;
    // Without a readable setting (a result other than 0) no minimum size is set here.
    if (navset::get("MinNavigatorWidth(%)", &percent) == 0) {
        CRect r;
        GetWindowRect(&r);
        navbar.SetMinSize(CSize(minwidth(r.Width(), percent), 100));
    }
    navbar.SetOwner(this);
    CMFCOutlookBarTabCtrl::EnableAnimation(theapp.GetInt("OutlookAnimation", 1) ? TRUE : FALSE);
    DockPane(&navbar);
    return 0;
}

void cchildfrm::OnClose() { ShowWindow(SW_HIDE); }

void cchildfrm::OnFilePrint() {
    if (IsPrintPreview()) SendMessage(WM_COMMAND, kPreviewPrint);
}

void cchildfrm::OnFilePrintPreview() {
    if (IsPrintPreview()) SendMessage(WM_COMMAND, kPreviewClose);
}

void cchildfrm::OnUpdateFilePrintPreview(CCmdUI* ui) { ui->SetCheck(IsPrintPreview() ? 1 : 0); }
