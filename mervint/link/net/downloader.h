#pragma once
// cdownloader (downloader): the downloader that carries every HTTP and
// HTTPS request of the program through its two connection profiles.
//
// A caller gives a destination file, a URL, an optional form text
// ("-formvar{var|name|value} ...") and a status callback; the downloader
// picks a profile ("Profile1" or "Profile2", or an explicit profile text),
// sets the HTTP client up for a direct connection or a proxy with or without
// authentication, runs the transfer into the file and reports tagged status
// lines ("PROFILE$...", "CURLURL$...", "CURLERR$...", "HTTPURL$...",
// "HTTPERR$...", "DOWNLOAD$...", "count:%d CONNERR$...") to the callback.
// A failed transfer is tried with the method the proxy offers, then through
// the other profile: five attempts of up to two tries each.
//
// Everything that depends on the program (settings, stored profiles, saved
// credentials, the temporary folder, the progress window, message boxes)
// comes from the host (net/host.h), which the downloader does not own.
//
// Results are 0 or -1; the details go to the status lines and the debug
// log. One transfer at a time: a call while one runs (from a window handler
// run by the progress window's message pump) answers -1 at once. The
// debug log never shows a password: form texts and profile texts are
// logged with their password values as "*****".
#include <cstdint>
#include <memory>

#include "link/net/ezcurl.h"
#include "link/net/host.h"

namespace mx::link {
// One part of a form post, carried as given: kind "var" (a value), "file"
// (the value is the path of the file to send) or "header" (the value is a
// request header line; the name is ignored). The texts belong to the caller
// and must live until download returns.
struct formpart {
    const char* kind;
    const char* name;
    const char* value;
};
// The form text of a list of parts ("-formvar{kind|name|value} " each), for
// the debug log; returns dst, cut to size-1 characters.
char* formtext(char* dst, int size, const formpart* parts, int n) noexcept;
}  // namespace mx::link

class cdownloader {
public:
    // The status callback: (context, line); its result is not used.
    using statuscb = int (*)(void* ctx, const char* text);

    // Reads the stored profiles from the host (null: the installed one).
    explicit cdownloader(mx::link::host* h = nullptr) noexcept;
    ~cdownloader();
    cdownloader(const cdownloader&) = delete;
    cdownloader& operator=(const cdownloader&) = delete;

    static constexpr int kText = 2000;   // 1,999 characters
    static constexpr int kName = 200;    // 199 characters
    static constexpr int kForm = 20000;  // 19,999 characters

    // Open progress window of the running transfer, else null.
    std::unique_ptr<mx::link::progress> pwnd;
    cezcurl ez;
    char curprof[kName]{};         // "Profile1" or "Profile2"; "" until the first transfer
    char prof1_connsett[kText]{};  // stored form of each profile
    char prof2_connsett[kText]{};
    char conndata[kText]{};      // an explicit profile text that overrides the stored ones
    char connguide[kText]{};     // the last guide of makeconnguide
    char dwnlftype[kText]{};     // content type of the last successful transfer
    char statusmsg[kText]{};     // the progress window's text; no window while empty
    char title[kName]{};         // the progress window's caption
    int abortbtn = 1;            // the window shows its Abort button
    int showwnd = 1;             // the window is made visible
    std::int64_t lastcount = 0;  // bytes received at the last progress call
    int storedprofiles = 1;      // 1 until an explicit profile text was given
    int confirmed = 0;           // the last probe (mode 99) succeeded
    int busy = 0;                // a transfer runs
    // 1 when the last transfer failed because its connection broke off
    // mid-way: reset (libcurl 56, or 55 while sending), closed before any
    // reply (52) or before the declared length arrived (18), on its last
    // try; 0 otherwise (also for a refused or unreachable connection).
    int connlost = 0;
    // 1 when the last transfer failed because it ran past its time limit
    // (libcurl 28); 0 otherwise.
    int timedout = 0;

