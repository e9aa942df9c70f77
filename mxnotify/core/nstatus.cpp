// The status page, the new-outputs marker and "noqtask".
#include "core/nstatus.h"

#include <unistd.h>

#include <cstdio>

#include "link/net/plainname.h"
#include "win32/files.h"

namespace notify {

namespace {

// Turns the result of one check into files in a folder that other programs can read. writestatus
// first decides which of the two names it may touch, then either refreshes the page and marker or
// clears them and leaves the idle file. Each file is deleted before it is made again, so a failed
// write leaves it absent instead of stale. No state is kept between calls.
constexpr char knoqtask[] = "noqtask";

void remove(const std::string& path) { win32::unlink(path.c_str()); }

void makeempty(const std::string& path) {
    if (std::FILE* f = win32::fopen(path.c_str(), "wb")) std::fclose(f);
}

void writepage(const std::string& path, const std::string& dir, const std::string& text) {
    // The process id keeps two processes from sharing one temporary file, and using the same
    // folder keeps the rename inside one file system.
    const std::string part = dir + "/.page." + std::to_string(static_cast<long>(::getpid())) + ".part";
    std::FILE* f = win32::fopen(part.c_str(), "wb");
    if (!f) return;
    const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose is tested first so that the file is closed even after a short write and a failed
    // flush counts as failure. Any failure falls through to delete the partial file.
    if (std::fclose(f) == 0 && ok && win32::rename(part.c_str(), path.c_str()) == 0) return;
    remove(part);
}

}  // namespace

int statusname(const std::string& name) {
    return !name.empty() && name.size() <= 19 && name != knoqtask && mx::link::plainname(name.c_str()) ? 1
                                                                                                       : 0;
}

std::string statuspage(int queued, int processing) {
    char line[200];
    std::snprintf(line, sizeof line,
                  "<p align= \"center\"><font face= \"Arial\" color=\"white\" size=2>Queued: %d, Processing: "
                  "%d</font></p>\n",
                  queued, processing);
    return std::string(
               "<html>\n<body bgcolor=\"blue\" scroll=\"no\">\n"
               "<div style= \"position:absolute; top: 1px; left:1px;\">\n") +
           line + "</div>\n</body>\n</html>\n";
}

void writestatus(const std::string& t, const std::string& f, const std::string& q, int queued, int processing,
                 int newoutputs) {
    // If f is bad, q alone decides. If both are good but equal, page and marker are both false and
    // neither file is touched.
    const bool page = statusname(q) && statusname(f) ? q != f : statusname(q);
    const bool marker = statusname(f) && (!statusname(q) || q != f);
    const std::string pagepath = t + "/" + q, markerpath = t + "/" + f, noq = t + "/" + knoqtask;
    // processing counts only when it is exactly 1: with 0 queued, 0 new outputs and processing 2,
    // the idle branch below runs.
    if (queued > 0 || newoutputs > 0 || processing == 1) {
        remove(noq);
        if (page) {
            remove(pagepath);
            if (queued > 0 || processing == 1) writepage(pagepath, t, statuspage(queued, processing));
        }
        if (marker) {
            remove(markerpath);
            if (newoutputs > 0) makeempty(markerpath);
        }
        return;
    }
    if (marker) remove(markerpath);
    if (page) remove(pagepath);
    remove(noq);
    makeempty(noq);
}

}  // namespace notify
