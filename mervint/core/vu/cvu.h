#pragma once
// cvu (view units): the abstract part of the view-unit protocol. A view
// unit stands for one output sheet, worksheet, chart view or query dialog;
// controls that place pages (the tab control) reach the unit's window
// through it, or send it named verbs when it has none.
//
// A unit may join a named unit list ("qddu" query dialogs, "outdu" output
// sheets, "awsdu" worksheets) when it is made and leaves it when it is
// destroyed; cvu::cudlr walks one list. Lists do not own their units.
// Everything here runs on the UI thread. Failures answer -1 or null.
#include <cstdint>
#include <initializer_list>

#include "mfc/wnd/afxwin.h"
#include "textutil/udlr.h"

namespace cvu {

// Names of the unit lists.
inline constexpr char kquerylist[] = "qddu";
inline constexpr char koutputlist[] = "outdu";
inline constexpr char kworksheetlist[] = "awsdu";

class cv {
public:
    // Joins the named list (null or "": none; a name other than the three
    // lists above joins no list).
    explicit cv(const char* list = nullptr) noexcept;
    virtual ~cv();
    cv(const cv&) = delete;
    cv& operator=(const cv&) = delete;

    // The unit's window object: 0 and *out set, or -1 (*out null) when it
    // has none. The base has none.
    virtual int getcwnd(CWnd** out) noexcept;
    // The same for a window handle.
    virtual int gethwnd(HWND* out) noexcept;
    // 1 activates, 0 deactivates; the base answers -1.
    virtual int activate(int on) noexcept;
    // A named verb with its integer arguments; the answer is the verb's
    // result code. The base knows no verb: -1.
    virtual int exec(const char* verb, const long long* args, int nargs) noexcept;

    // The list the unit joined ("" for none).
    const char* listname() const noexcept { return list_; }

private:
    const char* list_;
};

// Sends the verb with its arguments to the unit's exec; -1 for a null unit
// or verb.
int cmd(cv* unit, const char* verb, std::initializer_list<long long> args = {}) noexcept;

// The item store over the units of one list, in the order they joined. The
// end marker (0) is none: down from it gives the first unit, right the next
// unit, and the end marker after the last. Items are unit addresses.
class cudlr : public tudlrbase<std::intptr_t> {
public:
    static constexpr std::intptr_t end = 0;
    explicit cudlr(const char* list) noexcept;
    ~cudlr() override;
    std::intptr_t none() const noexcept override { return end; }
    int isnone(std::intptr_t item) const noexcept override { return item == end ? 1 : 0; }
    std::intptr_t first() const noexcept override;
    std::intptr_t upof(std::intptr_t item) const noexcept override;
    std::intptr_t downof(std::intptr_t item) const noexcept override;
    std::intptr_t leftof(std::intptr_t item) const noexcept override;
    std::intptr_t rightof(std::intptr_t item) const noexcept override;
    // The number of units in the list.
    int count() const noexcept;

private:
    int which_;  // index of the list, -1 for an unknown name
};

// The walk's item as a unit (null for the end marker).
inline cv* tocv(std::intptr_t item) noexcept { return reinterpret_cast<cv*>(item); }

}  // namespace cvu
