#pragma once
// The statement dialogs' test bench: a dialog made through the factory by
// its title inside a top window (the template is a child), released at
// the end; the message box of a numbered query message.
#include <gtest/gtest.h>

#include <string>

#include "core/rtc.h"
#include "dlgtest.h"
#include "query/cqdialog.h"
#include "query/qdesc.h"
#include "query/showqueryerr.h"
#include "support/testkit.h"

namespace fingovtest {

// E, the class made, is registered under title in front of the other
// entries while the object lives (the main frame's suites register
// stand-ins under some titles).
template <class L, class E = L>
struct made {
    dlgtest::sets res;
    CWnd top;
    L* dlg = nullptr;
    crtc* savedhead = rtcqd;
    trtc<E> entry;
    explicit made(const char* title) : entry(&rtcqd, title) {
        cqdialog::successms = 0;
        EXPECT_TRUE(top.CreateEx(0, nullptr, "query window", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1300, 720),
                                 nullptr, 0));
        cvu::cv* out = nullptr;
        const std::string text = std::string(title) + "|qddu";
        EXPECT_EQ(rtccreate(rtcqd, title, &out, &top, text.c_str()), 0);
        dlg = dynamic_cast<L*>(out);
        EXPECT_NE(dlg, nullptr);
        if (dlg) dlg->ShowWindow(SW_SHOW);
    }
    ~made() {
        if (dlg) dlg->release();
        qdesc::stop();
        top.DestroyWindow();
        rtcqd = savedhead;
    }
    made(const made&) = delete;
    made& operator=(const made&) = delete;
    L* operator->() const { return dlg; }
};

inline mxtest::expect box(int code, const char* arg) {
    char text[2000];
    queryerrtext(text, code, arg);
    return {mx::modal_kind::message_box, "", text, mxtest::answer(IDOK)};
}

}  // namespace fingovtest
