// The commands the main window owns, registered for the frames' routes
// (mfc/frame/cmdreg.h): "Exchange" (ID_EXCHANGE), the exchange picked in
// the ribbon's box made current and the units of the Dividend Declarations
// dialogs told. The query dialogs' host reaches the same step after it
// picked a recalled command's exchange in the box.
#include <cstring>

#include "app/cwinappex.h"
#include "client/client_ids.h"
#include "core/cglob.h"
#include "core/cmfcribbonbar.h"
#include "core/svc/svcoutput.h"
#include "core/svc/svcquery.h"
#include "mainwnd/mainwndsvc.h"
#include "mfc/frame/cmdreg.h"
#include "textutil/strings.h"

namespace {

int exchangewalk(void*, cvu::cv* unit, const char* kind) {
    if (kind && std::strcmp(kind, "Dividend Declarations") == 0) svc::query().exchangechanged(unit);
    return 0;
}

void exchange() { mainwnd::pickexchange(); }

const mx::cmdreg kexchange(ID_EXCHANGE, &exchange);

}  // namespace

namespace mainwnd {

void pickexchange() noexcept {
    cmfcribbonbar* bar = theapp.getribbon();
    auto* box = bar ? DYNAMIC_DOWNCAST(CMFCRibbonComboBox, bar->FindByID(ID_EXCHANGE, FALSE)) : nullptr;
    if (box) {
        const int sel = box->GetCurSel();
        const char* text = sel >= 0 ? box->GetItem(sel) : nullptr;
        if (text && *text) {
            glob.curexchange.number = sel;
            strncpyz(glob.curexchange.name, text);
        }
    }
    svc::output().walkunits("qddu", &exchangewalk, nullptr);
}

}  // namespace mainwnd
