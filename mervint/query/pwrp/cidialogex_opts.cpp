// cidialogex::getoutputopts: the output kind, its source and the report
// template of the command.
#include <string>

#include "pwrp/cidialogex.h"
#include "textutil/strings.h"

namespace {

// The dimensions the options know.
enum class dimkind { companies, indices, sets };

dimkind dimof(const char* name) {
    if (name && strieq(name, "Cos")) return dimkind::companies;
    if (name && strieq(name, "Idx")) return dimkind::indices;
    return dimkind::sets;
}

}  // namespace

int cidialogex::getoutputopts(char* buf, int size) {
    if (!buf || size < kminsize) return -1;
    if (!hasctl(kgrid)) return 0;
    char type[40] = "", info[kspecsize + 1] = "", spec[201] = "";
    getseltype(type, static_cast<int>(sizeof type));
    grid.getselinfo(info, static_cast<int>(sizeof info));
    grid.getselspec(spec, static_cast<int>(sizeof spec));
    const int all = IsDlgButtonChecked(kall) == BST_CHECKED;
    const int inos = IsDlgButtonChecked(kinos) == BST_CHECKED;

    const dimkind dim = dimof(getdimension());
    const char* source = "SET";
    const char* word = "SET";
    if (dim == dimkind::companies) {
        source = "NONE";
        word = "COMPANY";
    } else if (dim == dimkind::indices) {
        word = "INDEX";
        source = all ? "NONE" : inos ? "INDEX" : "";
    }

    // Built whole, so a long information text is never cut inside its
    // braces; the copy into buf is bounded by its size.
    std::string text;
    if (strieq(type, "OS")) {
        text = std::string(" -ot{") + word + "} -source{" + source + "}";
    } else {
        const char* from = strieq(type, "TXT") && all ? source : word;
        if (dim != dimkind::sets && !info[0]) {
            AfxMessageBox("Output Type information missing!");
            return -1;
        }
        if (dim == dimkind::companies)
            text = std::string(" -ot{") + info + "} -source{" + from + "}";
        else if (dim == dimkind::indices)
            text = std::string(" -ot{") + word + info + "} -source{" + from + "}";
        else
            text = std::string(" -ot{INDICATOR} -source{") + word + "}";
        if (!spec[0] || spec[0] == '|') {  // "|num": no file named
            AfxMessageBox("Report creation filename for output missing!");
            return -1;
        }
        text += std::string(" -awstmpl{") + spec + "}";
    }
    if (!text.empty()) strncpyz(buf, text.c_str(), size);
    return 0;
}
