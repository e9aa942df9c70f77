// rcgen: the resource generator.
//   rcgen --set NAME --out DIR [--assets DIR]... [--other FILE]... FILE.rcl...
// Reads the set's sources (and the other sets' sources, for names and
// clashes only) and writes DIR/NAME_resources.cpp and DIR/NAME_ids.h. Any
// fault is printed as "file:line: error: ..." and fails the build.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "rcl.h"

int main(int argc, char** argv) {
    std::string set, out;
    std::vector<std::string> files, others, asset_dirs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "rcgen: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--set")
            set = next();
        else if (a == "--out")
            out = next();
        else if (a == "--other")
            others.push_back(next());
        else if (a == "--assets")
            asset_dirs.push_back(next());
        else
            files.push_back(a);
    }
    if (set.empty() || out.empty()) {
        std::fprintf(stderr, "usage: rcgen --set NAME --out DIR [--assets DIR] [--other FILE] FILE.rcl...\n");
        return 2;
    }
    try {
        rcl::resource_source src, other;
        for (const std::string& f : others) rcl::parse_file(f, asset_dirs, other);
        rcl::resolve(other, nullptr);
        for (const std::string& f : files) rcl::parse_file(f, asset_dirs, src);
        rcl::resolve(src, others.empty() ? nullptr : &other);
        rcl::emit(src, set, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
