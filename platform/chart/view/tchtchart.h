#pragma once
// CTCHTChart: the chart window (window class "TChart"). It owns a chart
// model (chart()), draws it with the chart painter, zooms with a drag of
// the zoom's button down and to the right (up and to the left undoes the
// zoom), pans with a right drag, and raises events 3 (click), 7 (click on
// a series point), 20 (mouse move), 21 (mouse down), 22, 24, 26, 27 (zoom
// undone, zoom, pan, resize by the user) and 1 (after a repaint that
// shows changed content, once per change) through event sink maps
// (tcevents.h). Mouse work goes to the tools first: line drawing (press,
// drag, release draws; a click selects a line), marks dragging, the
// crosshair and mark tips. Its objects
// export pictures and the chart as one value, import that value, print
// and preview; DrawToDC paints into any DC. The model's ChartError is
// caught at the edge of every Qt event handler: a log line, and the
// window goes on.
//
// Subclasses may add a second base (a unit class): CTCHTChart has one
// base, CWnd, and a virtual destructor.
#include <functional>
#include <memory>
#include <string>

#include "chart/model/tcchart.h"
#include "chart/view/tcevents.h"
#include "mfc/wnd/afxwin.h"

class CTCHTChart;

// A picture exporter: BMP (24-bit), JPEG or GIF (at most 256 colours,
// "GIF89a") of the chart painted at width x height (the canvas size when
// not set).
class CTCHTPicture {
public:
    enum Kind { bmp, jpeg, gif };
    CTCHTPicture(CTCHTChart* owner, Kind kind) : owner_(owner), kind_(kind) {}
    // Any value set is the size asked for (0 or less is refused on save).
    void setWidth(long w) noexcept {
        width_ = w;
        width_set_ = true;
    }
    void setHeight(long h) noexcept {
        height_ = h;
        height_set_ = true;
    }
    long width() const;
    long height() const;
    // Writes the file through a temporary file in its folder, renamed at
    // the end; FALSE (no file left, an existing one unchanged) for a size
    // outside 1..16384 a side, a missing folder or a failed write.
    BOOL saveToFile(LPCSTR path);
    // The picture's bytes in its format; FALSE as above.
    BOOL encode(std::string* out);

private:
    CTCHTChart* owner_;
    Kind kind_;
    long width_ = 0, height_ = 0;
    bool width_set_ = false, height_set_ = false;
};

// The chart as one value.
class CTCHTNative {
public:
    explicit CTCHTNative(CTCHTChart* owner) : owner_(owner) {}
    tchart::ChartValue saveToStream(bool with_data) const;

private:
    CTCHTChart* owner_;
};

class CTCHTExport {
public:
    explicit CTCHTExport(CTCHTChart* owner)
        : owner_(owner),
          bmp_(owner, CTCHTPicture::bmp),
          jpeg_(owner, CTCHTPicture::jpeg),
          gif_(owner, CTCHTPicture::gif),
          native_(owner) {}
    CTCHTPicture& asBMP() noexcept { return bmp_; }
    CTCHTPicture& asJPEG() noexcept { return jpeg_; }
    CTCHTPicture& asGIF() noexcept { return gif_; }
    CTCHTNative& native() noexcept { return native_; }
    // The chart at its canvas size as a CF_DIB on the clipboard.
    BOOL copyToClipboardBitmap();

private:
    CTCHTChart* owner_;
    CTCHTPicture bmp_, jpeg_, gif_;
    CTCHTNative native_;
};

class CTCHTImport {
public:
    explicit CTCHTImport(CTCHTChart* owner) : owner_(owner) {}
    // Loads the value (all or nothing) and repaints; FALSE leaves the
    // chart as it was.
    BOOL loadFromStream(const tchart::ChartValue& value);

private:
    CTCHTChart* owner_;
};

// Printing: one page, the chart drawn into the page's printable area less
// the margins (per cent of the page, the model's printer settings).
class CTCHTPrinter {
public:
    explicit CTCHTPrinter(CTCHTChart* owner) : owner_(owner) {}
    // A direct job: the default printer, or the print dialog when there is
    // none. FALSE when cancelled or failed.
    BOOL print();
    // One sheet per chart page first..last (clamped to the pages there
    // are), through a direct job.
    BOOL printPages(int first, int last);
    // Per cent of the paper; ChartError unless each is 0 to 45.
    void setMargins(int left, int top, int right, int bottom);
    // The page in the preview window; its Print prints.
    void showPreview();

private:
    CTCHTChart* owner_;
};

class CTCHTChart : public CWnd {
    DECLARE_DYNAMIC(CTCHTChart)
public:
    CTCHTChart();
    ~CTCHTChart() override;

