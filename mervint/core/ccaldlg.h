#pragma once
// ccaldlg (calendar dialog): the date picker that drops down under a date
// field and writes the picked date into it as "dd/mm/yyyy". It opens on
// today, writes it into the field at once, writes every change of the
// selection, and ends with OK on a click on a day; the close box ends it
// with Cancel, the field keeping the last date written. Run it modally.
#include "mfc/wnd/dialog.h"

class ccaldlg : public CDialogEx {
public:
    enum { IDD = 429 };
    static constexpr int kcalendar = 1007;
    static constexpr int kdatesize = 2000;
    static constexpr int kcaptionsize = 200;
    static constexpr UINT kplacemsg = WM_APP + 429;  // places the window again once shown

    // target: the date field (may be null); caption: the window's caption
    // (null keeps the template's).
    ccaldlg(CWnd* target, const char* caption, CWnd* parent = nullptr);
    ~ccaldlg() override;

    // The date last written ("" before the dialog opened).
    const char* lastdate() const noexcept { return lastdate_; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void onselchange(NMHDR* nm, LRESULT* result);
    afx_msg void onselect(NMHDR* nm, LRESULT* result);
    afx_msg LRESULT onplace(WPARAM wp, LPARAM lp);
    DECLARE_MESSAGE_MAP()

private:
    void writedate(const SYSTEMTIME& day);
    void place();

    char lastdate_[kdatesize] = {};
    char caption_[kcaptionsize] = {};
    bool hascaption_ = false;
    CWnd* target_;
    CMonthCalCtrl calendar_;
};
