#pragma once
// Test view units made through the registries, and the order in which the
// registering files' creator objects were made.
#include <string>
#include <vector>

#include "core/rtc.h"

namespace rtctest {

// Names in the order their creator objects were constructed.
std::vector<std::string>& made();
// Records name; answers 0 (defined after each creator object).
int note(const char* name);

// A unit whose create answers the code its args name ("7" fails with 7).
struct unit : cvu::cv {
    static inline int live = 0;
    static inline int releases = 0;
    std::string args;
    bool created = false;
    unit() { ++live; }
    ~unit() override { --live; }
    int create(CWnd*, const char* a) {
        args = a ? a : "";
        created = args != "7";
        return created ? 0 : 7;
    }
    int release() noexcept override { return ++releases, 0; }
};
struct otherunit : unit {};

}  // namespace rtctest
