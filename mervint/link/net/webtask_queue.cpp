// cwebtask: sending queries, command keys, queue files, client data, the
// pending state and result sheets.
#include <cstdio>
#include <cstring>

#include "link/net/plainname.h"
#include "link/net/scanfile.h"
#include "link/net/webtask.h"
#include "streams/cfh.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

// Looks at the type of the latest transfer held in dl_, so it must be asked after a post and
// before the next one. "error" counts anywhere in the type.
bool cwebtask::errortype() const noexcept { return std::strstr(dl_.dwnlftype, "error") != nullptr; }

// The reply of a send, an upload or client data: STATUS "OK" or no STATUS
// at all is 0, another STATUS `refused`; -23 without the markers, with
// "DATA2" before "DATA0" or with bytes that are not text (no reply file: a
// reply without a STATUS is taken only when it is one), -1 when it cannot
// be read. With servertime, an accepted reply's servertime goes into the
// record.
int cwebtask::ackreply(const char* path, int refused, bool servertime) noexcept {
    cab::cfh fh;
    cscanfile sc(fh, path);
    if (sc.open() != 0) {
        dlog("File open fail [%s]", path);
        return -1;
    }
    int result = 0;
    char value[cuser::kServertime];
    // The form is tested before STATUS is read, so a reply that is cut short or binary gives -23
    // even if it contains an "OK".
    if (!sc.inorder("DATA0", "DATA2") || !sc.istext())
        result = -23;
    else if (sc.getvalue(value, "STATUS", 1) && !cscanfile::statusok(value))
        result = refused;
    // A reply without a servertime leaves the record's earlier one in place.
    if (result == 0 && servertime && sc.getvalue(value, "servertime", 1)) user_.setservertime(value);
    sc.close();
    return result;
}

// Uploads folder\file to the worker as a query. A failed post returns its own code; otherwise the
// result is ackreply's, with -21 for a refusal.
int cwebtask::sendquery(char*, int, const char* folder, const char* file, int report) noexcept {
    dlogentr("cwebtask::sendquery(%s, %s, %d)", folder ? folder : "", file ? file : "", report);
    char temp[kPath], reply[kPath], url[kPath], path[kPath];
    tempdir(temp);
    mktmpname(reply, kPath, temp, "query", "txt");
    workerurl(url);
    pathf(path, "%s\\%s", folder ? folder : "", file ? file : "");
    form f;
    f.var("kall", "worker").var("loginid", user_.getloginid()).var("uid", user_.getuid()).var("work", "up");
    f.var("type", "query").file("filename", path).var("guide", "");
    char text[kPath * 2];
    dlog("FORMVAR %s", mx::link::formtext(text, sizeof text, f.parts, f.n));
    int result = post(reply, url, f, 0);
    if (result == 0) {
        result = ackreply(reply, -21, false);
        // Just the refusal is logged here; ackreply itself logs a reply that cannot be opened.
        if (result == -21) dlog("Send Que File Failed");
    }
    win32::unlink(reply);
    dlogquit("cwebtask::sendquery %d", result);
    return result;
}

// Returns 0 when the reply has a CMDKEY, even an empty one, and -1 otherwise. dst changes just for
// a key with text, so a caller that must notice an empty key has to set dst beforehand.
int cwebtask::getcmdkey(char* dst, int size, const char* kind) noexcept {
    dlogentr("cwebtask::getcmdkey(%s)", kind ? kind : "null");
    if (!dst || size <= 0) return dlogquit("cwebtask::getcmdkey %d", -1), -1;
    // The kind is sent as the form's type, with "cmdkey" as the default for null or empty.
    if (!kind || !kind[0]) kind = "cmdkey";
    char temp[kPath], reply[kPath], url[kPath];
    tempdir(temp);
    mktmpname(reply, kPath, temp, "gcmd", "txt");
    workerurl(url);
    form f;
    f.var("kall", "worker").var("work", "gd").var("loginid", user_.getloginid()).var("filename", "");
    f.var("type", kind).var("ext", "txt").var("uid", user_.getuid()).var("guide", "");
    int result = -1;
    if (post(reply, url, f, 0) != 0 || errortype()) {
        dlog("Get cmdkey failed");
    } else {
        cab::cfh fh;
        cscanfile sc(fh, reply);
        if (sc.open() != 0) {
            dlog("[%s] file open failed", reply);
        } else {
            char key[2000];
            if (!sc.getvalue(key, "CMDKEY", 1)) {
                dlog("CMDKEY not given");
            } else {
                if (key[0]) strncpyz(dst, key, size);
                result = 0;
            }
            sc.close();
        }
    }
    win32::unlink(reply);
    dlogquit("cwebtask::getcmdkey %d", result);
    return result;
}

