// cwebtask: the type words, typed downloads (bzip2 and zip decoding),
// uploads, the upload with a file back, and the article server.
#include <cstdio>
#include <cstring>

#include "link/net/plainname.h"
#include "link/net/scanfile.h"
#include "link/net/webtask.h"
#include "streams/cfh.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"
#include "win32/ui.h"

namespace {

// The type words of the worker's downloads: the extension a download of
// the type arrives in (null: left as it was) and its progress caption.
struct ftype {
    const char* word;
    // Null for "query": getdwnlfileext then writes nothing, and callers that began with an empty
    // extension keep it empty.
    const char* ext;
    const char* caption;
};

// A word missing here is refused with -18 by the typed transfers and uploads. Extensions must keep
// to three characters, as several callers hold them in char[4].
constexpr ftype kTypes[] = {
    {"rcs", "zip", nullptr},
    {"query", nullptr, nullptr},
    {"rcslist", "txt", nullptr},
    {"outqueue", "txt", nullptr},
    {"version", "txt", nullptr},
    {"uimast", "zip", nullptr},
    {"genrep", "bz2", nullptr},
    {"genee", "bz2", nullptr},
    {"pendstatus", "txt", nullptr},
    {"techchart", "zip", nullptr},
    {"indchart", "zip", nullptr},
    {"getmailinginfo", "txt", nullptr},
    {"masters", "bz2", nullptr},
    {"dozivuv", "bz2", nullptr},
    {"zanttpt", "bz2", nullptr},
    {"cbatch", "bz2", nullptr},
    {"zantcht", "bz2", nullptr},
    {"zantreps", "bz2", nullptr},
    {"zantsets", "zip", nullptr},
    {"notify", "bz2", nullptr},
    {"profile", "txt", nullptr},
    {"usermac", "bz2", nullptr},
    {"usertpt", "bz2", nullptr},
    {"ubatch", "bz2", nullptr},
    {"usercht", "bz2", nullptr},
    {"userreps", "bz2", nullptr},
    {"usergrp", "bz2", nullptr},
    {"usersets", "bz2", nullptr},  // "txt" for the guide "listing"
    {"searcheqowners", "txt", "Equity Owners"},
    {"getcofromcset", "txt", nullptr},
    {"validateeqowners", "txt", nullptr},
    {"getlastupdtstr", "txt", nullptr},
    {"validatecmd", "txt", nullptr},
    {"runchkavl", "txt", nullptr},
    {"aggchkavbl", "txt", nullptr},
    {"chkavlqtstatus", "txt", nullptr},
    {"revezov", "bz2", nullptr},  // the maker chart templates' folder word (as "zantcht")
};

const ftype* findtype(const char* word) noexcept {
    if (!word) return nullptr;
    for (const ftype& t : kTypes)
        if (strieq(word, t.word)) return &t;
    return nullptr;
}

// The folder part of a path ("." when it has none).
void folderof(char* dst, int size, const char* path) noexcept {
    strncpyz(dst, path ? path : "", size);
    // Both separators are looked for and the later one cuts: "C:\out/sub\a.txt" gives
    // "C:\out/sub", "a.txt" gives "." and a null path does too.
    char* cut = std::strrchr(dst, '\\');
    char* slash = std::strrchr(dst, '/');
    if (!cut || (slash && slash > cut)) cut = slash;
    if (cut)
        *cut = '\0';
    else
        strncpyz(dst, ".", size);
}

// A plain substring test in which case counts: "application/x-bz2" holds "bz2",
// "application/x-bzip2" does not.
bool has(const char* ctype, const char* word) noexcept { return std::strstr(ctype, word) != nullptr; }

// The file is text (cscanfile::istext); false when it cannot be opened.
bool istextfile(const char* path) noexcept {
    cab::cfh fh;
    cscanfile sc(fh, path);
    // A reply that cannot be opened counts as no text, so drcodfile drops it rather than moving it
    // over an existing report.
    if (sc.open() != 0) return false;
    const bool text = sc.istext() == 1;
    sc.close();
    return text;
}

}  // namespace

int cwebtask::isvalidftype(const char* type) noexcept { return findtype(type) ? 1 : 0; }

void cwebtask::getdwnlfileext(char* dst, int size, const char* type, const char* guide) noexcept {
    const ftype* t = findtype(type);
    if (!t || !t->ext || !dst) return;
    // The guide decides only if the caller passes it on: ufiletodfile does and gets "txt" for
    // "usersets" with "listing", while the download methods here pass "" or null and get "bz2".
    if (strieq(t->word, "usersets") && guide && strieq(guide, "listing"))
        strncpyz(dst, "txt", size);
    else
        strncpyz(dst, t->ext, size);
}

