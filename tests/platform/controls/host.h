#pragma once
// A top-level window that hosts one control and records the notifications
// the control sends it; a table of codes answers chosen ones (vetoes).
#include <map>
#include <vector>

#include "mfc/wnd/afxwin.h"

namespace ctltest {

struct seen_note {
    UINT code;
    int item;     // list: iItem; tree: the new item's id; tab: -1
    UINT detail;  // list: uNewState; tree: action
};

class host : public CWnd {
public:
    host() {
        CRect r(0, 0, 400, 300);
        CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, r, nullptr, 0);
    }
    std::vector<seen_note> notes;
    std::map<UINT, LRESULT> answers;
    // Only these codes are recorded (empty: all).
    std::vector<UINT> only;

    std::vector<UINT> codes() const {
        std::vector<UINT> c;
        for (const auto& n : notes) c.push_back(n.code);
        return c;
    }

protected:
    BOOL OnNotify(WPARAM, LPARAM lp, LRESULT* result) override;
};

}  // namespace ctltest
