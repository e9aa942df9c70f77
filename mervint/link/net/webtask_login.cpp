// cwebtask: the login at the receptionist and the worker request.
#include <cstdio>
#include <cstring>

#include "link/net/plainname.h"
#include "link/net/scanfile.h"
#include "link/net/webtask.h"
#include "streams/cfh.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace {

// The build date (yyyymmdd), set by the build.
#ifndef MX_BUILDDT
#error "MX_BUILDDT: the release date of the build (yyyymmdd) comes from CMake"
#endif
// MX_TEXT2 makes a string of its argument as written, so the value has to pass through MX_TEXT
// first to be expanded: with MX_BUILDDT defined as 123, MX_TEXT gives "123", while MX_TEXT2 alone
// would give "MX_BUILDDT".
#define MX_TEXT2(x) #x
#define MX_TEXT(x) MX_TEXT2(x)
constexpr const char* kBuilddt = MX_TEXT(MX_BUILDDT);

// Every line of a failed login's or worker request's reply to the log.
void logreply(const char* path) noexcept {
    std::FILE* f = win32::fopen(path, "r");
    // A reply that cannot be opened is passed over: the log is a help for diagnosis and must not
    // change the caller's result.
    if (!f) return;
    // fgets takes at most 19999 characters at a time, so a longer line reaches the log in several
    // pieces.
    char line[20000];
    while (std::fgets(line, sizeof line, f)) {
        strtrimlr(line, line, " \r\n\t");
        dlog("%s", line);
    }
    std::fclose(f);
}

// Opens a reply and checks its "DATA0" and "DATA2" markers: 0 when it is
// whole (left open); -1 when it cannot be opened (an empty reply leaves no
// file); -23 when it is cut short (closed again). Both failures set the
// user's message to `unexpected`, so the user learns what happened.
int openreply(cscanfile& sc, cuser& user, const char* unexpected) noexcept {
    if (sc.open() != 0) {
        dlog("File open fail");
        user.setmessage(unexpected);
        return -1;
    }
    if (!sc.hasmarkers("DATA0", "DATA2")) {
        dlog("Incomplete file got downloaded");
        user.setmessage(unexpected);
        // Both callers close the scan file only in their branch for 0, so the failure has to close
        // it here.
        sc.close();
        return -23;
    }
    return 0;
}

// A worker from a reply must be a host (net/plainname.h).
bool workerhost(const char* text) noexcept { return mx::link::workerhost(text) != 0; }

}  // namespace

const char* cwebtask::builddt() noexcept { return kBuilddt; }

// Returns 1 when the login is accepted, 2 when the status or the worker host is refused, 0 when
// there is no connection, no access point or the post fails, and openreply's -1 or -23. The login
// id and password stored on 1 are the ones getworker sends later.
int cwebtask::isvaliduser(const char* uname, const char* upass) noexcept {
    dlogentr("cwebtask::isvaliduser(uname %s, upass)", uname ? uname : "");
    if (!uname) uname = "";
    if (!upass) upass = "";
    errorreply = 0;  // a failed probe leaves no reply of its own
    char product[200] = "", address[kPath] = "";
    form f;
    // The login sends a fixed product name; getworker sends the one that curpoint gives it.
    f.var("kall", "receptionist").var("work", "lg").var("builddt", kBuilddt).var("product", "MERVINT");
    f.var("loginid", uname).var("password", upass);
    char temp[kPath], reply[kPath];
    tempdir(temp);
    mktmpname(reply, kPath, temp, "login", "txt");

    int result = 0;
    dl_.init();
    // The probe runs between init and fini, so the early return needs its own fini.
    if (dl_.checkconnection(&cwebtask::errorlog, this) != 0) {
        dlog("Check Connection failed");
        dl_.fini();
        dlogquit("cwebtask::isvaliduser %d", 0);
        return 0;
    }
    dl_.fini();
    // An access point with an empty address counts as none, which is why the buffers start out
    // empty.
    if (dl_.gethost().loginpoint(product, sizeof product, address, sizeof address) != 0 || !address[0]) {
        dlog("No access point for the login");
        dlogquit("cwebtask::isvaliduser %d", 0);
        return 0;
    }
    // The code of a failed post is not passed on: result stays 0, and the cleanup below still
    // runs.
    if (post(reply, address, f, 0) == 0) {
        // fh is declared before sc so that it outlives the scanner built on it. The block ends
        // before the reply is deleted, because Windows normally refuses to delete an open file.
        cab::cfh fh;
        cscanfile sc(fh, reply);
        result = openreply(sc, user_, "Authentication failure because of unexpected response on login!");
        if (result == 0) {
            char value[cuser::kMessage];
            char status[cuser::kStatus] = "";
            // A missing STATUS is a refusal here, unlike in ackreply, which accepts a reply
            // without one.
            if (sc.getvalue(status, "STATUS", 1) && cscanfile::statusok(status)) {
                char worker[cuser::kWorker] = "";
                sc.getvalue(worker, "worker", 1);
                // The host is checked before the user record is touched, so a refused worker
                // leaves the earlier status, worker and message in place.
                if (!workerhost(worker)) {
                    dlog("Refused worker address [%s]", worker);
                    result = 2;
                } else {
                    result = 1;
                    user_.setstatus(status);
                    user_.setworker(worker);
                    // `value` is reused from field to field. A key the reply lacks sets its field
                    // to empty text, so nothing from an earlier login remains.
                    user_.setaddprd(sc.getvalue(value, "addprd", 1) ? value : "");
                    user_.seterrtitle(sc.getvalue(value, "errtitle", 1) ? value : "");
                    user_.setmessage(sc.getvalue(value, "message", 1) ? value : "");
                    user_.setaboutus(sc.getvalue(value, "aboutus", 1) ? value : "");
                    user_.setloginid(uname);
                    user_.setpassword(upass);
                }
            } else {
                result = 2;
                // A refusal replaces the title and the message; status, worker and credentials
                // keep their old values.
                user_.seterrtitle(sc.getvalue(value, "errtitle", 1) ? value : "");
                user_.setmessage(sc.getvalue(value, "message", 1) ? value : "");
                dlog("%s", user_.getmessage());
            }
            sc.close();
        }
    }
    if (win32::access(reply, F_OK) == 0) {
        // An accepted reply is deleted without being copied to the log.
        if (result != 1) {
            dlog("Examining Login Failure Information:");
            logreply(reply);
        }
        win32::unlink(reply);
    }
    dlogquit("cwebtask::isvaliduser %d", result);
    return result;
}

