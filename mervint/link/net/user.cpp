// cuser: the fields of the session record, their setters and clear.
#include "link/net/user.h"

#include <cstring>
#include <ctime>
#include <new>

#include "textutil/strings.h"

cuser::cuser() noexcept { tzset(); }

cuser::~cuser() { wipepassword(); }

void cuser::clear() noexcept {
    loginid_[0] = '\0';
    uid_[0] = '\0';
    worker_[0] = '\0';
    status_[0] = '\0';
    message_[0] = '\0';
    servertime_[0] = '\0';
}

int cuser::setloginid(const char* text) noexcept { return strncpyz(loginid_, text), 0; }
int cuser::setaboutus(const char* text) noexcept { return strncpyz(aboutus_, text), 0; }
int cuser::setuid(const char* text) noexcept { return strncpyz(uid_, text), 0; }
int cuser::setworker(const char* text) noexcept { return strncpyz(worker_, text), 0; }
int cuser::setstatus(const char* text) noexcept { return strncpyz(status_, text), 0; }
int cuser::setmessage(const char* text) noexcept { return strncpyz(message_, text), 0; }
int cuser::seterrtitle(const char* text) noexcept { return strncpyz(errtitle_, text), 0; }
int cuser::setservertime(const char* text) noexcept { return strncpyz(servertime_, text), 0; }
int cuser::setmsgtype(const char* text) noexcept { return strncpyz(msgtype_, text), 0; }
int cuser::setupdmsg(const char* text) noexcept { return strncpyz(updmsg_, text), 0; }
int cuser::setaddprd(const char* text) noexcept { return strncpyz(addprd_, text), 0; }
int cuser::setagreeflag(int flag) noexcept { return agreeflag_ = flag, 0; }
int cuser::setagreeurl(const char* text) noexcept { return strncpyz(agreeurl_, text), 0; }

int cuser::setpassword(const char* text) noexcept {
    wipepassword();
    try {
        // Room first, so that no copy of the text is left behind by a
        // growing buffer.
        const std::size_t n = text ? std::strlen(text) : 0;
        password_.reserve(n);
        password_.assign(text ? text : "", n);
    } catch (const std::bad_alloc&) {
        password_.clear();
    }
    return 0;
}

// Overwrites the whole buffer (not only the characters in use) before the
// text is let go; the volatile pointer keeps the stores.
void cuser::wipepassword() noexcept {
    password_.resize(password_.capacity());
    volatile char* p = password_.data();
    for (std::size_t i = 0; i < password_.size(); ++i) p[i] = '\0';
    password_.clear();
}
