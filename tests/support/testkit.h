#pragma once
// The window layer's test kit. Tests linking plat_testkit get its main:
// offscreen platform, the strict modal responder (an unexpected modal
// request fails the test and is answered Cancel, No or OK), and a clean
// window table after each test.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "mfc/wnd/afxwin.h"

namespace mxtest {

// One expected modal request and its reply. Empty caption/text match any;
// otherwise the request's text must contain them.
struct expect {
    mx::modal_kind kind;
    std::string caption;
    std::string text;
    mx::modal_reply reply;
    int template_id = -1;  // -1: any
    long long flags = -1;  // -1: any; else the request's flags must equal it
};

// Replies helpers.
mx::modal_reply answer(int code);
mx::modal_reply command(UINT id);
mx::modal_reply run(std::function<void(HWND)> drive);

// A scripted responder for one test: requests must come in this order;
// anything else fails the test as the strict responder does. The
// destructor fails the test when expected requests did not come.
class responder {
public:
    responder(std::initializer_list<expect> script);
    ~responder();
    responder(const responder&) = delete;
    responder& operator=(const responder&) = delete;
    std::size_t seen() const noexcept { return next_; }

private:
    std::vector<expect> script_;
    std::size_t next_ = 0;
};

// The strict responder's requests since the start of the test.
std::vector<std::string> unexpected_requests();

// Runs the loop until pred answers true or the deadline passes.
bool run_until(const std::function<bool()>& pred, int timeout_ms = 2000);
// Processes what is pending now.
void pump();

// User simulation at client coordinates. button: MK_LBUTTON, MK_RBUTTON or
// MK_MBUTTON; mods: MK_SHIFT | MK_CONTROL.
bool mouse_press(HWND w, int x, int y, UINT button = MK_LBUTTON, UINT mods = 0);
bool mouse_release(HWND w, int x, int y, UINT button = MK_LBUTTON, UINT mods = 0);
bool mouse_move(HWND w, int x, int y, UINT mods = 0);
bool click_at(HWND w, int x, int y, UINT button = MK_LBUTTON, UINT mods = 0);
bool double_click_at(HWND w, int x, int y, UINT button = MK_LBUTTON, UINT mods = 0);
// Clicks the innermost part of a composite control at that point (a day
// of a month calendar, an up-down arrow), as a real click would reach it.
bool click_inside(HWND w, int x, int y);
// Clicks the check box of a row of a report list view with check boxes
// (LVS_EX_CHECKBOXES), as the user would; false without such a row.
bool click_checkbox(HWND list, int row);
// Clicks the day in the cell (row, col) of a month calendar's day table
// (row 0 the weekday names); false without such a cell.
bool click_calendar_cell(HWND calendar, int row, int col);
// Clicks the control or button with that id inside w (a child window, or a
// button of a message box).
bool click(HWND w, int id);
bool type_text(HWND w, const char* utf8);
bool press_key(HWND w, UINT vk, UINT mods = 0);
// Keys as the keyboard gives them, through the application: into w's
// top-level window, the shortcut check first, then the window that holds
// the focus there (whatever w is), then up its parents while none takes
// them. Capitals and the shifted signs of a US keyboard are typed with
// Shift held down (its own press and release). False when w has no window.
bool keyboard_type(HWND w, const char* ascii);
// mods: MK_SHIFT, MK_CONTROL and kAlt held with the key (Alt with a letter
// comes as WM_SYSKEYDOWN, a mnemonic).
bool keyboard_key(HWND w, UINT vk, UINT mods = 0);
inline constexpr UINT kAlt = 0x10000;
// Presses the window's close box.
bool close_box(HWND w);
// Picks the command in the popup menu that is open.
bool pick_menu(UINT command);
// Delivers a window or thread timer's tick now.
bool fire_timer(HWND w, UINT_PTR id);

// Inside a DoDragDrop the responder let run: the pointer moves over target
// to its client point (x, y) in steps (from the last point in the same
// window, else from its corner), holding the button that started the drag
// and mods (MK_SHIFT | MK_CONTROL): enter, then over at each step. False
// when no drag runs or it has ended.
bool drag_over(HWND target, int x, int y, UINT mods = 0);
// drag_over, then the button is released: the drop.
bool drag_to(HWND target, int x, int y, UINT mods = 0);

// A window grabbed into an image; pixels as COLORREF.
struct image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
image grab(HWND w);
// The screen's area as the user sees it: every visible top-level window at
// its place, tool windows (drag images) above the others.
image grab_screen(int x, int y, int width, int height);

// Addresses and paths handed to the shell opener during the test.
std::vector<std::string> opened();

// MessageBeep calls during the test (their types), in order.
std::vector<UINT> beeps();

// Runs fn when a window of dialog template id is created (for this test).
void when_created(int template_id, std::function<void(HWND)> fn);

}  // namespace mxtest
