// eesvc: the Expression Explorer service and the static object that
// installs it.
#include "udexpr/eesvc.h"

#include "udexpr/ceedlg.h"

namespace {

class explorersvc final : public svcexplorer {
public:
    // The explorer over the main window: the data given (refused by the
    // explorer unless code, name, file and shade are all there; it opens
    // all the same), run modally; its DoModal's answer.
    int runexplorer(const char* entitycode, const char* entityname, const char* file, const char* shade,
                    const char* yearlist, const char* peercategory, int descflag) override {
        ceedlg dlg;
        dlg.setdata(entitycode, entityname, file, shade, yearlist, peercategory, descflag);
        return static_cast<int>(dlg.DoModal());
    }
};

struct installer {
    installer() { svc::install(&udexpr::explorerservice()); }
    ~installer() {
        if (&svc::explorer() == &udexpr::explorerservice()) svc::install(static_cast<svcexplorer*>(nullptr));
    }
};
const installer install_explorer;

}  // namespace

namespace udexpr {

svcexplorer& explorerservice() noexcept {
    static explorersvc s;
    return s;
}

}  // namespace udexpr
