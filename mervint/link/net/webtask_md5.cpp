// cwebtask: the MD5 information of server files and the download of a file
// whose local copy is missing or different; the MD5 guide.
#include <cstdio>
#include <cstring>
#include <string>

#include "link/net/webtask.h"
#include "textutil/cursor.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/clock.h"
#include "win32/files.h"
#include "win32/ui.h"

// Groups a list of word~file items by word, in the order of kWords and not of the list.
// "cbatch~a.txt|masters~b.txt|cbatch~c.txt" gives masters "b.txt", then cbatch "a.txt,c.txt", with
// a space for each group position in between. Items with an unknown word are dropped.
char* mx::link::md5guide(char* dst, int size, const char* list) noexcept {
    if (!dst || size <= 0) return dst;
    dst[0] = '\0';
    if (!list) return dst;
    static constexpr const char* kWords[] = {"dozivuv", "masters", "zantreps",
                                             "zanttpt", "revezov", "cbatch"};
    try {
        std::string groups[6];
        const std::string all(list);
        std::size_t at = 0;
        // The last item has no bar after it, so `bar` becomes the length and `at` one more, which
        // ends the loop. An empty list or a bar at the end yields one empty item, skipped below.
        while (at <= all.size()) {
            std::size_t bar = all.find('|', at);
            if (bar == std::string::npos) bar = all.size();
            const std::string item = all.substr(at, bar - at);
            at = bar + 1;
            const std::size_t tilde = item.find('~');
            // An item needs exactly one tilde with text on both sides: "a~b~c", "~b" and "a~" are
            // skipped.
            if (tilde == std::string::npos || item.find('~', tilde + 1) != std::string::npos) continue;
            const std::string word = item.substr(0, tilde), file = item.substr(tilde + 1);
            if (word.empty() || file.empty()) continue;
            for (int i = 0; i < 6; ++i) {
                if (!strieq(word.c_str(), kWords[i])) continue;
                // A file listed twice under one word appears twice in its group.
                groups[i] += groups[i].empty() ? file : "," + file;
            }
        }
        std::string out;
        for (int i = 0; i < 6; ++i) {
            if (i > 0) out += ' ';
            if (!groups[i].empty()) out += std::string(kWords[i]) + " \"" + groups[i] + "\"";
        }
        // The cut to size - 1 leaves room for the terminating zero: a size of 10 keeps 9
        // characters.
        strtrimlr(dst, out.substr(0, static_cast<std::size_t>(size - 1)).c_str(), " \t");
    } catch (...) {
        // The function is noexcept, so a failed allocation must end here; the caller then gets an
        // empty guide.
        dst[0] = '\0';
    }
    return dst;
}

// Downloads into a temporary file and moves it to dest after a good reply, so a failed request
// leaves dest alone. The move has no copy flag, so dest must be on the same volume as the
// temporary folder.
int cwebtask::getdataversion(const char* dest, const char* guide) noexcept {
    dlogentr("cwebtask::getdataversion(%s, %s)", dest ? dest : "null", guide ? guide : "null");
    if (!dest || !guide) return dlogquit("cwebtask::getdataversion %d", -1), -1;
    char temp[kPath], reply[kPath], url[kPath];
    tempdir(temp);
    mktmpname(reply, kPath, temp, "gv", "txt");
    workerurl(url);
    form f;
    f.var("kall", "worker").var("work", "gd").var("loginid", user_.getloginid()).var("filename", "");
    f.var("type", "version").var("ext", "txt").var("uid", user_.getuid()).var("guide", guide);
    int result = -1;
    // A post can return 0 and still have brought an error reply, so the type is tested as well.
    if (post(reply, url, f, 1) != 0 || errortype())
        dlog("Get version failed");
    else if (MoveFileExA(reply, dest, MOVEFILE_REPLACE_EXISTING))
        result = 0;
    // After a successful move nothing is left under this name; the call clears up after the
    // failures.
    win32::unlink(reply);
    dlogquit("cwebtask::getdataversion %d", result);
    return result;
}

