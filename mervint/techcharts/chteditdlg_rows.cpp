// ctedittmpldlg: the grids' rows, the data source choices and the pickers
// behind the grid cells.
#include <cstdio>
#include <set>
#include <string>

#include "core/cglob.h"
#include "groupq/indicedlg.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "techcharts/chteditdlg.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"
#include "udexpr/cmacta.h"
#include "link/ui/clienthost.h"
#include "win32/files.h"

// Manages the rows of the two grids, keeps the buttons in step with them and fills cells from the
// pickers. Adding or deleting a row ends in updatesources, which offers the current data row
// numbers as sources to each study, so it has to run after the row count has changed. A click
// reaches cellclicked, which chooses a picker. The indicator picker answers through the static
// usedindicator, which finds its target cell in pickgrid_, pickrow_ and pickcol_; these hold only
// while that picker is open. Program writes to cells go through putcell, which gets past read-only
// cells.
void ctedittmpldlg::enable(int id, bool on) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

void ctedittmpldlg::putcell(CGXGridWnd& grid, ROWCOL row, int col, const char* text) {
    // The program fills the read-only "Select Indicator" cells too.
    const BOOL old = grid.LockReadOnly(FALSE);
    // A null text empties the cell.
    grid.SetValueRange(CGXRange(row, static_cast<ROWCOL>(col)), text ? text : "");
    // Puts back the state found before, so the cells are read-only for the user again.
    grid.LockReadOnly(old);
}

CString ctedittmpldlg::cell(CGXGridWnd& grid, ROWCOL row, int col) const {
    return grid.GetValueRowCol(row, static_cast<ROWCOL>(col));
}

void ctedittmpldlg::adddatarow() {
    ROWCOL rows = datagrid.GetRowCount();
    if (rows >= kmaxrows) {
        enable(kadddata, false);
        return;
    }
    // The count leaves out the header row, so the new last row is count + 1.
    const ROWCOL r = rows + 1;
    datagrid.InsertRows(r, 1);
    // The user cannot type here; the code comes from the indicator picker or the template, through
    // putcell.
    datagrid.SetStyleRange(CGXRange(r, cindicator), CGXStyle().SetReadOnly(TRUE));
    datagrid.SetStyleRange(
        CGXRange(r, cpltype),
        CGXStyle().SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST).SetChoiceList(kplottypes).SetValue("Line"));
    // "Upper" is not one of the listed positions; new rows start with it.
    datagrid.SetStyleRange(
        CGXRange(r, cplpos),
        CGXStyle().SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST).SetChoiceList(kplotpositions).SetValue("Upper"));
    // With four rows present the new one is number 5, the last allowed, so the button goes off at
    // once.
    if (r >= kmaxrows) enable(kadddata, false);
    updatesources();
    const bool any = datagrid.GetRowCount() > 0;
    enable(kaddfunc, any);
    enable(kdeldata, any);
}

void ctedittmpldlg::addfuncrow() {
    // The limit is checked here as well as through the button, because adddatarow enables that
    // button whenever there is a data row.
    if (funcgrid.GetRowCount() >= kmaxrows) {
        enable(kaddfunc, false);
        return;
    }
    const ROWCOL r = funcgrid.GetRowCount() + 1;
    funcgrid.InsertRows(r, 1);
    funcgrid.SetStyleRange(CGXRange(r, cindicator), CGXStyle()
                                                        .SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST)
                                                        .SetChoiceList(studylist())
                                                        .SetValue("Simple Mov. Avg"));
    funcgrid.SetStyleRange(
        CGXRange(r, cpltype),
        CGXStyle().SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST).SetChoiceList(kplottypes).SetValue("Line"));
    // The title "SMA" and the 30 under Day 1 belong to the starting study, Simple Mov. Avg, which
    // takes one parameter.
    putcell(funcgrid, r, cpltitle, "SMA");
    funcgrid.SetStyleRange(
        CGXRange(r, cplpos),
        CGXStyle().SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST).SetChoiceList(kplotpositions).SetValue("Upper"));
    putcell(funcgrid, r, cday1, "30");
    // The drop-down gets only its value here; updatesources below supplies its choices and so must
    // come after this.
    funcgrid.SetStyleRange(CGXRange(r, csource),
                           CGXStyle().SetControl(GX_IDS_CTRL_CBS_DROPDOWNLIST).SetValue("1"));
    updatesources();
    if (r >= kmaxrows) enable(kaddfunc, false);
    enable(kdelfunc, funcgrid.GetRowCount() > 0);
}

