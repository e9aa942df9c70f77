// Fuzz entry of the report executor's text road: the input is a report
// file and a context text (cut at the first zero byte). The report runs
// through runtext in a fresh folder with a small step budget, every modal
// request answered OK; afterwards the folder's parent must hold nothing
// new and its sentinel file must be unchanged, and nothing may be written
// outside the client's folders.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/cglob.h"
#include "fuzzinput.h"
#include "mfc/wnd/responder.h"
#include "repex/csectex.h"
#include "repex/repex.h"
#include "textutil/strings.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> listing(const std::string& dir) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.insert(e.path().filename().string());
    return names;
}

struct bench {
    std::string parent = mxfuzz::scratch() + "/parent";
    std::string run = parent + "/run";
    bench() {
        crepex::installrepex();
        crepex::csectex::setstepbudget(20000);
        mx::set_modal_responder([](const mx::modal_request&) {
            mx::modal_reply r;
            r.mode = mx::modal_reply::answer;
            r.code = 1;
            return r;
        });
        fs::create_directories(parent);
        mxfuzz::putfile(parent + "/sentinel", "keep", 4);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return 0;
    static bench b;
    auto parts = mxfuzz::texts(data, size, 2);
    std::error_code ec;
    fs::remove_all(b.run, ec);
    for (const char* f : {"tmp", "text", "reps"}) fs::create_directories(b.run + "/" + f);
    strncpyz(glob.tmpdir, (b.run + "/tmp").c_str());
    strncpyz(glob.textdir, (b.run + "/text").c_str());
    strncpyz(glob.userrepsdir, (b.run + "/reps").c_str());
    const std::string report = parts[0].c();
    mxfuzz::putfile(b.run + "/tmp/r.rpt", report.data(), report.size());
    const std::set<std::string> before = listing(b.parent), here = listing(".");
    {
        auto ex = std::make_unique<crepex::csectex>();
        ex->setcontext(parts[1].c());
        ex->runtext("out.txt", "r", "s", 1);
        ex->runtext("out.txt", "r", "s", 0);
    }
    std::string keep;
    char buf[8] = {};
    if (std::FILE* f = std::fopen((b.parent + "/sentinel").c_str(), "rb")) {
        keep.assign(buf, std::fread(buf, 1, sizeof buf, f));
        std::fclose(f);
    }
    const std::set<std::string> own = {"reps", "text", "tmp"};
    if (listing(b.parent) != before || listing(b.run) != own || listing(".") != here || keep != "keep")
        std::abort();
    return 0;
}