// A zip's members listed (the list kept, listdir the folder noted), then
// all of them extracted into dest: 0, the listing's result, or -20.
int cwebtask::listandextract(const char* zip, const char* listdir, const char* dest) noexcept {
    // The listing comes first, so an archive that cannot be listed returns its code before
    // extraction starts.
    const int r = strip(zip, "*.*", listdir, 0, 1);
    if (r != 0) return r;
    if (strip(zip, "*.*", dest, 0, 0) != 0) {
        dlog("Failed to extract the contents of the file %s", zip);
        // Replaces the extraction's own code, so callers see one value for this failure.
        return -20;
    }
    return 0;
}

// Fetches the queue file for a command key. With pending set, the reply is text written straight
// to path; otherwise a zip goes to a temporary name and is unpacked in the temporary folder. A
// failed transfer gives -1, a failed unpacking the code of listandextract.
int cwebtask::downloadq(const char* cmdkey, int pending, const char* path) noexcept {
    dlogentr("cwebtask::downloadq(%s, %d, %s)", cmdkey ? cmdkey : "", pending, path ? path : "");
    if (!path || !path[0]) return dlogquit("cwebtask::downloadq %d", -1), -1;
    // Removes the file of an earlier call, so that it cannot be taken for this one's.
    win32::unlink(path);
    char temp[kPath], reply[kPath], url[kPath], guide[2100];
    tempdir(temp);
    mktmpname(reply, kPath, temp, "outq", pending ? "txt" : "zip");
    workerurl(url);
    // The key is limited to 2000 characters: with "-cmdkey[", the bracket and the terminating zero
    // that is at most 2010 of 2100 bytes, so the closing bracket is kept.
    std::snprintf(guide, sizeof guide, "-cmdkey[%.2000s]", cmdkey ? cmdkey : "");
    form f;
    f.var("kall", "worker").var("work", "gd").var("loginid", user_.getloginid());
    f.var("filename", pending ? "pendnoutq.txt" : "outq.txt").var("type", pending ? "pendnoutq" : "outqf");
    f.var("ext", pending ? "txt" : "zip").var("uid", user_.getuid()).var("guide", guide);
    dl_.setstatusmsg("Downloading session data...", 0, 0);
    const char* dest = pending ? path : reply;
    int result = post(dest, url, f, 0);
    // The type of the reply decides, not the extension asked for: a pending reply that arrives as
    // a zip is unpacked as well, and the archive is then deleted.
    if (result == 0 && std::strstr(dl_.dwnlftype, "zip")) {
        result = listandextract(dest, temp, temp);
        win32::unlink(dest);
    } else if (result != 0) {
        if (errortype()) dlog("Outq download failed");
        result = -1;
    }
    dlogquit("cwebtask::downloadq %d", result);
    return result;
}

// A zip is unpacked into the folder; another reply is saved under `file` if a name was given and
// is an error if not. A null or empty `file` therefore means that the caller insists on an
// archive.
int cwebtask::downloadq(const char* guide, const char* type, const char* folder, const char* file,
                        const char* ext) noexcept {
    dlogentr("cwebtask::downloadq(%s, %s, %s, %s)", guide ? guide : "", type ? type : "",
             folder ? folder : "", file ? file : "null");
    // The name is joined to the folder below, so it is checked before anything is requested.
    if (file && file[0] && !mx::link::plainname(file)) {
        dlog("Refused local file name [%s]", file);
        return dlogquit("cwebtask::downloadq %d", -1), -1;
    }
    if (!type) type = "";
    char temp[kPath], dir[kPath], reply[kPath], url[kPath];
    tempdir(temp);
    // Without a folder both the reply and its contents go to the temporary folder.
    strncpyz(dir, folder && folder[0] ? folder : temp);
    if (!ext) ext = "zip";
    // The reply is created in the target folder itself, so the later move stays on one volume;
    // MoveFileExA without the copy flag cannot cross to another.
    mktmpname(reply, kPath, dir, type, ext);
    workerurl(url);
    form f;
    f.var("kall", "worker").var("work", "gd").var("loginid", user_.getloginid()).var("filename", type);
    f.var("type", type).var("ext", ext).var("uid", user_.getuid()).var("guide", guide);
    dl_.setstatusmsg("Downloading session data...", 0, 0);
    int result = post(reply, url, f, 0);
    if (result == 0 && std::strstr(dl_.dwnlftype, "zip")) {
        // The temporary folder is the one noted for the listing, while the members themselves go
        // to dir.
        result = listandextract(reply, temp, dir);
        win32::unlink(reply);
    } else if (result == 0 && file && file[0]) {
        char target[kPath];
        pathf(target, "%s\\%s", dir, file);
        // A file already there under this name is replaced. If the move fails, the reply is
        // deleted so that no stray temporary file stays in the caller's folder.
        if (MoveFileExA(reply, target, MOVEFILE_REPLACE_EXISTING)) {
            dlog("File Saved as %s", target);
        } else {
            win32::unlink(reply);
            result = -1;
        }
    } else if (result == 0) {
        // The archive asked for did not come: what came is no queue.
        dlog("Outq reply is no zip [%s]", dl_.dwnlftype);
        win32::unlink(reply);
        result = -1;
    } else {
        if (errortype()) dlog("Outq download failed");
        result = -1;
    }
    dlogquit("cwebtask::downloadq %d", result);
    return result;
}

