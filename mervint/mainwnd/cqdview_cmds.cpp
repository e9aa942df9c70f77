// cqdview: the command map and the "Query Builder" commands of the query
// window (navigator switch and width, search, trigger history, user files,
// About).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "link/ui/cusrfiledlg.h"
#include "mainwnd/cchildfrm.h"
#include "mainwnd/cmainfrm.h"
#include "mainwnd/cpanedlg.h"
#include "mainwnd/cqdview.h"
#include "mainwnd/cquerytabcombo.h"
#include "mainwnd/querykinds.h"
#include "mfc/base/cmdids.h"
#include "textutil/strings.h"

namespace {

// Answers the query window's ribbon commands. The navigator switch is a stored setting that
// onqpane flips and applynavigator, run from the button's update handler, turns into a hidden bar
// or a shown one of the right width. The search steps through the navigator's pages from the
// current one, and the trigger commands move triggerpos over the history that
// cpanedlg::recordtrigger fills. The file commands translate the chosen type into a folder and a
// listing for the user files dialog.
constexpr UINT kAbout = 5, kPanel = 8, kSearch = 9, kTrigger = 107;

// Null when no frame is found for the query template or it is of another class, so callers test
// the answer.
cchildfrm* queryframe() { return dynamic_cast<cchildfrm*>(theapp.findframe(theapp.querytemplate())); }

// Stands behind runuserfiles unless another function is put there. The result is passed back,
// though userfiles does not use it.
int defaultrun(cusrfiledlg& dlg, int upload) {
    return upload ? dlg.pickupload() : static_cast<int>(dlg.DoModal());
}

// type is matched against the ribbon's text, folder also names the listing file, and types and
// sendnow are handed to the dialog.
struct filekind {
    const char* type;
    const char* folder;
    const char* types;
    int sendnow;
};
const filekind kFileKinds[] = {
    {"User Set", "usersets", "|User Set Files (*.psu)", 0},
    {"User Batch", "ubatch", "|User Batch Files (*.bt)", 1},
    {"User Template", "usertpt", "|User Template Files (*.tpu)", 1},
    {"User Chart", "usercht", "|User Chart Files (*.cht)", 1},
};

// The width the navigator needs to show its longest title whole: the
// widest title of its pages' lists with the mark before it and the list's
// margins and scroll bar; 0 before the pages are filled. Measured again
// only when the number of titles changes.
int titleswidth(cmfcoutlookbar& bar) {
    constexpr int kmark = 36, kmargins = 30;
    static int counted = -1, width = 0;
    int n = 0;
    for (cpanedlg* p : bar.panes)
        if (p && p->list().GetSafeHwnd()) n += p->list().GetItemCount();
    // The button's update handler leads here again and again at idle time, so the measured width
    // is kept between calls. Before the pages are filled n is 0 and the width stays 0.
    if (n == counted) return width;
    counted = n;
    width = 0;
    for (cpanedlg* p : bar.panes) {
        if (!p || !p->list().GetSafeHwnd()) continue;
        clistctrl& list = p->list();
        for (int i = 0; i < list.GetItemCount(); ++i)
            width = std::max(width, list.GetStringWidth(list.GetItemText(i, 0).GetString()));
    }
    // A widest title of 210 pixels asks for 210 + 36 + 30 = 276.
    if (width > 0) width += kmark + kmargins;
    return width;
}

}  // namespace

int (*cqdview::runuserfiles)(cusrfiledlg& dlg, int upload) = &defaultrun;

