// plcdlg_cmd: the "Location of Plants" command, its checks, its recall,
// clearing and the named verbs.
#include <cstring>
#include <string>
#include <vector>

#include "mfc/wnd/cursor.h"
#include "products/plcdlg.h"
#include "query/showqueryerr.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

namespace {

// Room for every code the walk's table can hold, so that a list is
// measured whole before it is taken or refused.
constexpr int kwalktext = csegwalk::kcapacity * (ctlmngr::kcodesize + 2) + 1;

// The braced value at the cursor, whole.
std::string takevalue(cparse& p) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    return start && len > 0 ? std::string(start, static_cast<std::size_t>(len)) : std::string();
}

// The side's code list into codes: 0; -2 when it reaches the entry limit
// or the walk's table overflowed; -1 when it is longer than the command
// takes. An empty list without the tree.
int sidecodes(cprdpicker& p, std::string& codes) {
    codes.clear();
    if (!p.tree.GetSafeHwnd()) return 0;
    std::vector<char> all(kwalktext);
    int count = 0;
    if (p.collect(all.data(), kwalktext, &count, cplcdlg::kmaxcodes) != 0) return -2;
    if (std::strlen(all.data()) >= static_cast<std::size_t>(cplcdlg::kcodetext)) return -1;
    codes = all.data();
    return 0;
}

}  // namespace

// ---- the command --------------------------------------------------------------------------------

int cplcdlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    CWaitCursor wait;
    std::string out, codes;
    const auto fits = [&](std::size_t more) {
        return out.size() + more + 20 < static_cast<std::size_t>(size);
    };
    const struct {
        cside* p;
        const char* option;
        int toomany;
    } sides[] = {{&products, " -prdcodes{", -2}, {&locations, " -distcode{", -3}};
    for (const auto& s : sides) {
        const int rc = sidecodes(*s.p, codes);
        if (rc == -2) return s.toomany;
        if (rc != 0 || !fits(codes.size())) return -1;
        out += s.option + codes + "}";
    }
    char spec[ktextsize + 1] = "";
    if (hasgrid()) grid.getselspec(spec, static_cast<int>(sizeof spec));
    if (!fits(std::strlen(spec))) return -1;
    out += std::string(" -awstmpl{") + spec + "}";
    if (!fits(0)) return -1;
    out += " -repeatcompinaws{" + std::to_string(getrepeatcomp()) + "}";
    if (out.size() >= static_cast<std::size_t>(size)) return -1;
    std::memcpy(buf, out.c_str(), out.size() + 1);
    return 0;
}

int cplcdlg::optionsfailed(int rc) {
    return refuse(rc, {{-2, 14, "Products/Services"}, {-3, 14, "Location"}});
}

int cplcdlg::validate(const char* code) {
    const auto rows = [](cside& p) { return p.selected.GetSafeHwnd() ? p.selected.GetItemCount() : 0; };
    const int all = GetDlgItem(kall) && IsDlgButtonChecked(kall) == BST_CHECKED;
    if (rows(products) == 0 && rows(locations) == 0 && (all || (code && strieq(code, "n")))) {
        showqueryerr(13, 0, "Products/Services or Location");
        return -1;
    }
    return cqdialog::validate(code);
}

// ---- recall, clearing, verbs --------------------------------------------------------------------

int cplcdlg::recallcmd(const char* text, int mode) {
    clearall();
    cqdialog::recallcmd(text, mode);
    if (!text) return 0;
    CWaitCursor wait;
    std::vector<char> copy(kcmdmax);
    strncpyz(copy.data(), text, kcmdmax);
    int prd = 0, loc = 0;
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        if (p.key("-prdcodes") || p.key("-distcode")) {
            // Read whole: a command this dialog sent carries up to 999
            // codes a side, every one marked again.
            const int which = std::strcmp(p.lastkey(), "-prdcodes") == 0 ? kproducts : klocations;
            const std::string value = takevalue(p);
            if (value.empty()) continue;
            (which == kproducts ? prd : loc) = 1;
            markcodes(which, value.c_str());
        } else {
            p.step();
        }
    }
    if (qdesc::on) {
        if (prd && loc)
            qdesc::append(" for the specified Product & District codes");
        else if (loc)
            qdesc::append(" for the specified District codes");
        else if (prd)
            qdesc::append(" for the specified Product codes");
    }
    return 0;
}

int cplcdlg::clearall() noexcept {
    cqdialog::clearall();
    if (!GetSafeHwnd()) return 0;
    unmark(kproducts);
    unmark(klocations);
    if (GetDlgItem(ksortfriendly)) CheckDlgButton(ksortfriendly, BST_UNCHECKED);
    for (int id : {kprdsearchtext, klocsearchtext, kprdauto, klocauto})
        if (GetDlgItem(id)) SetDlgItemText(id, "");
    return 0;
}

int cplcdlg::exec(void* result, const char* verb, cvu::argcur& args) noexcept {
    const auto is = [verb](const char* v) { return verb && std::strcmp(verb, v) == 0; };
    if (is("candelrows")) {
        for (cside* p : {&products, &locations})
            if (p->selected.GetSafeHwnd() && p->selected.GetNextItem(-1, LVNI_SELECTED) >= 0) return 0;
        return -1;
    }
    if (is("delrows")) {
        for (cside* p : {&products, &locations})
            if (const int row = p->selected.GetSafeHwnd() ? p->selected.GetNextItem(-1, LVNI_SELECTED) : -1;
                row >= 0)
                p->unmarkrow(row);
        showselcounts();
        return 0;
    }
    return cqdialog::exec(result, verb, args);
}
