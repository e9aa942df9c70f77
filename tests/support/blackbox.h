#pragma once
// The black-box mode of the modal responder, for runs of whole programs
// and suites driven from outside:
// - MX_TEST_RESPONDER names a script answering modal requests by kind,
//   template id and caption; a request no rule matches is answered as the
//   strict responder answers (Cancel, No or OK) and noted in the
//   transcript as unexpected.
// - MX_TEST_TRANSCRIPT names a file that records every modal request, every
//   dialog built from a template (created and destroyed) and every text set
//   on such a dialog or its controls, one line each.
//
// Script lines ("#" starts a comment; the first matching rule wins and
// rules can match any number of times):
//   KIND ID "CAPTION" ["TEXT"] -> REPLY
// KIND: msgbox dialog menu file colour folder print drag; ID: the template
// id or *; CAPTION: a part of the caption ("" matches any); TEXT (optional):
// a part of the request's text, such as a message box's message. REPLY:
//   answer CODE     a number or IDOK IDCANCEL IDYES IDNO IDABORT IDRETRY IDIGNORE
//   type ID "TEXT"  (dialogs) the dialog runs and control ID gets TEXT, as a
//                   program sets it; repeatable, in order
//   type ID file "P" the same with the first line of file P, read when the
//                   dialog comes (a secret stays out of script and transcript)
//   press ID        (dialogs) after the texts, button ID is clicked
//   command ID      a popup menu's command
//   path "P"        a file dialog's IDOK with that path (repeatable: path "a" path "b")
//   folder "P"      a folder dialog's IDOK with that folder
//   colour 0xBBGGRR a colour dialog's IDOK with that colour
//   tofile "P"      a print dialog's IDOK with Print to File checked and
//                   the file P named (a PDF)
//   show            the window shows normally
//
// Transcript lines (texts quoted with \" \\ \n \r \t \xHH escapes):
//   modal KIND ID "CAPTION" "TEXT" -> REPLY | unexpected CODE
//   created ID "CAPTION" modal|modeless
//   destroyed ID
//   text ID CONTROL "TEXT"        (CONTROL 0: the dialog's caption; a
//                                  password field's text as *****)
// With a transcript, SIGUSR1 asks for a snapshot once the application runs
// (a program that never shows a dialog or sets a dialog's text takes none):
//   snapshot "MAIN WINDOW CAPTION"  (or: snapshot none)
//   window DEPTH ID "CLASS" "TEXT" visible|hidden   (the main window at
//                                  depth 0, then its descendants in order)
//   picture "PATH" saved|failed    (when MX_TEST_PICTURE names a PNG file)
//   snapshot end
// With MX_TEST_PLACES set (not "0"), for a test that points a real mouse
// at what it sees: each window line ends in " X Y W H", the widget's
// rectangle on the screen (and a dialog made from a template has that
// template's id), and a visible window's line is followed by its parts a
// user points at that are no windows of their own:
//   part "TEXT" X Y W H [needs N]  a list's rows that show (TEXT: the first
//                                  column), an outlook bar's page buttons,
//                                  a tab strip's tabs that show (and its
//                                  "scroll back" and "scroll forward"
//                                  arrows when some are out of sight), a
//                                  scroll
//                                  view's "horizontal scroll bar" and
//                                  "vertical scroll bar", the ribbon's
//                                  shown key tips ("key tip K"), a tree's
//                                  items that show (TEXT: the label, its
//                                  rectangle), a list box's rows that show
//                                  and a page's marquee ("marquee TEXT":
//                                  its whole line where it stands now,
//                                  "marquee room": where the page shows
//                                  it), a window's menu bar ("menu bar
//                                  TITLE"), and the parts the program's
//                                  writers add (black_box_add_parts); a
//                                  list's and a list box's rows add the
//                                  width from their left edge that their
//                                  text needs to read whole (needs N);
// after the main window's lines come
//   tab "NAME" X Y W H             each ribbon tab that shows
//   panel "NAME" X Y W H collapsed|dropped  each panel of the tab shown
//                                  that shows as one button (a narrow
//                                  bar's), and whether its drop-down is open
//   element ID "TEXT" X Y W H enabled|disabled  each element of the tab
//                                  shown (nested ones too) where it shows
//                                  (a dropped panel's: in its drop-down)
//   appbutton X Y W H              the ribbon's application button
//   window 0 ...                   each other visible top-level window of
//                                  the table (dialogs) with its descendants
//   toplevel "CLASS" "TITLE" X Y W H  a visible top-level window outside
//                                  the table (a message box), then its
//   button "TEXT" X Y W H          visible buttons
//   menu "TITLE" X Y W H           each open menu, then its items:
//   item "TEXT" X Y W H enabled|disabled
// and "snapshot none" is followed by these and "snapshot end" too.
#include <string>

#include "mfc/wnd/responder.h"

namespace mxtest {

// The answer of requests no rule matches when no script is given (a
// transcript only): the test kit sets its strict responder; without one
// (a program) they get Cancel, No or OK and are noted unexpected. The
// black box lives in its own target (plat_blackbox) without GoogleTest.
using black_box_fallback = mx::modal_reply (*)(const mx::modal_request&);
void black_box_set_fallback(black_box_fallback fn) noexcept;

// Reads both variables; answers true when either is set and usable. A
// script that cannot be read or parsed answers false and installs nothing.
bool black_box_from_env();
// The same from explicit paths (an empty path leaves that part out).
bool black_box_start(const std::string& script, const std::string& transcript, std::string* error = nullptr);
// The snapshot on SIGUSR1 (black_box_from_env installs it when a
// transcript is named); false when the signal cannot be taken.
bool black_box_snapshot_signal();
// The PNG file of the next snapshots ("" none); cleared by black_box_stop.
void black_box_set_picture(const std::string& path);
// Ends the mode: closes the transcript and removes the observer; the
// responder goes back to the test kit's.
void black_box_stop();
bool black_box_active() noexcept;

// A line of its own into the transcript (the drive's outcomes); nothing
// without a transcript.
void black_box_note(const std::string& line);
// TEXT quoted as the transcript quotes texts.
std::string black_box_quote(const std::string& text);
// fn runs once, when the application first shows a dialog or sets a
// dialog's text (the application object exists by then).
void black_box_on_running(void (*fn)()) noexcept;
// The snapshot of the main window now (as SIGUSR1 asks for it).
void black_box_snapshot_now();
// fn writes the parts of a visible window it knows (a grid's rows) with
// black_box_part while places are written; it is called for every such
// window and skips the others.
void black_box_add_parts(void (*fn)(HWND w)) noexcept;
// "part "TEXT" X Y W H": rc in w's client coordinates, clipped to its
// client area; nothing when none of it shows.
void black_box_part(HWND w, const std::string& text, const RECT& rc);

}  // namespace mxtest
