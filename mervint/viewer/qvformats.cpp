// cqvdlg's reporting formats and shades: the report code of the tree's
// selection, the format box, the shade strip, and handing the chosen
// report and shade to the layout.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "settings/cwini.h"
#include "mfc/wnd/screen.h"
#include "textutil/cursor.h"
#include "textutil/strcase.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "viewer/qvdlg.h"
#include "viewer/qvmaster.h"

namespace {

// Turns the tree's selection into a report code and shade and hands them to the layout's delegate.
// The code finds the report's row, whose type text fills the format box; the chosen format may
// extend the file name, and that name finds the shades shown in the strip. A format change sets
// formatchosen and starts the tree timer, so that the next load keeps the user's pick instead of
// refilling the box. A click on a shade skips the loading and passes on just the new shade.
constexpr char kformatsection[] = "Report_Viewer";
// loadformats reads this entry and OnFormatChange writes it, so the last format picked is offered
// again for other reports that have it.
constexpr char kformatkey[] = "Reporting_Format";

}  // namespace

// ---- the tree's report -----------------------------------------------------------------------------

int cqvdlg::isfavouriteitem(HTREEITEM item) {
    // The favourites root is its own root and so counts as a favourite item too; callers that need
    // a report must exclude it.
    HTREEITEM root = item ? tree.rootof(item) : nullptr;
    return root && tree.getdata64(root) == kfavdata ? 1 : 0;
}

// Appends the path to the code in place, as in 99|userreps/a. The length is checked before
// anything is written, so on -1 the code is unchanged; the joined text and its terminator must fit
// in size.
int cqvdlg::userreportcode(char* code, int size, const char* path) noexcept {
    if (!code || !path) return -1;
    if (static_cast<int>(std::strlen(code) + 1 + std::strlen(path)) >= size) return -1;
    const std::string joined = std::string(code) + "|" + path;
    strncpyz(code, joined.c_str(), size);
    return 0;
}

// Leaves buf empty and returns -1 without a selection. The favourites root gives 0 with an empty
// code, so callers must look at the text as well as the result.
int cqvdlg::getselreportcode(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    buf[0] = 0;
    HTREEITEM item = tree.m_hWnd ? tree.GetSelectedItem() : nullptr;
    if (!item) return -1;
    const long long data = tree.getdata64(item);
    if (isfavouriteitem(item)) {
        if (tree.rootof(item) != item) favouritecode(buf, size, data);
    } else {
        // A favourite carries its report's code in its own data, while an item elsewhere gets its
        // code from its place in the tree.
        const int length = glob.replvlsum < cqvtree::kcodesize ? glob.replvlsum : cqvtree::kcodesize;
        tree.levelcode(buf, size, item, length, 1);
    }
    // Reports of the user share the 99 code, so the path tells them apart. It is built from the
    // item upwards, with the root's caption replaced by userreps: item Q1 in folder Sales gives
    // userreps/Sales/Q1.
    if (buf[0] == '9' && buf[1] == '9' && data == kuserdata) {
        std::string path = tree.GetItemText(item).GetString();
        for (HTREEITEM p = tree.GetParentItem(item); p; p = tree.GetParentItem(p)) {
            const bool userroot = !tree.GetParentItem(p) && tree.getdata64(p) == kuserdata;
            path = std::string(userroot ? "userreps" : tree.GetItemText(p).GetString()) + "/" + path;
        }
        userreportcode(buf, size, path.c_str());
    }
    return 0;
}

// ---- formats ------------------------------------------------------------------------------------------

