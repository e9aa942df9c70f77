// mainwndsvc: the main window service and the static object that installs
// it.
#include "mainwnd/mainwndsvc.h"

#include "mainwnd/clogindlg.h"

int mainwndsvc::logindialog(CWnd* parent) {
    clogindlg dlg(parent);
    return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
}

namespace mainwnd {

mainwndsvc& service() noexcept {
    static mainwndsvc s;
    return s;
}

}  // namespace mainwnd

namespace {

struct installer {
    installer() {
        svc::install(&mainwnd::service());
    }
};
const installer install_mainwnd;

}  // namespace
