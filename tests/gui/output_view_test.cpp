// A day's work with the outputs as a user does it with a real mouse and
// keyboard on a large screen (1920x1080): a set ticked in "Select
// Companies in Pre-defined Sets" and an indicator in "Index Numbers" by
// clicks, each sent (the ticker's loading line gone once the query has
// loaded); in the Output View a company's row picked by its row header and
// the sheet saved as Excel through the file dialog as it shows (its parts
// laid out, the path typed into its name field) and read back by
// LibreOffice; Save as Text closed by Escape, then saved under a typed
// short name; in a worksheet a typed entry taken back by Ctrl+Z.
//
// The checks run in order on one start of the program (see README.md).
#include <algorithm>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gui.h"

namespace outputview {

using e2e::slurp;
using gui::Places;
using gui::Rect;
using gui::seconds;
namespace fs = std::filesystem;

constexpr int kContinue = 1003;    // the start-up Output Downloader's Continue
constexpr int kPaneList = 1002;    // a navigator page's list of queries
constexpr int kSendNew = 1463;     // "Send to new OSC" / "Send to new OSI"
constexpr int kSets = 1564;        // the maker sets' tree of "Pre-defined Sets"
constexpr int kChosen = 1753;      // its list of the sets chosen
constexpr int kIndicators = 1327;  // the indicator grid of "Index Numbers"
// The file dialog's standard parts.
constexpr int kFolderLabel = 1091, kFolder = 1137, kFileName = 1148, kFileType = 1136;
constexpr int kFilePane = 5023;  // the export dialogs' own pane of options

// The names of the demo's companies start so.
const char* const kCompany = "Demo ";

struct World {
    std::unique_ptr<gui::XScreen> screen;
    std::unique_ptr<gui::Session> run;
    std::string skip;  // why the suite cannot run here ("" it can)
};

World& world() {
    static World w;
    return w;
}

// The windows of the dialog top (a window of p at depth 0) and below it.
std::vector<const gui::Window*> inside(const Places& p, const gui::Window* top) {
    std::vector<const gui::Window*> out;
    bool in = false;
    for (const gui::Window& w : p.windows) {
        if (w.depth == 0) in = &w == top;
        if (in) out.push_back(&w);
    }
    return out;
}
// The visible window of that id in the dialog top, or null.
const gui::Window* part_of(const Places& p, const gui::Window* top, int id) {
    for (const gui::Window* w : inside(p, top))
        if (w->visible && w->id == id) return w;
    return nullptr;
}

// The first visible window of class cls in the main window's child window
// whose title starts so, or null.
const gui::Window* in_child(const Places& p, const std::string& title, const std::string& cls) {
    int depth = -1;  // of the child, while inside it
    for (const gui::Window& w : p.windows) {
        if (!w.main) continue;
        if (depth >= 0 && w.depth <= depth) depth = -1;
        if (w.cls == "MxMDIChild" && w.text.rfind(title, 0) == 0) depth = w.depth;
        if (depth >= 0 && w.depth > depth && w.visible && w.cls == cls) return &w;
    }
    return nullptr;
}

class OutputView : public ::testing::Test {
protected:
    static void SetUpTestSuite() { world().screen = gui::open_screen(1920, 1080, &world().skip); }
    static void TearDownTestSuite() {
        world().run.reset();
        world().screen.reset();
    }
    void SetUp() override {
        if (!world().skip.empty()) GTEST_SKIP() << world().skip;
    }
    static gui::XScreen& screen() { return *world().screen; }
    static std::string folder() { return std::string(MX_E2E_WORK) + "/output_view"; }
    static std::string files() { return std::string(MX_E2E_WORK) + "/output_view_files"; }
    static std::string gate() { return files() + "/gate"; }
    static void grab(const std::string& name) { screen().grab(folder() + "/" + name + ".png"); }
    // Lets the drive take its next gated step (its "wait file" on the gate).
    static void open_gate(const std::string& word) { std::ofstream(gate(), std::ios::app) << word << "\n"; }

