#pragma once
// Points the XDG folders at a fresh temporary folder for one test and puts
// the old values back afterwards, so nothing touches the real home.
#include <string>

#include "envvar.h"
#include "tempdir.h"

namespace mxtest {

class XdgEnv {
public:
    XdgEnv() = default;
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
    EnvVar config_{"XDG_CONFIG_HOME", (dir_.path() + "/config").c_str()};
    EnvVar cache_{"XDG_CACHE_HOME", (dir_.path() + "/cache").c_str()};
    EnvVar runtime_{"XDG_RUNTIME_DIR", (dir_.path() + "/run").c_str()};
};

}  // namespace mxtest
