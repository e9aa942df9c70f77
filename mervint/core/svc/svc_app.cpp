// The null answers of the operations the application class asks of its
// neighbours.
#include "core/svc/svcmainwnd.h"
#include "core/svc/svcoutput.h"
#include "core/svc/svcquery.h"
#include "core/svc/svcviewer.h"
#include "mfc/wnd/dialog.h"

// These base-class bodies stand in until an override is installed: they log the operation's name,
// touch no argument and show no window.
CFrameWnd* svcmainwnd::newmainframe() {
    svc::pending("newmainframe");
    return nullptr;
}
int svcmainwnd::startquery(CFrameWnd*, const char*) {
    svc::pending("startquery");
    // Zero means no query dialog was opened; 1 would report one.
    return 0;
}
int svcoutput::startalerts() {
    svc::pending("startalerts");
    return 0;
}
void svcoutput::endalerts() { svc::pending("endalerts"); }
int svcoutput::outqueuedlg(const char*, const char*, int, CWnd*) {
    svc::pending("outqueuedlg");
    return -1;
}
int svcoutput::newoutputs(int) {
    svc::pending("newoutputs");
    // Not 0, which would say the queue dialog was shown.
    return -1;
}
void svcquery::exchangechanged(cvu::cv*) { svc::pending("exchangechanged"); }
int svcviewer::createlayouttemplate(CWnd*) {
    svc::pending("createlayouttemplate");
    // Reads to the caller like a dialog the user cancelled.
    return IDCANCEL;
}
