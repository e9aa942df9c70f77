// The settings dialog on the client's real registry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/cstartupdlg.h"
#include "core/cwinidlg.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "dlgtest.h"
#include "settings/cwini.h"
#include "settings/defaults.h"
#include "tempdir.h"

namespace {

using mx::modal_kind;
using namespace dlgtest;

// The section at index 0 of the list, and so the one shown when the dialog opens.
constexpr char kstart[] = "On_Merovanix_Start_Up";

// The item is used without a check, so the section and key must exist. It reads the registry and
// not the grid, which shows whether a typed value was really assigned.
std::string winiitemtext(const char* section, const char* key) {
    char buf[2000];
    winifind(section, key)->totext(buf);
    return buf;
}

// The dialog as the test sees it inside its modal run.
struct view {
    // The dialog object and its window are two handles on the same dialog; the view can be used
    // only while the modal run lasts, because the controls go with the window.
    cwinidlg& d;
    HWND w;
    CListBox* list() const { return static_cast<CListBox*>(d.GetDlgItem(cwinidlg::ksections)); }
    std::vector<std::string> sections() const {
        std::vector<std::string> out;
        for (int i = 0; i < list()->GetCount(); ++i) {
            CString t;
            list()->GetText(i, t);
            out.emplace_back(t.GetString());
        }
        return out;
    }
    // SetCurSel() moves the selection without telling the parent, so the notification is sent by
    // hand. SendMessage returns after the dialog has handled it, so the next line already sees the
    // new section, or the old one if the switch was refused.
    void select(int i) const {
        list()->SetCurSel(i);
        ::SendMessageA(w, WM_COMMAND, MAKEWPARAM(cwinidlg::ksections, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(list()->m_hWnd));
    }
    // Row 0 holds the headers and settings start at 1, which leaves 0 free to mean that the key is
    // not shown.
    ROWCOL row(const char* key) const {
        for (ROWCOL r = 1; r <= d.grid().GetRowCount(); ++r)
            if (d.grid().GetValueRowCol(r, 0) == key) return r;
        return 0;
    }
    // Puts the text into the value column without any keys. The key must be among the rows shown,
    // because row 0 would be the header.
    void type(const char* key, const char* text) const {
        // The read-only lock would keep the value out, so it is lifted for this one change and
        // then set back to what it was.
        const BOOL was = d.grid().LockReadOnly(FALSE);
        d.grid().SetValueRange(CGXRange(row(key), 1), text);
        d.grid().LockReadOnly(was);
    }
};

struct Settings : ::testing::Test {
    sets res;
    // The registry is shared by the whole process; it is reset before each test and again after
    // it, so values saved here do not reach the next test.
    void SetUp() override { winidefaults(nullptr); }
    void TearDown() override { winidefaults(nullptr); }
};

TEST_F(Settings, SectionsRowsAndTheSeparator) {
    cwinidlg d;
    std::vector<std::string> sections;
    std::string h0, h1, firstrow;
    // seprows and reset start with values opposite to those expected, so the checks cannot pass
    // when the run never sets them.
    ROWCOL rows = 0, seprows = 1;
    bool reset = true;
    int w0 = 0, w1 = 0, gridwidth = 0;
    ROWCOL toprow = 0;
    mxtest::responder r({{modal_kind::dialog, "Settings", "", mxtest::run([&](HWND w) {
                              view v{d, w};
                              // Copied out now, since the list box no longer exists when the
                              // checks after DoModal() run.
                              sections = v.sections();
                              h0 = d.grid().GetValueRowCol(0, 0).GetString();
                              h1 = d.grid().GetValueRowCol(0, 1).GetString();
                              rows = d.grid().GetRowCount();
                              firstrow = d.grid().GetValueRowCol(1, 0).GetString();
                              w0 = d.grid().GetColWidth(0);
                              w1 = d.grid().GetColWidth(1);
                              CRect client;
                              d.grid().GetClientRect(&client);
                              gridwidth = client.Width();
                              // Read before any key has reached the grid; the button for resetting
                              // a row is still disabled then.
                              reset = enabled(w, cwinidlg::kresetrow);
                              // Scrolled down, then another section: it
                              // shows from its first setting.
                              d.grid().SetTopRow(8);
                              // The list holds start-up, separator, Report_Viewer, separator,
                              // Output_sheet, Chart_Viewer and TXT_Output, so index 4 is
                              // Output_sheet.
                              v.select(4);
                              EXPECT_STREQ(d.section(), "Output_sheet");
                              // The grid was scrolled to row 8 in the section before; it must be
                              // back at row 1, or the first settings of the new section would be
                              // hidden.
                              toprow = d.grid().GetTopRow();
                              v.select(1);  // a separator: no rows, no validation needed
                              seprows = d.grid().GetRowCount();
                              EXPECT_STREQ(d.section(), kwiniseparator);
                              // Leaving a separator has to work as well: the rows of a real
                              // section come back after the empty grid.
                              v.select(2);
                              EXPECT_STREQ(d.section(), "Report_Viewer");
                              EXPECT_NE(v.row("Maximize_Window"), 0u);
                              mxtest::click(w, IDCANCEL);
                          }),
                          cwinidlg::IDD}});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(sections, (std::vector<std::string>{kstart, kwiniseparator, "Report_Viewer", kwiniseparator,
                                                  "Output_sheet", "Chart_Viewer", "TXT_Output"}));
    EXPECT_EQ(h0, "Setting Names");
    EXPECT_EQ(h1, "Click Below to Change Settings");
    EXPECT_EQ(rows, 14u) << "the visible items of the first section";
    EXPECT_EQ(firstrow, "DisableAllNotifications");
    // The names keep their width; the values take the rest of the grid,
    // so no part of either column (nor its header) is behind its edge.
    EXPECT_EQ(w0, 180);
    EXPECT_GT(w1, 100);
    // Were the two columns wider together than the grid, the end of the values would be out of
    // sight.
    EXPECT_LE(w0 + w1, gridwidth);
    EXPECT_FALSE(reset);
    EXPECT_EQ(seprows, 0u);
    EXPECT_EQ(toprow, 1u);
}

TEST_F(Settings, ABadPathKeepsTheSection) {
    cwinidlg d;
    int selected = -1;
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              view v{d, w};
                              // The folder does not exist, and typing it causes no message yet;
                              // the check happens when the section is left.
                              v.type("Text_Dir", "/nonexistent/folder/of/texts");
                              // The switch is refused with one message box, which the second entry
                              // of the script answers before this call returns.
                              v.select(4);
                              // The selection was moved to index 4 first, so the dialog has to set
                              // it back to 0 to agree with the grid.
                              selected = v.list()->GetCurSel();
                              EXPECT_STREQ(d.section(), kstart);
                              mxtest::click(w, IDCANCEL);
                          }),
                          cwinidlg::IDD},
                         {modal_kind::message_box, "", "", mxtest::answer(IDOK)}});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(selected, 0);
    // The refused path was not assigned; the setting still has its default.
    EXPECT_EQ(winiitemtext(kstart, "Text_Dir"), ".");
}

