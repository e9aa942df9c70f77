#pragma once
// ctextrow (text row): the record cschema::textrec builds from texts, for
// many rows given in the same column elements. prepare() works out once what
// textrec works out on every call (the record's default image, and the
// type, modifiers and place of each element); fill() then builds one record
// from its texts exactly as textrec would, with its status.
//
// The object owns its copy of the elements' settings and of the default
// image (freed by the destructor or the next prepare). It points at the
// schema, which must outlive it and must not change between prepare and
// fill: prepare again after any change. Nothing throws; a failed prepare
// leaves an object whose fill refuses.
#include "recol/schema.h"
#include "types/ty.h"
#include "types/tymod.h"

namespace crecol {

class ctextrow {
public:
    ctextrow() noexcept = default;
    ~ctextrow();
    ctextrow(const ctextrow&) = delete;
    ctextrow& operator=(const ctextrow&) = delete;

    // The plan of textrec(buffer, length, n, pairs, texts, count). Answers 0,
    // or -1 where textrec refuses every call (no schema, no pairs, count <= 0,
    // the first pair's column unknown) and when memory runs out.
    int prepare(const cschema* schema, const colel_t* pairs, int count, int n) noexcept;
    // The record number of the first pair's column (-1 before a prepare that
    // answered 0) and the length textrec reports (0 then).
    int recno() const noexcept { return recno_; }
    int length() const noexcept { return len_; }
    // Builds the record of count texts (a null text reads as "") into buffer,
    // which holds length() bytes: the default image, then each element's text
    // scanned in pair order; stops at the first scan that answers non-zero
    // and answers that, as textrec does. -1 without a prepared plan.
    int fill(void* buffer, const char* const* texts) const noexcept;

private:
    struct element_t {
        ctymod::cty* ty;
        ctymod::cmawpm mod;
        int at;    // the element's offset in the record
        int text;  // its index in the texts
    };
    void clear() noexcept;

    element_t* els_ = nullptr;
    int nels_ = 0;
    char* image_ = nullptr;
    int len_ = 0;
    int recno_ = -1;
    bool ready_ = false;
};

}  // namespace crecol
