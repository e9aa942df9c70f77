// The query dialog base on a test leaf whose template carries the base's
// controls at the places of the lower band: the factory and the life of a
// dialog, the first load on timer 50000, Enter and Escape, the verbs, the
// output-option buttons for every kind, domain and output class, the
// command head and common options, the date messages, recall with the
// description mode, paste, disableopt, clearall and the dump-file name;
// the base's own press in its three forms and the leaves' date combos.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/clistctrl.h"
#include "core/cmsgdlg.h"
#include "core/rtc.h"
#include "core/svc/svcplanner.h"
#include "core/svc/svcserver.h"
#include "frame/cycombo.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/observe.h"
#include "query/cqdialog.h"
#include "dlgtest.h"
#include "query/cqmngr.h"
#include "triggerrec.h"
#include "uitest.h"
#include "rcs/clipboard.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

namespace {

constexpr DWORD kqdchild = WS_CHILD | WS_VISIBLE;
// Shared by the template table and the constructors of the test leaves; they must agree, or the
// leaf has no template to be built from.
constexpr int kqdidd = 9950;
// The base's controls (the lower band of a query dialog), in dialog units.
const mx::dlg_item kqditems[] = {
    {"ComboBox", kqdchild | CBS_DROPDOWN, 0, cqdialog::kqueryon, "", 7, 40, 125, 50, nullptr, 0, 0},
    {"ComboBox", kqdchild | CBS_DROPDOWN, 0, cqdialog::koutdates, "", 7, 65, 125, 50, nullptr, 0, 0},
    {"Button", kqdchild | BS_PUSHBUTTON, 0, cqdialog::kdatehelp, "?", 136, 40, 16, 12, nullptr, 0, 0},
    {"Button", kqdchild | BS_AUTORADIOBUTTON | WS_GROUP, 0, cqdialog::kall, "All Companies", 160, 31, 105, 10,
     nullptr, 0, 0},
    {"Button", kqdchild | BS_AUTORADIOBUTTON, 0, cqdialog::kinos, "Companies in OS", 160, 44, 105, 10,
     nullptr, 0, 0},
    {"Static", kqdchild, 0, cqdialog::kdumplabel, "Filename :", 160, 61, 60, 8, nullptr, 0, 0},
    {"Edit", kqdchild | WS_BORDER | ES_AUTOHSCROLL, 0, cqdialog::kdumpfile, "", 160, 71, 105, 12, nullptr, 0,
     0},
    {"GXWND", kqdchild | WS_BORDER, 0, cqdialog::kgrid, "", 273, 28, 287, 59, nullptr, 0, 0},
    {"Button", kqdchild | BS_AUTOCHECKBOX, 0, cqdialog::ksortfriendly, "Sort friendly", 160, 86, 80, 10,
     nullptr, 0, 0},
    {"Button", kqdchild | BS_PUSHBUTTON, 0, cqdialog::kor, "A&dd : Add to Current List", 567, 46, 116, 13,
     nullptr, 0, 0},
    {"Button", kqdchild | BS_PUSHBUTTON, 0, cqdialog::knew, "&New : Create New List", 567, 60, 116, 13,
     nullptr, 0, 0},
    {"Button", kqdchild | BS_PUSHBUTTON, 0, cqdialog::kreplace, "Repla&ce:Replace current OS/AWS", 567, 74,
     116, 13, nullptr, 0, 0},
    {"Button", kqdchild | BS_PUSHBUTTON, 0, cqdialog::kand, "&And : Keep Common", 567, 46, 116, 13, nullptr,
     0, 0},
    {"Button", kqdchild | BS_PUSHBUTTON, 0, cqdialog::kaddcol, "A&dd data to OSC", 567, 60, 116, 13, nullptr,
     0, 0},
    {"Button", kqdchild | BS_PUSHBUTTON, 0, cqdialog::knot, "N&ot : Remove from Current List", 567, 74, 116,
     13, nullptr, 0, 0},
};
// Three pairs of buttons share a place in the template: kor with kand at y 46, knew with kaddcol
// at 60, kreplace with knot at 74. Which of them are seen, and where knew goes, is left to
// layoutoutputopts. The item count comes from sizeof, so a new control needs no second change
// here.
const mx::dlg_template kqddialogs[] = {
    {kqdidd, "Test Query", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 700, 100, false, "MS Sans Serif", 8,
     true, kqditems, sizeof kqditems / sizeof kqditems[0]},
};
const mx::resource_set kqdset = {"qdtest", nullptr, 0, kqddialogs, 1, nullptr, 0};

// The test leaf: the output class is set by the test; execute builds the
// command as the leaves do and keeps it.
class qdleaf : public cqdialog {
public:
    // cmdname is the verb: buildcmd puts it at the head of a command, and paste compares the
    // clipboard's first word with it.
    qdleaf() : cqdialog(kqdidd) { strncpyz(cmdname, "QueryOnTest"); }
    // While this is empty getseltype falls back to the base, which answers from the grid. Tests of
    // the grid therefore leave or make it empty, and tests of the buttons and commands fill it.
    char cls[20] = "";
    std::string built;
    int getseltype(char* buf, int size) override {
        if (!cls[0]) return cqdialog::getseltype(buf, size);
        if (buf && size > 0) strncpyz(buf, cls, size);
        return 1;
    }
    // Keeps the command in built and sends nothing. If the head or the options fail it answers -1
    // before built is touched, so built still holds the last good command. The blank between the
    // two is added here because the base's getoptions starts with its option and not with a blank.
    int execute(const char* code) override {
        char head[200] = "", opts[20000] = "";
        if (buildcmd(head, sizeof head, code) != 0) return -1;
        if (getoptions(opts, sizeof opts) != 0) return -1;
        built = std::string(head) + " " + opts;
        return 0;
    }
    const char* getclassname() override { return "leaf"; }
};
// A leaf whose creation fails after the window was made.
class failing : public cqdialog {
public:
    failing() : cqdialog(kqdidd) {}
    // Any answer other than 0 refuses the creation. The 7 is there to be recognised when rtccreate
    // passes it on.
    int oncreated(const char*) override { return 7; }
};
// These objects register the leaves under their names before main runs. The name is the key
// rtccreate looks for, which is separate from the name given to the new dialog in its last
// argument.
trtc<qdleaf> regleaf(&rtcqd, "Test Query");
trtc<failing> regfailing(&rtcqd, "Failing Query");

// Each test gets a fresh, shown dialog. Several values the tests change are static or global, such
// as outputloaded, outputmaster, the hook in qdhost and glob, so a new dialog alone does not undo
// them.
class QueryDialog : public ::testing::Test {
protected:
    dlgtest::sets res;
    qdleaf* dlg = nullptr;
    void SetUp() override {
        // Has to come before rtccreate, since the dialog is built from the template in this set.
        mx::add_resource_set(&kqdset);
        cqdialog::successms = 0;
        cvu::cv* out = nullptr;
        ASSERT_EQ(rtccreate(rtcqd, "Test Query", &out, nullptr, "Test Query|qddu"), 0);
        // rtccreate hands back the common base pointer; the cast gives null if another class was
        // registered under the name.
        dlg = dynamic_cast<qdleaf*>(out);
        ASSERT_NE(dlg, nullptr);
        dlg->ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        // gtest runs TearDown even after a fatal failure in SetUp, so dlg may still be null here.
        if (dlg) dlg->release();
        // The description text and its position are static, so the mode is ended after each test
        // and does not reach the next one.
        qdesc::stop();
    }
    HWND w() const { return dlg->m_hWnd; }
    // Sets both radio buttons explicitly instead of relying on the group to clear the other. An id
    // that is neither of them, such as 0, leaves both unchecked, and BuildCommand uses this.
    void domain(int id) {
        dlgtest::check(w(), cqdialog::kall, id == cqdialog::kall);
        dlgtest::check(w(), cqdialog::kinos, id == cqdialog::kinos);
    }
};

TEST_F(QueryDialog, FactoryNamesTitlesAndTypes) {
    EXPECT_STREQ(dlg->name(), "Test Query");
    EXPECT_STREQ(dlg->title, "Test Query");
    EXPECT_STREQ(dlg->type(), "qddu");
    EXPECT_STREQ(dlg->queryname, "Test Query");
    EXPECT_STREQ(dlg->getitemname(), "Test Query");
    EXPECT_EQ(dlg->created, 1);
    EXPECT_EQ(cqdif::of(dlg), static_cast<cqdif*>(dlg));
    EXPECT_EQ(dlg->outputkind, 'Z');
    EXPECT_STREQ(dlg->legend, "C= Company T= Time I= Indicator");
    // A text without "|" names and titles, the type stays.
    cvu::cv* out = nullptr;
    ASSERT_EQ(rtccreate(rtcqd, "Test Query", &out, nullptr, "Other"), 0);
    EXPECT_STREQ(out->name(), "Other");
    EXPECT_STREQ(dynamic_cast<qdleaf*>(out)->title, "Other");
    EXPECT_STREQ(out->type(), "");
    out->release();
    // A failed creation answers its code and leaves nothing (ASan).
    out = reinterpret_cast<cvu::cv*>(1);
    // out was given a bogus non-null value first, so the null found below was written by the
    // failing call and not left over.
    EXPECT_EQ(rtccreate(rtcqd, "Failing Query", &out, nullptr, "Failing Query|qddu"), 7);
    EXPECT_EQ(out, nullptr);
    // The lookup minds case: "test query" finds nothing although "Test Query" is registered.
    EXPECT_EQ(rtcfind(rtcqd, "test query"), nullptr);
}

TEST_F(QueryDialog, DimensionNamesAndFirstLoad) {
    char v[200] = "";
    // The key starts with a blank. Without it the lookup answers a negative number, as the check
    // on "WS" shows.
    EXPECT_EQ(dimnames.getst(" WS", v, sizeof v) >= 0, true);
    EXPECT_STREQ(v, "Worksheet");
    EXPECT_LT(dimnames.getst("WS", v, sizeof v), 0);
    CString tip;
    dlg->tooltip.GetText(tip, dlg->GetDlgItem(cqdialog::kdatehelp));
    EXPECT_STREQ(tip.GetString(), "Help on Date/s");
    // Cleared first, so that the 1 expected below must have been set on the way through activation
    // and first load.
    glob.uiready = 0;
    // The shared output master counts as loaded and the kind names no
    // masters: the first load asks the server nothing.
    cqdialog::outputloaded = 1;
    ASSERT_EQ(cvu::cmd(dlg, "activate", 1), 0);
    EXPECT_EQ(dlg->colsready, 1);
    // Activation readies the columns, but the masters wait for this timer. Firing it by hand runs
    // the first load without waiting for real time.
    ASSERT_TRUE(mxtest::fire_timer(w(), cqdialog::kloadtimer));
    // A static flag: put back, or later tests would take the output master for loaded.
    cqdialog::outputloaded = 0;
    EXPECT_EQ(dlg->mastersloaded(), 1);
    EXPECT_EQ(dlg->postloaded, 1);
    EXPECT_EQ(glob.uiready, 1);
    CWnd* top = nullptr;
    // After activation the dialog answers itself here. Without activation the same verb fails with
    // -1, as the table in the Verbs test has it.
    EXPECT_EQ(cvu::cmdr(dlg, &top, "getontopwnd"), 0);
    EXPECT_EQ(top, dlg);
}

// By default MFC's OnOK and OnCancel call EndDialog, which hides a modeless dialog without
// destroying it. Checking that the window exists would miss this, so its visibility is checked as
// well.
TEST_F(QueryDialog, EnterAndEscapeKeepItOpen) {
    mxtest::press_key(w(), VK_RETURN);
    mxtest::press_key(w(), VK_ESCAPE);
    mxtest::pump();
    EXPECT_TRUE(::IsWindow(w()));
    EXPECT_TRUE(::IsWindowVisible(w()));
}

TEST_F(QueryDialog, Verbs) {
    struct row {
        const char* verb;
        int rc;
        int result;  // -2: not written
    };
    // Success and a written result are separate things: "clear" answers 0 and writes nothing,
    // "not_avail" answers 0 and writes 1. "canrecall" fails here because this dialog has not
    // triggered a command yet.
    const row rows[] = {
        {"", 0, -2},           {"canqv", 0, 0},        {"not_avail", 0, 1},     {"addcol_avail", 0, 1},
        {"canrecall", -1, -2}, {"getontopvu", -1, -2}, {"getontopwnd", -1, -2}, {"clear", 0, -2},
        {"isvisible", 0, -2},  {"getontopdv", 0, -2},  {"nosuchverb", -1, -2}};
    for (const auto& r : rows) {
        // Started at -2 for each row, a value no verb in the table writes, so an untouched result
        // can be told from a written 0 or 1.
        int result = -2;
        EXPECT_EQ(cvu::cmdr(dlg, &result, r.verb), r.rc) << r.verb;
        EXPECT_EQ(result, r.result) << r.verb;
    }
    EXPECT_EQ(cvu::cmd(dlg, "settitle", "New title"), 0);
    EXPECT_STREQ(dlg->title, "New title");
    // "setsize" places the window as a move to (0, 0) with that size does.
    dlg->MoveWindow(0, 0, 500, 300);
    CRect want, r;
    dlg->GetWindowRect(&want);
    // Moved and resized away from the wanted place first; otherwise "setsize" could do nothing and
    // the rectangles would still match.
    dlg->MoveWindow(10, 10, 200, 100);
    EXPECT_EQ(cvu::cmd(dlg, "setsize", 500, 300), 0);
    dlg->GetWindowRect(&r);
    EXPECT_EQ(r, want);
    // "setontopvu" answers the value it replaces. The 5 shows that prev was really written, since
    // the answer for none set before is 0.
    std::intptr_t prev = 5;
    // 0x40 is just a recognisable pointer value; the test wants it handed back and does not follow
    // it.
    EXPECT_EQ(cvu::cmdr(dlg, &prev, "setontopvu", reinterpret_cast<void*>(0x40)), 0);
    EXPECT_EQ(prev, 0);
    std::intptr_t vu = 0;
    EXPECT_EQ(cvu::cmdr(dlg, &vu, "getontopvu"), 0);
    EXPECT_EQ(vu, 0x40);
    EXPECT_EQ(cvu::cmdr(dlg, nullptr, "getontopvu"), -1);
    const char* name = nullptr;
    EXPECT_EQ(cvu::cmdr(dlg, &name, "getname"), 0);
    EXPECT_STREQ(name, "Test Query");
    EXPECT_EQ(dlg->canprint(), 0);
    EXPECT_EQ(dlg->print(), -1);
}

// outputkind x domain x class: the shown and enabled buttons with captions.
TEST_F(QueryDialog, OutputOptionsByKindDomainAndClass) {
    struct row {
        int kind;
        int radio;
        const char* cls;
        const char* shown;    // the codes shown, in the order NEW OR REPLACE AND ADDCOL NOT
        const char* enabled;  // "code=caption;" of the enabled buttons
        // Tells which of two places knew is expected in: right above kand when the current sheet
        // is worked on with AND and NOT, or right below kor otherwise.
        bool newaboveand;
    };
    // Shown and enabled are separate. In the first row ADDCOL stands among the shown buttons but
    // not among the enabled ones, and kind 'Z' shows three buttons with none enabled. In the
    // captions a single & marks the access key, while && is drawn as one ampersand, so "OSC &&
    // TXT" reads "OSC & TXT".
    const row rows[] = {
        {'A', cqdialog::kinos, "OS", "NEW AND ADDCOL NOT",
         "NEW=Send to &new OSC;AND=Ret&ain matched cos. in OSC;NOT=Rem&ove from OSC;", true},
        {'A', cqdialog::kall, "OS", "NEW OR REPLACE",
         "NEW=Send to &new OSC;OR=A&dd to current OSC;REPLACE=&Replace current OSC;", false},
        {'C', cqdialog::kinos, "OS", "NEW OR REPLACE", "", false},
        {'C', cqdialog::kall, "OSX", "NEW OR REPLACE",
         "NEW=Send to &new OSX;OR=A&dd to current OSX;REPLACE=&Replace current OSX;", false},
        {'E', cqdialog::kinos, "WS", "NEW OR REPLACE",
         "NEW=Send to &new WS;OR=A&dd to WS;REPLACE=&Replace current WS;", false},
        {'B', cqdialog::kall, "TXT", "NEW OR REPLACE",
         "NEW=Send to &new OSC && Replace TXT;OR=A&dd to current OSC && TXT;REPLACE=&Replace current OSC && "
         "TXT;",
         false},
        {'F', cqdialog::kinos, "OS", "NEW AND ADDCOL NOT", "NEW=Send to &new OSS;ADDCOL=A&dd data to OSS;",
         true},
        {'c', cqdialog::kinos, "OSX", "NEW OR REPLACE", "OR=A&dd to current OSX;", false},
        {'Z', cqdialog::kall, "OS", "NEW OR REPLACE", "", false},
    };
    // The order here decides the order in which shown and enabled are put together, so it has to
    // match the order used in the rows.
    static constexpr struct {
        const char* code;
        int id;
    } kbuttons[] = {{"NEW", cqdialog::knew}, {"OR", cqdialog::kor},         {"REPLACE", cqdialog::kreplace},
                    {"AND", cqdialog::kand}, {"ADDCOL", cqdialog::kaddcol}, {"NOT", cqdialog::knot}};
    for (const auto& r : rows) {
        // Kind, class and domain all go in before layoutoutputopts, whose result depends on the
        // three. initoptcaptions follows the new kind because captions hang on it: kind 'F' speaks
        // of OSS where the others speak of OSC.
        dlg->outputkind = r.kind;
        dlg->initoptcaptions();
        strncpyz(dlg->cls, r.cls);
        domain(r.radio);
        dlg->layoutoutputopts();
        std::string shown, enabled;
        for (const auto& b : kbuttons) {
            if (dlgtest::visible(w(), b.id)) shown += std::string(shown.empty() ? "" : " ") + b.code;
            // Asked whether or not the button is visible, so a hidden button that was left enabled
            // would show up as a difference.
            if (dlgtest::enabled(w(), b.id))
                enabled += std::string(b.code) + "=" + dlgtest::text_of(w(), b.id) + ";";
        }
        const std::string where =
            std::string(1, static_cast<char>(r.kind)) + " " + r.cls + " " + std::to_string(r.radio);
        EXPECT_EQ(shown, r.shown) << where;
        EXPECT_EQ(enabled, r.enabled) << where;
        CRect rnew, rand, ror;
        ::GetWindowRect(::GetDlgItem(w(), cqdialog::knew), &rnew);
        ::GetWindowRect(::GetDlgItem(w(), cqdialog::kand), &rand);
        ::GetWindowRect(::GetDlgItem(w(), cqdialog::kor), &ror);
        if (r.newaboveand) {
            // The rectangles are in screen pixels. The gap is 2 either way, whether knew sits
            // above kand or below kor.
            EXPECT_EQ(rnew.bottom, rand.top - 2) << where;
        } else {
            EXPECT_EQ(rnew.top, ror.bottom + 2) << where;
        }
        // The file name and the sort-friendly box exclude each other: class TXT shows the first,
        // any other class in the table the second.
        EXPECT_EQ(dlgtest::visible(w(), cqdialog::kdumpfile), std::strcmp(r.cls, "TXT") == 0) << where;
        EXPECT_EQ(dlgtest::visible(w(), cqdialog::ksortfriendly), std::strcmp(r.cls, "TXT") != 0) << where;
        EXPECT_EQ(dlgtest::text_of(w(), cqdialog::kinos),
                  r.kind == 'F' ? "Sets in current OSS" : "Companies in current OSC")
            << where;
    }
}

TEST_F(QueryDialog, BuildCommand) {
    // A visible date combo without text stops the command; hidden ones are not checked, so the
    // rows need no dates.
    for (int id : {cqdialog::kqueryon, cqdialog::koutdates}) ::ShowWindow(::GetDlgItem(w(), id), SW_HIDE);
    struct row {
        int radio;  // 0: neither
        const char* cls;
        const char* dump;
        const char* code;
        int rc;
        const char* head;
    };
    // The domain gives the -l value, 'o' for all companies and 'a' for the current sheet, and the
    // button's code goes into -ol. With class TXT the file name follows even when it is empty;
    // with WS the typed "f" is ignored. With neither radio checked the verb and both list options
    // are missing, yet the answer is still 0.
    const row rows[] = {
        {cqdialog::kall, "OS", "", "x", 0, "QueryOnTest -l{o} -ol{x}"},
        {cqdialog::kinos, "OS", "", "a", 0, "QueryOnTest -l{a} -ol{a}"},
        {cqdialog::kall, "TXT", "out.txt", "o", 0, "QueryOnTest -l{o} -ol{o} -dumpfile{out.txt}"},
        {cqdialog::kall, "TXT", "", "o", 0, "QueryOnTest -l{o} -ol{o} -dumpfile{}"},
        {0, "TXT", "f", "o", 0, " -dumpfile{f}"},
        {cqdialog::kall, "WS", "f", "r", 0, "QueryOnTest -l{o} -ol{r}"},
    };
    for (const auto& r : rows) {
        domain(r.radio);
        strncpyz(dlg->cls, r.cls);
        dlg->SetDlgItemText(cqdialog::kdumpfile, r.dump);
        char buf[200] = "";
        EXPECT_EQ(dlg->buildcmd(buf, sizeof buf, r.code), r.rc) << r.head;
        EXPECT_STREQ(buf, r.head);
    }
    // The name with 20 more must stay below the size.
    char small[31];
    strncpyz(dlg->cmdname, "QueryOnTestX");  // 12 + 20 = 32
    EXPECT_EQ(dlg->buildcmd(small, sizeof small, "o"), -1);
    EXPECT_EQ(dlg->buildcmd(nullptr, 200, "o"), -1);
    // The button path: validate stops a text output without a name.
    strncpyz(dlg->cmdname, "QueryOnTest");
    domain(cqdialog::kall);
    strncpyz(dlg->cls, "TXT");
    dlg->SetDlgItemText(cqdialog::kdumpfile, "");
    {
        mxtest::responder rsp(
            {{mx::modal_kind::message_box, "", "Please specify dump filename.", mxtest::answer(IDOK)}});
        // buildcmd itself accepted an empty file name in the rows above. The refusal belongs to
        // the way through the button, so it is tested with onor, which stops before execute.
        EXPECT_EQ(dlg->onor(), -1);
    }
    dlg->SetDlgItemText(cqdialog::kdumpfile, "x.txt");
    EXPECT_EQ(dlg->onnewsheet(), 0);
    // The "x" is the code the new-sheet button passes on. The second -l{o} is what the base's
    // getoptions adds, as this leaf does not override it.
    EXPECT_EQ(dlg->built, "QueryOnTest -l{o} -ol{x} -dumpfile{x.txt} -l{o}");
}

TEST_F(QueryDialog, CommonOptions) {
    strncpyz(glob.curexchange.name, "NSE");
    strncpyz(glob.curcurrency.id, "USD");
    glob.annualise = 1;
    struct row {
        const char* letters;
        int size;
        int rc;
        const char* text;
    };
    // The letters choose options without regard to case or order: "aCE" gives the same text as
    // "eca", exchange first and annualise last. Before each value the length so far, the value and
    // 20 more must stay below the size, so with size 23 even the first option fails, 0 + 3 + 20
    // being no less than 23.
    const row rows[] = {
        {"eca", 200, 0, " -exchange{NSE} -currency{USD} -annualise{1}"},
        {"A", 200, 0, " -annualise{1}"},
        {"aCE", 200, 0, " -exchange{NSE} -currency{USD} -annualise{1}"},
        {"", 200, 0, "(kept)"},
        {"ec", 38, -1, " -exchange{NSE}"},  // 0 + 3 + 20 < 38, then 15 + 3 + 20 is not
        {"e", 23, -1, "(kept)"},
    };
    for (const auto& r : rows) {
        // The preset text tells two cases apart: it stays when no option is written, and is
        // replaced, not extended, by the first option. When a later option fails, those before it
        // remain in the buffer.
        char buf[200] = "(kept)";
        EXPECT_EQ(dlg->addcommonopts(buf, r.size, r.letters), r.rc) << r.letters;
        EXPECT_STREQ(buf, r.text) << r.letters;
    }
    EXPECT_EQ(dlg->addcommonopts(nullptr, 200, "e"), -1);
}

TEST_F(QueryDialog, DateMessages) {
    // The query date is checked before the output date, and a hidden combo is skipped. Each step
    // below therefore hides one more control to reach the next message, until nothing is left to
    // check and the answer is 1.
    dlg->SetDlgItemText(cqdialog::kqueryon, "");
    {
        mxtest::responder r(
            {{mx::modal_kind::message_box, "", "Please enter Query on Date!", mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->checkdates(0), 0);
    }
    // The argument 1 gives the same refusal without a box, which is why no responder is set up
    // here.
    EXPECT_EQ(dlg->checkdates(1), 0);
    ::ShowWindow(::GetDlgItem(w(), cqdialog::kqueryon), SW_HIDE);
    dlg->SetDlgItemText(cqdialog::koutdates, "");
    {
        mxtest::responder r(
            {{mx::modal_kind::message_box, "", "Please enter Output date!", mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->checkdates(0), 0);
    }
    ::ShowWindow(::GetDlgItem(w(), cqdialog::koutdates), SW_HIDE);
    EXPECT_EQ(dlg->checkdates(0), 1);
}

TEST_F(QueryDialog, RecallWithDescriptions) {
    strncpyz(dlg->cls, "OS");
    struct row {
        const char* cmd;
        int annualbefore;
        bool all;
        const char* text;
    };
    // Values are read without regard to case or blanks around them: {O} counts as o and { X } as
    // x. The phrases follow a fixed order and not that of the command: the fourth row gives
    // currency before exchange in the command and in the text, but the dump file comes after the
    // sheet phrase built from -l and -ol.
    const row rows[] = {
        {"QueryOnTest -l{O} -ol{ X }", 0, true,
         " from Merovan database and show resultant companies in a New Sheet"},
        {"QueryOnTest -l{a} -ol{ao} -repeatcompinaws{1}", 0, false,
         " from current output sheet by adding data to the sheet, in sort friendly manner"},
        {"QueryOnTest -l{o} -ol{o} -awstmpl{ws.tpl|3}", 0, true,
         " from Merovan database by adding resultant companies to the sheet and its data in a worksheet"},
        {"QueryOnTest -l{o} -ol{r} -dumpfile{a.txt} -currency{XYZ} -exchange{NSE}", 0, true,
         " from Merovan database and replacing by resultant companies in the sheet in a textfile named "
         "'a.txt'"
         " with currency in 'XYZ', exchange being 'NSE'"},
        {"QueryOnTest -annualise{1}", 0, true, " and data is  annualised"},
        {"QueryOnTest -annualise{1}", 1, true, " and data is  annualised"},
        {"QueryOnTest -annualise{0}", 1, true, " and data is not annualised"},
        {"QueryOnTest -annualise{0}", 0, true, " and data is not annualised"},
    };
    int toggles = 0;
    static int* counter = nullptr;
    // The hook's lambda captures nothing, so it reaches the local count through this static
    // pointer.
    counter = &toggles;
    qdhost.onannualise = [] {
        glob.annualise = !glob.annualise;
        ++*counter;
    };
    for (const auto& r : rows) {
        // Starts on the domain the command does not name, so the check below passes only if the
        // recall changed the radio buttons.
        domain(r.all ? cqdialog::kinos : cqdialog::kall);
        glob.annualise = r.annualbefore;
        // Starts the description afresh for each row; without it the phrases of one command would
        // follow those of the last.
        qdesc::start();
        EXPECT_EQ(dlg->recallcmd(r.cmd, 2), 0);
        EXPECT_STREQ(qdesc::text, r.text) << r.cmd;
        EXPECT_EQ(qdesc::pos, static_cast<int>(std::strlen(r.text)));
        if (std::strstr(r.cmd, "-l{")) {
            EXPECT_EQ(dlgtest::checked(w(), cqdialog::kall), r.all) << r.cmd;
        }
        if (std::strstr(r.cmd, "-annualise{")) {
            EXPECT_EQ(glob.annualise, std::strstr(r.cmd, "-annualise{1}") ? 1 : 0) << r.cmd;
        }
    }
    EXPECT_EQ(toggles, 4);
    // The hook writes to a local of this test through counter, so it has to go before the function
    // ends.
    qdhost.onannualise = nullptr;
    // Set by the fourth row. The later commands carry no -dumpfile and leave the name as it was.
    EXPECT_EQ(dlgtest::text_of(w(), cqdialog::kdumpfile), "a.txt");
    // The text never runs past its end; a phrase that does not fit is cut.
    qdesc::start();
    // Leaves four characters and the terminator. Of " from Merovan database" just " fro" fits, and
    // pos stops on the terminator at ktextsize - 1.
    qdesc::pos = qdesc::ktextsize - 5;
    dlg->recallcmd("QueryOnTest -l{o}", 2);
    EXPECT_EQ(qdesc::pos, qdesc::ktextsize - 1);
    EXPECT_EQ(std::string(qdesc::text + qdesc::ktextsize - 5), " fro");
}

TEST_F(QueryDialog, PasteOwnVerbOnly) {
    struct row {
        const char* clip;
        int rc;
        bool inos;
    };
    // Leading blanks and the case of the verb do not matter, and a second line does no harm. The
    // command of another query is no error: paste answers 0 and leaves the controls alone.
    const row rows[] = {
        {"  queryontest -l{a} -ol{x}\r\nsecond line", 0, true},
        {"QueryOnOther -l{a}", 0, false},
    };
    for (const auto& r : rows) {
        domain(cqdialog::kall);
        cclipboard c;
        ASSERT_EQ(c.open("w"), 0);
        c.puttext(r.clip);
        // The clipboard can be held open by one user at a time, so it is closed before paste reads
        // it.
        c.close();
        EXPECT_EQ(dlg->paste(), r.rc) << r.clip;
        EXPECT_EQ(dlgtest::checked(w(), cqdialog::kinos), r.inos) << r.clip;
    }
    // With no verb of its own the dialog has nothing to compare the text with, and paste answers
    // -1.
    dlg->cmdname[0] = 0;
    EXPECT_EQ(dlg->paste(), -1);
}

TEST_F(QueryDialog, DisableClearAllAndDumpFile) {
    // All six are enabled first, so that a button found disabled afterwards was disabled by the
    // verb.
    for (int id : {cqdialog::kor, cqdialog::kand, cqdialog::knot, cqdialog::knew, cqdialog::kreplace,
                   cqdialog::kaddcol})
        ::EnableWindow(::GetDlgItem(w(), id), TRUE);
    // The list holds output codes split at '|': r stands for kreplace and n for knot. The other
    // four must keep their state.
    EXPECT_EQ(cvu::cmd(dlg, "disableopt", "r|n"), 0);
    EXPECT_FALSE(dlgtest::enabled(w(), cqdialog::kreplace));
    EXPECT_FALSE(dlgtest::enabled(w(), cqdialog::knot));
    for (int id : {cqdialog::kor, cqdialog::kand, cqdialog::knew, cqdialog::kaddcol})
        EXPECT_TRUE(dlgtest::enabled(w(), id)) << id;

    // Kind 'F' cannot run on all companies: clearall moves the choice to kinos and disables kall,
    // although kall was checked just before. Going back to kind 'A' has to enable kall again as
    // well as choose it.
    dlg->outputkind = 'F';
    domain(cqdialog::kall);
    EXPECT_EQ(cvu::cmd(dlg, "clearall"), 0);
    EXPECT_TRUE(dlgtest::checked(w(), cqdialog::kinos));
    EXPECT_FALSE(dlgtest::checked(w(), cqdialog::kall));
    EXPECT_FALSE(dlgtest::enabled(w(), cqdialog::kall));
    dlg->outputkind = 'A';
    EXPECT_EQ(dlg->clearall(), 0);
    EXPECT_TRUE(dlgtest::checked(w(), cqdialog::kall));
    EXPECT_TRUE(dlgtest::enabled(w(), cqdialog::kall));

    // Characters that Windows does not allow in a file name are dropped as they arrive, and so are
    // blanks, tabs and braces. A closing brace in the name would end the value of -dumpfile{...}
    // too early.
    const std::pair<const char*, const char*> names[] = {
        {"out.txt", "out.txt"}, {"a:b/c\\d e*f?g\"h<i>j|k", "abcdefghijk"}, {"x{y}z\t", "xyz"}};
    for (auto [typed, kept] : names) {
        dlg->SetDlgItemText(cqdialog::kdumpfile, typed);
        mxtest::pump();
        EXPECT_EQ(dlgtest::text_of(w(), cqdialog::kdumpfile), kept) << typed;
    }
}

// Three types (OSC, TXT, a worksheet): the classes, the choice by number,
// the selection text, recall of a dump file, and header hits with Shift or Ctrl.
TEST_F(QueryDialog, OutputTypeGrid) {
    coutputgrid& g = dlg->grid;
    ASSERT_TRUE(dlg->hasgrid());
    g.SetRowCount(coutputgrid::krows);
    g.SetColCount(3);
    // Title, type code, template file and number of each column. The numbers 1, 4 and 7 differ
    // from the column positions on purpose where they can, so that answering a column in place of
    // a number would be noticed.
    const char* types[][4] = {
        {"OSC", "OSC", "osc.tpl", "1"}, {"TXT", "TXT", "dump.tpl", "4"}, {"Excel", "XLS", "ws.tpl", "7"}};
    for (int c = 1; c <= 3; ++c) {
        g.settypetext(c, types[c - 1][0]);
        g.SetValueRange(CGXRange(coutputgrid::kcode, c), types[c - 1][1]);
        g.SetValueRange(CGXRange(coutputgrid::kfile, c), types[c - 1][2]);
        g.SetValueRange(CGXRange(coutputgrid::knum, c), types[c - 1][3]);
    }
    g.HideRows(1, coutputgrid::krows);
    char buf[200] = "";
    // Filling the columns chooses none of them, and without a choice there is no type to answer.
    EXPECT_EQ(g.getseltype(buf, sizeof buf), -1);
    // The class comes from the type code and not from the title: column 3 is titled "Excel", has
    // the code XLS and answers WS. getseltype returns the chosen column itself.
    const std::pair<int, const char*> classes[] = {{1, "OS"}, {2, "TXT"}, {3, "WS"}};
    for (auto [col, cls] : classes) {
        g.setseltype(col);
        EXPECT_EQ(g.getseltype(buf, sizeof buf), col);
        EXPECT_STREQ(buf, cls);
    }
    // The form is file|number, the same that getselspec writes. "osc.tpl|1" needs 9 characters and
    // the terminator, so the call with size 5 is refused.
    EXPECT_EQ(dlg->setoutputsel("osc.tpl|1"), 0);
    EXPECT_EQ(g.getselcol(), 1);
    EXPECT_EQ(g.getselspec(buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "osc.tpl|1");
    EXPECT_EQ(g.getselspec(buf, 5), -1);
    EXPECT_EQ(g.getcell(buf, sizeof buf, 0, 3), 0);
    EXPECT_STREQ(buf, "Excel");
    for (const char* c : {"OSS", "OSI"}) EXPECT_STREQ(coutputgrid::classof(c), "OS");
    EXPECT_STREQ(coutputgrid::classof("osx"), "WS");
    // A dump file in the command implies a text output: the recall chooses the TXT column, and
    // with it the file name box appears. cls is empty here, so the class really comes from the
    // grid.
    dlg->recallcmd("QueryOnTest -dumpfile{a.txt}", 2);
    EXPECT_EQ(g.getselcol(), 2);
    EXPECT_EQ(dlgtest::text_of(w(), cqdialog::kdumpfile), "a.txt");
    EXPECT_TRUE(dlgtest::visible(w(), cqdialog::kdumpfile));
    // Header hits: only the plain left button chooses.
    dlg->grid.SetColWidth(1, 3, 60);
    for (UINT mods : {static_cast<UINT>(MK_SHIFT), static_cast<UINT>(MK_CONTROL), 0u}) {
        // Back to column 1 before each click, so a click with Shift or Ctrl must leave 1 and the
        // plain one must change it to 3.
        g.setseltype(1);
        RECT r;
        ASSERT_TRUE(g.GetCellRect(0, 3, &r));
        // The middle of the header cell keeps the click away from the column borders.
        mxtest::click_at(g.m_hWnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2, MK_LBUTTON, mods);
        mxtest::pump();
        EXPECT_EQ(g.getselcol(), mods ? 1 : 3) << mods;
    }
    dlg->outputkind = 'A';
    // The last click left column 3 chosen, so the 1 below shows that clearall goes back to the
    // first type.
    EXPECT_EQ(dlg->clearall(), 0);
    EXPECT_EQ(g.getselcol(), 1);
    // Keys: arrows move one cell, Ctrl+Left/Up go to column/row 1, Page
    // Up/Down and Delete are taken.
    g.HideRows(1, coutputgrid::krows, FALSE);
    // Put in the cell where Delete will be pressed, to show at the end that the key did not empty
    // it.
    g.SetValueRange(CGXRange(3, 3), "keep");
    struct key {
        UINT vk;
        UINT mods;
        ROWCOL row, col;
    };
    // The rows are one walk, each starting where the last one ended: from (3,3) down to (4,3),
    // left, right and up again, then three keys that must not move. Ctrl+Left jumps to (3,1),
    // Right goes to (3,2) and Ctrl+Up to (1,2). A row put in between changes all that follow.
    const key keys[] = {{VK_DOWN, 0, 4, 3},       {VK_LEFT, 0, 4, 2},          {VK_RIGHT, 0, 4, 3},
                        {VK_UP, 0, 3, 3},         {VK_NEXT, 0, 3, 3},          {VK_PRIOR, 0, 3, 3},
                        {VK_DELETE, 0, 3, 3},     {VK_LEFT, MK_CONTROL, 3, 1}, {VK_RIGHT, 0, 3, 2},
                        {VK_UP, MK_CONTROL, 1, 2}};
    g.SetCurrentCell(3, 3);
    for (const auto& k : keys) {
        mxtest::press_key(g.m_hWnd, k.vk, k.mods);
        ROWCOL r = 0, c = 0;
        g.GetCurrentCell(r, c);
        EXPECT_EQ(r, k.row) << k.vk;
        EXPECT_EQ(c, k.col) << k.vk;
    }
    EXPECT_STREQ(g.GetValueRowCol(3, 3).GetString(), "keep");
}

// "qoutput.dt" with three types of one query (OSC with a guide, TXT with a
// default dump file, a worksheet type without a guide) and another query.
TEST_F(QueryDialog, OutputTypesFromTheMaster) {
    mxtest::TempDir dir;
    // A guide is a list split at '@' whose parts read kind~value. "ROW~Cos@column~Time@bad" puts
    // Cos in row 1 and Time in row 5; the kind may be in lower case, and a part without '~' is
    // passed over. The records of the other queries stand on both sides, so reading past either
    // end of the wanted range would give extra columns.
    const std::string path = dir.write(
        "qoutput.dt",
        "!!schemasize nrec 1 ndx 1 ncol 8 nseg 2 nssp 800 ntyp 4\n"
        "!!schema |qoutput|qoutput_name string l60|qoutput_num si|qoutput_type string l20|qoutput_guide "
        "string l80|"
        "qoutput_filename string l40|qoutput_type_code string l10|qoutput_otinfo string l40|"
        "qoutput_defdumpfile string l40|*qoutpk2 qoutput_name qoutput_num\n"
        "!!datasize 5\n"
        "!!specline |qoutput_name|qoutput_num|qoutput_type|qoutput_guide|qoutput_filename|qoutput_type_code|"
        "qoutput_otinfo|qoutput_defdumpfile\n"
        "!!dataline |Other Query|1|OSC|ROW~Cos|o.tpl|OSC|i0|\n"
        "!!dataline |Test Query|1|OSC|ROW~Cos@column~Time@bad|osc.tpl|OSC|i1|\n"
        "!!dataline |Test Query|2|TXT|ROW~Cos|txt.tpl|TXT|i2|dump1.txt\n"
        "!!dataline |Test Query|3| WS||ws.tpl|XLS|i3|dump2.txt\n"
        "!!dataline |Zeta Query|1|OSC|ROW~Cos|z.tpl|OSC|i4|\n");
    crecol::cmaster m(path.c_str());
    ASSERT_EQ(m.load(), 0);
    // The dialog class keeps a plain pointer to this local master, so it must be cleared before m
    // goes out of scope. It is set after the load is known to have worked.
    cqdialog::outputmaster = &m;
    dlg->cls[0] = 0;
    // Starts on the current sheet, so that the check for kall further down shows that loading the
    // types reset the domain.
    domain(cqdialog::kinos);
    EXPECT_EQ(dlg->loadoutputtypes("Test Query"), 0);
    coutputgrid& g = dlg->grid;
    EXPECT_EQ(g.GetColCount(), 3u);
    char buf[200];
    // The third type is stored as " WS" with a leading blank and gives an empty heading. Its guide
    // is empty too, so row 1 has nothing in that column.
    const char* heads[] = {"OSC", "TXT", ""};
    const char* rows1[] = {"Cos", "Cos", ""};
    for (int c = 1; c <= 3; ++c) {
        g.getcell(buf, sizeof buf, 0, c);
        EXPECT_STREQ(buf, heads[c - 1]) << c;
        g.getcell(buf, sizeof buf, 1, c);
        EXPECT_STREQ(buf, rows1[c - 1]) << c;
    }
    g.getcell(buf, sizeof buf, 5, 1);
    EXPECT_STREQ(buf, "Time");
    g.getcell(buf, sizeof buf, coutputgrid::knum, 3);
    EXPECT_STREQ(buf, "3");
    EXPECT_EQ(g.getselcol(), 1);
    // A row stays visible if some type has a value in it: row 1 from ROW, row 5 from column. Row 2
    // has none and is hidden, as are rows 9 to 12.
    EXPECT_FALSE(g.IsRowHidden(1));
    EXPECT_FALSE(g.IsRowHidden(5));
    EXPECT_TRUE(g.IsRowHidden(2));
    for (int r = 9; r <= 12; ++r) EXPECT_TRUE(g.IsRowHidden(r)) << r;
    // The default comes from the record of the TXT type. The worksheet type has a default of its
    // own, dump2.txt, which must not win.
    EXPECT_EQ(dlgtest::text_of(w(), cqdialog::kdumpfile), "dump1.txt");
    EXPECT_TRUE(dlgtest::checked(w(), cqdialog::kall));
    CGXStyle style;
    g.GetStyleRowCol(1, 1, style);
    EXPECT_STREQ(style.GetUserAttribute(GX_IDS_UA_TOOLTIPTEXT).GetString(), "Merovan Company");
    // A name without records leaves no type columns.
    EXPECT_EQ(dlg->loadoutputtypes("Missing"), 0);
    // Loading a name without records also removes the columns of the query shown before, and with
    // them the choice.
    EXPECT_EQ(g.GetColCount(), 0u);
    EXPECT_EQ(g.getseltype(buf, sizeof buf), -1);
    cqdialog::outputmaster = nullptr;
}

// The list-header marks: the chosen column shows its image right of its
// title, every other column none; the date-help button shows its picture.
TEST_F(QueryDialog, ListHeaderMarksAndDateHelpPicture) {
    clistctrl list(-1);
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 340, 90), dlg, 3000));
    for (int c = 0; c < 3; ++c) list.InsertColumn(c, "Code", LVCFMT_LEFT, 110);
    CHeaderCtrl* header = list.GetHeaderCtrl();
    ASSERT_NE(header, nullptr);
    // The marks' grey pixels in each column's header (the same title in
    // all three, so a column without mark shows the fewest).
    auto markpixels = [&] {
        // Pending paint messages are handled first; the grabbed image would otherwise show the
        // marks of the previous step.
        mxtest::pump();
        const mxtest::image im = mxtest::grab(list.m_hWnd);
        std::vector<int> n(3, 0);
        for (int c = 0; c < 3; ++c) {
            CRect r;
            header->GetItemRect(c, &r);
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) n[c] += im.at(x, y) == RGB(96, 96, 96);
        }
        return n;
    };
    struct row {
        int column, image;
        int want[3];  // each column's image, -1 for none
    };
    // The rows build on each other: setting a mark has to remove the one before it, and the last
    // row expects exactly what the third left behind.
    const row rows[] = {
        {1, 1, {-1, 1, -1}},
        {2, 0, {-1, -1, 0}},
        {0, 1, {1, -1, -1}},
        {-1, 0, {1, -1, -1}},  // a negative column changes nothing
    };
    for (const row& r : rows) {
        EXPECT_EQ(dlg->setlistsel(&list, r.column, r.image), 0);
        const std::vector<int> n = markpixels();
        // The pixels of the title alone may include some of the same grey, so the smallest of the
        // three counts serves as the level of a column without mark.
        const int fewest = std::min({n[0], n[1], n[2]});
        for (int c = 0; c < 3; ++c) {
            // iImage means something only when the format carries HDF_IMAGE, so both are asked for
            // and the number is taken on that condition.
            HDITEMA hd{};
            hd.mask = HDI_FORMAT | HDI_IMAGE;
            ASSERT_TRUE(header->GetItem(c, &hd));
            const int image = (hd.fmt & HDF_IMAGE) ? hd.iImage : -1;
            EXPECT_EQ(image, r.want[c]) << r.column << " " << c;
            if (image >= 0) {
                EXPECT_TRUE(hd.fmt & HDF_BITMAP_ON_RIGHT);
                // A mark has 25 such pixels; asking for 20 more than the lowest count leaves a
                // little room.
                EXPECT_GE(n[c], fewest + 20) << c;  // the 25 pixels of a mark
            } else {
                EXPECT_EQ(n[c], fewest) << c;
            }
        }
    }
    EXPECT_EQ(dlg->setlistsel(nullptr, 0, 0), 0);
    // The "?" picture (its blue) and no caption beside it.
    const mxtest::image help = mxtest::grab(::GetDlgItem(w(), cqdialog::kdatehelp));
    int blue = 0;
    for (COLORREF c : help.pixels) blue += c == RGB(0, 0, 160);
    EXPECT_GT(blue, 10);
    EXPECT_EQ(dlgtest::text_of(w(), cqdialog::kdatehelp), "");
}

// The auto-resize list keeps the controls placed: a wider dialog moves the
// option buttons on the right by as much.
TEST_F(QueryDialog, ResizeKeepsTheControlsPlaced) {
    // Measures in the dialog's client coordinates, so moving the dialog window itself does not
    // count as a move of the control.
    auto place = [&](int id) {
        CRect r;
        ::GetWindowRect(::GetDlgItem(w(), id), &r);
        dlg->ScreenToClient(&r);
        return r;
    };
    CRect wr;
    dlg->GetWindowRect(&wr);
    const CRect before = place(cqdialog::kor);
    // Only the width grows, by 200, so the button is expected to move to the right by that much.
    dlg->MoveWindow(0, 0, wr.Width() + 200, wr.Height());
    mxtest::pump();
    const CRect after = place(cqdialog::kor);
    // By the right edge, within the rounding of the anchors.
    EXPECT_NEAR(after.left - before.left, 200, 5);
    // The button is moved and not stretched.
    EXPECT_EQ(after.Width(), before.Width());
}

// Query names compare without regard to case, whether the master's key
// column orders bytes ("string") or ignores case ("strign"); other names
// sorting between the spellings are passed over. The filled grid gets its
// looks.
TEST_F(QueryDialog, OutputTypesIgnoreCase) {
    for (const char* keytype : {"string", "strign"}) {
        mxtest::TempDir dir;
        // In byte order the three spellings are not neighbours: "TEST QUERZ" sorts between "TEST
        // QUERY" and "Test Query", and "Test Querz" before "test query". A search that stopped at
        // the first other name would find one type in place of three.
        const std::string path = dir.write(
            "qoutput.dt",
            std::string("!!schemasize nrec 1 ndx 1 ncol 8 nseg 2 nssp 800 ntyp 4\n"
                        "!!schema |qoutput|qoutput_name ") +
                keytype +
                " l60|qoutput_num si|qoutput_type string l20|qoutput_guide string l80|"
                "qoutput_filename string l40|qoutput_type_code string l10|qoutput_otinfo string l40|"
                "qoutput_defdumpfile string l40|*qoutpk2 qoutput_name qoutput_num\n"
                "!!datasize 7\n"
                "!!specline |qoutput_name|qoutput_num|qoutput_type|qoutput_guide|qoutput_filename|"
                "qoutput_type_code|qoutput_otinfo|qoutput_defdumpfile\n"
                "!!dataline |TEST QUERY|1|OSC|ROW~Cos|a.tpl|OSC|i1|\n"
                "!!dataline |TEST QUERZ|1|OSC|ROW~Cos|z1.tpl|OSC|i9|\n"
                "!!dataline |Test Query|2|TXT|ROW~Cos|b.tpl|TXT|i2|\n"
                "!!dataline |Test Querz|1|OSC|ROW~Cos|z2.tpl|OSC|i9|\n"
                "!!dataline |test query|3|Worksheet|ROW~Time|c.tpl|XLS|i3|\n"
                "!!dataline |Alpha|1|OSC|ROW~Cos|y.tpl|OSC|i8|\n"
                "!!dataline |zeta|1|OSC|ROW~Cos|y.tpl|OSC|i8|\n");
        crecol::cmaster m(path.c_str());
        ASSERT_EQ(m.load(), 0) << keytype;
        cqdialog::outputmaster = &m;
        dlg->cls[0] = 0;
        // This spelling is in none of the records, so an exact match cannot make the test pass.
        EXPECT_EQ(dlg->loadoutputtypes("tEST qUERY"), 0);
        coutputgrid& g = dlg->grid;
        std::string files;
        for (ROWCOL c = 1; c <= g.GetColCount(); ++c)
            files += g.GetValueRowCol(coutputgrid::kfile, c).GetString() + std::string(";");
        // The template files tell which records were taken: a, b and c belong to the query in the
        // order of their numbers, while z1, z2 and y belong to the others.
        EXPECT_EQ(files, "a.tpl;b.tpl;c.tpl;") << keytype;
        CGXStyle head, label, data;
        g.GetStyleRowCol(0, 1, head);
        g.GetStyleRowCol(1, 0, label);
        g.GetStyleRowCol(1, 1, data);
        EXPECT_TRUE(head.GetFont().GetBold());
        EXPECT_STREQ(label.GetFont().GetFaceName().GetString(), coutputgrid::kfontface);
        EXPECT_EQ(data.GetHorizontalAlignment(), static_cast<DWORD>(DT_LEFT));
        // Cleared in each round, because m is destroyed when the round ends.
        cqdialog::outputmaster = nullptr;
    }
}

}  // namespace
// The trigger through the real road: the core's send, the query queue and
// the stand-in.
namespace {

class QueryTrigger : public uitest::LinkUi {
protected:
    std::string user = work.file("user");
    char saveduser[cglob::kfolder] = {};
    qdleaf* dlg = nullptr;

