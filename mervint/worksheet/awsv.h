#pragma once
// cawsv (worksheet sheet unit): what the tab bar, the tab pages and the
// worksheet view know of one worksheet sheet, as a view unit of the list
// "awsdu". Every lookup walks that list newest first (cvu::cudlr from its
// end, down, then right); units of the list that are no cawsv are passed
// over. At most one sheet is on top (ontop 1); among the sheets of one name
// at most one is the current sheet (TB_CURNT). No verb shows a message;
// lookups that find nothing answer -1 or leave the result untouched as
// each verb says. UI thread only.
#include "core/vu/cvu.h"

class CWnd;

// Tab states of a sheet.
enum { TB_NONE = 0, TB_BLANK = 1, TB_CURNT = 2 };

// The page that holds sheets: the grid takes its tab index when it is made.
class cawspage {
public:
    virtual ~cawspage() = default;
    virtual int gettabindex() const = 0;
};

class cawsv : public cvu::cv {
public:
    static constexpr int ktext = cvu::ktextsize;

    cawsv() noexcept = default;

    // The sheet verbs ("saveas", "getcurdv", "getactivedv", "getticket",
    // "createdv", "clearontop", "getontop", "setparent", "makeontop",
    // "isontop"); every other verb goes to cvu::cv::exec. A verb that
    // writes a unit writes a cvu::cv* through result (-1 for a null
    // result).
    int exec(void* result, const char* verb, cvu::argcur& args) noexcept override;
    // Spare slots: both answer 0 and do nothing.
    virtual int extrahook(std::intptr_t a, std::intptr_t b) noexcept;
    virtual int saveas(const char* path) noexcept;

    // TB_NONE sticks; TB_CURNT demotes every other current sheet of this
    // name to TB_BLANK (also when this one stays TB_NONE); any other value
    // is TB_BLANK.
    void settabstate(int state) noexcept;
    // Clears ontop on every other sheet; -1 when this one already was on
    // top (the title left alone), else 0 with ontop set and the worksheet
    // document titled with title.
    int makeontop() noexcept;
    // For the on-top sheet about to go: the unit made directly after this
    // one comes on top when it is a sheet, else the sheet after the on-top
    // one in the walk (none when there is none). 0.
    int nextontop() noexcept;
    // "TB_NONE", "TB_BLANK", "TB_CURNT", else "error"; and back (0 for any
    // other text).
    static const char* statename(int state) noexcept;
    static int statevalue(const char* name) noexcept;
    // The first sheet of the walk on top, or null.
    static cawsv* findontop() noexcept;

    char tabname[ktext] = {};
    char title[ktext] = {};
    int tabstate = TB_BLANK;
    CWnd* parent = nullptr;
    int ontop = 0;
    int tabindex = -1;
};
