// cgrid: the grid that refuses editing.
#include "frame/cgrid.h"

BOOL cgrid::OnStartEditing(ROWCOL, ROWCOL) { return FALSE; }