void cqvdlg::loadformats(const char* code) {
    if (!code || !*code || !mreplist.isloaded()) return;
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kfmtcombo));
    char file[200] = "", type[2000] = "";
    {
        qv::index rt(&mreptree, "reptk1");
        if (rt.ok() && mreptree.find(rt.ndx(), code) == 0) {
            strncpyz(file, rt.text(rt.col("reptree_filename")));
            strncpyz(type, rt.text(rt.col("reptree_type")));
        }
    }
    if (type[0] && combo) {
        char chosen[2000] = "";
        combo->EnableWindow(TRUE);
        // When the user has just picked a format, the box already holds this report's variants and
        // the pick, so refilling it would undo the choice. The flag is used up here, and the next
        // report fills the box again.
        if (!formatchosen) {
            combo->ResetContent();
            char variant[2000] = "", names[2000];
            cparse p;
            p.set(type);
            while (p.skip(" \t"), p.more())
                if (!p.keyfield("-variant", variant)) p.step();
            strtrimlr(names, variant, "\r\n\t ");
            if (names[0]) {
                unsigned char space[8192];
                cwords words(space, sizeof space, "pd ~ word 20 wosp 2000");
                const int n = std::min(words.split(names), 20);
                for (int i = 0; i < n; ++i) {
                    char name[200];
                    words.getword(name, sizeof name, i, "");
                    combo->AddString(name);
                }
                char remembered[200] = "";
                if (cwini* item = winifind(kformatsection, kformatkey))
                    item->totext(remembered, sizeof remembered, nullptr);
                // With nothing remembered, or a remembered format that this report lacks, the
                // first variant is selected.
                if (!remembered[0] || combo->SelectString(-1, remembered) < 0) combo->SetCurSel(0);
            } else {
                combo->EnableWindow(FALSE);
            }
        } else {
            formatchosen = 0;
        }
        CString text;
        if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
        strncpyz(chosen, text.GetString());
        if (chosen[0]) {
            // All and Default use the report's own file name. Another format has its own shade
            // list under the lower-case joined name: file bal with format Consolidated looks for
            // bal_consolidated.
            if (!strieq(chosen, "All") && !strieq(chosen, "Default")) {
                char low[200], named[200];
                strlower(low, sizeof low, chosen);
                // A name cut short would name another report's shades: none then.
                if (std::snprintf(named, sizeof named, "%s_%s", file, low) < static_cast<int>(sizeof named))
                    strncpyz(file, named);
                else
                    file[0] = 0;
            }
            // Remembered so that OnFormatChange can tell a real change from picking the same entry
            // again.
            strncpyz(format, chosen);
        }
    } else if (combo) {
        combo->ResetContent();
        combo->EnableWindow(FALSE);
    }
    loadshades(file);
}

void cqvdlg::loadshades(const char* file) {
    qv::index rl(&mreplist, "replk1");
    const int rc = rl.col("replist_report_code"), fl = rl.col("replist_flag");
    if (!rl.ok() || rc < 0 || fl < 0 || mreplist.findge(rl.ndx(), file, "") != 0) return;
    // findge can land on a later report when this one has no rows, so the code is compared before
    // the row is used. A first flag of DEF means there are no shades to list.
    if (!strieq(rl.text(rc), file) || strieq(rl.text(fl), "DEF")) return;
    qv::index sh(&mmrshade, "mrshak1");
    const int gp = sh.col("report_option_gp_name"), op = sh.col("report_option_name"),
              fg = sh.col("mrshade_flag"), ho = sh.col("mr_hordern"), so = sh.col("mr_sordern");
    if (!sh.ok() || gp < 0 || op < 0 || fg < 0 || ho < 0 || so < 0) return;
    std::vector<shaderow> rows;
    int more = 0;
    do {
        if (!strieq(rl.text(rc), file)) break;
        char code[20];
        strncpyz(code, rl.text(fl));
        // A flag without a row in the shade table is skipped, and the other shades are still
        // listed.
        if (mmrshade.find(sh.ndx(), code) == 0) {
            shaderow r;
            r.group = mmrshade.getss(ho);
            r.order = mmrshade.getss(so);
            strncpyz(r.groupname, sh.text(gp));
            strncpyz(r.option, sh.text(op));
            strncpyz(r.code, sh.text(fg));
            rows.push_back(r);
        }
        more = mreplist.next(rl.ndx()) == 0;
    } while (more);
    // Sorted by group, then by order within it, so that a group's columns end up side by side as
    // fillshades needs: (2,1), (1,5), (1,2) becomes (1,2), (1,5), (2,1). Equal pairs keep the
    // order of the report list.
    std::stable_sort(rows.begin(), rows.end(), [](const shaderow& a, const shaderow& b) {
        return a.group != b.group ? a.group < b.group : a.order < b.order;
    });
    fillshades(rows);
}

// ---- the shade strip --------------------------------------------------------------------------------

