// The group dialogs end to end: each opened as a click on its navigator
// row opens it (the listing dialog through a query kind the test adds),
// its masters fetched from the stand-in at the first load, the choices
// made by user simulation, the command queued, posted and recorded by the
// stand-in; "recall" after "clearall" picks the same entities again.
#include <string>
#include <vector>

#include "fixture.h"
#include "groupq/incdlg.h"
#include "groupq/lstdlg.h"
#include "groupq/owndlg.h"
#include "triggerrec.h"

namespace {

// The dialog class is the only thing that varies between the three fixtures. Since the base
// depends on D, its members need "this->" in here, while the tests derive from a concrete Road and
// can call them plainly.
template <class D>
class Road : public groupqfix::road<D> {
protected:
    void SetUp() override {
        // The masters are put before begin(). No row is opened here, because the listing test must
        // first add its query kind.
        groupqfix::road<D>::SetUp();
        this->putmasters();
        this->begin();
    }
    // The send files the stand-in received.
    std::vector<std::string> posts() const {
        std::vector<std::string> out;
        // Other requests are passed over: only an upload of type "query" that carries a "filename"
        // part counts, and its data is kept in request order.
        for (const auto& r : this->link.srv->requests())
            if (r.field("work") == "up" && r.field("type") == "query")
                if (const auto* p = r.part("filename")) out.push_back(p->data);
        return out;
    }
    void send() {
        // Both helpers are locals, so they last for this one press and are gone before a test
        // reads the queue.
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        this->press(cqdialog::knew);
    }
};

using OwnRoad = Road<cowndlg>;
using LstRoad = Road<clstdlg>;
using IncRoad = Road<cincdlg>;

using groupqfix::marked;

TEST_F(OwnRoad, PickedGroupsReachTheQueue) {
    openrow("Ownership Classification", 1);
    ctreectrl& t = dlg->picker.tree;
    groupqfix::clickicon(t, t.finditem("Indian Promoters", 0));
    // With Ctrl the click takes the whole subtree, so Mutual Funds and Equity Funds together
    // become "0201*". The plain click on Institutions marks that item alone and gives
    // 020000000000.
    groupqfix::clickicon(t, t.finditem("Mutual Funds", 0), MK_CONTROL);
    groupqfix::clickicon(t, t.finditem("Institutions", 0));
    send();
    const std::string cmd =
        "QueryOnOwnerShip -l{o} -ol{x} -ownercodes{010100000000|0201*|020000000000}  -awstmpl{sheet.rcs|1} "
        "-refyear{L} -showall{0} -repeatcompinaws{0}";
    ASSERT_EQ(queued(), std::vector<std::string>{cmd});
    ASSERT_EQ(posts().size(), 1u);
    EXPECT_EQ(posts()[0], "DATA0\n" + cmd + "\nDATA2\n");
    // The marks are read in tree order, while the codes in the command keep the order of the
    // clicks, so Institutions comes before Mutual Funds here and after it there.
    const std::string picks = "Indian Promoters,Institutions,Mutual Funds,Equity Funds";
    EXPECT_EQ(marked(t), picks);
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    // Checked empty first, so that the marks found after "recall" can't be leftovers.
    EXPECT_EQ(marked(t), "");
    EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
    EXPECT_EQ(marked(t), picks);
}

TEST_F(OwnRoad, ChangeVerbLeavesShowAllOut) {
    openrow("Ownership Classification", 1);
    press(cowndlg::kverbchange);
    ctreectrl& t = dlg->picker.tree;
    groupqfix::clickicon(t, t.finditem("Foreign Promoters", 0));
    send();
    // Only -showall is missing compared with the ownership verb; -repeatcompinaws is still
    // written.
    EXPECT_EQ(queued(),
              std::vector<std::string>{"QueryOnChangeInOwnerShip -l{o} -ol{x} "
                                       "-ownercodes{010200000000}  -awstmpl{sheet.rcs|1} -refyear{L} "
                                       "-repeatcompinaws{0}"});
}

TEST_F(LstRoad, TickedGroupsAndTheNse) {
    ASSERT_GE(groupqfix::addkind("Listing Classification", "-lstmast{|masters~mrlst.dt}"), 0);
    openrow("Listing Classification", 0);
    // Plain clicks add up. The two BSE rows share one comma list, A,T, while NSE becomes a flag of
    // its own.
    for (const char* name : {"BSE A Group", "BSE T Group", "NSE"})
        groupqfix::clickicon(dlg->list, dlg->list.findbytext(name));
    send();
    EXPECT_EQ(queued(), std::vector<std::string>{
                            "QueryOnListingGroups -l{o} -ol{x} -bseflag{A,T} -nse{1} -awstmpl{sheet.rcs|1}"});
}

TEST_F(IncRoad, YearsTyped) {
    openrow("Year of Incorporation", 1);
    ASSERT_TRUE(mxtest::type_text(dlg->GetDlgItem(cincdlg::kfrom)->m_hWnd, "1990"));
    ASSERT_TRUE(mxtest::type_text(dlg->GetDlgItem(cincdlg::kto)->m_hWnd, "2000"));
    send();
    EXPECT_EQ(queued(),
              std::vector<std::string>{
                  "QueryOnIncorporationYear -l{o} -ol{x} -incorpyr{1990,2000} -awstmpl{sheet.rcs|1}"});
}

TEST_F(IncRoad, AgeGroupsMarked) {
    openrow("Year of Incorporation", 1);
    // This switches the verb to QueryOnAgeCode, and the marked rows' codes are joined by "|" in
    // place of a year range.
    press(cincdlg::kages);
    for (const char* name : {"Up to 5 years", "Above 25 years"})
        groupqfix::clickicon(dlg->list, dlg->list.findbytext(name));
    send();
    EXPECT_EQ(queued(), std::vector<std::string>{
                            "QueryOnAgeCode -l{o} -ol{x} -agecode{0401|0403} -awstmpl{sheet.rcs|1}"});
}

TEST_F(IncRoad, TextOutputWithFromOnly) {
    openrow("Year of Incorporation", 1);
    choosetype(2);
    ASSERT_TRUE(mxtest::type_text(dlg->GetDlgItem(cqdialog::kdumpfile)->m_hWnd, "out"));
    ASSERT_TRUE(mxtest::type_text(dlg->GetDlgItem(cincdlg::kfrom)->m_hWnd, "1990"));
    send();
    // The empty end year keeps its comma, giving {1990,}.
    EXPECT_EQ(queued(), std::vector<std::string>{"QueryOnIncorporationYear -l{o} -ol{x} -dumpfile{out} "
                                                 "-incorpyr{1990,} -awstmpl{text.txt|2}"});
}

}  // namespace
