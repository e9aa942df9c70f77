#pragma once
// democompute::holds: the condition of a query's Advanced Query page
// ("-expr{sales > 1000 & abs(pat) > 0}") over one company's values. It
// reads numbers, names (their values through the caller's lookup),
// + - * /, the comparisons > < >= <= = == <> !=, & | (and "and", "or"),
// ! (and "not"), parentheses and abs(). A value that is not a number (NA)
// makes every comparison with it false. Nothing throws.
#include <functional>
#include <string>

namespace democompute {

// The value of a name; known false when the name is none the query has.
using lookup = std::function<double(const std::string& name, bool* known)>;

// 1 when the condition holds, 0 when not; -1 when the text does not read
// or names an unknown value (error takes why).
int holds(const std::string& text, const lookup& value, std::string* error);

// The value of an expression of the same language (a comparison reads as 1
// or 0): NaN when a value it uses is NA or it divides by zero; false when
// the text does not read or names an unknown value (error takes why).
bool evaluate(const std::string& text, const lookup& value, double* out, std::string* error);

}  // namespace democompute
