#pragma once
// The company-information suites' fixtures, built small and in code:
//  - data masters ("!!schema" texts: string columns, one index on the
//    first column) and the output master "qoutput.dt" from its rows;
//  - the scrambled list files (".fld") the server keeps, written through
//    cfenc;
//  - the small masters of the address and capital expenditure suites;
//  - road: the end-to-end harness of a query dialog in the main frame
//    (navigator, query view, a logged-in user on the stand-in, the query
//    queue set up, currency "INR", annualise off), whose files a suite
//    puts before the server starts;
//  - indroad: road for the tabbed indicator dialogs, with the user's
//    macro folder, the current exchange and a command sent twice, and
//    the templates master, query message boxes and grid clicks and typing
//    those suites share.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "core/cglob.h"
#include "core/rtc.h"
#include "expr/cfenc.h"
#include "grid/core/gxdefs.h"
#include "mainwnd/cqdview.h"
#include "mainwndtest.h"
#include "query/cqdialog.h"
#include "query/cqmngr.h"
#include "query/showqueryerr.h"
#include "streams/cfd.h"
#include "support/testkit.h"
#include "textutil/strings.h"
#include "triggerrec.h"
#include "uitest.h"
#include "unzip/unzip.h"

namespace cofix {

// A data master: every column a string of up to 60 characters, the index
// index on the first column, one "!!dataline" per row ("|"-joined cells).
inline std::string master(const std::string& table, const std::string& index,
                          const std::vector<std::string>& cols, const std::vector<std::string>& rows) {
    std::string schema = "|" + table;
    std::string spec;
    for (const auto& c : cols) {
        schema += "|" + c + " string l60";
        spec += "|" + c;
    }
    schema += "|*" + index + " " + cols.front();
    std::string s =
        "!!schemasize nrec 1 ndx 1 ncol " + std::to_string(cols.size()) + " nseg 1 nssp 800 ntyp 2\n";
    s += "!!schema " + schema + "\n!!datasize " + std::to_string(rows.size()) + "\n!!specline " + spec + "\n";
    for (const auto& r : rows) s += "!!dataline |" + r + "\n";
    return s;
}

// One output type of a query kind in "qoutput.dt".
struct outtype {
    std::string kind;  // the navigator title
    int number;
    std::string type;  // "OSC", "TXT", "WS", ...
    std::string file;  // the worksheet template, "addcos.rcs"
    std::string dumpfile;
};

inline std::string qoutput(const std::vector<outtype>& types) {
    std::string s =
        "!!schemasize nrec 1 ndx 1 ncol 8 nseg 2 nssp 800 ntyp 4\n"
        "!!schema |qoutput|qoutput_name string l60|qoutput_num si|qoutput_type string l20|qoutput_guide "
        "string "
        "l80|qoutput_filename string l40|qoutput_type_code string l10|qoutput_otinfo string l40|"
        "qoutput_defdumpfile string l40|*qoutpk2 qoutput_name qoutput_num\n"
        "!!datasize " +
        std::to_string(types.size()) +
        "\n"
        "!!specline |qoutput_name|qoutput_num|qoutput_type|qoutput_guide|qoutput_filename|qoutput_type_code|"
        "qoutput_otinfo|qoutput_defdumpfile\n";
    for (const auto& t : types)
        s += "!!dataline |" + t.kind + "|" + std::to_string(t.number) + "|" + t.type + "|ROW~Cos|" + t.file +
             "|" + t.type + "|i" + std::to_string(t.number) + "|" + t.dumpfile + "\n";
    return s;
}

// A list file as the server keeps it: scrambled. True when written.
inline bool writefld(const std::string& path, const std::string& text) {
    cab::cfd f;
    if (f.fopen(path.c_str(), "wb") != 0) return false;
    cfenc e(&f);
    e.write(text.data(), static_cast<int>(text.size()));
    f.close();
    return true;
}

// A "mac" list of selectable rows: code, name, unit.
inline std::string maclist(const std::vector<std::vector<std::string>>& rows) {
    std::string s = "##_REM_##=2,2,3\n##_PROPERTY_##=mac|\n";
    for (const auto& r : rows) s += r[0] + "|" + r[1] + "|" + r[2] + "|||x|-isfloat{1}\n";
    return s;
}

// The district master: 07 DELHI (0705 NEW DELHI), 27 MAHARASHTRA (2701
// MUMBAI, 2702 PUNE), 33 TAMIL NADU without districts.
inline std::string districts() {
    return master(
        "mrdist", "mrdistcd", {"district_code", "district_name"},
        {"07|DELHI", "0705|NEW DELHI", "27|MAHARASHTRA", "2701|MUMBAI", "2702|PUNE", "33|TAMIL NADU"});
}

// The industry master: 01 Manufacturing (0101 Cement, 0102 Steel), 02
// Services (0201 Banking).
inline std::string industries() {
    return master("indproj", "indprk1", {"industry_gp_code", "industry_name"},
                  {"01|Manufacturing", "0101|Cement", "0102|Steel", "02|Services", "0201|Banking"});
}

// The server link's fixture as a part of the main frame's.
struct linkpart : uitest::LinkUi {
    void TestBody() override {}
    using LinkUi::fix;
    using LinkUi::login;
    using LinkUi::logout;
    using LinkUi::SetUp;
    using LinkUi::srv;
    using LinkUi::startserver;
    using LinkUi::TearDown;
    using LinkUi::work;
};

// A query dialog of kind D opened in the main frame. A suite's SetUp puts
// its server files (put, putfld) and then calls start().
template <class D>
class road : public mwtest::MainWndTest {
protected:
    linkpart link;
    std::string user;
    char saveduser[cglob::kfolder] = {};
    char savedvocab[cglob::kfolder] = {};
    cglob::ccurrency savedcur = glob.curcurrency;
    D* dlg = nullptr;
    // The main frame's suites register stand-in dialogs under some titles
    // ("Address"): D's own entry goes in front of them while the test runs.
    crtc* savedhead = nullptr;
    std::unique_ptr<trtc<D>> entry;

