#pragma once
// mxtest::flock_waiter: the proof that a thread or program waits for an
// flock another holds, taken from the kernel's own list of locks
// (/proc/locks writes a request that waits as "N: -> FLOCK ... INODE"), so
// a lock test asserts on the waiting itself instead of sleeping and hoping
// the other side has come that far. Header-only; Linux.
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace mxtest {

// True once some request waits for the flock of the file at path; false
// when gone() says the waiting side has finished instead (it never waited:
// the lock did not hold it), when the file cannot be looked at, or when
// limit passes first.
inline bool flock_waiter(const std::string& path, const std::function<bool()>& gone,
                         std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // The device and inode as the list writes them: "MAJ:MIN:INODE".
    const std::string inode = ":" + std::to_string(static_cast<unsigned long long>(st.st_ino)) + " ";
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream locks("/proc/locks");
        for (std::string line; std::getline(locks, line);)
            if (line.find(" -> FLOCK ") != std::string::npos && line.find(inode) != std::string::npos)
                return true;
        if (gone()) return false;
        std::this_thread::yield();
    }
    return false;
}

}  // namespace mxtest
