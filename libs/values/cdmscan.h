#pragma once
// Helpers shared by the scanners of the data-model kinds.
#include <cstdint>

namespace ckv::cdm::detail {

// The text after its leading blanks and tabs (a null text reads as "").
const char* scanstart(const char* text) noexcept;
// Stores the end position when the end pointer is not null.
void setend(char** end, const char* at) noexcept;
// Hex digits (after an optional "0x") as an address of the full pointer
// width, saturating at UINTPTR_MAX; end (may be null) after all the digits.
std::uintptr_t hexaddr(const char* p, const char** end) noexcept;
// The C library's strtol, radix 10, saturating at the 32-bit limits.
std::int32_t long32(const char* p, const char** end) noexcept;

}  // namespace ckv::cdm::detail
