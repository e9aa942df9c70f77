// cmainfrm: construction, creation of the bars, the status text, the
// accessors and the caption bar's hosted dialog.
#include "mainwnd/cmainfrm.h"

#include <cstring>

#include "app/cwinappex.h"
#include "core/cglob.h"
#include "mainwnd/cquerytabcombo.h"
#include "mfc/frame/dockpane.h"
#include "mfc/wnd/controls.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

// Puts the main window together and keeps its status text and command count. The constructor
// connects the ticker dialog and the text hook before any window exists; OnCreate then loads the
// ribbon, adds the query elements, and makes the status bar and the caption bar, whose own
// creation makes the ticker dialog. Ticker text comes back through captionhook to setcaptiontext.
// OnCmdMsg counts running commands so that a close can wait for them.
IMPLEMENT_DYNAMIC(cmfccaptionbar, CMFCCaptionBar)

BEGIN_MESSAGE_MAP(cmfccaptionbar, CMFCCaptionBar)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int cmfccaptionbar::OnCreate(LPCREATESTRUCT cs) {
    if (CMFCCaptionBar::OnCreate(cs) == -1) return -1;
    // setdialog must have been called before the bar is created, or no dialog is made. A dialog
    // that cannot be created does not fail the bar, which still returns 0.
    if (dialog && dlgid && dialog->Create(static_cast<UINT>(dlgid), this)) {
        CRect r;
        GetClientRect(&r);
        dialog->MoveWindow(&r);
        dialog->ShowWindow(SW_SHOW);
    }
    return 0;
}

void cmfccaptionbar::OnSize(UINT type, int cx, int cy) {
    CMFCCaptionBar::OnSize(type, cx, cy);
    // The handle test covers a dialog without a window, for instance after its creation failed.
    if (dialog && dialog->GetSafeHwnd()) dialog->MoveWindow(0, 0, cx, cy);
}

IMPLEMENT_DYNAMIC(cmainfrm, CMDIFrameWndEx)

namespace {

// The status panes: the free pane, the caption text, the three modes and
// the keyboard indicators.
const UINT kIndicators[] = {ID_SEPARATOR,     4, 10, 6, 7, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                            ID_INDICATOR_SCRL};

}  // namespace

cmainfrm::cmainfrm() {
    look_ = theapp.GetInt("ApplicationLook", kdefaultlook);
    statustext_[0] = 0;
    // The bar keeps just a pointer to tickbar_. tickbar_ is declared before captionbar_ in the
    // class, so it is destroyed after the bar; keep that order.
    captionbar_.setdialog(static_cast<int>(ktickerid), &tickbar_);
    ctickbardlg::setcaptionhook(&cmainfrm::captionhook);
}

cmainfrm::~cmainfrm() { delete querytabs_; }

cmainfrm* cmainfrm::get() { return dynamic_cast<cmainfrm*>(AfxGetMainWnd()); }

// The hook carries no object, so the frame is looked up for each text; text that comes while there
// is no main frame is dropped.
void cmainfrm::captionhook(const char* text) {
    if (cmainfrm* f = get()) f->setcaptiontext(text);
}

