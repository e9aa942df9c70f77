#pragma once
// ncount (the queue files' counts): records between the lines "SOCU" and
// "EOCU" of the four queue files, read through the record form reader
// (queue/cmdform.h). A file that is missing or cannot be opened counts 0.
namespace notify {

// The bracketed field after the option keyword (exact case) in text,
// copied into value (at most size-1 characters): blanks and tabs are
// skipped at each place, elsewhere the cursor moves on by one character.
// 0 when found, -1 when not (value unchanged).
int getoutdata(char* value, int size, const char* text, const char* option);

// Records with status "OK" (any case), no error message and a "cmdwork"
// line whose "-outdata" field is not empty; each record counts once.
int countnewoutputs(const char* path);

// Records with status "IN_QUEUE" (any case); a record "PROCESSING" sets
// *processing to 1 (never back to 0).
int countqueued(int* processing, const char* path);

}  // namespace notify
