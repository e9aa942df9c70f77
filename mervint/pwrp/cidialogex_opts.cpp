// outputopts and cidialogex::getoutputopts: the output kind, its source
// and the report template of the command.
#include <string>

#include "pwrp/cidialogex.h"
#include "pwrp/outputopts.h"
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

int outputopts(cqdialog& dlg, const char* dimension, char* buf, int size) {
    if (!buf || size < koutoptsmin) return -1;
    if (!dlg.hasctl(cqdialog::kgrid)) return 0;
    char type[40] = "", info[cidialogex::kspecsize + 1] = "", spec[201] = "";
    dlg.getseltype(type, static_cast<int>(sizeof type));
    dlg.grid.getselinfo(info, static_cast<int>(sizeof info));
    dlg.grid.getselspec(spec, static_cast<int>(sizeof spec));
    const int all = dlg.IsDlgButtonChecked(cqdialog::kall) == BST_CHECKED;
    const int inos = dlg.IsDlgButtonChecked(cqdialog::kinos) == BST_CHECKED;

    const dimkind dim = dimof(dimension);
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

int cidialogex::getoutputopts(char* buf, int size) { return outputopts(*this, getdimension(), buf, size); }
