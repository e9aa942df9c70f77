/*
 * Starts programs with posix_spawn and gives them Windows-style process handles that can be waited
 * on, asked for an exit code and killed. CreateProcessA splits the command line, lets app replace
 * the first word and hands the list to spawn, which finds the file with find_program and wraps the
 * new pid in a process_object. Waits and exit-code queries both go through poll_end, which reaps
 * the child once and keeps its status in the object. The object's lock orders that against
 * TerminateProcess on another thread.
 */
#include "win32/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

#include "win32/handles.h"
#include "win32/lasterror.h"
#include "win32/module.h"
#include "win32/mutex.h"
#include "win32/path.h"

extern char** environ;

namespace win32 {
namespace {

// An unreaped child keeps its pid number reserved, so the pid may be signalled or waited for only
// while ended is false. A pidfd of -1 means that waits fall back to short sleeps.
struct process_object : kobject {
    pid_t pid = -1;
    int pidfd = -1;
    bool ended = false;
    DWORD code = 0;
    bool terminated = false;
    DWORD term_code = 0;
    std::mutex lock;

    ~process_object() override {
        if (pidfd >= 0) ::close(pidfd);
        if (!ended && pid > 0) {
            // Nobody waits for it any more: reap it when it ends, so no
            // zombie stays behind.
            pid_t p = pid;
            std::thread([p] {
                int st;
                while (::waitpid(p, &st, 0) < 0 && errno == EINTR) {}
            }).detach();
        }
    }

    // Collects the exit status without blocking; true when ended.
    bool poll_end() {
        // waitpid hands out the status only once. Of two threads polling together, the later one
        // must find ended set and use the stored code.
        std::lock_guard<std::mutex> g(lock);
        if (ended) return true;
        int st = 0;
        pid_t r = ::waitpid(pid, &st, WNOHANG);
        if (r != pid) return false;
        ended = true;
        // The code given to TerminateProcess wins over the wait status, which would show SIGKILL
        // as 128 + 9 = 137.
        if (terminated)
            code = term_code;
        else if (WIFEXITED(st))
            code = static_cast<DWORD>(WEXITSTATUS(st));
        else if (WIFSIGNALED(st))
            code = static_cast<DWORD>(128 + WTERMSIG(st));
        return true;
    }
};

// Carries no state; it only gives CreateProcessA an object to put behind hThread.
struct thread_object : kobject {};

std::int64_t now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);  // waits need the real clock, never the test clock
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool ends_with_ci(const std::string& s, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    return s.size() >= n && name_ieq(s.c_str() + s.size() - n, suffix);
}

// access alone would accept a folder, whose execute bit means search permission, hence the check
// for a regular file.
bool runnable(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

// name, then name without ".exe"
bool try_candidates(const std::string& base, std::string* out) {
    std::string hp = hostpath(base);
    if (!hp.empty() && runnable(hp)) {
        *out = hp;
        return true;
    }
    if (ends_with_ci(base, ".exe")) {
        hp = hostpath(base.substr(0, base.size() - 4));
        if (!hp.empty() && runnable(hp)) {
            *out = hp;
            return true;
        }
    }
    return false;
}

}  // namespace

// A null command line gives an empty list, an empty one gives a single empty argv[0].
// CreateProcessA refuses both unless app names the program.
std::vector<std::string> split_command_line(const char* cmd) {
    std::vector<std::string> out;
    if (!cmd) return out;
    const char* p = cmd;
    // argv[0]: inside quotes, or up to the first blank; no escapes.
    std::string first;
    if (*p == '"') {
        ++p;
        while (*p && *p != '"') first.push_back(*p++);
        if (*p == '"') ++p;
    } else {
        while (*p && *p != ' ' && *p != '\t') first.push_back(*p++);
    }
    out.push_back(first);
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        std::string arg;
        bool quoted = false;
        while (*p) {
            if (!quoted && (*p == ' ' || *p == '\t')) break;
            if (*p == '\\') {
                std::size_t n = 0;
                while (*p == '\\') {
                    ++n;
                    ++p;
                }
                // Backslashes are escapes only in front of a quote. Three and a quote (n = 3) give
                // one backslash and a literal quote. Two and a quote (n = 2) give one backslash,
                // and the quote stays unread for the next round to treat as a plain one. In a\b
                // the backslash is kept as it is.
                if (*p == '"') {
                    arg.append(n / 2, '\\');
                    if (n % 2) {
                        arg.push_back('"');
                        ++p;
                    }
                } else {
                    arg.append(n, '\\');
                }
                continue;
            }
            if (*p == '"') {
                if (quoted && p[1] == '"') {  // "" inside quotes: a literal quote
                    arg.push_back('"');
                    p += 2;
                    continue;
                }
                // A quote does not end the argument: a" b"c is the one argument "a bc", and a lone
                // "" gives an empty argument.
                quoted = !quoted;
                ++p;
                continue;
            }
            arg.push_back(*p++);
        }
        out.push_back(arg);
    }
    return out;
}

