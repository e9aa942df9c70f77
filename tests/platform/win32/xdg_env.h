#pragma once
// Points the XDG folders at a fresh temporary folder for one test and puts
// the old values back afterwards, so nothing touches the real home.
#include <cstdlib>
#include <string>

#include "tempdir.h"

namespace mxtest {

class XdgEnv {
public:
    XdgEnv() {
        for (const char* v : kVars) {
            const char* old = std::getenv(v);
            saved_[index(v)] = old ? old : "";
            had_[index(v)] = old != nullptr;
        }
        setenv("XDG_CONFIG_HOME", (dir_.path() + "/config").c_str(), 1);
        setenv("XDG_CACHE_HOME", (dir_.path() + "/cache").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir_.path() + "/run").c_str(), 1);
    }
    ~XdgEnv() {
        for (const char* v : kVars) {
            if (had_[index(v)]) setenv(v, saved_[index(v)].c_str(), 1);
            else unsetenv(v);
        }
    }
    const TempDir& dir() const { return dir_; }

private:
    static constexpr const char* kVars[3] = {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"};
    static int index(const char* v) {
        for (int i = 0; i < 3; ++i)
            if (kVars[i] == v) return i;
        return 0;
    }
    TempDir dir_;
    std::string saved_[3];
    bool had_[3] = {};
};

}  // namespace mxtest