    static std::string commands() {
        std::string out;
        for (const std::string& c : world().run->run.sent_commands_now()) out += c + "\n";
        return out;
    }
    // The commands the stand-in took whose first word is verb.
    static std::vector<std::string> sent(const std::string& verb) {
        std::vector<std::string> out;
        for (const std::string& c : world().run->run.sent_commands_now())
            if (c.rfind(verb, 0) == 0) out.push_back(c);
        return out;
    }
    // The transcript's message boxes so far.
    static std::string boxes() {
        std::string out;
        std::istringstream in(world().run->run.transcript_now());
        for (std::string line; std::getline(in, line);)
            if (line.rfind("modal msgbox", 0) == 0) out += line + "\n";
        return out;
    }
    // The visible window of the program other than the main one that holds
    // a window of that id, or null: a dialog beside the main window.
    static const gui::Window* dialog_with(const Places& p, int id) {
        const gui::Window* top = nullptr;
        for (const gui::Window& w : p.windows) {
            if (w.main) continue;
            if (w.depth == 0) top = w.visible ? &w : nullptr;
            if (top && w.visible && w.id == id) return top;
        }
        return nullptr;
    }
    static bool another_window(const Places& p) {
        for (const gui::Window& w : p.windows)
            if (!w.main && w.visible && w.depth == 0) return true;
        return !p.toplevels.empty();
    }
    // The window of that id whose parts hold text, or null.
    static const gui::Window* with_part(const Places& p, int id, const std::string& text) {
        for (const gui::Window& w : p.windows)
            if (w.visible && (id == 0 || w.id == id) && w.holding(text)) return &w;
        return nullptr;
    }
    // A click on the middle of a rectangle.
    static void click(const Rect& r) { ASSERT_TRUE(screen().click(r.cx(), r.cy())) << screen().why(); }
    // The ribbon tab picked by a click; the places once ready holds.
    static Places pick_tab(const std::string& tab, const std::function<bool(const Places&)>& ready) {
        gui::Session& s = *world().run;
        Places p =
            s.wait_places([&](const Places& p) { return p.tab(tab) && !another_window(p); }, seconds(60));
        if (!p.taken) return p;
        click(*p.tab(tab));
        return s.wait_places(ready, seconds(60));
    }
    // Clicks the ribbon command of the tab in front; false when it does not
    // show enabled.
    static bool command(const std::string& text) {
        const Places p = world().run->wait_places(
            [&](const Places& p) { return p.element(text) && p.element(text)->enabled; }, seconds(30));
        return p.taken && screen().click(p.element(text)->at.cx(), p.element(text)->at.cy());
    }
    // A query opened as a user opens it: the Query Builder's tab, the
    // navigator's page, the query's row; answers the places once its
    // dialog shows its send button under the page's name in the caption.
    static Places open_query(const std::string& page, const std::string& query, std::string* why) {
        gui::Session& s = *world().run;
        Places p = s.wait_places(
            [&](const Places& p) { return p.tab("Query Builder") && !another_window(p); }, seconds(60));
        if (!p.taken) return *why = "no Query Builder tab", p;
        click(*p.tab("Query Builder"));
        p = s.wait_places([&](const Places& p) { return p.part(0, page) != nullptr; }, seconds(60));
        if (!p.taken) return *why = "no navigator page " + page, p;
        click(*p.part(0, page));
        p = s.wait_places([&](const Places& p) { return p.part(kPaneList, query) != nullptr; }, seconds(60));
        if (!p.taken) return *why = "no navigator row " + query, p;
        click(*p.part(kPaneList, query));
        p = s.wait_places(
            [&](const Places& p) {
                return p.caption.find("[" + page + " : ") != std::string::npos &&
                       p.find(kSendNew, "Button", "Send to");
            },
            seconds(120));
        if (!p.taken) *why = "the query does not show with its send button";
        return p;
    }
    // The lines of a workbook as LibreOffice reads it ("" when it cannot).
    static std::vector<std::string> workbook_lines(const std::string& book) {
        const std::string out = files() + "/csv";
        const std::string cmd = "soffice --headless --norestore -env:UserInstallation=file://" + files() +
                                "/lo-profile --convert-to csv --outdir '" + out + "' '" + book +
                                "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return {};
        std::vector<std::string> rows;
        std::istringstream in(slurp(out + "/" + fs::path(book).stem().string() + ".csv"));
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            rows.push_back(line);
        }
        return rows;
    }
    // The file under the run's folder whose name is name, or "".
    static std::string found(const std::string& name) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(world().run->run.folder(), ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == name) return it->path().string();
        return "";
    }
};

