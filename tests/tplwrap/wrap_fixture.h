#pragma once
// What the wrapper suites share: the office fixture (private XDG folders,
// Documents too), the applications switched off for one test, and a save
// that fails half-way.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>

#include "office/office.h"
#include "office_fixture.h"

namespace wraptest {

// The applications are "not installed" while this lives.
struct Unavailable {
    Unavailable() { office::set_unavailable_for_tests(true); }
    ~Unavailable() { office::set_unavailable_for_tests(false); }
};

// Runs fn while files may not grow past 2 KiB, well below any workbook or
// document: every save fails while writing, whoever runs the test.
inline void with_tiny_files(const std::function<void()>& fn) {
    struct rlimit old_limit;
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    auto* old_handler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    small.rlim_cur = 2048;
    ::setrlimit(RLIMIT_FSIZE, &small);
    fn();
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    ::signal(SIGXFSZ, old_handler);
}

inline bool exists(const std::string& p) {
    struct ::stat st;
    return ::stat(p.c_str(), &st) == 0;
}

}  // namespace wraptest
