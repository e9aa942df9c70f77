// A user's desk work in one run of the real client against the demo
// stand-in, driven by key presses as typed:
// - a worksheet: an entry typed and taken back by the ribbon's Undo and by
//   Ctrl+Z (the change before it stays), formula results standing right as
//   typed numbers do, the Formula Wizard summing the selection it was
//   opened on, the sheet saved under a bare name and opened again by the
//   same name;
// - the keyboard: the ribbon's key tips (Alt, then a tip's keys) and the
//   frame's accelerators (Ctrl+N);
// - the settings: a number setting refuses a text with a message and keeps
//   a number, which reaches the server's copy of the user's settings; a
//   value list keeps Enter and Escape from the dialog while it is open.
// The run ends by the program's own Exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client.h"

// A namespace of its own: the suites are built as one unit.
namespace desk {

using e2e::ClientRun;
using e2e::joined;
using e2e::StepLine;

const char kDeskResponder[] =
    // The worksheet is saved and opened by its bare name, as typed into
    // the file dialog; a name that is not there is typed once too.
    "file * \"Save As\" -> path \"desk.aws\"\n"
    "file * \"Open\" -> path \"desk.aws\"\n"
    // The settings dialog shows; the refusal of a text is answered OK.
    "dialog 5024 \"\" -> show\n"
    // The downloader the client offers after the login: the drive continues it.
    "dialog 332 \"\" -> show\n"
    "msgbox * \"\" \"takes a whole number\" -> answer IDOK\n"
    // The notifier the client starts on its timer.
    "dialog 102 \"Merovanix Notification\" -> show\n";

const char kDeskDrive[] =
    "wait dialog \"Output Downloader\" 150\n"
    "wait rows 1001 1 \"Output Downloader\" 30\n"
    "click 1003 \"Output Downloader\"\n"
    "wait nodialog \"Output Downloader\" 60\n"
    "wait ready 150\n"
    // Key tips: Alt shows the tabs' (and the application button's); Q, E
    // are the query builder's trigger field, which takes the typing.
    "tab \"Query Builder\"\n"
    "wait ready 60\n"
    "wait active 10\n"
    "wait focused 10\n"
    "key 0 \"{Alt}\"\n"
    "keytips\n"
    "key 0 \"Q\"\n"
    "keytips\n"
    "key 0 \"E\"\n"
    "keytips\n"
    "key 0 \"Steel\"\n"
    "trigger\n"
    "mark \"key tips\"\n"
    // The title search, typed in lower case: Search finds the title in the
    // navigator whatever its case.
    "key 0 \"{Ctrl+A}dividend\"\n"
    "trigger\n"
    "command 9\n"  // Search
    "focuslist\n"
    "mark \"title search\"\n"
    // Undo of typed entries: one typed into a new sheet is the first step
    // Undo offers; the ribbon's Undo takes it back.
    "tab \"Work Sheet\"\n"
    "command 0xE100\n"  // New
    "wait ready 60\n"
    "focus\n"
    "key 0 \"55{Enter}\"\n"
    "cmdstate 57643\n"  // Undo, after the typing
    "command 57643\n"
    "gridcell 1 1\n"
    "mark \"undo of typing\"\n"
    // A change of the grid's own (A1 emptied by Delete), then an entry:
    // Ctrl+Z takes the entry back, not the change before it; the next
    // Ctrl+Z takes that back.
    "key 0 \"{Up}8{Enter}{Up}{Del}{Right}7{Enter}\"\n"
    "gridcell 1 2\n"
    "key 0 \"{Ctrl+Z}\"\n"
    "gridcell 1 2\n"
    "gridcell 1 1\n"
    "key 0 \"{Ctrl+Z}\"\n"
    "gridcell 1 1\n"
    "mark \"ctrl z\"\n"
    // Numbers and formula results stand right, texts left.
    "command 0xE100\n"
    "wait ready 60\n"
    "focus\n"
    "key 0 \"12{Enter}30{Enter}=A1+A2{Enter}=A1*2.5{Enter}demo{Enter}=A5{Enter}\"\n"
    "cellshown 1 1\ncellshown 3 1\ncellshown 4 1\ncellshown 5 1\ncellshown 6 1\n"
    "mark \"alignment\"\n"
    // Ctrl+N makes a new sheet, which comes in front empty.
    "key 0 \"{Ctrl+N}\"\n"
    "wait ready 60\n"
    "focus\n"
    "gridcell 1 1\n"
    "mark \"ctrl n\"\n"
    // The Formula Wizard on the selection A1:A5 of a sheet holding 1 to 5,
    // opened at A1, with SUM.
    "key 0 \"1{Enter}2{Enter}3{Enter}4{Enter}5{Enter}\"\n"
    "select 1 1 5 1\n"
    "command 32835\n"  // Formula Wizard
    "wait dialog \"Formula Assistant\" 10\n"
    "key 1107 \"SUM\" \"Formula Assistant\"\n"
    "click 1 \"Formula Assistant\"\n"
    "wait nodialog \"Formula Assistant\" 10\n"
    "focus\n"
    "gridcell 1 1\ncellshown 1 1\ngridcell 2 1\ngridcell 6 1\n"
    "mark \"formula wizard\"\n"
    // Saved by a bare name, opened again by it.
    "command 0xE103\n"  // Save
    "command 0xE101\n"  // Open
    "wait ready 60\n"
    "focus\n"
    "gridcell 1 1\ngridcell 6 1\n"
    "mark \"open\"\n"
    // On a 1024 by 768 screen the worksheet's panels fold into buttons:
    // Alt and the tab's key show their key tips; a folded panel's tip
    // opens it with its items' tips, Escape steps back to the tab's.
    "mainsize 1024 768\n"
    "wait ready 30\n"
    "focus\n"
    "key 0 \"{Alt}\"\n"
    "key 0 \"W\"\n"
    "keytips\n"
    "key 0 \"YI\"\n"
    "keytips\n"
    "key 0 \"{Esc}\"\n"
    "keytips\n"
    "key 0 \"{Esc}\"\n"
    "keytips\n"
    "key 0 \"{Esc}\"\n"
    "keytips\n"
    "mainsize 1920 1080\n"
    "wait ready 30\n"
    "mark \"folded\"\n"
    "command 32824\n"
    "mark \"settings closed\"\n"
    "exit\n";

// The steps run inside the settings dialog's own loop: they follow the
// command that opened it.
const char kSettingsSteps[] =
    "wait dialog \"Settings\" 30\n"
    "gridgo 1207 \"PopupAlertsFrequencySecs\" 1 \"Settings\"\n"
    "key 0 \"abc{Enter}\"\n"
    "click 1 \"Settings\"\n"
    "mark \"refused\"\n"
    "wait dialog \"Settings\" 5\n"
    "gridgo 1207 \"PopupAlertsFrequencySecs\" 1 \"Settings\"\n"
    "key 0 \"{Back}{Back}{Back}{Back}{Back}{Back}{Back}{Back}45{Enter}\"\n"
    // A value list opened by a click: Enter takes the highlighted choice,
    // Escape only closes the list; the dialog stays for both.
    "key 1206 \"{Down}{Down}{Down}{Down}\" \"Settings\"\n"
    "gridclick 1207 \"DecimalScale\" 1 \"Settings\"\n"
    "key 0 \"{Down}{Enter}\"\n"
    "wait dialog \"Settings\" 5\n"
    "mark \"list enter\"\n"
    "gridclick 1207 \"DecimalScale\" 1 \"Settings\"\n"
    "key 0 \"{Down}{Esc}\"\n"
    "wait dialog \"Settings\" 5\n"
    "click 1 \"Settings\"\n"
    "wait nodialog \"Settings\" 10\n";

std::string drive() {
    std::string d = kDeskDrive;
    const std::string open = "command 32824\n";
    d.replace(d.find(open), open.size(), open + kSettingsSteps);
    return d;
}

class Desk : public e2e::SharedRun<Desk> {
protected:
    static void SetUpTestSuite() {
        start({"desk", kDeskResponder, drive(), "", std::chrono::seconds(240), ""});
    }

