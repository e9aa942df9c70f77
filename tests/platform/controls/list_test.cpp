// The list view: hit tests with and without full-row select, sorting with
// a callback, finding, state notifications by program and user, the
// header's lock, label edits and drags.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host.h"
#include "mfc/wnd/listappend.h"
#include "mfc/wnd/listctrl.h"
#include "support/testkit.h"

namespace {

using ctltest::host;

struct report {
    host parent;
    CListCtrl list;
    explicit report(DWORD style = LVS_REPORT | LVS_SHOWSELALWAYS) {
        list.Create(WS_CHILD | WS_VISIBLE | style, CRect(0, 0, 360, 240), &parent, 55);
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        list.InsertColumn(1, "City", LVCFMT_LEFT, 120);
        list.InsertColumn(2, "Hidden", LVCFMT_LEFT, 0);
        const char* rows[][2] = {{"pear", "Pune"}, {"Apple", "Agra"}, {"fig", "Delhi"}};
        for (int i = 0; i < 3; ++i) {
            list.InsertItem(i, rows[i][0]);
            list.SetItemText(i, 1, rows[i][1]);
            list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
        }
    }
    // The middle of row i, x in client pixels.
    CPoint at(int i, int x) {
        RECT r{};
        list.GetItemRect(i, &r, LVIR_BOUNDS);
        return CPoint(x, (r.top + r.bottom) / 2);
    }
};

TEST(ListCtrl, HitTestFollowsReportRules) {
    struct row {
        bool full_row;
        int x;
        int item;
        UINT flags;
    } rows[] = {
        {false, 25, 1, LVHT_ONITEMLABEL},  // in the first column
        {false, 150, -1, LVHT_NOWHERE},    // a later column does not hit
        {true, 150, 1, LVHT_ONITEMLABEL},  // unless the whole row selects
        {true, 300, 1, LVHT_ONITEMLABEL},
    };
    for (const row& c : rows) {
        report t;
        if (c.full_row) t.list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
        UINT flags = 0;
        EXPECT_EQ(t.list.HitTest(t.at(1, c.x), &flags), c.item) << c.x << " " << c.full_row;
        EXPECT_EQ(flags, c.flags);
    }
    report t;
    CImageList small;
    small.Create(16, 16, ILC_COLOR32, 2, 0);
    small.SetImageCount(2);
    t.list.SetImageList(&small, LVSIL_SMALL);
    UINT flags = 0;
    EXPECT_EQ(t.list.HitTest(t.at(2, 5), &flags), 2);
    EXPECT_EQ(flags, static_cast<UINT>(LVHT_ONITEMICON));
    EXPECT_EQ(t.list.HitTest(CPoint(20, 235), &flags), -1);
    EXPECT_EQ(flags, static_cast<UINT>(LVHT_NOWHERE));
    t.list.SetImageList(nullptr, LVSIL_SMALL);
    // A click on a later column finds nothing; a retry at x = 25 finds the row.
    report u;
    EXPECT_EQ(u.list.HitTest(u.at(0, 200)), -1);
    EXPECT_EQ(u.list.HitTest(u.at(0, 25)), 0);
}

// Orders by the names the item data stand for, descending; it also reads
// the list while comparing, which must see whole rows.
int by_name_desc(LPARAM a, LPARAM b, LPARAM self) {
    static const char* names[] = {"pear", "Apple", "fig"};
    auto* l = reinterpret_cast<CListCtrl*>(self);
    LVFINDINFOA f{LVFI_PARAM, nullptr, a, {0, 0}, 0};
    EXPECT_GE(l->FindItem(&f), 0);
    return -std::string(names[a - 100]).compare(names[b - 100]);
}

TEST(ListCtrl, SortWithACallbackKeepsItemDataAndTexts) {
    report t;
    t.list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_TRUE(t.list.SortItems(&by_name_desc, reinterpret_cast<DWORD_PTR>(&t.list)));
    const char* want[][2] = {{"pear", "Pune"}, {"fig", "Delhi"}, {"Apple", "Agra"}};
    DWORD_PTR data[] = {100, 102, 101};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::string(t.list.GetItemText(i, 0)), want[i][0]);
        EXPECT_EQ(std::string(t.list.GetItemText(i, 1)), want[i][1]);
        EXPECT_EQ(t.list.GetItemData(i), data[i]);
    }
    // The state travels with its row.
    EXPECT_EQ(t.list.GetNextItem(-1, LVNI_SELECTED), 2);
}

