// "Check Availability" of the annual dialog as a conversation with the
// stand-in: the command uploaded, the status asked behind the progress
// window (Abort pressed on cue), the result record read and its sheets
// handed to the display sheet service.
#include <algorithm>
#include <string>
#include <vector>

#include "availfix.h"

namespace {

using availfix::availroad;
using availfix::kchecking;
using availfix::ktrack;
using availfix::status;
using availfix::windows;

using AggAvail = availroad<caggfindlg>;

// The requests of a check whose first status reply ends the polling: the command goes up, the
// status is asked once, then the result record and the sheets it names are fetched.
const std::vector<std::string> kfullrun = {"ug runchkavl", "ug chkavlqtstatus",
                                           "gd aggchkavbl aggchkavbl.txt", "gd rcs s1,s2"};
TEST_F(AggAvail, FinishedAtTheFirstStatus) {
    windows w;
    statuses({status("DONE")});
    record(availfix::kresult);
    // "Financial Statement Availability" (1024) is checked from the start.
    sets();
    // Pressing the button takes the whole path, so the command text below is built from the state
    // of the dialog's controls.
    this->press(caggfindlg::kcheck);
    EXPECT_EQ(sent("runchkavl"),
              "QueryOnFinanceDataAvailability  -l{o} -ol{x} -indcode{0102*} -ownercodes{} -yrwise{all_year} "
              "-refyear{202203 - 202403} -nrollingyr{2} -ncommonyr{0} -mergco{0} -method{recordwise} "
              "-currency{INR} -shadowmnth{1} -pullingmnth{0}\n");
    EXPECT_EQ(trace(), kfullrun);
    // A status of DONE ends the polling in the round that asked for it.
    EXPECT_EQ(dlg->pollrounds, 1);
    EXPECT_EQ(sent("chkavlqtstatus"), ktrack) << "the tracking file goes back as it came";
    EXPECT_EQ(sentname("runchkavl"), "chkavlcmd.txt");
    // The first sheet name is loaded as the main one and the remaining name goes to setconstrcs,
    // after the earlier ones have been cleared.
    EXPECT_EQ(sheet.calls,
              (std::vector<std::string>{"newdisplay", "clearconstrcs", "setconstrcs s2", "loadcmd rcs,s1",
                                        "settitle Financial Statement Availability", "show"}));
    // The progress window's first line between the rounds.
    const auto first = std::find(w.lines.begin(), w.lines.end(), "Processing your query. Please Wait...");
    EXPECT_LT(first, std::find(w.lines.begin(), w.lines.end(), kchecking));
    ASSERT_FALSE(w.lines.empty());
    EXPECT_EQ(w.lines.back(), "Processing your query. Please Wait...");
    EXPECT_FALSE(::IsWindow(windows::progress)) << "the progress window is gone";
    EXPECT_TRUE(::IsWindowEnabled(frame->m_hWnd)) << "the main window is given back";
}

TEST_F(AggAvail, IndicatorAvailability) {
    statuses({status("DONE")});
    record(availfix::kresult);
    sets();
    this->indicators();
    // The chosen kind changes three things: the command gains -expr and -exprhead, the method
    // becomes indicatorwise and the sheet gets another title. The requests stay the same.
    this->radio(*dlg, caggfindlg::kindavail);
    this->press(caggfindlg::kcheck);
    EXPECT_EQ(
        sent("runchkavl"),
        "QueryOnFinanceDataAvailability  -l{o} -ol{x} -indcode{0102*} -ownercodes{} -yrwise{all_year} "
        "-expr{} -exprhead{sales$Sales$$$Rs. Cr} -refyear{202203 - 202403} -nrollingyr{2} -ncommonyr{0} "
        "-mergco{0} -method{indicatorwise} -currency{INR} -shadowmnth{1} -pullingmnth{0}\n");
    EXPECT_EQ(trace(), kfullrun);
    EXPECT_NE(std::find(sheet.calls.begin(), sheet.calls.end(), "settitle Indicator Availability"),
              sheet.calls.end());
}

TEST_F(AggAvail, PollingTable) {
    // The status is asked in round 1 and then every 99 rounds, so two replies that keep the check
    // waiting lead to requests in rounds 1, 100 and 199. An error text ends the wait even while
    // the status is RUNNING. That text contains "%s" to show that it is not used as a format.
    const struct {
        const char* what;
        std::vector<std::string> statuses;
        std::vector<mxtest::expect> boxes;
        int rc;
        int rounds;
        std::vector<std::string> requests;
    } cases[] = {
        {"RUNNING, then done: a status request every 99 rounds",
         {status("RUNNING"), status("RUNNING"), status("ok")},
         {},
         0,
         199,
         {"ug runchkavl", "ug chkavlqtstatus", "ug chkavlqtstatus", "ug chkavlqtstatus",
          "gd aggchkavbl aggchkavbl.txt", "gd rcs s1,s2"}},
        {"RUNNING with an error text: ended, the text shown as it stands, the result still fetched",
         {status("RUNNING", "Stage 2 failed at 100%s")},
         {aggfix::box("Stage 2 failed at 100%s")},
         0,
         1,
         kfullrun},
        {"replies without a section change nothing",
         {"no section here\\n", "DATA0\\nstatus=RUNNING\\n", status("DONE")},
         {},
         0,
         199,
         {"ug runchkavl", "ug chkavlqtstatus", "ug chkavlqtstatus", "ug chkavlqtstatus",
          "gd aggchkavbl aggchkavbl.txt", "gd rcs s1,s2"}},
    };
    sets();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        windows w;
        statuses(c.statuses);
        record(availfix::kresult);
        // A responder is set up only for rows that expect a message box.
        if (c.boxes.empty()) {
            EXPECT_EQ(dlg->checkavail(), c.rc);
        } else {
            mxtest::responder r({c.boxes[0]});
            EXPECT_EQ(dlg->checkavail(), c.rc);
        }
        EXPECT_EQ(dlg->pollrounds, c.rounds);
        EXPECT_EQ(trace(), c.requests);
        // The rules of this row have to go, or its replies could answer the requests of the next
        // one.
        link.srv->clear_rules();
    }
}