void ctedittmpldlg::delrows(CGXGridWnd& grid) {
    CRowColArray picked;
    grid.GetSelectedRows(picked, FALSE, TRUE);
    // The set merges a row that is both selected and current, and keeps the numbers sorted for the
    // removal.
    std::set<ROWCOL> rows;
    for (int i = 0; i < picked.GetSize(); ++i) rows.insert(picked[i]);
    // The current cell's row counts as selected.
    ROWCOL row = 0, col = 0;
    if (grid.GetCurrentCell(&row, &col)) rows.insert(row);
    // Goes from the highest row to the lowest, since a removal moves the rows below it up. For
    // rows 2 and 4, removing 2 first would turn row 4 into row 3. Row 0, the header, is never
    // removed.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (*it > 0 && *it <= grid.GetRowCount()) grid.RemoveRows(*it, *it);
    updatesources();
}

void ctedittmpldlg::deldatarows() {
    delrows(datagrid);
    enable(kdeldata, datagrid.GetRowCount() > 0);
}

void ctedittmpldlg::delfuncrows() {
    delrows(funcgrid);
    enable(kdelfunc, funcgrid.GetRowCount() > 0);
}

void ctedittmpldlg::updatesources() {
    const ROWCOL data = datagrid.GetRowCount(), funcs = funcgrid.GetRowCount();
    if (data == 0 || funcs == 0) return;
    // One number per data row, separated by newlines: three rows give "1\n2\n3".
    std::string choices;
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    for (ROWCOL i = 1; i <= data; ++i) choices += (i > 1 ? "\n" : "") + std::to_string(i);
    MX_STRING_WARNINGS_ON
    for (ROWCOL r = 1; r <= funcs; ++r)
        funcgrid.SetStyleRange(CGXRange(r, csource), CGXStyle().SetChoiceList(choices.c_str()));
}

int ctedittmpldlg::indicatorpath(char* buf, int size) const {
    // A name from a downloaded template must be one plain file name.
    if (!buf || size <= 0 || !mx::link::plainname(tmpl.getindfile())) return -1;
    // The folder follows the template's own mark for its indicator file, not the dialog's maker
    // flag.
    std::snprintf(buf, static_cast<std::size_t>(size), "%s/%s",
                  tmpl.getindmaker() ? glob.zantchtdir : glob.userchtdir, tmpl.getindfile());
    return 0;
}

void ctedittmpldlg::cellclicked(ctcdg& grid, ROWCOL row, ROWCOL col) {
    // Each grid has one column that opens a picker. In the studies' grid it does so only for Index
    // Relative, whose parameters are texts.
    if (static_cast<int>(col) != grid.indcolumn) return;
    if (grid.datagrid)
        pickindicator(grid, row, col);
    else if (strieq(cell(grid, row, cindicator).GetString(), "Index Relative"))
        pickindex(grid, row, col);
}

void ctedittmpldlg::pickindicator(ctcdg& grid, ROWCOL row, ROWCOL col) {
    char path[kpath];
    if (indicatorpath(path, sizeof path) != 0) return;
    if (win32::access(path, F_OK) != 0) {
        // The server name differs by kind: a maker file is asked for by its bare name, a user file
        // with "usercht/" in front.
        std::string name = tmpl.getindfile();
        const int rc = tmpl.getindmaker()
                           ? getclientwebtask().downlfileas(path, "revezov", name.c_str(), nullptr, nullptr)
                           : getclientwebtask().downlfileas(path, "usercht", ("usercht/" + name).c_str(),
                                                            nullptr, nullptr);
        // A refused download may leave the server's answer under the name.
        if (rc != 0) win32::unlink(path);
    }
    // The target cell must be set before DoModal, as usedindicator writes to it while the picker
    // is open.
    pickgrid_ = &grid;
    pickrow_ = row;
    pickcol_ = col;
    cmacta dlg(&ctedittmpldlg::usedindicator, this, this, path);
    dlg.DoModal();
    // From here on a call of usedindicator does nothing.
    pickgrid_ = nullptr;
}

void ctedittmpldlg::usedindicator(void* self, const char* code) {
    auto* me = static_cast<ctedittmpldlg*>(self);
    ctcdg* grid = me->pickgrid_;
    if (!grid || !code) return;
    const BOOL old = grid->LockUpdate(TRUE);
    // Starts empty, so the title is empty if the lookup writes nothing.
    char desc[ctchtfile::ktext] = "";
    grid->lookupdesc(desc, code);
    me->putcell(*grid, me->pickrow_, static_cast<int>(me->pickcol_), code);
    me->putcell(*grid, me->pickrow_, grid->titlecolumn, desc);
    grid->LockUpdate(old);
    // Redraws the grid, whose two cells were changed while updating was locked.
    grid->Invalidate();
}

void ctedittmpldlg::pickindex(ctcdg& grid, ROWCOL row, ROWCOL col) {
    cindicedlg dlg(this);
    // Leaving the picker without OK keeps the cell as it was.
    if (dlg.DoModal() != IDOK) return;
    char text[32];
    // The code is put in as text, and transfer(1) also stores it as text for Index Relative.
    std::snprintf(text, sizeof text, "%ld", dlg.code);
    putcell(grid, row, static_cast<int>(col), text);
}