TEST(ListCtrl, FindItemByDataAndWholeTextIgnoringCase) {
    report t;
    struct row {
        UINT flags;
        const char* text;
        LPARAM data;
        int start;
        int want;
    } rows[] = {
        {LVFI_PARAM, nullptr, 102, -1, 2},
        {LVFI_PARAM, nullptr, 7, -1, -1},
        {LVFI_STRING, "APPLE", 0, -1, 1},
        {LVFI_STRING, "App", 0, -1, -1},
        {LVFI_PARTIAL | LVFI_STRING, "App", 0, -1, 1},
        {LVFI_STRING, "pear", 0, 0, -1},
        {LVFI_STRING | LVFI_WRAP, "pear", 0, 0, 0},
    };
    for (const row& c : rows) {
        LVFINDINFOA f{c.flags, c.text, c.data, {0, 0}, 0};
        EXPECT_EQ(t.list.FindItem(&f, c.start), c.want) << (c.text ? c.text : "data");
    }
}

TEST(ListCtrl, StateNotificationsOldItemFirstAndVetoes) {
    report t(LVS_REPORT | LVS_SINGLESEL);
    t.parent.only = {LVN_ITEMCHANGING, LVN_ITEMCHANGED};
    EXPECT_TRUE(t.list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED));
    t.parent.notes.clear();
    EXPECT_TRUE(t.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED));
    ASSERT_EQ(t.parent.notes.size(), 4u);
    EXPECT_EQ(t.parent.notes[0].item, 0);  // the old item leaves first
    EXPECT_EQ(t.parent.notes[0].detail, 0u);
    EXPECT_EQ(t.parent.notes[3].code, LVN_ITEMCHANGED);
    EXPECT_EQ(t.parent.notes[3].item, 2);
    EXPECT_EQ(t.parent.notes[3].detail, static_cast<UINT>(LVIS_SELECTED));
    // Setting the same state again says nothing.
    t.parent.notes.clear();
    EXPECT_TRUE(t.list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_TRUE(t.parent.notes.empty());
    // A veto keeps the old state.
    t.parent.answers[LVN_ITEMCHANGING] = TRUE;
    EXPECT_FALSE(t.list.SetItemState(1, LVIS_CUT, LVIS_CUT));
    EXPECT_EQ(t.list.GetItemState(1, LVIS_CUT), 0u);
    // 0xFF0F state mask reads and writes every state bit at once.
    t.parent.answers.clear();
    LVITEMA it{};
    it.mask = LVIF_STATE;
    it.iItem = 1;
    it.state = LVIS_CUT | INDEXTOSTATEIMAGEMASK(2);
    it.stateMask = 0xFF0F;
    EXPECT_TRUE(t.list.SetItem(&it));
    EXPECT_EQ(t.list.GetItemState(1, 0xFF0F), static_cast<UINT>(LVIS_CUT | INDEXTOSTATEIMAGEMASK(2)));
}