// A value reaches the registry at two moments, when the section is changed and at Save. Cancel
// assigns nothing more but does not take back what a switch has already assigned.
TEST_F(Settings, AssignedAtTheSwitchKeptByCancelResetsAndSave) {
    cwinidlg d;
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              view v{d, w};
                              v.type("MinNavigatorWidth(%)", "22");
                              // Leaving the section assigns the 22; returning to it fills the grid
                              // from the registry again.
                              v.select(2);
                              v.select(0);
                              EXPECT_EQ(d.grid().GetValueRowCol(v.row("MinNavigatorWidth(%)"), 1), "22");
                              // Typed with no switch after it, so Cancel drops it and the default
                              // 30 stays.
                              v.type("PopupAlertsFrequencySecs", "99");
                              mxtest::click(w, IDCANCEL);
                          }),
                          cwinidlg::IDD}});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    EXPECT_EQ(winiitemtext(kstart, "MinNavigatorWidth(%)"), "22") << "assigned at the switch";
    EXPECT_EQ(winiitemtext(kstart, "PopupAlertsFrequencySecs"), "30") << "Cancel assigns nothing";

    cwinidlg again;
    mxtest::responder r2({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                               view v{again, w};
                               // A second dialog starts from the registry and shows the 22 that
                               // outlived the Cancel.
                               EXPECT_EQ(again.grid().GetValueRowCol(v.row("MinNavigatorWidth(%)"), 1), "22");
                               // The reset brings the default 15 into the grid, and the later Save
                               // stores it together with the new 45.
                               mxtest::click(w, cwinidlg::kresetsection);
                               EXPECT_EQ(again.grid().GetValueRowCol(v.row("MinNavigatorWidth(%)"), 1), "15");
                               v.type("PopupAlertsFrequencySecs", "45");
                               mxtest::click(w, IDOK);
                           }),
                           cwinidlg::IDD}});
    EXPECT_EQ(again.DoModal(), IDOK);
    EXPECT_EQ(winiitemtext(kstart, "MinNavigatorWidth(%)"), "15");
    EXPECT_EQ(winiitemtext(kstart, "PopupAlertsFrequencySecs"), "45");
}

