// The commands the server link owns, registered for the frames' routes
// (mfc/frame/cmdreg.h): "Version Information" (ID_VERINFO), the server's
// update message of the session's user. Its element is enabled only while
// the user has a message type, which is its text; the command shows the
// update message as a notice.
#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/svc/svcmainwnd.h"
#include "link/net/user.h"
#include "mfc/frame/cmdreg.h"
#include "mfc/frame/ribbon.h"

namespace {

void showupdate() {
    const cuser* u = glob.user();
    if (u && u->getmsgtype()[0] && u->getupdmsg()[0]) svc::notice(u->getupdmsg());
}

void updateelement(CCmdUI* ui) {
    const cuser* u = glob.user();
    const char* type = u ? u->getmsgtype() : "";
    if (!type[0]) {
        ui->Enable(FALSE);
        return;
    }
    ui->Enable(TRUE);
    ui->SetText(type);
    if (auto* e = dynamic_cast<CMFCRibbonBaseElement*>(ui->m_pOther)) e->SetKeys("U");
}

const mx::cmdreg kversioninfo(ID_VERINFO, &showupdate, &updateelement);

}  // namespace