TEST(ListCtrl, UserClicksAndProgramChangesAsTheTableSays) {
    report t;
    t.parent.only = {NM_CLICK,       NM_DBLCLK,          NM_RCLICK,       LVN_INSERTITEM,
                     LVN_DELETEITEM, LVN_DELETEALLITEMS, LVN_COLUMNCLICK, LVN_KEYDOWN};
    t.parent.notes.clear();
    CPoint p = t.at(1, 25);
    mxtest::click_at(t.list.m_hWnd, p.x, p.y);
    EXPECT_EQ(t.parent.codes(), (std::vector<UINT>{NM_CLICK}));
    EXPECT_EQ(t.list.GetNextItem(-1, LVNI_SELECTED), 1);
    t.parent.notes.clear();
    mxtest::click_at(t.list.m_hWnd, p.x, p.y, MK_RBUTTON);
    mxtest::press_key(t.list.m_hWnd, VK_DOWN);
    EXPECT_EQ(t.parent.codes(), (std::vector<UINT>{NM_RCLICK, LVN_KEYDOWN}));
    EXPECT_EQ(t.list.GetNextItem(-1, LVNI_SELECTED), 2);
    // A header click is a column click.
    t.parent.notes.clear();
    mxtest::click_at(t.list.m_hWnd, 150, 5);
    ASSERT_EQ(t.parent.codes(), (std::vector<UINT>{LVN_COLUMNCLICK}));
    // Insertions and deletions are always reported; a handler answering
    // TRUE to LVN_DELETEALLITEMS wants no per-item notices.
    t.parent.notes.clear();
    t.list.InsertItem(3, "kiwi");
    t.list.DeleteItem(0);
    t.parent.answers[LVN_DELETEALLITEMS] = TRUE;
    t.list.DeleteAllItems();
    EXPECT_EQ(t.parent.codes(), (std::vector<UINT>{LVN_INSERTITEM, LVN_DELETEITEM, LVN_DELETEALLITEMS}));
    EXPECT_EQ(t.list.GetItemCount(), 0);
}

// The two lists hold the same rows: texts of four columns, images, data.
void expectsamerows(report& ours, report& theirs) {
    ASSERT_EQ(ours.list.GetItemCount(), theirs.list.GetItemCount());
    for (int r = 0; r < theirs.list.GetItemCount(); ++r) {
        for (int col = 0; col < 4; ++col)
            EXPECT_STREQ(ours.list.GetItemText(r, col).GetString(),
                         theirs.list.GetItemText(r, col).GetString())
                << r << " " << col;
        LVITEMA x{}, y{};
        x.mask = y.mask = LVIF_IMAGE | LVIF_PARAM;
        x.iItem = y.iItem = r;
        ours.list.GetItem(&x);
        theirs.list.GetItem(&y);
        EXPECT_EQ(x.iImage, y.iImage) << r;
        EXPECT_EQ(x.lParam, y.lParam) << r;
    }
}

// ListAppendRow leaves the rows as InsertItem at the end and SetItemText of
// each later text leave them, without LVN_INSERTITEM.
TEST(ListCtrl, AppendRowMatchesInsertAndSetTextQuietly) {
    struct row {
        DWORD style;
        std::vector<const char*> texts;
        UINT mask;
    } rows[] = {
        {LVS_REPORT, {"kiwi"}, 0},
        {LVS_REPORT, {"kiwi", "Kochi"}, LVIF_IMAGE},
        {LVS_REPORT, {"kiwi", "Kochi", "", "past the columns"}, 0},        // the fourth text is dropped
        {LVS_REPORT, {nullptr, "Kochi"}, 0},                               // a null text is ""
        {LVS_REPORT | LVS_SORTASCENDING, {"banana", "Bhuj"}, LVIF_IMAGE},  // placed by its text
    };
    for (const row& c : rows) {
        report ours(c.style), theirs(c.style);
        const LVAPPENDROWA a{c.texts.data(), static_cast<int>(c.texts.size()), 77, 4};
        ours.parent.notes.clear();
        const int at = ListAppendRow(ours.list, a, c.mask);
        EXPECT_TRUE(ours.parent.notes.empty()) << c.texts.size();
        const UINT mask = LVIF_TEXT | LVIF_PARAM | (c.mask & LVIF_IMAGE);
        const int want = theirs.list.InsertItem(mask, 3, c.texts[0] ? c.texts[0] : "", 0, 0, 4, 77);
        for (std::size_t k = 1; k < c.texts.size(); ++k)
            theirs.list.SetItemText(want, static_cast<int>(k), c.texts[k]);
        EXPECT_EQ(at, want);
        expectsamerows(ours, theirs);
    }
    report t;
    const LVAPPENDROWA none{nullptr, 0, 0, 0};
    EXPECT_EQ(ListAppendRow(t.list, none, 0), -1);
    EXPECT_EQ(t.list.GetItemCount(), 3);
}

