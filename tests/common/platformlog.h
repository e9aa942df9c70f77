#pragma once
// The platform layer's log lines (win32::set_log_hook) kept for a test to
// read. Header only: a suite that uses it links plat_win32. There is one
// hook per process, so one keeper: start clears the kept lines and takes
// the hook, stop hands it back (no hook: lines are dropped).
#include <string>
#include <vector>

#include "win32/log.h"

namespace mxtest {

class PlatformLog {
public:
    static void start() {
        store().clear();
        win32::set_log_hook(&keep);
    }
    static void stop() { win32::set_log_hook(nullptr); }
    // The lines logged since start, oldest first.
    static const std::vector<std::string>& lines() { return store(); }

private:
    static std::vector<std::string>& store() {
        static std::vector<std::string> kept;
        return kept;
    }
    static void keep(const char* line) { store().push_back(line ? line : ""); }
};

}  // namespace mxtest
