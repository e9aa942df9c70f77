#pragma once
// Small helpers shared by the MFC layer's tests.
#include <QWidget>

#include "mfc/wnd/qtbridge.h"
#include "support/testkit.h"

namespace mfctest {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);

// The Qt widget that hosts a window, or null once it is gone.
inline QWidget* widget(HWND w) {
    mx::window_record* r = mx::table_get(w);
    return r ? r->widget.data() : nullptr;
}

}  // namespace mfctest