// ListAppendRows leaves the rows as ListAppendRow of each in turn, sorted
// or not, passes a row without texts and sends no LVN_INSERTITEM.
TEST(ListCtrl, AppendRowsMatchesAppendRowOfEach) {
    const std::vector<const char*> texts[] = {{"kiwi", "Kochi"},
                                              {"apple"},
                                              {nullptr, "Agra", "", "past"},
                                              {"banana", "Bhuj", "Bengal"},
                                              {"cherry", nullptr, "Cochin"}};
    std::vector<LVAPPENDROWA> rows;
    for (const auto& t : texts)
        rows.push_back({t.data(), static_cast<int>(t.size()), 10 + static_cast<LPARAM>(rows.size()), 2});
    rows.insert(rows.begin() + 2, LVAPPENDROWA{nullptr, 0, 99, 0});
    for (DWORD style : {DWORD{LVS_REPORT}, DWORD{LVS_REPORT | LVS_SORTASCENDING}}) {
        for (UINT mask : {0u, static_cast<UINT>(LVIF_IMAGE)}) {
            report ours(style), theirs(style);
            ours.parent.notes.clear();
            EXPECT_EQ(ListAppendRows(ours.list, rows.data(), static_cast<int>(rows.size()), mask), 5);
            EXPECT_TRUE(ours.parent.notes.empty());
            for (const LVAPPENDROWA& r : rows) ListAppendRow(theirs.list, r, mask);
            expectsamerows(ours, theirs);
        }
    }
    report t;
    EXPECT_EQ(ListAppendRows(t.list, rows.data(), 0, 0), 0);
    CListCtrl none;
    EXPECT_EQ(ListAppendRows(none, rows.data(), 1, 0), -1);
    EXPECT_EQ(t.list.GetItemCount(), 3);
}

