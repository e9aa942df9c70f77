// The date boxes read for a command and written as its options.
#include "qkit/dateopts.h"

#include "frame/cycombo.h"

namespace dateopts {

dates read(cycombo& ref, cycombo& out) {
    dates d;
    if (ref.GetSafeHwnd()) ref.gettext(d.ref, kdatesize);
    if (out.GetSafeHwnd()) out.gettext(d.out, kdatesize);
    return d;
}

std::string options(const dates& d) {
    return std::string(" -refyear{") + d.ref + "} -outyear{" + d.out + "}";
}

}  // namespace dateopts
