#pragma once
// cquerytabcombo (query tab combo): the ribbon combo of the main frame that
// lists either the navigator's page titles (the frame's query-tab combo,
// never placed on the ribbon) or the trigger history (the history combo
// of the "Query Builder" tab). Picking an entry of the history opens its
// query again through the navigator, without recording it anew.
//
// The history's state is program-wide: triggerpos is the position of the
// current history entry, recordtriggers 1 while navigator selections are
// recorded (0 while the history itself opens an entry). Entries hold their
// display texts with every "&" doubled, as the ribbon shows them. UI thread
// only.
#include "mfc/frame/ribbon.h"

// The history's current position (0 at start) and the recording switch
// (1 at start).
extern int triggerpos;
extern int recordtriggers;

class cquerytabcombo : public CMFCRibbonComboBox {
    DECLARE_DYNAMIC(cquerytabcombo)
public:
    cquerytabcombo(UINT id, BOOL hasedit, int width, LPCSTR label = nullptr, int image = -1);

    // Appends text with its data unless unique is non-zero and the text is
    // an item already. The index of the last item; -1 for a null text
    // (nothing added).
    int additem(const char* text, DWORD_PTR data, int unique);
    // Selects index without opening anything (the base's selection only).
    void selectquiet(int index);
    // The user picked item: onselect.
    void OnSelectItem(int item) override;
    // Opens the entry's query through the navigator: the caption with
    // "&&" read as "&" gives the item name and its page; that page's pane
    // selects the item without recording it, the navigator follows the
    // setting, then triggerpos becomes item. The base's selection runs last
    // in every case.
    void onselect(int item);

private:
    bool quiet_ = false;
};
