#pragma once
// cycombo (year combo): the editable combo box of the query dialogs' date
// inputs. It remembers the texts entered as a short list of recent
// entries (newest first, at most maxitems), cuts typed text to maxlen
// characters and can filter the characters typed: a filter "=chars"
// keeps only those characters, "!chars" removes them (case-sensitive);
// an empty filter (or any other) lets everything through.
//
// The edit box's selection is saved (savesel) and applied again
// (restoresel) around the combo's own changes, so that a date picked
// from a calendar is inserted where the caret was. The list exists only
// in the control: the query dialogs save and restore it through jointext
// and splittext. UI thread only.
#include "mfc/wnd/controls.h"

class cycombo : public CComboBox {
public:
    static constexpr int kfilter = 400;  // filter: at most 399 characters
    static constexpr int ktext = 2000;   // the edit text remember reads
    static constexpr int kparts = 200;   // parts splittext remembers
    static constexpr int ksplitspace = 20000;

    explicit cycombo(const char* filter = nullptr) noexcept;
    ~cycombo() override;

    virtual int setfilter(const char* filter);
    virtual const char* getfilter();
    virtual int setmaxitems(int n);
    virtual int getmaxitems();
    virtual int setmaxlen(int n);
    virtual int getmaxlen();
    virtual int setaddmode(int mode);
    virtual int getaddmode();
    // Every entry, top first, joined by sep into buf (cleared first); an
    // entry goes in only while length + entry + separator < size. 0; -1
    // for a missing buffer or a size below 1; -2 at the first entry that
    // does not fit (buf keeps those before it).
    virtual int jointext(char* buf, int size, const char* sep);
    // Remembers every part of text split at the characters of sep, in
    // order, with the add mode, so the last part ends up first; at most
    // the first 200 parts. An empty text does nothing. 0.
    virtual int splittext(const char* text, const char* sep);
    // The edit text into buf (cleared first, cut to size - 1), remembered
    // with the add mode. 0; -1 for a missing buffer or a size below 1.
    virtual int gettext(char* buf, int size);
    // Without insert: the text replaces the edit text and the caret goes
    // to the end. With insert: the text replaces the saved selection; a
    // caret that was at the end stays at the end. 0; -1 for a null text.
    virtual int settext(const char* text, int insert);
    // The edit box's change: cut to the maximum length, then filtered;
    // the edit box is rewritten only when the result differs. 0.
    virtual int ontextchange();
    // Remembers the edit text (at most 1999 characters) with mode.
    virtual int remember(int mode);
    // Mode 0 always, mode 1 only when no entry equals text ignoring case,
    // other modes never; an empty text never. The text goes first; the
    // last entry is dropped when the list then holds more than the
    // maximum. 0.
    virtual int additem(const char* text, int mode);

    // The edit box's selection into the saved selection, and back (a
    // negative saved value puts the caret at the end).
    void savesel();
    void restoresel();

    // Names the query dialogs' bases use.
    int gethistory(char* buf, int size, const char* sep) { return jointext(buf, size, sep); }
    int sethistory(const char* text, const char* sep) { return splittext(text, sep); }
    void savecaret() { savesel(); }
    int addhistory(int mode) { return remember(mode); }
    int setmaxhistory(int n) { return setmaxitems(n); }
    int setmaxtext(int n) { return setmaxlen(n); }

    int selstart() const noexcept { return selstart_; }
    int selend() const noexcept { return selend_; }

protected:
    BOOL OnEditChange();
    BOOL OnSetFocusReflect();
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CString edittext() const;
    void seteditsel(int start, int end);

    char filter_[kfilter] = {};
    int maxitems_ = 20;
    int maxlen_ = 200;
    int addmode_ = 1;
    int selstart_ = -1;
    int selend_ = -1;
    int updating_ = 0;
};
