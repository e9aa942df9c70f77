// "Enter Proximity of Months for Frequencies" over its caller's record:
// values shown, copied back only on Save, the hidden half-yearly pair
// exchanged unchanged, digits only, an empty field keeping it open.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "aggregate/aggproxdlg.h"
#include "aggshot.h"
#include "dlgtest.h"
#include "support/testkit.h"

namespace {

using mx::modal_kind;

// The order is shared by the expected values and the table rows below: annual, half-yearly,
// quarterly, with back before forward in each pair.
constexpr int kedits[6] = {caggproxdlg::kannualback,  caggproxdlg::kannualforward,
                           caggproxdlg::khalfback,    caggproxdlg::khalfforward,
                           caggproxdlg::kquarterback, caggproxdlg::kquarterforward};

// Compares member by member, so a field added to monthproximity has to be added here and in show,
// or a difference in it goes unnoticed.
bool same(const monthproximity& a, const monthproximity& b) {
    return a.annualback == b.annualback && a.annualforward == b.annualforward && a.halfback == b.halfback &&
           a.halfforward == b.halfforward && a.quarterback == b.quarterback &&
           a.quarterforward == b.quarterforward;
}

// Prints the members in the order of kedits for failure messages. Six ints of at most 11
// characters with five spaces need 72 bytes with the terminator, so 100 are enough.
std::string show(const monthproximity& m) {
    char buf[100];
    std::snprintf(buf, sizeof buf, "%d %d %d %d %d %d", m.annualback, m.annualforward, m.halfback,
                  m.halfforward, m.quarterback, m.quarterforward);
    return buf;
}

// Runs the modal dialog through edit: editproximity blocks until the dialog closes, so everything
// done as the user, and everything read from the controls, happens in the drive callback while the
// window exists.
class ProxDlg : public ::testing::Test {
protected:
    dlgtest::sets res;