// The start: the login typed, the welcome and the start-up's Output
// Downloader clicked away.
TEST_F(OutputView, TheProgramStarts) {
    std::error_code ec;
    fs::remove_all(files(), ec);
    fs::create_directories(files(), ec);
    e2e::RunSpec spec;
    spec.name = "output_view";
    spec.limit = seconds(800);
    spec.drive =
        "wait rows 1001 1 \"Output Downloader\" 500\n"
        "wait nodialog \"Output Downloader\" 500\n"
        "wait ready 300\n"
        // The ticker, once the test has seen a query loaded.
        "wait file \"" +
        gate() +
        "\" \"ticker\" 900\n"
        "wait ready 60\n"
        "ticker\n"
        // The worksheet's first cell, once the test has typed into it.
        "wait file \"" +
        gate() +
        "\" \"cells\" 900\n"
        "wait wscell 1 1 \"7\" 30\n"
        "wscell 1 1\n";
    world().run = std::make_unique<gui::Session>(screen(), spec);
    gui::Session& s = *world().run;
    ASSERT_TRUE(s.start()) << s.run.why();
    ASSERT_EQ(s.log_in(s.password()), "");
    Places p =
        s.wait_places([](const Places& p) { return p.msgbox() && p.msgbox()->button("OK"); }, seconds(180));
    ASSERT_TRUE(p.taken) << "no welcome\n" << s.run.transcript_now();
    click(*p.msgbox()->button("OK"));
    ASSERT_TRUE(
        s.wait_for([&] { return s.transcript_count("wait rows 1001 1 \"Output Downloader\" 500 -> ok") > 0; },
                   seconds(180)))
        << s.run.transcript_now();
    p = s.places();
    const gui::Window* next = p.find(kContinue, "Button");
    ASSERT_NE(next, nullptr);
    click(next->at);
    ASSERT_TRUE(s.wait_for([&] { return s.transcript_count("wait ready 300 -> ok") > 0; }, seconds(300)))
        << s.run.transcript_now();
}

// "Steel" ticked in the maker sets by a click on its box: the chosen sets
// list it, and Send to new OSC sends it by its code (no "No set selected").
// Once the query has loaded, the ticker's "Please wait as ... query
// trigger loads..." gives way to the ticker's usual page.
TEST_F(OutputView, ASetTickedByAClickIsSent) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().run;
    std::string why;
    Places p = open_query("Companies and Sets", "Select Companies in Pre-defined Sets", &why);
    ASSERT_TRUE(p.taken) << why;
    p = s.wait_places([](const Places& p) { return p.part(kSets, "Steel") != nullptr; }, seconds(60));
    ASSERT_TRUE(p.taken) << "no set Steel in the tree";
    grab("sets");
    // Loaded (the program ready again): the ticker's line asking to wait
    // for the load has gone.
    open_gate("ticker");
    ASSERT_TRUE(s.wait_for([&] { return s.transcript_count(" ticker -> ok ") > 0; }, seconds(90)))
        << s.run.transcript_now();
    const std::string t = s.run.transcript_now();
    const std::size_t at = t.find(" ticker -> ok ");
    const std::string shown = t.substr(at, t.find('\n', at) - at);
    EXPECT_EQ(shown.find("query trigger loads"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Welcome to the Merovanix demo server"), std::string::npos) << shown;
    // The box stands left of the label.
    const Rect steel = *p.part(kSets, "Steel");
    ASSERT_TRUE(screen().click(steel.x - 8, steel.cy()));
    p = s.wait_places([](const Places& p) { return p.part(kChosen, "Steel") != nullptr; }, seconds(30));
    ASSERT_TRUE(p.taken) << "the chosen sets do not list Steel";
    grab("sets-ticked");
    click(p.find(kSendNew, "Button", "Send to")->at);
    ASSERT_TRUE(s.wait_for([] { return !sent("SelectCompaniesByClassification").empty(); }, seconds(60)))
        << commands() << boxes();
    EXPECT_EQ(
        sent("SelectCompaniesByClassification"),
        std::vector<std::string>{"SelectCompaniesByClassification -l{o} -ol{x} -zantsets{0101} -usersets{}"});
    EXPECT_EQ(boxes().find("No set selected"), std::string::npos) << boxes();
}

// "Index Numbers": its group opened and "Index Value" ticked by clicks in
// the indicator grid, the dialog's dates kept: Send to new OSI sends it
// (no "Please reduce some selections").
TEST_F(OutputView, AnIndexIndicatorTickedByAClickIsSent) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().run;
    std::string why;
    Places p = open_query("Indices and Index Numbers", "Index Numbers", &why);
    ASSERT_TRUE(p.taken) << why;
    p = s.wait_places([](const Places& p) { return with_part(p, kIndicators, "|Index Numbers|") != nullptr; },
                      seconds(60));
    ASSERT_TRUE(p.taken) << "no group Index Numbers in the grid";
    const gui::Window* grid = with_part(p, kIndicators, "|Index Numbers|");
    ASSERT_NE(grid->part("column 1"), nullptr);
    ASSERT_TRUE(screen().click(grid->part("column 1")->cx(), grid->holding("|Index Numbers|")->cy()));
    p = s.wait_places([](const Places& p) { return with_part(p, kIndicators, "|Index Value|") != nullptr; },
                      seconds(30));
    ASSERT_TRUE(p.taken) << "the group does not open";
    grid = with_part(p, kIndicators, "|Index Value|");
    ASSERT_NE(grid->part("column 2"), nullptr);
    ASSERT_TRUE(screen().click(grid->part("column 2")->cx(), grid->holding("|Index Value|")->cy()));
    p = s.places();
    grab("index-ticked");
    click(p.find(kSendNew, "Button", "Send to")->at);
    ASSERT_TRUE(s.wait_for([] { return !sent("QueryOnIndexNumbers").empty(); }, seconds(60)))
        << commands() << boxes();
    const std::vector<std::string> index = sent("QueryOnIndexNumbers");
    ASSERT_EQ(index.size(), 1u) << commands();
    EXPECT_NE(index[0].find(" -exprlist{Index Value|"), std::string::npos) << index[0];
    EXPECT_NE(index[0].find(" -refyear{T} -outyear{AP}"), std::string::npos) << index[0];
    EXPECT_EQ(boxes().find("reduce some selections"), std::string::npos) << boxes();
}

