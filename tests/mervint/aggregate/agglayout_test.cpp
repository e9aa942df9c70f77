// The aggregate dialogs' layout in the query view: the dialog asks for no
// more room than the view has beside the navigator at 1920 x 1080; where
// the view is smaller (1024 x 768) it scrolls over the dialog at its own
// size, and there the shown controls lie inside the dialog and its pages
// without covering each other, in both selection modes; the month combos
// show their items beside the drop-down arrow.
#include <QComboBox>
#include <string>
#include <vector>

#include "aggfix.h"
#include "mfc/wnd/qtbridge.h"

namespace {

// The query view's width beside the navigator in the main window at
// 1920 x 1080, as the client shows it (the navigator and the frame take
// 464 pixels).
constexpr int kviewat1920 = 1456;

std::string nameof(CWnd* w) {
    char text[200] = "";
    w->GetWindowText(text, sizeof text);
    return std::to_string(w->GetDlgCtrlID()) + " \"" + text + "\"";
}

bool isgroupbox(CWnd* w) {
    char cls[64] = "";
    ::GetClassName(w->m_hWnd, cls, sizeof cls);
    return std::string(cls) == "Button" && (w->GetStyle() & 0x0F) == BS_GROUPBOX;
}

// The shown children of parent that are not frames lie inside its client
// area and do not cover each other.
void expectapart(CWnd& parent, const char* what) {
    SCOPED_TRACE(what);
    CRect client;
    parent.GetClientRect(&client);
    std::vector<std::pair<CWnd*, CRect>> shown;
    for (CWnd* w = parent.GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT)) {
        if (!(w->GetStyle() & WS_VISIBLE) || isgroupbox(w)) continue;
        CRect r;
        w->GetWindowRect(&r);
        parent.ScreenToClient(&r);
        EXPECT_TRUE(r.left >= client.left && r.top >= client.top && r.right <= client.right &&
                    r.bottom <= client.bottom)
            << nameof(w) << " at " << r.left << "," << r.top << "-" << r.right << "," << r.bottom
            << " outside " << client.right << "x" << client.bottom;
        for (const auto& [o, q] : shown) {
            CRect both;
            EXPECT_FALSE(both.IntersectRect(&r, &q)) << nameof(w) << " covers " << nameof(o);
        }
        shown.emplace_back(w, r);
    }
}

template <class D>
class AggLayout : public aggfix::droad<D> {
protected:
    using base = aggfix::droad<D>;
    using base::dlg;
    using base::frame;
    void screen(int cx, int cy) {
        frame->MoveWindow(0, 0, cx, cy);
        if (CMDIChildWnd* child = frame->MDIGetActive()) child->MDIMaximize();
        mxtest::pump();
    }
    void expectwhole() {
        expectapart(*dlg, "the dialog");
        if (dlg->cospage->IsWindowVisible()) expectapart(*dlg->cospage, "the company-set page");
        if (dlg->indpage->IsWindowVisible()) expectapart(*dlg->indpage, "the indicators page");
    }
    // Both selection modes at the dialog's present size.
    void expectbothmodes() {
        expectwhole();
        this->mark(this->cos().indtree, "Cement");
        this->radio(*dlg, caggfindlg::kindsel);
        ASSERT_TRUE(dlg->indpage->IsWindowVisible());
        expectwhole();
        this->radio(*dlg, caggfindlg::ksetsel);
        ASSERT_TRUE(dlg->cospage->IsWindowVisible());
    }
    void runlayout() {
        // Fits whole at 1920 x 1080 like the other query dialogs.
        EXPECT_LE(dlg->GetTemplateSize().cx, kviewat1920);
        screen(1920, 1080);
        CRect view;
        this->view()->GetClientRect(&view);
        EXPECT_LE(this->view()->GetTotalSize().cx, view.Width());
        // A smaller screen scrolls over the dialog at its own size.
        screen(1024, 768);
        CRect client;
        dlg->GetClientRect(&client);
        EXPECT_EQ(client.Width(), dlg->GetTemplateSize().cx);
        expectbothmodes();
    }
    // The combo shows the widest of its items beside its arrow, in its font.
    void expectcombofits(int id) {
        SCOPED_TRACE(id);
        CWnd* w = dlg->GetDlgItem(id);
        ASSERT_NE(w, nullptr);
        auto* shown = qobject_cast<QComboBox*>(mx::table_get(w->m_hWnd)->widget.data());
        ASSERT_NE(shown, nullptr);
        ASSERT_GT(shown->count(), 0);
        QComboBox need;
        need.setFont(shown->font());
        for (int i = 0; i < shown->count(); ++i) need.addItem(shown->itemText(i));
        need.setSizeAdjustPolicy(QComboBox::AdjustToContents);
        EXPECT_GE(shown->width(), need.sizeHint().width());
    }
};

using AggFinLayout = AggLayout<caggfindlg>;
using AggItmLayout = AggLayout<caggitmdlg>;

TEST_F(AggFinLayout, FitsAt1920AndLiesApartWhereTheViewScrolls) { runlayout(); }

// The interim twin shows its financial type between the samples and the
// availability radios.
TEST_F(AggItmLayout, FitsAt1920AndLiesApartWhereTheViewScrolls) { runlayout(); }

TEST_F(AggFinLayout, MonthCombosShowTheirItems) {
    screen(1920, 1080);
    for (int id : {caggfindlg::kshadow, caggfindlg::kpulled}) expectcombofits(id);
}

}  // namespace