// A number setting keeps a number: a text that is not a whole number of
// its 32-bit range is refused by Save with a message naming the setting
// and the setting keeps its value; a number is taken without a message.
TEST_F(Settings, NumberSettingRefusesWhatIsNotAWholeNumber) {
    // The range is that of a signed 32-bit number: 2147483648 is one above the largest and
    // refused, while -2147483648 is the smallest and taken. Blanks around the number and a plus
    // sign are accepted but not stored, so " 45 " becomes "45" and "+60" becomes "60".
    const struct {
        const char* key;
        const char* typed;
        bool taken;
        const char* kept;  // the setting afterwards
    } cases[] = {
        {"PopupAlertsFrequencySecs", "abc", false, "30"},
        {"PopupAlertsFrequencySecs", "", false, "30"},
        {"PopupAlertsFrequencySecs", "12.5", false, "30"},
        {"PopupAlertsFrequencySecs", "45s", false, "30"},
        {"PopupAlertsFrequencySecs", "2147483648", false, "30"},
        {"PopupAlertsFrequencySecs", " 45 ", true, "45"},
        {"PopupAlertsFrequencySecs", "+60", true, "60"},
        {"MinNavigatorWidth(%)", "wide", false, "15"},
        {"MinNavigatorWidth(%)", "-2147483648", true, "-2147483648"},
        {"MinNavigatorWidth(%)", "20", true, "20"},
    };
    for (const auto& c : cases) {
        // The quotes make the empty text and the blanks visible in a failure report.
        SCOPED_TRACE(std::string(c.key) + " \"" + c.typed + "\"");
        // Back to the defaults for each case, so a refused text is compared with 30 or 15 and not
        // with the number an earlier case stored.
        winidefaults(nullptr);
        cwinidlg d;
        // Save; after a refusal (its message is expected below) the user
        // gives up with Cancel.
        auto drive = mxtest::run([&](HWND w) {
            view v{d, w};
            v.type(c.key, c.typed);
            mxtest::click(w, IDOK);
            // A refused Save leaves the dialog open, and without Cancel DoModal() would not
            // return. After a taken value the window is already closed and must not be clicked.
            if (!c.taken) mxtest::click(w, IDCANCEL);
        });
        if (c.taken) {
            // Any message box fails the test (the strict responder).
            mxtest::responder r({{modal_kind::dialog, "", "", drive, cwinidlg::IDD}});
            EXPECT_EQ(d.DoModal(), IDOK);
        } else {
            // The message has to name the setting, so its expected text is put together from the
            // key.
            const std::string why = std::string("The setting ") + c.key + " takes a whole number";
            mxtest::responder r({{modal_kind::dialog, "", "", drive, cwinidlg::IDD},
                                 {modal_kind::message_box, "", why, mxtest::answer(IDOK)}});
            d.DoModal();
        }
        // For the refused texts this proves that Save assigned nothing.
        EXPECT_EQ(winiitemtext(kstart, c.key), c.kept);
    }
}

