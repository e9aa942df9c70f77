// "Select Companies in Pre-defined Sets": the sets picked reach the queue
// from the navigator's row, the companies of a set named from the shared
// company master, the refusal of an empty choice, the description phrases
// of a recall and the chosen-sets verbs.
#include <string>
#include <vector>

#include "core/appobjects.h"
#include "fixture.h"
#include "groupq/lssdlg.h"
#include "indfix.h"
#include "query/qdesc.h"
#include "triggerrec.h"

namespace {

constexpr char ktitle[] = "Select Companies in Pre-defined Sets";

class Lss : public groupqfix::road<clssdlg> {
protected:
    // The set master the dialog reads.
    virtual std::string setmaster() { return groupqfix::indproj(true, true); }
    void SetUp() override {
        road::SetUp();
        putmasters();
        put("masters/masters/qoutput.dt", groupqfix::indqoutput());
        put("masters/masters/indproj.dt", setmaster());
        put("masters/masters/cobkgrd.dt", groupqfix::cobkgrd());
        put("userfiles/usersets/f1/myset.psu", ";My set\n1234\n");
        begin();
        openrow(ktitle, 1);
    }
    void TearDown() override {
        delete commaster;
        commaster = nullptr;
        road::TearDown();
    }
    HTREEITEM maker(const char* text) { return dlg->makertree.finditem(text, 0); }
    HTREEITEM user(const char* text) { return dlg->usertree.finditem(text, 0); }
    void send() {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        press(cqdialog::knew);
    }
};

TEST_F(Lss, ChosenSetsReachTheQueue) {
    groupqfix::clickicon(dlg->makertree, maker("Chemicals"));
    groupqfix::clickicon(dlg->usertree, user("myset.psu"));
    send();
    groupqfix::clickicon(dlg->makertree, maker("Chemicals"));
    send();
    EXPECT_EQ(queued(),
              (std::vector<std::string>{"SelectCompaniesByClassification -l{o} -ol{x} -zantsets{0101} "
                                        "-usersets{usersets/f1/myset.psu}",
                                        "SelectCompaniesByClassification -l{o} -ol{x} -zantsets{} "
                                        "-usersets{usersets/f1/myset.psu}"}));
}

TEST_F(Lss, NothingChosenIsRefused) {
    {
        mxtest::responder r({groupqfix::box(6, clssdlg::kword)});
        send();
    }
    EXPECT_TRUE(queued().empty());
}

// Lines holding ";" and codes the company master does not know add no row.
TEST_F(Lss, SetCompaniesNamedFromTheCompanyMaster) {
    const std::string path = link.work.write("chem.psc", ";Chemicals\n1234\n9999\n5678 \n;1234\n");
    dlg->showcompanies(path.c_str());
    EXPECT_EQ(groupqfix::column(dlg->companylist, 0), (std::vector<std::string>{"ABC LTD", "XYZ LTD"}));
    EXPECT_EQ(groupqfix::column(dlg->companylist, 1), (std::vector<std::string>{"1234", "5678 "}));
    char label[100] = "";
    dlg->GetDlgItemText(csdialog::kcount, label, sizeof label);
    EXPECT_STREQ(label, "No. of Companies: 2");
}

TEST_F(Lss, RecallChecksTheSetsAndDescribesThem) {
    const struct {
        const char* options;
        const char* phrase;
    } cases[] = {
        {"-zantsets{0101} -usersets{usersets/f1/myset.psu}", " for the selected zant sets and user sets"},
        {"-zantsets{0101} -usersets{}", " for the selected zant sets"},
        {"-zantsets{} -usersets{usersets/f1/myset.psu}", " for the selected user sets"},
        {"-zantsets{} -usersets{}", ""},
    };
    for (const auto& c : cases) {
        const std::string cmd = std::string("SelectCompaniesByClassification -l{o} -ol{x} ") + c.options;
        dlg->clearall();
        qdesc::start();
        EXPECT_EQ(dlg->recallcmd(cmd.c_str(), 1), 0);
        const std::string text = qdesc::text;
        qdesc::stop();
        EXPECT_TRUE(text.size() >= std::string(c.phrase).size() &&
                    text.compare(text.size() - std::string(c.phrase).size(), std::string::npos, c.phrase) ==
                        0)
            << c.options << ": " << text;
        char opts[2000] = "";
        EXPECT_EQ(dlg->getoptions(opts, sizeof opts), 0);
        EXPECT_STREQ(opts, c.options);
    }
}

TEST_F(Lss, ChosenSetsVerbs) {
    EXPECT_EQ(cvu::cmd(dlg, "candelrows"), -1);
    groupqfix::clickicon(dlg->makertree, maker("Chemicals"));
    ASSERT_EQ(dlg->sellist.GetItemCount(), 1);
    EXPECT_EQ(cvu::cmd(dlg, "candelrows"), -1);
    dlg->sellist.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(cvu::cmd(dlg, "candelrows"), 0);
    EXPECT_EQ(cvu::cmd(dlg, "delrows"), 0);
    EXPECT_EQ(dlg->sellist.GetItemCount(), 0);
    EXPECT_EQ(cvu::cmd(dlg, "ongo"), 0);
}

// A set master as the demo's: codes of the level format's 16 characters in
// a wider column (they do not fill it), and sets whose codes are not
// numbers in the level format (the maker's "S01"), at the top of the tree.
class LssOtherCodes : public Lss {
protected:
    std::string setmaster() override {
        return groupqfix::master(
            "indproj", "indprk1", "industry_gp_code",
            {"industry_gp_code string l20", "industry_name string l60", "has_co string l2"},
            {"0100000000000000|Manufacturing|Y", "0101000000000000|Chemicals|Y", "0102000000000000|Steel|Y",
             "S01|Steel|Y", "S02|Cement|N"});
    }
    // The top item labelled text (the industry "Steel" is not at the top).
    HTREEITEM top(const char* text) {
        for (HTREEITEM i = dlg->makertree.GetRootItem(); i; i = dlg->makertree.GetNextSiblingItem(i)) {
            char label[200] = "";
            dlg->makertree.getitemtext(label, i);
            if (std::string(label) == text) return i;
        }
        return nullptr;
    }
};

// Either kind is sent by its code, and a recall ticks it again; a set the
// master marks as holding no companies cannot be ticked.
TEST_F(LssOtherCodes, SetsAreSentAndRecalledByTheirCodes) {
    ASSERT_NE(top("Steel"), nullptr);
    ASSERT_NE(top("Cement"), nullptr);
    groupqfix::clickicon(dlg->makertree, top("Steel"));
    groupqfix::clickicon(dlg->makertree, top("Cement"));
    send();
    groupqfix::clickicon(dlg->makertree, maker("Chemicals"));
    send();
    EXPECT_EQ(queued(), (std::vector<std::string>{
                            "SelectCompaniesByClassification -l{o} -ol{x} -zantsets{S01} -usersets{}",
                            "SelectCompaniesByClassification -l{o} -ol{x} -zantsets{0101|S01} -usersets{}"}));
    const struct {
        const char* sets;
        std::vector<std::string> rows;
    } recalls[] = {
        {"S01", {"Steel"}},
        {"0102", {"Steel"}},
        {"0101|S01", {"Chemicals", "Steel"}},
        {"0102000000000000", {"Steel"}},
    };
    for (const auto& r : recalls) {
        dlg->clearall();
        ASSERT_EQ(dlg->sellist.GetItemCount(), 0);
        const std::string cmd =
            std::string("SelectCompaniesByClassification -l{o} -ol{x} -zantsets{") + r.sets + "} -usersets{}";
        EXPECT_EQ(dlg->recallcmd(cmd.c_str(), 1), 0);
        EXPECT_EQ(groupqfix::column(dlg->sellist, 0), r.rows) << r.sets;
        char opts[2000] = "";
        EXPECT_EQ(dlg->getoptions(opts, sizeof opts), 0);
        EXPECT_NE(std::string(opts), "-zantsets{} -usersets{}") << r.sets;
    }
}

// A value longer than the dialog's room is left out whole.
TEST_F(Lss, OverlongRecalledSetsSkipped) {
    const std::string cmd = "SelectCompaniesByClassification -zantsets{" + std::string(25000, '1') +
                            "} -usersets{usersets/f1/myset.psu}";
    EXPECT_EQ(dlg->recallcmd(cmd.c_str(), 1), 0);
    char opts[2000] = "";
    EXPECT_EQ(dlg->getoptions(opts, sizeof opts), 0);
    EXPECT_STREQ(opts, "-zantsets{} -usersets{usersets/f1/myset.psu}");
}

}  // namespace
