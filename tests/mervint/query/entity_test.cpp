// The entity-list bases on a test leaf over 500 generated entities and a
// template with the lists, edits and buttons: the auto search with and
// without its progress window, the limit, adding, removing, header sorts,
// Delete, the selection as text and back, the full load stopped and run to
// its end, copying, the verbs, and the query-type base's type change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/rtc.h"
#include "query/cfdialog.h"
#include "query/chdialog.h"
#include "dlgtest.h"
#include "rcs/clipboard.h"
#include "settings/cwini.h"
#include "textutil/strings.h"
#include "textutil/wildcard.h"

namespace {

using mx::modal_kind;

constexpr DWORD kentchild = WS_CHILD | WS_VISIBLE;
// Report view gives both lists the column headers that the header-click and divider tests act on.
constexpr DWORD kentlist = kentchild | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS;
constexpr int kentidd = 9960;
// One template serves both fixtures: the type combo is there for the leaf over chdialog, and the
// leaf over cfdialog is created from the same items. The ids are the bases' own constants, so an
// item given another id would no longer be the control that the tests address through those
// constants.
const mx::dlg_item kentitems[] = {
    {"Edit", kentchild | WS_BORDER | ES_AUTOHSCROLL, 0, cfdialog::ksearch, "", 7, 7, 120, 12, nullptr, 0, 0},
    {"Edit", kentchild | WS_BORDER | ES_AUTOHSCROLL, 0, cfdialog::kpattern, "", 7, 22, 120, 12, nullptr, 0,
     0},
    {"Button", kentchild | BS_PUSHBUTTON, 0, cfdialog::kpatternbtn, "&Search", 130, 22, 40, 12, nullptr, 0,
     0},
    {"Button", kentchild | BS_PUSHBUTTON, 0, cfdialog::kfullload, "F&ull Load", 130, 7, 40, 12, nullptr, 0,
     0},
    {"ComboBox", kentchild | CBS_DROPDOWNLIST, 0, chdialog::ktypecombo, "", 180, 7, 100, 60, nullptr, 0, 0},
    {"SysListView32", kentlist, 0, cfdialog::kfound, "", 7, 40, 150, 120, nullptr, 0, 0},
    {"Button", kentchild | BS_ICON, 0, cfdialog::kaddsel, "", 162, 60, 20, 14, nullptr, 0, 0},
    {"Button", kentchild | BS_ICON, 0, cfdialog::kaddall, "", 162, 78, 20, 14, nullptr, 0, 0},
    {"Button", kentchild | BS_ICON, 0, cfdialog::kremsel, "", 162, 96, 20, 14, nullptr, 0, 0},
    {"Button", kentchild | BS_ICON, 0, cfdialog::kremall, "", 162, 114, 20, 14, nullptr, 0, 0},
    {"SysListView32", kentlist, 0, cfdialog::ksel, "", 187, 40, 150, 120, nullptr, 0, 0},
};
const mx::dlg_template kentdialogs[] = {
    {kentidd, "Entity Query", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 345, 170, false, "MS Sans Serif",
     8, true, kentitems, sizeof kentitems / sizeof kentitems[0]},
};
// The 1 is the length of kentdialogs written by hand, unlike the item count above, which follows
// from sizeof. A second template needs this number raised.
const mx::resource_set kentset = {"entitytest", nullptr, 0, kentdialogs, 1, nullptr, 0};

// Entity i: "<letter><letter>name<i>" with code "C<i>" and a third column.
std::string nameof(int i) {
    // The first letter changes with each i and the second after every 26, so entity 0 is
    // "aaname0", 26 is "abname26" and 27 is "bbname27". From index 26 on, index order is therefore
    // not alphabetical order, which lets a test tell sorted rows from rows in hook order. The
    // number at the end keeps the names distinct.
    std::string n;
    n += static_cast<char>('a' + i % 26);
    n += static_cast<char>('a' + (i / 26) % 26);
    return n + "name" + std::to_string(i);
}

// The test template, added before the dialog is made.
struct testset {
    testset() { mx::add_resource_set(&kentset); }
};

// The hooks over the generated entities; the calls are recorded.
template <class Base>
class entleaf : public Base {
public:
    entleaf() : Base(kentidd) {}
    static constexpr int kcount = 500;
    // Holds the begin and end hooks, the resolved type changes of typedleaf and nothing for
    // nextsearch, nextfullload or resolvesetsel, so one complete search adds exactly two entries.
    std::vector<std::string> calls;
    // Kept by beginsearch because nextsearch leaves its own pattern parameter unnamed and matches
    // against this copy.
    std::string pattern;
    // Index of the next entity to try. It lives across nextsearch calls, each of which carries on
    // where the one before returned.
    int cursor = 0;
    std::function<void(int)> onnext;  // run inside nextsearch / nextfullload with the index
    // Lets a load end before the announced range does: beginfullload still reports kcount as the
    // end, while nextfullload answers -1 from this index on. With 40, rows 0 to 39 are delivered.
    int loadlimit = kcount;

