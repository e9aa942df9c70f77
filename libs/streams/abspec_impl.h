#pragma once
// Internal: the parser with the offset of the path within the text.
#include <cstddef>

#include "streams/abspec.h"

int abspecparse_at(abspec* rec, const char* text, std::size_t* pathat) noexcept;
