// cwebtask: zip files through the unzip library's single entry, the member
// list of the last listing, the masters zip, and bzip2 decoding.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "link/net/webtask.h"
#include "streams/cfh.h"
#include "streams/cz.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "unzip/unzip.h"
#include "win32/files.h"
#include "win32/module.h"
#include "win32/ui.h"

namespace {

// Lists, tests and extracts zip files through one function of a library loaded for that call, and
// fetches zips from a server or decodes bzip2 files. A listing run of strip collects the member
// names in zipfiles_, and each run that reaches the library records its target folder in
// lastzipdir. filefrmlastzip joins the two, so it needs a listing first and files already
// extracted to that folder. getfilesinzip posts a request, unpacks the reply and treats an error
// file found among the results as failure. bunzip stands apart and shares none of this state.
constexpr const char* kUnzipLib = "UNZIP32.DLL";
constexpr const char* kUnzipEntry = "Wiz_SingleEntryUnzip";
using unzipfn = int (*)(int, char**, int, char**, LPDCL, LPUSERFUNCTIONS);

}  // namespace

// The library's callbacks carry no context: the listing in progress is the
// one of this object (UI thread, one call at a time).
struct stripcallbacks {
    static inline cwebtask* listing = nullptr;
    static int print(LPSTR, unsigned long size) { return static_cast<int>(size); }
    static int replace(LPSTR) { return 1; }
    // Only the name is used of what the library reports for a member; with listing null, as in an
    // extraction, the call does nothing.
    static void message(LPCSTR name, std::uint64_t, std::uint64_t, std::int64_t) {
        if (listing && name) listing->collectmember(name);
    }
};

// The list has no bound: a zip of many members keeps every name.
void cwebtask::collectmember(const char* name) noexcept {
    // An exception must not leave this noexcept function, which runs inside the library's
    // callback. If memory runs out the list stays shorter and the listing goes on.
    try {
        // The bar goes before each name but the first, so a.txt and b.txt give "a.txt|b.txt", the
        // form filefrmlastzip splits again.
        if (!zipfiles_.empty()) zipfiles_ += '|';
        zipfiles_ += name;
    } catch (...) {}
}

int cwebtask::strip(const char* zip, const char* pattern, const char* dest, int test, int list) noexcept {
    dlogentr("cwebtask::strip(%s, %s, %s, %d, %d)", zip ? zip : "", pattern ? pattern : "", dest ? dest : "",
             test, list);
    if (!zip || !zip[0]) {
        dlog("No zipfile name");
        return dlogquit("cwebtask::strip %d", -1), -1;
    }
    HMODULE lib = LoadLibraryA(kUnzipLib);
    if (!lib) {
        dlog("Could not load %s", kUnzipLib);
        return dlogquit("cwebtask::strip %d", -2), -2;
    }
    // The module table keeps entries as FARPROC; the registered one is
    // Wiz_SingleEntryUnzip itself.
    auto fn = reinterpret_cast<unzipfn>(reinterpret_cast<void*>(GetProcAddress(lib, kUnzipEntry)));
    if (!fn) {
        dlog("Could not load %s", kUnzipLib);
        dlog("No entry %s", kUnzipEntry);
        FreeLibrary(lib);
        return dlogquit("cwebtask::strip %d", -2), -2;
    }
    char zippath[kPath], destdir[kPath], pat[kPath];
    // The library takes writable char pointers, so it gets local copies, which stay alive until fn
    // returns.
    strncpyz(zippath, zip);
    strncpyz(destdir, dest ? dest : "");
    strncpyz(pat, pattern && pattern[0] ? pattern : "*.*");
    USERFUNCTIONS uf{};
    uf.print = &stripcallbacks::print;
    uf.replace = &stripcallbacks::replace;
    uf.message = &stripcallbacks::message;
    DCL dcl{};
    dcl.ntflag = test;
    dcl.nvflag = list;
    dcl.ndflag = 1;
    dcl.noflag = 1;
    dcl.lpszZipFN = zippath;
    dcl.lpszExtractDir = destdir;
    // Recorded before the call, so lastzipdir names this folder even when the library then fails.
    // A null dest leaves it empty, and filefrmlastzip then answers -1.
    strncpyz(lastzipdir, destdir);
    if (list) initzipfilelist();
    char* patterns[] = {pat};
    // Names are collected only while listing, so an extraction that follows leaves the names of
    // the last listing in place.
    stripcallbacks::listing = list ? this : nullptr;
    const int rc = fn(1, patterns, 0, nullptr, &dcl, &uf);
    stripcallbacks::listing = nullptr;
    FreeLibrary(lib);
    const int result = rc == 0 ? 0 : -1;
    dlog(result == 0 ? "Unzip success" : "Unzip fail");
    dlogquit("cwebtask::strip %d", result);
    return result;
}

