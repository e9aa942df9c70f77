// Start-up and termination of the kit; control names.
#include "grid/core/gxinit.h"

#include <cstring>

namespace {
bool g_init = false;
bool g_worksheet = false;
void (*g_hook)() = nullptr;

struct control_name {
    WORD id;
    const char* name;
};
constexpr control_name kNames[] = {
    {GX_IDS_CTRL_EDIT, "Edit Control"},
    {GX_IDS_CTRL_STATIC, "Static Text"},
    {GX_IDS_CTRL_HEADER, "Header"},
    {GX_IDS_CTRL_CHECKBOX, "Checkbox"},
    {GX_IDS_CTRL_CHECKBOX3D, "Checkbox, 3d-Effect"},
    {GX_IDS_CTRL_CBS_DROPDOWNLIST, "MFC DropDownList"},
    {GX_IDS_CTRL_RADIOBTN, "Radio Buttons"},
    {GX_IDS_CTRL_RADIOBTN3D, "Radio Buttons, 3d-Effect"},
    {GX_IDS_CTRL_PUSHBTN, "Pushbutton"},
};
}  // namespace

void GXInit() {
    g_init = true;
    if (g_hook) g_hook();
}
void GXEnableWorksheetFunctions() { g_worksheet = true; }
void GXTerminate() {
    g_init = false;
    g_worksheet = false;
}

namespace gx {
bool initialised() noexcept { return g_init; }
bool worksheet_functions_enabled() noexcept { return g_worksheet; }
void set_init_hook(void (*hook)()) noexcept { g_hook = hook; }
}  // namespace gx

const char* GXGetControlName(WORD id) noexcept {
    for (const auto& n : kNames)
        if (n.id == id) return n.name;
    return "";
}

WORD GXGetControlId(const char* name) noexcept {
    if (!name) return 0;
    for (const auto& n : kNames)
        if (std::strcmp(n.name, name) == 0) return n.id;
    return 0;
}
