#pragma once
// cuser (user): the user session record, what the server said about the
// logged-in user (login id and password typed at login, user id and worker
// host assigned by the receptionist, the last status and message texts, the
// access points open to the user, the terms-document fields).
//
// The server protocol (cwebtask) writes it from the replies; the login
// dialog, the application's login step, the main window, the ticker bar and
// the notifier launcher read it. Texts are bounded: a field of n bytes keeps
// at most n-1 characters. The password is kept whole, whatever its length,
// and wiped when it is replaced and when the record is destroyed. Nothing
// here throws; every setter answers 0.
#include <string>

class cuser {
public:
    // Widths of the text fields (terminator included).
    static constexpr int kLoginid = 200;
    static constexpr int kAbout = 2000;
    static constexpr int kUid = 200;
    static constexpr int kWorker = 2000;
    static constexpr int kStatus = 2000;
    static constexpr int kMessage = 20000;
    static constexpr int kErrtitle = 200;
    static constexpr int kServertime = 2000;
    static constexpr int kMsgtype = 200;
    static constexpr int kUpdmsg = 2000;
    static constexpr int kAddprd = 200;
    static constexpr int kAgreeurl = 2000;

    // Sets the time-zone information from the environment (tzset); every
    // field empty, the flag 0.
    cuser() noexcept;
    virtual ~cuser();
    cuser(const cuser&) = delete;
    cuser& operator=(const cuser&) = delete;

    // Empties the login id, user id, worker host, status, message and
    // server time; the rest keeps its values.
    void clear() noexcept;

    const char* getloginid() const noexcept { return loginid_; }
    const char* getaboutus() const noexcept { return aboutus_; }
    const char* getuid() const noexcept { return uid_; }
    const char* getworker() const noexcept { return worker_; }
    const char* getstatus() const noexcept { return status_; }
    const char* getmessage() const noexcept { return message_; }
    const char* geterrtitle() const noexcept { return errtitle_; }
    const char* getmsgtype() const noexcept { return msgtype_; }
    const char* getupdmsg() const noexcept { return updmsg_; }
    const char* getaddprd() const noexcept { return addprd_; }
    const char* getpassword() const noexcept { return password_.c_str(); }
    int getagreeflag() const noexcept { return agreeflag_; }
    const char* getagreeurl() const noexcept { return agreeurl_; }
    // Not read by the client; for the tests and the log.
    const char* getservertime() const noexcept { return servertime_; }

    // Each empties the field and copies the text bounded by its width (a
    // null text leaves it empty); 0.
    int setloginid(const char* text) noexcept;
    int setaboutus(const char* text) noexcept;
    int setuid(const char* text) noexcept;
    int setworker(const char* text) noexcept;
    int setstatus(const char* text) noexcept;
    int setmessage(const char* text) noexcept;
    int seterrtitle(const char* text) noexcept;
    int setservertime(const char* text) noexcept;
    int setmsgtype(const char* text) noexcept;
    int setupdmsg(const char* text) noexcept;
    int setaddprd(const char* text) noexcept;
    // Kept whole; a password that cannot be stored (no memory) leaves the
    // field empty.
    int setpassword(const char* text) noexcept;
    int setagreeflag(int flag) noexcept;
    int setagreeurl(const char* text) noexcept;

private:
    void wipepassword() noexcept;

    char loginid_[kLoginid]{};
    char aboutus_[kAbout]{};
    char uid_[kUid]{};
    char worker_[kWorker]{};
    char status_[kStatus]{};
    char message_[kMessage]{};
    char errtitle_[kErrtitle]{};
    char servertime_[kServertime]{};
    char msgtype_[kMsgtype]{};
    char updmsg_[kUpdmsg]{};
    char addprd_[kAddprd]{};
    std::string password_;
    int agreeflag_ = 0;
    char agreeurl_[kAgreeurl]{};
};
