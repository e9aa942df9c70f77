// ctimers: the slots, their system timers and the ticks.
#include "link/ui/ctimers.h"

#include <ctime>

#include "core/cglob.h"

namespace {

// The live services, newest first; timerproc hands a tick to each.
ctimers* services = nullptr;

// Marks a slot whose timer was stopped, so stopall and tick do not take its former system id for a
// running one.
constexpr UINT_PTR kstoppedid = static_cast<UINT_PTR>(-1);

}  // namespace

ctimers::ctimers() noexcept : next_(services) { services = this; }

ctimers::~ctimers() {
    for (ctimers** p = &services; *p; p = &(*p)->next_) {
        if (*p == this) {
            *p = next_;
            break;
        }
    }
}

// Looks only at slots 0 to last_; the untouched ones beyond hold user id 0 and would match a
// search for 0.
int ctimers::find(int userid) const noexcept {
    for (int i = 0; i <= last_ && i < kslots; ++i)
        if (slots_[i].userid == userid) return i;
    return -1;
}

int ctimers::arm(HWND wnd, int userid, UINT period, callback fn, void* data, int kind) {
    int i = find(userid);
    if (i >= 0) {
        // The old timer must end before the slot is overwritten, since stop needs the old window
        // and system id to find it.
        stop(i);
    } else {
        if (last_ + 1 >= kslots) return -1;
        i = ++last_;
    }
    slot& s = slots_[i];
    s.userid = userid;
    s.wnd = wnd;
    s.data = data;
    s.period = period;
    s.kind = kind;
    s.fn = fn;
    return kind == 2 ? start(i) : 0;
}

int ctimers::start(int index) {
    if (index < 0 || index > last_ || exiting_) return -1;
    slot& s = slots_[index];
    // Without a window the system ignores the id asked for and makes up its own, so the returned
    // id is the one to keep.
    const UINT_PTR id = ::SetTimer(s.wnd, static_cast<UINT_PTR>(s.userid), s.period, &ctimers::timerproc);
    if (id == 0) return -1;
    s.sysid = id;
    s.stopped = 0;
    return 0;
}

int ctimers::stop(int index) {
    if (index < 0 || index > last_) return -1;
    slot& s = slots_[index];
    if (s.stopped) return -1;
    const int rc = ::KillTimer(s.wnd, s.sysid);
    s.stopped = 1;
    s.sysid = kstoppedid;
    return rc;
}

int ctimers::kill(int userid) {
    const int i = find(userid);
    return i < 0 ? -1 : stop(i);
}

int ctimers::stopall() {
    // Every slot that was started and still runs, whatever its kind: a
    // thread timer left running would tick on after the main frame closed.
    for (int i = 0; i <= last_ && i < kslots; ++i) {
        const slot& s = slots_[i];
        if (!s.stopped && s.sysid != 0 && s.sysid != kstoppedid) stop(i);
    }
    exiting_ = 1;
    return 0;
}

void ctimers::tick(UINT_PTR id) {
    // exiting_ is tested on each pass because a callback may call stopall.
    for (int i = 0; i <= last_ && i < kslots && !exiting_; ++i) {
        slot& s = slots_[i];
        if (s.sysid != id || s.stopped) continue;
        // Saved before the overwrite, so the callback gets the time of the tick before this one.
        const std::int64_t prev = s.last;
        s.last = static_cast<std::int64_t>(std::time(nullptr));
        ++s.count;
        if (s.fn) s.fn(s.data, s.userid, s.count, prev);
    }
}

void ctimers::timerproc(HWND, UINT, UINT_PTR id, DWORD) {
    for (ctimers* t = services; t; t = t->next_)
        if (!t->exiting_) t->tick(id);
}

ctimers& gettimers() noexcept {
    static ctimers timers;
    // Installs only when no service is there yet, so one already installed is left in place.
    if (!glob.timers()) glob.install(&timers);
    return timers;
}
