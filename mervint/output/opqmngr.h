#pragma once
// opqmngr (popup-alert manager) and copmngr (output manager): the two
// output managers of the global state (its alerts and outputs pointers),
// set up once after login and ended at exit.
//
// opqmngr arms the timer service's slot 22222; each tick (cbtm) stops the
// slot, reads the alert settings and, while notifications are enabled and
// the notifier's "noqtask" marker is absent, starts the installed notifier
// (outlaunch.h) with its items, then arms the slot again with the
// frequency setting. A frequency below 30 seconds switches the alerts off
// once, with a message. Periods are milliseconds computed in 64 bits and
// capped at 2^31-1.
//
// copmngr holds the paths of the output and report queue files
// ("outq.txt", "repq.txt" in the working folder) and their last keys.
// UI thread only.
#include <cstdint>

class copmngr {
public:
    static constexpr int kpath = 200;  // 199 characters
    static constexpr int kkey = 200;

    struct cqfile {
        char path[kpath] = {};
        char lastkey[kkey] = {};
    };

    // The two paths filled from the working folder, the keys emptied. 0.
    int init() noexcept;
    // Nothing. 0.
    int fini() noexcept;

    cqfile outq, repq;
};

class opqmngr {
public:
    static constexpr int ktimer = 22222;
    static constexpr unsigned kdefault = 40000;  // milliseconds
    static constexpr int kminfrequency = 30;     // seconds

    // The first period from PopupAlertsFrequencySecs (trimmed; digits only,
    // an empty text too: that many seconds, else 40 s), the query queue
    // manager and copmngr set up, slot 22222 armed. 0; -1 when the queue
    // manager fails; the arming's failure otherwise. started() is 1 once
    // armed.
    int init() noexcept;
    // Ends the query queue manager and copmngr. 0.
    int fini() noexcept;
    int started() const noexcept { return started_; }

    // The timer service's callback (data: the manager): one run. The
    // re-arming's result; -1 while the service is shutting down.
    static int cbtm(void* manager, int id, int count, std::int64_t prev);

    // A period of seconds in milliseconds: 64-bit, capped at 2^31-1; 0 or
    // less gives 0.
    static unsigned periodms(long long seconds) noexcept;
    // The first period of the setting's text (see init).
    static unsigned firstperiod(const char* text) noexcept;

private:
    int run(int id, int count);
    int started_ = 0;
};

// The client's managers (the global state's alerts and outputs pointers).
opqmngr& getopqmngr() noexcept;
copmngr& getcopmngr() noexcept;
