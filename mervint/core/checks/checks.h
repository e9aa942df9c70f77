#pragma once
// corechecks (core checks): steps shared by the checks of the global state
// (core/checks/).
#include "core/cmsgdlg.h"

namespace corechecks {

// 1 when name is one plain file name: not empty, not "." or "..", no "/",
// "\\" or ".." inside, no control character; else 0 (also for null).
int plainfile(const char* name) noexcept;

// The text of the message window while a command reaches the server.
inline constexpr char ksyncing[] = "Synchronizing command at server...";

// The message window of a long step on the UI thread: created modeless
// without a parent, shown with the text and its redrawing off; destroyed
// (redrawing on again) when the scope ends. A window that cannot be made
// leaves the step to run without it.
class cmsgscope {
public:
    explicit cmsgscope(const char* text);
    ~cmsgscope();
    cmsgscope(const cmsgscope&) = delete;
    cmsgscope& operator=(const cmsgscope&) = delete;

private:
    cmsgdlg dlg_;
    bool made_ = false;
};

}  // namespace corechecks
