// "Call Transcripts" end to end in the main frame: it has no row in the
// navigator, so it is made as the client's other openers make it, through
// the factory by its title with the query view as parent; its output type
// from the stand-in, the command queued and recorded byte for byte.
#include <memory>
#include <string>
#include <vector>

#include "cofix.h"
#include "fingov/ctrnsdlg.h"
#include "triggerrec.h"

namespace {

struct CtrnsRoad : cofix::road<cctrnsdlg> {
    using base = cofix::road<cctrnsdlg>;
    void SetUp() override {
        base::SetUp();
        cctrnsdlg::history.clear();
        put("masters/masters/qoutput.dt",
            "!!schemasize nrec 1 ndx 1 ncol 8 nseg 2 nssp 800 ntyp 4\n"
            "!!schema |qoutput|qoutput_name string l60|qoutput_num si|qoutput_type string l20|qoutput_guide "
            "string l80|qoutput_filename string l40|qoutput_type_code string l10|qoutput_otinfo string l40|"
            "qoutput_defdumpfile string l40|*qoutpk2 qoutput_name qoutput_num\n"
            "!!datasize 1\n"
            "!!specline |qoutput_name|qoutput_num|qoutput_type|qoutput_guide|qoutput_filename|"
            "qoutput_type_code|qoutput_otinfo|qoutput_defdumpfile\n"
            "!!dataline |Call Transcripts|1|Output Sheet of Extracts|ROW~Cos|ctrcos.rcs|OSX||\n");
        start();
        // In front of the main frame's stand-ins, as the factory's own entry.
        savedhead = rtcqd;
        entry = std::make_unique<trtc<cctrnsdlg>>(&rtcqd, cctrnsdlg::ktitle);
        cvu::cv* out = nullptr;
        ASSERT_EQ(rtccreate(rtcqd, cctrnsdlg::ktitle, &out, view(), "Call Transcripts|qddu"), 0);
        dlg = dynamic_cast<cctrnsdlg*>(out);
        ASSERT_NE(dlg, nullptr);
        dlg->ShowWindow(SW_SHOW);
        triggerrec::ticker ticker;
        ASSERT_EQ(dlg->activate(1), 0);
        loading = ticker.lines;
        ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, cqdialog::kloadtimer));
        ASSERT_EQ(dlg->mastersloaded(), 1);
    }
    std::vector<std::string> loading;  // the ticker lines of the first load
    void TearDown() override {
        base::TearDown();
        cctrnsdlg::history.clear();
    }
    std::vector<std::string> posts() const {
        std::vector<std::string> out;
        for (const auto& r : link.srv->requests())
            if (r.field("work") == "up" && r.field("type") == "query")
                if (const auto* p = r.part("filename")) out.push_back(p->data);
        return out;
    }
    // The button pressed: the command (trimmed in the queue) is recorded
    // whole; "clearall", "recall" and the button again send it once more.
    void sends(UINT button, const std::string& cmd) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        const std::size_t before = queued().size();
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, button));
        ASSERT_EQ(queued().size(), before + 1);
        EXPECT_EQ(queued().back(), cmd.substr(0, cmd.find_last_not_of(' ') + 1));
        ASSERT_FALSE(posts().empty());
        EXPECT_EQ(posts().back(), "DATA0\n" + cmd + "\nDATA2\n");
        EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
        EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, button));
        ASSERT_EQ(queued().size(), before + 2);
        EXPECT_EQ(posts().back(), "DATA0\n" + cmd + "\nDATA2\n");
    }
};

// Opened by its title alone, it takes no other query's record: no masters
// of its own, its title for its name.
TEST_F(CtrnsRoad, OpensWithoutANavigatorRecord) {
    EXPECT_EQ(dlg->getkindindex(), -1);
    EXPECT_STREQ(dlg->kindmasters(), "");
    EXPECT_STREQ(dlg->getitemname(), "Call Transcripts");
    EXPECT_EQ(loading, std::vector<std::string>{
                           "Please wait as 'Call Transcripts' query trigger loads...|-1|#505CD3"});
}

TEST_F(CtrnsRoad, NewForAllCompanies) { sends(cqdialog::knew, "CallTranscripts -l{o} -ol{x}-outyear{L} "); }

TEST_F(CtrnsRoad, NewMergedWithTheSheet) {
    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::kinos));
    dlg->dates.SetWindowText("LO2");
    sends(cqdialog::knew, "CallTranscripts -merge{1} -l{o} -ol{x}-outyear{LO2} ");
    EXPECT_EQ(dlg->IsDlgButtonChecked(cqdialog::kinos), BST_CHECKED);
}

}  // namespace