// Sends a key to the worker and returns 0 when it is acknowledged, -17 when it is refused, or the
// code of the failed post or unreadable reply. A kind of "abc" with key "12" makes the guide
// "-abc[12]"; without a kind it is "-cmdkey[12]".
int cwebtask::setclientdata(const char* firstkey, const char* cmdkey, const char* kind) noexcept {
    dlogentr("cwebtask::setclientdata(%s, %s, %s)", firstkey ? firstkey : "", cmdkey ? cmdkey : "",
             kind ? kind : "null");
    char guide[2100];
    if (kind && kind[0])
        std::snprintf(guide, sizeof guide, "-%s[%s]", kind, cmdkey ? cmdkey : "");
    else
        std::snprintf(guide, sizeof guide, "-cmdkey[%.2000s]", cmdkey ? cmdkey : "");
    char temp[kPath], reply[kPath], url[kPath];
    tempdir(temp);
    mktmpname(reply, kPath, temp, "sd", "txt");
    workerurl(url);
    form f;
    f.var("kall", "worker").var("work", "sd").var("loginid", user_.getloginid()).var("uid", user_.getuid());
    f.var("guide", guide);
    int result = post(reply, url, f, 0);
    // A reply that cannot be read is not an acknowledgement.
    if (result == 0) result = ackreply(reply, -17, false);
    win32::unlink(reply);
    dlogquit("cwebtask::setclientdata %d", result);
    return result;
}

// Takes a finished guide instead of building one from a key, and returns the same codes as the
// overload above.
int cwebtask::setclientdata(const char* guide, const char* type) noexcept {
    dlogentr("cwebtask::setclientdata(%s, %s)", guide ? guide : "", type ? type : "null");
    char temp[kPath], reply[kPath], url[kPath];
    tempdir(temp);
    mktmpname(reply, kPath, temp, "sd", "txt");
    workerurl(url);
    form f;
    f.var("kall", "worker").var("work", "sd").var("loginid", user_.getloginid());
    // An empty type is left out of the form altogether, not sent as an empty field.
    if (type && type[0]) f.var("type", type);
    f.var("uid", user_.getuid()).var("guide", guide);
    int result = post(reply, url, f, 0);
    // Unlike the overload above, this one passes true, so an accepted reply also updates the
    // record's server time.
    if (result == 0) result = ackreply(reply, -17, true);
    win32::unlink(reply);
    dlogquit("cwebtask::setclientdata %d", result);
    return result;
}

// Asks whether something is pending and writes "pending" or "notpending" to state. On a failure
// state keeps its content: -1 for the transfer, the open or a missing PENDSTATUS, -23 for missing
// markers.
int cwebtask::getdata(char* state, int size, const char* type, const char* guide) noexcept {
    dlogentr("cwebtask::getdata(%s, %s)", type ? type : "", guide ? guide : "null");
    char temp[kPath], reply[kPath], url[kPath];
    tempdir(temp);
    mktmpname(reply, kPath, temp, "gd", "txt");
    workerurl(url);
    form f;
    f.var("kall", "worker").var("work", "gd").var("loginid", user_.getloginid()).var("filename", "");
    f.var("type", type).var("ext", "txt").var("uid", user_.getuid()).var("guide", guide);
    int result = -1;
    if (post(reply, url, f, 0) != 0 || errortype()) {
        dlog("getdata failed");
    } else {
        cab::cfh fh;
        cscanfile sc(fh, reply);
        char value[2000];
        if (sc.open() != 0) {
            // Nothing was read: not a state.
            dlog("File open fail [%s]", reply);
        } else {
            if (!sc.hasmarkers("DATA0", "DATA2")) {
                result = -23;
            } else if (!sc.getvalue(value, "PENDSTATUS", 1)) {
                dlog("Pendstatus not given");
            } else {
                strtrimlr(value, value, " \t");
                // "YES" means pending; another value, even an empty one, means not pending. A null
                // state is allowed, and the 0 then just says that the answer was readable.
                if (state && size > 0) strncpyz(state, strieq(value, "YES") ? "pending" : "notpending", size);
                result = 0;
            }
            sc.close();
        }
    }
    win32::unlink(reply);
    dlogquit("cwebtask::getdata %d", result);
    return result;
}