// The names of the companies in a grid's rows that show.
std::vector<std::string> companies(const gui::Window& grid) {
    std::vector<std::string> out;
    for (const auto& [text, at] : grid.parts) {
        if (text.rfind("row ", 0) != 0) continue;
        const std::size_t from = text.find(std::string("|") + kCompany);
        if (from != std::string::npos)
            out.push_back(text.substr(from + 1, text.find('|', from + 1) - from - 1));
    }
    return out;
}

// The file dialog of an export, checked as a user sees it: whole inside
// the screen; the folder it saves in on its top row ("Save in:" and the
// path); the name field shown and wide enough to read; the file type on a
// row of its own below it; the export's own options below them all.
void laid_out(const Places& p, const gui::Window* dialog, const gui::XScreen& screen) {
    ASSERT_NE(dialog, nullptr);
    const Rect& d = dialog->at;
    EXPECT_TRUE(d.x >= 0 && d.y >= 0 && d.x + d.w <= screen.width() && d.y + d.h <= screen.height())
        << d.x << "," << d.y << " " << d.w << "x" << d.h;
    const gui::Window* label = part_of(p, dialog, kFolderLabel);
    const gui::Window* where = part_of(p, dialog, kFolder);
    const gui::Window* name = part_of(p, dialog, kFileName);
    const gui::Window* type = part_of(p, dialog, kFileType);
    const gui::Window* pane = part_of(p, dialog, kFilePane);
    ASSERT_TRUE(label && where && name && type && pane) << "a part of the file dialog does not show";
    EXPECT_EQ(label->text, "Save &in:");
    EXPECT_FALSE(where->text.empty());
    EXPECT_LT(where->at.y + where->at.h, name->at.y) << "the folder is not above the name";
    EXPECT_GE(name->at.w, 200) << "the name field is too narrow to read";
    EXPECT_GE(type->at.y, name->at.y + name->at.h) << "the file type shares the name's row";
    EXPECT_GE(pane->at.y, type->at.y + type->at.h) << "the options are not below the standard parts";
    for (const gui::Window* w : {label, where, name, type, pane})
        EXPECT_TRUE(w->at.x >= d.x && w->at.y >= d.y && w->at.x + w->at.w <= d.x + d.w &&
                    w->at.y + w->at.h <= d.y + d.h)
            << w->id << " stands outside the dialog";
}

