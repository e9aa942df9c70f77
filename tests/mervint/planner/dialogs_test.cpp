// The planner's dialogs under the strict responder: the validation list
// (378) and the delete-rows editor (381).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/wnd/controls.h"
#include "dlgtest.h"
#include "planner/compdeldlg.h"
#include "planner/errbtlistdlg.h"
#include "tempdir.h"

namespace {

using mx::modal_kind;

// The validation list with the accepted commands it was handed.
class validlist : public cerrbtlistdlg {
public:
    using cerrbtlistdlg::cerrbtlistdlg;
    // Filled in the order the dialog hands commands over, so comparing whole vectors also checks
    // the order.
    std::vector<std::string> accepted;
    void onvalidcmd(const char* text) override { accepted.emplace_back(text); }
};

// Each test gets a fresh fixture and so its own directory; the reply files reuse names such as
// errorbt.txt without meeting each other.
class ValidationList : public ::testing::Test {
protected:
    dlgtest::sets res;
    mxtest::TempDir dir;
};

// Lower-case "ok" counts as accepted. The last record says NOTOK but has neither an opening SOCU
// nor an errormsg, and the expected IDOK shows that it does not count as a rejection.
TEST_F(ValidationList, NothingRejectedEndsAtOnceWithOkAndHandsOnInMode1Only) {
    const std::string path =
        dir.write("errorbt.txt",
                  "SOCU\ncommand=SortRows a\nstatus=OK\nEOCU\nSOCU\ncommand=SortCols b\nstatus=ok\nEOCU\n"
                  "command=x\nstatus=NOTOK\nEOCU\n");
    for (int mode : {1, 2}) {
        validlist dlg(path.c_str());
        dlg.setmode(mode);
        // The step is empty on purpose: nothing is pressed, so the IDOK below can only come from
        // the dialog ending itself.
        mxtest::responder r({{modal_kind::dialog, "Command Validation Status", "", mxtest::run([](HWND) {}),
                              cerrbtlistdlg::IDD}});
        EXPECT_EQ(dlg.DoModal(), IDOK);
        const std::vector<std::string> want =
            mode == 1 ? std::vector<std::string>{"SortRows a", "SortCols b"} : std::vector<std::string>{};
        EXPECT_EQ(dlg.accepted, want);
    }
}

// The reply mixes one accepted and one rejected command. Only the rejected one becomes a row,
// while the accepted one is still handed on in mode 1. The keys "Command" and "STATUS" are read in
// any case.
TEST_F(ValidationList, RejectedRowsStayUntilClosedEnterDoesNothing) {
    const std::string path =
        dir.write("errpl.txt",
                  "SOCU\ncommand=SortRows a\nstatus=OK\nEOCU\nSOCU\nCommand=SortRows -bad{1}\nSTATUS=NOTOK\n"
                  "errormsg= Unknown option bad \nEOCU\n");
    validlist dlg(path.c_str());
    dlg.setmode(1);
    // Starts at -1, a count no list can give, so a step that never ran cannot pass for a result.
    int rows = -1;
    char cells[3][200] = {};
    int widths[3] = {};
    // Cells and widths are copied out while the window exists, because the list control is gone
    // once DoModal returns; the checks on the copies follow afterwards.
    mxtest::responder r({{modal_kind::dialog, "Command Validation Status", "", mxtest::run([&](HWND w) {
                              rows = dlg.list.GetItemCount();
                              for (int c = 0; c < 3; ++c) {
                                  dlg.list.getitemtext(cells[c], 0, c);
                                  widths[c] = dlg.list.GetColumnWidth(c);
                              }
                              mxtest::press_key(w, VK_RETURN);
                              // Handles whatever Enter may have posted before the window is looked
                              // at; without this a close still waiting in the queue would go
                              // unnoticed.
                              mxtest::pump();
                              EXPECT_TRUE(::IsWindow(w));
                              mxtest::close_box(w);
                          }),
                          cerrbtlistdlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(rows, 1);
    EXPECT_STREQ(cells[0], "SortRows -bad{1}");
    EXPECT_STREQ(cells[1], "NOTOK");
    // The reply has a blank on both sides of this message, so the match shows that the value is
    // trimmed.
    EXPECT_STREQ(cells[2], "Unknown option bad");
    EXPECT_EQ(widths[0], 400);
    EXPECT_EQ(widths[1], 100);
    EXPECT_EQ(widths[2], 400);
    EXPECT_EQ(dlg.accepted, std::vector<std::string>{"SortRows a"});
}

// The planner's list taking an accepted command runs out of memory: the
// dialog says the reply could not be read and stays open (Cancel), so the
// paste is undone instead of being taken as wholly accepted.
class failinglist : public cerrbtlistdlg {
public:
    using cerrbtlistdlg::cerrbtlistdlg;
    std::vector<std::string> accepted;
    void onvalidcmd(const char* text) override {
        // The first command is stored and the second throws, so the failure comes in the middle of
        // the reply with one command already taken.
        if (!accepted.empty()) throw std::bad_alloc();
        accepted.emplace_back(text);
    }
};

TEST_F(ValidationList, OutOfMemoryIsReportedAndNeverOk) {
    const std::string path =
        dir.write("errorbt.txt",
                  "SOCU\ncommand=SortRows a\nstatus=OK\nEOCU\nSOCU\ncommand=SortCols b\nstatus=OK\nEOCU\n");
    failinglist dlg(path.c_str());
    dlg.setmode(1);
    // Two modal windows are expected: the dialog itself and the message box reporting the failed
    // read. The dialog has to be closed by hand, which gives IDCANCEL even though both records say
    // OK.
    mxtest::responder r({{modal_kind::dialog, "Command Validation Status", "",
                          mxtest::run([](HWND w) { mxtest::close_box(w); }), cerrbtlistdlg::IDD},
                         {modal_kind::message_box, "", cerrbtlistdlg::kreadfailed, mxtest::answer(IDOK)}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(r.seen(), 2u);
    // The command taken before the failure stays in the list; the dialog does not take it back, so
    // the caller has to act on the IDCANCEL.
    EXPECT_EQ(dlg.accepted, std::vector<std::string>{"SortRows a"});
}

TEST_F(ValidationList, MissingReplyStaysOpenEmptyAndPathRules) {
    validlist dlg(dir.file("none.txt").c_str());
    EXPECT_EQ(dlg.getmode(), 2);
    // An empty path is ignored and the one given to the constructor stays. Mode 2 is the default
    // when setmode is not called.
    dlg.setpath("");
    EXPECT_EQ(dlg.getpath(), dir.file("none.txt"));
    int rows = -1;
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              rows = dlg.list.GetItemCount();
                              mxtest::press_key(w, VK_ESCAPE);
                          }),
                          cerrbtlistdlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(rows, 0);
}

class DeleteCompanies : public ::testing::Test {
protected:
    dlgtest::sets res;
    // Picks a range by its zero-based index. CB_SETCURSEL sends no CBN_SELCHANGE to the parent, so
    // the notification is sent by hand; without it the dialog would not learn of the new choice
    // and the fields would still show the previous range.
    static void pickrange(HWND w, int index) {
        ::SendMessageA(::GetDlgItem(w, ccompdeldlg::krange), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(ccompdeldlg::krange, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(::GetDlgItem(w, ccompdeldlg::krange)));
    }
    // Replaces a field's text as a user would: focus, clear, then type key by key. The dialog
    // therefore sees each intermediate value, which RangeCountLimits relies on. An empty text just
    // leaves the field blank.
    static void settext(HWND w, int id, const char* text) {
        ::SetFocus(::GetDlgItem(w, id));
        ::SetWindowTextA(::GetDlgItem(w, id), "");
        if (*text) mxtest::type_text(::GetDlgItem(w, id), text);
    }
};

// Pressing Done with nothing edited must return the command unchanged. The second range,
// BOTTOM||5, has an empty start, which shows as a blank field and not as 0.
TEST_F(DeleteCompanies, OpensOnTheRangesOfTheCommand) {
    const char* cmd = "DeleteRows -info{TOP|1|10@BOTTOM||5}";
    ccompdeldlg dlg(cmd);
    struct Seen {
        bool top, bottom;
        std::string start, rows;
    } seen[2];
    std::string count, preview;
    int entries = 0;
    mxtest::responder r({{modal_kind::dialog, "Delete Companies", "", mxtest::run([&](HWND w) {
                              count = dlgtest::text_of(w, ccompdeldlg::kcount);
                              preview = dlgtest::text_of(w, ccompdeldlg::kpreview);
                              entries = static_cast<int>(
                                  ::SendMessageA(::GetDlgItem(w, ccompdeldlg::krange), CB_GETCOUNT, 0, 0));
                              for (int i = 0; i < 2; ++i) {
                                  // Range 0 is read without being picked, which checks that the
                                  // dialog opens on the first range by itself.
                                  if (i) pickrange(w, i);
                                  seen[i] = {dlgtest::checked(w, ccompdeldlg::ktop),
                                             dlgtest::checked(w, ccompdeldlg::kbottom),
                                             dlgtest::text_of(w, ccompdeldlg::kstart),
                                             dlgtest::text_of(w, ccompdeldlg::krows)};
                              }
                              mxtest::click(w, ccompdeldlg::kdone);
                          }),
                          ccompdeldlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(count, "2");
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(preview, cmd);
    EXPECT_TRUE(seen[0].top && !seen[0].bottom);
    EXPECT_EQ(seen[0].start, "1");
    EXPECT_EQ(seen[0].rows, "10");
    EXPECT_TRUE(!seen[1].top && seen[1].bottom);
    EXPECT_EQ(seen[1].start, "");
    EXPECT_EQ(seen[1].rows, "5");
    EXPECT_STREQ(dlg.result(), cmd);
}

// Either field may be blank, but not both, and a start of 0 is refused. After a refusal the
// preview keeps the old range TOP|2|3, although the side was already switched to bottom; only a
// successful Update changes it.
TEST_F(DeleteCompanies, OneRangeChecksAndPreview) {
    struct Case {
        const char* start;
        const char* rows;
        const char* message;  // null: none
        const char* preview;
    } cases[] = {
        {"", "", "Please put start row or number of rows", "DeleteRows -info{TOP|2|3}"},
        {"0", "4", "Please specify a valid start row", "DeleteRows -info{TOP|2|3}"},
        {"5", "", nullptr, "DeleteRows -info{BOTTOM|5|}"},
        {"", "7", nullptr, "DeleteRows -info{BOTTOM||7}"},
    };
    for (const auto& c : cases) {
        ccompdeldlg dlg("DeleteRows -info{TOP|2|3}");
        std::string preview;
        // One script serves both outcomes. For a refused entry the message box comes up during the
        // click on Update and is answered by the responder, after which the script goes on to read
        // the preview.
        auto drive = mxtest::run([&](HWND w) {
            dlgtest::check(w, ccompdeldlg::ktop, false);
            dlgtest::check(w, ccompdeldlg::kbottom, true);
            settext(w, ccompdeldlg::kstart, c.start);
            settext(w, ccompdeldlg::krows, c.rows);
            mxtest::click(w, ccompdeldlg::kupdate);
            preview = dlgtest::text_of(w, ccompdeldlg::kpreview);
            // Closed without Done, so each case ends with IDCANCEL whether or not the update was
            // taken.
            mxtest::close_box(w);
        });
        if (c.message) {
            mxtest::responder r({{modal_kind::dialog, "Delete Companies", "", drive, ccompdeldlg::IDD},
                                 {modal_kind::message_box, "", c.message, mxtest::answer(IDOK)}});
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        } else {
            mxtest::responder r({{modal_kind::dialog, "Delete Companies", "", drive, ccompdeldlg::IDD}});
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        }
        EXPECT_EQ(preview, c.preview) << c.start << "/" << c.rows;
    }
}

TEST_F(DeleteCompanies, DoneAsksAboutUnassignedRanges) {
    // Yes rebuilds the command from the assigned ranges and ends with OK;
    // No keeps the editor and its preview (the user then closes it).
    struct Case {
        int answer;
        int code;
        // The command expected from result(). After No it still holds the unassigned range as an
        // empty "TOP||", even though the dialog ended with IDCANCEL; after Yes that range is
        // dropped.
        const char* result;
    } cases[] = {{IDYES, IDOK, "DeleteRows -info{TOP|1|2@BOTTOM|3|4}"},
                 {IDNO, IDCANCEL, "DeleteRows -info{TOP|1|2@TOP||@BOTTOM|3|4}"}};
    for (const auto& c : cases) {
        ccompdeldlg dlg("");
        auto drive = mxtest::run([&](HWND w) {
            // Makes three ranges out of an empty command. The first is filled in without choosing
            // a side and comes out as TOP, the default.
            settext(w, ccompdeldlg::kcount, "3");
            settext(w, ccompdeldlg::kstart, "1");
            settext(w, ccompdeldlg::krows, "2");
            mxtest::click(w, ccompdeldlg::kupdate);
            // Index 2 is the third range, so index 1 is never updated. The message counts from one
            // and therefore names it as 2.
            pickrange(w, 2);
            dlgtest::check(w, ccompdeldlg::ktop, false);
            dlgtest::check(w, ccompdeldlg::kbottom, true);
            settext(w, ccompdeldlg::kstart, "3");
            settext(w, ccompdeldlg::krows, "4");
            mxtest::click(w, ccompdeldlg::kupdate);
            mxtest::click(w, ccompdeldlg::kdone);
            // After Yes the dialog has already ended through Done; only after No is it still open
            // and in need of closing.
            if (c.answer == IDNO) mxtest::close_box(w);
        });
        mxtest::responder r(
            {{modal_kind::dialog, "Delete Companies", "", drive, ccompdeldlg::IDD},
             {modal_kind::message_box, "",
              "The following ranges have not been assigned:\n2\nThese ranges will be omitted. Do you "
              "want to continue?",
              mxtest::answer(c.answer), -1, MB_YESNO | MB_ICONSTOP}});
        EXPECT_EQ(dlg.DoModal(), c.code);
        EXPECT_STREQ(dlg.result(), c.result);
    }
}

// The count is checked after each key. Typing "401" passes through 4 and 40, which are taken and
// leave 40 entries, then 401 is refused: the field is cleared but the 40 entries stay. "0" is
// refused on its first key, so there are no entries. 400 itself is allowed.
TEST_F(DeleteCompanies, RangeCountLimits) {
    struct Case {
        const char* typed;
        bool refused;
        int entries;
    } cases[] = {
        {"401", true, 40}, {"0", true, 0}, {"400", false, 400}, {"2", false, 2}};  // typed key by key
    for (const auto& c : cases) {
        ccompdeldlg dlg("");
        std::string field;
        int entries = -1;
        auto drive = mxtest::run([&](HWND w) {
            settext(w, ccompdeldlg::kcount, c.typed);
            field = dlgtest::text_of(w, ccompdeldlg::kcount);
            // Read after the typing, and so after any refusal, to show what the range box was left
            // with.
            entries =
                static_cast<int>(::SendMessageA(::GetDlgItem(w, ccompdeldlg::krange), CB_GETCOUNT, 0, 0));
            mxtest::close_box(w);
        });
        if (c.refused) {
            mxtest::responder r({{modal_kind::dialog, "Delete Companies", "", drive, ccompdeldlg::IDD},
                                 {modal_kind::message_box, "", "Maximum limit of ranges allowed are 400.",
                                  mxtest::answer(IDOK)}});
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        } else {
            mxtest::responder r({{modal_kind::dialog, "Delete Companies", "", drive, ccompdeldlg::IDD}});
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        }
        EXPECT_EQ(field, c.refused ? "" : c.typed) << c.typed;
        EXPECT_EQ(entries, c.entries) << c.typed;
    }
}

// One range plus 400 appended ones makes 401, one above the limit. The step does nothing, so the
// dialog has to cancel by itself after the message, and result() is empty instead of holding the
// command passed in.
TEST_F(DeleteCompanies, TooManyRangesCancelAtOnce) {
    std::string cmd = "DeleteRows -info{TOP|1|1";
    for (int i = 0; i < 400; ++i) cmd += "@TOP|1|1";
    cmd += "}";
    ccompdeldlg dlg(cmd.c_str());
    mxtest::responder r(
        {{modal_kind::dialog, "Delete Companies", "", mxtest::run([](HWND) {}), ccompdeldlg::IDD},
         {modal_kind::message_box, "", "Please reduce range to delete rows.", mxtest::answer(IDOK)}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_STREQ(dlg.result(), "");
}

}  // namespace
