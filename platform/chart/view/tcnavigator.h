#pragma once
// CTCHChartPageNavigator: the page navigator (window class
// "TChartPageNavigator"), a bar of four buttons (first, previous, next,
// last page) that pages the chart it is linked to. A button is enabled
// when it can move: first and previous after page 1, next and last before
// the last page; without a linked chart, or with one that is not paged,
// all four are disabled. The buttons follow the chart: it refreshes the
// navigators linked to it whenever it paints.
#include <map>
#include <string>

#include "mfc/wnd/afxwin.h"

class QWidget;

class CTCHChartPageNavigator : public CWnd {
    DECLARE_DYNAMIC(CTCHChartPageNavigator)
public:
    // The buttons, as Go() and IsButtonEnabled() number them.
    enum Button { first = 0, previous = 1, next = 2, last = 3 };

    CTCHChartPageNavigator();
    ~CTCHChartPageNavigator() override;

    BOOL Create(LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                void* context = nullptr) override;

    // The chart to page (CTCHTChart::GetChartLink); a stale or unknown
    // link links nothing.
    void SetChartLink(long link);
    long GetChartLink() const noexcept { return link_; }
    // Pages the linked chart as the button would and repaints it.
    void Go(int button);
    BOOL IsButtonEnabled(int button) const;
    // Reads the linked chart's page and count into the buttons.
    void Refresh();
    // A saved property of the template's data= asset ("key=value" lines);
    // "" when not given.
    std::string Property(const std::string& key);

    // Every navigator linked to the chart with this link refreshes.
    static void RefreshLinked(long link);

private:
    void take_saved();
    long link_ = 0;
    bool saved_taken_ = false;
    std::map<std::string, std::string> saved_;
};

namespace tcview {
// The widget of a new "TChartPageNavigator" window: the button bar.
QWidget* make_navigator_bar(QWidget* parent, DWORD style);
// Registers the "TChartPageNavigator" window class (done at start-up).
void register_navigator_window_class();
// Parses "key=value" lines (blank lines and lines starting with '#'
// skipped; keys and values trimmed).
std::map<std::string, std::string> parse_saved_properties(const char* data, std::size_t size);
}  // namespace tcview
