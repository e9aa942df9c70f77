// Fuzz entry of the unzip entry: the bytes are an archive in the scratch
// folder. It is listed, tested and extracted (folders restored, files
// replaced) into a fresh folder inside a guard folder; whatever the
// archive says, nothing may appear in the guard folder beside the
// destination (a write outside it aborts the run), and the destination is
// removed afterwards.
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzzinput.h"
#include "unzip/unzip.h"

namespace {

int quietprint(LPSTR, unsigned long size) { return static_cast<int>(size); }
int replaceall(LPSTR) { return UZ_REPLACE_ALL; }
int nopassword(LPSTR, int, LPCSTR, LPCSTR) { return 0; }
void listed(LPCSTR name, std::uint64_t, std::uint64_t, std::int64_t) {
    if (name) (void)std::strlen(name);
}

int removeentry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// The names in a folder other than "." and "..", as one text.
std::string names(const std::string& dir) {
    std::string all;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                all += std::string(e->d_name) + " ";
        ::closedir(d);
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 65536) return 0;
    static const std::string guard = [] {
        const std::string g = mxfuzz::scratch() + "/guard";
        ::mkdir(g.c_str(), 0700);
        ::mkdir((g + "/in").c_str(), 0700);
        return g;
    }();
    std::string zip = guard + "/in/a.zip";
    std::string dest = guard + "/out";
    if (!mxfuzz::putfile(zip, data, size)) return 0;
    USERFUNCTIONS uf{quietprint, nullptr, replaceall, nopassword, listed};
    DCL dcl{};
    dcl.lpszZipFN = zip.data();
    dcl.lpszExtractDir = dest.data();
    dcl.fQuiet = 2;
    dcl.nvflag = 1;
    Wiz_SingleEntryUnzip(0, nullptr, 0, nullptr, &dcl, &uf);
    dcl.nvflag = 0;
    dcl.ntflag = 1;
    Wiz_SingleEntryUnzip(0, nullptr, 0, nullptr, &dcl, &uf);
    dcl.ntflag = 0;
    dcl.ndflag = 1;
    dcl.noflag = 1;
    Wiz_SingleEntryUnzip(0, nullptr, 0, nullptr, &dcl, &uf);
    // Once more without replacing, over what the first extraction left.
    dcl.noflag = 0;
    char pattern[] = "*";
    char* include[] = {pattern};
    Wiz_SingleEntryUnzip(1, include, 0, nullptr, &dcl, &uf);
    const std::string beside = names(guard);
    const std::string inside = names(guard + "/in");
    if ((beside != "in out " && beside != "out in " && beside != "in ") || inside != "a.zip ") {
        std::fprintf(stderr, "unzip wrote outside its destination: guard holds [%s], in holds [%s]\n",
                     beside.c_str(), inside.c_str());
        std::abort();
    }
    ::nftw(dest.c_str(), removeentry, 16, FTW_DEPTH | FTW_PHYS);
    return 0;
}
