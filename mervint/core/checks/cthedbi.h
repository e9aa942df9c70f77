#pragma once
// cthedbi (the client's expression database interface): the names of the
// database are the columns of the vocabulary schema that the global state
// loads at start-up (cglob::dbschema). cglob::compileexpr makes one on its
// stack for each compile. Only the name lookup is its own; the other
// operations and the tag ("ev.dbi") are the base's, each answering -1.
// Reads glob on the UI thread; holds nothing.
#include "expr/cdbi.h"

class cthedbi : public cev::cdbi {
public:
    cthedbi() noexcept = default;
    ~cthedbi() override = default;
    // The column number of name in glob.dbschema; -1 for a null or empty
    // name, while the schema is not loaded (glob.vocabloaded 0), or when
    // the schema has no such column.
    int findname(const char* name) noexcept;
    int colnum(const char* name) noexcept override { return findname(name); }
};
