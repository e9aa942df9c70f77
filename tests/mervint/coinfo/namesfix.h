#pragma once
// The entity-list suites' small helpers: the date vocabulary, the texts of a list's first
// column and its heading, a click on a radio, the clipboard's text, typing into a control of
// a dialog, and a command picked from the popup menu a call opens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "core/clistctrl.h"
#include "rcs/clipboard.h"
#include "support/testkit.h"
#include "tempdir.h"
#include "textutil/strings.h"

namespace namesfix {

// The date vocabulary the date checks read ("L" and "AP" pass), written
// into a test's folder and in use until the object goes.
struct datevocab {
    char saved[cglob::kfolder] = {};
    bool used = false;
    void use(const mxtest::TempDir& dir) {
        strncpyz(saved, glob.vocabpath);
        used = true;
        const std::string path = dir.write("vocab.ini", "[YRVocab]\n|;|,|-|\n[YOVocab]\n|;|,|-|\n");
        strncpyz(glob.vocabpath, path.c_str());
    }
    ~datevocab() {
        if (used) strncpyz(glob.vocabpath, saved);
    }
};

inline std::vector<std::string> rows(clistctrl& list) {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r) {
        char text[2000] = "";
        list.getitemtext(text, r, 0);
        out.push_back(text);
    }
    return out;
}

inline std::string header(clistctrl& list) {
    char title[200] = "";
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT;
    col.pszText = title;
    col.cchTextMax = sizeof title;
    list.GetColumn(0, &col);
    return title;
}

inline void setclip(const std::string& text) {
    cclipboard c;
    ASSERT_EQ(c.open("w"), 0);
    c.puttext(text.c_str());
    c.close();
}

// The control id of dlg gets the keyboard's text, as typed.
inline void type(CWnd* dlg, int id, const char* text) {
    CWnd* w = dlg->GetDlgItem(id);
    ASSERT_NE(w, nullptr) << id;
    w->SetWindowText("");
    ASSERT_TRUE(mxtest::type_text(w->m_hWnd, text)) << id;
    mxtest::pump();
}

// A click on the mark of the radio id of dlg, where a user aims.
inline void clickradio(CWnd* dlg, int id) {
    CWnd* w = dlg->GetDlgItem(id);
    ASSERT_NE(w, nullptr) << id;
    CRect r;
    w->GetClientRect(&r);
    ASSERT_TRUE(mxtest::click_at(w->m_hWnd, 6, r.Height() / 2)) << id;
    mxtest::pump();
}

// open() pops a menu whose texts hold texts; disabled lists the commands
// that must not be picked, then command (enabled) is picked and run.
inline void menu(const std::function<void()>& open, const char* texts, std::vector<UINT> disabled,
                 UINT command) {
    {
        mxtest::responder r({{mx::modal_kind::popup_menu, "", texts, mxtest::run([=](HWND) {
                                  for (UINT id : disabled) EXPECT_FALSE(mxtest::pick_menu(id)) << id;
                                  EXPECT_TRUE(mxtest::pick_menu(command)) << command;
                              })}});
        open();
    }
    // The command arrives after the menu closed.
    mxtest::pump();
}

}  // namespace namesfix
