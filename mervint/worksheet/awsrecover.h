#pragma once
// wsrecover (keeping unsaved worksheets): a modified sheet is written to a
// recovery file "<user folder>\awsrecovery\<stamp>-<ticket>.aws" (the
// worksheet file format; stamp the worksheet view's creation time
// "yyyymmdd-hhmmss", ticket the sheet's unit ticket) so that neither the
// end of the client, an expired session nor a crash loses more than the
// last few minutes of work:
//   - the worksheet view's timer writes every sheet changed since its last
//     write (keepchanged);
//   - a modified sheet released by anything but the user's deletion writes
//     its file as it goes (casgrid::release);
//   - saving, clearing or deleting a sheet deletes its file (discard).
// Writing shows nothing and needs no window: the worksheet writer without
// its progress window, into a temporary file renamed over the target, in
// a folder private to the user (0700). At the next start the worksheet
// view offers the files (casview::offerrecovered). Without a user folder
// nothing is written or offered. UI thread only.
#include <ctime>
#include <string>
#include <vector>

class casgrid;

namespace wsrecover {

// The recovery folder ("" without a user folder).
std::string folder();
// The stamp of this run's files, from the worksheet view's creation time.
void setstamp(std::time_t when);
const char* stamp() noexcept;
// The recovery file of g ("" without a user folder).
std::string fileof(const casgrid* g);
// Writes g's recovery file; the change count is then kept. 0, or -1 (no
// user folder, the folder or file could not be written: any old file
// stays as it was).
int keep(casgrid* g);
// Deletes g's recovery file, if any.
void discard(const casgrid* g);
// keep for every sheet changed since its last write; the files written.
int keepchanged();
// The ".aws" files of the folder not of this run (full paths, sorted).
std::vector<std::string> pending();

}  // namespace wsrecover
