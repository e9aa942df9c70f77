// mainwndsvc: the main window service and the static object that installs
// it with the query dialogs' host services.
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
        mainwnd::fillqdhost();
    }
};
const installer install_mainwnd;

}  // namespace
