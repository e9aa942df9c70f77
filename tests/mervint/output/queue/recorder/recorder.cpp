// Stands in for the notifier: appends one record to the file named by the
// environment variable OUTQ_RECORD ("argv <i> <text>" lines, "cwd <path>",
// "fd3 <text>" or "fd3 -" when descriptor 3 is closed, then "end") and
// exits. Test helper only.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* out = std::getenv("OUTQ_RECORD");
    if (!out) return 2;
    std::string rec;
    for (int i = 0; i < argc; ++i) rec += "argv " + std::to_string(i) + " " + argv[i] + "\n";
    char cwd[4096] = "";
    if (getcwd(cwd, sizeof cwd)) rec += std::string("cwd ") + cwd + "\n";
    std::string fd3;
    char buf[512];
    ssize_t n = 0;
    bool open3 = true;
    while ((n = read(3, buf, sizeof buf)) > 0) fd3.append(buf, static_cast<std::size_t>(n));
    if (n < 0) open3 = false;
    rec += open3 ? "fd3 " + fd3 + "\n" : std::string("fd3 -\n");
    rec += "end\n";
    if (FILE* f = std::fopen(out, "ab")) {
        std::fwrite(rec.data(), 1, rec.size(), f);
        std::fclose(f);
    }
    return 0;
}
