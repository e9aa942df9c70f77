#pragma once

// cqdhost (query dialog host): the few services of the application and its
// main frame that a query dialog uses, reached through function slots that
// the main window's installer fills at start-up (the application and the
// main window sit above this library; a target that is not there yet
// answers null or -1 and logs "pending: <operation>" once). An empty slot
// makes the step do nothing: no output view is opened, the ribbon boxes are
// left alone, annualise and exchange keep their state. Tests fill the slots
// they watch. UI thread only.

#include "client/client_ids.h"

class CDialog;
class CView;

struct cqdhost {
    // The view of the output document, opening one when none is open.
    CView* (*outputview)() = nullptr;
    // The application's annualise toggle (flips the flag, relabels the
    // ribbon, posts its ticker lines) and its exchange handling (takes the
    // exchange box's selection as the current exchange).
    void (*onannualise)() = nullptr;
    void (*onexchange)() = nullptr;
    // Selects text in the ribbon combo box of command id; the selected
    // position, or -1 when the box or the text is missing.
    int (*selectbox)(unsigned id, const char* text) = nullptr;
    // Shows the ribbon's query category.
    void (*showquerycategory)() = nullptr;
    // The description of query-kind record index (the navigator's table of
    // query kinds), or null; while empty the dialog's title stands in.
    const char* (*kinddescription)(int index) = nullptr;
    // The master spec of query-kind record index ("-name{|word~file} | ..."),
    // or null; while empty the dialogs load no masters of their own.
    const char* (*kindmasters)(int index) = nullptr;
    // The application's query state file "merovanix.sta": getsta copies the
    // text of the first record named name (case ignored) that contains
    // contained (when given), loadsta the part "state" or "history" of it.
    // 0 found, else -1; an empty slot finds nothing.
    int (*getsta)(const char* name, char* buf, int size, const char* contained) = nullptr;
    int (*loadsta)(char* buf, int size, const char* name, const char* contained, const char* part) = nullptr;
    // The application's holder of the "Help on Date/s" window (it clears it
    // at start-up and deletes the window at the end of the session); while
    // empty the query dialogs keep the window in a holder of their own.
    CDialog** datehelp = nullptr;
};

// The ribbon boxes the recall selects in.
inline constexpr unsigned kexchangebox = ID_EXCHANGE;
inline constexpr unsigned kcurrencybox = ID_CURRENCY;

extern cqdhost qdhost;