int cwebtask::filefrmlastzip(char* dst, int size, const char* name) noexcept {
    if (!dst || !name || !name[0] || !lastzipdir[0]) return -1;
    // Whole members only: "b.txt" is not found in "ab.txt".
    bool member = false;
    // Walks the bar-separated names. For "a.txt|bc.txt" and the name "bc.txt", n is 6: the first
    // piece has length 5 and is passed over, the second has length 6 and is compared.
    const char* at = zipfiles_.c_str();
    const std::size_t n = std::strlen(name);
    while (!member && *at) {
        const char* bar = std::strchr(at, '|');
        const std::size_t len = bar ? static_cast<std::size_t>(bar - at) : std::strlen(at);
        member = len == n && stricmpn(at, name, static_cast<int>(n)) == 0;
        at = bar ? bar + 1 : at + len;
    }
    char path[kPath];
    pathf(path, "%s\\%s", lastzipdir, name);
    // Being listed does not prove that a member was extracted, so the file must also exist on
    // disk.
    if (!member || win32::access(path, F_OK) != 0) return -1;
    strncpyz(dst, path, size);
    return 0;
}

int cwebtask::getfilesinzip(const char* list, const char* copypath) noexcept {
    dlogentr("cwebtask::getfilesinzip(%s, %s)", list ? list : "null", copypath ? copypath : "null");
    if (!list) return dlogquit("cwebtask::getfilesinzip %d", -1), -1;
    char guide[20000];
    dl_.gethost().mapmd5entry(guide, sizeof guide, list);
    // An empty guide means there is nothing to ask the server for, which counts as success.
    if (!guide[0]) return dlogquit("cwebtask::getfilesinzip %d", 0), 0;
    char temp[kPath], reply[kPath], url[kPath], errfile[kPath];
    tempdir(temp);
    mktmpname(reply, kPath, temp, "zipfiles", "zip");
    workerurl(url);
    form f;
    f.var("kall", "worker").var("work", "gd").var("loginid", user_.getloginid()).var("filename", "");
    f.var("type", "uimast").var("ext", "zip").var("uid", user_.getuid()).var("guide", guide);
    int result = post(reply, url, f, 0);
    // A transfer can succeed and still bring something other than a zip, so the file type must
    // match too.
    if (result == 0 && std::strstr(dl_.dwnlftype, "zip")) {
        pathf(errfile, "%s\\uimast_err.txt", temp);
        // Removes a file left by an earlier run, which would otherwise be taken for an error of
        // this one.
        win32::unlink(errfile);
        result = listandextract(reply, temp, temp);
        std::FILE* ef = result == 0 ? win32::fopen(errfile, "r") : nullptr;
        if (ef) {
            // The mere presence of the error file makes the call fail, even if its first line is
            // empty and nothing is shown.
            result = -1;
            char line[20000];
            if (!std::fgets(line, sizeof line, ef)) line[0] = '\0';
            std::fclose(ef);
            strtrimr(line, line, "\r\n");
            if (line[0]) {
                dlog("%s", line);
                if (dl_.gethost().maymessage()) MessageBoxA(nullptr, line, nullptr, MB_OK);
            }
        }
    } else {
        if (errortype()) dlog("Zipfile download failed!");
        result = -1;
    }
    // Runs after failures too: a reply that exists is copied for the caller before the temporary
    // file is deleted.
    if (win32::access(reply, F_OK) == 0) {
        if (copypath && copypath[0]) CopyFileA(reply, copypath, FALSE);
        win32::unlink(reply);
    }
    dlogquit("cwebtask::getfilesinzip %d", result);
    return result;
}

// The bzip2 stream of a download decoded into out. Decoding is bounded as
// zip extraction is (the member cap, and the ratio cap above its floor), a
// damaged stream is a failure, and a failure leaves no file at out.
int cwebtask::bunzip(const char* out, const char* in) noexcept {
    constexpr int kWork = cab::cz::kUnit;
    cab::cfh src;
    if (src.fopen(in, "rb") != 0) return -1;
    struct ::stat st {};
    // A size that is unknown or zero becomes 1, so the ratio test below never divides by zero.
    const std::uint64_t insize =
        win32::stat(in, &st) == 0 && st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 1;
    std::unique_ptr<char[]> work(new (std::nothrow) char[kWork]);
    if (!work) return -1;
    cab::cz z(work.get(), kWork, &src, 'r');
    cab::cfh dst;
    // Opened only after the input and the work buffer are ready, so those earlier failures leave
    // an existing file at out untouched.
    if (dst.fopen(out, "wb") != 0) return -1;
    const win32::unzip_caps caps = win32::unzip_current_caps();
    std::uint64_t total = 0;
    char piece[8192];
    bool ok = true;
    for (;;) {
        const int n = z.read(piece, sizeof piece);
        if (n == 0) break;
        if (n < 0) {
            ok = false;
            break;
        }
        // The piece is counted before it is written, so output past a cap never reaches the file.
        // The division drops the remainder: with 1000 bytes of input and a ratio cap of 100, a
        // total of 100999 passes and 101000 is refused, once above the floor.
        total += static_cast<std::uint64_t>(n);
        if (total > caps.member_bytes || (total > caps.ratio_floor && total / insize > caps.ratio) ||
            dst.write(piece, n) != n) {
            ok = false;
            break;
        }
    }
    z.close();
    src.close();
    // Closing can still fail while the last data is written out, so a complete decode counts only
    // if this succeeds.
    if (dst.close() != 0) ok = false;
    if (!ok) {
        dlog("Failed to decode %s", in);
        win32::unlink(out);
    }
    return ok ? 0 : -1;
}
