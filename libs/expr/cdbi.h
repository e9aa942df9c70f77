#pragma once
// The host data interface: column numbers for the compiler and column
// values for the machine (opcodes gcol and scol). The base class answers
// -1 ("not handled") everywhere; hosts derive from it.
#include "values/kv.h"

namespace cev {

class cdbi {
public:
    cdbi() noexcept = default;
    // Column number of a name, or -1.
    virtual int colnum(const char* name) noexcept;
    // No caller; -1 here.
    virtual int query(void* arg) noexcept;
    // Fills the value with column col; 0, or -1 with the value untouched.
    virtual int getcol(ckv::kv_t* value, int col) noexcept;
    // Takes the value as column col; 0, or -1.
    virtual int setcol(int col, const ckv::kv_t* value) noexcept;
    virtual ~cdbi() = default;
    // Writes the interface's tag ("ev.dbi" here) into buf (size bytes); buf.
    virtual char* tag(char* buf, int size, const char* style) const noexcept;
};

// The int in upper-case hexadecimal, "^null" for 0, "null" for no pointer;
// buf holds 16 bytes. Returns buf.
char* hexvis(char* buf, const int* value) noexcept;

}  // namespace cev