    void SetUp() override {
        MainWndTest::SetUp();
        link.SetUp();
        win32::unzip_register();
        const std::string masters = link.work.file("masters"), dozivuv = link.work.file("dozivuv");
        user = link.work.file("user");
        ::mkdir(dozivuv.c_str(), 0700);
        ::mkdir(user.c_str(), 0700);
        strncpyz(saveduser, glob.userdir);
        strncpyz(glob.userdir, user.c_str());
        strncpyz(glob.dozivuvdir, dozivuv.c_str());
        glob.foldermap.clear();
        glob.foldermap.putst("/masters", masters.c_str());
        glob.foldermap.putst("/dozivuv", dozivuv.c_str());
        link.fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        // The date vocabularies the date checks look words up in (the
        // compiler hands them the statement end ";" too).
        strncpyz(savedvocab, glob.vocabpath);
        strncpyz(glob.vocabpath,
                 link.work.write("vocab.ini", "[YRVocab]\n|;|,|-\n[YOVocab]\n|;|,|-\n").c_str());
    }
    // A file of the server's ("masters/masters/x.dt", "masters/dozivuv/y.fld").
    void put(const std::string& name, const std::string& text) { uitest::put(link.fix, name, text); }
    void putfld(const std::string& name, const std::string& text) {
        ASSERT_TRUE(writefld(uitest::put(link.fix, name, ""), text));
    }
    // The server started, the user logged in, the queue ready.
    void start() {
        link.startserver();
        link.login();
        resetoutput();
        cqdialog::successms = 0;
        strncpyz(glob.curcurrency.id, "INR");
        strncpyz(glob.curcurrency.name, "Indian Rupee");
        glob.annualise = 0;
        glob.planmode = 0;
        ASSERT_EQ(getqmngr().init(), 0);
        ASSERT_NE(openquery(), nullptr);
    }
    void TearDown() override {
        // The view keeps its dialogs until the client ends: freed here.
        if (dlg) dlg->release();
        if (entry) rtcqd = savedhead;
        getqmngr().reset();
        strncpyz(glob.userdir, saveduser);
        strncpyz(glob.vocabpath, savedvocab);
        glob.curcurrency = savedcur;
        glob.planmode = 0;
        glob.foldermap.clear();
        resetoutput();
        link.logout();
        link.TearDown();
        MainWndTest::TearDown();
    }
    static void resetoutput() {
        delete cqdialog::outputmaster;
        cqdialog::outputmaster = nullptr;
        cqdialog::outputloaded = 0;
    }
    // The dialog the query view made for the title.
    D* find() {
        for (CWnd* w = view()->GetWindow(GW_CHILD); w; w = w->GetWindow(GW_HWNDNEXT))
            if (auto* d = dynamic_cast<D*>(w)) return d;
        return nullptr;
    }
    // Opened from the navigator's view by its title, first-loaded.
    void open(const char* title) {
        savedhead = rtcqd;
        entry = std::make_unique<trtc<D>>(&rtcqd, title);
        ASSERT_EQ(view()->showquery(title), 0);
        dlg = find();
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, cqdialog::kloadtimer));
        ASSERT_EQ(dlg->mastersloaded(), 1);
    }
    std::vector<std::string> queued() const {
        std::vector<std::string> out;
        for (const auto& rec : link.srv->brain().queue()) out.push_back(rec.command);
        return out;
    }
};

