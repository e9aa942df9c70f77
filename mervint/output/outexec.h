#pragma once
// ccmdexec (command executor): the local output actions. A finished
// command's work line ("-work{verb} -outdata{...} -awsdata{...}
// -txtdata{...}") becomes local work: its parts are downloaded from the
// server (cwebtask::getrcs, getqoutdata) into the temporary folder and
// handed on: the sheet to the output view (coutview::showdata), the
// worksheet to the worksheet view (the worksheets service's loadsheet),
// the text into the user's text folder (savetextoutput, or the viewer
// service's user-report text writer).
//
// Parts of a work line:
//   -outdata  fields split at the value's first character: data name, kind,
//             text, number (exactly four);
//   -awsdata  "type|name A|name B|mode|-|xxNNN" (at least four; the sixth,
//             two characters then the column count, makes it loadable);
//   -txtdata  "type|name A|name B|target|mode" (at least five).
// Names A and B and the text target must each be one plain file name
// (net/plainname.h): they name files in the temporary and text folders,
// and a part with another name answers -1 before anything is fetched.
//
// An output that cannot be loaded says so: a part with too few fields or a
// name that is not plain shows a message box naming the output and what
// is wrong (and logs it) before -1 is answered.
//
// Results: 0 done; -1 a malformed value, a refused name or the user's No;
// -2 (loadworkdata only) no sheet part; -10 (cwebtask::kConnectionLoss)
// the connection broke off during a download; -12 (kfetchtimedout) the
// download ran past the time limit of the settings; -11 (kfetchfailed) a
// download failed otherwise (the server answered with an error, or its
// answer was no archive of the output or could not be unpacked): the
// output did not come and may be asked for again; other negative values
// are those of the showing step. The global state's exec pointer
// names the client's one executor (outsvc.cpp); the methods are virtual so
// that a test can stand in for the downloads. UI thread only.
#include <string>

#include "link/net/webtask.h"

class ccmdexec {
public:
    static constexpr int kcolumns = 4096;       // wider worksheets ask first
    static constexpr int kfetchfailed = -11;    // a download failed, but not by a lost connection
    static constexpr int kfetchtimedout = -12;  // a download ran past its time limit
    // Why a download that answered rc failed, as its warning words it
    // ("Connection Loss", "a Time-out", "a Server Error"); null for any
    // other rc.
    static const char* failure(int rc) noexcept {
        return rc == cwebtask::kConnectionLoss ? "Connection Loss"
               : rc == kfetchtimedout          ? "a Time-out"
               : rc == kfetchfailed            ? "a Server Error"
                                               : nullptr;
    }

    ccmdexec() noexcept = default;
    virtual ~ccmdexec() = default;
    ccmdexec(const ccmdexec&) = delete;
    ccmdexec& operator=(const ccmdexec&) = delete;

    // The work verb (ignoring case): "displaydata" and "downloadrcs" run
    // loadworkdata; "downloadaws", "downloadrep", "setexchange", "annualise"
    // and "setcurrency" answer 0 and do nothing; other verbs (null too) -1.
    virtual int execlocalcmd(const char* verb, const char* line);
    // The whole line: the sheet part, then a usable worksheet part, or
    // else a usable text part, downloaded and shown together.
    virtual int loadworkdata(const char* line);
    // One part each. No or an empty -outdata: 0 and nothing happens.
    virtual int loadoutdata(const char* line);
    virtual int loadawsdata(const char* line);
    virtual int loadtxtdata(const char* line);
    // Writes the downloaded "<temp>/<name>.txt" into "<text folder>/<target>":
    // mode 1 replaces the target, mode 0 appends two line ends and the
    // text. -1 for an empty target or name, a name that is not plain, mode
    // -1 or a file that cannot be opened; else 0. The text folder comes from
    // the setting Text_Dir and is made when missing.
    virtual int savetextoutput(const char* target, const char* name, int mode);

    // The two downloads (virtual for tests): the file-type words "rcs",
    // "qrcod", "qtxt", and the query output data. The web task's results,
    // except that a transfer that ran past its time limit answers
    // kfetchtimedout.
    virtual int getrcs(const char* name, const char* type);
    virtual int getqoutdata(const char* name1, const char* name2, const char* name3);
    // The sheet handed to the output view: showdata's answer, -1 without a
    // view.
    virtual int showdata(const char* name, const char* kind, const char* text, int number);

    // The worksheet mode word: "NEW" 0, "REPLACE" 2, else 1 (ignoring case).
    static int wsmode(const char* word) noexcept;
    // The column question for a worksheet of columns: 0 go on, -1 No.
    // Yes switches the worksheet's formula assistant off.
    static int askcolumns(long columns);
};

// The client's executor (the global state's exec pointer once installed).
ccmdexec& getcmdexec() noexcept;
