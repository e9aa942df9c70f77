// "Location of Plants" in the main frame: opened from the navigator by its
// title with its three masters on the stand-in; products and districts
// marked by their images, the commands the stand-in queues byte for byte;
// each side's code list, the checks and their messages, the limits, the
// headings, keys, search, recall, the named verbs, and the level commands
// side by side with the energy dialog's on one tree.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cofix.h"
#include "markfix.h"
#include "products/pendlg.h"
#include "products/plcdlg.h"
#include "query/qdesc.h"
#include "textutil/strwarn.h"

namespace {

using mx::modal_kind;

// Both names are kept as arrays so that the tables below can hold a pointer to them. PlcLimits
// picks the side by comparing that pointer with kdistricts, so a table row must use these
// constants and not a literal with the same text.
constexpr char kdistricts[] = "distcode";
constexpr char kproductcodes[] = "prdcodes";

// Pads to the two digits that one code level takes: 7 gives "07", 11 gives "11". From 100 on the
// result would have three digits and shift the levels, so callers stay within 1 to 99.
std::string two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The value of option name in a command or options text ("" without it).
std::string option(const std::string& text, const char* name) {
    // The dash and the brace belong to the key, so a name matches as a whole option and not as a
    // piece of a longer word. An option that is present but empty gives "" just like a missing
    // one; a test that must tell them apart has to look at the raw text.
    const std::string key = std::string("-") + name + "{";
    const std::size_t b = text.find(key);
    if (b == std::string::npos) return "";
    const std::size_t from = b + key.size();
    // Without a closing brace find() gives npos, the count becomes huge, and substr() returns the
    // rest of the text.
    return text.substr(from, text.find('}', from) - from);
}

// The masters of both product dialogs on the stand-in: the product codes,
// their aliases (Flat is also "Sheet"), the districts, the energies and
// units the energy dialog reads, and one output type for each title.
template <class D>
class prdroad : public cofix::road<D> {
protected:
    // Rows are "code|name" with two digits for each level, so 0101 lies under 01. The function is
    // virtual because SetUp() calls it while building the master, which lets a derived fixture
    // swap the tree without repeating the setup.
    virtual std::vector<std::string> products() {
        return {"01|Steel", "0101|Flat", "0102|Long", "02|Cement", "99|Energy", "9901|Electricity"};
    }
    virtual std::vector<std::string> districts() {
        // New Delhi (010201) is the one child of Delhi (0102), and Ludhiana (010305) the one child
        // of Punjab (0103). Several expected code lists below depend on these single-child
        // branches.
        return {"01|North", "0102|Delhi", "010201|New Delhi", "0103|Punjab", "010305|Ludhiana"};
    }
    void SetUp() override {
        cofix::road<D>::SetUp();
        // The masters are stored before start() and open(), so that they are in place when the
        // dialog is opened. A fixture that needs other rows overrides products() or districts()
        // and does not put files after this SetUp().
        this->put("masters/masters/qoutput.dt", cofix::qoutput({{cplcdlg::ktitle, 1, "OSC", "plc.rcs", ""},
                                                                {cpendlg::ktitle, 1, "OSC", "pen.rcs", ""}}));
        this->put("masters/masters/mrprcod.dt",
                  cofix::master("mrprcod", "mrprkey", {"product_code", "product_name_mst"}, products()));
        // The alias master holds product codes filled up with zeros to 20 digits, so the row for
        // 0101 starts with 0101 and goes on with sixteen zeros. The second alias differs from the
        // name "Cement" only in case, which is the case LoadsBothPickers checks.
        this->put("masters/masters/prdally.dt",
                  cofix::master("prdally", "prdalk2", {"prdally_product_code", "product_alias"},
                                {"01010000000000000000|Sheet", "02000000000000000000|CEMENT"}));
        this->put("masters/masters/mrdist.dt",
                  cofix::master("mrdist", "mrdistcd", {"district_code", "district_name"}, districts()));
        this->put("masters/masters/mrenp.dt",
                  fingovtest::mastertext("mrenp", {"*mrenpk2 energy_code_mst product_code_mst"},
                                         {"energy_code_mst string l14", "product_code_mst string l14"},
                                         {"9901|0101"}));
        this->put(
            "masters/masters/mrprunit.dt",
            fingovtest::mastertext(
                "mrprunit", {"*mrpruk1 unit_word mrprunit_product_code prod_unit_name"},
                {"unit_word string l10", "mrprunit_product_code string l14", "prod_unit_name string l60"},
                {"EQTY|9901|Tonnes"}));
        this->start();
        this->open(D::ktitle);
    }
    // A failed ASSERT in a helper leaves the helper, not the test that called it, so the test runs
    // on after a click that did not work.
    void press(int id) { ASSERT_TRUE(mxtest::click(this->dlg->m_hWnd, id)); }
    void settext(int id, const char* text) { this->dlg->SetDlgItemText(id, text); }
    std::string text(int id) {
        char buf[300] = "";
        this->dlg->GetDlgItemText(id, buf, sizeof buf);
        return buf;
    }
    // Builds the options text from the present marks without sending anything, so tests can call
    // it between clicks to read the state of both sides.
    std::string options() {
        char buf[cqdialog::kcmdmax];
        EXPECT_EQ(this->dlg->getoptions(buf, sizeof buf), 0);
        return buf;
    }
    // The tree's menu at item's text, command picked.
    void treemenu(ctreectrl& tree, const char* where, UINT command, int which = 0) {
        // The responder has to exist before the menu is opened, because the menu call does not
        // return until something has been picked. The pick is made by command id.
        mxtest::responder r({{modal_kind::popup_menu, "", "Expand Upto Levels", mxtest::run([&](HWND) {
                                  EXPECT_TRUE(mxtest::pick_menu(command)) << command;
                              })}});
        HTREEITEM item = tree.finditem(where, 0);
        ASSERT_NE(item, nullptr) << where;
        CRect rc;
        // The item is scrolled into view and its parents expanded first, since GetItemRect() fails
        // for an item that is not visible. TRUE asks for the rectangle of the text alone, so the
        // centre falls on the label.
        tree.EnsureVisible(item);
        tree.GetItemRect(item, &rc, TRUE);
        CPoint pt = rc.CenterPoint();
        // The menu handlers are given the point in screen coordinates, while the item's rectangle
        // is in the tree's client coordinates.
        tree.ClientToScreen(&pt);
        // The two dialogs declare ontreemenu() with different parameters. As the condition depends
        // on D, the branch that does not fit is never instantiated; a plain if would not compile
        // for either dialog.
        if constexpr (std::is_same_v<D, cplcdlg>)
            EXPECT_EQ(this->dlg->ontreemenu(which, pt), 1);
        else
            EXPECT_EQ(this->dlg->ontreemenu(pt), 1);
        mxtest::pump();
    }
};

// The helpers take the side as an argument, cplcdlg::kproducts or cplcdlg::klocations, so the same
// clicks and checks serve both pickers.
class PlcRoad : public prdroad<cplcdlg> {
protected:
    ctreectrl& tree(int which) { return dlg->picker(which).tree; }
    // The text is the whole label as the tree shows it, alias included: "Flat {Sheet}", not
    // "Flat".
    HTREEITEM item(int which, const char* text) { return tree(which).finditem(text, 0); }
    // Clicks the item's image, which is what changes a mark. With MK_CONTROL in mods the click
    // takes the whole branch under the item.
    void mark(int which, const char* text, UINT mods = 0) {
        fingovtest::clickicon(tree(which), item(which, text), mods);
    }
    std::string codes(const char* name) { return option(options(), name); }
    // Column 0's title of the side's selected list.
    std::string heading(int which) {
        char title[200] = "";
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT;
        col.pszText = title;
        col.cchTextMax = sizeof title;
        EXPECT_TRUE(dlg->picker(which).selected.GetColumn(0, &col));
        return title;
    }
    std::vector<std::pair<std::string, std::string>> posts() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& r : link.srv->requests())
            if (r.field("work") == "up" && r.field("type") == "query")
                if (const auto* p = r.part("filename")) out.emplace_back(p->filename, p->data);
        return out;
    }
    void recall(const std::string& options) {
        // Puts the verb and the two leading options in front, so a test names just the options it
        // is about. The temporary string lives until the call has returned, which is as long as
        // its c_str() is needed.
        dlg->recallcmd((std::string(cplcdlg::kverb) + " -l{o} -ol{x} " + options).c_str(), 1);
    }
};

