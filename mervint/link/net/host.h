#pragma once
// mx::link::host (server link host): what the server link asks of the program
// it runs in.
//
// The client and the notifier share the HTTP client (cezcurl), the
// downloader (cdownloader) and the reply scanner (cscanfile). Where they
// differ is where the downloader's inputs come from: the client reads its
// settings registry, its command line and its proxy credentials files and
// shows a progress window; the notifier takes everything from its own
// command line and shows nothing. Every such input sits behind mx::link::host,
// installed once at start-up with sethost() (before the first transfer); the
// downloader keeps a pointer to the host and never owns it.
//
// The namespace is mx::link, not link: POSIX's link(2) owns that name at
// global scope. Code may write link::host after `using namespace mx;`.
//
// Texts travel in caller buffers with their sizes (terminator included) and
// are cut like strncpyz; nothing here throws.
#include <cstdint>
#include <memory>

namespace mx::link {

// The connection settings of one transfer, read again for every try. A value
// of -1 means "the setting is missing"; the downloader then takes its default.
struct connsettings {
    int conntimeout = -1;      // connect time-out in seconds; missing: 30
    int timeout = -1;          // time-out of a whole transfer in seconds; missing: 300
    int verifypeer = -1;       // TLS peer and host verification, 0 off; missing: on
    std::int32_t minrate = 0;  // bytes per second below which a transfer is abandoned; 0: never
    int lowspeedtime = 60;     // seconds the rate may stay below minrate
    int logcerts = 0;          // nonzero: the server's certificates go to the debug log
};

// The progress window of one transfer (the client's clpd, through an
// adapter). Message types address its parts: 5 the text line, 7 the
// animations, 8 the progress bar, 15 the caption. Positions are 64-bit so
// that transfers above 2 GiB count right; an adapter scales them to its bar.
// The downloader owns the object from makeprogress() to the end of the
// transfer and calls destroy() before it deletes it.
class progress {
public:
    virtual ~progress() = default;
    // Makes the window, hidden; nonzero when it was made.
    virtual int create() = 0;
    // 1 while the window exists.
    virtual int exists() = 0;
    // Text of a message type: 15 the caption, 5 the line under the caption.
    virtual void setmsg(const char* text, int type) = 0;
    // Hides a control by id: 2 the Stop button, 3 the Abort button, 1060 the
    // percentage text.
    virtual void hideitem(int id) = 0;
    // Shows (1) or hides (0) the second animation, over the bar's place.
    virtual void showanim(int show) = 0;
    virtual void show() = 0;
    // Starts the animations (type 7).
    virtual void startanim(int type) = 0;
    // Suspends (1) or resumes (0) the drawing of the window's parent.
    virtual void lockparent(int lock) = 0;
    // The bar (type 8): range, position, step, and a step forward (delta 0:
    // by the step, else by delta).
    virtual void setrange(std::int64_t lower, std::int64_t upper, int type, std::int64_t pos) = 0;
    virtual void setpos(std::int64_t pos, int type) = 0;
    virtual void setstep(std::int64_t step, int type) = 0;
    virtual void stepit(int type, std::int64_t delta) = 0;
    // 0 while running, 1 after Abort, 2 after Stop, Esc or the close box.
    virtual int stopstate() = 0;
    // Destroys the window (its owner is enabled again).
    virtual void destroy() = 0;
};

// One line of the server's MD5 list as the file check reads it
// ("-type{..} -file{..} -csum{..} -size{..} -mtime{..}").
struct md5entry {
    char type[1024]{};  // the folder word, leading slashes cut
    char file[1024]{};
    char csum[200]{};
    long size = -1;  // -1 when absent
    int mtime = -1;
};

class host {
public:
    virtual ~host() = default;

    // The temporary folder (reply files, "cacert.crt", "trial.ico"); 0, or -1
    // when there is none.
    virtual int tempdir(char* buf, int size) = 0;
    // The connection settings of the next try.
    virtual connsettings settings() = 0;
    // The stored text of a profile ("Profile1", "Profile2"): 0 when the
    // setting exists (copied into buf), -1 when it does not (buf untouched).
    virtual int storedprofile(const char* name, char* buf, int size) = 0;
    // Writes the stored form of a profile back (the client writes its
    // "Connections" setting of that name when it exists; the notifier
    // writes nothing).
    virtual void updateprofile(const char* name, const char* stored) = 0;
    // The profile a new downloader starts with; "" leaves the choice to the
    // downloader ("Profile1").
    virtual void firstprofile(char* buf, int size) = 0;
    // The saved proxy user name and password of a profile; nothing is
    // written when the profile name is null or empty or nothing is saved.
    virtual void proxylogin(const char* profile, char* user, int usize, char* password, int psize) = 0;
    // The proxies that an auto-configuration script names for the maker's
    // site, in WinHTTP's form ("host:port;host2:port2", the first the one
    // to use): 0 with the answer in buf ("" for a direct connection), -1
    // when the script cannot be read or run (buf untouched).
    virtual int proxyforurl(char* buf, int size, const char* script) = 0;
    // Writes the CA bundle anew at path (the host path of
    // "<temp>/cacert.crt"), mode 0600; 0, or -1 when there is nothing to
    // write (libcurl's system store then serves).
    virtual int ensurecafile(const char* path) = 0;
    // The primary and fallback probe sites ("host" or "host:port").
    virtual void probesites(char* primary, int psize, char* fallback, int fsize) = 0;
    // A new progress window, or null when this program shows none.
    virtual std::unique_ptr<progress> makeprogress() = 0;
    // Whether the time-out message box may be shown (through the UI table's
    // MessageBoxA): the client answers win32::has_main_window(), the
    // notifier never.
    virtual bool maymessage() = 0;
    // Whether the connection-failure line names the connection type
    // (" [%s]" after the profile name).
    virtual bool conntypeinerror() = 0;