int cmainfrm::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIFrameWndEx::OnCreate(cs) == -1) return -1;
    OnApplicationLook(static_cast<UINT>(look_));
    ribbon_.Create(this, WS_CHILD | WS_VISIBLE, kribbonid);
    if (CFont* font = ribbon_.GetFont()) {
        LOGFONT lf = {};
        font->GetLogFont(&lf);
        strncpyz(lf.lfFaceName, "MS Sans Serif");
        lf.lfHeight = 12;
        lf.lfWeight = 400;
        lf.lfItalic = 0;
        lf.lfUnderline = 0;
        // The new font starts as a copy of the bar's current one with face, height, weight and
        // style replaced. It is a member because a window uses the font it is given without owning
        // it, so the font has to last as long as the bar.
        if (ribbonfont_.CreateFontIndirect(&lf)) ribbon_.SetFont(&ribbonfont_, TRUE);
    }
    // The resource has to be loaded before buildquerypanel and fillexchanges, which look up
    // categories, panels and elements in the ribbon.
    ribbon_.LoadFromResource(307, MAKEINTRESOURCEA(28));
    buildquerypanel();
    if (!statusbar_.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kstatusid) ||
        !statusbar_.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators)))) {
        dlog("Failed to create status bar\n");
        return -1;
    }
    CDockingManager::SetDockingMode(DT_SMART);
    if (!createcaptionbar()) {
        dlog("Failed to create caption bar\n");
        return -1;
    }
    EnableWindowsDialog(kwindows, "&Windows...", TRUE, FALSE);
    fillexchanges();
    ModifyStyle(0, FWS_PREFIXTITLE);
    return 0;
}

int cmainfrm::buildquerypanel() {
    CMFCRibbonCategory* cat = ribbon_.GetCategory(1);
    CMFCRibbonPanel* panel = cat ? cat->GetPanel(0) : nullptr;
    // A: the page titles; never placed, so the frame keeps it.
    delete querytabs_;
    querytabs_ = new cquerytabcombo(kquerytabs, FALSE, 246, "");
    // Without the panel trigger_ and history_ stay null, and so do the results of their accessors.
    // OnCreate ignores the -1, so the window still opens.
    if (!panel) return -1;
    // B: the trigger field and the search.
    auto* b = new CMFCRibbonButtonsGroup;
    b->AddButton(new CMFCRibbonLabel("Trigger Name:"));
    trigger_ = new CMFCRibbonEdit(ktrigger, 260);
    trigger_->SetKeys("QE");
    b->AddButton(trigger_);
    auto* search = new CMFCRibbonButton(ksearch, "Search");
    search->SetKeys("QF");
    b->AddButton(search);
    panel->Add(b);
    // C: the ribbon switch on the tab row.
    auto* c = new CMFCRibbonButtonsGroup;
    auto* sw = new CMFCRibbonButton(kribbonswitch, "");
    sw->SetIcon(AfxLoadIconRes(375));
    sw->SetKeys("M");
    c->AddButton(sw);
    ribbon_.AddToTabs(c);
    // D: the trigger history between its two steps.
    auto* d = new CMFCRibbonButtonsGroup;
    d->AddButton(new CMFCRibbonLabel("History           :"));
    auto* prev = new CMFCRibbonButton(kprevtrigger, "");
    prev->SetIcon(AfxLoadIconRes(438));
    prev->SetKeys("QB");
    d->AddButton(prev);
    // This combo has the same id as querytabs_. As that one is never placed, a search of the
    // ribbon by kquerytabs can reach this one but not the other.
    history_ = new cquerytabcombo(kquerytabs, FALSE, 198, "");
    history_->SetDropDownHeight(300);
    history_->EnableDropDownListResize(FALSE);
    history_->SetKeys("QH");
    d->AddButton(history_);
    auto* next = new CMFCRibbonButton(knexttrigger, "");
    next->SetIcon(AfxLoadIconRes(439));
    next->SetKeys("QN");
    d->AddButton(next);
    panel->Add(d);
    return 0;
}

// Returns 1 for success and 0 for failure, unlike buildquerypanel, where 0 is success.
int cmainfrm::createcaptionbar() {
    if (!captionbar_.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, this, kcaptionid, -1, FALSE)) return 0;
    CString s;
    s.LoadString(231);
    captionbar_.SetButton(s, koptions, CMFCCaptionBar::ALIGN_LEFT, FALSE);
    s.LoadString(232);
    captionbar_.SetButtonToolTip(s);
    s.LoadString(233);
    captionbar_.SetText(s, CMFCCaptionBar::ALIGN_LEFT);
    captionbar_.SetBitmap(230, RGB(255, 255, 255), FALSE, CMFCCaptionBar::ALIGN_LEFT);
    CString tip, desc;
    tip.LoadString(234);
    desc.LoadString(235);
    captionbar_.SetImageToolTip(tip, desc);
    return 1;
}

