#pragma once
// cwebtask (web task): the client of the server protocol: one method per
// server operation (login at the receptionist, the worker request, queries,
// command keys, queue files, typed file transfers, uploads and zips).
//
// Every operation builds its form as a list of parts (kind, name, value),
// in the order the server expects, has the downloader post it into a reply
// file in the temporary folder (or the caller's folder), reads the reply
// with cscanfile, copies what it needs into the session record (cuser) or
// the caller's buffers, and deletes the reply file. Values travel exactly as
// given: a "|" or a bracket in a password or a guide is sent as it is.
//
// The object does not own the session record nor the downloader; both must
// outlive it. What differs between the client and the notifier (access
// points, the worker scheme, the article server, the local file check,
// message boxes, progress windows) comes from the downloader's host
// (net/host.h). Results follow the protocol: the login and the worker
// request answer 1 accepted, 2 refused, 0 nothing usable came back; the
// other operations 0 done, -1 failed, -2 unzip library missing, -17 client
// data refused, -18 unknown type word, -20 bzip2 or zip decoding failed,
// -21 query or upload refused; -23 is a reply without its "DATA0"/"DATA2"
// markers (for a send, an upload and client data also one whose markers
// stand the wrong way round or that is not text: no reply file); -10
// (kConnectionLoss, the output downloads getrcs and getqoutdata) the
// connection broke off mid-way (cdownloader::connlost). Nothing here
// throws.
//
// Paths are written the Windows way ("%s\\%s") and reach the system through
// the platform layer. Names that the server or a caller hands over as local
// file names must be plain names (net/plainname.h); others are refused with
// -1 before any request.
#include <string>

#include "link/net/downloader.h"
#include "link/net/user.h"

class cwebtask {
public:
    cwebtask(cuser& user, cdownloader& dl) noexcept;
    virtual ~cwebtask() = default;
    cwebtask(const cwebtask&) = delete;
    cwebtask& operator=(const cwebtask&) = delete;

    static constexpr int kZipdir = 1024;  // 1,023 characters
    static constexpr int kSrvmsg = 2000;  // 1,999 characters
    static constexpr int kPath = 1024;
    static constexpr int kConnectionLoss = -10;

    char lastzipdir[kZipdir]{};  // destination folder of the last zip listing or extraction
    char lastsrvmsg[kSrvmsg]{};  // message of the last error reply
    // What the last operation's error reply did with its message: 0 no
    // error reply (or one without a message, or no post at all), 1 the
    // message went into the record and lastsrvmsg, 2 it was also shown in a
    // message box (the caller shows it no second time).
    int errorreply = 0;

    // Set when an error reply's message says "multiple login" (any case);
    // the main window's close reads it. Process-wide.
    static inline int multiplelogin = 0;

    // Login and worker.
    //
    // The probe first; on success the credentials go to the access point the
    // host names for the login. 1 accepted (the record takes the worker
    // host, addprd, errtitle, message, aboutus, the login id and the
    // password), 2 refused, -23 no markers, -1 reply not readable, 0 probe or
    // transfer failed, or no access point.
    int isvaliduser(const char* uname, const char* upass) noexcept;
    // "lgwr" posts to the worker, anything else ("lg") to the current access
    // point. 1, 2, -23, -1, 0 as above; a reply naming a worker that is not
    // a host with an optional ":port" is refused (2).
    int getworker(const char* work) noexcept;
    // "%s://%s/divuro/bin/sr.php" with the host's scheme for the worker host;
    // 0, or -1 for a null destination, a size not positive or an address
    // that does not fit (dst then empty).
    int getworkerurl(char* dst, int size) noexcept;
    // "%s\\%s%08ld%s%s": folder, prefix ("" when null), the signed 32-bit
    // tick count, "." and the extension (both left out for a null
    // extension); the number steps up until no file has the name. Returns
    // dst (cut to size-1 characters).
    static char* mktmpname(char* dst, int size, const char* folder, const char* prefix,
                           const char* ext) noexcept;
    // The downloader's status callback (ctx: the cwebtask): an error reply's
    // file is read into the record and shown; a "$Error" line composes the
    // connection-failure message. 0, -1 reply not readable, -23 no markers.
    static int errorlog(void* ctx, const char* text) noexcept;