    // The server protocol's inputs.
    //
    // The access point the login posts to (the client: the row of its
    // table that /r selects): its product name and receptionist address;
    // 0, or -1 when there is none (buffers untouched).
    virtual int loginpoint(char* product, int psize, char* address, int asize) = 0;
    // The current access point (the client: the access-point dialog's
    // current row); 0 or -1 as above.
    virtual int curpoint(char* product, int psize, char* address, int asize) = 0;
    // The scheme of worker addresses for this worker host: "https" or
    // "http".
    virtual void workerscheme(const char* workerhost, char* buf, int size) = 0;
    // The article server's address up to its path
    // ("https://host/divuro/bin/sr.php"), a deployment value; "" when none.
    virtual void articleserver(char* buf, int size) = 0;
    // The local copy against one MD5-list line: 1 present with that MD5, 0
    // missing or different, -1 the line lacks -type, -file or -csum. entry
    // (may be null) receives the line's values.
    virtual int checkfile(const char* line, md5entry* entry) = 0;
    // The MD5 guide of a list of entries (folder word "~" file name, joined
    // by "|"): md5guide's grouping, or the program's own. Returns dst ("" when
    // no entry qualifies).
    virtual char* mapmd5entry(char* dst, int size, const char* list) = 0;
};

// The MD5 guide: for each of the folder words dozivuv, masters, zantreps,
// zanttpt, revezov (the chart templates) and cbatch that the list names, the
// word, a blank and its file names joined by "," in double quotes; groups
// joined by blanks in that order, blanks and tabs trimmed at both ends;
// entries of other words (or not of two parts) dropped. Returns dst, cut to
// size-1 characters.
char* md5guide(char* dst, int size, const char* list) noexcept;

// A host that knows nothing: the temporary folder of GetTempPathA, no
// settings (every default), no stored profiles, no proxy credentials, no
// script evaluation (direct), no CA bundle of its own (the system store),
// probe sites under ".invalid", no progress window and no message box, the
// connection type in the failure line, and no access points, article server
// or local file check. Programs derive their host from
// it and override what they know.
class basichost : public host {
public:
    int tempdir(char* buf, int size) override;
    connsettings settings() override { return {}; }
    int storedprofile(const char* name, char* buf, int size) override;
    void updateprofile(const char*, const char*) override {}
    void firstprofile(char* buf, int size) override;
    void proxylogin(const char*, char*, int, char*, int) override {}
    int proxyforurl(char* buf, int size, const char* script) override;
    int ensurecafile(const char*) override { return -1; }
    void probesites(char* primary, int psize, char* fallback, int fsize) override;
    std::unique_ptr<progress> makeprogress() override { return nullptr; }
    bool maymessage() override { return false; }
    bool conntypeinerror() override { return true; }
    // No access points, no article server, no local files (-1); the worker
    // scheme is the current access point's ("https" without one).
    int loginpoint(char*, int, char*, int) override { return -1; }
    int curpoint(char*, int, char*, int) override { return -1; }
    void workerscheme(const char* workerhost, char* buf, int size) override;
    void articleserver(char* buf, int size) override;
    int checkfile(const char*, md5entry*) override { return -1; }
    char* mapmd5entry(char* dst, int size, const char* list) override { return md5guide(dst, size, list); }
};

// Installs the program's host (not owned; it must outlive every transfer).
// Null puts the built-in basichost back.
void sethost(host* h) noexcept;
// The installed host, or the built-in basichost.
host& gethost() noexcept;

// libcurl's process-wide set-up, once (curl_global_init with
// CURL_GLOBAL_DEFAULT). Programs run it before any thread starts: the
// client and the notifier hand it to AfxSetProcessInitHook before
// AfxWinMain. Later calls do nothing.
void global_init() noexcept;

}  // namespace mx::link
