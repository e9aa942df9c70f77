// The query dialogs' host services as the main window fills them: the
// ribbon boxes selected by text (and a recalled command's currency,
// exchange and annualise reaching the ribbon and the global state), the
// query category shown, the query kinds' descriptions and master lists,
// the state file, and the output view pending until its subsystem lands.
#include <algorithm>
#include <iterator>
#include <string>

#include "core/cglob.h"
#include "dlogfile.h"
#include "mainwnd/querykinds.h"
#include "mainwndtest.h"
#include "query/cqdialog.h"
#include "win32/files.h"

namespace {

using mwtest::MainWndTest;

CMFCRibbonComboBox* box(cmainfrm* frame, UINT id) {
    return DYNAMIC_DOWNCAST(CMFCRibbonComboBox, frame->findelement(id, -1));
}

// The currency table and the current currency and exchange, put back when
// the test ends.
struct savedcurrencies {
    cglob::ccurrency table[cglob::kcurrencies];
    cglob::ccurrency current = glob.curcurrency;
    cglob::cexchange exchange = glob.curexchange;
    savedcurrencies() { std::copy(std::begin(glob.currencies), std::end(glob.currencies), table); }
    ~savedcurrencies() {
        std::copy(std::begin(table), std::end(table), glob.currencies);
        glob.curcurrency = current;
        glob.curexchange = exchange;
    }
};

// Two currencies in the table and in the query tab's currency box.
void fillcurrencies(cmainfrm* frame) {
    const cglob::ccurrency rows[] = {{"INR", "Indian Rupee"}, {"USD", "US Dollar"}};
    for (auto& c : glob.currencies) c = {};
    CMFCRibbonComboBox* cur = box(frame, kcurrencybox);
    ASSERT_NE(cur, nullptr);
    cur->RemoveAllItems();
    for (int i = 0; i < 2; ++i) {
        glob.currencies[i] = rows[i];
        cur->AddItem(rows[i].name, static_cast<DWORD_PTR>(i));
    }
}

// Exchange is the main window's own command: picked in the ribbon's box,
// it becomes the current exchange on the frame's route, without the
// application mapping it.
TEST_F(MainWndTest, ExchangeCommand) {
    savedcurrencies saved;
    auto* ex = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, frame->getribbon()->FindByID(32830, FALSE));
    ASSERT_NE(ex, nullptr);
    if (ex->GetCount() == 0) {
        ex->AddItem("BSE");
        ex->AddItem("NSE");
    }
    ex->SelectItem("NSE");
    frame->SendMessage(WM_COMMAND, 32830);
    EXPECT_EQ(glob.curexchange.number, 1);
    EXPECT_STREQ(glob.curexchange.name, "NSE");
}

TEST_F(MainWndTest, HostSelectsInTheRibbonBoxes) {
    savedcurrencies saved;
    fillcurrencies(frame);
    ASSERT_NE(qdhost.selectbox, nullptr);
    struct row {
        unsigned id;
        const char* text;
        int at;   // the answer
        int sel;  // the box's selection afterwards
    };
    const row rows[] = {
        {kexchangebox, "NSE", 1, 1},    {kexchangebox, "bse", 0, 0},       {kexchangebox, "LSE", -1, 0},
        {kexchangebox, nullptr, -1, 0}, {kcurrencybox, "US Dollar", 1, 1}, {kcurrencybox, "Euro", -1, 1},
        {12345, "NSE", -1, -2},
    };
    for (const row& r : rows) {
        EXPECT_EQ(qdhost.selectbox(r.id, r.text), r.at) << r.id << " " << (r.text ? r.text : "(null)");
        if (r.sel != -2) {
            EXPECT_EQ(box(frame, r.id)->GetCurSel(), r.sel) << r.id;
        }
    }
}

