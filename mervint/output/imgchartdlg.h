#pragma once
// cimgchartdlg (chart image dialog): "Export Chart As Image" (30050) saves
// a chart as a picture file. The user picks the kind (bitmap, JPEG, GIF)
// and the size in pixels, optionally kept in the chart's proportion (the
// other size follows half a second after a change), then names the file in
// a save dialog that starts in the chart folder; the chart's exporter of
// that kind writes it.
//
// The chart is the caller's (not owned); the caller runs the dialog
// modally. A size of 0 or above 16384 pixels is refused with a message and
// the dialog stays open; a cancelled save dialog keeps it open too. The
// close box cancels (there is no cancel button).
#include "mfc/wnd/controls.h"
#include "mfc/wnd/dialog.h"

class CTCHTChart;

class cimgchartdlg : public CDialogEx {
public:
    enum { IDD = 30050 };
    static constexpr int kwidthspin = 1648;
    static constexpr int kwidth = 1649;
    static constexpr int kheight = 1650;
    static constexpr int kheightspin = 1651;
    static constexpr int kbitmap = 1652;
    static constexpr int kjpeg = 1653;
    static constexpr int kgif = 1654;
    static constexpr int kaspect = 1655;
    static constexpr long long kspinmax = 3000;   // spins, and the cap of a computed size
    static constexpr long long kmaxside = 16384;  // the largest side a picture may have

    cimgchartdlg(CTCHTChart* chart, CWnd* parent);
    ~cimgchartdlg() override;

    // The counterpart of a size typed into one edit: the other side in the
    // proportion width:height of the canvas, from the typed value capped at
    // kspinmax, truncated and capped at kspinmax. -1 for a canvas without
    // width or height.
    static long long counterpart(long long typed, int canvasw, int canvash, int fromwidth) noexcept;
    // A size text as a number: its leading digits read in 64 bits (a value
    // too large becomes the largest), 0 for none.
    static long long sizeof_text(const char* text) noexcept;

    CEdit heightedit;
    CEdit widthedit;
    CSpinButtonCtrl widthspin;
    CSpinButtonCtrl heightspin;
    CTCHTChart* chart = nullptr;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnChangeWidth();
    afx_msg void OnChangeHeight();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnHelpInfo(HELPINFO* info);
    DECLARE_MESSAGE_MAP()

private:
    // Keeps only the digits of the edit's text; then, with the aspect
    // kept, (re)starts timer id.
    void edited(CEdit& edit, UINT_PTR timer);
    // The other edit from this one (timer 2: width to height).
    void follow(int fromwidth);
};
