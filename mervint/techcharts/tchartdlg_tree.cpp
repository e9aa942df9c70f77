// ctchartdlg: template codes and their levels, the template tree (the
// maker's templates from the template master, the user's charts from the
// server's listing), item codes and titles, the template lookups, the
// choice and publication of a template, loading a template, the search
// box, "Edit Templates" and the tree's popup menu.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "frame/ctlmngr.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/menu.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "techcharts/chteditdlg.h"
#include "techcharts/tchartdlg.h"
#include "textutil/strings.h"
#include "viewer/qvmaster.h"
#include "viewer/repdoc.h"
#include "win32/files.h"

namespace {

// Maps between a template's code, its item in the tree and its file. A code is a row of
// fixed-width numbers, one for each tree level; an item stores only its own number, so a full code
// is rebuilt by walking up through the parents. The code leads through the template master to a
// file name, and a code without a row there is taken as a user's chart, named by the item's text.
// The tree's selection is published as the current template, which later lookups read back.
constexpr int kcode = 200;        // a code as read: at most 199 characters
constexpr int klistline = 20000;  // a line of the user chart list
constexpr int kimagefolder = 0, kimagechart = 1;

// Through the error code, a path that cannot be examined counts as missing and throws nothing.
bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The value of the "-t" option of a type text ("" without one).
std::string typeword(const char* type) {
    for (const char* p = type ? std::strstr(type, "-t{") : nullptr; p; p = std::strstr(p + 1, "-t{")) {
        // The option must stand at the start or after a blank, so a "-t{" inside another word is
        // passed over. "-x{1} -t{T}" gives "T"; without a closing brace the rest of the text is
        // taken.
        if (p != type && p[-1] != ' ' && p[-1] != '\t') continue;
        const char* end = std::strchr(p + 3, '}');
        return end ? std::string(p + 3, end) : std::string(p + 3);
    }
    return "";
}

// The levels of code: calls f(index, value) for each non-zero level read.
template <typename F>
void eachlevel(const char* code, F&& f) {
    char text[kcode];
    strncpyz(text, code ? code : "");
    const int len = static_cast<int>(std::strlen(text));
    int pos = 0;
    for (int i = 0; i < 20 && pos < len; ++i) {
        const int w = glob.tmplvlw[i];
        if (w < 1) break;  // a width from the level master that would never move on
        char level[kcode];
        // The last piece may be shorter than its level's width; it is then read as it stands.
        const int n = w < len - pos ? w : len - pos;
        std::memcpy(level, text + pos, static_cast<std::size_t>(n));
        level[n] = 0;
        const long v = std::strtol(level, nullptr, 10);
        // A zero level ends the code, which is how padding is ignored. With widths 2 and 3,
        // "01002000" calls f(0, 1) and f(1, 2), then stops at the zeros.
        if (v <= 0) break;
        f(i, static_cast<int>(v));
        pos += w;
    }
}

}  // namespace

// ---- codes ---------------------------------------------------------------------------------------------

int ctchartdlg::levelvalue(const char* code) {
    // Each level overwrites the one before, so the deepest non-zero level remains: 2 for "01002"
    // with widths 2 and 3. Without any level the result is -1.
    int value = -1;
    eachlevel(code, [&](int, int v) { value = v; });
    return value;
}

// Counts from 0 for a top level code; -1 means that the code has no level, and callers must not
// use it as an index.
int ctchartdlg::leveldepth(const char* code) {
    int depth = -1;
    eachlevel(code, [&](int i, int) { depth = i; });
    return depth;
}

