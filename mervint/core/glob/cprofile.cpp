// The user profile: fourteen integers read from "profile.txt".
#include "core/cprofile.h"

#include "core/cglob.h"
#include "core/glob/parts.h"
#include "textutil/strings.h"
#include "win32/ini.h"

int cprofile::init(const char* workdir) noexcept {
    strncpyz(section_, "PARTIAL");
    joinpath(path_, workdir ? workdir : glob.workdir, "profile.txt");
#define MX_PROFILE_ZERO(name) name##_ = 0;
    MX_PROFILE_VALUES(MX_PROFILE_ZERO)
#undef MX_PROFILE_ZERO
    return load();
}

int cprofile::load() noexcept {
    // A stored -1 reads as the default -1 and leaves the value too.
#define MX_PROFILE_LOAD(name)                                                                  \
    {                                                                                          \
        auto v = static_cast<std::int32_t>(GetPrivateProfileIntA(section_, #name, -1, path_)); \
        if (v != -1) name##_ = v;                                                              \
    }
    MX_PROFILE_VALUES(MX_PROFILE_LOAD)
#undef MX_PROFILE_LOAD
    return 0;
}