void cmainfrm::fillexchanges() {
    // Categories 1 and 3 are each searched for an exchange box and filled with the same list; a
    // category without one is skipped.
    for (int category : {1, 3}) {
        auto* box = dynamic_cast<CMFCRibbonComboBox*>(findelement(kexchange, category));
        if (!box) continue;
        for (int i = 0; i < cglob::exchangecount(); ++i) {
            const cglob::cexchange& e = cglob::exchanges[i];
            // An empty name ends the list even when exchangecount() is larger.
            if (!e.name[0]) break;
            box->AddItem(e.name, static_cast<DWORD_PTR>(e.number));
        }
    }
}

CMFCRibbonBaseElement* cmainfrm::findelement(UINT id, int category) {
    if (category < 0) return ribbon_.FindByID(id, FALSE, FALSE);
    CMFCRibbonCategory* cat = ribbon_.GetCategory(category);
    return cat ? cat->FindByID(id, FALSE) : nullptr;
}

void cmainfrm::setcaptiontext(const char* text) {
    if (!text || !text[0]) return;
    // The cut to 199 characters comes before the trimming, so leading blanks use up part of that
    // length.
    strncpyz(statustext_, text);
    // Trim blanks, returns, line feeds and tabs at both ends.
    auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
    int n = static_cast<int>(std::strlen(statustext_));
    while (n > 0 && blank(statustext_[n - 1])) statustext_[--n] = 0;
    int lead = 0;
    while (lead < n && blank(statustext_[lead])) ++lead;
    // The count includes the terminator. For "  ab" n is 4 and lead is 2, so 3 bytes move: "a",
    // "b" and the zero. The ranges can overlap, which is why memmove is used.
    if (lead) std::memmove(statustext_, statustext_ + lead, static_cast<std::size_t>(n - lead + 1));
    // The trimmed text is already stored, so statustext() returns it even while the status bar has
    // no window.
    if (!statusbar_.GetSafeHwnd()) return;
    statusbar_.SetPaneText(1, statustext_, FALSE);
    int width = 400;
    if (CFont* font = statusbar_.GetFont()) {
        CClientDC dc(nullptr);
        CFont* old = dc.SelectObject(font);
        // The pane's margins (as the bar gives its own panes) keep the text
        // from being clipped.
        width = statustext_[0]
                    ? dc.GetTextExtent(statustext_, static_cast<int>(std::strlen(statustext_))).cx + 8
                    : 0;
        dc.SelectObject(old);
    } else if (!statustext_[0]) {
        // Text made up only of blanks passes the test at the top but is empty after trimming, and
        // so closes the pane up to width 0.
        width = 0;
    }
    statusbar_.SetPaneWidth(1, width);
}

BOOL cmainfrm::OnCmdMsg(UINT id, int code, void* extra, void* info) {
    // Code 0 is a command itself; other codes, such as the updates of a command's state, pass
    // through uncounted.
    if (code != 0) return CMDIFrameWndEx::OnCmdMsg(id, code, extra, info);
    // Commands can nest, for example when one opens a modal dialog that runs another, so a count
    // is kept and just the outermost command releases a waiting close.
    ++busy_;
    const BOOL done = CMDIFrameWndEx::OnCmdMsg(id, code, extra, info);
    // A close asked for while the command ran comes back once it is over.
    if (--busy_ == 0 && closepending_ && GetSafeHwnd()) {
        // The flag is cleared first so that one request gives one close. The message is posted,
        // not sent, so it is handled after this call has returned.
        closepending_ = false;
        PostMessage(WM_CLOSE);
    }
    return done;
}
