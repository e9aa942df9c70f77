// The page navigator: its bar of buttons, the links to charts and the
// saved properties of template controls.
#include "chart/view/tcnavigator.h"

#include <QHBoxLayout>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "chart/view/tchtchart.h"
#include "mfc/base/restables.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/winmsg.h"
#include "win32/log.h"

namespace {

// Lets the user page a linked chart from a small bar of buttons. The Qt widget keeps nothing about
// the chart: a click finds the navigator object through the window table and calls Go, which
// resolves the link, sets the page, repaints the chart and refreshes the navigators that share the
// link. The link is looked up afresh on each use, so one that no longer names a chart just
// disables the buttons at the next refresh. Saved properties are read once, when first wanted
// after the window exists.
constexpr const char* kClass = "TChartPageNavigator";

// A static inside the function is built on first use, so the list is ready even for a navigator
// created during static initialisation.
std::vector<CTCHChartPageNavigator*>& navigators() {
    static std::vector<CTCHChartPageNavigator*> v;
    return v;
}

// The bar: four buttons that ask the attached navigator object.
class NavigatorBar : public QWidget {
public:
    explicit NavigatorBar(QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        static const char* const kTexts[] = {"|<", "<", ">", ">|"};
        static const char* const kNames[] = {"first", "previous", "next", "last"};
        for (int i = 0; i < 4; ++i) {
            auto* b = new QToolButton(this);
            b->setText(QString::fromLatin1(kTexts[i]));
            b->setObjectName(QString::fromLatin1(kNames[i]));
            b->setEnabled(false);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            row->addWidget(b);
            // The index is also the Button number that Go expects, so the texts and names above
            // must stay in the enum's order.
            QObject::connect(b, &QToolButton::clicked, this, [this, i] {
                if (CTCHChartPageNavigator* n = owner()) n->Go(i);
            });
        }
    }
    // The wrapper from make_navigator_bar carries the window handle, which this cast reaches. A
    // bar without a live record or navigator object answers null, and the click does nothing.
    CTCHChartPageNavigator* owner() const {
        auto* h = dynamic_cast<const mx::hosted_base*>(this);
        mx::window_record* r = h ? mx::table_get(h->hwnd) : nullptr;
        return r ? dynamic_cast<CTCHChartPageNavigator*>(r->object) : nullptr;
    }
    QToolButton* button(int i) const {
        static const char* const kNames[] = {"first", "previous", "next", "last"};
        return findChild<QToolButton*>(QString::fromLatin1(kNames[i]));
    }
};

NavigatorBar* bar_of(HWND w) {
    mx::window_record* r = w ? mx::table_get(w) : nullptr;
    return r ? dynamic_cast<NavigatorBar*>(r->widget.data()) : nullptr;
}

// A carriage return counts as blank, so lines ended by CR LF parse like those ended by LF.
std::string trim(std::string s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && blank(s[i])) ++i;
    return s.substr(i);
}

}  // namespace

IMPLEMENT_DYNAMIC(CTCHChartPageNavigator, CWnd)

CTCHChartPageNavigator::CTCHChartPageNavigator() {
    tcview::register_navigator_window_class();
    navigators().push_back(this);
}

CTCHChartPageNavigator::~CTCHChartPageNavigator() {
    // The object leaves the list before its window goes, so a refresh raised meanwhile cannot
    // reach it.
    auto& v = navigators();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (m_hWnd) DestroyWindow();
}

BOOL CTCHChartPageNavigator::Create(LPCSTR name, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return Create(nullptr, name, style, rect, parent, id);
}

BOOL CTCHChartPageNavigator::Create(LPCSTR cls, LPCSTR name, DWORD style, const RECT& rect, CWnd* parent,
                                    UINT id, void* context) {
    if (!CWnd::Create(cls && *cls ? cls : kClass, name, style, rect, parent, id, context)) return FALSE;
    // The buttons exist only once the window does, so their state is set here.
    Refresh();
    return TRUE;
}

