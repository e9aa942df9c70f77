#pragma once
// ctabwnd (tab window): what a tab page answers to the tabbed query dialog
// that shows it. The host writes the page's id (0 the "Query" page, 1 the
// "Advanced Query" page) before its tabs are made and then creates,
// places, shows and hides the page only through these slots. Every slot
// of the interface itself answers -1; a page (cidialog::cardialog)
// answers for its window. The host owns no page.
class ctabwnd {
public:
    int pageid = -1;  // written by the host; the tab's page data

    // 0 when the page's window exists, else -1.
    virtual int isready();
    // Makes the page's window: 0, or -1 when that failed.
    virtual int create();
    // Nothing calls it.
    virtual int spare();
    virtual int show();
    virtual int hide();
    // Moves the page's window to the rectangle, in the host's client
    // coordinates.
    virtual int move(int left, int top, int right, int bottom);
    virtual ~ctabwnd();

    // Another name of the id.
    int& tabid = pageid;
};
