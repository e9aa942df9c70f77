// cawsdlg: the worksheet tab bar's icons, names, rename, deletion and tab
// removal.
#include "worksheet/awsdlg.h"

#include <cstdio>
#include <cstring>

#include "core/cglob.h"
#include "frame/crgdlg.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "worksheet/asgrid.h"
#include "worksheet/awsmdlg.h"

namespace {

// A plain function whose address sendcmd can hold; glob is read only when a command is sent, not
// while the pointer is initialised.
int globsendcmd(const char* cmd, int plan) { return glob.sendcmd(cmd, plan); }

// Calls fn(sheet) for every sheet of the page, in member order.
template <class F>
void eachsheet(cawsmdlg* page, F fn) {
    // A null page simply yields no calls, so callers may pass pageof(i) unchecked. The sheets are
    // copied into a local array before the first call of fn.
    if (!page) return;
    cawsv* sheets[csheetpage::kmaxsheets];
    const int n = page->sheets(sheets);
    for (int i = 0; i < n; ++i) fn(sheets[i]);
}

}  // namespace

int (*cawsdlg::sendcmd)(const char* cmd, int plan) = &globsendcmd;

cawsdlg::cawsdlg() : csheettabs(kicons, 2) {}

cawsdlg::~cawsdlg() = default;

cawsmdlg* cawsdlg::pageof(int n) const { return static_cast<cawsmdlg*>(pageat(n)); }

cawsmdlg* cawsdlg::currentpage() const { return static_cast<cawsmdlg*>(currentpageat()); }

cawsv* cawsdlg::findontop() noexcept { return cawsv::findontop(); }

void cawsdlg::pagechosen(csheetpage* page) {
    cawsv* first = nullptr;
    // Only the first sheet visited is kept; a page without sheets leaves the on-top sheet as it
    // is.
    eachsheet(static_cast<cawsmdlg*>(page), [&first](cawsv* s) {
        if (!first) first = s;
    });
    if (first) first->makeontop();
}

int cawsdlg::refreshicons() {
    // Without a window the loop body never runs, so the call is harmless before the bar is
    // created.
    for (int i = 0; tab.GetSafeHwnd() && i < tab.getcount(); ++i) {
        cawsmdlg* page = pageof(i);
        if (!page) continue;
        int image = 0;
        eachsheet(page, [&image](cawsv* s) {
            if (s->tabstate == TB_CURNT) image = 1;
        });
        settabimage(i, image);
        tab.Invalidate();
    }
    return 0;
}

void cawsdlg::markcurrent() {
    if (cawsv* top = findontop()) {
        // The state is set before the icons are refreshed, because refreshicons derives each image
        // from the sheets' tabstate.
        top->settabstate(TB_CURNT);
        refreshicons();
    }
}

void cawsdlg::markblank() {
    if (cawsv* top = findontop()) {
        top->settabstate(TB_BLANK);
        refreshicons();
    }
}

int cawsdlg::settabname(const char* text) {
    const int cur = currenttab();
    cawsmdlg* page = pageof(cur);
    if (!page) return -1;
    if (!text) text = "";
    settabtext(cur, text);
    eachsheet(page, [text](cawsv* s) { strncpyz(s->tabname, text); });
    page->Invalidate();
    return 0;
}

// The name goes inside "{...}" of a server command whose records are
// lines, so a name that could end the option or add a line is refused.
int cawsdlg::renametab() {
    const int cur = currenttab();
    cawsmdlg* page = pageof(cur);
    if (!page) return -1;
    char text[ktabtext];
    tab.gettitle(text, cur);
    crgdlg dlg(text, this);
    if (dlg.DoModal() != IDOK || dlg.text.IsEmpty()) return -1;
    char name[ktabtext];
    strncpyz(name, static_cast<const char*>(dlg.text));
    // The check reads the copy already cut to ktabtext, which is the text that gets stored and
    // sent.
    if (std::strpbrk(name, "{}\r\n")) {
        dlog("cawsdlg::renametab: a tab name with braces or line ends is refused");
        return -1;
    }
    // The sheets' tab names follow, so that lists of sheets show the new
    // name.
    if (settabname(name) == 0)
        eachsheet(page, [&name](cawsv* s) {
            // A sheet that is not a casgrid still sends its command, with an empty -wsname.
            auto* grid = dynamic_cast<casgrid*>(s);
            char command[kcommand];
            std::snprintf(command, sizeof command, "RenameWSSheet -tabname{%s} -wsname{%s}", name,
                          grid ? grid->dataname : "");
            sendcmd(command, glob.planmode);
        });
    page->Invalidate();
    return 0;
}

int cawsdlg::deleteontop() {
    const int cur = currenttab();
    if (cur < 0) return -1;
    cawsmdlg* page = pageof(cur);
    cawsv* top = findontop();
    if (!top) {
        dlog("Cannot find ontop child node");
        return -1;
    }
    if (!page) return -1;
    if (page->sheetcount == 1) {
        // For the page's last sheet, another sheet is brought on top before this one is removed.
        // The tab goes only if removemember answers 0.
        top->nextontop();
        if (page->removemember(top) == 0) removetab(cur);
    } else {
        page->removemember(top);
    }
    return 0;
}

int cawsdlg::removetab(int n) {
    if (!tab.GetSafeHwnd() || !tab.isvalidindex(n)) return -1;
    // The notice must precede DeleteItem: afterwards index n means the tab that followed.
    tab.notifyremove(n, 0);
    if (!tab.DeleteItem(n)) return -1;
    for (int i = 0; i < tab.getcount(); ++i)
        eachsheet(pageof(i), [n, i](cawsv* s) {
            // Here i is the tab's position after the deletion. With tabs 0 to 3 and n = 1, sheets
            // holding 2 and 3 become 1 and 2, while those holding 0 stay.
            if (s->tabindex > n) s->tabindex = i;
        });
    // Looked up after the renumbering, so tabindex already fits the shortened bar; an index
    // outside it selects nothing, as when the last tab has gone.
    cawsv* top = findontop();
    if (top && top->tabindex >= 0 && tab.isvalidindex(top->tabindex)) tab.selectitem(top->tabindex);
    tab.Invalidate();
    return 0;
}
