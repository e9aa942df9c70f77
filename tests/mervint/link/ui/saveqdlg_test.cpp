// The query send dialog against the stand-in: the commands of a send file,
// the ticked ones sent last row first, a refused send that keeps the
// source, and the keys that do not close it.
#include <gtest/gtest.h>

#include <string>

#include "support/testkit.h"
#include "link/ui/csaveqdlg.h"
#include "uitest.h"

namespace {

using mx::modal_kind;

// Sends queued queries from the real dialog. SetUp writes the account before the server starts,
// logs in and puts a queue of three commands under work. A responder then runs the test's lambda
// in the open dialog, where it ticks rows and presses Send or tries another way out. The outcome
// is read from the posts the server received, from what is left in the source file and, after a
// successful send, from the file's namesake in tmp, which has to be gone.
constexpr const char* ksource =
    "DATA0\nQueryOne a\nDATA2\n data0 \nQueryTwo b\n DATA2\nDATA0\nQueryThree c\nDATA2\n";

HWND closewnd = nullptr;
// Kills its own timer first, so it runs once. It closes through WM_CLOSE, the way the close box
// does, and posts nothing if the window is already gone.
void closelater(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    if (::IsWindow(closewnd)) ::PostMessageA(closewnd, WM_CLOSE, 0, 0);
}

class SendQueries : public uitest::LinkUi {
protected:
    std::string source;
    void SetUp() override {
        LinkUi::SetUp();
        fix.write("users.ini", "[ann]\npassword=pw\nuid=U1\n");
        startserver();
        login();
        source = work.write("qqueue.que", ksource);
    }
    void TearDown() override {
        logout();
        LinkUi::TearDown();
    }
    // The query posts the stand-in received: the bytes of their file part.
    std::vector<std::string> sent() const {
        std::vector<std::string> out;
        for (const auto& r : srv->requests())
            if (r.field("work") == "up" && r.field("type") == "query")
                if (const auto* p = r.part("filename")) out.push_back(p->data);
        return out;
    }
    // Row 0 holds the headings and the commands start at row 1; column 1 is the command and column
    // 2 its tick.
    static std::string cell(csaveqdlg& d, int row, int col) {
        return d.grid().GetValueRowCol(row, col).GetString();
    }
    // Writes "1", the value of a ticked box, straight into the cell instead of clicking it.
    static void tick(csaveqdlg& d, int row) { d.grid().SetValueRange(CGXRange(row, 2), "1"); }
};

TEST_F(SendQueries, TickedCommandsGoLastFirst) {
    csaveqdlg dlg(source.c_str());
    mxtest::responder r({{modal_kind::dialog, "SAVE QURIES", "", mxtest::run([&](HWND w) {
                              // Three rows from three blocks: the padded, lower-case " data0 " and
                              // the indented " DATA2" in the source still count as markers and do
                              // not become rows.
                              ASSERT_EQ(dlg.grid().GetRowCount(), 3u);
                              EXPECT_EQ(cell(dlg, 0, 1), "Command");
                              EXPECT_EQ(cell(dlg, 0, 2), "Query To Send");
                              EXPECT_EQ(cell(dlg, 1, 1), "QueryOne a");
                              EXPECT_EQ(cell(dlg, 3, 1), "QueryThree c");
                              CRect rc;
                              dlg.grid().GetClientRect(&rc);
                              // The product is taken before the division, since 75 / 100 alone is
                              // 0 in integers. A client width of 500 gives columns of 375 and 100.
                              EXPECT_EQ(dlg.grid().GetColWidth(1), rc.Width() * 75 / 100);
                              EXPECT_EQ(dlg.grid().GetColWidth(2), rc.Width() * 20 / 100);
                              tick(dlg, 2);
                              tick(dlg, 3);
                              mxtest::click(w, csaveqdlg::ksend);
                          }),
                          csaveqdlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Rows 2 and 3 go out in one post as a single block, the higher row first.
    EXPECT_EQ(sent(), (std::vector<std::string>{"DATA0\nQueryThree c\nQueryTwo b\nDATA2\n"}));
    // The command left unticked stays queued; the sent file goes.
    EXPECT_EQ(mxtest::TempDir::read(source), "DATA0\nQueryOne a\nDATA2\n");
    EXPECT_FALSE(uitest::exists(tmp + "/qqueue.que"));
}

// Every command sent: the source goes with the sent file.
TEST_F(SendQueries, AllSentRemovesTheSource) {
    csaveqdlg dlg(source.c_str());
    mxtest::responder r({{modal_kind::dialog, "SAVE QURIES", "", mxtest::run([&](HWND w) {
                              for (int row = 1; row <= 3; ++row) tick(dlg, row);
                              mxtest::click(w, csaveqdlg::ksend);
                          }),
                          csaveqdlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(sent(), (std::vector<std::string>{"DATA0\nQueryThree c\nQueryTwo b\nQueryOne a\nDATA2\n"}));
    EXPECT_FALSE(uitest::exists(source));
    EXPECT_FALSE(uitest::exists(tmp + "/qqueue.que"));
}

// A refused send leaves the source as it was (the queue file itself here),
// says so and keeps the dialog; the close box then cancels.
TEST_F(SendQueries, RefusedSendKeepsTheSource) {
    std::string err;
    // The reply itself says STATUS=FAILED, so the upload does reach the server and is turned down
    // there.
    ASSERT_TRUE(srv->add_rules_text("rule\nfield work up\nbody DATA0\\nSTATUS=FAILED\\nDATA2\\n\n", &err))
        << err;
    csaveqdlg dlg(source.c_str());
    mxtest::responder r(
        {{modal_kind::dialog, "SAVE QURIES", "", mxtest::run([&](HWND w) {
              tick(dlg, 1);
              mxtest::click(w, csaveqdlg::ksend);
              // Runs after the click has returned, which is after the message box was answered;
              // the dialog has to be open still.
              mxtest::close_box(w);
          }),
          csaveqdlg::IDD},
         {modal_kind::message_box, "", "[CONNECTION ERROR]\nFailed to sync query command with server!",
          mxtest::answer(IDOK)}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // One post: a refusal is not followed by another try.
    EXPECT_EQ(sent().size(), 1u);
    // Equal to the last byte, odd markers included, so the file was not rewritten with the same
    // commands either.
    EXPECT_EQ(mxtest::TempDir::read(source), ksource);
}

// A line over 19,999 bytes keeps its first 19,999; its rest is no row (it
// would be sent as a command of its own).
TEST_F(SendQueries, TheRestOfALongLineIsNoCommand) {
    // "QueryLong " is 10 bytes and the filler 19,989, together 19,999, so QueryTail starts exactly
    // at the cut. Read as a new line, it would look like a complete command.
    const std::string longline = "QueryLong " + std::string(19989, 'x') + "QueryTail t";
    work.write("long.que", "DATA0\n" + longline + "\nQueryNext n\nDATA2\n");
    csaveqdlg dlg(work.file("long.que").c_str());
    std::vector<std::string> rows;
    mxtest::responder r({{modal_kind::dialog, "SAVE QURIES", "", mxtest::run([&](HWND w) {
                              for (ROWCOL row = 1; row <= dlg.grid().GetRowCount(); ++row)
                                  rows.push_back(cell(dlg, static_cast<int>(row), 1));
                              mxtest::close_box(w);
                          }),
                          csaveqdlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Stops here on a wrong count, because the lines below index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], longline.substr(0, 19999));
    EXPECT_EQ(rows[1], "QueryNext n");
}

TEST_F(SendQueries, NothingTickedWarns) {
    csaveqdlg dlg(source.c_str());
    mxtest::responder r(
        {{modal_kind::dialog, "SAVE QURIES", "", mxtest::run([&](HWND w) {
              // The warning is answered inside this click, and the dialog stays open for the close
              // box.
              mxtest::click(w, csaveqdlg::ksend);
              mxtest::close_box(w);
          }),
          csaveqdlg::IDD},
         {modal_kind::message_box, "Warning", "Please Select Query to send", mxtest::answer(IDOK)}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(sent().empty());
}

TEST_F(SendQueries, EnterAndEscapeKeepTheDialog) {
    csaveqdlg dlg(source.c_str());
    mxtest::responder r({{modal_kind::dialog, "SAVE QURIES", "", mxtest::run([&](HWND w) {
                              mxtest::press_key(w, VK_RETURN);
                              mxtest::press_key(w, VK_ESCAPE);
                              // Set before the timer starts, because closelater reads it once the
                              // dialog's loop runs again.
                              closewnd = w;
                              ::SetTimer(nullptr, 0, 50, closelater);
                          }),
                          csaveqdlg::IDD}});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(uitest::exists(source));
}

}  // namespace
