#pragma once
// qdesc (command descriptions): the process-wide description mode of the
// batch planner. While on, every recall of a command into a query dialog
// also appends an English description of the command's common options at
// the write position and moves the position past it. The text holds at
// most ktextsize-1 characters: a phrase that does not fit is cut there.
// UI thread only.
namespace qdesc {

inline constexpr int ktextsize = 80000;

extern int on;                // the mode
extern char text[ktextsize];  // the description text
extern int pos;               // the write position in text

// Switches the mode on with an empty text, or off (the text is kept).
void start() noexcept;
void stop() noexcept;
// Appends s at pos (cut at the end of the text); the characters written.
int append(const char* s) noexcept;

}  // namespace qdesc

// Other names of the description mode.
namespace describemode = qdesc;
namespace querydesc = qdesc;
namespace meaningmode = qdesc;