// Asks for a worker with the stored credentials and returns the same codes as isvaliduser. `work`
// goes into the form, becomes part of the temporary file's name and decides the address.
int cwebtask::getworker(const char* work) noexcept {
    dlogentr("cwebtask::getworker(%s)", work ? work : "null");
    if (!work) work = "";
    errorreply = 0;
    char product[200] = "", address[kPath] = "";
    // Needed for "lgwr" too: it also fills the product, and workerurl then replaces just the
    // address.
    dl_.gethost().curpoint(product, sizeof product, address, sizeof address);
    if (strieq(work, "lgwr")) workerurl(address);
    form f;
    f.var("kall", "receptionist").var("work", work).var("builddt", kBuilddt).var("product", product);
    f.var("loginid", user_.getloginid()).var("password", user_.getpassword());
    char temp[kPath], reply[kPath];
    tempdir(temp);
    mktmpname(reply, kPath, temp, work, "txt");

    int result = 0;
    // Without an address nothing is posted and the result stays 0.
    if (address[0] && post(reply, address, f, 0) == 0) {
        cab::cfh fh;
        cscanfile sc(fh, reply);
        result = openreply(sc, user_, "Resource allocation failure because of unexpected response!");
        if (result == 0) {
            char value[cuser::kMessage];
            char status[cuser::kStatus] = "";
            char worker[cuser::kWorker] = "";
            const bool ok = sc.getvalue(status, "STATUS", 1) && cscanfile::statusok(status);
            sc.getvalue(worker, "worker", 1);
            if (ok && !workerhost(worker)) {
                dlog("Refused worker address [%s]", worker);
                result = 2;
            } else if (ok) {
                result = 1;
                user_.setuid(sc.getvalue(value, "uid", 1) ? value : "");
                user_.setworker(worker);
                // STATUS has already decided the outcome; the status kept in the record is
                // "rstatus", whereas the login keeps STATUS itself.
                user_.setstatus(sc.getvalue(value, "rstatus", 1) ? value : "");
                user_.setmessage(sc.getvalue(value, "message", 1) ? value : "");
                user_.setmsgtype(sc.getvalue(value, "msgtype", 1) ? value : "");
                user_.setservertime(sc.getvalue(value, "servertime", 1) ? value : "");
                // The flag is 1 just for "Y" after trimming; "N", empty text or a missing key give
                // 0.
                int flag = 0;
                if (sc.getvalue(value, "has_agree_lisc", 1)) {
                    strtrimlr(value, value, " \t");
                    flag = strieq(value, "Y") ? 1 : 0;
                }
                user_.setagreeflag(flag);
                // `value` still holds an earlier field when the key is missing, and without the
                // reset that text would be stored as the URL.
                if (!sc.getvalue(value, "agree_pdf_url", 1)) value[0] = '\0';
                strtrimlr(value, value, " \t");
                user_.setagreeurl(value);
            } else {
                result = 2;
                user_.setmessage(sc.getvalue(value, "message", 1) ? value : "");
                dlog("%s", user_.getmessage());
            }
            sc.close();
        }
    }
    if (win32::access(reply, F_OK) == 0) {
        if (result != 1) {
            dlog("Examining Resource Allocation Failure Information at '%s':", address);
            logreply(reply);
        }
        win32::unlink(reply);
    }
    dlogquit("cwebtask::getworker %d", result);
    return result;
}
