#pragma once
// cqdhost (query dialog host): the few services of the application and its
// main frame that a query dialog uses, reached through function slots that
// the application fills at start-up (the application sits above this
// library). An empty slot makes the step do nothing: no output view is
// opened, the ribbon boxes are left alone, annualise and exchange keep
// their state. Tests fill the slots they watch. UI thread only.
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
};

// The ribbon boxes the recall selects in.
inline constexpr unsigned kexchangebox = 32830;
inline constexpr unsigned kcurrencybox = 32837;

extern cqdhost qdhost;