    int initfoundlist() override {
        // The this-> is required: foundlist is a member of a base that depends on the template
        // parameter, and the compiler does not look there for an unqualified name.
        this->foundlist.insertcolumn(0, "Name", 'l', 120, 0);
        this->foundlist.insertcolumn(1, "Code", 'l', 60, 0);
        this->foundlist.insertcolumn(2, "Extra", 'l', 60, 0);
        return 0;
    }
    int initsellist() override {
        this->sellist.insertcolumn(0, "Name", 'l', 120, 0);
        this->sellist.insertcolumn(1, "Code", 'l', 60, 0);
        this->sellist.insertcolumn(2, "Extra", 'l', 60, 0);
        return 0;
    }
    // Cells are joined with "~" in column order, so row(8) is "ianame8~C8~x1", the last cell being
    // 8 % 7.
    static std::string row(int i) {
        return nameof(i) + "~C" + std::to_string(i) + "~x" + std::to_string(i % 7);
    }
    int canresizefound(int column) override { return column == 1 ? 1 : 0; }
    // Rewinding the cursor is what makes a second search possible. After "a*" has run to its end
    // the cursor stands at 500, and "ab*" would find nothing without the reset.
    int beginsearch(const char* p) override {
        calls.push_back(std::string("beginsearch ") + p);
        pattern = p;
        cursor = 0;
        return 0;
    }
    int nextsearch(char* text, int size, const char*, long* id, int* merge) override {
        for (; cursor < kcount; ++cursor) {
            // Entities that do not match are passed over inside the call, so each return of 0
            // hands over exactly one matching row.
            if (!strmatch(nameof(cursor).c_str(), pattern.c_str(), 1)) continue;
            // The callback runs before the row is written and returned. A Stop click made from it
            // therefore arrives while this row is still being fetched.
            if (onnext) onnext(cursor);
            strncpyz(text, row(cursor).c_str(), size);
            *id = cursor;
            *merge = 0;
            // The return below skips the loop's own increment. Without this step the next call
            // would deliver the same entity again, and the search would not end.
            ++cursor;
            return 0;
        }
        return -1;
    }
    int endsearch() override {
        calls.push_back("endsearch");
        return 0;
    }
    int beginfullload(int* start, int* end, char* msg, int msize) override {
        *start = 0;
        *end = kcount;
        strncpyz(msg, "Loading", msize);
        calls.push_back("beginfullload");
        return 0;
    }
    // The caller supplies the index, so unlike nextsearch this hook keeps no position and a
    // repeated load needs no rewind.
    int nextfullload(int index, long* id, char* text, int tsize, char* msg, int msize, int* merge) override {
        // Tested ahead of onnext, so a callback is not run for an index at or beyond the limit.
        if (index >= loadlimit) return -1;
        if (onnext) onnext(index);
        strncpyz(text, row(index).c_str(), tsize);
        strncpyz(msg, "row", msize);
        *id = index;
        *merge = 0;
        return 0;
    }
    int endfullload() override {
        calls.push_back("endfullload");
        return 0;
    }
    int beginsetsel() override {
        calls.push_back("beginsetsel");
        return 0;
    }
    // Fields "name|code": a name starting with "skip" is skipped, "stop"
    // stops.
    int resolvesetsel(char* text, int size, int nfields, char** fields, long* id, int* merge) override {
        // With no fields the name is empty, matches neither prefix below and is accepted as a row.
        const std::string name = nfields > 0 ? fields[0] : "";
        // rfind with position 0 can match at the very start only, which makes this a prefix test:
        // "skipme" is skipped, "noskip" is not. The -2 drops one item and lets the rest go on.
        if (name.rfind("skip", 0) == 0) return -2;
        // Any "stop" name gives 5, a value the selection test expects to get back unchanged from
        // setsellist.
        if (name.rfind("stop", 0) == 0) return 5;
        // A missing second field leaves the code cell empty. The id set next is the row count plus
        // 1000, so the first row of an empty selection gets 1000, clear of the generated ids 0 to
        // 499.
        strncpyz(text, (name + "~" + (nfields > 1 ? fields[1] : "")).c_str(), size);
        *id = static_cast<long>(this->sellist.GetItemCount() + 1000);
        *merge = 0;
        return 0;
    }
    int endsetsel() override {
        calls.push_back("endsetsel");
        return 0;
    }
};

// Puts the same entity hooks over the query-type base and records the type text passed to
// onquerytype, so the test can read it as the last call.
class typedleaf : public entleaf<chdialog> {
public:
    int onquerytype(const char* type) override {
        calls.push_back(std::string("type ") + type);
        return 0;
    }
};

// Owns a leaf for the length of a test. Create is called after construction has finished, so
// virtual hooks called from it reach the leaf's overrides, which would not happen from a base
// constructor. The template must be registered before a Holder is made.
template <class Leaf>
struct Holder {
    Leaf* dlg = nullptr;
    Holder() {
        dlg = new Leaf();
        dlg->Create(kentidd, nullptr);
        dlg->ShowWindow(SW_SHOW);
    }
    ~Holder() { delete dlg; }
};

// The member order matters, since members are built in the order they are declared: the template
// set is registered by "set" before "h" creates the dialog from it. On the way out the dialog is
// deleted first.
class EntityList : public ::testing::Test {
protected:
    dlgtest::sets res;
    testset set;
    Holder<entleaf<cfdialog>> h;
    // Bound to the dialog that h owns, so it has to stay declared after h.
    entleaf<cfdialog>& d = *h.dlg;
    HWND w() const { return d.m_hWnd; }
    // Typing arms timer 21; its tick runs the search.
    void type(const char* text) {
        d.SetDlgItemText(cfdialog::ksearch, text);
        EXPECT_TRUE(mxtest::fire_timer(w(), cfdialog::ksearchtimer));
    }
    // Reads one column from top to bottom, so comparing the result checks the order of the rows as
    // well as their text.
    static std::vector<std::string> column(clistctrl& l, int c) {
        std::vector<std::string> out;
        char buf[2000];
        for (int r = 0; r < l.GetItemCount(); ++r) out.push_back(l.getitemtext(buf, r, c));
        return out;
    }
    // Clears every row before selecting, so the given rows are the whole highlight afterwards and
    // an empty list removes it. Going from {5, 6} to {5} leaves row 5 alone.
    static void highlight(clistctrl& l, std::initializer_list<int> rows) {
        for (int r = 0; r < l.GetItemCount(); ++r) l.SetItemState(r, 0, LVIS_SELECTED);
        for (int r : rows) l.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Writes entities 0 to n-1 straight into the found list without the search hooks, so no call
    // is recorded and no sort takes place.
    void fillfound(int n) {
        d.foundlist.DeleteAllItems();
        for (int i = 0; i < n; ++i)
            d.foundlist.addrow(("|~|" + std::to_string(i) + "||" + entleaf<cfdialog>::row(i)).c_str(), 0, -1,
                               -1);
        // The rows went to the list control and not through the dialog's own search, so the
        // buttons are brought in line by hand.
        d.updatebuttons();
    }
};

TEST_F(EntityList, InitialisationIconsTipsAndMembers) {
    // -1 stands for no limit, which LimitAddRepeatAndRemove sets again through setmaxsel(-1).
    EXPECT_EQ(d.maxsel, -1);
    EXPECT_EQ(d.fullyloaded, 0);
    EXPECT_EQ(d.foundsortorder, 0);
    EXPECT_STREQ(d.getautoloadsection(), "");
    CString tip;
    d.tooltip.GetText(tip, d.GetDlgItem(cfdialog::ksearch));
    EXPECT_STREQ(tip.GetString(), "Enter text here for auto search on entity name");
    d.tooltip.GetText(tip, d.GetDlgItem(cfdialog::kremall));
    EXPECT_STREQ(tip.GetString(), "Removes all the entities");
    // Buttons follow the lists; 1262 follows the pattern text.
    EXPECT_FALSE(dlgtest::enabled(w(), cfdialog::kaddsel));
    EXPECT_FALSE(dlgtest::enabled(w(), cfdialog::kremall));
    // Setting an edit's text makes the control notify its parent of the change, so the button
    // follows without a message sent by the test.
    d.SetDlgItemText(cfdialog::kpattern, "ab");
    EXPECT_TRUE(dlgtest::enabled(w(), cfdialog::kpatternbtn));
    d.SetDlgItemText(cfdialog::kpattern, "");
    EXPECT_FALSE(dlgtest::enabled(w(), cfdialog::kpatternbtn));
    // The edits take 198 characters.
    ASSERT_TRUE(mxtest::type_text(::GetDlgItem(w(), cfdialog::kpattern), std::string(250, 'q').c_str()));
    // 250 characters were typed, which goes past the limit. They are typed and not set, because an
    // edit control's text limit holds for user input and not for text set by the program.
    EXPECT_EQ(dlgtest::text_of(w(), cfdialog::kpattern).size(), 198u);
}

TEST_F(EntityList, AutoSearchWithProgressForOneCharacter) {
    HWND progress = nullptr;
    std::vector<std::string> captions, lines;
    // Has to be in place before typing: the window exists during the search alone, and the search
    // is over when type() returns.
    mxtest::when_created(30043, [&](HWND p) { progress = p; });
    // Runs inside nextsearch, while the progress window is still up, and reads its caption and
    // count line. The null check covers the two-character search, which opens no such window.
    d.onnext = [&](int) {
        if (!progress) return;
        captions.push_back(dlgtest::text_of(progress, 0));
        lines.push_back(dlgtest::text_of(progress, 1067));
    };
    type("a");
    ASSERT_EQ(d.calls.size(), 2u);
    EXPECT_EQ(d.calls[0], "beginsearch a*");
    EXPECT_EQ(d.calls[1], "endsearch");
    // 500 entities, 26 letters: 20 begin with "a".
    EXPECT_EQ(d.foundlist.GetItemCount(), 20);
    ASSERT_NE(progress, nullptr);
    EXPECT_FALSE(::IsWindow(progress));
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions[0], "Searching for company name beginning with 'a'");
    // Read during the first nextsearch call, before any row has been returned, yet it says 1: the
    // count includes the row being fetched.
    EXPECT_EQ(lines[0], "Number of matching companies found: 1");
    // The one-character result is put in ascending order, for which 1 stands, as
    // HeaderClicksFlipTheOrder shows.
    EXPECT_EQ(d.foundsortorder, 1);
    EXPECT_TRUE(dlgtest::enabled(w(), cfdialog::kaddall));
    // Two characters: no progress window; rows in the hook's order.
    progress = nullptr;
    type("ab");
    EXPECT_EQ(progress, nullptr);
    EXPECT_EQ(d.calls[2], "beginsearch ab*");
    // "ab" needs i % 26 to be 0 and i / 26 to be 1, which among 500 entities is 26 alone.
    EXPECT_EQ(column(d.foundlist, 0), std::vector<std::string>{"abname26"});
    // An empty text runs no search and keeps the rows.
    const int rows = d.foundlist.GetItemCount();
    type("");
    // Four entries are the begin and end of the two searches before, so the empty text added none.
    EXPECT_EQ(d.calls.size(), 4u);
    EXPECT_EQ(d.foundlist.GetItemCount(), rows);
}

TEST_F(EntityList, StopEndsTheAutoSearchAfterTheCurrentRow) {
    HWND progress = nullptr;
    mxtest::when_created(30043, [&](HWND p) { progress = p; });
    d.onnext = [&](int i) {
        // 78 is the fourth match. The click comes from inside nextsearch, which still returns that
        // row, so the list ends with 4 rows and not 20.
        if (i == 26 * 3 && progress) mxtest::click(progress, IDCANCEL);
    };
    type("a");
    // Rows 0, 26, 52 and 78 (the one fetched when Stop was pressed).
    EXPECT_EQ(d.foundlist.GetItemCount(), 4);
}

TEST_F(EntityList, LimitAddRepeatAndRemove) {
    fillfound(10);
    d.setmaxsel(5);
    highlight(d.foundlist, {0, 1, 2, 3});
    d.addsel();
    EXPECT_EQ(d.sellist.GetItemCount(), 4);
    highlight(d.foundlist, {5, 6});
    {
        mxtest::responder r({{modal_kind::message_box, "",
                              "Your selections have not been added as maximum selections are restricted to 5",
                              mxtest::answer(IDOK)}});
        // Adding is all or nothing: 4 rows held plus 2 highlighted make 6, above the limit of 5,
        // so neither is added although one would fit.
        d.addsel();
    }
    EXPECT_EQ(d.sellist.GetItemCount(), 4);
    highlight(d.foundlist, {5});
    d.addsel();
    // Reaching the limit exactly is allowed; only going past it is refused.
    EXPECT_EQ(d.sellist.GetItemCount(), 5);
    // The same row again, without a limit: added twice.
    d.setmaxsel(-1);
    highlight(d.foundlist, {5});
    d.addsel();
    EXPECT_EQ(d.sellist.GetItemCount(), 6);
    // dellistdups keeps one of each.
    EXPECT_EQ(dellistdups(&d.sellist, 0), 0);
    EXPECT_EQ(d.sellist.GetItemCount(), 5);
    // The lists have columns 0 to 2, so 9 is refused with -1 and no row is removed.
    EXPECT_EQ(dellistdups(&d.sellist, 9), -1);
    EXPECT_EQ(d.sellist.GetItemCount(), 5);
    // Verbs: nothing highlighted, then one row.
    highlight(d.sellist, {});
    // This verb asks whether rows could be deleted and deletes none itself: the list still has its
    // 5 rows until "delrows" takes it to 4.
    EXPECT_EQ(cvu::cmd(&d, "candelrows"), -1);
    highlight(d.sellist, {1});
    EXPECT_EQ(cvu::cmd(&d, "candelrows"), 0);
    EXPECT_EQ(cvu::cmd(&d, ""), 0);
    EXPECT_EQ(cvu::cmd(&d, "delrows"), 0);
    EXPECT_EQ(d.sellist.GetItemCount(), 4);
    d.addall();
    // The 4 rows left plus all 10 found rows. addall does not leave out rows that are selected
    // already.
    EXPECT_EQ(d.sellist.GetItemCount(), 14);
    d.removeall();
    EXPECT_EQ(d.sellist.GetItemCount(), 0);
    EXPECT_FALSE(dlgtest::enabled(w(), cfdialog::kremsel));
}

TEST_F(EntityList, DeleteKeyInEachList) {
    fillfound(6);
    d.addall();
    highlight(d.sellist, {1, 3});
    // Both lists get the same highlight, so a different outcome comes from the list that has the
    // key press and not from what is highlighted.
    highlight(d.foundlist, {1, 3});
    mxtest::press_key(d.foundlist.m_hWnd, VK_DELETE);
    EXPECT_EQ(d.foundlist.GetItemCount(), 6);
    mxtest::press_key(d.sellist.m_hWnd, VK_DELETE);
    // The two highlighted rows of the selection go, 6 to 4, while the same key left the found list
    // whole.
    EXPECT_EQ(d.sellist.GetItemCount(), 4);
}

TEST_F(EntityList, HeaderClicksFlipTheOrder) {
    // More than 26 rows are needed: names 0 to 25 are in alphabetical order as filled, and a first
    // click that sorted nothing would still pass. Row 26, "abname26", breaks that order.
    fillfound(30);
    // The list tells its parent of a click on its column 0 header.
    auto click = [&] {
        // Filled in as the control would send it: iItem is -1 for a header click and iSubItem
        // carries the column. SendMessage returns after the handler has run, so the order can be
        // checked at once.
        NMLISTVIEW nm{};
        nm.hdr.hwndFrom = d.foundlist.m_hWnd;
        nm.hdr.idFrom = cfdialog::kfound;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iItem = -1;
        nm.iSubItem = 0;
        d.SendMessage(WM_NOTIFY, cfdialog::kfound, reinterpret_cast<LPARAM>(&nm));
    };
    click();
    EXPECT_EQ(d.foundsortorder, 1);
    auto names = column(d.foundlist, 0);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    click();
    // 0 is both the starting value and the mark of descending order, so the first click sorts
    // ascending and the second descending.
    EXPECT_EQ(d.foundsortorder, 0);
    names = column(d.foundlist, 0);
    EXPECT_TRUE(std::is_sorted(names.rbegin(), names.rend()));
    EXPECT_EQ(d.getfoundsortcol(), 0);
    // Dividers: refused unless the leaf allows the column (found column 1).
    auto track = [&](clistctrl& l, int column) {
        // A header notifies its parent, which is the list, so the message goes to the list and not
        // to the dialog. An answer of TRUE keeps the divider from being dragged.
        NMHEADERA nh{};
        nh.hdr.hwndFrom = l.GetHeaderCtrl()->m_hWnd;
        nh.hdr.code = HDN_BEGINTRACKA;
        nh.iItem = column;
        return l.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nh));
    };
    EXPECT_EQ(track(d.foundlist, 0), TRUE);
    EXPECT_EQ(track(d.foundlist, 1), FALSE);
    // Column 1 is open in the found list and closed here, because canresizefound speaks for the
    // found list alone.
    EXPECT_EQ(track(d.sellist, 1), TRUE);
}

TEST_F(EntityList, SelectionAsTextAndBack) {
    fillfound(3);
    d.addall();
    char buf[200];
    // "0|2" picks the columns, "@" goes between rows and "$" between cells, so the code column is
    // left out.
    EXPECT_EQ(d.getsellist(buf, sizeof buf, "0|2", "@", "$"), 0);
    EXPECT_STREQ(buf, "aaname0$x0@baname1$x1@caname2$x2");
    EXPECT_EQ(d.getsellist(buf, sizeof buf, "", "@", "$"), -1);
    // Rows that do not fit: -1 with the rows written so far.
    EXPECT_EQ(d.getsellist(buf, 20, "0|2", "@", "$"), -1);
    EXPECT_EQ(std::string(buf), "aaname0$x0");
    // A row of 2000 characters or more fails, the rows before it stay.
    d.sellist.addrow(("|~|77||" + std::string(1500, 'z') + "~" + std::string(600, 'y')).c_str(), 0, -1, -1);
    // Large enough for all the rows, so the failure below comes from the length of the single row,
    // 1500 + 1 + 600 = 2101 characters, and not from the buffer.
    static char big[30000];
    EXPECT_EQ(d.getsellist(big, sizeof big, "0|1", "@", "$"), -1);
    EXPECT_EQ(std::string(big), "aaname0$C0@baname1$C1@caname2$C2");
    d.removeall();
    EXPECT_EQ(d.setsellist("", "@", "|"), -1);
    // "one" is added, "skipme" is passed over, "two" is added, and "stop" ends the reading with 5,
    // so "three" is not reached.
    EXPECT_EQ(d.setsellist("one|1@skipme|2@two|3@stop|4@three|5", "@", "|"), 5);
    EXPECT_EQ(column(d.sellist, 0), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(column(d.sellist, 1), (std::vector<std::string>{"1", "3"}));
    // The closing hook runs even though the reading was stopped early.
    EXPECT_EQ(d.calls.back(), "endsetsel");
}

TEST_F(EntityList, FullLoadStoppedThenRunToItsEnd) {
    HWND progress = nullptr;
    mxtest::when_created(5035, [&](HWND p) { progress = p; });
    d.onnext = [&](int i) {
        // Stop is pressed while row 2 is being fetched. Unlike the auto search, the full load then
        // drops that row and keeps rows 0 and 1.
        if (i == 2 && progress) mxtest::click(progress, IDCANCEL);
    };
    {
        mxtest::responder r({{modal_kind::message_box, "", "Are you sure you want to stop full load?",
                              mxtest::answer(IDYES)}});
        // A load that the user stops still returns 0. What tells it apart is fullyloaded, which
        // stays 0 and leaves the button visible for another try.
        EXPECT_EQ(d.fullload(1), 0);
    }
    EXPECT_EQ(d.foundlist.GetItemCount(), 2);
    EXPECT_EQ(d.fullyloaded, 0);
    EXPECT_TRUE(dlgtest::visible(w(), cfdialog::kfullload));
    // Otherwise the callback would press Stop again at index 2 of the second load.
    d.onnext = nullptr;
    d.loadlimit = 40;
    ASSERT_TRUE(mxtest::click(w(), cfdialog::kfullload));
    // 40 and not 42: the two rows left by the stopped load are replaced, not added to.
    EXPECT_EQ(d.foundlist.GetItemCount(), 40);
    EXPECT_EQ(d.fullyloaded, 1);
    EXPECT_FALSE(dlgtest::visible(w(), cfdialog::kfullload));
    auto names = column(d.foundlist, 0);
    // Index order is not alphabetical beyond row 25, so the load itself must have sorted the 40
    // rows.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Fully loaded: typing finds in the loaded rows, the hooks are not asked.
    const auto before = d.calls.size();
    type("ca");
    EXPECT_EQ(d.calls.size(), before);
    // clearall keeps the loaded rows and empties the selection.
    d.addall();
    EXPECT_EQ(d.clearall(), 0);
    EXPECT_EQ(d.foundlist.GetItemCount(), 40);
    EXPECT_EQ(d.sellist.GetItemCount(), 0);
    EXPECT_EQ(dlgtest::text_of(w(), cfdialog::ksearch), "");
}

TEST_F(EntityList, FullLoadAfterTheMastersWhenTheSettingIsOn) {
    // The output master counts as loaded and the kind names no masters.
    cqdialog::outputloaded = 1;
    HWND progress = nullptr;
    mxtest::when_created(5035, [&](HWND p) { progress = p; });
    d.loadlimit = 3;
    d.setautoloadsection("On_Merovanix_Start_Up");
    d.setautoloadkey("QuerySelections");
    EXPECT_EQ(d.loadmasters(), 0);
    // The section and key are named but the setting is not on yet, so loadmasters succeeds without
    // the full load.
    EXPECT_EQ(d.fullyloaded, 0);
    ASSERT_EQ(winisettext("On_Merovanix_Start_Up", "QuerySelections", "1"), 0);
    EXPECT_EQ(d.loadmasters(), 0);
    EXPECT_EQ(d.fullyloaded, 1);
    EXPECT_EQ(d.foundlist.GetItemCount(), 3);
    // The automatic load runs without the progress window that fullload(1) opens.
    EXPECT_EQ(progress, nullptr);
    // The setting and the static flag outlive this dialog, so both are put back for the tests that
    // follow.
    winidefaults("On_Merovanix_Start_Up");
    cqdialog::outputloaded = 0;
}

TEST_F(EntityList, CopyPutsTheHighlightedRows) {
    fillfound(4);
    highlight(d.foundlist, {1, 3});
    // With 2 passed, the third column stays out of the copy: row 1 gives "baname1|C1" without its
    // "x1".
    EXPECT_EQ(d.copysel(&d.foundlist, 2), 0);
    cclipboard clip;
    ASSERT_EQ(clip.open("r"), 0);
    char line[200];
    std::vector<std::string> got;
    while (clip.getline(line) >= 0) got.push_back(line);
    clip.close();
    EXPECT_EQ(got, (std::vector<std::string>{"baname1|C1", "daname3|C3"}));
}

// Follows the member order of EntityList for the same reason: the template has to be registered
// before the Holder creates the dialog.
class TypedList : public ::testing::Test {
protected:
    dlgtest::sets res;
    testset set;
    Holder<typedleaf> h;
    typedleaf& d = *h.dlg;
};

TEST_F(TypedList, TypeChangeKeepsTheSelectedRows) {
    // Built from the same template as the cfdialog leaf, where this button shows, so it is the
    // query-type base that hides it.
    EXPECT_FALSE(dlgtest::visible(d.m_hWnd, cfdialog::kfullload));
    CString tip;
    d.tooltip.GetText(tip, d.GetDlgItem(chdialog::ktypecombo));
    EXPECT_STREQ(tip.GetString(), "Select query type");
    d.addquerytype("All");
    d.addquerytype("New");
    // A null type is ignored, which leaves the count at 2.
    d.addquerytype(nullptr);
    EXPECT_EQ(d.typecombo.GetCount(), 2);
    for (int i = 0; i < 3; ++i)
        d.foundlist.addrow(("|~|" + std::to_string(i) + "||" + typedleaf::row(i)).c_str(), 0, -1, -1);
    d.addall();
    // Gives the type change something to clear, so the empty pattern checked below is a real
    // effect.
    d.SetDlgItemText(cfdialog::kpattern, "x");
    d.typecombo.SetCurSel(1);
    // Setting the selection from code sends no CBN_SELCHANGE, so the test sends the message that a
    // user's choice would cause.
    d.SendMessage(WM_COMMAND, MAKEWPARAM(chdialog::ktypecombo, CBN_SELCHANGE),
                  reinterpret_cast<LPARAM>(d.typecombo.m_hWnd));
    EXPECT_EQ(d.calls.back(), "type New");
    EXPECT_EQ(d.foundlist.GetItemCount(), 0);
    EXPECT_EQ(d.sellist.GetItemCount(), 3);
    EXPECT_EQ(dlgtest::text_of(d.m_hWnd, cfdialog::kpattern), "");
    char buf[20];
    EXPECT_EQ(d.getquerytype(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "New");
    // A null buffer is refused with -1 even though a size is given.
    EXPECT_EQ(d.getquerytype(nullptr, 5), -1);
}

}  // namespace
