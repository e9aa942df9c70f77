// coutputdlg: the sheet tab dialog, its tab callbacks, the tab images and
// the operations on tabs and sheets.
#include "output/outputdlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "core/vu/cvu.h"
#include "frame/crgdlg.h"
#include "mfc/frame/statusbar.h"
#include "mfc/wnd/ddx.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "output/mdlg.h"
#include "output/outv.h"
#include "textutil/dlog.h"
#include "textutil/paths.h"
#include "textutil/strings.h"
#include "win32/ini.h"

namespace {

// The tab image of each sheet kind by status: current (2), ordinary (1),
// current while commands are pending (3).
struct kindimages {
    const char* name;
    // Positions in kimageids, not resource ids.
    int current, ordinary, pending;
};
// Only the company, aggregates and index sheets have a pending image of their own; the other kinds
// fall back to image 0. The index sheet shares images 4 and 15 with the indicators sheet.
constexpr kindimages kkindimages[] = {
    {"Company Sheet", 1, 12, 23},       {"News Sheet", 2, 13, 0},
    {"Company Text Sheet", 3, 14, 0},   {"Indicators Sheet", 4, 15, 0},
    {"Years Sheet", 5, 16, 0},          {"Chart", 6, 17, 0},
    {"Aggregates Sheet", 7, 18, 25},    {"Aggregate Indicator Sheet", 8, 19, 0},
    {"Aggregate Year Sheet", 9, 20, 0}, {"Transcript Sheet", 10, 21, 0},
    {"Ratings Sheet", 11, 22, 0},       {"Index Sheet", 4, 15, 24},
};
// The row for a null name or one not in the table; its null name is never compared.
constexpr kindimages kotherkind = {nullptr, 1, 0, 0};

// The kinds whose coming to front shows "Ready".
constexpr const char* kreadykinds[] = {"Company Sheet", "Index Sheet", "Aggregates Sheet",
                                       "Aggregate Indicator Sheet"};

int globsendcmd(const char* cmd, int plan) { return glob.sendcmd(cmd, plan); }

// Calls fn(sheet) for every member of the page that holds an output sheet,
// in member order.
template <class F>
void eachsheet(cmdlg* page, F fn) {
    // A null page or an empty layout means no calls, so callers can pass the result of pageof
    // unchecked. Members that are not output sheets are skipped.
    if (!page || page->rows <= 0 || page->cols <= 0) return;
    for (int i = 0; i < page->rows * page->cols; ++i)
        if (coutv* s = coutv::of(page->members[i].unit)) fn(s);
}

// "iscurrent" of the section in the temporary folder's "dvtitle.list"
// (9999 when missing).
int readiscurrent(const char* section) {
    // The 32 extra characters hold "//dvtitle.list" (14) and the terminator.
    char path[cglob::kfolder + 32];
    std::snprintf(path, sizeof path, "%s//dvtitle.list", glob.tmpdir);
    char title[coutv::ktitle];
    GetPrivateProfileStringA(section, "title", "", title, sizeof title, path);
    return static_cast<int>(GetPrivateProfileIntA(section, "iscurrent", 9999, path));
}

}  // namespace

// The position in this list is the image number used by kkindimages: the pending company sheet has
// image 23, which is icon 3580. Inserting an id in the middle would shift the images of the kinds
// after it.
const int coutputdlg::kimageids[kimages] = {146, 395, 397, 399, 396, 400,  394,  398, 391,
                                            392, 402, 430, 385, 387, 389,  384,  388, 401,
                                            386, 381, 380, 403, 431, 3580, 3581, 445};

int (*coutputdlg::sendcmd)(const char* cmd, int plan) = &globsendcmd;

// ---- the dialog ---------------------------------------------------------------------

coutputdlg::coutputdlg() : csheettabs(kimageids, kimages) {}

coutputdlg::~coutputdlg() = default;