    // The detail of the n-th step (from 0) whose words start with prefix,
    // after the mark named; "" when there is none.
    static std::string detail_after(const std::string& mark, const std::string& prefix, int n = 0) {
        bool past = mark.empty();
        for (const StepLine& s : run_->steps()) {
            if (!past) {
                // One word stands unquoted in the transcript.
                past = s.words == "mark \"" + mark + "\"" || s.words == "mark " + mark;
                continue;
            }
            if (s.words.rfind(prefix, 0) == 0 && n-- == 0) return s.ok ? s.detail : "failed: " + s.detail;
        }
        return "";
    }
    // The text of a gridcell detail ("TEXT" of RxC): TEXT.
    static std::string cell_text(const std::string& detail) {
        const std::size_t of = detail.rfind(" of ");
        return of == std::string::npos ? detail : detail.substr(0, of);
    }
};

// Key presses as typed: Alt shows the key tips of the tabs, the
// application button and the tab row; Q narrows to the shown tab's own;
// E reaches the trigger field, which then takes the typing.
TEST_F(Desk, KeyTipsReachTheTriggerField) {
    const std::string tabs = detail_after("", "keytips");
    for (const char* key : {"F", "B", "O", "W", "M"})
        EXPECT_NE((" " + tabs + " ").find(std::string(" ") + key + " "), std::string::npos)
            << key << " in " << tabs;
    const std::string tab = detail_after("", "keytips", 1);
    EXPECT_NE((" " + tab + " ").find(" QE "), std::string::npos) << tab;
    EXPECT_EQ((" " + tab + " ").find(" B "), std::string::npos) << tab;
    EXPECT_EQ(detail_after("", "keytips", 2), "none");
    EXPECT_EQ(detail_after("", "trigger"), "\"Steel\"");
}

// At 1024 pixels the worksheet's Tools, Format, Insert and View panels
// fold into buttons with key tips of their own; Insert's opens its
// drop-down with its items' tips; each Escape steps back: to the tab's
// tips, to the tabs', then none, whatever holds the focus.
TEST_F(Desk, FoldedPanelsKeyTipsOpenThemAndEscapeStepsBack) {
    auto tips = [](int n) { return " " + detail_after("open", "keytips", n) + " "; };
    const std::string tab = tips(0);
    for (const char* key : {"YT", "YM", "YI", "YV", "FN"})
        EXPECT_NE(tab.find(std::string(" ") + key + " "), std::string::npos) << key << " in" << tab;
    for (const char* key : {"IR", "IC"})
        EXPECT_EQ(tab.find(std::string(" ") + key + " "), std::string::npos) << tab;
    const std::string insert = tips(1);
    for (const char* key : {"IR", "IC"})
        EXPECT_NE(insert.find(std::string(" ") + key + " "), std::string::npos) << key << " in" << insert;
    EXPECT_EQ(insert.find(" YT "), std::string::npos) << insert;
    EXPECT_EQ(tips(2), tab);
    const std::string tabs = tips(3);
    for (const char* key : {"F", "B", "O", "W"})
        EXPECT_NE(tabs.find(std::string(" ") + key + " "), std::string::npos) << key << " in" << tabs;
    EXPECT_EQ(tips(4), " none ");
}

// The trigger field's search, typed in lower case, selects the title that
// holds it in the navigator and hands the list the focus.
TEST_F(Desk, TitleSearchIgnoresCase) {
    EXPECT_EQ(detail_after("key tips", "trigger"), "\"dividend\"");
    EXPECT_EQ(detail_after("key tips", "focuslist"), "\"Dividend Declarations\"");
}

// Ctrl+N in a worksheet makes a new sheet, as the ribbon's New does.
TEST_F(Desk, CtrlNMakesANewWorksheet) {
    EXPECT_EQ(cell_text(detail_after("alignment", "gridcell 1 1")), "\"\"");
}

TEST_F(Desk, TypedEntryIsAnUndoStep) {
    // Undo is offered after the typing and takes the entry back.
    EXPECT_EQ(detail_after("", "cmdstate 57643"), "enabled");
    EXPECT_EQ(cell_text(detail_after("", "gridcell 1 1")), "\"\"");
}

TEST_F(Desk, CtrlZTakesBackTheEntryBeforeTheChangeBeforeIt) {
    // A1 emptied by Delete, then 7 typed into B1: the first Ctrl+Z
    // empties B1 and leaves A1 empty, the second brings A1's 8 back.
    EXPECT_EQ(cell_text(detail_after("undo of typing", "gridcell 1 2")), "\"7\"");
    EXPECT_EQ(cell_text(detail_after("undo of typing", "gridcell 1 2", 1)), "\"\"");
    EXPECT_EQ(cell_text(detail_after("undo of typing", "gridcell 1 1")), "\"\"");
    EXPECT_EQ(cell_text(detail_after("undo of typing", "gridcell 1 1", 1)), "\"8\"");
}

TEST_F(Desk, NumbersAndFormulaResultsStandRight) {
    const struct {
        const char* step;
        const char* shown;
    } cases[] = {
        {"cellshown 1 1", "\"12\" right"},   // a typed number
        {"cellshown 3 1", "\"42\" right"},   // a formula's number
        {"cellshown 4 1", "\"30\" right"},   // a formula's fraction times
        {"cellshown 5 1", "\"demo\" left"},  // a typed text
        {"cellshown 6 1", "\"demo\" left"},  // a formula's text
    };
    for (const auto& c : cases) EXPECT_EQ(detail_after("ctrl z", c.step), c.shown) << c.step;
}

TEST_F(Desk, FormulaWizardSumsTheSelectionItWasOpenedOn) {
    // The row inserted at A1 pushed 1..5 down to A2:A6; the formula refers
    // to them there and the assistant closed.
    const StepLine* closed = run_->step("wait nodialog \"Formula Assistant\"");
    ASSERT_NE(closed, nullptr);
    EXPECT_TRUE(closed->ok) << closed->detail;
    EXPECT_EQ(cell_text(detail_after("ctrl n", "gridcell 1 1")), "\"= SUM(A2:A6)\"");
    EXPECT_EQ(detail_after("ctrl n", "cellshown 1 1"), "\"15\" right");
    EXPECT_EQ(cell_text(detail_after("ctrl n", "gridcell 2 1")), "\"1\"");
    EXPECT_EQ(cell_text(detail_after("ctrl n", "gridcell 6 1")), "\"5\"");
}

TEST_F(Desk, WorksheetOpensByTheNameItWasSavedUnder) {
    // Saved in the user folder, and Open looks there.
    const std::filesystem::path saved = std::filesystem::path(run_->folder()) / "home/Users/demo/desk.aws";
    EXPECT_TRUE(std::filesystem::exists(saved)) << saved;
    EXPECT_EQ(cell_text(detail_after("formula wizard", "gridcell 1 1")), "\"= SUM(A2:A6)\"");
    EXPECT_EQ(cell_text(detail_after("formula wizard", "gridcell 6 1")), "\"5\"");
    EXPECT_EQ(joined(run_->lines_matching("Cannot open the worksheet")), "");
}

TEST_F(Desk, NumberSettingRefusesTextAndKeepsANumber) {
    // The text was refused with its message and the dialog stayed.
    EXPECT_FALSE(run_->lines_matching("takes a whole number").empty())
        << joined(run_->lines_matching("modal"));
    const StepLine* stayed = run_->step("wait dialog Settings 5");
    ASSERT_NE(stayed, nullptr);
    EXPECT_TRUE(stayed->ok);
    // The number reached the server's copy of the user's settings; no copy
    // ever held the refused text as 0.
    bool kept = false;
    for (const auto& r : run_->requests()) {
        if (r.field("work") != "up" || r.field("guide").find("user_settings.ini") == std::string::npos)
            continue;
        const auto* p = r.part("filename");
        if (!p) continue;
        kept = kept || p->data.find("PopupAlertsFrequencySecs=45") != std::string::npos;
        EXPECT_EQ(p->data.find("PopupAlertsFrequencySecs=0"), std::string::npos);
    }
    EXPECT_TRUE(kept);
}

// Enter on an open value list takes the highlighted choice and Escape
// closes the list alone: the dialog stayed for both (the drive's waits,
// EveryStepDidItsWork), and Save sent the choice taken by Enter (3, the one
// below 2), not the one Escape left highlighted.
TEST_F(Desk, ValueListKeepsEnterAndEscapeFromTheSettingsDialog) {
    // The list opened again on the taken choice (the step's detail: row N "TEXT").
    const std::string again = detail_after("list enter", "gridclick");
    EXPECT_EQ(again.substr(again.rfind(' ') + 1), "\"3\"") << again;
    bool sent = false;
    for (const auto& r : run_->requests()) {
        if (r.field("work") != "up" || r.field("guide").find("user_settings.ini") == std::string::npos)
            continue;
        if (const auto* p = r.part("filename"))
            sent = sent || p->data.find("DecimalScale=3") != std::string::npos;
    }
    EXPECT_TRUE(sent);
}

TEST_F(Desk, EveryStepDidItsWork) {
    std::string failed;
    for (const StepLine& s : run_->steps())
        if (!s.ok) failed += s.words + ": " + s.detail + "\n";
    EXPECT_EQ(failed, "");
}

TEST_F(Desk, EndsCleanly) {
    EXPECT_FALSE(run_->timed_out());
    EXPECT_EQ(run_->status(), 0) << run_->output().substr(0, 4000);
    EXPECT_EQ(run_->sanitizer_report(), "");
    EXPECT_EQ(joined(run_->lines_matching("-> unexpected ")), "");
}

}  // namespace desk
