// The small input dialogs: the one-line question, the rename pop-up, the
// save-template name rule with its exact messages, the description page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/cinputdlg.h"
#include "frame/crgdlg.h"
#include "frame/csavemqvdlg.h"
#include "frame/cvdescopdlg.h"
#include "textutil/strings.h"
#include "kittest.h"
#include "support/testkit.h"

namespace {

using kittest::text_of;

// These two texts are compared character for character, both with the result of refusal() and with
// the message box the script expects, so a change of wording in the dialog must be made here too.
constexpr const char* kbadname =
    "Filename beginning with number and special characters (\\/:*?\"<>|!@#$%^&&+-',.;~`) are not allowed.";
constexpr const char* klongname = "File name is too large.Please specify a smaller name";

TEST(SmallDialogs, OneLineQuestionKeepsTheTextWhicheverButtonCloses) {
    kittest::sets s;
    // Each round builds a fresh dialog that starts from "12", so the second button cannot pass on
    // a value left behind by the first.
    for (int button : {IDOK, IDCANCEL}) {
        cinputdlg::cole dlg("Column Width", "Enter Column Width :", "12");
        std::string caption, prompt, value;
        // The lambda runs while DoModal is still inside its loop and captures the strings by
        // reference. It reads the controls first and only then overwrites the value with "30".
        mxtest::responder script{{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
                                      caption = text_of(w);
                                      prompt = text_of(w, cinputdlg::cole::kprompt);
                                      value = text_of(w, cinputdlg::cole::kvalue);
                                      ::SetWindowTextA(::GetDlgItem(w, cinputdlg::cole::kvalue), "30");
                                      mxtest::click(w, button);
                                  }),
                                  cinputdlg::cole::IDD}};
        EXPECT_EQ(dlg.DoModal(), button);
        EXPECT_EQ(caption, "Column Width");
        EXPECT_EQ(prompt, "Enter Column Width :");
        EXPECT_EQ(value, "12");
        // The member is read after the window is gone, so the typed text must have been copied out
        // before closing, on Cancel as well as on OK.
        EXPECT_EQ(std::string(dlg.value.GetString()), "30") << button;
    }
}

TEST(SmallDialogs, RenamePopupPlaceAndLimit) {
    kittest::sets s;
    CWnd owner;
    owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, CRect(100, 200, 500, 400), nullptr, 0);
    CRect ownrect;
    // The expected place is built from the rectangle read back here, not from the creation
    // arguments.
    owner.GetWindowRect(&ownrect);
    crgdlg dlg("Sheet1", &owner);
    CRect placed, designed;
    std::string shown;
    mxtest::responder script{
        {mx::modal_kind::dialog, "", "", mxtest::run([&](HWND w) {
             ::GetWindowRect(w, &placed);
             shown = text_of(w, crgdlg::kedit);
             // 181 characters are refused with the framework's message.
             ::SetWindowTextA(::GetDlgItem(w, crgdlg::kedit), std::string(181, 'n').c_str());
             // This Return meets the 181 characters: the message box entry of the script answers
             // it and the dialog stays open, so the handle w is still good for the next text.
             mxtest::press_key(w, VK_RETURN);
             ::SetWindowTextA(::GetDlgItem(w, crgdlg::kedit), "Profits");
             mxtest::press_key(w, VK_RETURN);
         }),
         crgdlg::IDD},
        {mx::modal_kind::message_box, "", "Please enter no more than 180 characters.", mxtest::answer(IDOK)},
    };
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // The pop-up opens 10 pixels right of and 25 below the owner's window corner, so an owner at
    // (100, 200) puts it at (110, 225).
    EXPECT_EQ(placed.TopLeft(), CPoint(ownrect.left + 10, ownrect.top + 25));
    EXPECT_EQ(shown, "Sheet1");
    EXPECT_EQ(std::string(dlg.text.GetString()), "Profits");
    // The pop-up keeps its own size: 186 x 14 dialog units.
    EXPECT_EQ(placed.Width(), mx::mul_div(186, 6, 4));
    // Horizontal dialog units are quarters of a 6-pixel character width, giving 186 * 6 / 4 = 279.
    // Vertical ones are eighths of a 13-pixel height, and 14 * 13 / 8 = 22.75 leaves the last
    // pixel to the rounding of mul_div.
    EXPECT_EQ(placed.Height(), mx::mul_div(14, 13, 8));
    crgdlg lone("x");
    EXPECT_TRUE(lone.ownerrect.IsRectEmpty());
    owner.DestroyWindow();
}

TEST(SmallDialogs, SaveNameRule) {
    struct row {
        std::string name;
        const char* refusal;  // null: valid
    } rows[] = {
        {"abc_12", nullptr},
        {"a", nullptr},
        {"", nullptr},  // valid here; the callers refuse it before writing
        {std::string(199, 'a'), nullptr},
        {std::string(200, 'a'), klongname},
        {std::string(250, '1'), klongname},  // the length is checked first
        {"1abc", kbadname},
        {"_abc", kbadname},
        {"Abc", kbadname},
        {"ab c", kbadname},
        {"abC", kbadname},
        {"a-b", kbadname},
        {"a.txt", kbadname},
    };
    for (const auto& r : rows) {
        const char* got = csavemqvdlg::refusal(r.name.c_str());
        // EXPECT_STREQ takes two null pointers as equal and a null against a text as different, so
        // the valid rows need no branch of their own.
        EXPECT_STREQ(got, r.refusal) << r.name;
    }
}

