#pragma once
// Numbers read from the first n characters of a text, with the C library's
// rules in the C locale. Each reads at most its work-area limit of
// characters (1999 for strnatof, 199 for the others), stops at the text's
// terminator, and saturates on overflow (the "long" readers at the 32-bit
// limits). Only decimal numbers are read ("inf", "nan" and hexadecimal
// forms give 0). A null text or n of 0 or below gives 0 (mtol: n below 0
// reads the whole text, still at most 199 characters).
#include <cstdint>

double strnatof(const char* s, int n) noexcept;
int strnatoi(const char* s, int n) noexcept;
std::int32_t strnatol(const char* s, int n) noexcept;
std::int32_t mtol(const char* s, int n) noexcept;