int cwebtask::getstrfromftype(char* dst, int size, const char* type) noexcept {
    const ftype* t = findtype(type);
    if (!t || !t->caption) return -1;
    strncpyz(dst, t->caption, size);
    return 0;
}

// Steps from the reply name on of downlfileas and downloadfile: the post
// into a reply file in the folder, then by the extension the bzip2
// decoding, the move to the target or the zip extraction into the folder.
int cwebtask::typed(const char* target, const char* folder, const char* type, const char* srvname,
                    const char* guide, const char* ext, int status, bool dotted) noexcept {
    char reply[kPath], url[kPath];
    // The reply goes into the destination folder, not the temporary one, so the write test made by
    // the callers covers it too.
    mktmpname(reply, kPath, folder, type, ext);
    workerurl(url);
    // A form takes ten parts and add drops a further one without notice; this one uses seven, or
    // eight with a guide.
    form f;
    f.var("kall", "worker").var("work", "gd").var("loginid", user_.getloginid()).var("filename", srvname);
    f.var("type", type).var("ext", ext).var("uid", user_.getuid());
    if (guide && guide[0]) f.var("guide", guide);
    char text[kPath * 4];
    dlog("FORMVAR %s", mx::link::formtext(text, sizeof text, f.parts, f.n));
    char caption[200];
    // Only downlfileas asks for the progress text; "searcheqowners" gives "Downloading Equity
    // Owners...", and a type without a caption sets no message.
    if (status && getstrfromftype(caption, sizeof caption, type) == 0) {
        char msg[300];
        std::snprintf(msg, sizeof msg, "Downloading %s...", caption);
        dl_.setstatusmsg(msg, 1, 1);
    }
    const int r = post(reply, url, f, 0);
    // Returning here, before the unlink, keeps an existing target when the transfer failed.
    if (r != 0) return r;
    // From here the old target is to be gone whatever follows, so that after a -20 no earlier
    // version is mistaken for the new file.
    win32::unlink(target);
    int result = 0;
    // Two things steer the rest: ext is what was asked for, dwnlftype what came. Asked bz2 and got
    // bz2 is decoded; asked bz2 and got "text/plain" is moved to the target as it is, with result
    // -1.
    if (strieq(ext, "bz2")) {
        if (has(dl_.dwnlftype, "bz2")) {
            if (bunzip(target, reply) != 0) {
                result = -20;
            } else {
                dlog("BZ2 File Saved as %s", target);
            }
            win32::unlink(reply);
        } else {
            MoveFileExA(reply, target, MOVEFILE_REPLACE_EXISTING);
            if (dotted)
                dlog("NOT BZ2 File. Saved as %s", target);
            else
                dlog("NOT BZ2 File Saved as %s", target);
            result = -1;
        }
    } else if (!strieq(ext, "zip")) {
        // Extensions other than bz2 and zip land here, the empty one of "query" too, and the
        // content type is not compared.
        MoveFileExA(reply, target, MOVEFILE_REPLACE_EXISTING);
        dlog("TXT File Saved as %s", target);
    } else if (!has(dl_.dwnlftype, "zip")) {
        MoveFileExA(reply, target, MOVEFILE_REPLACE_EXISTING);
        result = -1;
    } else {
        // Any nonzero result of strip becomes -20, so the caller cannot tell a missing library
        // (-2) from a damaged archive. The target was deleted above and comes back only if the
        // archive holds a member of that name.
        if (strip(reply, "*.*", folder, 0, 0) != 0) {
            dlog("Failed to extract the contents of the file %s", reply);
            result = -20;
        }
        win32::unlink(reply);
    }
    return result;
}

int cwebtask::downlfileas(const char* target, const char* type, const char* srvname, const char* guide,
                          const char* ext) noexcept {
    dlogentr("cwebtask::downlfileas(%s, %s, %s, %s)", target ? target : "", type ? type : "",
             srvname ? srvname : "", guide ? guide : "null");
    // Left before the wait cursor is set, since past that point every path must reach the call
    // that takes it off.
    if (!target || !target[0]) return dlogquit("cwebtask::downlfileas %d", -1), -1;
    win32::wait_cursor(true);
    char folder[kPath];
    folderof(folder, kPath, target);
    int result;
    // The folder is tested before the type, so an unknown type with an unwritable folder gives -1,
    // not -18.
    if (writetest(folder) != 0) {
        result = -1;
    } else if (!isvalidftype(type)) {
        result = -18;
    } else {
        char x[4] = "";
        if (ext && ext[0])
            strncpyz(x, ext);
        else
            getdwnlfileext(x, sizeof x, type, "");
        result = typed(target, folder, type, srvname ? srvname : "", guide, x, 1, true);
    }
    win32::wait_cursor(false);
    dlogquit("cwebtask::downlfileas %d", result);
    return result;
}