TEST(SmallDialogs, SaveDialogRefusesWithTheStopIconAndStays) {
    kittest::sets s;
    csavemqvdlg dlg("layout1");
    std::string initial;
    // Starts as true so that the later EXPECT_FALSE can only pass if the script really read the
    // control.
    bool descenabled = true;
    HWND focus_after = nullptr, name = nullptr;
    mxtest::responder script{
        {mx::modal_kind::dialog, "Save Template As", "", mxtest::run([&](HWND w) {
             initial = text_of(w, csavemqvdlg::kname);
             name = ::GetDlgItem(w, csavemqvdlg::kname);
             descenabled = ::IsWindowEnabled(::GetDlgItem(w, csavemqvdlg::kdesc));
             ::SetWindowTextA(name, "9lives");
             // A mouse press on a push button normally moves the focus to it, so finding the focus
             // on the name field afterwards shows that the refusal put it back.
             mxtest::click_at(::GetDlgItem(w, IDOK), 5, 5);
             mxtest::pump();
             // The focus has to be read before the good name is accepted, because that closes the
             // dialog.
             focus_after = ::GetFocus();
             ::SetWindowTextA(name, "good_name");
             mxtest::click(w, IDOK);
         }),
         csavemqvdlg::IDD},
        {mx::modal_kind::message_box, "", kbadname, mxtest::answer(IDOK)},
    };
    // Called before any window exists, so the dialog must remember the setting and apply it when
    // its controls are created.
    dlg.enabledesc(0);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(initial, "layout1");
    EXPECT_FALSE(descenabled);
    EXPECT_EQ(focus_after, name);
    EXPECT_STREQ(dlg.filename, "good_name");
    EXPECT_STREQ(dlg.description, "");
}

TEST(SmallDialogs, SaveDialogStopIcon) {
    kittest::sets s;
    UINT flags = 0;
    std::string text;
    // Every request is answered with IDOK, but only message boxes are recorded. No dialog window
    // is opened in this test: validate() is called directly on the object.
    AfxSetModalResponder([&](const mx::modal_request& r) {
        mx::modal_reply reply;
        reply.mode = mx::modal_reply::answer;
        reply.code = IDOK;
        if (r.kind == mx::modal_kind::message_box) {
            flags = r.flags;
            text = r.text;
        }
        return reply;
    });
    csavemqvdlg dlg(std::string(200, 'a').c_str());
    EXPECT_STREQ(dlg.filename, std::string(199, 'a').c_str()) << "the name given is cut to 199";
    std::string longname(200, 'a');
    std::memcpy(dlg.filename, longname.c_str(), 199);
    // Index 199 is written, so filename must hold at least 200 bytes: 199 characters and the
    // terminator.
    dlg.filename[199] = 0;
    // validate() answers 1 for an accepted name and 0 for a refused one, and 199 characters is the
    // longest accepted length.
    EXPECT_EQ(dlg.validate(), 1);
    strncpyz(dlg.filename, "Upper");
    EXPECT_EQ(dlg.validate(), 0);
    EXPECT_EQ(text, kbadname);
    // The mask leaves only the icon bits, so the button flags of the box do not matter.
    EXPECT_EQ(flags & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
}

TEST(SmallDialogs, DescriptionPage) {
    kittest::sets s;
    CWnd host;
    host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0);
    cvdescopdlg page(366, &host);
    ASSERT_TRUE(page.Create(366, &host));
    // IsWindowVisible is also false for a child of a hidden window, so the page must be shown
    // before the next two checks can say anything about the controls themselves.
    page.ShowWindow(SW_SHOW);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page.m_hWnd, cvdescopdlg::kedit)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(page.m_hWnd, cvdescopdlg::ksave)));
    page.settext("x = close / open");
    // Neither an empty nor a null text replaces the description that is already shown.
    page.settext("");
    page.settext(nullptr);
    EXPECT_EQ(text_of(page.m_hWnd, cvdescopdlg::ktext), "x = close / open");
    page.MoveWindow(0, 0, 321, 123);
    mxtest::pump();
    CRect text, client;
    ::GetWindowRect(::GetDlgItem(page.m_hWnd, cvdescopdlg::ktext), &text);
    // GetWindowRect answers screen coordinates, so the rectangle is moved into the page's own
    // coordinates before it is compared with the client area.
    page.ScreenToClient(&text);
    page.GetClientRect(&client);
    EXPECT_EQ(text, client);
    // A plain dialog would close on Enter or Escape. As an embedded page this one has to stay
    // visible after both.
    mxtest::press_key(page.m_hWnd, VK_RETURN);
    mxtest::press_key(page.m_hWnd, VK_ESCAPE);
    EXPECT_TRUE(page.IsWindowVisible());
    host.DestroyWindow();
}

}  // namespace
