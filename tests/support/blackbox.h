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
//   KIND ID "CAPTION" -> REPLY
// KIND: msgbox dialog menu file colour folder print drag; ID: the template
// id or *; CAPTION: a part of the caption ("" matches any). REPLY:
//   answer CODE     a number or IDOK IDCANCEL IDYES IDNO IDABORT IDRETRY IDIGNORE
//   command ID      a popup menu's command
//   path "P"        a file dialog's IDOK with that path (repeatable: path "a" path "b")
//   folder "P"      a folder dialog's IDOK with that folder
//   colour 0xBBGGRR a colour dialog's IDOK with that colour
//   show            the window shows normally
//
// Transcript lines (texts quoted with \" \\ \n \r \t \xHH escapes):
//   modal KIND ID "CAPTION" "TEXT" -> REPLY | unexpected CODE
//   created ID "CAPTION" modal|modeless
//   destroyed ID
//   text ID CONTROL "TEXT"        (CONTROL 0: the dialog's caption)
#include <string>

namespace mxtest {

// Reads both variables; answers true when either is set and usable. A
// script that cannot be read or parsed answers false and installs nothing.
bool black_box_from_env();
// The same from explicit paths (an empty path leaves that part out).
bool black_box_start(const std::string& script, const std::string& transcript, std::string* error = nullptr);
// Ends the mode: closes the transcript and removes the observer; the
// responder goes back to the test kit's.
void black_box_stop();
bool black_box_active() noexcept;

}  // namespace mxtest