// A row keeps its own text apart from its subitems' texts: every row, made
// by InsertItem or ListAppendRow with any number of texts, reads as a plain
// list of texts would after columns come and go and texts are set past the
// row's end (a column put in or taken out moves only the texts of rows
// that reach it).
TEST(ListCtrl, RowTextsFollowColumnsAsAListOfTexts) {
    using texts = std::vector<std::string>;
    struct op {
        char what;  // 'i' InsertItem, 'a' ListAppendRow, 'c' InsertColumn, 'd' DeleteColumn, 's' SetItemText
        int at, sub;
        texts t;
    } ops[] = {
        {'a', 0, 0, {"one"}},
        {'a', 0, 0, {"two", "Twin"}},
        {'a', 0, 0, {"three", "Tri", "hidden", "past"}},
        {'i', 1, 0, {"ins"}},
        {'c', 1, 0, {}},  // before the city: rows reaching it move
        {'c', 9, 0, {}},  // at the end
        {'s', 0, 4, {"far"}},
        {'d', 2, 0, {}},
        {'s', 4, 2, {"set"}},
        {'c', 0, 0, {}},  // the first place: the rows' texts stay
        {'d', 0, 0, {}},
        {'d', 1, 0, {}},
        {'a', 0, 0, {"last", "L1", "L2", "L3", "L4", "L5"}},
    };
    report t;
    // The model: each row's texts as a list; the fixture's rows first.
    std::vector<texts> rows = {{"pear", "Pune"}, {"Apple", "Agra"}, {"fig", "Delhi"}};
    int cols = 3;
    for (const op& o : ops) {
        SCOPED_TRACE(std::string(1, o.what) + std::to_string(o.at));
        switch (o.what) {
        case 'i': {
            const int at = t.list.InsertItem(o.at, o.t[0].c_str());
            ASSERT_EQ(at, o.at);
            rows.insert(rows.begin() + at, texts{o.t[0]});
            break;
        }
        case 'a': {
            std::vector<LPCSTR> p;
            for (const std::string& x : o.t) p.push_back(x.c_str());
            ASSERT_EQ(ListAppendRow(t.list, LVAPPENDROWA{p.data(), static_cast<int>(p.size()), 0, 0}, 0),
                      static_cast<int>(rows.size()));
            rows.emplace_back(o.t.begin(),
                              o.t.begin() + std::max(1, std::min(static_cast<int>(o.t.size()), cols)));
            break;
        }
        case 'c': {
            const int at = t.list.InsertColumn(o.at, "col", LVCFMT_LEFT, 40);
            ASSERT_EQ(at, std::min(o.at, cols));
            ++cols;
            if (at > 0)
                for (texts& r : rows)
                    if (static_cast<std::size_t>(at) < r.size()) r.insert(r.begin() + at, std::string());
            break;
        }
        case 'd':
            ASSERT_TRUE(t.list.DeleteColumn(o.at));
            --cols;
            if (o.at > 0)
                for (texts& r : rows)
                    if (static_cast<std::size_t>(o.at) < r.size()) r.erase(r.begin() + o.at);
            break;
        case 's': {
            texts& r = rows[static_cast<std::size_t>(o.at)];
            ASSERT_TRUE(t.list.SetItemText(o.at, o.sub, o.t[0].c_str()));
            if (r.size() <= static_cast<std::size_t>(o.sub)) r.resize(static_cast<std::size_t>(o.sub) + 1);
            r[static_cast<std::size_t>(o.sub)] = o.t[0];
            break;
        }
        }
        ASSERT_EQ(t.list.GetItemCount(), static_cast<int>(rows.size()));
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < cols + 2; ++c) {
                const std::string want =
                    static_cast<std::size_t>(c) < rows[r].size() ? rows[r][static_cast<std::size_t>(c)] : "";
                EXPECT_EQ(std::string(t.list.GetItemText(static_cast<int>(r), c).GetString()), want)
                    << r << "," << c;
                char buf[64] = "?";
                LVITEMA it{};
                it.mask = LVIF_TEXT;
                it.iItem = static_cast<int>(r);
                it.iSubItem = c;
                it.pszText = buf;
                it.cchTextMax = sizeof buf;
                if (t.list.GetItem(&it)) {
                    EXPECT_EQ(std::string(buf), want) << r << "," << c;
                }
            }
    }
}

// A parent that locks column 2 (its header value is 1), as the client's
// list does, by answering the header's begin-track and divider notices.
class locking_host : public host {
protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override { return host::OnNotify(wp, lp, result); }
};

class locking_list : public CListCtrl {
public:
    int refused = 0;

protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override {
        auto* nm = reinterpret_cast<NMHEADERA*>(lp);
        if (nm->hdr.code == HDN_BEGINTRACK || nm->hdr.code == HDN_DIVIDERDBLCLICK) {
            HDITEMA hd{};
            hd.mask = HDI_LPARAM;
            GetHeaderCtrl()->GetItem(nm->iItem, &hd);
            if (hd.lParam == 1) {
                ++refused;
                *result = TRUE;
                return TRUE;
            }
        }
        return CListCtrl::OnNotify(wp, lp, result);
    }
};

