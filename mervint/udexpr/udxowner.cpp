// udxowner: the base name test of the import dialog's owner.
#include "udexpr/udxowner.h"

#include "query/umaname.h"

int cimpexpowner::ismakername(const char* name) { return findumaname(name, getmakerfile(), 1); }