std::string find_program(const char* name) {
    std::string text;
    if (!name || !hostpath_text(name, &text) || text.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::string();
    }
    if (ends_with_ci(text, ".bat") || ends_with_ci(text, ".cmd")) {
        // Batch files need a command interpreter: never run here.
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return std::string();
    }
    std::string found;
    // A name with a folder in it is tried only where it points; the program's own folder and PATH
    // serve bare names alone.
    if (text.find('/') != std::string::npos) {
        if (try_candidates(text, &found)) return found;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::string();
    }
    std::vector<std::string> dirs;
    std::string self = module_path();
    if (!self.empty()) dirs.push_back(self.substr(0, self.find_last_of('/')));
    if (const char* path = std::getenv("PATH")) {
        std::string all = path;
        std::string::size_type b = 0;
        while (b <= all.size()) {
            std::string::size_type e = all.find(':', b);
            if (e == std::string::npos) e = all.size();
            // Empty entries, which a shell would read as the working folder, are skipped:
            // "/bin::/usr/bin" adds two folders.
            if (e > b) dirs.push_back(all.substr(b, e - b));
            b = e + 1;
        }
    }
    for (const std::string& d : dirs)
        if (try_candidates(d + "/" + text, &found)) return found;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::string();
}

HANDLE spawn(const std::vector<std::string>& argv, const spawn_options& opt) {
    if (argv.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string prog = find_program(argv[0].c_str());
    if (prog.empty()) return nullptr;
    std::string cwd;
    if (!opt.cwd.empty()) {
        cwd = hostpath(opt.cwd);
        struct stat st;
        if (cwd.empty() || ::stat(cwd.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            SetLastError(ERROR_DIRECTORY);
            return nullptr;
        }
    }

    posix_spawn_file_actions_t fa;
    posix_spawnattr_t at;
    posix_spawn_file_actions_init(&fa);
    posix_spawnattr_init(&at);
    // Descriptors to hand over are first copied high (close-on-exec), so no
    // target number can clash with a source; dup2 onto the target clears
    // close-on-exec in the child.
    std::vector<int> temps;
    // Highest descriptor number the child keeps; it starts at 2 so that the standard three survive
    // the closing below.
    int top = 2;
    bool ok = true;
    for (const auto& [child, parent] : opt.fds) {
        int t = ::fcntl(parent, F_DUPFD_CLOEXEC, 64);
        if (t < 0 || child < 0) {
            ok = false;
            break;
        }
        temps.push_back(t);
        posix_spawn_file_actions_adddup2(&fa, t, child);
        top = std::max(top, child);
    }
    // File actions run in the order they were added, so the closing must come after the dup2 calls
    // that still need the copies. With a single target 5, top is 5: 3 and 4 are closed one by one,
    // 5 stays, and closefrom takes everything from 6 up, the high copies included.
    for (int fd = 3; fd <= top; ++fd) {
        bool kept =
            std::any_of(opt.fds.begin(), opt.fds.end(), [fd](const auto& p) { return p.first == fd; });
        if (!kept) posix_spawn_file_actions_addclose(&fa, fd);
    }
    posix_spawn_file_actions_addclosefrom_np(&fa, top + 1);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());

    // A blocked signal mask and ignored signals both survive exec. The child therefore gets an
    // empty mask and default handling for the signals listed below, whatever this process has set
    // for itself.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (opt.new_session) flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&at, flags);
    sigset_t none, deflt;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&at, &none);
    sigemptyset(&deflt);
    for (int s : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM})
        sigaddset(&deflt, s);
    posix_spawnattr_setsigdefault(&at, &deflt);

    // The pointers lead into argv's own strings, so argv must stay unchanged until posix_spawn
    // returns. The child sees argv[0] as the caller wrote it, while prog is the file actually run.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns its error number instead of setting errno. A failed descriptor copy is
    // reported as EBADF through the same path, so the cleanup below runs in either case.
    int rc = ok ? posix_spawn(&pid, prog.c_str(), &fa, &at, args.data(), environ) : EBADF;
    posix_spawn_file_actions_destroy(&fa);
    posix_spawnattr_destroy(&at);
    for (int t : temps) ::close(t);
    if (rc != 0) {
        SetLastError(error_from_errno(rc));
        return nullptr;
    }
    auto obj = std::make_shared<process_object>();
    obj->pid = pid;