// Inverse of eachlevel: counts the parents to learn the item's depth, then climbs again and puts
// each level in front of the text. With widths 2 and 3, an item holding 2 under one holding 1
// gives "01002".
char* ctchartdlg::itemcode(char* buf, int size, HTREEITEM item, int len, int pad) const {
    if (!buf || size <= 0) return buf;
    buf[0] = 0;
    if (!item) return buf;
    int depth = 0;
    for (HTREEITEM p = tree.GetParentItem(item); p; p = tree.GetParentItem(p)) ++depth;
    std::string code;
    for (HTREEITEM i = item; i && depth >= 0; i = tree.GetParentItem(i), --depth) {
        ctreectrl::data_t data = 0;
        tree.getitemdata(&data, i);
        // Depths without a width in the level master are written with at least one digit, so each
        // level still adds something to the code.
        const int w = depth < 20 && glob.tmplvlw[depth] > 0 ? glob.tmplvlw[depth] : 1;
        char level[32];
        std::snprintf(level, sizeof level, "%0*d", w, static_cast<int>(data));
        code.insert(0, level);
    }
    if (len > kcodelen) len = kcodelen;
    // Padding fills up with zeros on the right, which eachlevel reads as the end of the code:
    // "01002" padded to 8 becomes "01002000". A longer code is cut to len.
    if (pad && static_cast<int>(code.size()) < len)
        code.append(static_cast<std::size_t>(len) - code.size(), '0');
    if (static_cast<int>(code.size()) > len) code.resize(static_cast<std::size_t>(len));
    strncpyz(buf, code.c_str(), size);
    return buf;
}

// Both texts are emptied first, so after -1 the caller finds no old values in them. The title is
// optional, the code buffer is not.
int ctchartdlg::selectedcode(char* code, int size, char* title, int tsize) const {
    if (code && size > 0) code[0] = 0;
    if (title && tsize > 0) title[0] = 0;
    HTREEITEM sel = tree.m_hWnd ? tree.GetSelectedItem() : nullptr;
    if (!sel || !code) return -1;
    itemcode(code, size, sel);
    if (title && tsize > 0) tree.getitemtext(title, tsize, sel);
    return code[0] ? 0 : -1;
}

int ctchartdlg::codetitle(char* buf, int size, const char* code) const {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    // A dialog with a fixed template answers with its name whatever code is asked for, without
    // looking at the tree.
    if (fixedtemplate) {
        strncpyz(buf, fixedname, size);
        return 0;
    }
    if (!code || !*code || !tree.m_hWnd) return -1;
    char c[kcode];
    // Codes are not stored in the items, so each one is rebuilt and compared until one fits; the
    // cost grows with the size of the tree.
    for (HTREEITEM i = tree.GetRootItem(); i; i = tree.nextitem(i))
        if (streq(itemcode(c, sizeof c, i), code)) return tree.getitemtext(buf, size, i) == 0 ? 0 : -1;
    return -1;
}

// ---- the tree --------------------------------------------------------------------------------------------

int ctchartdlg::loadtemplates() {
    if (!tree.m_hWnd) return -1;
    tree.SetRedraw(FALSE);
    tree.deleteall();
    qv::index ix(&mzanttmpl, "zanttmk2");
    const int cname = ix.col("template_name"), cdesc = ix.col("template_description"),
              ccode = ix.col("template_code");
    if (ix.ok() && cname >= 0 && cdesc >= 0 && ccode >= 0) {
        HTREEITEM last[20] = {};
        // The search starts at the first row named "cht", and the walk ends at the first row with
        // another name, so it relies on the index keeping these rows together.
        for (int rc = mzanttmpl.findge(ix.ndx(), "cht", ""); rc == 0 && streq(ix.text(cname), "cht");
             rc = mzanttmpl.next(ix.ndx())) {
            char title[200], code[20];
            strncpyz(title, ix.text(cdesc));
            strncpyz(code, ix.text(ccode));
            const int depth = leveldepth(code);
            // A row whose parent level has no item yet goes to the root.
            HTREEITEM parent = depth > 0 ? last[depth - 1] : nullptr;
            HTREEITEM item = tree.insertitem(-1, parent, levelvalue(code), title, kimagechart, kimagechart);
            // Remembers the latest item at each depth as the parent for rows one level deeper.
            // Parents must therefore come before their children in the index.
            if (item && depth >= 0 && depth < 20) last[depth] = item;
        }
    }
    getuserlist();
    // Items with children show the folder.
    for (HTREEITEM i = tree.GetRootItem(); i; i = tree.nextitem(i))
        if (tree.GetChildItem(i)) tree.SetItemImage(i, kimagefolder, kimagefolder);
    tree.SetRedraw(TRUE);
    if (HTREEITEM root = tree.GetRootItem()) tree.SelectItem(root);
    return 0;
}