// A recalled command's common options reach the ribbon and the global
// state through the host (the dialog needs no window for them).
TEST_F(MainWndTest, RecallSetsCurrencyExchangeAndAnnualise) {
    savedcurrencies saved;
    fillcurrencies(frame);
    glob.curcurrency = glob.currencies[0];
    glob.curexchange = {};
    glob.annualise = 0;
    cqdialog dlg(0);
    EXPECT_EQ(dlg.recallcmd("QueryOnTest -currency{usd} -exchange{NSE} -annualise{1}", 2), 0);
    EXPECT_STREQ(glob.curcurrency.id, "USD");
    EXPECT_EQ(box(frame, kcurrencybox)->GetCurSel(), 1);
    EXPECT_STREQ(glob.curexchange.name, "NSE");
    EXPECT_EQ(box(frame, kexchangebox)->GetCurSel(), 1);
    EXPECT_EQ(glob.annualise, 1);
    EXPECT_STREQ(frame->findelement(32822, glob.catquery)->GetText(), "Annualise ON");
    // An unknown currency and an exchange the box does not list leave both.
    EXPECT_EQ(dlg.recallcmd("QueryOnTest -currency{XYZ} -exchange{LSE} -annualise{0}", 2), 0);
    EXPECT_STREQ(glob.curcurrency.id, "USD");
    EXPECT_STREQ(glob.curexchange.name, "NSE");
    EXPECT_EQ(glob.annualise, 0);
    EXPECT_STREQ(frame->findelement(32822, glob.catquery)->GetText(), "Annualise OFF");
}

TEST_F(MainWndTest, HostShowsTheQueryCategory) {
    cmfcribbonbar* bar = frame->getribbon();
    bar->showcategory(glob.catquery, FALSE);
    ASSERT_FALSE(bar->GetCategory(glob.catquery)->IsVisible());
    ASSERT_NE(qdhost.showquerycategory, nullptr);
    qdhost.showquerycategory();
    EXPECT_TRUE(bar->GetCategory(glob.catquery)->IsVisible());
}

TEST_F(MainWndTest, HostAnswersTheQueryKinds) {
    const queryrow rows[] = {
        {"Companies and Sets", "Address", nullptr, "Company Address", "-a{|masters~a.dt}"},
        {"Companies and Sets", "Silent", nullptr, "", ""}};
    for (const queryrow& r : rows) ASSERT_EQ(qkinds::append(r, 0, r.group), 0);
    struct row {
        int index;
        const char* description;  // null: none
        const char* masters;
    };
    const row table[] = {{0, "Company Address", "-a{|masters~a.dt}"},
                         {1, nullptr, ""},
                         {-1, nullptr, nullptr},
                         {2, nullptr, nullptr}};
    for (const row& r : table) {
        const char* d = qdhost.kinddescription(r.index);
        const char* m = qdhost.kindmasters(r.index);
        EXPECT_STREQ(d, r.description) << r.index;
        EXPECT_STREQ(m, r.masters) << r.index;
    }
}

TEST_F(MainWndTest, HostReadsTheStateFile) {
    char path[cwinappex::kpath];
    app.stapath(path, sizeof path);
    const std::string payload = std::string("state") + '\xDE' + "hist";
    std::FILE* f = win32::fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "@QueryOnTest|%zu|%s\n", payload.size(), payload.c_str());
    std::fclose(f);
    char buf[100];
    EXPECT_EQ(qdhost.getsta("queryontest", buf, sizeof buf, nullptr), 0);
    EXPECT_EQ(std::string(buf), payload);
    EXPECT_EQ(qdhost.loadsta(buf, sizeof buf, "QueryOnTest", nullptr, "history"), 0);
    EXPECT_STREQ(buf, "hist");
    EXPECT_EQ(qdhost.getsta("QueryOnOther", buf, sizeof buf, nullptr), -1);
    EXPECT_EQ(qdhost.datehelp, &yearhelpdlg);
}

// Until the output subsystem gives the application its output template,
// the output view is null and the debug log says so once.
TEST_F(MainWndTest, OutputViewPendsWithoutItsTemplate) {
    ASSERT_EQ(app.outputtemplate(), nullptr);
    mxtest::DlogFile log;
    EXPECT_EQ(qdhost.outputview(), nullptr);
    EXPECT_EQ(qdhost.outputview(), nullptr);
    const std::string text = log.text();
    const std::size_t at = text.find("pending: outputview");
    EXPECT_NE(at, std::string::npos) << text;
    EXPECT_EQ(text.find("pending: outputview", at + 1), std::string::npos) << text;
}

}  // namespace