// Downloads an output archive as name.zip and unpacks it in the temporary folder. Returns 0,
// kConnectionLoss when the post failed through a lost connection, or -1 for other failures.
int cwebtask::getrcs(const char* name, const char* type) noexcept {
    dlogentr("cwebtask::getrcs(%s, %s)", name ? name : "", type ? type : "");
    // The name becomes part of two local paths, name.zip and name.f, so it is checked first.
    if (!mx::link::plainname(name)) {
        dlog("Refused local file name [%s]", name ? name : "");
        dlog("RCS File Download Failed");
        return dlogquit("cwebtask::getrcs %d", -1), -1;
    }
    char temp[kPath], zip[kPath], url[kPath];
    tempdir(temp);
    pathf(zip, "%s\\%s.zip", temp, name);
    // A leftover archive would otherwise survive a failed transfer and be kept below as if it were
    // the new reply.
    win32::unlink(zip);
    workerurl(url);
    form f;
    f.var("kall", "worker").var("work", "gd").var("loginid", user_.getloginid()).var("filename", name);
    f.var("type", type).var("ext", "zip").var("uid", user_.getuid());
    dl_.setstatusmsg("Downloading output...", 1, 1);
    int result = post(zip, url, f, 0);
    // Recorded here because result is overwritten with -1 below, after which a failed post and a
    // wrong type would look alike.
    const bool lost = result != 0 && dl_.connlost;
    if (result != 0 || !std::strstr(dl_.dwnlftype, "zip")) {
        char kept[kPath];
        pathf(kept, "%s\\%s.f", temp, name);
        // A reply that is no usable archive is kept for inspection: for the name "r1" it becomes
        // r1.f in the temporary folder, in place of an earlier one.
        if (win32::access(zip, F_OK) == 0) MoveFileExA(zip, kept, MOVEFILE_REPLACE_EXISTING);
        result = -1;
    } else {
        if (strip(zip, "*.*", temp, 0, 0) != 0) {
            dlog("Failed to extract the contents of the file %s", zip);
            result = -20;
        }
        win32::unlink(zip);
    }
    if (result != 0) {
        dlog("RCS File Download Failed");
        // The -20 from the extraction ends here: it has served to mark the failure, and the caller
        // gets -1.
        result = lost ? kConnectionLoss : -1;
    }
    dlogquit("cwebtask::getrcs %d", result);
    return result;
}

// Fetches up to three outputs in one archive and unpacks them in the temporary folder. The archive
// has a fixed name, so two calls sharing that folder must not overlap.
int cwebtask::getqoutdata(const char* name1, const char* name2, const char* name3) noexcept {
    dlogentr("cwebtask::getqoutdata(%s, %s, %s)", name1 ? name1 : "", name2 ? name2 : "", name3 ? name3 : "");
    for (const char* n : {name1, name2, name3}) {
        // Null and empty names are allowed and skipped; one bad name refuses the whole request
        // before anything is sent.
        if (n && n[0] && !mx::link::plainname(n)) {
            dlog("Refused local file name [%s]", n);
            dlog("Query output data download failed");
            return dlogquit("cwebtask::getqoutdata %d", -1), -1;
        }
    }
    char temp[kPath], zip[kPath], url[kPath], names[kPath * 3];
    tempdir(temp);
    pathf(zip, "%s\\%s.zip", temp, "queryoutdata");
    win32::unlink(zip);
    workerurl(url);
    // Absent names keep their place: "a.txt", null and "c.txt" give "a.txt,,c.txt".
    std::snprintf(names, sizeof names, "%s,%s,%s", name1 ? name1 : "", name2 ? name2 : "",
                  name3 ? name3 : "");
    form f;
    f.var("kall", "worker").var("work", "gd").var("loginid", user_.getloginid()).var("filename", names);
    f.var("type", "rcsaws").var("ext", "zip").var("uid", user_.getuid());
    int result = post(zip, url, f, 0);
    if (result != 0 || !std::strstr(dl_.dwnlftype, "zip")) {
        // connlost counts only together with a failed post; a reply of the wrong type gives -1.
        result = result != 0 && dl_.connlost ? kConnectionLoss : -1;
    } else if (strip(zip, "*.*", temp, 0, 0) != 0) {
        dlog("Failed to extract the contents of the file %s", zip);
        result = -1;
    }
    // The archive is deleted whatever the outcome; unlike getrcs, a reply that is no zip is not
    // kept.
    win32::unlink(zip);
    if (result != 0) dlog("Query output data download failed");
    dlogquit("cwebtask::getqoutdata %d", result);
    return result;
}