TEST(ListCtrl, LockedHeaderRefusesTrackingAndFitting) {
    host parent;
    locking_list list;
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 360, 200), &parent, 9);
    list.InsertColumn(0, "A", LVCFMT_LEFT, 100);
    list.InsertColumn(1, "Hidden", LVCFMT_LEFT, 0);
    list.InsertColumn(2, "C", LVCFMT_LEFT, 80);
    list.InsertItem(0, "some rather long text for fitting");
    HDITEMA hd{};
    hd.mask = HDI_LPARAM;
    hd.lParam = 1;
    ASSERT_TRUE(list.GetHeaderCtrl()->SetItem(1, &hd));
    // The divider at x = 100 is the hidden column's: dragging it does nothing.
    mxtest::mouse_press(list.m_hWnd, 100, 5);
    mxtest::mouse_move(list.m_hWnd, 160, 5);
    mxtest::mouse_release(list.m_hWnd, 160, 5);
    EXPECT_EQ(list.GetColumnWidth(1), 0);
    EXPECT_EQ(list.GetColumnWidth(0), 100);
    mxtest::double_click_at(list.m_hWnd, 100, 5);
    EXPECT_EQ(list.GetColumnWidth(1), 0);
    EXPECT_GE(list.refused, 2);
    // An unlocked divider tracks and fits.
    mxtest::mouse_press(list.m_hWnd, 180, 5);
    mxtest::mouse_move(list.m_hWnd, 200, 5);
    mxtest::mouse_release(list.m_hWnd, 200, 5);
    EXPECT_EQ(list.GetColumnWidth(2), 100);
    // Column 0's divider is also the hidden column's: the later one, locked,
    // is the one hit, so nothing is fitted there.
    mxtest::double_click_at(list.m_hWnd, 100, 5);
    EXPECT_EQ(list.GetColumnWidth(0), 100);
    mxtest::double_click_at(list.m_hWnd, 200, 5);
    EXPECT_EQ(list.GetColumnWidth(2), list.GetStringWidth("C") + 12);
}

TEST(ListCtrl, LabelEditAndDragBeginAreReported) {
    report t(LVS_REPORT | LVS_EDITLABELS);
    t.parent.only = {LVN_BEGINLABELEDIT, LVN_ENDLABELEDIT, LVN_BEGINDRAG};
    t.parent.notes.clear();
    t.parent.answers[LVN_ENDLABELEDIT] = TRUE;
    CEdit* e = t.list.EditLabel(1);
    ASSERT_NE(e, nullptr);
    e->SetWindowText("Apricot");
    mxtest::press_key(e->m_hWnd, VK_RETURN);
    EXPECT_EQ(std::string(t.list.GetItemText(1, 0)), "Apricot");
    t.parent.answers[LVN_ENDLABELEDIT] = FALSE;
    e = t.list.EditLabel(1);
    ASSERT_NE(e, nullptr);
    e->SetWindowText("Banana");
    mxtest::press_key(e->m_hWnd, VK_RETURN);
    EXPECT_EQ(std::string(t.list.GetItemText(1, 0)), "Apricot");  // refused by the handler
    CPoint p = t.at(0, 25);
    mxtest::mouse_press(t.list.m_hWnd, p.x, p.y);
    mxtest::mouse_move(t.list.m_hWnd, p.x + 30, p.y + 30);
    mxtest::mouse_release(t.list.m_hWnd, p.x + 30, p.y + 30);
    EXPECT_EQ(t.parent.codes(), (std::vector<UINT>{LVN_BEGINLABELEDIT, LVN_ENDLABELEDIT, LVN_BEGINLABELEDIT,
                                                   LVN_ENDLABELEDIT, LVN_BEGINDRAG}));
    EXPECT_EQ(t.parent.notes.back().item, 0);
    // Without the label-edit style nothing starts.
    report u;
    EXPECT_EQ(u.list.EditLabel(0), nullptr);
    // The drag image shows the row and drags.
    POINT at{};
    CImageList* img = t.list.CreateDragImage(0, &at);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->GetImageCount(), 1);
    EXPECT_TRUE(img->BeginDrag(0, CPoint(0, 0)));
    EXPECT_TRUE(CImageList::DragEnter(&t.list, CPoint(10, 10)));
    EXPECT_TRUE(CImageList::DragMove(CPoint(30, 40)));
    CImageList::EndDrag();
    delete img;
}

}  // namespace