TEST_F(AggAvail, StatusRequestFails) {
    windows w;
    rules("rule\nfield type chkavlqtstatus\nstatus 404\n");
    EXPECT_EQ(check(), -1);
    // The failure stays in view for the rest of the 99 rounds.
    EXPECT_EQ(dlg->pollrounds, 99);
    EXPECT_NE(std::find(w.lines.begin(), w.lines.end(), "Failed to process request!"), w.lines.end());
    EXPECT_EQ(trace(), (std::vector<std::string>{"ug runchkavl", "ug chkavlqtstatus"}))
        << "no result fetched";
    EXPECT_TRUE(sheet.calls.empty());
}

TEST_F(AggAvail, AbortAcceptedAsksTheStatusAtOnce) {
    windows w;
    // Abort is pressed when the kchecking line shows up in the progress window.
    w.abortat(kchecking, 1);
    statuses({status("RUNNING"), status("DONE")});
    record(availfix::kresult);
    // An aborted check returns -1 and fetches no result, although the last status is DONE and a
    // record is ready.
    EXPECT_EQ(check(), -1);
    // The second round asks again, not the hundredth.
    EXPECT_EQ(dlg->pollrounds, 2);
    EXPECT_EQ(trace(), (std::vector<std::string>{"ug runchkavl", "ug chkavlqtstatus", "sd  avabrt",
                                                 "ug chkavlqtstatus"}));
    // The abort has to reach the server's side too, not just appear among the requests sent.
    EXPECT_EQ(link.srv->brain().client_data(), (std::vector<std::string>{"avabrt"}));
    EXPECT_NE(std::find(w.lines.begin(), w.lines.end(), "ABORTING 'QueryOnFinanceDataAvailability'..."),
              w.lines.end());
    EXPECT_EQ(w.messages, (std::vector<std::string>{"Check Availability Query Aborted Successfully!"}));
    EXPECT_TRUE(sheet.calls.empty());
}