// The sheet is remembered in the loop and raised after it, so makeontop runs once however many
// sheets the page holds.
void coutputdlg::pagechosen(csheetpage* p) {
    coutv* first = nullptr;
    eachsheet(static_cast<cmdlg*>(p), [&first](coutv* s) {
        if (!first) first = s;
    });
    if (first) first->makeontop();
}

// ---- pages and images ---------------------------------------------------------------

cmdlg* coutputdlg::pageof(int n) const { return static_cast<cmdlg*>(pageat(n)); }

// The cast is unchecked: it relies on every page of this dialog being a cmdlg.
cmdlg* coutputdlg::currentpage() const { return static_cast<cmdlg*>(currentpageat()); }

// "Index Sheet" with status 3 gives 24, "Chart" with status 1 gives 17, and an unknown name with
// status 2 gives 1 from kotherkind.
int coutputdlg::sheetimage(const char* name, int status) noexcept {
    // The -1 lets pageimage pass over this sheet and try the next one.
    if (status < TB_BLANK || status > TB_DIMCURNT) return -1;
    const kindimages* row = &kotherkind;
    for (const kindimages& k : kkindimages)
        if (name && strieq(name, k.name)) {
            row = &k;
            break;
        }
    return status == TB_CURNT ? row->current : status == TB_BLANK ? row->ordinary : row->pending;
}

// The first sheet with a usable status decides; later ones are still visited but change nothing. A
// page without such a sheet shows image 0.
int coutputdlg::pageimage(cmdlg* page) {
    int image = -1;
    eachsheet(page, [&image](coutv* s) {
        if (image < 0) image = sheetimage(s->name(), s->status);
    });
    return image < 0 ? 0 : image;
}

int coutputdlg::refreshimages() {
    if (!tab.GetSafeHwnd()) return 0;
    for (int i = 0; i < tab.getcount(); ++i) {
        cmdlg* page = pageof(i);
        // A tab without a page keeps the image it has.
        if (!page) continue;
        settabimage(i, pageimage(page));
    }
    tab.Invalidate();
    return 0;
}

int coutputdlg::refreshstatus() {
    for (int i = 0; tab.GetSafeHwnd() && i < tab.getcount(); ++i)
        eachsheet(pageof(i), [](coutv* s) {
            // The sheet's title is the section name, so a title that differs from the one in the
            // file reads 9999 and the sheet becomes ordinary.
            if (readiscurrent(s->title) == 1) {
                // TB_BLANKALL goes first, so that the sheet's own status is the last one set.
                s->setstatus(TB_BLANKALL);
                s->setstatus(glob.pendingcmds ? TB_DIMCURNT : TB_CURNT);
            } else {
                s->setstatus(TB_BLANK);
            }
        });
    // The images are derived from the statuses, so they are refreshed after the loop has set them
    // all.
    return refreshimages();
}

coutv* coutputdlg::getontop() const { return coutv::findontop(); }

// ---- tab and sheet operations ---------------------------------------------------------

int coutputdlg::deleteontop() {
    const int cur = tab.GetSafeHwnd() ? tab.GetCurSel() : -1;
    if (cur < 0) return -1;
    cmdlg* page = pageof(cur);
    coutv* top = getontop();
    if (!top) {
        dlog("Cannot find ontop child node");
        return -1;
    }
    if (!page) return -1;
    // The page's last sheet hands on its on-top role before it goes, and the tab follows only when
    // removesheet answers 0. With more sheets on the page the tab stays.
    if (page->sheetcount == 1) {
        top->passontop();
        if (page->removesheet(top) == 0) removetab(cur);
    } else {
        page->removesheet(top);
    }
    return 0;
}

int coutputdlg::markcurrent() {
    if (coutv* top = getontop()) {
        top->setstatus(TB_BLANKALL);
        top->setstatus(TB_CURNT);
    }
    // Runs without an on-top sheet too; the statuses then stay as they are and the answer is still
    // 0.
    return refreshimages();
}

