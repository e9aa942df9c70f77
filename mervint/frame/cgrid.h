#pragma once
// cgrid (read-only grid): a grid window whose cells the user can never
// edit; the program writes its values as it likes. Everything else is the
// grid kit's. The owner attaches it to a dialog's grid control.
#include "grid/view/gxwnd.h"

class cgrid : public CGXGridWnd {
public:
    cgrid() = default;
    ~cgrid() override = default;
    // Refuses every start of editing (a double click, a typed key, F2).
    BOOL OnStartEditing(ROWCOL row, ROWCOL col) override;
};