int cwebtask::downloadfile(const char* folder, const char* type, const char* name,
                           const char* guide) noexcept {
    dlogentr("cwebtask::downloadfile(%s, %s, %s, %s)", folder ? folder : "", type ? type : "",
             name ? name : "", guide ? guide : "null");
    if (!folder || !name) return dlogquit("cwebtask::downloadfile %d", -1), -1;
    int result;
    if (writetest(folder) != 0) {
        result = -1;
    } else if (!isvalidftype(type)) {
        result = -18;
    } else {
        char target[kPath], x[4] = "";
        pathf(target, "%s\\%s", folder, name);
        getdwnlfileext(x, sizeof x, type, "");
        result = typed(target, folder, type, name, guide, x, 0, false);
    }
    dlogquit("cwebtask::downloadfile %d", result);
    return result;
}

int cwebtask::drcodfile(const char* folder, const char* name, const char* guide, const char* type) noexcept {
    dlogentr("cwebtask::drcodfile(%s, %s, %s, %s)", folder ? folder : "", name ? name : "",
             guide ? guide : "null", type ? type : "");
    if (!mx::link::plainname(name)) {
        dlog("Refused local file name [%s]", name ? name : "");
        return dlogquit("cwebtask::drcodfile %d", -1), -1;
    }
    if (!folder || writetest(folder) != 0) return dlogquit("cwebtask::drcodfile %d", -1), -1;
    if (!isvalidftype(type)) return dlogquit("cwebtask::drcodfile %d", -18), -18;
    char x[4] = "";
    getdwnlfileext(x, sizeof x, type, nullptr);
    char target[kPath], reply[kPath], url[kPath];
    pathf(target, "%s\\%s", folder, name);
    mktmpname(reply, kPath, folder, type, x);
    workerurl(url);
    form f;
    // The filename part is sent empty: name serves only for the local target and is not told to
    // the server.
    f.var("kall", "worker").var("work", "gd").var("loginid", user_.getloginid()).var("filename", "");
    f.var("type", type).var("ext", x).var("uid", user_.getuid());
    if (guide && guide[0]) f.var("guide", guide);
    int result = post(reply, url, f, 0);
    dlog("dwnlftype %s", dl_.dwnlftype);
    // A plain answer is kept as the report only when it is text: other
    // bytes are no report code.
    if (result == 0 && (errortype() || (!has(dl_.dwnlftype, "bz2") && !istextfile(reply)))) {
        dlog("Report file download failed");
        // The target has not been touched yet, so an error reply leaves an earlier report in
        // place.
        win32::unlink(reply);
        result = -1;
    } else if (result == 0) {
        win32::unlink(target);
        if (!strieq(x, "bz2")) {
            MoveFileExA(reply, target, MOVEFILE_REPLACE_EXISTING);
            dlog("TXT File Saved as %s", target);
        } else if (!has(dl_.dwnlftype, "bz2")) {
            // Unlike typed, which answers -1 for this case, a text answer to a bz2 type counts as
            // success and result stays 0.
            MoveFileExA(reply, target, MOVEFILE_REPLACE_EXISTING);
            dlog("NOT BZ2 File Saved as %s", target);
        } else {
            if (bunzip(target, reply) != 0)
                result = -20;
            else
                dlog("BZ2 File Saved as %s", target);
            win32::unlink(reply);
        }
    }
    dlogquit("cwebtask::drcodfile %d", result);
    return result;
}

int cwebtask::uploadfile(const char* path, const char* type, const char* guide) noexcept {
    dlogentr("cwebtask::uploadfile(%s, %s, %s)", path ? path : "", type ? type : "", guide ? guide : "null");
    if (!isvalidftype(type)) return dlogquit("cwebtask::uploadfile %d", -18), -18;
    char temp[kPath], reply[kPath], url[kPath];
    tempdir(temp);
    mktmpname(reply, kPath, temp, "upld", "txt");
    workerurl(url);
    form f;
    f.var("kall", "worker").var("loginid", user_.getloginid()).var("uid", user_.getuid()).var("work", "up");
    // form::add turns a null guide into "", so the part is sent even without a guide, whereas the
    // downloads leave it out.
    f.var("type", type).file("filename", path).var("guide", guide);
    int result = post(reply, url, f, 0);
    if (result == 0) {
        result = ackreply(reply, -21, false);
        if (result == -21) dlog("Upload file failed");
    }
    win32::unlink(reply);
    dlogquit("cwebtask::uploadfile %d", result);
    return result;
}