// The listing is saved to a local file first and then read from there. Without a server or on a
// failed download the tree keeps just the maker's templates.
int ctchartdlg::getuserlist() {
    cwebtask* web = glob.webtask();
    if (!web) return -1;
    const std::string path = std::string(glob.userchtdir) + "/usercht.lst";
    if (web->downlfileas(path.c_str(), "usercht", "", "listing", nullptr) != 0) return -1;
    return adduserlist(path.c_str());
}

int ctchartdlg::adduserlist(const char* path) {
    std::FILE* f = path ? win32::fopen(path, "rb") : nullptr;
    if (!f) return -1;
    // The zero code: the code column's width less 2 and less the first level.
    const int col = mzanttmpl.findcol("template_code");
    // With a column size of 22 and a first level of 2 digits, 18 zeros follow the number. The
    // upper limit of 180 keeps number and zeros together within kcode.
    int zeros = (col >= 0 ? mzanttmpl.colsize(col) : 0) - 2 - glob.tmplvlw[0];
    zeros = zeros < 0 ? 0 : zeros > 180 ? 180 : zeros;
    const std::string zero(static_cast<std::size_t>(zeros), '0');

    HTREEITEM group = tree.findbydata(kuserdata);
    // While the list is read, an existing group bears the name used in the listing; the shown name
    // is set after the loop. The group is found by its data, which does not change with the text.
    if (group) tree.setitemtext(group, "usercht");
    auto line = std::make_unique<char[]>(klistline + 2);
    auto key = std::make_unique<char[]>(klistline + 40);
    int n = 0;
    while (std::fgets(line.get(), klistline + 1, f)) {
        // A longer line is read on as the next one.
        char* text = line.get();
        text[std::strcspn(text, "\r\n")] = 0;
        char* b = text;
        while (*b == ' ' || *b == '\t') ++b;
        char* e = b + std::strlen(b);
        while (e > b && (e[-1] == ' ' || e[-1] == '\t')) *--e = 0;
        // The number is read back through the first level's width, so it equals what that level of
        // a code would hold. With a width of 2, the first line's "1" and its zeros read as 10, the
        // next line as 11.
        n = levelvalue((std::to_string(n + 1) + zero).c_str());
        const bool isgroup = strieq(b, "usercht");
        const char* dot = std::strrchr(b, '.');
        // Files with another ending are left out, while names without a dot stay. The number was
        // already advanced, so a skipped line uses one up.
        if (dot && !strieq(dot, ".cht")) continue;
        // The group's own line gets kuserdata instead of a number; findbydata finds the group by
        // it when the list is read again.
        std::snprintf(key.get(), klistline + 40, "|/|%d|%s", isgroup ? static_cast<int>(kuserdata) : n, b);
        HTREEITEM item = tree.additem(key.get(), kimagechart, kimagechart);
        if (isgroup && item && !group) group = item;
    }
    std::fclose(f);
    if (group) tree.setitemtext(group, kusergroup);
    return 0;
}

// ---- lookups
// -----------------------------------------------------------------------------------------------

