// cqdialog: the leaves' Query-on and Output date combos, attached and
// their lists written as the date history of a command.
#include <cstring>
#include <string>
#include <vector>

#include "frame/cycombo.h"
#include "mfc/wnd/ddx.h"
#include "query/cqdialog.h"

// Attaches the date combos to their controls, each only while it has no window yet so that
// repeated calls do no harm, and writes their lists as two history options.
void cqdialog::exchangedates(CDataExchange* dx, cycombo* ref, cycombo* out) {
    if (ref && hasctl(kqueryon) && !ref->GetSafeHwnd()) {
        DDX_Control(dx, kqueryon, *ref);
        ref->setmaxlen(kdatelimit);
    }
    if (out && hasctl(koutdates) && !out->GetSafeHwnd()) {
        DDX_Control(dx, koutdates, *out);
        out->setmaxlen(kdatelimit);
    }
}

int cqdialog::datehistory(char* buf, int size, cycombo* ref, cycombo* out) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    std::vector<char> list(kcmdmax, 0);
    auto joined = [&list](cycombo* c) {
        // Both combos share this buffer; emptying it makes a null or unattached one give {}
        // instead of the other's text.
        list[0] = 0;
        if (c && c->GetSafeHwnd()) c->jointext(list.data(), kcmdmax, "@");
        return std::string(list.data());
    };
    const std::string text = " -refhistory{" + joined(ref) + "} -outhistory{" + joined(out) + "}";
    // A length equal to size leaves no room for the null; buf then stays empty.
    if (text.size() >= static_cast<std::size_t>(size)) return -1;
    std::memcpy(buf, text.c_str(), text.size() + 1);
    return 0;
}