TEST_F(AggAvail, FourRefusedAbortsEndTheCheck) {
    windows w;
    w.abortat(kchecking, 1);
    statuses({status("RUNNING")});
    // This reply refuses the abort, so the check keeps running and the abort is sent again in the
    // next round.
    ASSERT_TRUE(
        link.srv->add_rules_text("rule\nfield guide avabrt\nbody DATA0\\nSTATUS=FAILED\\nDATA2\\n\n"));
    {
        mxtest::responder r({aggfix::box("Failed to abort Query!!")});
        EXPECT_EQ(check(), -5);
    }
    // Four rounds carry four aborts but only one status request: a refused abort does not bring
    // the status forward as an accepted one does.
    EXPECT_EQ(dlg->pollrounds, 4);
    EXPECT_EQ(trace(), (std::vector<std::string>{"ug runchkavl", "ug chkavlqtstatus", "sd  avabrt",
                                                 "sd  avabrt", "sd  avabrt", "sd  avabrt"}));
    // The success message must not appear when the query could not be aborted.
    EXPECT_TRUE(w.messages.empty());
}

TEST_F(AggAvail, ResultRecordMessages) {
    // The return value covers the conversation, not the outcome of the query: NOTOK still gives 0
    // and its sheets are shown after the message. In the records C++ takes one level of
    // backslashes and the rule text another, so "one\\\\ntwo" reaches the file as a backslash and
    // an n, which the dialog shows as a line break.
    const struct {
        const char* what;
        const char* record;
        std::vector<mxtest::expect> boxes;
        std::vector<std::string> calls;
    } cases[] = {
        {"two records: the second counts, its message with a line break",
         "SOCU\\ncommand=a\\ncmdwork=-datasheet{x|y|zz}\\nstatus=NOTOK\\nerrormsg=old\\nEOCU\\n"
         "SOCU\\ncommand=b\\ncmdwork=-datasheet{a|b|s1}\\ncmdwork=-datasheet{q|q|zz}\\nstatus=RUNNING\\n"
         "status=notok\\nerrormsg=one\\\\ntwo\\nEOCU\\n",
         {aggfix::box("one\ntwo")},
         {"newdisplay", "clearconstrcs", "loadcmd rcs,s1", "settitle Financial Statement Availability",
          "show"}},
        {"another status shows nothing", "SOCU\\nstatus=PROCESSING\\nerrormsg=busy\\nEOCU\\n", {}, {}},
        {"OK without a message shows nothing", "SOCU\\nstatus=OK\\nEOCU\\n", {}, {}},
    };
    sets();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The sheet service outlives each row, so its log is emptied before the next check.
        sheet.calls.clear();
        statuses({status("DONE")});
        record(c.record);
        if (c.boxes.empty()) {
            EXPECT_EQ(dlg->checkavail(), 0);
        } else {
            mxtest::responder r({c.boxes[0]});
            EXPECT_EQ(dlg->checkavail(), 0);
        }
        // A second check hides and closes the shown sheet first.
        std::vector<std::string> calls = sheet.calls;
        if (!calls.empty() && calls.front() != "newdisplay") calls.erase(calls.begin(), calls.begin() + 2);
        EXPECT_EQ(calls, c.calls);
        link.srv->clear_rules();
    }
}