    // Reads the stored profiles from the host again (what the constructor
    // does): the program makes its downloader before it has read its
    // settings, and calls this once they are read.
    void readstored() noexcept;
    // Log lines around a session of transfers; 0.
    int init() noexcept;
    int fini() noexcept;
    // Caption of the next progress window; -1 for a null or empty title.
    int settitle(const char* text) noexcept;
    // Text and flags of the next progress window; the flags are set in any
    // case, the text only when not empty (else -1).
    int setstatusmsg(const char* text, int abortflag, int showflag) noexcept;
    // An explicit profile text for the next transfers; -1 when empty (then
    // conndata is emptied and the stored profiles serve again).
    int setconndata(const char* text) noexcept;
    // "-profile{%s} %s" of the current profile ("" becomes "Profile1"); a
    // current profile of another name writes nothing. -1 for a null buffer.
    int getconnsetting(char* buf, int size) noexcept;
    // Switches to the other profile first (the switch stays), then as above.
    int getaltconnsetting(char* buf, int size) noexcept;
    // 0 for "Direct", "Authenticated", "Non-Authenticated" and "Auto-Config
    // Script" (case ignored), else -1.
    static int validateconntype(const char* type) noexcept;
    // Rewrites the stored form of a profile with the method, in the object
    // and through the host; 0.
    int updateini(const char* profile, const char* method) noexcept;
    // connguide from a profile text with the method in place of its own; 0.
    int makeconnguide(const char* text, const char* method) noexcept;
    int getconnguide(char* buf, int size) noexcept;
    int setprogresscb(curl_xferinfo_callback fn, void* data) noexcept;

    // The probe: "/favicon.ico" of the host's primary site, then of its
    // fallback site, over HTTPS in mode 99, into "trial.ico" in the
    // temporary folder (deleted after a success). 0 when a site was reached.
    int checkconnection(statuscb cb, void* ctx) noexcept;
    // The default status callback: the line goes to the debug log; 0.
    static int errorlog(void* ctx, const char* text) noexcept;
    // One transfer with all its attempts and tries. Mode 0 the normal
    // transfer; 1 also fails when no file was written; 99 the probe, which
    // on success sets `confirmed` and stores the method that worked. A
    // failed transfer leaves no file at dest. 0 or -1.
    int download(const char* dest, const char* url, const char* form, statuscb cb, void* ctx,
                 int mode) noexcept;
    // The same with the form as a list of parts, each value sent exactly as
    // given ("|", brackets and blanks included); n 0 is a GET. The log shows
    // the parts as a form text with the password masked.
    int download(const char* dest, const char* url, const mx::link::formpart* parts, int n, statuscb cb,
                 void* ctx, int mode) noexcept;

    // libcurl's transfer-info callback; data is the downloader. Nonzero
    // (abort) when the progress window's Abort button was pressed.
    static int progress(void* data, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) noexcept;

    mx::link::host& gethost() noexcept { return *host_; }

private:
    struct attempt;
    void send(const char* fmt, ...) noexcept __attribute__((format(printf, 2, 3)));
    void openprogress() noexcept;
    void closeprogress() noexcept;
    int runattempt(attempt& a) noexcept;
    int runtry(attempt& a, int trynum) noexcept;
    void aftertry(attempt& a, int& result) noexcept;
    void setcafile() noexcept;
    void setproxyfor(attempt& a) noexcept;
    int transfer(const char* dest, statuscb cb, void* ctx, int mode) noexcept;
    void walkform() noexcept;
    void walkparts() noexcept;
    void addformpart(char* field) noexcept;
    void addpart(const char* kind, const char* name, const char* value) noexcept;

    mx::link::host* host_;
    bool locked_ = false;  // the progress window's parent stopped drawing
    statuscb cb_ = nullptr;
    void* ctx_ = nullptr;
    char url_[kText]{};
    char form_[kForm]{};
    const mx::link::formpart* parts_ = nullptr;  // the form of the running transfer, when given as parts
    int nparts_ = 0;
};

// The one downloader of the process, made on first use with the installed
// host; every transfer of the program goes through it.
cdownloader& getdownloader() noexcept;