int cwebtask::ufiletodfile(const char* target, const char* path, const char* type,
                           const char* guide) noexcept {
    dlogentr("cwebtask::ufiletodfile(%s, %s, %s, %s)", target ? target : "", path ? path : "",
             type ? type : "", guide ? guide : "null");
    char folder[kPath];
    // folderof turns a null target into ".", so the null test can wait for the next line, where it
    // still comes before the write test.
    folderof(folder, kPath, target);
    if (!target || writetest(folder) != 0) return dlogquit("cwebtask::ufiletodfile %d", -1), -1;
    if (!isvalidftype(type)) return dlogquit("cwebtask::ufiletodfile %d", -18), -18;
    char x[8] = "";
    getdwnlfileext(x, sizeof x, type, guide ? guide : "");
    char temp[kPath], reply[kPath], url[kPath];
    tempdir(temp);
    // Unlike in typed, the reply goes to the temporary folder, so the move to the target can lead
    // from one folder to another.
    mktmpname(reply, kPath, temp, "updl", x);
    workerurl(url);
    form f;
    f.var("kall", "worker").var("work", "ug").var("loginid", user_.getloginid()).var("uid", user_.getuid());
    f.var("ext", x).var("type", type).file("filename", path).var("guide", guide);
    int result = post(reply, url, f, 0);
    if (result == 0) {
        dlog("getdownloader()->dwnlftype %s", dl_.dwnlftype);
        if (errortype()) {
            win32::unlink(reply);
            dlog("File Download Failed");
            result = -1;
        } else if ((strieq(x, "zip") || strieq(x, "txt")) && has(dl_.dwnlftype, x)) {
            // A zip is moved whole, not extracted. With type "genrep" x is "bz2", no move happens
            // and the answer stays in the temporary folder under a name like updl00012345.bz2 with
            // result 0, so 0 alone does not prove that the target exists.
            if (!MoveFileExA(reply, target, MOVEFILE_REPLACE_EXISTING)) result = -1;
        }
    }
    dlogquit("cwebtask::ufiletodfile %d", result);
    return result;
}

namespace {

// The rename of an article into its target: an existing target is kept.
int movearticle(const char* reply, const char* target) noexcept {
    // MoveFileA has no replace flag and fails when the target exists; the reply then stays where
    // it was.
    if (!MoveFileA(reply, target)) {
        dlog("Cannot move [%s] to [%s]", reply, target);
        return -1;
    }
    return 0;
}

}  // namespace

int cwebtask::downloadcff(const char* target, const char* query, const char* guide) noexcept {
    dlogentr("cwebtask::downloadcff(%s, %s, %s)", target ? target : "null", query ? query : "",
             guide ? guide : "null");
    char base[kPath] = "";
    dl_.gethost().articleserver(base, kPath);
    // A host that names no article server leaves base empty, which ends the call before any
    // request.
    if (!query || !query[0] || !base[0]) return dlogquit("cwebtask::downloadcff %d", -1), -1;
    char url[kPath * 2];
    // Joined without a separator, so query must bring its own "?" if the address needs one; the
    // method with pageno adds it itself.
    std::snprintf(url, sizeof url, "%s%s", base, query);
    form f;
    if (guide && guide[0]) f.var("guide", guide);
    int result = fetcharticle(target, url, f);
    dlogquit("cwebtask::downloadcff %d", result);
    return result;
}

int cwebtask::downloadcff(const char* target, const char* pageno, const char* img,
                          const char* guide) noexcept {
    dlogentr("cwebtask::downloadcff(%s, %s, %s, %s)", target ? target : "null", pageno ? pageno : "",
             img ? img : "", guide ? guide : "null");
    char base[kPath] = "";
    dl_.gethost().articleserver(base, kPath);
    if (!img || !img[0] || !base[0]) return dlogquit("cwebtask::downloadcff %d", -1), -1;
    char url[kPath * 2];
    std::snprintf(url, sizeof url, "%s?", base);
    form f;
    // img is required but pageno is not: a null one travels as an empty value.
    f.var("kall", "wrdaicff").var("pageno", pageno).var("img", img);
    if (guide && guide[0]) f.var("guide", guide);
    int result = fetcharticle(target, url, f);
    dlogquit("cwebtask::downloadcff %d", result);
    return result;
}

int cwebtask::fetcharticle(const char* target, const char* url, const form& f) noexcept {
    char temp[kPath], reply[kPath];
    tempdir(temp);
    mktmpname(reply, kPath, temp, "cff", "cff");
    char text[kPath * 4];
    dlog("URL[%s]  FORMVAR[%s]", url, mx::link::formtext(text, sizeof text, f.parts, f.n));
    dl_.settitle("Merovanix");
    dl_.setstatusmsg("Downloading article...", 1, 1);
    int result = post(reply, url, f, 0);
    // Without a target the result of the post is returned as it is, and the article stays in the
    // temporary folder under a name the caller does not learn.
    if (result == 0 && target && target[0]) {
        if (errortype()) {
            dlog("Failed to download cff");
            result = -1;
        } else {
            result = movearticle(reply, target);
        }
    }
    return result;
}