TEST_F(AggAvail, ResultFileMissingAfterADownload) {
    // An empty answer writes no file: the download succeeds but leaves no
    // result record.
    statuses({status("DONE")});
    // A rule without a body is what makes the answer empty.
    ASSERT_TRUE(link.srv->add_rules_text("rule\nfield type aggchkavbl\n"));
    mxtest::responder r(
        {{mx::modal_kind::message_box, "Network Error!",
          "Stage status could not be retrieved due to Network problems. Please close case and try "
          "again later!",
          mxtest::answer(IDOK)}});
    // The missing record is reported in the message box only; the check itself still returns 0.
    EXPECT_EQ(check(), 0);
    EXPECT_TRUE(sheet.calls.empty());
}

TEST_F(AggAvail, WorkTexts) {
    // Sheets come from -datasheet alone, and in it from the third item of each group of three, so
    // -outdata neither adds a name nor causes a request. One name that is not a plain file name
    // rejects the whole list: in the last row s1 is not fetched either.
    const struct {
        const char* work;
        std::vector<std::string> requests;
        std::vector<std::string> calls;
    } cases[] = {
        {"-datasheet{a|b|s1}",
         {"gd rcs s1"},
         {"clearconstrcs", "loadcmd rcs,s1", "settitle Financial Statement Availability", "show"}},
        {"-outdata{o|p|s2} -datasheet{a|b|s1|c|d|s2}",
         {"gd rcs s1,s2"},
         {"clearconstrcs", "setconstrcs s2", "loadcmd rcs,s1", "settitle Financial Statement Availability",
          "show"}},
        {"-outdata{o|p|s1}", {}, {}},
        // Names become local paths: only plain file names pass.
        {"-datasheet{a|b|../x}", {}, {}},
        {"-datasheet{a|b|s1|c|d|/etc/passwd}", {}, {}},
    };
    // The sheet's title follows the checked kind, and this test calls showavail directly without
    // the usual setup through sets().
    dlg->CheckDlgButton(caggfindlg::kstmtavail, BST_CHECKED);
    // The sheet window is made once, for the first result.
    sheet.visible = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.work);
        // The requests of the previous row are dropped so that trace() shows this row alone.
        link.srv->clear();
        sheet.calls.clear();
        dlg->showavail(c.work);
        EXPECT_EQ(trace(), c.requests);
        std::vector<std::string> calls = sheet.calls;
        // Only the first row that shows a sheet creates the window; removing that call lets all
        // rows share one form of expectation.
        if (!calls.empty() && calls.front() == "newdisplay") calls.erase(calls.begin());
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(AggAvail, CommandFileThatCannotBeWritten) {
    // An earlier check's tracking file is gone before the upload, so a
    // failed upload leaves nothing to poll.
    const std::string tracking = std::string(glob.tmpdir) + "/trkfinquery.txt";
    // The old file is planted so that its absence after the failed upload proves the removal.
    link.work.write("tmp/trkfinquery.txt", "OLD TRACK\n");
    rules("rule\nfield type runchkavl\nstatus 404\n");
    EXPECT_NE(check(), 0);
    EXPECT_FALSE(uitest::exists(tracking));
    // One request in the trace means that the failed upload was not followed by a status request.
    EXPECT_EQ(trace(), (std::vector<std::string>{"ug runchkavl"}));

    // Without a writable temporary folder nothing is sent at all.
    char saved[cglob::kfolder];
    // The folder is global state that other tests use too, so it is saved here and put back below,
    // before the last check.
    strncpyz(saved, glob.tmpdir);
    // This folder is named but not created, which makes writing the command file fail.
    const std::string gone = link.work.file("gone");
    strncpyz(glob.tmpdir, gone.c_str());
    // The upload from the first half is cleared, so the empty trace at the end speaks for this
    // half only.
    link.srv->clear();
    {
        mxtest::responder r({aggfix::box("Cannot save file to [" + gone + "]\nDoes not have write access.")});
        EXPECT_EQ(dlg->checkavail(), -1);
    }
    strncpyz(glob.tmpdir, saved);
    EXPECT_TRUE(trace().empty());
}

}  // namespace
