#pragma once
// outlaunch (notifier launcher): starts the installed notifier (the global
// state's notifierexe, beside the client; nothing is written out or
// copied) without waiting for it. Each item travels as one element of the
// argument vector, so folders with blanks and server values stay whole:
//   t=<temporary folder> l=<login id> u=<user id> w=<worker>
//   c=<profile> d=<alert seconds> i=<settings file> n=<0/1> f=<progfile>
//   q=<pendstat> m=<minimum rate> g=<seconds> h=<seconds> v=<0/1> p=<...>
//   [o=<user folder>, only while the debug log is open]
// The proxy credential never appears in an argument or the debug log: it
// goes scrambled on a pipe at descriptor 3 (p=@fd:3), or where no pipe can
// be made in a 0600 file of the runtime folder (p=@file:<path>, deleted by
// the notifier); an empty credential is p="_". UI thread only.
#include <string>
#include <vector>

namespace outlaunch {

// What the launcher passes besides the credential.
struct items {
    std::string t, l, u, w, c, d, i;
    int n = 0;
    std::string f, q;
    long m = 0, g = 0, h = 0;
    int v = 0;
    std::string o;  // "" leaves o= out
};

// The argument vector: program, then the items in order with p=<pvalue>.
std::vector<std::string> argv(const std::string& program, const items& it, const std::string& pvalue);

// The items of the client: folders and names from the global state, the
// session record, the downloader's profile and the settings; n given.
items clientitems(int n);

// Starts program with the items and the scrambled credential. 0 started;
// -1 when the program is missing (one debug line), the credential cannot
// be handed over, or the start fails.
int start(const std::string& program, const items& it, const char* credential);

}  // namespace outlaunch
