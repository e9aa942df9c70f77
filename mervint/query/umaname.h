#pragma once
// findumaname (find a name in a ".uma" file): whether a user-defined
// expression file names an expression (the Advanced Query page tests a new
// name against its expression-list files with it). Each non-empty line (up to
// 20000 characters) is walked one character at a time, blanks and tabs
// skipped, until "-Name" stands at the cursor; the braced value after it (at
// most 2000 characters) is compared with the name exactly, case included, and
// the rest of the line is not read.
//
// Mode 0 reads the file through the scrambled file stream (ceab), mode 1
// through the scrambling stream cfenc over the plain file; other modes,
// a null or empty name or path, and a file that cannot be read answer 0.
int findumaname(const char* name, const char* path, int mode) noexcept;
