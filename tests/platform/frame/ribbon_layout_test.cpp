// The ribbon on an MDI main frame, as the user sees it: every label fits
// its column in the widget's own font (measured against where the style
// draws it), and while a child is maximised its minimise, restore and
// close buttons stand at the right end of the tab row and act on it;
// Ctrl+F4 and Ctrl+F6 close and cycle the children.
#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "client/client_ids.h"
#include "fixtures/fixtures_ids.h"
#include "mfc/frame/doc.h"
#include "mfc/frame/framewnd.h"
#include "mfc/frame/ribbon.h"
#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"
#include "win32/ui.h"

extern const mx::resource_set res_client;
extern const mx::resource_set res_fixtures;

namespace {

std::vector<std::string> g_layoutlog;

class SheetDoc : public CDocument {
    DECLARE_DYNCREATE(SheetDoc)
public:
    static int alive;
    bool refuse_close = false;  // as a document with unsaved changes the user keeps
    SheetDoc() { ++alive; }
    ~SheetDoc() override { --alive; }
    BOOL CanCloseFrame(CFrameWnd* frame) override {
        if (refuse_close) {
            g_layoutlog.push_back("refused");
            return FALSE;
        }
        return CDocument::CanCloseFrame(frame);
    }
};
int SheetDoc::alive = 0;
IMPLEMENT_DYNCREATE(SheetDoc, CDocument)

class SheetView : public CView {
    DECLARE_DYNCREATE(SheetView)
};
IMPLEMENT_DYNCREATE(SheetView, CView)

class SheetChild : public CMDIChildWndEx {
    DECLARE_DYNCREATE(SheetChild)
};
IMPLEMENT_DYNCREATE(SheetChild, CMDIChildWndEx)

class RibbonFrame : public CMDIFrameWndEx {
public:
    CMFCRibbonBar ribbon;
    afx_msg int OnCreate(LPCREATESTRUCT cs) {
        if (CMDIFrameWndEx::OnCreate(cs) == -1) return -1;
        return ribbon.Create(this) && ribbon.LoadFromResource(IDR_RIBBON_FIXTURE) ? 0 : -1;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RibbonFrame, CMDIFrameWndEx)
    ON_WM_CREATE()
END_MESSAGE_MAP()

struct RibbonLayout : ::testing::Test {
    void SetUp() override {
        mx::add_resource_set(&res_client);
        mx::add_resource_set(&res_fixtures);
        g_layoutlog.clear();
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRM));
        frame->MoveWindow(0, 0, 1000, 600);
        frame->ShowWindow(SW_SHOW);
        AfxGetApp()->m_pMainWnd = frame;  // where templates put their frames
        mxtest::pump();
    }
    void TearDown() override {
        AfxGetApp()->m_pMainWnd = nullptr;
        frame->DestroyWindow();  // the frame deletes itself
        delete docs;
    }
    QWidget* ribbon_widget() const { return mx::table_get(frame->ribbon.m_hWnd)->widget; }
    CFont big;  // outlives the frame
    RibbonFrame* frame = new RibbonFrame;
    CMultiDocTemplate* docs = new CMultiDocTemplate(IDR_MAINFRM, RUNTIME_CLASS(SheetDoc),
                                                    RUNTIME_CLASS(SheetChild), RUNTIME_CLASS(SheetView));
};

// ---- labels ------------------------------------------------------------------

// Where the widget's style draws its label, in the widget's coordinates.
QRect text_rect(QWidget* w) {
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(c);
        opt.text = c->text();
        return c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c) & c->rect();
    }
    if (auto* b = qobject_cast<QToolButton*>(w)) {
        QStyleOptionToolButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.toolButtonStyle = b->toolButtonStyle();
        opt.subControls = QStyle::SC_ToolButton;
        int fw = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, b);
        QRect r = b->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButton, b);
        return r.adjusted(fw, fw, -fw, -fw);
    }
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->contentsRect().adjusted(l->margin(), 0, -l->margin(), 0);
    return {};
}

