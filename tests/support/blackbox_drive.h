#pragma once
// The black box's drive: a program built with MX_TEST_HOOKS runs the steps
// of the script MX_TEST_DRIVE names, in order, as a user would, once the
// application shows its first dialog; each step's outcome goes into the
// transcript (MX_TEST_TRANSCRIPT). Test builds only; release builds do not
// compile it.
//
// Script lines ("#" starts a comment; texts are quoted with \" \\ \n \t):
//   wait ready [SECONDS]             the program's own "ready" condition
//   wait dialog "CAPTION" [SECONDS]  a visible dialog whose caption holds CAPTION
//   wait nodialog "CAPTION" [SECONDS] no visible dialog whose caption holds it
//   wait window "TEXT" [SECONDS]     a visible window whose text holds TEXT
//   wait file "PATH" "TEXT" [SECONDS] the file holds TEXT (a log line)
//   wait WORD [ARGS...] [SECONDS]    a condition the program registered
//   command ID                       WM_COMMAND ID to the main window (the
//                                    frame routes it to the active view)
//   postcommand ID                   WM_COMMAND ID posted to the main window: it
//                                    runs from the program's own loop, as a
//                                    click the user made, and the next steps
//                                    run while its transfers pump messages
//   tab "CATEGORY"                   the ribbon tab whose name starts so
//   sweep "CATEGORY" [except ID...]  every ribbon command of the tab once,
//                                    each as its own step; disabled ones
//                                    are noted, menu buttons skipped
//   click ID ["CAPTION"]             button ID of the topmost visible dialog
//                                    that has one (whose caption holds CAPTION);
//                                    a button before another control of the id;
//                                    "ok disabled" when the button takes no
//                                    click (it or its window disabled)
//   type ID "TEXT" ["CAPTION"]       the control's text, as a program sets it
//   key ID "KEYS" ["CAPTION"]        key presses to the control (ID 0: the
//                                    focus); KEYS are characters and
//                                    {Enter} {Tab} {Esc} {Up} {Down} {Left}
//                                    {Right} {Home} {End} {Del} {Back} {F2},
//                                    chords {Ctrl+Z} {Alt+F} {Ctrl+Shift+K}
//                                    (modifiers down first, up last) and
//                                    {Alt} alone
//   menu ID "CAPTION"                WM_COMMAND ID (a menu bar's command) to the
//                                    topmost visible window whose caption holds
//                                    CAPTION
//   close ["CAPTION"]                WM_CLOSE to the modal window, else to the
//                                    topmost visible dialog whose caption holds it
//                                    ("main": the main window, its close box)
//   snapshot                         the main window and its descendants
//   mark "TEXT"                      a line of its own (a time stamp)
//   pause MS                         lets the program run MS milliseconds
//   WORD [ARGS...]                   a verb the program registered
//   exit                             the program's own Exit command (posted;
//                                    the steps after it run while the
//                                    program has not ended)
// Numbers may be written as 0x.. too. A wait that times out (default 60 s)
// fails; a failed step does not stop the script.
//
// Transcript lines:
//   drive N WORD ARGS... -> ok [DETAIL] (MS ms) @T
//   drive N WORD ARGS... -> failed WHY (MS ms) @T
//   drive sweep ID "TEXT" disabled|skipped
//   drive end
// where MS is how long the step took and T the milliseconds since the drive
// was read (about the program's start).
#include <functional>
#include <string>
#include <vector>

#include "win32/types.h"

namespace mxtest {

// A verb's outcome: "" when it did its work, else why not; detail (may be
// null) takes a text for the "ok" line.
using drive_verb = std::function<std::string(const std::vector<std::string>& args, std::string* detail)>;
// A condition: true once it holds (args as written after the word).
using drive_condition = std::function<bool(const std::vector<std::string>& args)>;

void drive_add_verb(const std::string& word, drive_verb fn);
void drive_add_condition(const std::string& word, drive_condition fn);
// Steps to run next (a verb that stands for several), each as words.
void drive_insert(const std::vector<std::vector<std::string>>& steps);
// A left click at x, y of the window's own coordinates, as the mouse gives
// it: pressed, then released. False when the window has no widget.
bool drive_click_at(HWND w, int x, int y);
// A right click at x, y of the window's own coordinates, with the mouse
// pointer moved there first (a context menu opens where the pointer is):
// pressed, then released. False when the window has no widget.
bool drive_right_click_at(HWND w, int x, int y);
// A drag with the right button from x0, y0 to x1, y1 of the window's own
// coordinates: pressed there (the pointer moved there first), moved through
// the middle to the end, released (the same point twice: a right click
// without a menu's pointer move). False when the window has no widget.
bool drive_right_drag(HWND w, int x0, int y0, int x1, int y1);
// A left click on a part of the window's own visible scroll bar (vertical
// or horizontal): part 0 its "less" arrow, 1 its "more" arrow, 2 its
// trough just before the "more" arrow. Delivered to the bar under the
// point as the mouse gives it. False without such a bar.
bool drive_click_bar(HWND w, bool vertical, int part);
// n left clicks at x, y of the window's own coordinates queued as the
// window system queues a user's quick clicks: every press and release is
// posted first, then they are delivered in order, the later ones waiting
// behind whatever the first one starts (and taken by it when it pumps).
// Returns once all were delivered; false when the window has no widget.
bool drive_queue_clicks(HWND w, int x, int y, int n);

// Reads MX_TEST_DRIVE: false when it is not set, or the script cannot be
// read or parsed (the reason goes to standard error). Needs the black box
// (black_box_from_env) for its transcript; the steps start once the
// application runs.
bool drive_from_env();
// The same from a path; error takes the reason.
bool drive_start(const std::string& script, std::string* error = nullptr);

}  // namespace mxtest
