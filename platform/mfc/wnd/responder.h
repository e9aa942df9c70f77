#pragma once
// The modal responder: every modal request (message box, dialog, popup
// menu, common dialog, drag) asks it first. It answers with a result
// (nothing is shown), asks for the real window with a driver callback
// posted into its loop, or lets the window show normally.
#include <functional>
#include <string>
#include <vector>

#include "mfc/wnd/winmsg.h"

namespace mx {

enum class modal_kind {
    message_box,
    dialog,
    popup_menu,
    file_dialog,
    color_dialog,
    folder_dialog,
    print_dialog,
    drag
};
const char* modal_kind_name(modal_kind k) noexcept;

struct modal_request {
    modal_kind kind;
    int template_id = 0;
    std::string caption;
    std::string text;  // message text; for menus the item texts, one a line
    UINT flags = 0;
    HWND handle = nullptr;  // the owner
};

struct modal_reply {
    enum mode_t { answer, run, none } mode = none;
    int code = 0;                    // button id, dialog result
    UINT command = 0;                // popup menus
    std::vector<std::string> paths;  // file dialogs
    COLORREF colour = 0;
    std::string folder;
    std::string printer;  // print dialogs: the printer ("" the default)
    DWORD effect = 0;
    // Print dialogs: the range chosen, its pages, the copies and the print
    // to file box (the file, when the dialog names one, in paths[0]).
    enum print_range_t { all_pages, selection, page_nums } print_range = all_pages;
    int from_page = 0;
    int to_page = 0;
    int copies = 1;
    bool print_to_file = false;
    std::function<void(HWND)> drive;  // run mode: called inside the window's loop
};

using modal_responder = std::function<modal_reply(const modal_request&)>;

// Null: every request shows normally.
void set_modal_responder(modal_responder fn);
modal_reply ask_responder(const modal_request& req);

}  // namespace mx

inline void AfxSetModalResponder(mx::modal_responder fn) { mx::set_modal_responder(std::move(fn)); }