// The shown widget of the ribbon that carries this label.
QWidget* widget_with_label(QWidget* ribbon, const QString& label) {
    for (QWidget* w : ribbon->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        auto* b = qobject_cast<QAbstractButton*>(w);
        auto* l = qobject_cast<QLabel*>(w);
        if ((b && b->text() == label) || (l && l->text() == label)) return w;
    }
    return nullptr;
}

void expect_labels_fit(QWidget* ribbon, CMFCRibbonCategory* category, const char* font) {
    std::vector<CMFCRibbonBaseElement*> all;
    category->GetElements(all);
    std::vector<std::pair<QRect, QString>> placed;
    for (CMFCRibbonBaseElement* e : all) {
        QString label = mx::to_qstring(AfxRibbonDisplayText(e->GetText()).GetString());
        CMFCRibbonBaseElement* parent = e->GetParentElement();
        if (label.isEmpty() || (parent && !parent->IsKindOf(RUNTIME_CLASS(CMFCRibbonButtonsGroup))))
            continue;  // no label, or an item of a drop-down menu
        QWidget* w = widget_with_label(ribbon, label);
        ASSERT_NE(w, nullptr) << font << ": " << label.toStdString();
        QRect text = text_rect(w);
        EXPECT_GE(text.width(), w->fontMetrics().horizontalAdvance(label))
            << font << ": " << label.toStdString();
        QRect on_bar(w->mapTo(ribbon, text.topLeft()), text.size());
        EXPECT_TRUE(ribbon->rect().contains(on_bar)) << font << ": " << label.toStdString();
        // Neighbours in the panel do not cover it.
        QRect whole(w->mapTo(ribbon, QPoint(0, 0)), w->size());
        for (const auto& [other, name] : placed)
            EXPECT_FALSE(other.intersects(whole))
                << font << ": " << label.toStdString() << " / " << name.toStdString();
        placed.emplace_back(whole, label);
    }
}

TEST_F(RibbonLayout, EveryLabelFitsItsColumn) {
    // A panel of every kind of element: columns of three rows, the check
    // box "Show totals" in the second column.
    CMFCRibbonCategory* sheet = frame->ribbon.GetCategory(4);
    ASSERT_STREQ(sheet->GetName(), "Work Sheet");
    CMFCRibbonPanel* p = sheet->GetPanel(0);
    p->Add(new CMFCRibbonButton(41001, "Insert Report", -1, 0));  // large picture
    p->Add(new CMFCRibbonButton(41002, "Cut", 0));                // small picture
    p->Add(new CMFCRibbonButton(41003, "Paste Special"));
    p->Add(new CMFCRibbonCheckBox(41004, "Show totals"));
    p->Add(new CMFCRibbonCheckBox(41005, "Wrap"));
    p->Add(new CMFCRibbonLabel("Period ending"));
    p->Add(new CMFCRibbonComboBox(41006, FALSE, 60, "Exchange"));
    p->Add(new CMFCRibbonEdit(41007, 60, "Trigger level"));
    auto* group = new CMFCRibbonButtonsGroup(new CMFCRibbonButton(41008, "Bold"));
    group->AddButton(new CMFCRibbonButton(41009, "Italic"));
    p->Add(group);
    p->AddSeparator();
    p->Add(new CMFCRibbonCheckBox(41010, "Annualise quarterly figures"));

    ASSERT_TRUE(big.CreatePointFont(140, "Arial"));
    struct row {
        const char* name;
        CFont* font;  // null: the default font
    } rows[] = {{"default font", nullptr}, {"14 points", &big}};
    for (const row& r : rows) {
        if (r.font) frame->ribbon.SetFont(r.font);
        // Every tab: the panels of the ribbon resource and the mixed one.
        for (int i = 1; i < frame->ribbon.GetCategoryCount(); ++i) {
            frame->ribbon.SetActiveCategory(frame->ribbon.GetCategory(i));
            mxtest::pump();
            expect_labels_fit(ribbon_widget(), frame->ribbon.GetCategory(i), r.name);
        }
    }
}