#ifdef SYS_pidfd_open
    // The child has not been reaped yet, so pid still names it even if it has already ended. On
    // failure pidfd becomes -1.
    obj->pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (obj->pidfd >= 0) ::fcntl(obj->pidfd, F_SETFD, FD_CLOEXEC);
#endif
    HANDLE h = handle_new(obj);
    if (!h) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return h;
}

}  // namespace win32

BOOL CreateProcessA(LPCSTR app, LPSTR cmdline, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL, DWORD,
                    LPVOID, LPCSTR cwd, LPSTARTUPINFOA, LPPROCESS_INFORMATION pi) {
    std::vector<std::string> argv = win32::split_command_line(cmdline);
    // app takes the place of the first word, and the remaining words stay as arguments. Without a
    // command line, app becomes the only argument.
    if (app && app[0]) {
        if (argv.empty()) argv.push_back(app);
        argv[0] = app;
    }
    if (argv.empty() || argv[0].empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    win32::spawn_options opt;
    if (cwd) opt.cwd = cwd;
    HANDLE h = win32::spawn(argv, opt);
    if (!h) return FALSE;
    // The caller wants no handle, so it is given up at once; the destructor of process_object is
    // what later reaps a child that is still running.
    if (!pi) {
        CloseHandle(h);
        return TRUE;
    }
    pi->hProcess = h;
    pi->hThread = win32::handle_new(std::make_shared<win32::thread_object>());
    pi->dwProcessId = GetProcessId(h);
    // On Linux the main thread's id equals the process id, so the same number serves for both.
    pi->dwThreadId = pi->dwProcessId;
    return TRUE;
}

// With ms == 0 the state is checked once and WAIT_TIMEOUT follows if the child still runs. A mutex
// answers at once, as CreateMutexA has already taken its lock.
DWORD WaitForSingleObject(HANDLE h, DWORD ms) {
    if (win32::mutex_held(h)) return WAIT_OBJECT_0;
    auto p = win32::handle_as<win32::process_object>(h);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    // The sum is made in 64 bits, so a large ms cannot wrap; -1 marks a wait without end.
    std::int64_t deadline = ms == INFINITE ? -1 : win32::now_ms() + ms;
    for (;;) {
        if (p->poll_end()) return WAIT_OBJECT_0;
        // An endless wait goes round in slices of at most a second, each followed by a new
        // poll_end.
        std::int64_t left = deadline < 0 ? 1000 : deadline - win32::now_ms();
        if (left <= 0) return WAIT_TIMEOUT;
        if (p->pidfd >= 0) {
            pollfd pf{p->pidfd, POLLIN, 0};
            ::poll(&pf, 1, static_cast<int>(std::min<std::int64_t>(left, 1000)));
        } else {
            // Without a pidfd there is nothing to sleep on, so the child is polled every 5 ms, or
            // sooner when less time is left.
            timespec ts{0, static_cast<long>(std::min<std::int64_t>(left, 5)) * 1000000L};
            nanosleep(&ts, nullptr);
        }
    }
}

// Never blocks. A null code pointer is answered with ERROR_INVALID_HANDLE, just like a bad handle.
BOOL GetExitCodeProcess(HANDLE h, LPDWORD code) {
    auto p = win32::handle_as<win32::process_object>(h);
    if (!p || !code) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *code = p->poll_end() ? p->code : STILL_ACTIVE;
    return TRUE;
}

BOOL TerminateProcess(HANDLE h, UINT code) {
    auto p = win32::handle_as<win32::process_object>(h);
    if (!p) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> g(p->lock);
        // Once the child is reaped its pid may belong to another process, so no signal may be sent
        // any more.
        if (p->ended) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // Noted before the kill, so that a thread whose poll_end reaps the child right after the
        // signal already finds the requested code.
        p->terminated = true;
        p->term_code = code;
    }
    return ::kill(p->pid, SIGKILL) == 0 ? TRUE : win32::fail_errno();
}

DWORD GetProcessId(HANDLE h) {
    auto p = win32::handle_as<win32::process_object>(h);
    return p ? static_cast<DWORD>(p->pid) : 0;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }
