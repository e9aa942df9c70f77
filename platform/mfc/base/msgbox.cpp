/*
 * Keeps the application title and shows message boxes under it, turning a string resource id into
 * text first where one is given.
 */
#include <string>

#include "mfc/base/afx.h"
#include "win32/ui.h"

namespace {
// Built on first use, so it is ready even for calls made while other globals are being
// constructed.
std::string& title() {
    static std::string t;
    return t;
}
}  // namespace

// The pointer holds only until the title is next set.
const char* AfxGetAppTitle() noexcept { return title().c_str(); }
void AfxSetAppTitle(const char* t) { title() = t ? t : ""; }

int AfxMessageBox(const char* text, UINT type, UINT) {
    return MessageBoxA(nullptr, text ? text : "", AfxGetAppTitle(), type);
}

int AfxMessageBox(UINT id_prompt, UINT type, UINT help_id) {
    CString s;
    s.LoadString(id_prompt);
    return AfxMessageBox(s.GetString(), type, help_id);
}