    // A window of class "TChart" (styles as given; WS_CHILD needs parent).
    BOOL Create(LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The form by class name ("TChart" when null), as a dialog host calls
    // it; the object is attached to the new window.
    BOOL Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* context = nullptr) override;

    tchart::Chart& chart() noexcept {
        if (!saved_taken_ && m_hWnd) TakeSavedProperties();
        return *chart_;
    }
    const tchart::Chart& chart() const noexcept { return *chart_; }
    CTCHTExport& exportObject() noexcept { return export_; }
    CTCHTImport& importObject() noexcept { return import_; }
    CTCHTPrinter& printer() noexcept { return printer_; }

    // The "Chart Properties" editor, modal, with series (-1: none)
    // selected on its series page; OK applies.
    void ShowEditor(long series);
    // Paints the chart into dc within rect (logical units of the DC),
    // fonts and pens scaled to the DC's resolution; nothing outside rect.
    void DrawToDC(HDC dc, const RECT& rect);
    // Repaints the window.
    void Repaint();
    // A non-zero 32-bit id of this window for editors and page navigators
    // (SetChartLink); FromChartLink answers the chart or, for a stale or
    // unknown link, null.
    long GetChartLink();
    static CTCHTChart* FromChartLink(long link) noexcept;
    // The text of the mark tip shown now ("" when none).
    const std::string& TipText() const noexcept { return tip_; }
    // Saved properties a dialog template gave the window (rcgen's data=
    // asset, a chart value): taken by the model when the object first
    // reaches it; a value that does not load leaves the chart as it was.
    void TakeSavedProperties() noexcept;

    // Every message, also those of a subclass's own map, with the model's
    // errors caught: a log line, and the message answers 0.
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint pt);
    afx_msg void OnLButtonUp(UINT flags, CPoint pt);
    afx_msg void OnRButtonDown(UINT flags, CPoint pt);
    afx_msg void OnRButtonUp(UINT flags, CPoint pt);
    afx_msg void OnMouseMove(UINT flags, CPoint pt);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg LRESULT OnMButtonDown(WPARAM wp, LPARAM lp);
    afx_msg LRESULT OnMButtonUp(WPARAM wp, LPARAM lp);
    afx_msg LRESULT OnPainted(WPARAM wp, LPARAM lp);
    DECLARE_MESSAGE_MAP()

private:
    friend class CTCHTPicture;
    friend struct CTCHTAccess;
    struct size_source : tchart::SizeSource {
        CTCHTChart* owner = nullptr;
        bool resizing = false;
        int last_cx = -1, last_cy = -1;
        void clientSize(int* width, int* height) const override;
        void resize(int width, int height) override;
        void repaint(bool now) override;
    };
    // What a press started.
    enum class drag_mode { none, zoom, pan, draw_line, move_mark };
    // Runs fn; a ChartError or other exception becomes a log line.
    static void guarded(const char* where, const std::function<void()>& fn);
    void click_series(UINT button, UINT flags, CPoint pt);
    static long shift_state(UINT flags);
    void press(int button, UINT flags, CPoint pt);
    void release(int button, UINT flags, CPoint pt);
    bool tools_press(int button, CPoint pt);
    void tools_move(CPoint pt);
    // After a paint: event 1 when the content differs from the last shown.
    void painted();

    std::unique_ptr<tchart::Chart> chart_;
    size_source size_;
    CTCHTExport export_;
    CTCHTImport import_;
    CTCHTPrinter printer_;
    // Mouse drags: the button held and where it went down.
    int drag_button_ = 0;
    CPoint drag_from_;
    CPoint drag_to_;
    CPoint pan_last_;
    bool dragged_ = false;
    drag_mode mode_ = drag_mode::none;
    int drag_tool_ = -1;                      // the line-drawing tool drawing
    int drag_series_ = -1, drag_point_ = -1;  // the mark moved
    int mark_dx_ = 0, mark_dy_ = 0;           // its offset when the drag began
    // The crosshair's place (x < 0: none) and the tip shown.
    CPoint cross_{-1, -1};
    std::string tip_;
    long link_ = 0;
    bool saved_taken_ = false;
    // The content last shown (its digest) and the change count it was
    // taken at; a paint message is pending.
    unsigned long long shown_digest_ = 0;
    unsigned long shown_generation_ = 0;
    bool shown_any_ = false;
    bool paint_posted_ = false;
};

namespace tcview {
// Registers the "TChart" window class with the window layer (done at
// start-up by plat_chart and by the first chart object).
void register_chart_window_class();
// The milliseconds a zoom animation of n steps lasts: at most one second.
int zoom_animation_ms(int steps) noexcept;
// The window property that holds a template control's saved properties
// (an mx::asset_res), set by the dialog builder.
inline constexpr const char* kSavedPropertiesProp = "MxActiveXData";
}  // namespace tcview
