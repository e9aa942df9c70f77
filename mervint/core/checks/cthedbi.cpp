// cthedbi: database names through the loaded vocabulary schema.
#include "core/checks/cthedbi.h"

#include "core/cglob.h"

int cthedbi::findname(const char* name) noexcept {
    if (!name || !*name || glob.vocabloaded != 1) return -1;
    const int col = glob.dbschema.findcol(name);
    return col < 0 ? -1 : col;
}