constexpr char knothing[] =
    "To execute this query at least one Products/Services or Location should be selected.\nPlease select at "
    "least "
    "one Products/Services or Location and execute the query again. [13]";

TEST_F(PlcRoad, LoadsBothPickers) {
    EXPECT_NE(item(cplcdlg::kproducts, "Flat {Sheet}"), nullptr);
    EXPECT_NE(item(cplcdlg::kproducts, "Cement"), nullptr) << "an alias equal to the name is left out";
    // The flat list holds the items of every level, so its count equals the number of rows in the
    // master: six products here, five districts below.
    EXPECT_EQ(dlg->products.list.GetItemCount(), 6);
    EXPECT_NE(item(cplcdlg::klocations, "New Delhi"), nullptr);
    EXPECT_EQ(tree(cplcdlg::klocations).GetParentItem(item(cplcdlg::klocations, "Ludhiana")),
              item(cplcdlg::klocations, "Punjab"));
    EXPECT_EQ(dlg->locations.list.GetItemCount(), 5);
    EXPECT_STREQ(dlg->getclassname(), "plcdlg");
    EXPECT_EQ(dlg->outputkind, 'E');
}

TEST_F(PlcRoad, SendsTheCommandsUsersAskFor) {
    // The two sides show the three forms of a mark in one command: Steel with its branch gives
    // 01*, Delhi with its branch gives 0102*, and Ludhiana alone gives 010305. Ludhiana lies under
    // Punjab, so the Delhi branch does not cover it.
    mark(cplcdlg::kproducts, "Steel", MK_CONTROL);
    mark(cplcdlg::klocations, "Delhi", MK_CONTROL);
    mark(cplcdlg::klocations, "Ludhiana");
    press(cqdialog::knew);
    // The text is compared as a whole, so the order of the options and the empty spaces between
    // them count too. The template name plc.rcs is the one SetUp() stored in the output master for
    // this dialog's title.
    const std::string want =
        "QueryOnLocationOfPlants -l{o} -ol{x} -prdcodes{01*} -distcode{0102*|010305} -awstmpl{plc.rcs|1} "
        "-repeatcompinaws{0}";
    EXPECT_EQ(queued(), std::vector<std::string>{want});
    const auto p = posts();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].first, "qqueue.que");
    // The uploaded file frames the command between a DATA0 line and a DATA2 line, each ended by a
    // newline, the last one included.
    EXPECT_EQ(p[0].second, "DATA0\n" + want + "\nDATA2\n");

    // Nothing marked: refused for all companies, and for "Not" in OS.
    press(cplcdlg::kprdunselect);
    press(cplcdlg::klocunselect);
    press(cqdialog::kall);
    {
        // Each responder lives in its own block around one press, so the box it waits for can be
        // credited to that press alone.
        mxtest::responder r({{modal_kind::message_box, "", knothing, mxtest::answer(IDOK)}});
        press(cqdialog::knew);
    }
    press(cqdialog::kinos);
    {
        mxtest::responder r({{modal_kind::message_box, "", knothing, mxtest::answer(IDOK)}});
        press(cqdialog::knot);
    }
    // The count is still that of the first command, which shows that both refusals stopped before
    // anything was queued.
    EXPECT_EQ(queued().size(), 1u);
    // Under "Companies in OS" the other buttons pass with nothing marked.
    press(cqdialog::knew);
    ASSERT_EQ(queued().size(), 2u);
    // Joining the two values checks in one step that both are empty.
    EXPECT_EQ(option(queued().back(), kproductcodes) + option(queued().back(), kdistricts), "");
}