// ---- a maximised child's buttons -----------------------------------------------

struct MdiButtons : RibbonLayout {
    void SetUp() override {
        RibbonLayout::SetUp();
        for (SheetChild*& c : children) {
            CDocument* d = docs->OpenDocumentFile(nullptr);
            ASSERT_NE(d, nullptr);
            POSITION pos = d->GetFirstViewPosition();
            c = static_cast<SheetChild*>(d->GetNextView(pos)->GetParentFrame());
        }
        mxtest::pump();
    }
    static SheetDoc* doc_of(CMDIChildWnd* c) { return static_cast<SheetDoc*>(c->GetActiveDocument()); }
    // Pixels of the picture of the ribbon inside r that are part of a glyph.
    int glyph_pixels(const CRect& r) const {
        mxtest::image img = mxtest::grab(frame->ribbon.m_hWnd);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                COLORREF c = img.at(x, y);
                if (GetRValue(c) < 160 && GetGValue(c) < 160 && GetBValue(c) < 160) ++n;
            }
        return n;
    }
    void click_button(int which) {
        CPoint at = frame->ribbon.mdi_button_rect(which).CenterPoint();
        ASSERT_TRUE(mxtest::click_inside(frame->ribbon.m_hWnd, at.x, at.y));
        mxtest::pump();
    }
    SheetChild* children[3] = {};
};

TEST_F(MdiButtons, StandAtTheRightEndOfTheTabRowWhileAChildIsMaximised) {
    const int mdi_buttons = CMFCRibbonBar::mdi_button_count;
    for (int i = 0; i < mdi_buttons; ++i) EXPECT_TRUE(frame->ribbon.mdi_button_rect(i).IsRectEmpty()) << i;
    SheetChild* child = children[1];
    child->MDIMaximize();
    mxtest::pump();
    CRect bar;
    frame->ribbon.GetClientRect(&bar);
    int last_tab = 0;
    for (int i = 0; i < frame->ribbon.GetCategoryCount(); ++i)
        last_tab = std::max(last_tab, frame->ribbon.GetTabRect(i).right);
    CRect shown[CMFCRibbonBar::mdi_button_count];
    for (int i = 0; i < mdi_buttons; ++i) {
        shown[i] = frame->ribbon.mdi_button_rect(i);
        ASSERT_FALSE(shown[i].IsRectEmpty()) << i;
        EXPECT_GE(shown[i].top, 0) << i;
        EXPECT_LE(shown[i].bottom, CMFCRibbonBar::tab_row_height) << i;
        EXPECT_GE(shown[i].left, i ? shown[i - 1].right : last_tab) << i;  // minimise, restore, close
        EXPECT_GT(glyph_pixels(shown[i]), 8) << i;
    }
    EXPECT_GE(shown[mdi_buttons - 1].right, bar.right - 4);
    // The child's caption went to the frame: its view starts at the top of
    // the MDI area, and the frame's title names it.
    CRect area, view;
    CWnd::FromHandle(frame->m_hWndMDIClient)->GetWindowRect(&area);
    child->GetActiveView()->GetWindowRect(&view);
    EXPECT_EQ(view.top, area.top);
    frame->update_title_now();
    CString title, name;
    frame->GetWindowText(title);
    child->GetWindowText(name);
    EXPECT_EQ(title, "Merovanix - [" + name + "]");
    child->MDIRestore();
    mxtest::pump();
    for (int i = 0; i < mdi_buttons; ++i) {
        EXPECT_TRUE(frame->ribbon.mdi_button_rect(i).IsRectEmpty()) << i;
        EXPECT_EQ(glyph_pixels(shown[i]), 0) << i;
    }
}