    // The order matters: the user list is written before the server starts and the login uses it,
    // and the query queue is set up once the session stands. The dialog comes last, as its trigger
    // needs all of them.
    void SetUp() override {
        LinkUi::SetUp();
        mx::add_resource_set(&kqdset);
        cqdialog::successms = 0;
        // glob.userdir is shared by the whole program. It is kept here and put back in TearDown,
        // so later tests do not point into this test's folder.
        strncpyz(saveduser, glob.userdir);
        ::mkdir(user.c_str(), 0700);
        strncpyz(glob.userdir, user.c_str());
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        startserver();
        login();
        ASSERT_EQ(getqmngr().init(), 0);
        cvu::cv* out = nullptr;
        ASSERT_EQ(rtccreate(rtcqd, "Test Query", &out, nullptr, "Test Query|qddu"), 0);
        dlg = dynamic_cast<qdleaf*>(out);
        dlgtest::check(dlg->m_hWnd, cqdialog::kall, true);
    }
    // Takes things down from the dialog outwards: the dialog first, then the queue it sends
    // through, then the session and the server's fixture. Plan mode is reset here because a test
    // may end while it is still on.
    void TearDown() override {
        if (dlg) dlg->release();
        glob.planmode = 0;
        getqmngr().reset();
        strncpyz(glob.userdir, saveduser);
        logout();
        LinkUi::TearDown();
    }
    std::vector<std::string> queued() const {
        std::vector<std::string> out;
        for (const auto& rec : srv->brain().queue()) out.push_back(rec.command);
        return out;
    }
};

TEST_F(QueryTrigger, SentExactlyAndKeptForRecall) {
    int result = 0;
    // There is nothing to recall until a command has been triggered; the same verb answers 0 after
    // the first trigger.
    EXPECT_EQ(cvu::cmdr(dlg, &result, "canrecall"), -1);
    const std::string cmd = "QueryOnTest -l{o} -ol{x} -exchange{NSE}";
    EXPECT_EQ(dlg->trigger(cmd.c_str()), 0);
    EXPECT_EQ(queued(), (std::vector<std::string>{cmd}));
    EXPECT_EQ(cvu::cmdr(dlg, &result, "canrecall"), 0);
    EXPECT_STREQ(dlg->lastcmd.GetString(), cmd.c_str());
    EXPECT_EQ(dlg->trigger(nullptr), -1);
}

TEST_F(QueryTrigger, FailureShowsTheBoxAndKeepsTheCommand) {
    std::string err;
    ASSERT_TRUE(srv->add_rules_text("rule\nfield work up\nbody DATA0\\nSTATUS=FAILED\\nDATA2\\n\n", &err))
        << err;
    {
        mxtest::responder r({{mx::modal_kind::message_box, "",
                              "Failed to trigger 'Test Query' query.\nUnable to connect to Merovanix Server!",
                              mxtest::answer(IDOK)}});
        EXPECT_NE(dlg->trigger("QueryOnTest -l{a} -ol{n}"), 0);
        EXPECT_EQ(r.seen(), 1u);
    }
    // Set to the domain the failed command did not use. The recall has to bring back -l{a}, which
    // shows that a command is kept even when sending it fails.
    dlgtest::check(dlg->m_hWnd, cqdialog::kall, true);
    dlgtest::check(dlg->m_hWnd, cqdialog::kinos, false);
    EXPECT_EQ(cvu::cmd(dlg, "recall"), 0);
    EXPECT_TRUE(dlgtest::checked(dlg->m_hWnd, cqdialog::kinos));
}

TEST_F(QueryTrigger, LengthLimit) {
    // "QueryOnTest " has 12 characters, so the whole is 19999 long, the most that is accepted.
    // With one more the command is refused before it is sent and before it replaces lastcmd.
    const std::string longest = "QueryOnTest " + std::string(19999 - 12, 'x');
    EXPECT_EQ(dlg->trigger(longest.c_str()), 0);
    EXPECT_EQ(queued(), (std::vector<std::string>{longest}));
    const std::string toolong = longest + "y";
    {
        mxtest::responder r({{mx::modal_kind::message_box, "",
                              "Command line contains too may parameters. Please reduce some parameters.",
                              mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->trigger(toolong.c_str()), -1);
    }
    EXPECT_EQ(queued().size(), 1u);
    EXPECT_STREQ(dlg->lastcmd.GetString(), longest.c_str());
}

TEST_F(QueryTrigger, PlanModeShowsNoBox) {
    glob.planmode = 1;
    srv->clear();
    dlg->trigger("QueryOnTest -l{o} -ol{x}");
    EXPECT_TRUE(queued().empty());
    EXPECT_STREQ(dlg->lastcmd.GetString(), "QueryOnTest -l{o} -ol{x}");
}

// The recorders of a triggered query (triggerrec.h).
using recordingticker = triggerrec::ticker;
using recordingplanner = triggerrec::planner;
using triggerrec::msgwindows;

// A triggered command: the ticker names the query and its domain; out of
// plan mode the stand-in gets the command and the success window shows its
// text; in plan mode the planner gets it, the server nothing, and no
// window is shown.
TEST_F(QueryTrigger, TickerSuccessWindowAndPlanMode) {
    struct row {
        int plan;
        int radio;
        const char* domain;
    };
    const row rows[] = {
        {0, cqdialog::kall, "All Companies Domain"},
        {0, cqdialog::kinos, "Companies in Current Output Sheet"},
        {1, cqdialog::kall, "All Companies Domain"},
    };
    const std::string cmd = "QueryOnTest -l{o} -ol{x}";
    for (const row& r : rows) {
        dlgtest::check(dlg->m_hWnd, cqdialog::kall, r.radio == cqdialog::kall);
        dlgtest::check(dlg->m_hWnd, cqdialog::kinos, r.radio == cqdialog::kinos);
        // The queue keeps growing over the rows, so each one is measured against the count before
        // its own trigger.
        const std::size_t before = queued().size();
        glob.planmode = r.plan;
        // The three recorders are made anew for each row and before the trigger, so that what they
        // hold comes from this command.
        recordingticker ticker;
        recordingplanner planner;
        msgwindows windows;
        EXPECT_EQ(dlg->trigger(cmd.c_str()), 0) << r.domain;
        const std::string line = std::string("'Test Query' Query triggered under '") + r.domain +
                                 "'. Click on Batch / Planner view for further details!|-1|GREEN";
        // Searched for and not compared with the whole list, since other lines may reach the
        // ticker too.
        EXPECT_NE(std::find(ticker.lines.begin(), ticker.lines.end(), line), ticker.lines.end()) << r.domain;
        if (r.plan) {
            EXPECT_EQ(planner.cmds, std::vector<std::string>{cmd});
            EXPECT_EQ(queued().size(), before);
            EXPECT_TRUE(msgwindows::shown.empty());
        } else {
            EXPECT_TRUE(planner.cmds.empty());
            ASSERT_EQ(queued().size(), before + 1);
            EXPECT_EQ(queued().back(), cmd);
            EXPECT_NE(std::find(msgwindows::shown.begin(), msgwindows::shown.end(),
                                "Query 'Test Query' triggered successfully!"),
                      msgwindows::shown.end());
        }
        // By the end of a row the message windows that were made must be gone again.
        for (HWND m : msgwindows::made) EXPECT_FALSE(::IsWindow(m));
    }
}

}  // namespace

// The base's own press (makecmd, execute) on a leaf that only writes its
// options, and the date combos a leaf hands the base.
namespace {

// getoptions writes opts, or answers optsrc when that is not 0; the hooks
// record what ran, and the head's length getoptions saw.
class cmdleaf : public cqdialog {
public:
    cmdleaf() : cqdialog(kqdidd) { strncpyz(cmdname, "QueryOnCmd"); }
    // Plain members without a window until exchangedates attaches them to the dialog's combos.
    cycombo refdate, outdate;
    std::string opts = " -x{1}";
    // Any value but 0 makes getoptions refuse with it, after it has recorded the call and the
    // head's length.
    int optsrc = 0;
    // Starts at -1, which is no length, so a test can tell that getoptions was not reached from a
    // head of length 0.
    int headseen = -1;
    std::vector<std::string> calls;
    int getoptions(char* buf, int size) override {
        calls.push_back("options");
        // Has to be read during the call: makecmd sets cmdhead back to 0 before it returns.
        headseen = cmdhead;
        if (optsrc != 0) return optsrc;
        // Room for the terminator is needed as well, so options exactly as long as the buffer are
        // refused, not cut.
        if (static_cast<int>(opts.size()) >= size) return -1;
        strncpyz(buf, opts.c_str(), size);
        return 0;
    }
    // Records the code and then lets the base do its part, which shows the message and decides the
    // answer.
    int optionsfailed(int rc) override {
        calls.push_back("failed " + std::to_string(rc));
        return cqdialog::optionsfailed(rc);
    }
    // Reached from a press whose command went out. makecmd alone does not come here, so the tests
    // that call it directly expect no "made".
    void cmdmade() override { calls.push_back("made"); }
    const char* getclassname() override { return "cmdleaf"; }
};
trtc<cmdleaf> regcmdleaf(&rtcqd, "Cmd Query");

constexpr char kmsg8[] = "Query command is too large to execute. Please reduce the selections. [8]";
// The head for all companies with the new-sheet code x. It depends on the radio buttons
// makecmdleaf sets.
constexpr char khead[] = "QueryOnCmd -l{o} -ol{x}";

// Answers null if the creation fails, so callers check it first. The caller owns the dialog and
// has to release it.
cmdleaf* makecmdleaf() {
    cvu::cv* out = nullptr;
    if (rtccreate(rtcqd, "Cmd Query", &out, nullptr, "Cmd Query|qddu") != 0) return nullptr;
    auto* d = dynamic_cast<cmdleaf*>(out);
    // Hidden date combos are not checked: the head needs no dates.
    for (int id : {cqdialog::kqueryon, cqdialog::koutdates})
        ::ShowWindow(::GetDlgItem(d->m_hWnd, id), SW_HIDE);
    dlgtest::check(d->m_hWnd, cqdialog::kall, true);
    dlgtest::check(d->m_hWnd, cqdialog::kinos, false);
    return d;
}

class QueryCommand : public ::testing::Test {
protected:
    dlgtest::sets res;
    cmdleaf* dlg = nullptr;
    void SetUp() override {
        mx::add_resource_set(&kqdset);
        dlg = makecmdleaf();
        ASSERT_NE(dlg, nullptr);
    }
    void TearDown() override {
        if (dlg) dlg->release();
    }
};

// The three forms of a command and a refused option list in each: the
// options behind the head or after one blank, asked before or after it;
// a refusal shows query message 8 and answers getoptions' code.
TEST_F(QueryCommand, FormsAndRefusedOptions) {
    const int headlen = static_cast<int>(std::strlen(khead));
    const std::string made = std::string(khead) + " -x{1}";
    struct row {
        int form;
        const char* opts;
        int optsrc;
        int rc;
        std::string cmd;
        int headseen;
        std::vector<std::string> calls;
    };
    // With kcmdappend the options go straight behind the head: getoptions sees its 23 characters
    // in cmdhead and brings its own blank. With kcmdblank they are written apart, so cmdhead is 0
    // and the blank is added when the two are joined, which is why those rows start without one.
    // Both ways end in the same command.
    const row rows[] = {
        {cqdialog::kcmdappend, " -x{1}", 0, 0, made, headlen, {"options"}},
        {cqdialog::kcmdblank, "-x{1}", 0, 0, made, 0, {"options"}},
        {cqdialog::kcmdblank | cqdialog::kcmdoptsfirst, "-x{1}", 0, 0, made, 0, {"options"}},
        {cqdialog::kcmdappend, "", -1, -1, "", headlen, {"options", "failed -1"}},
        {cqdialog::kcmdblank, "", -2, -2, "", 0, {"options", "failed -2"}},
        {cqdialog::kcmdblank | cqdialog::kcmdoptsfirst, "", -3, -3, "", 0, {"options", "failed -3"}},
    };
    for (const row& r : rows) {
        dlg->cmdform = r.form;
        dlg->opts = r.opts;
        dlg->optsrc = r.optsrc;
        dlg->calls.clear();
        // Filled beforehand, so a refused command must have emptied the string and not just left
        // it alone.
        std::string cmd = "stale";
        if (r.rc != 0) {
            // The message comes from optionsfailed in the base. A refusal keeps the code of
            // getoptions, -1, -2 or -3, and does not turn it into one common value.
            mxtest::responder rsp({{mx::modal_kind::message_box, "", kmsg8, mxtest::answer(IDOK)}});
            EXPECT_EQ(dlg->makecmd(cmd, "x"), r.rc) << r.form;
            EXPECT_EQ(rsp.seen(), 1u) << r.form;
        } else {
            EXPECT_EQ(dlg->makecmd(cmd, "x"), 0) << r.form;
        }
        EXPECT_EQ(cmd, r.cmd) << r.form;
        EXPECT_EQ(dlg->headseen, r.headseen) << r.form;
        EXPECT_EQ(dlg->cmdhead, 0) << r.form;
        EXPECT_EQ(dlg->calls, r.calls) << r.form;
    }
}

// The refusal table: an entry's query message with its word, an entry of
// message 0 its text as it stands, query message 8 for an rc the table
// lacks; the answer is rc with keeprc, else -1.
TEST(QueryRefusals, TableOfMessagesAndTexts) {
    const struct {
        int rc;
        bool keeprc;
        const char* box;
        int answer;
    } rows[] = {
        {-2, false,
         "The selected Product codes have exceeded the permissible selection limit.\nPlease scale down it to "
         "execute the query. [14]",
         -1},
        {-3, true, "Select one question", -3},
        {-1, true, kmsg8, -1},
        {-4, false, kmsg8, -1},
    };
    for (const auto& r : rows) {
        mxtest::responder rsp({{mx::modal_kind::message_box, "", r.box, mxtest::answer(IDOK)}});
        // The table maps a code to a message and a word. For -2 it finds message 14 with "Product
        // codes" and answers -1, as keeprc is false; -3 shows its own text and is passed on. The
        // last row has no entry for -4 and falls back to message 8.
        EXPECT_EQ(
            cqdialog::refuse(r.rc, {{-2, 14, "Product codes"}, {-3, 0, "Select one question"}}, r.keeprc),
            r.answer)
            << r.rc;
        EXPECT_EQ(rsp.seen(), 1u) << r.rc;
    }
}

// Head, blank and options must stay below 20000 characters together: one
// more is refused with query message 8, nothing made.
TEST_F(QueryCommand, LengthLimitOfTheJoinedForm) {
    dlg->cmdform = cqdialog::kcmdblank;
    // 20000 - 1 - 23 = 19976 places are left behind the head. One goes to the blank, so 19975
    // characters of options make a command of 19999, and one more is too many.
    const std::size_t room = cqdialog::kcmdmax - 1 - std::strlen(khead);
    dlg->opts = std::string(room - 1, 'o');
    std::string cmd;
    EXPECT_EQ(dlg->makecmd(cmd, "x"), 0);
    EXPECT_EQ(cmd.size(), static_cast<std::size_t>(cqdialog::kcmdmax - 1));
    dlg->opts += "o";
    {
        mxtest::responder rsp({{mx::modal_kind::message_box, "", kmsg8, mxtest::answer(IDOK)}});
        EXPECT_EQ(dlg->makecmd(cmd, "x"), -1);
    }
    // cmd still held the long command from the first call, so the refusal has to clear it.
    EXPECT_EQ(cmd, "");
}

// The date combos attached to 1032 and 1440 once, and their lists as the
// date history; a missing combo gives an empty list, a text that does not
// fit -1.
TEST_F(QueryCommand, DateCombosAndHistory) {
    // FALSE is the direction in which MFC loads the controls, and in which combos are attached to
    // their windows.
    CDataExchange dx(dlg, FALSE);
    dlg->exchangedates(&dx, &dlg->refdate, nullptr);
    ASSERT_EQ(dlg->refdate.m_hWnd, ::GetDlgItem(dlg->m_hWnd, cqdialog::kqueryon));
    EXPECT_EQ(dlg->outdate.m_hWnd, nullptr);
    // refdate already has its window from the first call. Attaching a control twice is an error in
    // MFC, so the base has to skip it and attach outdate alone.
    dlg->exchangedates(&dx, &dlg->refdate, &dlg->outdate);
    EXPECT_EQ(dlg->refdate.m_hWnd, ::GetDlgItem(dlg->m_hWnd, cqdialog::kqueryon));
    EXPECT_EQ(dlg->outdate.m_hWnd, ::GetDlgItem(dlg->m_hWnd, cqdialog::koutdates));
    // A typed date is cut to what a command's date option and its recall
    // take whole: 199 characters.
    for (cycombo* box : {&dlg->refdate, &dlg->outdate}) {
        EXPECT_EQ(box->getmaxlen(), 199);
        box->SetWindowText(std::string(250, '1').c_str());
        // Called directly, so the cut to 199 characters does not depend on a notification for text
        // set by the program.
        box->ontextchange();
        EXPECT_EQ(box->GetWindowTextLength(), 199);
        box->SetWindowText("");
    }
    dlg->refdate.AddString("L");
    dlg->refdate.AddString("T-1");
    dlg->outdate.AddString("AP");
    // The entries of one list are joined with '@' in the order of the list. A list without a combo
    // still writes its option, with nothing between the braces.
    const std::string both = " -refhistory{L@T-1} -outhistory{AP}";
    const std::string refonly = " -refhistory{L@T-1} -outhistory{}";
    char buf[200] = "x";
    EXPECT_EQ(dlg->datehistory(buf, sizeof buf, &dlg->refdate, &dlg->outdate), 0);
    EXPECT_EQ(std::string(buf), both);
    EXPECT_EQ(dlg->datehistory(buf, sizeof buf, &dlg->refdate, nullptr), 0);
    EXPECT_EQ(std::string(buf), refonly);
    // The smallest size that works is the text and its terminator. One less is refused and the
    // buffer emptied, so no half-written history can get into a command.
    EXPECT_EQ(dlg->datehistory(buf, static_cast<int>(both.size()) + 1, &dlg->refdate, &dlg->outdate), 0);
    EXPECT_EQ(dlg->datehistory(buf, static_cast<int>(both.size()), &dlg->refdate, &dlg->outdate), -1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(dlg->datehistory(nullptr, 200, &dlg->refdate, &dlg->outdate), -1);
}

}  // namespace

// A press of the base reaching the stand-in through cqmngr::submit.
namespace {

TEST_F(QueryTrigger, BasePressReachesTheServer) {
    // A second dialog beside the fixture's own. TearDown does not know it, so it is released at
    // the end of the test.
    cmdleaf* leaf = makecmdleaf();
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->onnewsheet(), 0);
    EXPECT_EQ(queued(), (std::vector<std::string>{std::string(khead) + " -x{1}"}));
    // The order shows the way of a press: the options are asked for first, and cmdmade is told
    // afterwards.
    EXPECT_EQ(leaf->calls, (std::vector<std::string>{"options", "made"}));
    EXPECT_STREQ(leaf->lastcmd.GetString(), (std::string(khead) + " -x{1}").c_str());
    // In plan mode the planner takes it and the server gets nothing.
    glob.planmode = 1;
    {
        triggerrec::planner planner;
        // Other options than in the first press, so the planner's command cannot be mistaken for
        // the one already sent.
        leaf->opts = " -y{2}";
        EXPECT_EQ(leaf->onnewsheet(), 0);
        EXPECT_EQ(planner.cmds, std::vector<std::string>{std::string(khead) + " -y{2}"});
    }
    // Still the one command of the first press, so the second did not go to the server.
    EXPECT_EQ(queued().size(), 1u);
    leaf->release();
}

}  // namespace