TEST_F(PlcRoad, CodeListsFollowTheMarks) {
    const int prd = cplcdlg::kproducts, loc = cplcdlg::klocations;
    // A child's code comes before its parent's, whatever the order of the clicks: Flat and then
    // Steel gives "0101|01". Steel gets no star there because Long is unmarked. Delhi and New
    // Delhi marked one by one do become "0102*", since New Delhi is all there is below Delhi.
    struct {
        int which;
        std::vector<std::pair<const char*, UINT>> clicks;  // item, MK_CONTROL for its branch
        const char* codes;
    } cases[] = {
        {prd, {{"Steel", MK_CONTROL}}, "01*"},
        {prd, {{"Steel", 0}}, "01"},
        {prd, {{"Flat {Sheet}", 0}, {"Long", 0}}, "0101|0102"},
        {prd, {{"Flat {Sheet}", 0}, {"Steel", 0}}, "0101|01"},
        {loc, {{"Delhi", MK_CONTROL}, {"Ludhiana", 0}}, "0102*|010305"},
        {loc, {{"New Delhi", 0}}, "010201"},
        {loc, {{"North", MK_CONTROL}}, "01*"},
        {loc, {{"Delhi", 0}, {"New Delhi", 0}}, "0102*"},
        {loc, {}, ""},
    };
    for (const auto& c : cases) {
        // Marks stay until they are cleared, so both sides are emptied to let a case see its own
        // clicks only.
        press(cplcdlg::kprdunselect);
        press(cplcdlg::klocunselect);
        for (const auto& [name, mods] : c.clicks) mark(c.which, name, mods);
        const std::string o = options();
        EXPECT_EQ(option(o, c.which == prd ? kproductcodes : kdistricts), c.codes) << o;
        // The side that was not clicked must stay empty, which would catch a mark that lands in
        // the wrong picker.
        EXPECT_EQ(option(o, c.which == prd ? kdistricts : kproductcodes), "") << o;
    }
}

