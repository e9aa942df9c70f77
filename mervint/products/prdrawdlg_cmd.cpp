// prdrawdlg: the command of the product and raw-material data query: the
// page's verb and options around the dates and output options, the
// checks, recall, paste and clearing.
#include <cstring>
#include <string>
#include <vector>

#include "products/prdrawdlg.h"
#include "qkit/dateopts.h"
#include "query/datecheck.h"
#include "query/showqueryerr.h"
#include "rcs/clipboard.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

namespace {

// Drives a query dialog whose current page is either a structured page (curstruct) or a named one
// (curname). The page supplies the verb, its own options and its own checks; the code here adds
// the dates, the grid's template and the common output options. In the other direction, paste
// hands a clipboard line to recallcmd, which sets the dates and category buttons, picks the tab by
// the verb and lets the matching page read the same text for its own options.
constexpr char kdefref[] = "L";
constexpr char kdefout[] = "AP";

std::string fieldof(cparse& p) {
    const char* start = nullptr;
    int len = 0;
    p.fieldspan(&start, &len);
    return start && len > 0 ? std::string(start, static_cast<std::size_t>(len)) : std::string();
}

// Only the verb's own length is compared, so the options may follow it directly in text. Leading
// blanks defeat the match, which is why paste trims first.
int hasverb(const char* text, const char* verb) {
    return stricmpn(text, verb, static_cast<int>(std::strlen(verb))) == 0;
}

}  // namespace

int cprdrawdlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    std::vector<char> page(kcmdmax);
    int rc = -1;
    if (cprdstructdlg* s = curstruct())
        rc = s->getoptions(page.data(), size);
    else if (cprdnamedlg* n = curname())
        rc = n->getoptions(page.data(), size);
    if (rc != 0) return rc;
    std::string work = page.data();
    char tmpl[ktextsize] = "";
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    if (hasgrid()) grid.getselspec(tmpl, sizeof tmpl);
    work += dateopts::options(dates) + " -awstmpl{" + tmpl + "} -repeatcompinaws{" +
            std::to_string(getrepeatcomp() > 0 ? 1 : 0) + "}";
    char common[ktextsize] = "";
    // Twenty characters are held back: with size 1000 a text of 979 passes and one of 980 is
    // refused. The copy below therefore cannot cut an option in half.
    if (addcommonopts(common, sizeof common, "ac") != 0 ||
        static_cast<int>(std::strlen(common) + work.size()) + 20 >= size)
        return -1;
    work += common;
    strncpyz(buf, work.c_str(), size);
    return 0;
}

int cprdrawdlg::execute(const char* code) {
    if (cprdstructdlg* s = curstruct())
        s->getqueryname(cmdname, ktextsize);
    else if (cprdnamedlg* n = curname())
        n->getqueryname(cmdname, ktextsize);
    else
        return -1;
    // A ticked "Club Output" on either structured page asks for the
    // clubbed date words, whichever tab sends.
    const int club = (prdstruct && prdstruct->isclub()) || (rawstruct && rawstruct->isclub());
    if (prdstruct || rawstruct) {
        setrefdatecheck(club ? yrcheck_tfqmwdalln : yrcheck_tqmwdn);
        setoutdatecheck(club ? yocheck_tfqmwdalln : yocheck_tqmwdn);
    }
    return cqdialog::execute(code);
}

// The page's refusal ends the check before the base class looks. With no current page rc stays 0
// and the base decides alone, unlike getoptions and execute, which fail.
int cprdrawdlg::validate(const char* code) {
    int rc = 0;
    if (cprdstructdlg* s = curstruct())
        rc = s->validate(code);
    else if (cprdnamedlg* n = curname())
        rc = n->validate(code);
    return rc != 0 ? rc : cqdialog::validate(code);
}

int cprdrawdlg::recallcmd(const char* text, int mode) {
    if (!text) text = "";
    int result = -1;
    std::string copy(text), category;
    cparse p;
    p.set(copy.data());
    while (p.skip(" \t"), p.more()) {
        if (dateopts::recall(p, &refdate, &outdate)) {
            continue;
        } else if (p.key("-category")) {
            category = fieldof(p).substr(0, 19);
        } else {
            p.step();
        }
    }
    // A missing category gives 0: the product button is ticked, but no page below matches, so the
    // result stays -1.
    const int cat = std::atoi(category.c_str());
    CheckDlgButton(kproducts, cat == 2 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(kraws, cat == 2 ? BST_CHECKED : BST_UNCHECKED);
    int tab = -1;
    for (int i = 0; i < 6; ++i)
        if (hasverb(text, kverbs[i])) {
            // The order of kverbs matters: the first four belong to the structured tab, the
            // remaining two to the named one.
            tab = i < 4 ? 0 : 1;
            break;
        }
    if (tab >= 0 && tabs.GetSafeHwnd()) {
        tabs.selectitem(tab);
        if (tab == 0) {
            cprdstructdlg* page = cat == 1 ? prdstruct.get() : cat == 2 ? rawstruct.get() : nullptr;
            if (page) result = page->recallopts(text, mode);
        } else {
            cprdnamedlg* page = cat == 1 ? prdname.get() : cat == 2 ? rawname.get() : nullptr;
            if (page) result = page->recallopts(text, mode);
        }
    }
    cqdialog::recallcmd(text, mode);
    Invalidate();
    return result;
}

int cprdrawdlg::clearall() noexcept {
    cqdialog::clearall();
    int rc = -1;
    if (cprdstructdlg* s = curstruct())
        rc = s->clearpage();
    else if (cprdnamedlg* n = curname())
        rc = n->clearpage();
    if (hasctl(ksortfriendly)) CheckDlgButton(ksortfriendly, BST_UNCHECKED);
    if (refdate.GetSafeHwnd()) refdate.settext(kdefref, 0);
    if (outdate.GetSafeHwnd()) outdate.settext(kdefout, 0);
    return rc;
}

int cprdrawdlg::paste() {
    // Compared with the six verbs, so paste works before the first query
    // has named one.
    cclipboard clip;
    if (clip.open("r") != 0) return -1;
    std::vector<char> line(kcmdmax);
    clip.getline(line.data(), kcmdmax);
    clip.close();
    line[std::strcspn(line.data(), "\r\n")] = 0;
    strtrimlr(line.data(), line.data(), " \t");
    if (!line[0]) return 0;
    for (const char* verb : kverbs)
        if (hasverb(line.data(), verb)) {
            // A recalled line changes only what it names; without "-club", for example, recallopts
            // leaves the club tick alone. Clearing first keeps old choices out of the pasted
            // query.
            clearall();
            return recallcmd(line.data(), 1);
        }
    return 0;
}
