#pragma once
// cqdif (query dialog interface): the part of a query dialog that the query
// navigator view uses. A query dialog is a view unit of the list "qddu"
// (core/vu/cvu.h) made through the dialog factory rtcqd (core/rtc.h) with
// the creation text "<entry name>|qddu"; its class derives from cvu::cv and
// from cqdif. Through the unit the view asks for the window ("getcwnd"),
// activates it and sends the verbs "setsize" (width, height), "paste",
// "setontopwnd" (the unit's window) and "setontopvu"; through this interface
// it reads the item name, sets and reads the query-kind index, asks whether
// the masters are loaded and clears the dialog. UI thread only; nothing
// throws.
#include "core/vu/cvu.h"

class cqdif {
public:
    virtual ~cqdif() = default;
    // The navigator item name the dialog was registered under (never null).
    virtual const char* getitemname() const noexcept = 0;
    // The index of the dialog's record in the table of query kinds (-1
    // until the view sets it).
    virtual int getkindindex() const noexcept = 0;
    virtual void setkindindex(int index) noexcept = 0;
    // 1 once the dialog's master files are loaded, else 0.
    virtual int mastersloaded() const noexcept = 0;
    // Empties every selection of the dialog; 0, or -1 when it cannot.
    virtual int clearall() noexcept = 0;

    // The query dialog behind a unit, or null when the unit is none.
    static cqdif* of(cvu::cv* unit) noexcept { return dynamic_cast<cqdif*>(unit); }
};