    // Queries, command keys and queue files. All post to the worker.
    //
    // The queue file folder\file as the file part "filename" (work "up",
    // type "query"); result and report are not used. 0 sent (STATUS "OK" or
    // none), -21 refused, -23 no reply file (markers missing or the wrong
    // way round, bytes that are not text), -1 unreadable reply or failed
    // post.
    int sendquery(char* result, int size, const char* folder, const char* file, int report) noexcept;
    // The key of a kind (null or "": "cmdkey") into dst; markers not needed.
    // 0 (dst untouched for an empty key), -1 on any failure or no CMDKEY.
    int getcmdkey(char* dst, int size, const char* kind) noexcept;
    // The queue file of one key ("-cmdkey[%s]"): pending, the text into
    // path; else a zip listed and extracted into the temporary folder. 0,
    // -1, -2 or -1 from the listing, -20 failed extraction.
    int downloadq(const char* cmdkey, int pending, const char* path) noexcept;
    // A queue archive of a type word: a zip is listed and extracted into
    // folder (null or "": the temporary folder), a plain answer moved to
    // folder\file when a file is given (a plain name, else -1 before any
    // request). ext null: "zip". Results as above.
    int downloadq(const char* guide, const char* type, const char* folder, const char* file,
                  const char* ext) noexcept;
    // The acknowledgement of a key ("-%s[%s]" with the kind, else
    // "-cmdkey[%s]"); firstkey is only logged. 0, -17 refused, -23, -1 (also
    // for a reply that cannot be read).
    int setclientdata(const char* firstkey, const char* cmdkey, const char* kind) noexcept;
    // Client data with a guide (type sent only when not empty); an accepted
    // reply's servertime goes into the record. Results as above.
    int setclientdata(const char* guide, const char* type) noexcept;
    // state: "pending" (PENDSTATUS "YES", blanks and case ignored) or
    // "notpending"; 0, -1 (failed post, error reply, unreadable reply, no
    // PENDSTATUS; state untouched), -23.
    int getdata(char* state, int size, const char* type, const char* guide) noexcept;
    // name.zip into the temporary folder and extracted there; a non-zip
    // answer is kept as name.f. 0, -10 when the connection broke off
    // mid-way, else -1. name must be a plain name.
    int getrcs(const char* name, const char* type) noexcept;
    // "queryoutdata.zip" of "%s,%s,%s" (type "rcsaws") extracted into the
    // temporary folder; 0, -10 when the connection broke off mid-way, else
    // -1. Names given must be plain names.
    int getqoutdata(const char* name1, const char* name2, const char* name3) noexcept;
    // The MD5 list of a guide into dest (mode 1: an empty answer fails); 0
    // or -1.
    int getdataversion(const char* dest, const char* guide) noexcept;
    // The MD5 list of entries (word "~" file, joined by "|") into dest; -1
    // when no list came or it names files the server lacks (shown with
    // showerr). 0 otherwise.
    int getmd5infile(const char* dest, const char* list, int showerr) noexcept;
    // The local copy of one entry checked against the server's MD5 and
    // downloaded into folder when missing or different. outflag: 1 current,
    // 0 fetched (or tried), -1 the line was malformed. 0 or the download's
    // result; a malformed line gives 0 only when a local copy exists.
    int dfileusingmd5(mx::link::md5entry* entry, const char* folder, const char* spec, int* outflag,
                      int showerr) noexcept;