void CTCHChartPageNavigator::SetChartLink(long link) {
    take_saved();
    link_ = link;
    // An unknown link is logged but kept; zero unlinks without a log line.
    if (link && !CTCHTChart::FromChartLink(link))
        win32::logf("chart: navigator: link %ld names no chart", link);
    Refresh();
}

void CTCHChartPageNavigator::Go(int button) {
    CTCHTChart* c = CTCHTChart::FromChartLink(link_);
    if (!c || button < first || button > last || !IsButtonEnabled(button)) return;
    tchart::Pages& pages = c->chart().pages();
    const int page = pages.currentPage(), count = pages.pageCount();
    // On page 3 of 5 the buttons lead to 1, 2, 4 and 5. The enabled test above has already refused
    // steps outside 1 to count.
    const int to = button == first ? 1 : button == previous ? page - 1 : button == next ? page + 1 : count;
    pages.setCurrentPage(to);
    c->Repaint();
    RefreshLinked(link_);
}

BOOL CTCHChartPageNavigator::IsButtonEnabled(int button) const {
    CTCHTChart* c = CTCHTChart::FromChartLink(link_);
    if (!c || button < first || button > last) return FALSE;
    const tchart::Pages& pages = c->chart().pages();
    if (pages.pointsPerPage() <= 0) return FALSE;
    const int page = pages.currentPage(), count = pages.pageCount();
    // This relies on the enum order: first and previous go back, next and last go forward.
    return (button <= previous ? page > 1 : page < count) ? TRUE : FALSE;
}

void CTCHChartPageNavigator::Refresh() {
    if (NavigatorBar* b = bar_of(m_hWnd))
        for (int i = first; i <= last; ++i)
            if (QToolButton* q = b->button(i)) q->setEnabled(IsButtonEnabled(i) != FALSE);
}

void CTCHChartPageNavigator::RefreshLinked(long link) {
    if (!link) return;
    for (CTCHChartPageNavigator* n : navigators())
        if (n->link_ == link) n->Refresh();
}

std::string CTCHChartPageNavigator::Property(const std::string& key) {
    take_saved();
    const auto it = saved_.find(key);
    return it == saved_.end() ? std::string() : it->second;
}

void CTCHChartPageNavigator::take_saved() {
    if (saved_taken_ || !m_hWnd) return;
    // Set before the lookup, so a window without the property is asked once. Without a window the
    // flag stays clear and a later call tries again.
    saved_taken_ = true;
    if (const auto* a = static_cast<const mx::asset_res*>(::GetPropA(m_hWnd, tcview::kSavedPropertiesProp)))
        saved_ = tcview::parse_saved_properties(reinterpret_cast<const char*>(a->data), a->size);
}

namespace tcview {

std::map<std::string, std::string> parse_saved_properties(const char* data, std::size_t size) {
    std::map<std::string, std::string> out;
    std::size_t at = 0;
    while (data && at < size) {
        std::size_t end = at;
        while (end < size && data[end] != '\n') ++end;
        const std::string line = trim(std::string(data + at, end - at));
        at = end + 1;
        const std::size_t eq = line.find('=');
        // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c". A repeated key
        // keeps its last value.
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        out[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }
    return out;
}

QWidget* make_navigator_bar(QWidget* parent, DWORD) { return new mx::Hosted<NavigatorBar>(parent); }

void register_navigator_window_class() {
    static bool done = false;
    if (done) return;
    done = true;
    mx::register_widget_factory(kClass, &make_navigator_bar);
    mx::register_window_class(kClass, []() -> CWnd* { return new CTCHChartPageNavigator; });
}

namespace {
// Registers at static initialisation, before any navigator object has been constructed.
struct registrar {
    registrar() { register_navigator_window_class(); }
} g_registrar;
}  // namespace

}  // namespace tcview