int ctchartdlg::findtemplate(int* makerflag, char* indfile, int isize, char* tfile, int tsize, char* type,
                             int typesize, const char* code) {
    if (indfile && isize > 0) indfile[0] = 0;
    if (tfile && tsize > 0) tfile[0] = 0;
    if (type && typesize > 0) type[0] = 0;
    char c[kcode] = "";
    // Without a code from the caller, the item selected in the tree is looked up.
    if (code)
        strncpyz(c, code);
    else
        selectedcode(c, sizeof c, nullptr, 0);
    if (!c[0] || !indfile || !tfile) return -1;
    qv::index ix(&mzanttmpl, "zanttmk1");
    const int ctype = ix.col("template_type"), cind = ix.col("template_ind_filename"),
              cfile = ix.col("template_filename"), ccode = ix.col("template_code"),
              chelp = ix.col("template_helpcode"), ckind = ix.col("template_chttype");
    if (!ix.ok() || ctype < 0 || cind < 0 || cfile < 0 || ccode < 0 || chelp < 0) return -1;
    int mk = 1;
    // A non-zero result of findeq means that the master has no such row, and the code is then
    // treated as a user's chart.
    bool user = mzanttmpl.findeq(ix.ndx(), static_cast<const char*>(c)) != 0;
    if (!user) {
        if (type && typesize > 0) strncpyz(type, ix.text(ctype), typesize);
        strncpyz(indfile, ix.text(cind), isize);
        strncpyz(tfile, ix.text(cfile), tsize);
        sethelpcode(ix.text(chelp));
        const char* kind = ckind >= 0 ? ix.text(ckind) : "";
        // A user's indicator keeps the names from the master and only loses the maker flag; a
        // user's technical chart is handled as if it had no row.
        if (streq(kind, "user_indicator"))
            mk = 0;
        else if (streq(kind, "user_technical"))
            user = true;
    }
    if (user) {
        mk = 0;
        // A user's chart has no indicator file: its name is the title of the tree item, and its
        // type is set to technical.
        indfile[0] = 0;
        codetitle(tfile, tsize, c);
        if (type && typesize > 0) strncpyz(type, "-t{T}", typesize);
    }
    // The names become local paths: plain names only.
    if ((tfile[0] && !mx::link::plainname(tfile)) || (indfile[0] && !mx::link::plainname(indfile))) {
        indfile[0] = tfile[0] = 0;
        return -1;
    }
    if (makerflag) *makerflag = mk;
    return 0;
}

int ctchartdlg::selectedtemplate(int* makerflag, int* kind, char* title, int tsize, char* file, int fsize) {
    if (!title || tsize <= 0 || !file || fsize <= 0) return -1;
    title[0] = file[0] = 0;
    char c[kcode];
    // Works on the published template, not on the tree's selection, so the two can differ until
    // publishtemplate has run.
    if (gettemplatecode(c, sizeof c) != 0) return -1;
    qv::index ix(&mzanttmpl, "zanttmk1");
    const int ctype = ix.col("template_type"), cdesc = ix.col("template_description"),
              cfile = ix.col("template_filename"), ckind = ix.col("template_chttype");
    if (!ix.ok() || ctype < 0 || cdesc < 0 || cfile < 0 || ckind < 0) return -1;
    int mk = 0, k = 0;
    if (mzanttmpl.findeq(ix.ndx(), static_cast<const char*>(c)) != 0 ||
        streq(ix.text(ckind), "user_technical")) {
        codetitle(title, tsize, c);
        // The kind is taken from the ending before that is cut off: "scan.rpt" gives kind 1 and
        // the name "scan". The cut is at the first dot, and the same text serves as title and
        // file.
        k = std::strstr(title, ".rpt") ? 1 : std::strstr(title, ".ccr") ? 2 : 0;
        if (char* dot = std::strchr(title, '.')) *dot = 0;
        strncpyz(file, title, fsize);
    } else {
        // In the master a type of "T" is a technical template, kind 0; another type, or none,
        // makes it an indicator, kind 1.
        k = strieq(typeword(ix.text(ctype)).c_str(), "T") ? 0 : 1;
        mk = 1;
        strncpyz(title, ix.text(cdesc), tsize);
        strncpyz(file, ix.text(cfile), fsize);
    }
    // The name becomes part of a local path, so one that is not a plain name is emptied and
    // refused.
    if (file[0] && !mx::link::plainname(file)) {
        file[0] = 0;
        return -1;
    }
    if (makerflag) *makerflag = mk;
    if (kind) *kind = k;
    return 0;
}

int ctchartdlg::gettemplatecode(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    // In layouts 3 to 12 the dialog's own curtemplate counts; in others the document holds the
    // selection. An empty code is reported as -1.
    if (qvlayout >= 3 && qvlayout <= 12)
        strncpyz(buf, curtemplate, size);
    else if (crepdoc* d = document())
        d->getchartsel(buf, size);
    return buf[0] ? 0 : -1;
}

// Returns 0 when the template has changed and -1 when it has not, so it must not be tested like a
// bool.
int ctchartdlg::templatechanged() const { return streq(curtemplate, lasttemplate) ? -1 : 0; }

