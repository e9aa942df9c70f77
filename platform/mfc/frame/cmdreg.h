#pragma once
// Registered commands: the commands a library owns, answered at the end of
// every frame's route, after the application's map. A library registers a
// command's handler and its enable rule with one static `mx::cmdreg`
// object in a source file of its own, as the dialog factories register
// (core/rtc.h): the constructor links the entry at the head of a list
// whose head is constant-initialised, so registrations in any file and in
// any order work, nothing is allocated and nothing unlinks. A library
// that registers is linked whole-archive, so the object is in the program
// though nothing names it.
//
// On the route (cmd_registered): a map entry of a view, a frame or the
// application for the same id wins; of two registrations of one id the
// newest (the head of the list) answers. A registration without an enable
// rule is enabled. UI thread only; nothing throws.
#include "mfc/frame/cmdui.h"

namespace mx {

class cmdreg {
public:
    using runfn = void (*)();
    // Sets the element's state through ui (Enable, SetCheck, SetText).
    using updatefn = void (*)(CCmdUI* ui);

    // Links the entry at the head of the list. Without a run the entry has
    // no handler: only its enable rule answers.
    cmdreg(UINT id, runfn run, updatefn update = nullptr) noexcept;
    cmdreg(const cmdreg&) = delete;
    cmdreg& operator=(const cmdreg&) = delete;

    // The newest entry of id; null when none is registered.
    static const cmdreg* find(UINT id) noexcept;

    UINT id() const noexcept { return id_; }

private:
    friend BOOL cmd_registered(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info);
    UINT id_;
    runfn run_;
    updatefn update_;
    const cmdreg* next_;
};

// The registered commands' part of a route, called after the application:
// for CN_UPDATE_COMMAND_UI the entry's enable rule runs on the CCmdUI in
// extra (TRUE; FALSE without a rule, so the probe that follows finds the
// handler and the element stays enabled); for CN_COMMAND a probe (info)
// only answers TRUE, otherwise the handler runs (TRUE). FALSE when no entry
// has the id.
BOOL cmd_registered(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info);

}  // namespace mx
