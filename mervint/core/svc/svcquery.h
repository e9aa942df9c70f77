#pragma once
// svcquery (query framework service): what the core uses of the query queue, the query dialogs and their
// factory. The core declares an operation here when it comes to use one; the subsystem installs its
// implementation from a static object. See svc.h.
namespace cvu {
class cv;
}

class svcquery {
public:
    virtual ~svcquery() = default;
    // Appends the command to the query queue file "qqueue.que": 0 or the
    // queue's failure code (the queue reports it).
    virtual int queueput(const char* cmd);
    // Posts the queue to the server (retrying as the queue says; the file
    // goes when a send succeeds): 0 or -1.
    virtual int queuesend();
    // The record name (cut to nsize) and state text (cut to ssize) of a
    // query dialog unit of the list "qddu": 0, or -1 when it gives none.
    virtual int getstate(cvu::cv* unit, char* name, int nsize, char* state, int ssize);
    // A query dialog's exchange-dependent labels follow the current
    // exchange (the dialogs that have such labels).
    virtual void exchangechanged(cvu::cv* unit);
};

namespace svc {
// The installed service, else the null one.
svcquery& query() noexcept;
// Installs impl; null puts the null service back.
void install(svcquery* impl) noexcept;
}  // namespace svc