// In the Output View the first company's row picked by a click on its row
// header, then Save as Excel on the ribbon: the file dialog shows laid out;
// a full path typed into its name field (shown as typed) and Enter write
// the workbook there. LibreOffice reads it back: the headings first, then
// every company of the sheet once (the picked row used to come first).
TEST_F(OutputView, ASheetWithARowPickedIsSavedAsExcelWhereTyped) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().run;
    const std::string steel = std::string("|") + kCompany + "Steel Ltd|";
    Places p = pick_tab("Output View", [&](const Places& p) {
        const gui::Window* grid = with_part(p, 0, steel);
        return grid && grid->main && p.element("Save as Excel");
    });
    ASSERT_TRUE(p.taken) << "the Output View does not show the demo's sheet";
    const gui::Window* grid = with_part(p, 0, steel);
    const std::vector<std::string> names = companies(*grid);
    ASSERT_GE(names.size(), 2u);
    ASSERT_NE(grid->part("column 0"), nullptr);
    ASSERT_TRUE(screen().click(grid->part("column 0")->cx(), grid->holding(steel)->cy()));
    grab("row-picked");
    ASSERT_TRUE(command("Save as Excel"));
    p = s.wait_places([](const Places& p) { return dialog_with(p, kFileName) != nullptr; }, seconds(60));
    ASSERT_TRUE(p.taken) << "no file dialog";
    grab("excel-dialog");
    laid_out(p, dialog_with(p, kFileName), screen());

    const std::string book = files() + "/picked.xlsx";
    const gui::Window* name = part_of(p, dialog_with(p, kFileName), kFileName);
    ASSERT_NE(name, nullptr);
    click(name->at);
    ASSERT_TRUE(screen().key({"ctrl+a"}));
    ASSERT_TRUE(screen().type(book));
    p = s.wait_places(
        [&](const Places& p) {
            const gui::Window* d = dialog_with(p, kFileName);
            return d && part_of(p, d, kFileName) && part_of(p, d, kFileName)->text == book;
        },
        seconds(30));
    grab("excel-typed");
    ASSERT_TRUE(p.taken) << "the name field does not show the typed path";
    ASSERT_TRUE(screen().key({"Return"}));
    p = s.wait_places([](const Places& p) { return !another_window(p); }, seconds(60));
    ASSERT_TRUE(p.taken) << "the file dialog stays\n" << boxes();
    ASSERT_TRUE(s.wait_for([&] { return !slurp(book).empty(); }, seconds(60))) << "no workbook " << book;

    if (std::system("command -v soffice >/dev/null 2>&1") != 0) GTEST_SKIP() << "no soffice";
    const std::vector<std::string> rows = workbook_lines(book);
    std::string all;
    for (const std::string& r : rows) all += r + "\n";
    ASSERT_FALSE(rows.empty()) << "LibreOffice cannot read " << book;
    EXPECT_EQ(rows[0].find(kCompany), std::string::npos) << "a company above the headings:\n" << all;
    for (const std::string& company : names) {
        int times = 0;
        for (const std::string& r : rows) times += r.find(company) != std::string::npos;
        EXPECT_EQ(times, 1) << company << "\n" << all;
    }
}

// Save as Text: Escape closes its dialog and writes nothing; opened again,
// "zz" typed at once (the name field has the focus, the offered name
// selected) and Enter write zz.txt, not the offered name with zz added.
TEST_F(OutputView, SaveAsTextTakesEscapeAndATypedName) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().run;
    ASSERT_TRUE(command("Save as Text"));
    Places p =
        s.wait_places([](const Places& p) { return dialog_with(p, kFileName) != nullptr; }, seconds(60));
    ASSERT_TRUE(p.taken) << "no file dialog";
    grab("text-dialog");
    laid_out(p, dialog_with(p, kFileName), screen());
    ASSERT_TRUE(screen().key({"Escape"}));
    p = s.wait_places([](const Places& p) { return !another_window(p); }, seconds(30));
    ASSERT_TRUE(p.taken) << "Escape does not close the file dialog";

    ASSERT_TRUE(command("Save as Text"));
    p = s.wait_places([](const Places& p) { return dialog_with(p, kFileName) != nullptr; }, seconds(60));
    ASSERT_TRUE(p.taken) << "no file dialog the second time";
    ASSERT_TRUE(screen().type("zz"));
    ASSERT_TRUE(screen().key({"Return"}));
    p = s.wait_places([](const Places& p) { return !another_window(p); }, seconds(60));
    ASSERT_TRUE(p.taken) << "the file dialog stays\n" << boxes();
    ASSERT_TRUE(s.wait_for([] { return !found("zz.txt").empty(); }, seconds(60))) << "no zz.txt";
    EXPECT_EQ(found("Text1.txtzz"), "");
    EXPECT_EQ(found("Text1.txtzz.txt"), "");
    EXPECT_NE(slurp(found("zz.txt")).find(std::string(kCompany) + "Steel Ltd|"), std::string::npos);
}