TEST_F(MdiButtons, EachButtonActsOnTheMaximisedChild) {
    SheetChild* child = children[2];
    HWND hwnd = child->m_hWnd;
    const int before = SheetDoc::alive;
    struct row {
        int button;
        bool refuse;          // the document keeps its frame
        bool alive;           // afterwards
        BOOL iconic, zoomed;  // when alive
        const char* logged;
    } rows[] = {
        {CMFCRibbonBar::mdi_minimize, false, true, TRUE, FALSE, nullptr},
        {CMFCRibbonBar::mdi_restore, false, true, FALSE, FALSE, nullptr},
        {CMFCRibbonBar::mdi_close, true, true, FALSE, TRUE, "refused"},
        {CMFCRibbonBar::mdi_close, false, false, FALSE, FALSE, nullptr},
    };
    for (const row& r : rows) {
        g_layoutlog.clear();
        child->MDIActivate();
        child->MDIMaximize();
        doc_of(child)->refuse_close = r.refuse;
        mxtest::pump();
        click_button(r.button);
        EXPECT_EQ(::IsWindow(hwnd) != FALSE, r.alive) << r.button;
        EXPECT_EQ(g_layoutlog, r.logged ? std::vector<std::string>{r.logged} : std::vector<std::string>{})
            << r.button;
        // The buttons are there exactly while the active child is maximised.
        BOOL maximized = FALSE;
        frame->MDIGetActive(&maximized);
        EXPECT_EQ(!frame->ribbon.mdi_button_rect(0).IsRectEmpty(), maximized != FALSE) << r.button;
        if (!r.alive) break;
        EXPECT_EQ(child->IsIconic(), r.iconic) << r.button;
        EXPECT_EQ(child->IsZoomed(), r.zoomed) << r.button;
    }
    EXPECT_EQ(SheetDoc::alive, before - 1);
}

TEST_F(MdiButtons, CtrlF4ClosesAndCtrlF6CyclesTheChildren) {
    SheetChild* a = children[0];
    SheetChild* b = children[1];
    SheetChild* c = children[2];
    // A child the program hid is passed over.
    b->ShowWindow(SW_HIDE);
    a->MDIActivate();
    ASSERT_TRUE(mxtest::press_key(a->GetActiveView()->m_hWnd, VK_F6, MK_CONTROL));
    EXPECT_EQ(frame->MDIGetActive(), c);
    b->ShowWindow(SW_SHOW);
    c->MDIActivate();
    struct step {
        UINT vk;
        UINT mods;
        bool on_ribbon;  // the key goes to the ribbon, else to the active view
        SheetChild* active_after;
        const char* logged;
    } steps[] = {
        {VK_F6, MK_CONTROL, false, a, nullptr},  // past the last: the first
        {VK_F6, MK_CONTROL, true, b, nullptr},
        {VK_F6, MK_CONTROL | MK_SHIFT, false, a, nullptr},  // backwards
        {VK_F6, MK_CONTROL | MK_SHIFT, false, c, nullptr},
        {VK_F4, MK_CONTROL, false, c, "refused"},  // its document keeps it
        {VK_F4, MK_CONTROL, true, c, "refused"},
        {VK_F4, MK_CONTROL, true, a, nullptr},  // closed: the one active before it
    };
    doc_of(c)->refuse_close = true;
    HWND closing = c->m_hWnd;
    for (const step& s : steps) {
        if (!s.logged && s.vk == VK_F4) doc_of(c)->refuse_close = false;
        g_layoutlog.clear();
        CMDIChildWnd* active = frame->MDIGetActive();
        ASSERT_NE(active, nullptr);
        HWND target = s.on_ribbon ? frame->ribbon.m_hWnd : active->GetActiveView()->m_hWnd;
        ASSERT_TRUE(mxtest::press_key(target, s.vk, s.mods));
        mxtest::pump();
        EXPECT_EQ(frame->MDIGetActive(), s.active_after) << s.vk << " " << s.mods << " " << s.on_ribbon;
        EXPECT_EQ(g_layoutlog, s.logged ? std::vector<std::string>{s.logged} : std::vector<std::string>{})
            << s.vk;
    }
    EXPECT_FALSE(::IsWindow(closing));
}

}  // namespace
