#pragma once
// savegridtemplate (save grid template): saving an expression page's grid as
// a user template on the server, for the page itself and for pages built on
// it that add a record of their own.
#include "idialog/cqtedialog.h"

// The grid's rows (at least one, at most ktplmax, no "|" in a field) as
// records "expression|header|unit|row" of the given type, preceded by head
// when it is neither null nor empty, written to "tmp.tpu" in the user
// folder and uploaded under the name the user picks from the server's
// listing. The upload's answer, 0 when the pick is cancelled, -1 after a
// message or when the listing cannot be fetched.
int savegridtemplate(cidialog::cqtedialog& page, const char* type, const char* head);