// The templates master "zanttmpl.dt" with one template row
// ("01|Prices|stk|stk01": code, description, name, file).
inline std::string templates(const std::string& row) {
    return "!!schemasize nrec 1 ndx 1 ncol 4 nseg 1 nssp 400 ntyp 2\n"
           "!!schema |zanttmk|template_code string l20|template_description string l60|template_name string "
           "l20|"
           "template_filename string l40|*zanttmk1 template_code\n"
           "!!datasize 1\n"
           "!!specline |template_code|template_description|template_name|template_filename\n"
           "!!dataline |" +
           row + "\n";
}

// The message box of query message code with arg, answered OK.
inline mxtest::expect querybox(int code, const char* arg) {
    char text[2000];
    queryerrtext(text, code, arg);
    return {mx::modal_kind::message_box, "", text, mxtest::answer(IDOK)};
}

// Query message 31: no indicator selected.
inline constexpr char kmsg31[] =
    "To execute this query at least one indicator should be selected.\nPlease select one or more indicators "
    "and execute the query again. [31]";

// text typed into the grid's cell r, c and entered.
template <class G>
void typecell(G& grid, ROWCOL r, ROWCOL c, const char* text) {
    ASSERT_TRUE(grid.SetCurrentCell(r, c));
    ASSERT_TRUE(mxtest::type_text(grid.m_hWnd, text));
    ASSERT_TRUE(mxtest::press_key(grid.m_hWnd, VK_RETURN));
}

// A click in the middle of the grid's cell r, c: true when it was made.
template <class G>
bool clickcell(G& grid, ROWCOL r, ROWCOL c) {
    RECT rc{};
    return grid.GetCellRect(r, c, &rc) &&
           mxtest::click_at(grid.m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
}

// road for a tabbed indicator dialog D: SetUp points the user's macro
// folder at "<user>/usermac" (made); a suite then puts its files and
// calls begin(). TearDown restores the folder and the current exchange.
template <class D>
class indroad : public road<D> {
protected:
    cglob::cexchange savedexchange = glob.curexchange;
    char savedmac[cglob::kfolder] = {};

    void SetUp() override {
        road<D>::SetUp();
        strncpyz(savedmac, glob.usermacdir);
        strncpyz(glob.usermacdir, (this->user + "/usermac").c_str());
        ::mkdir(glob.usermacdir, 0700);
    }
    void TearDown() override {
        glob.curexchange = savedexchange;
        strncpyz(glob.usermacdir, savedmac);
        road<D>::TearDown();
    }
    // The first exchange current, the server started, D opened by its title.
    void begin() {
        glob.curexchange = cglob::exchanges[0];
        this->start();
        this->open(D::ktitle);
    }
    // The button sends cmd; "clearall", "recall" and the button again send
    // it once more.
    void sends(UINT button, const std::string& cmd) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        const std::size_t before = this->queued().size();
        ASSERT_TRUE(mxtest::click(this->dlg->m_hWnd, button));
        ASSERT_EQ(this->queued().size(), before + 1);
        EXPECT_EQ(this->queued().back(), cmd);
        EXPECT_EQ(cvu::cmd(this->dlg, "clearall"), 0);
        EXPECT_EQ(cvu::cmd(this->dlg, "recall"), 0);
        ASSERT_TRUE(mxtest::click(this->dlg->m_hWnd, button));
        ASSERT_EQ(this->queued().size(), before + 2);
        EXPECT_EQ(this->queued().back(), cmd);
    }
};

}  // namespace cofix
