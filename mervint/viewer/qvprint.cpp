// cqvdlg's printing: one report from a print command, and many reports for
// each selected entity behind a progress window whose "&Abort" ends the
// loops.
#include <cstdio>
#include <cstring>

#include "frame/clpd.h"
#include "textutil/strings.h"
#include "viewer/qvdlg.h"
#include "viewer/qvkit.h"

namespace {

// These size the buffers in printreports and are also the limits given to splitfields, so the two
// must stay the same.
constexpr int kmaxreports = 200;
constexpr int kmaxentities = 20;

// Splits "code~shade" into its two parts: true for exactly two.
bool reportparts(const char* report, char (&code)[200], char (&shade)[200]) {
    // The third slot lets a surplus field be noticed: "A~B~C" counts 3 and is refused, not taken
    // as "A" and "B".
    char parts[3][200];
    if (qv::splitfields(report, '~', parts, 3) != 2) return false;
    strncpyz(code, parts[0]);
    strncpyz(shade, parts[1]);
    return true;
}

}  // namespace

// Sets the command, runs the report, then prints what the interpreter holds, so the order matters.
// The result is 0 even when nothing was printed.
int cqvdlg::printreport(const char* cmd, int direct) {
    if (delegate == &neutral || !cmd) return 0;
    delegate->setprintcmd(view, cmd);
    runreport();
    interp.print(direct);
    return 0;
}

int cqvdlg::printreports(int direct, const char* list) {
    static thread_local char reports[kmaxreports][200];
    const int nreports = list ? qv::splitfields(list, '|', reports, kmaxreports) : 0;
    // In these layouts the entities are the selected rows of the list; in the others the delegate
    // supplies them as text joined by "@".
    const bool fromlist = qvlayout == 5 || qvlayout == 11 || qvlayout == 16;

    char entityset[4000] = "";
    static thread_local char entities_[kmaxentities][200];
    int nentities = 0;
    if (fromlist) {
        nentities = entities.m_hWnd ? static_cast<int>(entities.GetSelectedCount()) : 0;
    } else {
        delegate->getentities(view, entityset, sizeof entityset);
        nentities = entityset[0] ? qv::splitfields(entityset, '@', entities_, kmaxentities) : 0;
    }

    clpd pd(this);
    // One step for each report of each entity: 3 entities with 4 reports make 12.
    const int total = nentities * nreports;
    // The window is optional: when it cannot be created, the call still goes on to the loops
    // below.
    if (pd.create()) {
        char caption[80];
        std::snprintf(caption, sizeof caption, "Printing %d reports", total);
        pd.stop = 0;
        if (CWnd* stop = pd.GetDlgItem(IDCANCEL)) stop->ShowWindow(SW_HIDE);
        if (CWnd* abort = pd.GetDlgItem(IDABORT)) abort->ShowWindow(SW_SHOW);
        pd.setmsg(caption, clpd::kcaptiontype);
        pd.ShowWindow(SW_SHOW);
        pd.startanim(7);
        pd.setrange(0, total, 8, 0);
        pd.setstep(1, 8);
    }
    // Runs the whole report list for one entity. stop is tested before each report, so an abort
    // lets the current one finish.
    auto printone = [&](const char* entity) {
        for (int i = 0; i < nreports && !pd.stop; ++i) {
            changed = 1;
            char code[200], shade[200];
            // A report that cannot be split, set or turned into a command is skipped without a
            // step, so the bar can end short of total.
            if (!reportparts(reports[i], code, shade)) continue;
            if (delegate->setreport(view, code, shade) != 0) continue;
            delegate->setentity(view, entity);
            char cmd[kline] = "";
            if (delegate->printcmd(view, cmd, sizeof cmd, direct) != 0) continue;
            if (strip.m_hWnd && strip.IsWindowVisible() && shade[0]) strip.selectcode(shade);
            char title[200] = "", desc[200] = "", text[500];
            delegate->getreporttitle(view, title, sizeof title);
            if (delegate->shadedesc(desc, sizeof desc, shade) != 0) desc[0] = 0;
            std::snprintf(text, sizeof text, "'%s%s' (%d of %d)", title, desc, i + 1, nreports);
            pd.setmsg(text, 10);
            printreport(cmd, direct);
            pd.stepit(8, 0);
        }
    };
    if (fromlist) {
        int place = 0;
        for (int row = 0; entities.m_hWnd && row < entities.GetItemCount() && !pd.stop; ++row) {
            if (!(entities.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)) continue;
            char text[400], entity[2000] = "";
            // place rises for selected rows only, so it counts from 1 up to nentities, whatever
            // the row numbers are.
            std::snprintf(text, sizeof text, "Processing Reports of '%s' (%d of %d)",
                          entities.GetItemText(row, 0).GetString(), ++place, nentities);
            pd.setmsg(text, 5);
            entitytext(entity, sizeof entity, row);
            printone(entity);
        }
    } else {
        for (int i = 0; i < nentities && !pd.stop; ++i) {
            char text[100];
            std::snprintf(text, sizeof text, "Processing Report for (%d of %d)", i, nentities);
            pd.setmsg(text, 5);
            printone(entities_[i]);
        }
    }
    // Reached after an abort too, since stop only ends the loops.
    if (pd.m_hWnd) pd.DestroyWindow();
    return 0;
}