// The products heading has no colon after the dialog's own marking and a
// colon after a click on a tree image, a double click or a resize; the
// locations heading always has one.
TEST_F(PlcRoad, HeadingsCountTheMarks) {
    EXPECT_EQ(heading(cplcdlg::kproducts), "Selected Products/Services: (0)");
    EXPECT_EQ(heading(cplcdlg::klocations), "Selected Location(s): (0)");
    mark(cplcdlg::kproducts, "Steel");
    EXPECT_EQ(heading(cplcdlg::kproducts), "Selected Products/Services: (1)");
    press(cplcdlg::kprdview);
    EXPECT_EQ(text(cplcdlg::kprdview), "Tree V&iew");
    clistctrl& flat = dlg->products.list;
    // A row of the flat list carries the handle of its tree item as its data, so the row for Long
    // is found through the tree and not by its position.
    const int row = flat.findbydata(
        static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(item(cplcdlg::kproducts, "Long"))));
    fingovtest::clickicon(flat, row);
    EXPECT_EQ(heading(cplcdlg::kproducts), "Selected Products/Services (2)");
    // Steel was marked first, yet Long's code leads: a child goes before its parent.
    EXPECT_EQ(codes(kproductcodes), "0102|01");
    // The double click is sent as the notification the selected list would send to its parent,
    // with the row in iItem. It takes the mark of row 0 away, so the count falls from 2 to 1.
    NMITEMACTIVATE dbl{};
    dbl.hdr.hwndFrom = dlg->products.selected.m_hWnd;
    dbl.hdr.idFrom = cplcdlg::kprdselected;
    dbl.hdr.code = NM_DBLCLK;
    dbl.iItem = 0;
    dlg->SendMessage(WM_NOTIFY, cplcdlg::kprdselected, reinterpret_cast<LPARAM>(&dbl));
    EXPECT_EQ(heading(cplcdlg::kproducts), "Selected Products/Services: (1)");
    mark(cplcdlg::klocations, "Delhi");
    EXPECT_EQ(heading(cplcdlg::klocations), "Selected Location(s): (1)");
    press(cplcdlg::klocunselect);
    EXPECT_EQ(heading(cplcdlg::klocations), "Selected Location(s): (0)");
}

TEST_F(PlcRoad, SpaceTogglesTheSelectedItemCtrlItsBranch) {
    ctreectrl& t = tree(cplcdlg::klocations);
    // Space acts on the tree's selected item, so Delhi has to be selected before the keys are
    // sent.
    t.SelectItem(item(cplcdlg::klocations, "Delhi"));
    const struct {
        UINT mods;
        const char* codes;
    } presses[] = {{0, "0102"}, {0, ""}, {MK_CONTROL, "0102*"}, {MK_CONTROL, ""}};
    for (const auto& p : presses) {
        ASSERT_TRUE(mxtest::press_key(t.m_hWnd, VK_SPACE, p.mods));
        mxtest::pump();
        EXPECT_EQ(codes(kdistricts), p.codes) << p.mods;
    }
    EXPECT_EQ(dlg->locations.selected.GetItemCount(), 0);
}