int coutputdlg::settabtitle(const char* text) {
    const int cur = tab.GetSafeHwnd() ? tab.GetCurSel() : -1;
    cmdlg* page = pageof(cur);
    if (!page) return -1;
    char cut[ktabtext];
    // A longer text is cut to the buffer, and the tab and the sheets both get this cut text.
    strncpyz(cut, text);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = cut;
    // The sheets are retitled only when the tab took the text. refreshstatus looks the sheets up
    // by title, so a new title also changes the section it reads.
    if (tab.SetItem(cur, &item)) eachsheet(page, [&cut](coutv* s) { strncpyz(s->title, cut); });
    page->Invalidate();
    return 0;
}

// The new text goes inside "{...}" of a server command whose records are
// lines, so a text that could end the option or add a line is refused, and
// the user is told why.
int coutputdlg::renametab() {
    const int cur = tab.GetSafeHwnd() ? tab.GetCurSel() : -1;
    cmdlg* page = pageof(cur);
    if (!page) return -1;
    char text[ktabtext];
    tab.gettitle(text, cur);
    crgdlg dlg(text, this);
    if (dlg.DoModal() != IDOK || dlg.text.IsEmpty()) return -1;
    char newtext[ktabtext];
    // The copy is cut before the check, so the text tested below is exactly the one that is shown
    // and sent.
    strncpyz(newtext, static_cast<const char*>(dlg.text));
    // A "}" would close the option early, and a line end would start another command.
    if (std::strpbrk(newtext, "{}\r\n")) {
        dlog("coutputdlg::renametab: a tab text with braces or line ends is refused");
        AfxMessageBox(krenamerefused, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    CWaitCursor wait;
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = newtext;
    if (tab.SetItem(cur, &item)) {
        eachsheet(page, [&newtext](coutv* s) {
            // A sheet without a data path (a chart) has no name on the server.
            char path[coutv::kpath] = {};
            if (s->getrcspath(path, sizeof path) != 0) return;
            char file[coutv::kpath];
            pathfile(file, path);
            // RenameSheet names no sheet itself, so MakeOntopSheet precedes it in the same text.
            // For the file "a.rcs" and the text "Q1" the two lines are "MakeOntopSheet
            // -rcsname{a.rcs}" and "RenameSheet -tabname{Q1}".
            const std::string command =
                std::string("MakeOntopSheet -rcsname{") + file + "}\nRenameSheet -tabname{" + newtext + "}";
            sendcmd(command.c_str(), glob.planmode);
        });
    }
    page->Invalidate();
    return 0;
}

int coutputdlg::removetab(int n) {
    if (!tab.GetSafeHwnd() || !tab.isvalidindex(n)) return -1;
    // The notice goes out before the deletion, while n still means the tab being removed.
    tab.notifyremove(n, 0);
    if (!tab.DeleteItem(n)) return -1;
    for (int i = 0; i < tab.getcount(); ++i)
        eachsheet(pageof(i), [n, i](coutv* s) {
            // The bar has closed up by now, so i is the new position. With tab 1 of 0 to 3
            // removed, sheets numbered 2 are found at 1 and those numbered 3 at 2; sheets before
            // the gap keep their number.
            if (n < s->tabno) s->tabno = i;
        });
    coutv* top = getontop();
    // Uses the renumbered tabno, so this must follow the loop above.
    if (top && top->tabno >= 0 && tab.isvalidindex(top->tabno)) tab.selectitem(top->tabno);
    tab.Invalidate();
    return 0;
}

void coutputdlg::ontopready(coutv* sheet) {
    if (!sheet) return;
    bool ready = false;
    // The comparison is exact, unlike the one in sheetimage, which ignores case.
    for (const char* kind : kreadykinds) ready = ready || std::strcmp(sheet->name(), kind) == 0;
    if (!ready) return;
    CWnd* main = AfxGetMainWnd();
    // Without a main window, or with a status bar of another class, nothing is shown.
    if (auto* bar = main ? dynamic_cast<CMFCStatusBar*>(main->GetDlgItem(AFX_IDW_STATUS_BAR)) : nullptr)
        bar->SetPaneText(0, "Ready");
}