TEST_F(Settings, ResetRowWaitsForAKeyInTheGrid) {
    // A value other than the default 30, so that the reset makes a visible difference.
    winisettext(kstart, "PopupAlertsFrequencySecs", "77");
    cwinidlg d;
    mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                              view v{d, w};
                              const ROWCOL row = v.row("PopupAlertsFrequencySecs");
                              // Moving the current cell from code does not enable the button; it
                              // takes a key in the grid.
                              d.grid().SetCurrentCell(row, 1);
                              EXPECT_FALSE(enabled(w, cwinidlg::kresetrow));
                              // Down and then Up: two keys reach the grid and the current cell
                              // ends on the row where it began, so the button names this setting.
                              mxtest::press_key(d.grid().m_hWnd, VK_DOWN);
                              mxtest::press_key(d.grid().m_hWnd, VK_UP);
                              EXPECT_TRUE(enabled(w, cwinidlg::kresetrow));
                              EXPECT_EQ(text_of(w, cwinidlg::kresetrow),
                                        "Reset 'PopupAlertsFrequencySecs' Value");
                              mxtest::click(w, cwinidlg::kresetrow);
                              // The reset changes the value in the grid; the registry gets it with
                              // the Save that follows.
                              EXPECT_EQ(d.grid().GetValueRowCol(row, 1), "30");
                              mxtest::click(w, IDOK);
                          }),
                          cwinidlg::IDD}});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(winiitemtext(kstart, "PopupAlertsFrequencySecs"), "30");
}

TEST_F(Settings, ClickedCheckBoxesExcludeEachOther) {
    // One is on and the other off, so the click has to change both of them.
    winisettext(kstart, "ShowPopupAlerts", "1");
    winisettext(kstart, "DisableAllNotifications", "0");
    cwinidlg d;
    std::string shown, disabled;
    mxtest::responder r(
        {{modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
              view v{d, w};
              RECT rc;
              ASSERT_TRUE(d.grid().GetCellRect(v.row("DisableAllNotifications"), 1, &rc));
              // The middle of the cell, in coordinates of the grid's own window. A real click is
              // used because a value set from code would not pass through the handling of clicks.
              mxtest::click_at(d.grid().m_hWnd, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
              // Lets the messages that the click has queued be handled before the two cells are
              // read.
              mxtest::pump();
              disabled = d.grid().GetValueRowCol(v.row("DisableAllNotifications"), 1).GetString();
              shown = d.grid().GetValueRowCol(v.row("ShowPopupAlerts"), 1).GetString();
              mxtest::click(w, IDOK);
          }),
          cwinidlg::IDD}});
    EXPECT_EQ(d.DoModal(), IDOK);
    EXPECT_EQ(disabled, "1");
    EXPECT_EQ(shown, "0") << "the one just checked unchecks the other";
    // The box that was not clicked is saved too, so the registry never ends up with both on.
    EXPECT_EQ(winiitemtext(kstart, "ShowPopupAlerts"), "0");
    EXPECT_EQ(winiitemtext(kstart, "DisableAllNotifications"), "1");
}

