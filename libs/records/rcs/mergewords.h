#pragma once
// Readers of the merge spec words, shared by the merge engine and the
// row/column merge.

namespace mergeparse {

// 1 when the text at p starts with the word w, not followed by a letter
// when w ends in one.
bool isword(const char* p, const char* w) noexcept;
// Skips blanks and tabs and reads a signed decimal number, saturated to
// 32 bits; 0 (p unmoved past the blanks) when no digit follows.
int number(const char*& p) noexcept;

}  // namespace mergeparse
