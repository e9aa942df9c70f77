#pragma once
// Argument specs of built-in functions: three parts (required,
// optional, repeating group), one letter per argument ("v" a value, "b" a
// block, "s" a subroutine block).
//  - "vv.v" 2 or 3 arguments; "v..v" 1 or more; "b..vvvv" 1, 5, 9, ...;
//    "vvvvvvvvvv[vv]" 10 to 12; ".." none; "..vv" 0 to 2; ".v." exactly 1.
namespace cev {

// Size of the work area of the wrappers that take a spec text.
inline constexpr int kSfoeWork = 200;

// Splits spec into parts[3] with lens[3], copied (each terminated) into the
// work area; a part that does not fit is cut. 0, or -1 for no work area.
int sfoesplit(const char* parts[3], int lens[3], char* work, int worksize, const char* spec) noexcept;
// Letter of argument position i, or -1.
int sfoekindat(const char* const parts[3], const int lens[3], int i) noexcept;
int sfoekind(const char* spec, int i) noexcept;
// 0 when count arguments are accepted, else -1.
int sfoeaccepts(const int lens[3], int count) noexcept;
int sfoeaccept(const char* spec, int count) noexcept;

}  // namespace cev