    // The dialog run over record with drive as the user.
    int edit(monthproximity& record, std::function<void(HWND)> drive,
             std::initializer_list<mxtest::expect> more = {}) {
        std::vector<mxtest::expect> script{{modal_kind::dialog, "Enter Proximity of Months for Frequencies",
                                            "", mxtest::run(std::move(drive)), caggproxdlg::kidd}};
        // At most one further window may be given, since the branches below hand over script[0]
        // and script[1] and nothing beyond.
        script.insert(script.end(), more.begin(), more.end());
        int rc = 0;
        if (script.size() == 1) {
            // The responder has to live across editproximity, as it answers the windows that open
            // during that call.
            mxtest::responder r({script[0]});
            rc = editproximity(record);
        } else {
            mxtest::responder r({script[0], script[1]});
            rc = editproximity(record);
        }
        return rc;
    }
    static void settext(HWND w, int id, const char* text) { ::SetWindowTextA(::GetDlgItem(w, id), text); }
};

TEST_F(ProxDlg, CancelKeepsTheCallersValues) {
    monthproximity record = kdefaultproximity;
    std::string shown[6];
    // Starts as true so that the final check fails if the callback never ran.
    bool halfvisible = true;
    const int rc = edit(record, [&](HWND w) {
        for (int i = 0; i < 6; ++i) shown[i] = dlgtest::text_of(w, kedits[i]);
        halfvisible = ::IsWindowVisible(::GetDlgItem(w, caggproxdlg::khalfback)) ||
                      ::IsWindowVisible(::GetDlgItem(w, caggproxdlg::khalfforward));
        // Writes into the hidden pair as well, so a value copied back on Cancel would show in any
        // of the six members.
        for (int id : kedits) settext(w, id, "9");
        mxtest::click(w, IDCANCEL);
    });
    EXPECT_EQ(rc, IDCANCEL);
    EXPECT_TRUE(same(record, kdefaultproximity)) << show(record);
    const std::string expected[6] = {"18", "6", "6", "0", "4", "1"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shown[i], expected[i]) << kedits[i];
    EXPECT_FALSE(halfvisible);
}

// Each case starts from the defaults 18 6 6 0 4 1. In the second, 24, 3, 2 and 0 replace the
// annual and quarterly values, while the half-yearly 6 and 0 pass through the hidden fields.
TEST_F(ProxDlg, SaveTable) {
    const struct {
        const char* what;
        const char* values[6];  // null: left as shown
        monthproximity result;
    } cases[] = {
        {"0 in every field", {"0", "0", "0", "0", "0", "0"}, {0, 0, 0, 0, 0, 0}},
        {"the visible ones typed: the hidden pair comes back unchanged",
         {"24", "3", nullptr, nullptr, "2", "0"},
         {24, 3, 6, 0, 2, 0}},
        {"nothing changed", {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, kdefaultproximity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        monthproximity record = kdefaultproximity;
        const int rc = edit(record, [&](HWND w) {
            for (int i = 0; i < 6; ++i)
                if (c.values[i]) settext(w, kedits[i], c.values[i]);
            mxtest::click(w, IDOK);
        });
        EXPECT_EQ(rc, IDOK);
        EXPECT_TRUE(same(record, c.result)) << show(record);
    }
}

TEST_F(ProxDlg, LettersRefusedAndAnEmptyFieldKeepsItOpen) {
    monthproximity record = kdefaultproximity;
    std::string typed;
    bool open = false;
    const int rc = edit(record,
                        [&](HWND w) {
                            HWND q = ::GetDlgItem(w, caggproxdlg::kquarterback);
                            // Emptied first, so that the digits typed next are not joined to the
                            // default 4.
                            settext(w, caggproxdlg::kquarterback, "");
                            ::SetFocus(q);
                            // Sent as keystrokes because setting the window text bypasses the
                            // digit filter of an edit control. The letter is dropped and 12
                            // remains.
                            mxtest::type_text(q, "1a2");
                            typed = dlgtest::text_of(w, caggproxdlg::kquarterback);
                            settext(w, caggproxdlg::kannualforward, "");
                            // The empty field brings up the message box scripted as the second
                            // window; once it is answered, the click returns with the dialog still
                            // open.
                            mxtest::click(w, IDOK);  // refused: the platform's message
                            open = ::IsWindow(w) && ::IsWindowVisible(w);
                            settext(w, caggproxdlg::kannualforward, "7");
                            // The second press finds a number in every field and ends the dialog,
                            // so a refused save does not spoil a later one.
                            mxtest::click(w, IDOK);
                        },
                        {{modal_kind::message_box, "", "Please enter an integer.", mxtest::answer(IDOK)}});
    EXPECT_EQ(typed, "12");
    EXPECT_TRUE(open);
    EXPECT_EQ(rc, IDOK);
    // Two members differ from the defaults: annualforward is 7 and quarterback is 12.
    EXPECT_TRUE(same(record, monthproximity{18, 7, 6, 0, 12, 1})) << show(record);
}

TEST_F(ProxDlg, Renders) {
    monthproximity record = kdefaultproximity;
    mxtest::image img;
    CRect save, edit1;
    // The picture and the rectangles are taken before Cancel, since the controls are gone once
    // edit returns. Both rectangles are in screen coordinates and can be compared directly.
    edit(record, [&](HWND w) {
        img = mxtest::grab(w);
        CWnd* d = CWnd::FromHandle(w);
        d->GetDlgItem(IDOK)->GetWindowRect(&save);
        d->GetDlgItem(caggproxdlg::kannualback)->GetWindowRect(&edit1);
        mxtest::click(w, IDCANCEL);
    });
    ASSERT_GT(img.width, 0);
    // The buttons sit below the last visible row.
    EXPECT_GT(save.top, edit1.bottom);
    // The picture is written to disk when MX_SHOTS names a directory; otherwise the test just
    // checks the layout.
    if (const char* dir = std::getenv("MX_SHOTS")) aggshot::writeppm(img, std::string(dir) + "/aggprox.ppm");
}

}  // namespace
