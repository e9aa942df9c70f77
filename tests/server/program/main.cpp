// mx-standin [--demo-password-file PATH] FIXTURE_DIR RUN_DIR
//
// Runs the stand-in for tests that start other processes. Prints one JSON
// line with the ports and the CA path, appends every request to
// RUN_DIR/requests.jsonl (a part named "password" written masked), and
// stops on SIGTERM or when stdin closes. --demo-password-file puts the
// password of that file (see server/secret.h) in place of "{password}" in
// the copied users.ini; a file that fails the checks stops the program.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

#include "server/secret.h"
#include "server/standin.h"

namespace {

// JSON string: control characters and bytes above 0x7f as \u00XX (each byte
// stands for itself), so binary parts survive a round trip.
std::string json_str(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string json_line(const standin::Recorded& r) {
    std::string o = "{\"listener\":" + json_str(r.listener) + ",\"method\":" + json_str(r.method) +
                    ",\"target\":" + json_str(r.target) + ",\"status\":" + std::to_string(r.status) +
                    ",\"time_usec\":" + std::to_string(r.time_usec) + ",\"headers\":[";
    for (std::size_t i = 0; i < r.headers.size(); ++i) {
        // The opening is appended apart: GCC 12 warns falsely for a literal put before a string.
        o += i ? ",[" : "[";
        o += json_str(r.headers[i].first) + "," + json_str(r.headers[i].second) + "]";
    }
    o += "],\"parts\":[";
    for (std::size_t i = 0; i < r.parts.size(); ++i) {
        const auto& p = r.parts[i];
        const std::string& data = p.name == "password" ? standin::kMaskedPassword : p.data;
        o += i ? ",{\"name\":" : "{\"name\":";
        o += json_str(p.name) + ",\"filename\":" + json_str(p.filename) +
             ",\"content_type\":" + json_str(p.content_type) + ",\"data\":" + json_str(data) + "}";
    }
    o += "],\"body\":" + json_str(r.body) + "}";
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    std::string password;
    if (argc == 5 && std::string(argv[1]) == "--demo-password-file") {
        std::string error;
        if (!standin::read_password_file(argv[2], &password, &error)) {
            std::fprintf(stderr, "mx-standin: %s\n", error.c_str());
            return 1;
        }
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: mx-standin [--demo-password-file PATH] FIXTURE_DIR RUN_DIR\n");
        return 2;
    }
    // Block the stop signals before any thread starts, and take them by fd.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    int sfd = signalfd(-1, &set, SFD_CLOEXEC);

    std::string run = argv[2];
    std::mutex log_mu;
    standin::Options opt;
    opt.fixture_dir = argv[1];
    opt.run_dir = run;
    opt.on_request = [&](const standin::Recorded& r) {
        std::lock_guard<std::mutex> lock(log_mu);
        std::ofstream out(run + "/requests.jsonl", std::ios::app | std::ios::binary);
        out << json_line(r) << "\n";
    };
    standin::Server srv(opt, password);
    if (!srv.ok()) {
        std::fprintf(stderr, "mx-standin: %s\n", srv.error().c_str());
        return 1;
    }
    std::string line = "{";
    for (const auto& n : standin::Server::listener_names())
        line += json_str(n) + ":" + std::to_string(srv.port(n)) + ",";
    line += "\"ca\":" + json_str(srv.ca_path()) + ",\"run\":" + json_str(run) + "}\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);

    for (;;) {
        pollfd p[2] = {{0, POLLIN, 0}, {sfd, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) continue;
        if (p[1].revents & POLLIN) {
            signalfd_siginfo si{};
            if (::read(sfd, &si, sizeof si) == sizeof si && si.ssi_signo == SIGPIPE) continue;
            break;
        }
        if (p[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buf[256];
            if (::read(0, buf, sizeof buf) <= 0) break;
        }
    }
    ::close(sfd);
    return 0;
}
