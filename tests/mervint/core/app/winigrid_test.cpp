// The settings items in a real grid: the cell each type shows, the pickers
// answered by the test responder, the validation messages, the check-box
// pair that excludes itself, and the dialog items that find their picker
// only when the user asks.
#include <gtest/gtest.h>

#include <string>

#include "apptest.h"
#include "core/svc/svcpicker.h"
#include "mfc/wnd/commdlg.h"
#include "support/testkit.h"
#include "textutil/strings.h"

namespace {

using apptest::gridhost;
using mx::modal_kind;

constexpr char S[] = "Section";

// scope is declared before host and so outlives it. The items are locals of the test bodies and
// are gone before either is destroyed, so host may not use its item pointers while it is being
// torn down.
struct WiniGrid : ::testing::Test {
    apptest::privatelist scope;
    gridhost host;
};

// Item storage for one test.
struct texts {
    // The items write here on "assign", so a test declares its storage before its items. The 200
    // characters match the size given to the text items, terminator included.
    char t[20][200] = {};
    std::int32_t n[20] = {};
    COLORREF c[4] = {};
};

mx::modal_reply folder(int code, const char* path) {
    mx::modal_reply r = mxtest::answer(code);
    // The path is filled in for a cancelled dialog too, so that a test can show it is ignored.
    r.folder = path;
    return r;
}

mx::modal_reply file(const char* path) {
    mx::modal_reply r = mxtest::answer(IDOK);
    r.paths = {path};
    return r;
}

mx::modal_reply colour(COLORREF c) {
    mx::modal_reply r = mxtest::answer(IDOK);
    r.colour = c;
    return r;
}

TEST_F(WiniGrid, InitShowsEachTypeWithItsCellKind) {
    texts v;
    cwinisi i("S", "int", &v.n[0], "7", 0);
    cwinisl l("S", "long", &v.n[1], "-3", 0);
    cwinislex lx("S", "longex", &v.n[2], "5", 0);
    cwinica ca("S", "char", v.t[0], 200, "abc", 0);
    cwinipa pa("S", "path", v.t[1], 200, 1, ".", 0);
    cwinifi fi("S", "file", v.t[2], 200, "txt", "Text (*.txt)|*.txt|", 0, "a.txt", 0);
    cwinibt bt("S", "batch", v.t[3], 200, "b.bt", 0);
    cwinict ct("S", "chart", v.t[4], 200, "Bar", 0);
    cwinidt dt("S", "date", v.t[5], 200, "yyyy", 0);
    cwinipr pr("S", "prox", &v.n[3], "4", 0);
    cwinifs fs("S", "size", &v.n[4], "12", 0);
    cwinicd cd("S", "cddl", v.t[6], 200, "BSE|NSE", "NSE", 0);
    cwiniel el("S", "enum", v.t[7], 200, "Columns=1|Rows=0", "1", 0);
    cwinicr cr("S", "colour", &v.c[0], "1:2:3", 0);
    cwinitf tf("S", "bool", &v.n[5], "1", 0);
    cwinics cs("S", "Profile1", v.t[8], 200, "-type{Direct}", 0);
    cwiniudlg ud("qnamedlg", "S", "dlg", v.t[9], 200, "Annual", 0);
    cwinirt rt("S", "rect", nullptr, "1:2:3:4", 0);
    cwinifn fn("S", "font", v.t[10], 200, "Arial", 0);

    // Marks a column of the table that is not compared; it must differ from every control id and
    // format the table uses.
    const UINT kAny = 0xFFFF;
    const WORD kDrop = GX_IDS_CTRL_CBS_DROPDOWNLIST;
    struct {
        cwini* item;
        WORD control;  // kAny: not a list or check box
        UINT format;   // kAny: not checked
        BOOL readonly;
        const char* value;
        const char* choices;  // null: not checked
    } cases[] = {
        {&i, kAny, GX_FMT_FIXED, FALSE, "7", nullptr},
        {&l, kAny, GX_FMT_FIXED, FALSE, "-3", nullptr},
        {&lx, kAny, GX_FMT_FIXED, FALSE, "5", nullptr},
        {&ca, kAny, kAny, FALSE, "abc", nullptr},
        {&pa, kAny, GX_FMT_DEFAULT, FALSE, ".", nullptr},
        {&fi, kAny, GX_FMT_DEFAULT, FALSE, "a.txt", nullptr},
        {&bt, kAny, GX_FMT_DEFAULT, FALSE, "b.bt", nullptr},
        {&ct, kDrop, kAny, FALSE, "Bar", "Line\nBar\nPoint\nArea\nPie\nFastLine"},
        {&dt, kDrop, kAny, FALSE, "yyyy", cwinidt::kchoices},
        {&pr, kDrop, kAny, FALSE, "4", cwinipr::kchoices},
        {&fs, kDrop, kAny, FALSE, "12", cwinifs::kchoices},
        {&cd, kDrop, kAny, FALSE, "NSE", "BSE\nNSE"},
        {&el, kDrop, kAny, FALSE, "Columns", "Columns\nRows"},
        {&cr, kAny, GX_FMT_TEXT, TRUE, "Click to set color", nullptr},
        {&tf, GX_IDS_CTRL_CHECKBOX3D, kAny, FALSE, "1", nullptr},
        {&cs, kAny, GX_FMT_TEXT, TRUE, "-type{Direct}", nullptr},
        {&ud, kAny, GX_FMT_TEXT, TRUE, "Annual", nullptr},
        {&rt, kAny, kAny, FALSE, "", nullptr},
        {&fn, kDrop, kAny, FALSE, "Arial", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item->typeword());
        // Rows count from 1 in table order, which is why the colour item is row 14 and the font
        // item row 19 in the checks after the loop. An entry put in above them moves those
        // numbers.
        ROWCOL row = host.add(c.item);
        CGXStyle st = host.style(row);
        // The enum item is the case where stored and shown text differ: its default "1" appears as
        // "Columns", the name paired with it in "Columns=1|Rows=0". Its choice list holds the
        // names alone.
        EXPECT_EQ(host.value(row), c.value);
        EXPECT_EQ(st.GetReadOnly(), c.readonly);
        if (c.control != kAny)
            EXPECT_EQ(st.GetControl(), c.control);
        else
            EXPECT_TRUE(st.GetControl() != kDrop && st.GetControl() != GX_IDS_CTRL_CHECKBOX3D);
        if (c.format != kAny) {
            EXPECT_EQ(st.GetFormat(), c.format);
        }
        if (c.format == GX_FMT_FIXED) {
            EXPECT_EQ(st.GetPlaces(), 0u);
        }
        if (c.choices) {
            EXPECT_STREQ(st.GetChoiceList(), c.choices);
        }
        EXPECT_TRUE(host.grid.IsLockReadOnly()) << "the lock is put back after each write";
    }
    EXPECT_EQ(host.style(14).GetInterior().GetColor(), RGB(1, 2, 3));
    // The installed faces, "Arial" among the substitutes, each once.
    std::string faces = "\n" + std::string(host.style(19).GetChoiceList().GetString()) + "\n";
    // The list is wrapped in line feeds so that only a whole entry matches; "Arial Black" would
    // not count as "Arial". The first and last match being the same place means there is just one.
    EXPECT_NE(faces.find("\nArial\n"), std::string::npos);
    EXPECT_EQ(faces.find("\nArial\n"), faces.rfind("\nArial\n"));
}

TEST_F(WiniGrid, CheckingOneNotificationSwitchUnchecksTheOther) {
    texts v;
    cwinitf disable("S", "DisableAllNotifications", &v.n[0], "1", 0);
    cwinitf show("S", "ShowPopupAlerts", &v.n[1], "1", 0);
    cwinitf other("S", "Other", &v.n[2], "1", 0);
    // Both at 1: the row listed later wins when the grid is filled.
    host.add(&disable);
    // Adding this checked row is what turns the first one off; no click is needed.
    host.add(&show);
    host.add(&other);
    EXPECT_EQ(host.value(1), "0");
    EXPECT_EQ(host.value(2), "1");
    EXPECT_EQ(host.value(3), "1");

    // The user checks the first row; the second goes off, the rest stays.
    host.grid.LockReadOnly(FALSE);
    // Column 0 holds the row's key, and the partner row is found by that text. The added blanks
    // and the tab show that it is trimmed before comparing. The lock is lifted for the write, as a
    // locked read-only cell refuses it, and then put back.
    host.grid.SetStyleRange(CGXRange(2, 0), CGXStyle().SetValue(" \tShowPopupAlerts  "));
    host.grid.LockReadOnly(TRUE);
    host.type(1, "1");
    // Typing only changes the cell; this event is what applies the exclusion.
    EXPECT_EQ(host.send(1, "postlbuttonclick"), 1);
    EXPECT_EQ(host.value(2), "0");
    EXPECT_EQ(host.value(3), "1");
    // Unchecking changes nothing else.
    host.type(1, "0");
    host.send(1, "postlbuttonclick");
    EXPECT_EQ(host.value(2), "0");

    // Both switches may be off together: after the user unchecked the first, the second did not
    // come back, and assign stores 0 for each.
    for (ROWCOL r = 1; r <= 3; ++r) EXPECT_EQ(host.send(r, "assign"), 1);
    EXPECT_EQ(v.n[0], 0);
    EXPECT_EQ(v.n[1], 0);
    EXPECT_EQ(v.n[2], 1);
}

TEST_F(WiniGrid, ValidationMessages) {
    mxtest::TempDir dir;
    const std::string there = dir.path();
    const std::string missing = there + "/missing";
    const std::string readable = dir.write("r.txt", "x");
    texts v;
    cwinipa pa("S", "path", v.t[0], 200, 1, "", 0);
    cwinifi fi("S", "file", v.t[1], 200, "", "", 1, "", 0);
    cwinibt bt("S", "batch", v.t[2], 200, "", 0);
    cwinica ca("S", "char", v.t[3], 200, "", 0);
    ROWCOL path = host.add(&pa), fil = host.add(&fi), bat = host.add(&bt), chr = host.add(&ca);
    // A path cell that takes several folders is split at ";" and a missing part refuses it. A ";"
    // at the end leaves an empty last part, reported as Path ''. The same folder twice is
    // accepted. File names are trimmed of blanks and tabs before the check, while a batch name is
    // not checked for existence.
    struct {
        ROWCOL row;
        std::string text;
        int result;
        std::string message;  // "": none
    } cases[] = {
        {path, "", 0, "No path has been specified. Please enter a valid path."},
        {path, missing, 0, "Path '" + missing + "' does not exist. Please enter a valid path string."},
        {path, there + ";" + missing, 0, "Path '" + missing + "' does not exist."},
        {path, there + ";", 0, "Path '' does not exist. Please enter a valid path string."},
        {path, there + ";" + there, 1, ""},
        {path, there, 1, ""},
        {fil, "  " + missing + "\t", 0, "Cannot access '" + missing + "'. Please enter a valid filename."},
        {fil, " " + readable + " ", 1, ""},
        {bat, missing, 1, ""},
        {chr, "", 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host.type(c.row, c.text.c_str());
        // Cases without a message expect no box, so they run without a responder.
        if (c.message.empty()) {
            EXPECT_EQ(host.send(c.row, "validate"), c.result);
        } else {
            mxtest::responder r({{modal_kind::message_box, "", c.message, mxtest::answer(IDOK)}});
            EXPECT_EQ(host.send(c.row, "validate"), c.result);
        }
    }
}

TEST_F(WiniGrid, SameConnectionProfileTwiceIsRefused) {
    texts v;
    cwinics p1("S", "Profile1", v.t[0], 200, "-type{Direct}", 0);
    cwinics p2("S", "Profile2", v.t[1], 200, "-type{Not Defined}", 0);
    host.add(&p1);
    host.add(&p2);
    EXPECT_EQ(host.send(2, "validate"), 1);
    // The comparison ignores case: this text equals the first row's "-type{Direct}".
    host.type(2, "-TYPE{direct}");
    {
        mxtest::responder r(
            {{modal_kind::message_box, "",
              "Profile1 is same as Profile2.\nConnection Profiles should differ.", mxtest::answer(IDOK)}});
        EXPECT_EQ(host.send(2, "validate"), 0);
    }
    // The clash is found at the later row only, so validating just the first row would let it
    // through; each row has to be asked.
    EXPECT_EQ(host.send(1, "validate"), 1) << "only rows above count";
}

TEST_F(WiniGrid, ConnectionDialogOfTheRowsProfile) {
    texts v;
    cwinics p2("S", "Profile2", v.t[0], 200, "-type{Not Defined}", 0);
    host.add(&p2);
    // No server link yet: nothing opens, nothing changes.
    EXPECT_EQ(host.send(1, "lbuttonclick"), 1);
    EXPECT_EQ(host.value(1), "-type{Not Defined}");

    apptest::fakeserver server;
    server.answer = IDOK;
    server.connection = "-type{Proxy}";
    EXPECT_EQ(host.send(1, "lbuttonclick"), 1);
    // The key of the clicked row is what tells the server which profile to edit.
    EXPECT_EQ(server.profileasked, "Profile2");
    EXPECT_EQ(host.value(1), "-type{Proxy}");
    server.connection = std::string(300, 'p');
    host.send(1, "lbuttonclick");
    // The text is cut to 199 characters, the item's 200 less the terminator, already when it
    // enters the cell. The cell thus shows exactly what assign stores.
    EXPECT_EQ(host.value(1), std::string(199, 'p'));
    // The server still hands over a text here, but after a cancel it must not reach the cell.
    server.answer = IDCANCEL;
    server.connection = "-type{Other}";
    host.send(1, "lbuttonclick");
    EXPECT_EQ(host.value(1), std::string(199, 'p'));
    EXPECT_TRUE(host.style(1).GetReadOnly());
    host.send(1, "assign");
    EXPECT_EQ(std::string(v.t[0]), std::string(199, 'p'));
}

TEST_F(WiniGrid, FolderBrowserFillsOrExtendsTheCell) {
    texts v;
    // The number before the default makes the difference: with 1 the chosen folder is appended
    // after a ";", with 0 it replaces the text.
    cwinipa many("S", "many", v.t[0], 200, 1, "/a", 0);
    cwinipa one("S", "one", v.t[1], 200, 0, "/a", 0);
    host.add(&many);
    host.add(&one);
    // The cases build on each other: the cancelled dialog has to leave the "/b" of the case before
    // it. OK with an empty folder puts "ERROR!!" into the cell instead of clearing it.
    struct {
        ROWCOL row;
        mx::modal_reply reply;
        const char* after;
    } cases[] = {
        {1, folder(IDOK, "/b"), "/a;/b"},
        {2, folder(IDOK, "/b"), "/b"},
        {2, folder(IDCANCEL, "/c"), "/b"},
        {2, folder(IDOK, ""), "ERROR!!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        mxtest::responder r({{modal_kind::folder_dialog, "Select Folder", "", c.reply}});
        EXPECT_EQ(host.send(c.row, "pdialog"), 1);
        EXPECT_EQ(host.value(c.row), c.after);
    }
}

TEST_F(WiniGrid, FileDialogsOfFilesAndBatches) {
    mxtest::TempDir dir;
    const std::string chosen = dir.write("new.txt", "x"), batch = dir.write("run.bt", "x");
    texts v;
    cwinifi fi("S", "file", v.t[0], 200, "txt", "Text (*.txt)|*.txt|", 0, "old.txt", 0);
    cwinibt bt("S", "batch", v.t[1], 200, "old.bt", 0);
    host.add(&fi);
    host.add(&bt);
    {
        mxtest::responder r({{modal_kind::file_dialog, "Select", "", file(chosen.c_str())},
                             {modal_kind::file_dialog, "Select File", "*.bt", file(batch.c_str())}});
        EXPECT_EQ(host.send(1, "pdialog"), 1);
        EXPECT_EQ(host.send(2, "pdialog"), 1);
    }
    EXPECT_EQ(host.value(1), chosen);
    EXPECT_EQ(host.value(2), batch);
    {
        mxtest::responder r({{modal_kind::file_dialog, "Select", "", mxtest::answer(IDCANCEL)}});
        host.send(1, "pdialog");
    }
    EXPECT_EQ(host.value(1), chosen);
    // The event goes straight to the item, not through the grid. It leaves the cell alone, so the
    // assign that follows still stores the chosen file.
    EXPECT_EQ(fi.onevent(0, "setinitdir", dir.path().c_str()), 1);
    host.send(1, "assign");
    EXPECT_EQ(std::string(v.t[0]), chosen);
}

TEST_F(WiniGrid, ColourCellsTakeTheChosenBackground) {
    texts v;
    cwinicr cr("S", "colour", &v.c[0], "255:255:255", 0);
    host.add(&cr);
    {
        mxtest::responder r({{modal_kind::color_dialog, "", "", colour(RGB(10, 20, 30))}});
        EXPECT_EQ(host.send(1, "lbuttonclick"), 1);
    }
    EXPECT_EQ(host.style(1).GetInterior().GetColor(), RGB(10, 20, 30));
    EXPECT_EQ(v.c[0], RGB(255, 255, 255)) << "only assign stores it";
    {
        mxtest::responder r({{modal_kind::color_dialog, "", "", mxtest::answer(IDCANCEL)}});
        host.send(1, "lbuttonclick");
    }
    // Until now the chosen colour existed only as the cell's background, since the cell's text is
    // a fixed prompt. Assign reads the background back, and totext then gives it in the same form
    // as a default, red:green:blue.
    EXPECT_EQ(host.send(1, "assign"), 1);
    char text[40];
    EXPECT_STREQ(cr.totext(text), "10:20:30");
}

TEST_F(WiniGrid, AssignTakesTheCellText) {
    texts v;
    cwinica ca("S", "char", v.t[0], 200, "", 0);
    cwinisi si("S", "int", &v.n[0], "0", 0);
    cwiniel el("S", "enum", v.t[1], 200, "Columns=1|Rows=0", "1", 0);
    cwinicd cd("S", "cddl", v.t[2], 200, "BSE|NSE", "BSE", 0);
    host.add(&ca);
    host.add(&si);
    host.add(&el);
    host.add(&cd);
    // For the enum item assign turns the shown name into its value: "Rows" gives "0", and
    // "columns" gives "1" because case is ignored. A name outside the list, such as "Cells",
    // stores an empty text.
    struct {
        ROWCOL row;
        const char* typed;
        const char* stored;
    } cases[] = {{1, "new text", "new text"}, {2, "42", "42"},  {3, "Rows", "0"},
                 {3, "columns", "1"},         {3, "Cells", ""}, {4, "NSE", "NSE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        host.type(c.row, c.typed);
        EXPECT_EQ(host.send(c.row, "assign"), 1);
        char text[200];
        // Grid rows count from 1, the host's items from 0.
        EXPECT_STREQ(host.items[c.row - 1]->totext(text), c.stored);
    }
}

// A chooser that answers as told and records what it was given.
struct fakepicker : svcpicker {
    int answer = IDOK;
    svcchoice give{};
    std::string current;
    int calls = 0;
    int pick(CWnd*, const char* cur, svcchoice* choice) override {
        ++calls;
        // The text is copied, as the pointer need not stay valid after the call.
        current = cur;
        // The choice is written on OK only, so after a cancel the caller must not read it.
        if (answer == IDOK) *choice = give;
        return answer;
    }
};

TEST_F(WiniGrid, DialogItemsFindTheirPickerWhenAsked) {
    texts v;
    cwiniudlg style("qvstyledlg", "S", "ReportChartTemplate", v.t[0], 200, "", 0);
    cwiniudlg sets("entitydlg", "S", "DefaultSetToLoad", v.t[1], 200, "", 0);
    cwiniudlg names("qnamedlg", "S", "DefaultQueryStartUp", v.t[2], 200, "Address", 0);
    host.add(&style);
    host.add(&sets);
    host.add(&names);
    {
        // With no picker registered under the item's name, the click shows this box and returns 0
        // instead of 1.
        mxtest::responder r(
            {{modal_kind::message_box, "", "Window handle [0] undefined!", mxtest::answer(IDOK)}});
        EXPECT_EQ(host.send(1, "lbuttonclick"), 0);
    }

    // Registered after the items were made: found at the click.
    fakepicker templates, entities, queries;
    // The entries hold the pickers' addresses. Declared after them, they are destroyed first and
    // do not outlive what they point to.
    svcpickerentry e1("qvstyledlg", &templates), e2("entitydlg", &entities), e3("qnamedlg", &queries);
    strncpyz(templates.give.text, "Mine");
    // For this dialog the user flag selects the prefix put before the chosen text: 1 gives
    // "USER-Mine". The other two dialogs take the text as it is.
    templates.give.user = 1;
    host.send(1, "lbuttonclick");
    EXPECT_EQ(host.value(1), "USER-Mine");
    templates.give.user = 0;
    host.send(1, "lbuttonclick");
    EXPECT_EQ(host.value(1), "ZANT-Mine");
    // The cell already held "USER-Mine" at the second click, yet this chooser got an empty current
    // text. The query title dialog, in contrast, passes its cell text on.
    EXPECT_EQ(templates.current, "");

    strncpyz(entities.give.text, "ZANT~Nifty~1");
    host.send(2, "lbuttonclick");
    EXPECT_EQ(host.value(2), "ZANT~Nifty~1");

    strncpyz(queries.give.text, "Credit Ratings");
    host.send(3, "lbuttonclick");
    EXPECT_EQ(queries.current, "Address") << "the chooser starts at the current text";
    EXPECT_EQ(host.value(3), "Credit Ratings");
    queries.answer = IDCANCEL;
    host.send(3, "lbuttonclick");
    EXPECT_EQ(host.value(3), "Credit Ratings");
    // Two calls show that the cancelled chooser was really opened and that the cell was kept
    // because of its answer.
    EXPECT_EQ(queries.calls, 2);
    host.send(3, "assign");
    EXPECT_STREQ(v.t[2], "Credit Ratings");
}

TEST_F(WiniGrid, ProbeAndUnknownEvents) {
    texts v;
    cwinica ca("S", "char", v.t[0], 200, "", 0);
    cwinitf tf("S", "bool", &v.n[0], "0", 0);
    host.add(&ca);
    host.add(&tf);
    for (ROWCOL r = 1; r <= 2; ++r) {
        EXPECT_EQ(host.send(r, ""), 1);
        // Neither item has a dialog, yet the event counts as handled and returns 1. An unknown
        // event returns 0, the same value that "validate" gives for a refused cell, so 0 has to be
        // read together with the event sent.
        EXPECT_EQ(host.send(r, "pdialog"), 1);
        EXPECT_EQ(host.send(r, "nonsense"), 0);
    }
}

}  // namespace
