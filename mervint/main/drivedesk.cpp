// The drive's words for the desk's own roads (test builds only, with
// MX_TEST_HOOKS), registered by a static object:
//   cellshown ROW COL   the cell of the grid holding the focus as the user
//                       sees it: "SHOWN" left|center|right
//   cmdstate ID         the command as the main frame's route updates it
//                       at idle: enabled or disabled
//   cmdcheck ID         the command's check as that update leaves it:
//                       "enabled checked", "disabled unchecked", ... (the
//                       second word "untouched" when no handler sets it)
//   gridgo ID "NAME" COL "CAPTION"  the grid control ID of the window
//                       captioned CAPTION takes the focus, its current
//                       cell in the first row whose column 0 reads NAME,
//                       column COL, as a click on the cell would
//   ribboncombo ID ["TEXT"]  the combo box ID of the ribbon's active tab:
//                       with TEXT, its item of that text picked as a user
//                       picks it from the list; the detail is the text it
//                       shows then and its items ("TEXT" of N: the
//                       first 20 quoted)
//   gridzoom            the zoom of the grid holding the focus, in per cent
//   keytips             the ribbon's key tips shown now, their keys in
//                       order ("none" while they are off)
//   mainsize W H        the main window restored and W by H pixels, as a
//                       user sizes it on a smaller screen; the detail is
//                       the ribbon's width then
//   trigger             the text of the ribbon's trigger field
#include <cstdlib>
#include <string>
#include <vector>

#include "grid/view/gxwnd.h"
#include "mainwnd/cmainfrm.h"
#include "mfc/frame/ribbon.h"
#include "mfc/frame/cmdui.h"
#include "mfc/wnd/afxwin.h"
#include "support/blackbox.h"
#include "support/blackbox_drive.h"

namespace {

bool whole(const std::string& w, long* v) {
    char* end = nullptr;
    *v = std::strtol(w.c_str(), &end, 0);
    return !w.empty() && end && *end == '\0';
}

CGXGridWnd* focusgrid() {
    for (CWnd* w = CWnd::GetFocus(); w; w = w->GetParent())
        if (auto* g = dynamic_cast<CGXGridWnd*>(w)) return g;
    return nullptr;
}

std::string cellshown(const std::vector<std::string>& args, std::string* detail) {
    long row = 0, col = 0;
    if (args.size() != 2 || !whole(args[0], &row) || !whole(args[1], &col) || row < 0 || col < 0)
        return "cellshown needs a row and a column";
    CGXGridWnd* g = focusgrid();
    if (!g) return "no grid holds the focus";
    if (static_cast<ROWCOL>(row) > g->GetRowCount() || static_cast<ROWCOL>(col) > g->GetColCount())
        return "outside the grid";
    const auto r = static_cast<ROWCOL>(row), c = static_cast<ROWCOL>(col);
    CGXStyle style;
    g->ComposeStyleRowCol(r, c, &style);
    const DWORD h = style.GetHorizontalAlignment() & (DT_CENTER | DT_RIGHT);
    *detail = mxtest::black_box_quote(static_cast<const char*>(g->GetFormattedValueRowCol(r, c))) + " " +
              (h == DT_RIGHT    ? "right"
               : h == DT_CENTER ? "center"
                                : "left");
    return "";
}

std::string gridzoom(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "gridzoom takes nothing";
    CGXGridWnd* g = focusgrid();
    if (!g) return "no grid holds the focus";
    *detail = std::to_string(g->GetZoom());
    return "";
}

std::string cmdstate(const std::vector<std::string>& args, std::string* detail) {
    long id = 0;
    if (args.size() != 1 || !whole(args[0], &id) || id <= 0) return "cmdstate needs a command id";
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->m_hWnd) return "no main window";
    CCmdUI ui;
    ui.m_nID = static_cast<UINT>(id);
    ui.DoUpdate(main, TRUE);
    *detail = ui.m_enabled ? "enabled" : "disabled";
    return "";
}

std::string cmdcheck(const std::vector<std::string>& args, std::string* detail) {
    long id = 0;
    if (args.size() != 1 || !whole(args[0], &id) || id <= 0) return "cmdcheck needs a command id";
    CWnd* main = AfxGetMainWnd();
    if (!main || !main->m_hWnd) return "no main window";
    CCmdUI ui;
    ui.m_nID = static_cast<UINT>(id);
    ui.DoUpdate(main, TRUE);
    *detail = std::string(ui.m_enabled ? "enabled " : "disabled ") + (ui.m_check < 0 ? "untouched"
                                                                      : ui.m_check   ? "checked"
                                                                                     : "unchecked");
    return "";
}