TEST_F(PlcRoad, RecallMarksTheCodesAndDescribes) {
    struct {
        const char* cmd;
        const char* prd;
        const char* dist;
        const char* desc;
    } cases[] = {
        {"-distcode{0102}", "", "0102", " for the specified District codes"},
        {"-prdcodes{01*} -distcode{0102*|010305}", "01*", "0102*|010305",
         " for the specified Product & District codes"},
        {"-prdcodes{0101|02} -distcode{}", "0101|02", "", " for the specified Product codes"},
        {"-prdcodes{} -distcode{}", "", "", ""},
    };
    for (const auto& c : cases) {
        // Cement is marked before each recall to show that a recall replaces the marks and does
        // not add to them. The first case names no product option at all and still expects the
        // products side to be empty.
        mark(cplcdlg::kproducts, "Cement");
        qdesc::start();
        recall(c.cmd);
        // The description is copied before stop() is called, so the checks below work on a text of
        // their own.
        const std::string desc = qdesc::text;
        qdesc::stop();
        const std::string o = options();
        EXPECT_EQ(option(o, kproductcodes), c.prd) << c.cmd;
        EXPECT_EQ(option(o, kdistricts), c.dist) << c.cmd;
        EXPECT_NE(desc.find(c.desc), std::string::npos) << desc;
        // Searching for an empty text succeeds in any string, so the check above proves nothing
        // for the last case. Here the absence of the phrase is tested instead.
        if (!*c.desc) {
            EXPECT_EQ(desc.find("for the specified"), std::string::npos) << desc;
        }
    }
    // A command built, cleared and recalled is built the same again.
    mark(cplcdlg::kproducts, "Energy", MK_CONTROL);
    mark(cplcdlg::kproducts, "Long");
    mark(cplcdlg::klocations, "Punjab", MK_CONTROL);
    mark(cplcdlg::klocations, "New Delhi");
    // The marks mix whole branches and single items on both sides, so the text that must come back
    // the same holds codes with and without a star.
    const std::string before = options();
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_EQ(option(options(), kproductcodes) + option(options(), kdistricts), "");
    recall(before);
    EXPECT_EQ(options(), before);
}

TEST_F(PlcRoad, NamedVerbsRecallAndDeleteRows) {
    // The "can" verbs answer 0 for yes and -1 for no. Nothing has been sent yet, so there is no
    // command to recall; the last line asks again after a query has gone out.
    EXPECT_EQ(cvu::cmd(dlg, "canrecall"), -1);
    EXPECT_EQ(cvu::cmd(dlg, "candelrows"), -1);
    mark(cplcdlg::kproducts, "Cement");
    mark(cplcdlg::kproducts, "Long");
    mark(cplcdlg::klocations, "Delhi");
    EXPECT_EQ(cvu::cmd(dlg, "candelrows"), -1) << "no row highlighted";
    clistctrl& sel = dlg->products.selected;
    // Row 0 is Cement, which was marked first. Deleting it leaves Long, hence the 0102 expected
    // below.
    sel.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(cvu::cmd(dlg, "candelrows"), 0);
    EXPECT_EQ(cvu::cmd(dlg, "delrows"), 0);
    EXPECT_EQ(codes(kproductcodes), "0102");
    EXPECT_EQ(codes(kdistricts), "0102") << "a list without a highlighted row keeps its marks";
    EXPECT_EQ(heading(cplcdlg::kproducts), "Selected Products/Services: (1)");
    press(cqdialog::knew);
    EXPECT_EQ(cvu::cmd(dlg, "canrecall"), 0);
}