// Copies the selected item's code to curtemplate and to the document, from where gettemplatecode
// reads it. Outside layouts 3 to 12, or without a selection, both keep their old code.
int ctchartdlg::publishtemplate() {
    if (qvlayout < 3 || qvlayout > 12) return -1;
    char code[kcode];
    if (selectedcode(code, sizeof code, nullptr, 0) != 0) return -1;
    strncpyz(curtemplate, code);
    if (crepdoc* d = document()) d->setchartsel(code);
    return 0;
}

// ---- choosing and loading
// ----------------------------------------------------------------------------------

void ctchartdlg::ontemplatetimer() {
    // The flag lets a tick without a new choice pass at once. It is cleared at the end even when
    // the lookup fails, so a failed choice is not tried again on each tick.
    if (!changed) return;
    int mk = 0;
    char ind[kfilename], file[kfilename], type[ktypetext];
    if (findtemplate(&mk, ind, sizeof ind, file, sizeof file, type, sizeof type, nullptr) == 0)
        setuptemplate(ind, mk, type);
    publishtemplate();
    changed = 0;
}

int ctchartdlg::applytemplate(const char* code) {
    int mk = 0;
    char ind[kfilename], file[kfilename], type[ktypetext];
    if (findtemplate(&mk, ind, sizeof ind, file, sizeof file, type, sizeof type, code) != 0) return -1;
    // The type decides which of the two names is used: a technical template loads its template
    // file, another one its indicator file.
    const bool tech = strieq(typeword(type).c_str(), "T");
    showrows(tech ? 1 : 2);
    return loadtemplate(tech ? 0 : 1, mk, tech ? file : ind, type);
}

// A technical template is fetched if needed, loaded into cht and copied to the dialog; failure
// gives -1. An indicator is passed to setuptemplate, and this path returns 0 even with an empty
// type.
int ctchartdlg::loadtemplate(int indicator, int makerflag, const char* name, const char* type) {
    int rc = 0;
    if (!indicator) {
        rc = -1;
        if (name && mx::link::plainname(name)) {
            const std::string file = std::string(name) + (std::strstr(name, ".cht") ? "" : ".cht");
            const std::string path = std::string(makerflag ? glob.zantchtdir : glob.userchtdir) + "/" + file;
            cwebtask* web = glob.webtask();
            // As for a run, user files are fetched each time and maker files only when they are
            // missing locally.
            if (web && !makerflag)
                web->downlfileas(path.c_str(), "usercht", ("usercht/" + file).c_str(), "", nullptr);
            else if (web && !exists(path))
                web->downlfileas(path.c_str(), "revezov", file.c_str(), "", nullptr);
            if (exists(path) && cht.load(path.c_str(), makerflag) == 0) rc = syncstudies(&cht, 1);
        }
    } else if (type && *type) {
        setuptemplate(name ? name : "", makerflag, type);
    }
    Invalidate();
    return rc;
}

// ---- the search box
// -------------------------------------------------------------------------------------------

void ctchartdlg::searchtext(char* buf, int size) const {
    if (!buf || size <= 0) return;
    buf[0] = 0;
    if (CWnd* box = GetDlgItem(ksearch)) box->GetWindowText(buf, size);
}

int ctchartdlg::searchtree(const char* text) {
    HTREEITEM sel = tree.GetSelectedItem();
    // The search begins after the selected item, so that repeated calls step from hit to hit; at
    // the end it goes on from the root. The selected item itself is tested last, and a single hit
    // therefore stays selected.
    HTREEITEM start = sel ? tree.nextitem(sel) : nullptr;
    if (!start) start = tree.GetRootItem();
    char item[ctreectrl::ktextsize];
    HTREEITEM i = start;
    while (i) {
        if (tree.getitemtext(item, i) == 0 && stristr(item, text)) {
            tree.SelectItem(i);
            tree.EnsureVisible(i);
            if (CWnd* next = GetDlgItem(knext)) next->EnableWindow(TRUE);
            return 0;
        }
        i = tree.nextitem(i);
        if (!i) i = tree.GetRootItem();
        if (i == start) break;
    }
    if (CWnd* next = GetDlgItem(knext)) next->EnableWindow(FALSE);
    char now[ktext];
    searchtext(now, sizeof now);
    // The no-hit colour marks typed text only; the prompt shown in an unused box is never
    // coloured.
    if (!streq(now, searchprompt))
        if (auto* box = static_cast<CRichEditCtrl*>(GetDlgItem(ksearch)))
            box->SetBackgroundColor(FALSE, knohit);
    return -1;
}

