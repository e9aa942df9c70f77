#pragma once
// nargs (the notifier's command line): the values the client's launcher
// passes as "key=value" program arguments, read by parseword one argument
// at a time (the framework has removed one leading "/" or "-"), then
// finishargs once. The first character picks the key ignoring case; the
// second is skipped whatever it is; one pair of enclosing double quotes is
// removed from the value. Text values longer than their limit are refused
// (the key keeps its default, with a log line), never cut: a cut value
// would name another folder or file.
//
// The proxy credential (p) is taken from descriptor 3 ("@fd:3"), from a
// private file of the runtime folder ("@file:<path>", read and deleted),
// or as the scrambled text itself; "_" means none. It stays scrambled in
// memory, at most 199 characters once unscrambled, and is never logged.
#include <string>

namespace notify {

struct nargs {
    static constexpr int kpathmax = 1999;  // t, l, u, w, c, i, o
    static constexpr int knamemax = 19;    // d, f, q

    std::string t, l, u, w, c, i, d, f, q;
    long g = 300, h = 30, m = 5000;  // seconds, seconds, bytes per second
    int v = 1, n = 0;
    std::string p;        // as given, until finishargs
    std::string cred;     // scrambled "user:password"; "" for none
    std::string logpath;  // the debug log opened by o, or ""
};

// The process-wide values.
nargs& cmdargs() noexcept;

// Reads one argument into a. Answers 1 when it set a key, 0 otherwise (an
// unknown key, an empty word or a refused value). The key o opens the
// debug log at once: a log file that cannot be created shows the message
// through the UI table's message box and the run goes on.
int parseword(nargs& a, const char* word);

// After every argument: g or h of 0 or less take 300 and 30 (a run without
// time limits could hold the single-instance lock for ever), and p is
// resolved into cred. Answers 0, or -1 when p named a source that failed
// (cred stays empty).
int finishargs(nargs& a);

// The credential source p names: "_", "@fd:3", "@file:<path>" or the
// scrambled text. The file must be a regular file (not a link) owned by
// the user, mode 0600, directly in runtimedir; it is deleted after the
// read. Answers 0 with the scrambled text in out (cut to 199 characters
// once unscrambled), or -1.
int readcredential(const std::string& p, const std::string& runtimedir, std::string& out);

// The folder "@file:" credentials must lie in: the platform's runtime
// folder, or the private cache folder the single-instance locks use.
std::string credentialdir();

}  // namespace notify