TEST_F(Settings, LocalSettingsWritesTheMachineFileAndTheGridLogsItsKeys) {
    mxtest::TempDir dir;
    char oldwork[cglob::kfolder];
    // The machine file is written to the work folder, a global, so it is pointed at the temporary
    // folder and put back after the dialog.
    strncpyz(oldwork, glob.workdir);
    strncpyz(glob.workdir, dir.path().c_str());
    const std::string log = dir.file("trace.log");
    tu::dlog_reset();
    dlogctl(("+w" + log + "|t(l_oN)").c_str());
    cwinidlg d;
    mxtest::responder r({{modal_kind::dialog, "Settings", "", mxtest::run([&](HWND w) {
                              view v{d, w};
                              HELPINFO help{};
                              EXPECT_EQ(::SendMessageA(w, WM_HELP, 0, reinterpret_cast<LPARAM>(&help)), TRUE)
                                  << "F1 is answered as handled; nothing shows";
                              d.grid().SetCurrentCell(v.row("Exchange"), 1);
                              // A key is needed for the trace entry; the cell was set on Exchange
                              // first, so that the entry names this setting.
                              mxtest::press_key(d.grid().m_hWnd, VK_RIGHT);
                              // Opens the start-up dialog on top of this one. The second entry of
                              // the script cancels it, and only then does this click return and
                              // the next line close the settings.
                              mxtest::click(w, cwinidlg::klocal);
                              mxtest::click(w, IDCANCEL);
                          }),
                          cwinidlg::IDD},
                         {modal_kind::dialog, "Merovanix Startup Settings", "",
                          mxtest::run([&](HWND w) { mxtest::click(w, IDCANCEL); }), cstartupdlg::IDD}});
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    // The trace is ended and the work folder restored before the checks, so a failing one leaves
    // neither changed.
    tu::dlog_reset();
    strncpyz(glob.workdir, oldwork);
    const std::string ini = mxtest::TempDir::read(dir.file("local_settings.ini"));
    // The section appears although both dialogs were cancelled, so the file is written by the
    // button and not by a Save.
    EXPECT_NE(ini.find("[Connections]"), std::string::npos) << "written although the dialog was cancelled";
    const std::string text = mxtest::TempDir::read(log);
    EXPECT_NE(text.find("GRID MESSAGE:100"), std::string::npos) << text;
    EXPECT_NE(text.find("keyname[Exchange]"), std::string::npos) << text;
}

// The value list of a setting opened by a click in its cell: Enter takes
// the highlighted choice and Escape only closes the list; neither key
// reaches the dialog's Save or Cancel, and Save later stores what was taken.
TEST_F(Settings, KeysOfAnOpenValueListStayWithTheList) {
    // DecimalScale starts at "2" and Down moves the highlight to "3"; Enter takes it, while Escape
    // leaves the cell at "2".
    const struct {
        UINT key;
        const char* shown;  // the cell after the key
    } cases[] = {
        {VK_RETURN, "3"},
        {VK_ESCAPE, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key == VK_RETURN ? "Enter" : "Escape");
        // Without this the "3" stored by the Enter case would be the starting value of the Escape
        // case.
        winidefaults(nullptr);
        cwinidlg d;
        bool open = false, closed = false;
        std::string shown;
        mxtest::responder r({{modal_kind::dialog, "Settings", "", mxtest::run([&](HWND w) {
                                  view v{d, w};
                                  v.select(4);
                                  ASSERT_STREQ(d.section(), "Output_sheet");
                                  RECT rc;
                                  ASSERT_TRUE(d.grid().GetCellRect(v.row("DecimalScale"), 1, &rc));
                                  // The click in the middle of the cell is what opens the list.
                                  mxtest::click_at(d.grid().m_hWnd, (rc.left + rc.right) / 2,
                                                   (rc.top + rc.bottom) / 2);
                                  mxtest::pump();
                                  // Kept for a check after the run: if the list had never opened,
                                  // finding it closed later would prove nothing.
                                  open = d.grid().IsDropDownOpen();
                                  // The keys go in as from a keyboard, so the dialog has its
                                  // chance to take Enter or Escape for itself, which is what must
                                  // not happen.
                                  mxtest::keyboard_key(d.grid().m_hWnd, VK_DOWN);
                                  mxtest::keyboard_key(d.grid().m_hWnd, c.key);
                                  mxtest::pump();
                                  // A key the dialog took (Save, Cancel) leaves the list open.
                                  closed = !d.grid().IsDropDownOpen();
                                  shown = d.grid().GetValueRowCol(v.row("DecimalScale"), 1).GetString();
                                  // Still works only when the key did not end the dialog, so the
                                  // IDOK below comes from this click, in the Escape case too.
                                  mxtest::click(w, IDOK);
                              }),
                              cwinidlg::IDD}});
        EXPECT_EQ(d.DoModal(), IDOK) << "Save, not the key, ends the dialog";
        EXPECT_TRUE(open);
        EXPECT_TRUE(closed);
        EXPECT_EQ(shown, c.shown);
        // Save stores what the cell shows: the new choice after Enter, the old one after Escape.
        EXPECT_EQ(winiitemtext("Output_sheet", "DecimalScale"), c.shown);
    }
}

}  // namespace
