/*
 * Gives the list control tests a real dialog with a report list in it, and an object that logs
 * what the list asks of its owner. The resource scope registers the program's resource sets plus a
 * small one defined here, and has to exist before a host is created, since the host's dialog comes
 * from that small set. The host then attaches the list class to the control in the dialog.
 * Callbacks from the list end in one logging function, which returns either the answer a test has
 * prepared or a neutral value.
 */
#include "listhost.h"

#include "mfc/base/resources.h"
#include "mfc/base/restables.h"
#include "mfc/frame/frameres.h"
#include "textutil/strwarn.h"

extern const mx::resource_set res_common;
extern const mx::resource_set res_client;

namespace coretest {
namespace {

constexpr int kHostTemplate = 9601;
const mx::dlg_item kItems[] = {
    {"SysListView32", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, kListId, "", 5,
     5, 280, 180, nullptr, 0, 0},
};
const mx::dlg_template kDialogs[] = {
    {kHostTemplate, "List host", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 0, 290, 190, false,
     "MS Sans Serif", 8, true, kItems, 1},
};
// The first number is the depth: the popup is at 0 and its commands are at 1. The row counts in
// kMenus are written by hand and must follow any change to these tables.
const mx::menu_item_res kById[] = {
    {0, MF_POPUP, 0, "Rows"},
    {1, 0, static_cast<int>(kCmdOpen), "&Open"},
    {1, 0, static_cast<int>(kCmdOpen + 1), "&Close"},
};
const mx::menu_item_res kByName[] = {
    {0, MF_POPUP, 0, "Rows"},
    {1, 0, static_cast<int>(kCmdRemove), "&Remove"},
};
// One menu is found by number and has no name, the other is found by name and has number 0, so
// both ways of choosing a context menu can be tried.
const mx::menu_res kMenus[] = {
    {kMenuById, nullptr, kById, 3},
    {0, kMenuName, kByName, 2},
};
const mx::frame_resources kFrame = {kMenus, 2, nullptr, 0, nullptr, 0};
const mx::resource_set kSet = {"listtest", nullptr, 0, kDialogs, 1, nullptr, 0, &kFrame};

}  // namespace

resource_scope::resource_scope() {
    mx::add_resource_set(&res_common);
    mx::add_resource_set(&res_client);
    mx::add_resource_set(&kSet);
}
resource_scope::~resource_scope() { mx::reset_resource_sets(); }

std::vector<std::string> recorder::names() const {
    std::vector<std::string> n;
    for (const call& c : calls) n.push_back(c.what);
    return n;
}

// Logs the call before looking for an answer, so it is recorded either way. A null record is
// stored as "(null)", which keeps it apart from an empty one. A prepared answer under the
// callback's name wins over the neutral value.
int recorder::note(const std::string& what, int row, clistctrl::data_t d, const char* r, int a, int b, int x,
                   int y, int neutral) {
    calls.push_back({what, row, d, r ? r : "(null)", a, b, x, y});
    auto it = answers.find(what);
    return it == answers.end() ? neutral : it->second;
}

int recorder::ondelete(CWnd*, int row, clistctrl::data_t d, const char* r, int flag) {
    return note("ondelete", row, d, r, flag, 0, 0, 0, 0);
}
// The neutral answer is 1 here and for onlbuttonup, while the other callbacks use 0.
int recorder::onbegindrag(CWnd*, int row, clistctrl::data_t d, const char* r, int flag, int x, int y) {
    return note("onbegindrag", row, d, r, flag, 0, x, y, 1);
}
int recorder::onlbuttonup(CWnd*, int row, clistctrl::data_t d, const char* r, int flag, int x, int y) {
    return note("onlbuttonup", row, d, r, flag, 0, x, y, 1);
}
int recorder::onlbuttondown(CWnd*, int row, clistctrl::data_t d, const char* r, int img, int mod, int x,
                            int y) {
    return note("onlbuttondown", row, d, r, img, mod, x, y, 0);
}
int recorder::ontimer(CWnd*, int row, clistctrl::data_t d, const char* r, int img, int mod, int x, int y) {
    return note("ontimer", row, d, r, img, mod, x, y, 0);
}
int recorder::onlbuttondblclk(CWnd*, int row, clistctrl::data_t d, const char* r, int img, int mod, int x,
                              int y) {
    return note("onlbuttondblclk", row, d, r, img, mod, x, y, 0);
}
int recorder::onrbuttondblclk(CWnd*, int row, clistctrl::data_t d, const char* r, int img, int mod, int x,
                              int y) {
    return note("onrbuttondblclk", row, d, r, img, mod, x, y, 0);
}
int recorder::getcontextmenu(CWnd*, int row, clistctrl::data_t d, const char* r, int* id, char** name, int x,
                             int y, int last) {
    // What the list hands over: id 0 and an empty name buffer.
    int entry = (*id == 0 && *name && !**name) ? 1 : 0;
    *id = menuid;
    // Points the list at the recorder's own string instead of filling the buffer handed in, so
    // menuname must stay unchanged while the list uses it. With an empty menuname the list's
    // pointer is left alone.
    if (!menuname.empty()) *name = const_cast<char*>(menuname.c_str());
    return note("getcontextmenu", row, d, r, entry, last, x, y, 0);
}
int recorder::onsetimage(CWnd*, int row, clistctrl::data_t d, const char* r, int image) {
    return note("onsetimage", row, d, r, image, 0, 0, 0, 0);
}

hostdlg::hostdlg() : CDialog(static_cast<UINT>(kHostTemplate)) {}

BOOL hostdlg::OnCommand(WPARAM wp, LPARAM lp) {
    // A zero lp marks a command from a menu or an accelerator. Notifications from controls carry
    // the control's window there and are not logged.
    if (lp == 0) commands.push_back(LOWORD(wp));
    return CDialog::OnCommand(wp, lp);
}

listhost::listhost(clistctrl::data_t none) : list(&q, &list, none) {
    dlg.Create(static_cast<UINT>(kHostTemplate));
    dlg.ShowWindow(SW_SHOW);
    // Comes after Create, because the control to be subclassed is made from the dialog template.
    list.SubclassDlgItem(kListId, &dlg);
}

listhost::~listhost() {
    // A test may already have destroyed the dialog itself, so the handle is checked first.
    if (dlg.m_hWnd) dlg.DestroyWindow();
}

std::string listhost::text(int row, int column) const {
    char buf[clistctrl::krecordsize];
    return list.getitemtext(buf, row, column);
}

std::vector<std::string> listhost::rows(int columns) const {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i) {
        std::string line;
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        for (int c = 0; c < columns; ++c) line += (c ? "|" : "") + text(i, c);
        MX_STRING_WARNINGS_ON
        out.push_back(line);
    }
    return out;
}

CPoint listhost::at(int row, int x) const {
    RECT r{};
    list.GetItemRect(row, &r, LVIR_BOUNDS);
    // Half way down the row, so a row from 20 to 37 gives y = 28. The caller picks x, and with it
    // the column.
    return CPoint(x, (r.top + r.bottom) / 2);
}

}  // namespace coretest
