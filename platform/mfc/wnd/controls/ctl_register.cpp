// Registers the basic control classes once; the dialog builder and every
// control's Create call it, so no registration depends on static
// initialisers of a static library.
#include "mfc/wnd/ctl_qt.h"

void mx_register_common_controls();  // list, tree and tab controls

namespace mx {

void register_button();
void register_static();
void register_edit();
void register_lists();
void register_comboex();
void register_misc_controls();

void ensure_controls() {
    static bool done = false;
    if (done) return;
    done = true;
    register_button();
    register_static();
    register_edit();
    register_lists();
    register_comboex();
    register_misc_controls();
    mx_register_common_controls();
}

}  // namespace mx
