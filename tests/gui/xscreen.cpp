// XScreen: Xvfb started and stopped, the tools run with its display.
#include "xscreen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

// Runs a private X server as a child process and drives it with command line tools. The
// constructor spawns Xvfb and reads the display number it reports through a pipe. From then on
// clicks, keys, text and screen grabs each become an argument list for tool, which spawns the
// program with DISPLAY set, collects its output and waits for its end. Without a running server
// tool refuses at once. The latest failure text stays in why_, which a later success does not
// clear.
extern char** environ;

namespace gui {

namespace {

// The process's environment with DISPLAY set to display ("" leaves it out).
std::vector<std::string> environment(const std::string& display) {
    std::vector<std::string> env;
    // The prefix holds the equals sign, so a variable such as DISPLAYS is kept; an inherited
    // DISPLAY is dropped, which keeps the name from standing in the list twice.
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("DISPLAY=", 0) != 0) env.emplace_back(*e);
    if (!display.empty()) env.push_back("DISPLAY=" + display);
    return env;
}

// The result points into words, so words must outlive the spawn call and stay unchanged until
// then. The closing null is the end mark posix_spawnp looks for.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> out;
    for (std::string& w : words) out.push_back(w.data());
    out.push_back(nullptr);
    return out;
}

bool on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        // An empty entry is skipped, not taken as the current directory: "/a::/b" tries only /a
        // and /b.
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

}  // namespace

bool tools_present(std::string* missing) {
    std::string none;
    for (const char* t : {"Xvfb", "xdotool", "import"})
        if (!on_path(t)) none += std::string(none.empty() ? "" : ", ") + t;
    if (missing) *missing = none;
    return none.empty();
}

// *skip, not the pointer, tells whether the screen can be used: a server that did not start still
// comes back as an object. skip must not be null.
std::unique_ptr<XScreen> open_screen(int width, int height, std::string* skip) {
    std::string missing;
    if (!tools_present(&missing)) {
        *skip = "missing " + missing + " (scripts/setup installs them)";
        return nullptr;
    }
    auto screen = std::make_unique<XScreen>(width, height);
    if (!screen->ok()) *skip = screen->why();
    return screen;
}

XScreen::XScreen(int width, int height) : width_(width), height_(height) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        why_ = "no pipe";
        return;
    }
    // The write end stays open in Xvfb only: it writes its display number
    // there once it takes connections.
    ::fcntl(fds[1], F_SETFD, 0);
    std::vector<std::string> argv = {
        "Xvfb",      "-displayfd", std::to_string(fds[1]),
        "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
        "-nolisten", "tcp",        "-noreset"};
    std::vector<std::string> env = environment("");
    std::vector<char*> args = pointers(argv), envp = pointers(env);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, "Xvfb", &fa, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    // posix_spawnp returns its error number instead of setting errno, so the text comes from rc.
    if (rc != 0) {
        ::close(fds[0]);
        why_ = std::string("Xvfb could not start: ") + std::strerror(rc);
        return;
    }
    // Set before the display is known, so the destructor also ends a server that never names one.
    pid_ = pid;
    std::string number;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // A poll that times out or is interrupted just tries again until the 30 seconds are over. As
    // the parent closed its write end, a read of 0 means that Xvfb closed its own, for instance by
    // exiting.
    while (std::chrono::steady_clock::now() < limit) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        char buf[32];
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<std::size_t>(n));
        // The number may come in pieces, and only the newline shows it is complete: "1" and then
        // "2\n" make display 12.
        if (number.find('\n') != std::string::npos) break;
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        why_ = "Xvfb named no display";
        return;
    }
    display_ = ":" + number;
}

XScreen::~XScreen() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool XScreen::tool(const std::vector<std::string>& argv_in, std::string* out) {
    if (!ok()) return why_ = "no X server", false;
    std::vector<std::string> argv = argv_in;
    std::vector<std::string> env = environment(display_);
    std::vector<char*> args = pointers(argv), envp = pointers(env);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return why_ = "no pipe", false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return why_ = argv[0] + " could not start", false;
    }
    std::string got;
    char buf[65536];
    // The output is read to its end before waitpid: a tool that fills the pipe would otherwise
    // block on its write and never exit.
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        got.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The caller gets the output even when the tool ended with an error.
    if (out) *out = std::move(got);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return why_ = argv[0] + " failed", false;
    return true;
}

bool XScreen::click(int x, int y) {
    return tool({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "1"});
}

bool XScreen::clicks(int x, int y, int button, int times) {
    return tool({"xdotool", "mousemove", "--sync", std::to_string(x), std::to_string(y), "click", "--repeat",
                 std::to_string(times), "--delay", "40", std::to_string(button)});
}

bool XScreen::key(const std::vector<std::string>& keys) {
    std::vector<std::string> argv = {"xdotool", "key", "--delay", "40"};
    argv.insert(argv.end(), keys.begin(), keys.end());
    return tool(argv);
}

// The "--" ends the options, so a text starting with a dash is typed too.
bool XScreen::type(const std::string& text) { return tool({"xdotool", "type", "--delay", "40", "--", text}); }

bool XScreen::grab(const std::string& png) { return tool({"import", "-window", "root", png}); }

std::vector<unsigned char> XScreen::pixels() {
    std::string raw;
    if (!tool({"import", "-window", "root", "-depth", "8", "rgb:-"}, &raw)) return {};
    // A screen of 1920x1080 must give 1920 * 1080 * 3 = 6220800 bytes; any other size is refused,
    // so callers can index by row and column.
    if (raw.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 3) return {};
    return std::vector<unsigned char>(raw.begin(), raw.end());
}

}  // namespace gui