TEST_F(PlcRoad, SearchFindsOrBeepsAndSays) {
    CWnd* button = dlg->GetDlgItem(cplcdlg::klocsearch);
    EXPECT_FALSE(button->IsWindowEnabled());
    EXPECT_FALSE(dlg->GetDlgItem(cplcdlg::kprdsearch)->IsWindowEnabled());
    settext(cplcdlg::klocsearchtext, "   ");
    EXPECT_FALSE(button->IsWindowEnabled()) << "blanks are no search";
    // The blanks around the word and the small letter do not matter: " ludh " finds Ludhiana by a
    // part of its name.
    settext(cplcdlg::klocsearchtext, " ludh ");
    EXPECT_TRUE(button->IsWindowEnabled());
    press(cplcdlg::klocsearch);
    EXPECT_EQ(tree(cplcdlg::klocations).GetSelectedItem(), item(cplcdlg::klocations, "Ludhiana"));
    {
        settext(cplcdlg::klocsearchtext, "Goa");
        mxtest::responder r({{modal_kind::message_box, "", "Search string not found", mxtest::answer(IDOK)}});
        press(cplcdlg::klocsearch);
    }
    EXPECT_EQ(mxtest::beeps(), (std::vector<UINT>{MB_ICONINFORMATION}));
    // After a search that found nothing the focus is in the text field, ready for another word.
    EXPECT_EQ(::GetFocus(), dlg->GetDlgItem(cplcdlg::klocsearchtext)->m_hWnd);
    // The product list view is searched by name.
    press(cplcdlg::kprdview);
    settext(cplcdlg::kprdsearchtext, "long");
    press(cplcdlg::kprdsearch);
    const int row = dlg->products.list.GetNextItem(-1, LVNI_SELECTED);
    ASSERT_GE(row, 0);
    char name[100];
    EXPECT_STREQ(dlg->products.list.getitemtext(name, row, 0), "Long");
}

// A dialog whose masters never came: both sides are empty pickers that
// every command, recall and the command text pass over.
TEST_F(PlcRoad, WithoutMastersBothSidesAreEmpty) {
    // This dialog is created directly on the view, beside the one SetUp() opened, and is given up
    // through release() at the end instead of delete.
    auto* bare = new cplcdlg;
    ASSERT_EQ(bare->create(view(), "Location of Plants|qddu"), 0);
    EXPECT_EQ(bare->products.manager(), nullptr);
    EXPECT_EQ(bare->locations.manager(), nullptr);
    EXPECT_EQ(bare->recallcmd("QueryOnLocationOfPlants -l{o} -ol{x} -prdcodes{01*} -distcode{0102}", 1), 0);
    // Calls that name a certain code or item answer -1 because there is nothing to find, while
    // recall, clearing and the menu commands still report success.
    EXPECT_EQ(bare->markcodes(cplcdlg::klocations, "0102"), -1);
    EXPECT_EQ(bare->toggleprd(nullptr, 1, 0), -1);
    EXPECT_EQ(bare->unmarkloc(), 0);
    for (UINT id : {32878u, 32887u, 33042u, 33051u, 32899u, 32983u, 32966u, 32991u})
        EXPECT_EQ(bare->onmenucommand(id), 1) << id;
    EXPECT_EQ(cvu::cmd(bare, "delrows"), 0);
    char buf[cqdialog::kcmdmax];
    ASSERT_EQ(bare->getoptions(buf, sizeof buf), 0);
    EXPECT_EQ(option(buf, kproductcodes) + option(buf, kdistricts), "");
    // Both options are written even when empty. option() cannot show this, as it returns "" for a
    // missing option too, so the raw text is searched.
    EXPECT_NE(std::string(buf).find(" -prdcodes{} -distcode{}"), std::string::npos) << buf;
    bare->release();
}

// Both pickers show their trees side by side: each tree's pane holds
// drawn item text, and the panes do not overlap.
TEST_F(PlcRoad, BothTreesAreDrawn) {
    mark(cplcdlg::kproducts, "Flat {Sheet}");
    mark(cplcdlg::klocations, "Ludhiana");
    const mxtest::image img = mxtest::grab(dlg->m_hWnd);
    ASSERT_GT(img.width, 0);
    CRect prd, loc;
    dlg->products.tree.GetWindowRect(&prd);
    dlg->locations.tree.GetWindowRect(&loc);
    // The window rectangles come in screen coordinates; they are turned into the dialog's client
    // coordinates, in which the grabbed picture is read.
    dlg->ScreenToClient(&prd);
    dlg->ScreenToClient(&loc);
    EXPECT_LT(loc.right, prd.left) << "locations on the left, apart";
    // Counts pixels whose three colour parts add up to less than 200 of a possible 765, which
    // takes in dark text and leaves out a light background. Two pixels on each edge are skipped so
    // that a border is not counted, and the loops stop at the picture's edge.
    auto dark = [&](const CRect& r) {
        int n = 0;
        for (int y = r.top + 2; y < r.bottom - 2 && y < img.height; ++y)
            for (int x = r.left + 2; x < r.right - 2 && x < img.width; ++x) {
                const COLORREF c = img.at(x, y);
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++n;
            }
        return n;
    };
    EXPECT_GT(dark(prd), 50);
    EXPECT_GT(dark(loc), 50);
}

// Eleven product groups of 99 short codes, nine of 99 codes of the fourth
// level (nine characters a code with its "|") and eleven states of 99
// districts: the entry limits and the length of a code list.
class PlcLimits : public PlcRoad {
protected:
    // Eleven groups of 99 give 1089 short codes, enough for the 1000 that must be refused, and
    // nine groups of 99 give 891 deep codes, enough for 889. Group numbers 21 to 29 keep the deep
    // codes apart from the short ones.
    std::vector<std::string> products() override {
        std::vector<std::string> rows;
        for (int g = 1; g <= 11; ++g) {
            rows.push_back(two(g) + "|Group " + two(g));
            for (int p = 1; p <= 99; ++p) rows.push_back(two(g) + two(p) + "|Product " + two(g) + two(p));
        }
        for (int g = 21; g <= 29; ++g) {
            // The three upper levels get rows of their own, so that each item of the fourth level
            // has its parents in the tree.
            rows.push_back(two(g) + "|Deep " + two(g));
            rows.push_back(two(g) + "01|Deep " + two(g) + "01");
            rows.push_back(two(g) + "0101|Deep " + two(g) + "0101");
            for (int p = 1; p <= 99; ++p)
                rows.push_back(two(g) + "0101" + two(p) + "|Item " + two(g) + two(p));
        }
        return rows;
    }
    std::vector<std::string> districts() override {
        std::vector<std::string> rows;
        for (int g = 1; g <= 11; ++g) {
            rows.push_back(two(g) + "|State " + two(g));
            for (int p = 1; p <= 99; ++p) rows.push_back(two(g) + two(p) + "|District " + two(g) + two(p));
        }
        return rows;
    }
    // The first n short (or deep) codes, "|"-joined.
    static std::string firstcodes(int n, int deep) {
        std::string codes;
        // Codes run through a group before the next one starts: i = 98 gives 0199 and i = 99 gives
        // 0201, or 22010101 for deep codes. The order is that of the tree, so the result can be
        // compared directly with the list the dialog builds.
        for (int i = 0; i < n; ++i)
            codes += (i ? "|" : "") + (deep ? two(21 + i / 99) + "0101" : two(i / 99 + 1)) + two(i % 99 + 1);
        return codes;
    }
};

TEST_F(PlcLimits, EntriesAndListLengthUpToTheLimitGo) {
    // The cases part the two limits. 1000 short codes take 1000 * 5 - 1 = 4999 characters, so the
    // number of entries stops them and not the length. 889 deep codes are fewer than 999 entries
    // but take 889 * 9 - 1 = 8000 characters, so there it is the length.
    struct {
        const char* option;
        int count;
        int deep;
        int code;  // the query message, 0 when the command goes
        const char* arg;
    } cases[] = {
        {kproductcodes, 999, 0, 0, ""}, {kproductcodes, 1000, 0, 14, "Products/Services"},
        {kdistricts, 999, 0, 0, ""},    {kdistricts, 1000, 0, 14, "Location"},
        {kproductcodes, 888, 1, 0, ""},  // 7991 characters
        {kproductcodes, 889, 1, 8, ""},  // 8000: never sent cut
    };
    for (const auto& c : cases) {
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        const std::string codes = firstcodes(c.count, c.deep);
        MX_STRING_WARNINGS_ON
        recall(std::string("-") + c.option + "{" + codes + "}");
        // This compares addresses, not text; it works because the table holds the constant
        // kdistricts itself.
        cplcdlg::cside& side = dlg->picker(c.option == kdistricts ? cplcdlg::klocations : cplcdlg::kproducts);
        ASSERT_EQ(side.selected.GetItemCount(), c.count) << "every recalled code is marked";
        // The queue keeps growing over the cases, so each case is measured against the count just
        // before its own press.
        const std::size_t before = queued().size();
        if (c.code) {
            mxtest::responder r({cofix::querybox(c.code, c.arg)});
            press(cqdialog::knew);
        } else {
            press(cqdialog::knew);
        }
        ASSERT_EQ(queued().size(), before + (c.code ? 0 : 1)) << c.option << " " << c.count;
        if (!c.code) {
            // A command at the limit must carry its whole list, so the queued codes are compared
            // with the recalled ones to the last character.
            EXPECT_EQ(option(queued().back(), c.option), codes);
        }
    }
}

// One three-level branch under the two dialogs' menus: the energy dialog
// counts "Select Level" from the clicked item, this one from the top of
// its branch; the other commands agree.
const std::vector<std::string> klevelproducts{"01|Steel",  "0101|Flat", "010101|Sheet", "010102|Coil",
                                              "0102|Long", "02|Cement", "0201|Grey"};
// All commands are picked on Flat. For "Select Level 2" the energy dialog takes Flat as level 1
// and marks its children Sheet and Coil, while this dialog takes Steel as level 1 and marks Flat
// and Long. Level 3 therefore finds nothing below Flat in the energy dialog, but Sheet and Coil
// here.
const struct {
    UINT command;
    const char* pen;
    const char* plc;
} klevelcases[] = {
    {32878, "010101|010102", "0101|0102"},        // Select Level 2
    {32881, "", "010101|010102"},                 // Select Level 3
    {33042, "010101|010102", "010101|010102"},    // 2 or Last
    {33051, "010101|010102", "010101|010102"},    // Last
    {32887, "01|02", "01|02"},                    // Select All Levels 1
    {32889, "0101|0102|0201", "0101|0102|0201"},  // Select All Levels 2
    {32899, "0101|0102", "0101|0102"},            // Select All Siblings
};

class PenLevelsSide : public prdroad<cpendlg> {
protected:
    std::vector<std::string> products() override { return klevelproducts; }
};

class PlcLevelsSide : public PlcRoad {
protected:
    std::vector<std::string> products() override { return klevelproducts; }
};

TEST_F(PenLevelsSide, SelectLevelCountsFromTheItem) {
    for (const auto& c : klevelcases) {
        // Clears the marks of the case before, so the codes read afterwards come from one menu
        // command.
        press(cpendlg::kunselect);
        treemenu(dlg->picker.tree, "Flat {Sheet}", c.command);
        EXPECT_EQ(option(options(), kproductcodes), c.pen) << c.command;
    }
}

TEST_F(PlcLevelsSide, SelectLevelCountsFromTheBranchTop) {
    for (const auto& c : klevelcases) {
        press(cplcdlg::kprdunselect);
        // The label is still "Flat {Sheet}" although Sheet is now also a product of its own: the
        // alias master from SetUp() stays in use when products() is overridden.
        treemenu(dlg->products.tree, "Flat {Sheet}", c.command, cplcdlg::kproducts);
        EXPECT_EQ(codes(kproductcodes), c.plc) << c.command;
        EXPECT_EQ(codes(kdistricts), "") << "the other side is left alone";
    }
    // The location tree: Select Level 2 on New Delhi marks its branch's
    // depth 1; the flat list's menu holds only "Unselect All".
    treemenu(tree(cplcdlg::klocations), "New Delhi", 32878, cplcdlg::klocations);
    // New Delhi's branch starts at North (01), so level 2 is Delhi and Punjab, although the menu
    // was opened one level further down.
    EXPECT_EQ(codes(kdistricts), "0102|0103");
    EXPECT_EQ(heading(cplcdlg::klocations), "Selected Location(s): (2)");
    // Switches the locations side to its flat list, so that the menu is opened over the list's
    // first row. Its command must reach the marks made through the tree.
    press(cplcdlg::klocview);
    clistctrl& flat = dlg->locations.list;
    mxtest::responder r({{modal_kind::popup_menu, "", "Unselect All",
                          mxtest::run([&](HWND) { EXPECT_TRUE(mxtest::pick_menu(32991)); })}});
    CRect rc;
    ASSERT_TRUE(flat.GetItemRect(0, &rc, LVIR_BOUNDS));
    CPoint pt = rc.CenterPoint();
    flat.ClientToScreen(&pt);
    EXPECT_EQ(dlg->onlistmenu(cplcdlg::klocations, pt), 1);
    mxtest::pump();
    EXPECT_EQ(codes(kdistricts), "");
    // The last command in the table was "Select All Siblings", which left Flat and Long marked;
    // clearing the locations must not touch them.
    EXPECT_EQ(codes(kproductcodes), "0101|0102") << "the last case's marks stay";
}

}  // namespace
