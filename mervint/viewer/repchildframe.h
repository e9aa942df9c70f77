#pragma once
// crepchildframe (report child frame): the MDI child window of a report
// view. Its title is exactly what the view sets. Closing one report window
// closes all of them after one question; the close state and the ask flag
// are one copy for the program, reset by every new frame. UI thread only.
#include "mfc/frame/framewnd.h"

class crepchildframe : public CMDIChildWnd {
    DECLARE_DYNCREATE(crepchildframe)

public:
    // 0 no close under way, 1 closing after the user agreed, 2 closing
    // because a frame is being destroyed.
    static inline int closestate = 0;
    // 1 while the next close must ask.
    static inline int askflag = 1;
    static constexpr char kquestion[] =
        "This will close all 'Report/Chart Windows'\nWould you want to continue?";

    crepchildframe();
    ~crepchildframe() override = default;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void ActivateFrame(int cmdshow = -1) override;

    afx_msg void OnClose();
    afx_msg void OnDestroy();

protected:
    DECLARE_MESSAGE_MAP()
};