    // File transfers and zips. A type word the table does not know gives
    // -18 before any request; a folder that cannot be written gives -1 with
    // the message "Cannot save file to [%s]\nDoes not have write access.".
    //
    // A report-code file into folder\name (name a plain name): bz2 decoded,
    // any other text kept (0); an error reply or a plain answer that is not
    // text (cscanfile::istext) -1, nothing written; -20 damaged bzip2.
    int drcodfile(const char* folder, const char* name, const char* guide, const char* type) noexcept;
    // A server file into target: bz2 decoded (-20 damaged; a plain answer is
    // kept and gives -1), zip extracted into the target's folder (the target
    // itself not written; -20), anything else moved. ext null or "": the
    // type's.
    int downlfileas(const char* target, const char* type, const char* srvname, const char* guide,
                    const char* ext) noexcept;
    // The same into folder\name, the extension always the type's.
    int downloadfile(const char* folder, const char* type, const char* name, const char* guide) noexcept;
    // An article (the article server's address followed by query; GET
    // without a guide) renamed into target; an existing target gives -1 and
    // keeps the download in the temporary folder. 0 or -1.
    int downloadcff(const char* target, const char* query, const char* guide) noexcept;
    // An article page (kall "wrdaicff", pageno, img; img not empty).
    int downloadcff(const char* target, const char* pageno, const char* img, const char* guide) noexcept;
    // 0 stored (STATUS "OK" or none), -21 refused, -23, -1, -18.
    int uploadfile(const char* path, const char* type, const char* guide) noexcept;
    // Uploads path (work "ug") and takes the file back into target when
    // the extension is zip or txt and the content type holds it; else it
    // stays under its reply name (0). An error reply -1.
    int ufiletodfile(const char* target, const char* path, const char* type, const char* guide) noexcept;
    // The masters of a list (as getmd5infile's) in one zip, listed and
    // extracted into the temporary folder; a copy of the zip at copypath
    // when given. 0 (also when no entry qualifies), -1 ("uimast_err.txt"
    // came: its first line is shown), -2 or -20.
    int getfilesinzip(const char* list, const char* copypath) noexcept;
    // The members of the last listed zip in archive order, joined by "|".
    const char* getzipfilelist() const noexcept { return zipfiles_.c_str(); }
    // 0 with "%s\\%s" (last zip folder, name) in dst when name is a whole
    // member of the list (case ignored) and the file exists; else -1.
    int filefrmlastzip(char* dst, int size, const char* name) noexcept;
    void initzipfilelist() noexcept { zipfiles_.clear(); }
    // Through "Wiz_SingleEntryUnzip" of "UNZIP32.DLL": 0; -1 empty zip name
    // or the library refused; -2 the library or its entry is missing.
    int strip(const char* zip, const char* pattern, const char* dest, int test, int list) noexcept;

    // The type words of the worker's downloads (case ignored): 1 valid.
    static int isvalidftype(const char* type) noexcept;
    // The extension a download of the type arrives in (usersets: "txt" for
    // the guide "listing", else "bz2"); an unknown type leaves dst as it is.
    static void getdwnlfileext(char* dst, int size, const char* type, const char* guide) noexcept;
    // 0 with the progress caption of the type; -1 when it has none.
    static int getstrfromftype(char* dst, int size, const char* type) noexcept;

    // The build date sent as builddt ("yyyymmdd", a constant of the build).
    static const char* builddt() noexcept;

    cuser& user() noexcept { return user_; }
    cdownloader& downloader() noexcept { return dl_; }

private:
    // The parts of one post, in order; the texts are the caller's.
    struct form {
        mx::link::formpart parts[10]{};
        int n = 0;
        form& var(const char* name, const char* value) noexcept { return add("var", name, value); }
        form& file(const char* name, const char* path) noexcept { return add("file", name, path); }
        form& add(const char* kind, const char* name, const char* value) noexcept {
            if (n < 10) parts[n++] = {kind, name, value ? value : ""};
            return *this;
        }
    };
    int post(const char* dest, const char* url, const form& f, int mode) noexcept;
    int workerurl(char* dst) noexcept { return getworkerurl(dst, kPath); }
    int tempdir(char* dst) noexcept;
    // A path of kPath bytes by a format (cut, always terminated).
    static void pathf(char* dst, const char* fmt, ...) noexcept __attribute__((format(printf, 2, 3)));
    int ackreply(const char* path, int refused, bool servertime) noexcept;
    bool errortype() const noexcept;
    int writetest(const char* folder) noexcept;
    int bunzip(const char* out, const char* in) noexcept;
    int listandextract(const char* zip, const char* listdir, const char* dest) noexcept;
    int typed(const char* target, const char* folder, const char* type, const char* srvname,
              const char* guide, const char* ext, int status, bool dotted) noexcept;
    void collectmember(const char* name) noexcept;
    // Posts an article request and moves the answer into target (both forms
    // of downloadcff); 0 or -1.
    int fetcharticle(const char* target, const char* url, const form& f) noexcept;
    friend struct stripcallbacks;

    cuser& user_;
    cdownloader& dl_;
    std::string zipfiles_;
};
