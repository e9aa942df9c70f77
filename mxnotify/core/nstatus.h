#pragma once
// nstatus (the status files): what one successful check leaves in the work
// folder t for the client's ticker and launcher. With Q queued commands, P
// the processing flag and N new outputs:
// - Q > 0, N > 0 or P = 1: "noqtask" deleted; the page (named by q)
//   written anew when Q > 0 or P = 1, else deleted; the marker (named by f)
//   made anew, empty, when N > 0, else deleted;
// - otherwise the marker and the page deleted and "noqtask" made, empty.
// The page is written under a temporary name and renamed, so the ticker
// never reads half a page. A file that cannot be written is skipped
// silently. f and q must be plain names of 1-19 characters, different from
// each other and from "noqtask": a bad name leaves that file alone.
#include <string>

namespace notify {

// 1 when name may be the marker's or the page's name.
int statusname(const std::string& name);
// The page's exact text for Q and P.
std::string statuspage(int queued, int processing);
// Writes or removes the three files in folder t.
void writestatus(const std::string& t, const std::string& f, const std::string& q, int queued, int processing,
                 int newoutputs);

}  // namespace notify