// The text of a grid's cell that shows (its row and column parts), or
// "(none)" when it does not show.
std::string cell(const gui::Window& grid, int row, int col) {
    int index = -1, n = 0;
    for (const auto& [text, at] : grid.parts)
        if (text.rfind("column ", 0) == 0) {
            if (text == "column " + std::to_string(col)) index = n;
            ++n;
        }
    const std::string prefix = "row " + std::to_string(row) + " |";
    for (const auto& [text, at] : grid.parts) {
        if (index < 0 || text.rfind(prefix, 0) != 0) continue;
        std::size_t from = prefix.size();
        for (int i = 0; i < index && from != std::string::npos; ++i) {
            from = text.find('|', from);
            if (from != std::string::npos) ++from;
        }
        if (from == std::string::npos) break;
        return text.substr(from, text.find('|', from) - from);
    }
    return "(none)";
}

// The worksheet's grid, or null.
const gui::Window* sheet(const Places& p) {
    const gui::Window* grid = in_child(p, "Work Sheet", "GXWND");
    return grid && grid->part("row 1 ") && grid->part("column 1") ? grid : nullptr;
}

// In a worksheet "7" typed into the first cell, then "55" over it: Undo is
// enabled, and Ctrl+Z brings the 7 back (it used to stay disabled, and
// Ctrl+Z took back an earlier paste instead).
TEST_F(OutputView, ATypedEntryIsUndoneByCtrlZ) {
    ASSERT_TRUE(world().run) << "the start of an earlier check of this file is missing";
    gui::Session& s = *world().run;
    Places p = pick_tab("Work Sheet", [](const Places& p) {
        return p.caption.find("[Work Sheet]") != std::string::npos && sheet(p) && p.element("Undo");
    });
    ASSERT_TRUE(p.taken) << "no worksheet shows";
    const int x = sheet(p)->part("column 1")->cx(), y = sheet(p)->part("row 1 ")->cy();
    ASSERT_TRUE(screen().click(x, y));
    ASSERT_TRUE(screen().type("7"));
    ASSERT_TRUE(screen().key({"Return"}));
    p = s.wait_places([](const Places& p) { return sheet(p) && cell(*sheet(p), 1, 1) == "7"; }, seconds(30));
    ASSERT_TRUE(p.taken) << "the typed 7 does not show in the first cell";
    ASSERT_TRUE(screen().click(x, y));
    ASSERT_TRUE(screen().type("55"));
    ASSERT_TRUE(screen().key({"Return"}));
    p = s.wait_places([](const Places& p) { return sheet(p) && cell(*sheet(p), 1, 1) == "55"; }, seconds(30));
    ASSERT_TRUE(p.taken) << "the typed 55 does not show in the first cell";
    grab("typed");
    ASSERT_NE(p.element("Undo"), nullptr);
    EXPECT_TRUE(p.element("Undo")->enabled) << "Undo is disabled after typing";
    ASSERT_TRUE(screen().key({"ctrl+z"}));
    p = s.wait_places([](const Places& p) { return sheet(p) && cell(*sheet(p), 1, 1) == "7"; }, seconds(30));
    grab("undone");
    EXPECT_TRUE(p.taken) << "Ctrl+Z does not bring back the 7";
    open_gate("cells");
    ASSERT_TRUE(s.wait_for([&] { return s.transcript_count("wscell 1 1 -> ") > 0; }, seconds(60)));
    EXPECT_EQ(s.transcript_count("wscell 1 1 -> ok \"7\""), 1);
}

}  // namespace outputview
