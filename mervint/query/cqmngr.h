#pragma once
// cqmngr (query queue manager): a triggered query reaches the server as a
// file. The manager appends the command as one record ("DATA0", the
// command's lines, "DATA2", each ended by a line feed) to the send file
// "qqueue.que" of the user folder and posts that file (cwebtask::sendquery);
// a post deletes the file whether it worked or not. A second queue,
// "rqueue.que", only has a path and a has-data flag that start-up sets and
// the end clears; nothing writes or posts it.
//
// The client has one manager (getqmngr), which the global state's queue
// pointer names and whose put and send answer the core's query service
// (svcquery). Paths are fixed 260-byte fields: a user folder too long for
// one leaves that queue without a path, and a put then fails with nothing
// written. Results are 0 or -1; nothing is shown. UI thread only.
//
// The server link carries one transfer at a time, and a transfer pumps
// messages while it runs: a query the user sends meanwhile (a click taken
// while the output queue downloads) finds the link busy. Its record then
// stays in the send file and the manager posts the file from timer slot
// 22222 once the link is free; a post that fails then keeps the file, whose
// records go with the next send.
#include <climits>

class cqmngr {
public:
    static constexpr int kpath = 260;
    static constexpr int kcommand = 20000;  // a record's command: at most 19999 characters
    static constexpr int kreply = 2000;
    static constexpr int kslot = 22222;  // the timer-service slot stopped at set-up and reset

    class cqueue {
    public:
        explicit cqueue(cqmngr* owner) noexcept : owner_(owner) {}
        virtual ~cqueue() = default;
        cqueue(const cqueue&) = delete;
        cqueue& operator=(const cqueue&) = delete;

        // One post of the file: 0 or -1 (the base only fails).
        virtual int post();

        // 0; -1 when the path does not fit the field (the path is then
        // emptied). A null path empties it. The system's name of the path
        // is looked up here, once, for every later record.
        int setpath(const char* path) noexcept;
        const char* path() const noexcept { return path_; }
        // Appends one record: "DATA0", the command without CR and TAB (cut
        // to 19999 characters; its line feeds stay, so a sheet command
        // "MakeOntopSheet ...\n<change>" arrives as its two lines), "DATA2",
        // each with a line feed, in one write to the file opened read-write,
        // append, create, binary (new files owner read/write only). 0 with
        // has-data set; -1 when there is no path, the file cannot be opened
        // or the write falls short, and -1 with nothing written when a line
        // of the command, blanks and tabs around it ignored, is "DATA0" or
        // "DATA2" in any case (it would end the record early and make the
        // rest read as commands the user never built).
        int putrec(const char* cmd) noexcept;
        // Posts, again while it fails and fewer than 1 + retries attempts
        // were made; success clears has-data and deletes the file. 0 or -1.
        // While the link is busy nothing is posted: the file is kept, the
        // owner's later send armed (cqmngr::sendlater), and the answer is 0.
        int send();
        // The later send: one post while there is data and the link is
        // free; a failed post keeps the file. 0 posted or nothing to post,
        // 1 the link still busy, -1 the post failed.
        int sendkept();
        // 1 while another transfer holds the link (the base: never).
        virtual int linkbusy() { return 0; }
        void sethasdata(int flag) noexcept { hasdata_ = flag; }
        int hasdata() const noexcept { return hasdata_; }
        // retries = |n|, at most 10 (INT_MIN too gives 10).
        void setretries(int n) noexcept;
        int retries() const noexcept { return retries_; }
        int busy() const noexcept { return busy_; }
        cqmngr* owner() const noexcept { return owner_; }

    protected:
        // 1 while the attempt under way is the last one of its send (and
        // outside a send): a failed post may then drop the file; earlier
        // attempts keep it for the retry.
        int lastattempt_ = 1;
        int busy_ = 0;
        cqmngr* owner_;
        char path_[kpath] = {};
        char host_[kpath * 4] = {};  // the path as the system names it, found once by setpath
        int hasdata_ = 0;
        int retries_ = 0;
    };

    // The second queue "rqueue.que".
    class crqueue : public cqueue {
    public:
        using cqueue::cqueue;
    };

    // The query queue "qqueue.que": its post is the server's query upload
    // of the user folder's "qqueue.que" (2000-byte reply). Success sets the
    // application's querysent; failure clears it and, on the last attempt
    // of a send, deletes the file (the has-data flag stays).
    class cqqueue : public cqueue {
    public:
        using cqueue::cqueue;
        int post() override;
        int linkbusy() override;
    };

    cqmngr() noexcept : rq(this), qq(this) {}
    virtual ~cqmngr();
    cqmngr(const cqmngr&) = delete;
    cqmngr& operator=(const cqmngr&) = delete;

    // Paths "%s\\rqueue.que" and "%s\\qqueue.que" in the user folder;
    // has-data 1 exactly when the file exists and is not empty; retries 0;
    // settimes. 0; -1 when a path does not fit (that queue has none).
    int init() noexcept;
    // Stops timer-service slot 22222. 0.
    int settimes() noexcept;
    // Arms slot 22222 to post the send file once the link is free (looked
    // at every kdeferms while it is busy): 0, or -1 when the timer service
    // refused.
    int sendlater() noexcept;
    static constexpr unsigned kdeferms = 200;
    // Both paths emptied, flags and retries 0, slot 22222 stopped.
    void reset() noexcept;
    // Appends the command to "qqueue.que" (cqueue::putrec).
    int put(const char* cmd) noexcept { return qq.putrec(cmd); }
    // A query dialog's command, as cglob::sendcmd hands it over but straight
    // to this manager: in plan mode to the batch planner (cglob::plancmd),
    // else put, the core told (cglob::queuedcmd) and the queue sent, under
    // the message window "Synchronizing command at server...". The send's
    // answer, the put's failure, or the planner's. Null: 0.
    int submit(const char* cmd, int plan);
    const char* qqpath() const noexcept { return qq.path(); }
    const char* rqpath() const noexcept { return rq.path(); }

    crqueue rq;
    cqqueue qq;
};

// The client's one manager; the first call installs it as the global
// state's queue.
cqmngr& getqmngr() noexcept;
