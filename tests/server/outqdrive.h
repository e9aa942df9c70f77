#pragma once
// "New Outputs" in a test of the demo's roads: the command is sent, and the
// output queue dialog it opens is driven once its fill timer has run.
#include <functional>

#include <gtest/gtest.h>

#include "output/outqdlg.h"
#include "support/testkit.h"

namespace demoroad {

// The "New Outputs" command's id.
constexpr UINT knewoutputs = 32870;

// Sends the command through send(); drive gets the filled dialog.
inline void newoutputs(const std::function<void()>& send,
                       const std::function<void(coutqmngrdlg&, HWND)>& drive) {
    mxtest::responder r{{mx::modal_kind::dialog, "", "", mxtest::run([&](HWND h) {
                             mxtest::fire_timer(h, coutqmngrdlg::ktimer);
                             auto* d = dynamic_cast<coutqmngrdlg*>(CWnd::FromHandlePermanent(h));
                             ASSERT_NE(d, nullptr);
                             drive(*d, h);
                         }),
                         coutqmngrdlg::IDD}};
    send();
    mxtest::pump();
}

}  // namespace demoroad