void ctchartdlg::onsearchtimer() {
    CWaitCursor wait;
    char text[ktext];
    searchtext(text, sizeof text);
    auto* box = static_cast<CRichEditCtrl*>(GetDlgItem(ksearch));
    if (box && !streq(text, searchprompt)) box->SetBackgroundColor(FALSE, RGB(255, 255, 255));
    CWnd* next = GetDlgItem(knext);
    if (!text[0]) {
        if (next) next->EnableWindow(FALSE);
        return;
    }
    if (next) next->EnableWindow(TRUE);
    char item[ctreectrl::ktextsize];
    HTREEITEM sel = tree.GetSelectedItem();
    // While the selected item still matches, the selection stays. Typing more letters of the same
    // name therefore does not jump to the next hit.
    if (sel && tree.getitemtext(item, sel) == 0 && stristr(item, text)) return;
    searchtree(text);
}

void ctchartdlg::OnNext() {
    char text[ktext];
    searchtext(text, sizeof text);
    // Calls searchtree directly, without the timer's test of the selected item, because here the
    // aim is to leave the present hit.
    if (text[0]) searchtree(text);
}

void ctchartdlg::OnSearchFocus() {
    auto* box = static_cast<CRichEditCtrl*>(GetDlgItem(ksearch));
    if (!box) return;
    CHARFORMAT cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = RGB(0, 0, 0);
    // The prompt is shown in grey, so the text colour is set back to black before the user types.
    // Only the prompt is removed; a text typed earlier stays for further editing.
    box->SetDefaultCharFormat(cf);
    char text[ktext];
    searchtext(text, sizeof text);
    if (streq(text, searchprompt)) box->SetWindowText("");
}

void ctchartdlg::OnSearchBlur() {
    auto* box = static_cast<CRichEditCtrl*>(GetDlgItem(ksearch));
    if (!box) return;
    char text[ktext];
    searchtext(text, sizeof text);
    // A typed search text stays in place. Only an empty box gets the prompt back, along with the
    // white background and the grey text.
    if (text[0]) return;
    box->SetWindowText(searchprompt);
    box->SetBackgroundColor(FALSE, RGB(255, 255, 255));
    CHARFORMAT cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = kgrey;
    box->SetDefaultCharFormat(cf);
}

// ---- editing, the popup menu
// --------------------------------------------------------------------------------

void ctchartdlg::OnEditTemplates() {
    int mk = 0, kind = 0;
    char title[200], file[260];
    // The user group is a heading in the tree, not a template, so it is refused with the same
    // message as a missing choice.
    if (selectedtemplate(&mk, &kind, title, sizeof title, file, sizeof file) != 0 ||
        streq(title, kusergroup)) {
        AfxMessageBox("Select a valid template name to edit.");
        return;
    }
    if (kind != 0) {
        AfxMessageBox("Cannot edit .rpt file. Please select 'template' file");
        return;
    }
    ctedittmpldlg dlg(title, file, mk, this);
    // The tree is read anew after OK, as the editor may have changed the templates; this selects
    // the first root item again.
    if (dlg.DoModal() == IDOK) loadtemplates();
}

void ctchartdlg::OnTreeRClick(NMHDR*, LRESULT* result) {
    if (result) *result = 0;
    CMenu menu;
    if (!menu.LoadMenu(static_cast<UINT>(kmenutree))) return;
    CMenu* pop = menu.GetSubMenu(0);
    if (!pop) return;
    // These commands are taken out of the menu just loaded, so the change lasts for this popup
    // only. RemoveMenu goes by command number, not by position.
    for (UINT id : {kaddfavourite, kdelete, kdeleteall}) pop->RemoveMenu(id, MF_BYCOMMAND);
    POINT pt{};
    ::GetCursorPos(&pt);
    pop->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

void ctchartdlg::OnCollapseAll() { collapsetree(&tree); }