int cwebtask::getmd5infile(const char* dest, const char* list, int showerr) noexcept {
    dlogentr("cwebtask::getmd5infile(%s, %s, %d)", dest ? dest : "null", list ? list : "null", showerr);
    if (!dest || !list) return dlogquit("cwebtask::getmd5infile %d", -1), -1;
    // The old file goes first, so that a failed or skipped download cannot pass off earlier data
    // as new.
    win32::unlink(dest);
    char guide[20000];
    dl_.gethost().mapmd5entry(guide, sizeof guide, list);
    // With an empty guide no request is made, and the open below decides the result.
    if (guide[0]) {
        const int r = getdataversion(dest, guide);
        if (r != 0) return dlogquit("cwebtask::getmd5infile %d", r), r;
    }
    std::FILE* fp = win32::fopen(dest, "r");
    if (!fp) {
        dlog("MD5 information file missing!");
        return dlogquit("cwebtask::getmd5infile %d", -1), -1;
    }
    std::string missing;
    char line[2000];
    char value[2000];
    while (std::fgets(line, sizeof line, fp)) {
        strtrimlr(line, line, " \t\r\n");
        cparse c;
        c.set(line);
        while (c.more()) {
            if (c.key("-errbuff")) {
                c.field(value);
                try {
                    // Names are joined with commas: fields holding a.txt and b.txt give
                    // "a.txt,b.txt".
                    if (!missing.empty()) missing += ',';
                    missing += value;
                } catch (...) {}
            } else {
                // Moves past whatever is not the key; otherwise the loop would stay at the same
                // place.
                c.step();
            }
        }
    }
    std::fclose(fp);
    int result = 0;
    if (!missing.empty()) {
        // Named missing files make the result -1 although the download worked. dest stays on disk,
        // and dfileusingmd5 deletes its own copy.
        result = -1;
        std::string text = "Unable to download following files as they do not exist:\n" + missing;
        dlog("%s", text.c_str());
        // The box needs both the caller's wish and the host's consent, and it holds up the call
        // until it is closed.
        if (showerr && dl_.gethost().maymessage()) MessageBoxA(nullptr, text.c_str(), nullptr, MB_OK);
    }
    dlogquit("cwebtask::getmd5infile %d", result);
    return result;
}

// Gets the MD5 line for spec, a word~file pair, and lets checkfile compare it. A check of 0 starts
// the download, a negative one falls back on the local copy, and a positive one leaves the result
// at 0. The early returns do not set outflag.
int cwebtask::dfileusingmd5(mx::link::md5entry* entry, const char* folder, const char* spec, int* outflag,
                            int showerr) noexcept {
    dlogentr("cwebtask::dfileusingmd5(%s, %s)", folder ? folder : "null", spec ? spec : "null");
    if (!folder || !spec) return dlogquit("cwebtask::dfileusingmd5 %d", -1), -1;
    char temp[kPath], md5[kPath];
    tempdir(temp);
    // The tick count makes the name differ between calls: 42 gives "00042md5". Through the signed
    // cast, a count above 2147483647 is printed as a negative number.
    pathf(md5, "%s\\%05dmd5", temp, static_cast<int>(static_cast<std::int32_t>(win32::tickcount())));
    int result = getmd5infile(md5, spec, showerr);
    if (result != 0) {
        win32::unlink(md5);
        return dlogquit("cwebtask::dfileusingmd5 %d", result), result;
    }
    std::FILE* fp = win32::fopen(md5, "r");
    if (!fp) {
        dlog("Failed to read md5 file [%s]", md5);
        return dlogquit("cwebtask::dfileusingmd5 %d", -1), -1;
    }
    char line[20000];
    // Just the first line is used; an empty file hands checkfile an empty string.
    if (!std::fgets(line, sizeof line, fp)) line[0] = '\0';
    std::fclose(fp);
    strtrimr(line, line, "\r\n");
    mx::link::md5entry local;
    mx::link::md5entry* e = entry ? entry : &local;
    const int check = dl_.gethost().checkfile(line, e);
    if (check == 0) {
        win32::mkdir(folder);
        const char* tilde = std::strchr(spec, '~');
        // The same form that md5guide accepts: "masters~b.txt" downloads b.txt with the word
        // "masters", and a spec of another form gives -1.
        if (tilde && tilde != spec && tilde[1] && !std::strchr(tilde + 1, '~')) {
            char word[1024];
            std::snprintf(word, sizeof word, "%.*s", static_cast<int>(tilde - spec), spec);
            result = downloadfile(folder, word, tilde + 1, nullptr);
            dlog("Download Status:%s", result == 0 ? "SUCCESS" : "FAILED");
        } else {
            result = -1;
        }
    } else if (check < 0) {
        // Nothing was checked: without a local copy there is nothing to
        // stand on.
        char local_path[kPath];
        pathf(local_path, "%s\\%s", folder, std::strchr(spec, '~') ? std::strchr(spec, '~') + 1 : spec);
        result = win32::access(local_path, F_OK) == 0 ? 0 : -1;
    }
    // The result can be 0 with or without a download, so the caller needs the check value to tell
    // the cases apart.
    if (outflag) *outflag = check;
    win32::unlink(md5);
    dlogquit("cwebtask::dfileusingmd5 %d", result);
    return result;
}