std::string gridgo(const std::vector<std::string>& args, std::string* detail) {
    long id = 0, col = 0;
    if (args.size() != 4 || !whole(args[0], &id) || !whole(args[2], &col) || col < 0)
        return "gridgo needs an id, a row name, a column and a caption";
    HWND dlg = ::FindWindowA(nullptr, args[3].c_str());
    if (!dlg) return "no window \"" + args[3] + "\"";
    auto* g = dynamic_cast<CGXGridWnd*>(CWnd::FromHandlePermanent(::GetDlgItem(dlg, static_cast<int>(id))));
    if (!g) return "no grid " + args[0];
    for (ROWCOL r = 1; r <= g->GetRowCount(); ++r) {
        if (std::string(g->GetValueRowCol(r, 0).GetString()) != args[1]) continue;
        if (static_cast<ROWCOL>(col) > g->GetColCount()) return "outside the grid";
        g->SetFocus();
        if (!g->SetCurrentCell(r, static_cast<ROWCOL>(col))) return "the cell cannot be current";
        *detail = "row " + std::to_string(r);
        return "";
    }
    return "no row \"" + args[1] + "\"";
}

std::string keytips(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "keytips takes nothing";
    cmainfrm* f = cmainfrm::get();
    if (!f) return "no main frame";
    std::string keys;
    for (const CMFCRibbonBar::keytip& k : f->getribbon()->GetShownKeyTips())
        keys.append(keys.empty() ? "" : " ").append(k.keys.GetString());
    *detail = keys.empty() ? "none" : keys;
    return "";
}

std::string mainsize(const std::vector<std::string>& args, std::string* detail) {
    long w = 0, h = 0;
    if (args.size() != 2 || !whole(args[0], &w) || !whole(args[1], &h) || w < 200 || h < 200)
        return "mainsize needs a width and a height of 200 or more";
    cmainfrm* f = cmainfrm::get();
    if (!f || !f->m_hWnd) return "no main frame";
    f->ShowWindow(SW_RESTORE);
    f->MoveWindow(0, 0, static_cast<int>(w), static_cast<int>(h));
    f->RecalcLayout();
    CRect r;
    if (f->getribbon() && f->getribbon()->m_hWnd) f->getribbon()->GetWindowRect(&r);
    *detail = std::to_string(r.Width());
    return "";
}

std::string ribboncombo(const std::vector<std::string>& args, std::string* detail) {
    long id = 0;
    if (args.empty() || args.size() > 2 || !whole(args[0], &id) || id <= 0)
        return "ribboncombo needs a command id and may take an item's text";
    cmainfrm* f = cmainfrm::get();
    CMFCRibbonCategory* tab = f && f->getribbon() ? f->getribbon()->GetActiveCategory() : nullptr;
    if (!tab) return "no ribbon tab is active";
    auto* combo = DYNAMIC_DOWNCAST(CMFCRibbonComboBox, tab->FindByID(static_cast<UINT>(id)));
    if (!combo) return "no combo box " + args[0] + " on the active tab";
    if (args.size() == 2) {
        const int item = combo->FindItem(args[1].c_str());
        if (item < 0) return "no item \"" + args[1] + "\"";
        combo->user_select(item);
    }
    *detail = mxtest::black_box_quote(combo->GetEditText().GetString()) + " of " +
              std::to_string(combo->GetCount());
    for (int i = 0; i < combo->GetCount() && i < 20; ++i) {
        *detail += i ? " " : ": ";
        *detail += mxtest::black_box_quote(combo->GetItem(i));
    }
    return "";
}

std::string trigger(const std::vector<std::string>& args, std::string* detail) {
    if (!args.empty()) return "trigger takes nothing";
    cmainfrm* f = cmainfrm::get();
    if (!f || !f->gettrigger()) return "no trigger field";
    *detail = mxtest::black_box_quote(f->gettrigger()->GetEditText().GetString());
    return "";
}

struct registrar {
    registrar() {
        mxtest::drive_add_verb("cellshown", &cellshown);
        mxtest::drive_add_verb("cmdstate", &cmdstate);
        mxtest::drive_add_verb("cmdcheck", &cmdcheck);
        mxtest::drive_add_verb("gridgo", &gridgo);
        mxtest::drive_add_verb("gridzoom", &gridzoom);
        mxtest::drive_add_verb("keytips", &keytips);
        mxtest::drive_add_verb("mainsize", &mainsize);
        mxtest::drive_add_verb("ribboncombo", &ribboncombo);
        mxtest::drive_add_verb("trigger", &trigger);
    }
} const kregistrar;

}  // namespace
