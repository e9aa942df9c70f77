#pragma once
// ctimers (timer service): ten timer slots on the UI thread. A caller arms a
// slot under a user id of its own choosing with a period, a callback and a
// data pointer; the service starts a system timer for it (on a window, or a
// thread timer without one) and at each tick calls the callback with the
// data pointer, the user id, the slot's tick count and the time of the
// slot's previous tick. Slots are taken in the order user ids first arrive
// and are never handed back; arming an id again reuses its slot, and its
// tick count and last tick time go on.
//
// stopall ends the service for good: every started slot is stopped and
// nothing can be armed or ticks into a callback afterwards. The global
// state holds the client's one service (gettimers); a test may make its
// own. Results are 0 or -1; nothing is shown. UI thread only: callbacks may
// arm and kill slots, their own included.
#include <cstdint>

#include "mfc/wnd/afxwin.h"

class ctimers {
public:
    static constexpr int kslots = 10;
    // The callback: (data, user id, tick count after this tick, previous
    // tick time); its result is not used.
    using callback = int (*)(void* data, int userid, int count, std::int64_t prev);

    struct slot {
        UINT_PTR sysid = 0;  // the system's id; (UINT_PTR)-1 after a stop; 0 before the first start
        int userid = 0;
        int kind = 0;     // 2: started when armed; else only filled
        UINT period = 0;  // milliseconds
        callback fn = nullptr;
        int count = 0;          // ticks since the program started
        std::int64_t last = 0;  // time() of the last tick; 0 before the first
        int stopped = 0;
        HWND wnd = nullptr;
        void* data = nullptr;
    };

    ctimers() noexcept;
    ~ctimers();
    ctimers(const ctimers&) = delete;
    ctimers& operator=(const ctimers&) = delete;

    // Fills the slot of userid (its own, else the next free one) and, for
    // kind 2, starts it. 0; -1 when the ten slots belong to other ids
    // (nothing changes), when the service has ended, or when the system
    // refuses the timer (the slot stays filled, not running).
    int arm(HWND wnd, int userid, UINT period, callback fn, void* data, int kind);
    // Stops the slot of userid: the system's result (nonzero on success);
    // -1 when no slot has the id or it is already stopped.
    int kill(int userid);
    // Stops every started slot, then ends the service. 0.
    int stopall();

    // What the tests and the log read.
    int last() const noexcept { return last_; }
    int exiting() const noexcept { return exiting_; }
    const slot& at(int i) const noexcept { return slots_[i]; }
    // The slot index of userid, or -1.
    int find(int userid) const noexcept;

    // The one procedure of every system timer of the services.
    static void timerproc(HWND wnd, UINT msg, UINT_PTR id, DWORD time);
    // One tick of system timer id: each slot with that id counts and calls
    // back while the service has not ended.
    void tick(UINT_PTR id);

private:
    int start(int index);
    int stop(int index);

    slot slots_[kslots];
    int last_ = -1;
    int exiting_ = 0;
    ctimers* next_ = nullptr;  // the live services, for timerproc
};

// The client's one timer service (made on first use and installed into the
// global state).
ctimers& gettimers() noexcept;
