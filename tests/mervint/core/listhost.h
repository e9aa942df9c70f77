#pragma once
// The list tests' host: a modeless dialog of a test template holding one
// list view (control 1001) that a clistctrl subclasses, with a qualifier
// that records every call and answers as told, and the commands that reach
// the dialog. Also a small resource set with two popup menus, one by id and
// one by name.
#include <map>
#include <string>
#include <vector>

#include "core/clistctrl.h"
#include "mfc/wnd/dialog.h"

namespace coretest {

constexpr int kListId = 1001;
constexpr int kMenuById = 9701;
constexpr const char* kMenuName = "ListRows";
constexpr UINT kCmdOpen = 40001;    // in the menu by id
constexpr UINT kCmdRemove = 40011;  // in the menu by name

// Registers the common, client and test resource sets for one test.
struct resource_scope {
    resource_scope();
    ~resource_scope();
};

struct call {
    std::string what;
    int row;
    clistctrl::data_t data;
    std::string record;
    int a;  // flag or on-image flag (image for onsetimage)
    int b;  // modifier
    int x, y;
};

// Records the calls; answers[what] overrides the neutral answer. For
// getcontextmenu, menuid / menuname say which menu to name.
class recorder : public clistctrl::cqualifier {
public:
    std::vector<call> calls;
    std::map<std::string, int> answers;
    int menuid = 0;
    std::string menuname;

    std::vector<std::string> names() const;
    int ondelete(CWnd*, int row, clistctrl::data_t d, const char* r, int flag) override;
    int onbegindrag(CWnd*, int row, clistctrl::data_t d, const char* r, int flag, int x, int y) override;
    int onlbuttonup(CWnd*, int row, clistctrl::data_t d, const char* r, int flag, int x, int y) override;
    int onlbuttondown(CWnd*, int row, clistctrl::data_t d, const char* r, int img, int mod, int x,
                      int y) override;
    int ontimer(CWnd*, int row, clistctrl::data_t d, const char* r, int img, int mod, int x, int y) override;
    int onlbuttondblclk(CWnd*, int row, clistctrl::data_t d, const char* r, int img, int mod, int x,
                        int y) override;
    int onrbuttondblclk(CWnd*, int row, clistctrl::data_t d, const char* r, int img, int mod, int x,
                        int y) override;
    int getcontextmenu(CWnd*, int row, clistctrl::data_t d, const char* r, int* id, char** name, int x, int y,
                       int last) override;
    int onsetimage(CWnd*, int row, clistctrl::data_t d, const char* r, int image) override;
    int onmousemove(CWnd*, int, clistctrl::data_t, const char*, int, int, int) override { return 0; }

private:
    int note(const std::string& what, int row, clistctrl::data_t d, const char* r, int a, int b, int x, int y,
             int neutral);
};

// The dialog: records the commands it gets.
class hostdlg : public CDialog {
public:
    hostdlg();
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
};

// A list of 0 to 3 columns and rows given as record texts. Its owner is
// the list itself, as the dialogs do, so menu commands reach the dialog.
struct listhost {
    resource_scope resources;
    hostdlg dlg;
    recorder q;
    clistctrl list;
    explicit listhost(clistctrl::data_t none = 0);
    ~listhost();
    // The list's texts, one row a line: columns joined by '|'.
    std::vector<std::string> rows(int columns = 1) const;
    std::string text(int row, int column = 0) const;
    // The middle of row i at x, in the list's client coordinates.
    CPoint at(int row, int x) const;
    HWND hwnd() const { return list.m_hWnd; }
};

}  // namespace coretest
