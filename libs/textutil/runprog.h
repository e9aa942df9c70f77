#pragma once
// Starting another program from one command text: the program word (up to
// the first blank or tab, after leading blanks and tabs), then its
// arguments.

// Finds the program word as given, then with ".exe", then with ".bat"
// added (a batch file never runs here). A word with a '/' or '\' is used as
// given; a bare word is looked for in the program's own folder and along
// PATH, never in the current folder. The rest of the text, from the blank
// behind the word, is split into arguments at runs of blanks and tabs, a
// double-quoted stretch making one argument without its quotes (the way a
// C run time reads its command line); the program receives only these
// arguments behind its own path. No shell is involved and no descriptor but
// 0-2 is inherited.
//
// With the wait flag the call waits for the program to end, at most timeout_ms
// (negative: without limit; 0: not at all). A program that is left running
// is reaped when it ends. Returns 0 when the process was started, -1 when
// nothing was found or it could not start (the wait never changes that).
int runprog(const char* command, int wait, int timeout_ms) noexcept;
