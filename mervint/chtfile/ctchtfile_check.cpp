// ctchtfile: the product check and the two values the application hands
// over for it.
#include "shared/cwcw.h"
#include "chtfile/ctchtfile.h"
#include "textutil/clocale.h"
#include "textutil/strings.h"
#include "win32/ui.h"

namespace {

// Shared by all ctchtfile objects, since the check is static and belongs to no template.
int override_ = 0;
char display_[ctchtfile::ktext] = "";

}  // namespace

void ctchtfile::setcheckoverride(int on) noexcept { override_ = on ? 1 : 0; }

void ctchtfile::setdisplayname(const char* name) noexcept { strncpyz(display_, name); }

int ctchtfile::checkoverride() noexcept { return override_; }

const char* ctchtfile::displayname() noexcept {
    if (display_[0]) return display_;
    return cwcw::gettext(cwcw::kclient, "appname", "*", "Merovan");
}

int ctchtfile::checkproduct(std::int32_t, const char*, const char* name) noexcept {
    if (override_) return 0;
    const char* mine = displayname();
    // A null name matches nothing, so without the override it is refused.
    if (name && strieq(name, mine)) return 0;
    // The fixed wording takes 37 characters and display_ at most 199, 236 in all, so a name set by
    // the application fits in the 264 bytes.
    char text[ktext + 64];
    tu::snprintf_c(text, sizeof text, "The chart template was not made for %s.", mine);
    MessageBoxA(nullptr, text, mine, MB_OK | MB_ICONEXCLAMATION);
    return -1;
}
