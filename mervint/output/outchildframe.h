#pragma once
// coutchildframe (output child frame): the MDI child window of the output
// view. Closing it only hides it (the main frame activates its next child
// first); the frame, the view, its tabs and sheets stay, and the
// application's showoutputfrm shows them again. UI thread only.
#include "mfc/frame/framewnd.h"

class coutchildframe : public CMDIChildWndEx {
    DECLARE_DYNCREATE(coutchildframe)

protected:
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