BEGIN_MESSAGE_MAP(cqdview, CScrollView)
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_CONTEXTMENU()
    ON_WM_RBUTTONUP()
    ON_COMMAND(kAbout, &cqdview::OnAbout)
    ON_UPDATE_COMMAND_UI(kAbout, &cqdview::OnUpdateAbout)
    ON_COMMAND(kPanel, &cqdview::OnNothing)
    ON_COMMAND(kSearch, &cqdview::OnSearch)
    ON_COMMAND(ID_QPANE, &cqdview::OnQPane)
    ON_UPDATE_COMMAND_UI(ID_QPANE, &cqdview::OnUpdateQPane)
    ON_COMMAND(ID_EDIT_CLEARALL, &cqdview::OnClear)
    ON_COMMAND(ID_EDIT_PASTE, &cqdview::OnPaste)
    ON_COMMAND(ID_PREVTRIGGER, &cqdview::OnPrev)
    ON_UPDATE_COMMAND_UI(ID_PREVTRIGGER, &cqdview::OnUpdatePrev)
    ON_COMMAND(ID_NEXTTRIGGER, &cqdview::OnNext)
    ON_UPDATE_COMMAND_UI(ID_NEXTTRIGGER, &cqdview::OnUpdateNext)
    ON_COMMAND(ID_FLTYPECMB, &cqdview::OnNothing)
    ON_COMMAND(ID_FLDOWNLOAD, &cqdview::OnDownload)
    ON_COMMAND(ID_FLUPLOAD, &cqdview::OnUpload)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, &cqdview::OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT_DIRECT, &cqdview::OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(kPanel, &cqdview::OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(kSearch, &cqdview::OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(kTrigger, &cqdview::OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEARALL, &cqdview::OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, &cqdview::OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(ID_FLTYPECMB, &cqdview::OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(ID_FLDOWNLOAD, &cqdview::OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(ID_FLUPLOAD, &cqdview::OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(ID_CURRENCY, &cqdview::OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(ID_EXCHANGE, &cqdview::OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(ID_ANNUALISE, &cqdview::OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(ID_PLANMODE, &cqdview::OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(ID_NEWOUTPUTS, &cqdview::OnUpdateEnable)
    ON_UPDATE_COMMAND_UI(ID_FILE_NEW, &cqdview::OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, &cqdview::OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, &cqdview::OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(ID_RELOAD, &cqdview::OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(ID_CLRREPCACHE, &cqdview::OnUpdateDisable)
    ON_UPDATE_COMMAND_UI(ID_REPOBS, &cqdview::OnUpdateDisable)
END_MESSAGE_MAP()

void cqdview::OnAbout() { theapp.onabout(); }

void cqdview::OnUpdateAbout(CCmdUI* ui) {
    if (cmainfrm* frame = cmainfrm::get())
        if (CMFCRibbonBaseElement* e = frame->findelement(kAbout, -1)) {
            e->SetToolTipText("About Merovanix");
            e->SetDescription("Display Program Information, version number and copyright");
        }
    ui->SetText("About");
    ui->Enable(TRUE);
}

// ---- the navigator switch and its width ----

void cqdview::onqpane() {
    // Just the setting changes here; the bar itself follows at the next update, when OnUpdateQPane
    // calls applynavigator. If the setting cannot be read, nothing is flipped.
    int on = 0;
    if (navset::get("ShowQueryNavigator", &on) != 0) return;
    on = on ? 0 : 1;
    navset::set("ShowQueryNavigator", on);
    // A navigator that is switched on turns to the page of the query last shown.
    if (on && currentkind >= 0 && currentkind < nquerykinds)
        if (cchildfrm* frame = queryframe()) frame->showgroup(findquerygroup(querykinds[currentkind].item));
}

void cqdview::OnUpdateQPane(CCmdUI* ui) {
    int on = 0;
    const bool have = navset::get("ShowQueryNavigator", &on) == 0;
    ui->Enable(TRUE);
    ui->SetCheck(have && on ? 1 : 0);
    // Update handlers run often, so applynavigator shows, hides or moves the bar just when its
    // present state differs from the wanted one.
    applynavigator();
}

void cqdview::applynavigator() {
    int on = 0;
    if (navset::get("ShowQueryNavigator", &on) != 0) return;
    cchildfrm* frame = queryframe();
    if (!frame || !frame->navbar.GetSafeHwnd()) return;
    cmfcoutlookbar& bar = frame->navbar;
    if (!on) {
        if (bar.IsPaneVisible()) bar.ShowPane(FALSE, FALSE, FALSE);
        return;
    }
    if (!bar.IsPaneVisible()) bar.ShowPane(TRUE, FALSE, FALSE);
    int percent = 15;
    navset::get("MinNavigatorWidth(%)", &percent);
    CRect outer;
    frame->GetWindowRect(&outer);
    // At least the setting's share of the window; wider when a title needs
    // it, up to two fifths of the window.
    const int minw = std::max(cchildfrm::minwidth(outer.Width(), percent),
                              std::min(titleswidth(bar), outer.Width() * 2 / 5));
    // In a window 1000 pixels wide the titles can claim at most 400: a need of 276 is met in full,
    // one of 500 is cut to 400. The larger of that claim and the percentage width becomes the
    // minimum.
    bar.SetMinSize(CSize(minw, 100));
    CRect r;
    bar.GetWindowRect(&r);
    // Widens a bar that is too narrow and leaves a wider one alone, so a width the user dragged
    // out is kept.
    if (r.Width() < minw) bar.MoveWindow(0, 0, minw, r.Height());
}

// ---- the search for a query title ----

void cqdview::onsearch() {
    cmainfrm* main = cmainfrm::get();
    int on = 0;
    // The search needs the navigator switched on, since its result is a selected row there.
    if (!main || navset::get("ShowQueryNavigator", &on) != 0 || !on) return;
    CMFCRibbonEdit* field = main->gettrigger();
    cchildfrm* frame = queryframe();
    if (!field || !frame) return;
    std::string text = field->GetEditText().GetString();
    // Blanks at both ends are dropped and those inside the text stay; a text of nothing but blanks
    // ends the search.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.back())) text.pop_back();
    std::size_t lead = 0;
    while (lead < text.size() && blank(text[lead])) ++lead;
    text.erase(0, lead);
    if (text.empty()) return;
    cmfcoutlookbar& bar = frame->navbar;
    const int n = bar.GetUnderlyingWindow()->GetTabsNum();
    if (n <= 0) return;
    int s = bar.currentpage < 0 ? 0 : bar.currentpage;
    // i is the page searched and s the page to stop at. s moves on by one at each wrap, which
    // gives the start page its second visit: with three pages and start 1 the order is 1, 2, 0, 1,
    // and then i meets s at 2.
    int i = s;
    // Every page once, the start page twice: 2n + 1 visits at most.
    for (int visits = 0; visits <= 2 * n; ++visits) {
        // A tab without a pane in the array is passed over.
        cpanedlg* pane = i < cmfcoutlookbar::kpanes ? bar.panes[i] : nullptr;
        if (pane && pane->list().GetSafeHwnd()) {
            // The page is made current before it is searched; showpage follows only on a hit.
            if (i != s) bar.setcurrentpage(i);
            // Titles are found without regard to case: the list's pattern
            // match takes a plain text as a part of the title, case
            // ignored, and a text with "*" or "?" as a pattern.
            const int row = pane->list().search(text.c_str(), 0, 1, 0, 1);
            if (row >= 0) {
                if (i != s) bar.showpage(i);
                // The hit is selected and given the focus, but this method does not ask the view
                // to show its query.
                pane->list().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                pane->list().SetFocus();
                return;
            }
            // The start page loses its old selection here, so its second visit begins without one.
            pane->list().clearselection();
        }
        if (++i >= n) {
            i = 0;
            // s may equal n for one round, a value i never has when they are compared. Starting on
            // the last of three pages, the order is 2, 0, 1, 2 before the second wrap sets both to
            // 0 and ends the search.
            if (++s > n) s = 0;
        }
        if (i == s) return;
    }
}

// ---- the trigger history ----

void cqdview::onprevtrigger() {
    cmainfrm* main = cmainfrm::get();
    cquerytabcombo* box = main ? main->gethistory() : nullptr;
    if (!box) return;
    // At the first entry the position stays, and that entry is selected again.
    if (triggerpos > 0) --triggerpos;
    box->onselect(triggerpos);
}

void cqdview::onnexttrigger() {
    cmainfrm* main = cmainfrm::get();
    cquerytabcombo* box = main ? main->gethistory() : nullptr;
    if (!box) return;
    // The bound keeps the step inside the list. There are entries ahead after a step back, until
    // recordtrigger adds a new one and cuts them off.
    if (triggerpos + 1 < box->GetCount()) ++triggerpos;
    box->onselect(triggerpos);
}

void cqdview::OnUpdatePrev(CCmdUI* ui) { ui->Enable(triggerpos > 0 ? TRUE : FALSE); }

void cqdview::OnUpdateNext(CCmdUI* ui) {
    cmainfrm* main = cmainfrm::get();
    cquerytabcombo* box = main ? main->gethistory() : nullptr;
    // The same bound as in onnexttrigger, so the button is enabled when a step is possible; a
    // missing box or a negative position disables it.
    ui->Enable(box && triggerpos >= 0 && triggerpos + 1 < box->GetCount() ? TRUE : FALSE);
}

// ---- the user files ----

int cqdview::userfilekind(const char* type, const char** folder, const char** types, int* sendnow) noexcept {
    if (!type) return -1;
    for (const filekind& k : kFileKinds) {
        const int n = static_cast<int>(std::strlen(k.type));
        // Equal length is required first, so "User" does not match by its beginning, while "user
        // batch" does match "User Batch".
        if (static_cast<int>(std::strlen(type)) == n && stricmpn(type, k.type, n) == 0) {
            // A caller may pass null for an answer it does not want; when no type matches, all
            // three are left untouched.
            if (folder) *folder = k.folder;
            if (types) *types = k.types;
            if (sendnow) *sendnow = k.sendnow;
            return 0;
        }
    }
    return -1;
}

void cqdview::userfiles(int upload) {
    cmainfrm* main = cmainfrm::get();
    auto* box = main ? dynamic_cast<CMFCRibbonComboBox*>(main->findelement(ID_FLTYPECMB, 1)) : nullptr;
    if (!box) return;
    const int cur = box->GetCurSel();
    // With no entry selected the text in the field is used instead, and userfilekind decides
    // whether it is a known type.
    const std::string type = cur >= 0 ? box->GetItem(cur) : box->GetEditText().GetString();
    const char* folder = nullptr;
    const char* types = nullptr;
    int sendnow = 1;
    if (userfilekind(type.c_str(), &folder, &types, &sendnow) != 0) return;
    char listing[2 * cglob::kfolder];
    // For "User Batch" this gives ubatch.lst under glob.tmpdir.
    std::snprintf(listing, sizeof listing, "%s/%s.lst", glob.tmpdir, folder);
    cusrfiledlg dlg(upload ? "Upload" : "Download", listing, folder, types, "", sendnow, 0, nullptr, nullptr);
    dlg.setoptions("T_USRVER|L_DNSRVER");
    // The dialog is fully set up before the call and lives on this stack frame, so a replacement
    // function must not keep a reference to it.
    runuserfiles(dlg, upload);
}