void cqvdlg::fillshades(const std::vector<shaderow>& rows) {
    if (!strip.m_hWnd) return;
    const int n = static_cast<int>(rows.size());
    // Both counts go to zero first, so that the previous report's rows and columns are dropped
    // before the new ones are made.
    strip.SetRowCount(0);
    strip.SetColCount(0);
    strip.SetRowCount(3);
    strip.SetColCount(static_cast<ROWCOL>(n));
    strip.SetRowHeight(0, 0, 0);
    strip.SetRowHeight(2, 2, 18);
    strip.SetRowHeight(3, 3, 0);
    strip.SetColWidth(0, 0, 0);
    if (n > 0) {
        strip.SetStyleRange(CGXRange(1, 1, 1, static_cast<ROWCOL>(n)),
                            CGXStyle().SetInterior(RGB(255, 255, 255)));
        strip.SetStyleRange(CGXRange(2, 1, 2, static_cast<ROWCOL>(n)),
                            CGXStyle().SetInterior(::GetSysColor(COLOR_MENU)));
    }
    // The column where the current group begins. Columns count from 1 and rows from 0, hence
    // rows[first - 1] for that group's name.
    ROWCOL first = 1;
    for (int i = 0; i < n; ++i) {
        const ROWCOL c = static_cast<ROWCOL>(i + 1);
        strip.setoption(c, rows[i].option);
        strip.setcode(c, rows[i].code);
        // A new name closes the run before it. With groups A, A, B, column 3 closes columns 1 to 2
        // as A and starts B at 3; the call after the loop closes B.
        if (i > 0 && !strieq(rows[i].groupname, rows[first - 1].groupname)) {
            strip.setgroup(first, c - 1, rows[first - 1].groupname);
            first = c;
        }
    }
    // Must return here, since the last group's name below would be read from an empty vector.
    if (n == 0) {
        strip.ShowWindow(SW_HIDE);
        return;
    }
    // The shade the user chose last when this report has it, else column 1.
    const char* remembered = strip.lastclicked().GetString();
    if (*remembered)
        strip.selectcode(remembered);
    else
        strip.select(1);
    strip.ShowWindow(SW_SHOW);
    strip.setgroup(first, static_cast<ROWCOL>(n), rows[first - 1].groupname);
    strip.SetColCount(static_cast<ROWCOL>(n));
}

// ---- selecting -----------------------------------------------------------------------------------------

int cqvdlg::selectreport(int withformats) {
    // withformats is 0 for a click in the strip: reloading the formats would rebuild the strip
    // under the click.
    char code[400] = "", shade[20] = "";
    getselreportcode(code, sizeof code);
    if (withformats) loadformats(code);
    if (strip.m_hWnd && strip.IsWindowVisible()) strip.getselected(shade, sizeof shade);
    // The grid's bottom edge stays put while its top follows the strip. With the strip's bottom at
    // 60 and the grid's at 500, the grid starts at 61 with height 439; with the strip hidden it
    // starts at the strip's top.
    if (strip.m_hWnd && grid.m_hWnd) {
        CRect rs, rg;
        strip.GetWindowRect(&rs);
        ScreenToClient(&rs);
        grid.GetWindowRect(&rg);
        ScreenToClient(&rg);
        if (strip.IsWindowVisible()) {
            if (grid.IsWindowVisible())
                grid.MoveWindow(rs.left, rs.bottom + 1, rs.Width(), rg.bottom - rs.bottom - 1);
        } else if (grid.IsWindowVisible()) {
            grid.MoveWindow(rs.left, rs.top, rs.Width(), rg.bottom - rs.top);
        }
    }
    // A hidden strip, or one with no selected shade, stands for the default shade. setreport
    // refuses an empty shade, so this must come before it.
    if (!shade[0]) strncpyz(shade, "DEF");
    if (qvlayout >= 7 && qvlayout <= 12) delegate->setreport(view, code, shade);
    delegate->showreport(view, code, shade);
    return 0;
}

void cqvdlg::OnFormatChange() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kfmtcombo));
    if (!combo) return;
    CString text;
    if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
    const char* t = text.GetString();
    if (*t)
        if (winifind(kformatsection, kformatkey)) winisettext(kformatsection, kformatkey, t);
    if (!strieq(t, format)) {
        changed = 1;
        formatchosen = 1;
        // Setting a timer that is already running restarts it, so quick steps through the box lead
        // to one reload after the last.
        SetTimer(ktreetimer, ktreems, nullptr);
    }
}

// Marks the viewer changed, then shows the same report with the shade now selected; without a
// viewer the click does nothing.
int cqvdlg::cradiocb::onclick(ROWCOL, ROWCOL, UINT, int, int) {
    if (!viewer) return 0;
    viewer->changed = 1;
    viewer->selectreport(0);
    return 0;
}
