#pragma once
// cprofile (user profile): fourteen integers of the section "PARTIAL" of
// "profile.txt" in the working folder, held by the global state for the
// run and loaded once after login. The query manager uses rstime (report
// queue interval) and qstime (query queue interval); the others are read
// and kept. The file is only read. A missing file, section or key leaves a
// value at 0 (after init).
#include <cstdint>

// The values, in the order they are read; each is also the key's name.
// clang-format off
#define MX_PROFILE_VALUES(X) \
    X(rstime)                \
    X(rssize)                \
    X(rslcount)              \
    X(qstime)                \
    X(qssize)                \
    X(qslcount)              \
    X(rdtime)                \
    X(rdsize)                \
    X(rdnopending)           \
    X(rdonrequest)           \
    X(odtime)                \
    X(odsize)                \
    X(odnopending)           \
    X(odonrequest)
// clang-format on

class cprofile {
public:
    static constexpr int kpath = 260;

    cprofile() noexcept = default;
    virtual ~cprofile() = default;

    // Section "PARTIAL", path "profile.txt" in the working folder (null:
    // the global state's), every value 0, then load. 0.
    int init(const char* workdir = nullptr) noexcept;
    // Reads each key with GetPrivateProfileIntA (default -1); -1 leaves the
    // value as it is. 0.
    int load() noexcept;

    // get<key>() answers the value, set<key>(v) stores it and answers the
    // object.
#define MX_PROFILE_ACCESS(name)                                 \
    std::int32_t get##name() const noexcept { return name##_; } \
    cprofile& set##name(std::int32_t v) noexcept {              \
        name##_ = v;                                            \
        return *this;                                           \
    }
    MX_PROFILE_VALUES(MX_PROFILE_ACCESS)
#undef MX_PROFILE_ACCESS

    const char* path() const noexcept { return path_; }
    const char* section() const noexcept { return section_; }

private:
    char path_[kpath] = {};
#define MX_PROFILE_FIELD(name) std::int32_t name##_ = 0;
    MX_PROFILE_VALUES(MX_PROFILE_FIELD)
#undef MX_PROFILE_FIELD
    char section_[200] = {};
};
