// The black-box responder and the transcript (see blackbox.h).
#include "support/blackbox.h"

#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScrollBar>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <algorithm>
#include <set>
#include <sstream>
#include <vector>

#include "mfc/frame/outlookbar.h"
#include "mfc/frame/ribbon.h"
#include "mfc/wnd/afxwin.h"
#include "mfc/wnd/ctldefs.h"
#include "mfc/wnd/listctrl.h"
#include "mfc/wnd/tabctrl.h"
#include "mfc/wnd/treectrl.h"
#include "mfc/wnd/winapp.h"
#include "mfc/wnd/observe.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/responder.h"

namespace mxtest {

namespace {

// Without a kit: Cancel, No or OK (OK for a plain message box).
mx::modal_reply ownanswer(const mx::modal_request& req) {
    mx::modal_reply reply;
    reply.mode = mx::modal_reply::answer;
    reply.code = req.kind == mx::modal_kind::message_box
                     ? ((req.flags & MB_TYPEMASK) == MB_OK                 ? IDOK
                        : (req.flags & MB_TYPEMASK) == MB_YESNO            ? IDNO
                        : (req.flags & MB_TYPEMASK) == MB_ABORTRETRYIGNORE ? IDABORT
                                                                           : IDCANCEL)
                     : IDCANCEL;
    return reply;
}

constinit black_box_fallback kitfallback = nullptr;

// A text a driven dialog gets in one of its controls: the text itself, or
// the first line of a file read when the dialog comes.
struct typed {
    int control = 0;
    std::string text;
    bool from_file = false;
};

struct rule {
    mx::modal_kind kind;
    int template_id = -1;  // -1: any
    std::string caption;
    std::string text;  // a part of the request's text ("" matches any)
    mx::modal_reply reply;
    std::string reply_text;    // for the transcript
    std::vector<typed> types;  // driven dialogs: the texts, in order
    int press = 0;             // then this button (0: none)
};

struct state {
    bool active = false;
    std::vector<rule> rules;
    bool has_script = false;
    std::FILE* transcript = nullptr;
    std::map<HWND, int> dialogs;       // dialogs built from templates, by id
    std::multiset<int> pending_modal;  // dialog requests shown for real
    std::string picture;               // the snapshot's picture (MX_TEST_PICTURE)
};
// The next start adds to its transcript instead of starting it anew.
bool g_adding = false;
state& st() {
    static state s;
    return s;
}

const struct {
    const char* word;
    mx::modal_kind kind;
} kKinds[] = {{"msgbox", mx::modal_kind::message_box},  {"dialog", mx::modal_kind::dialog},
              {"menu", mx::modal_kind::popup_menu},     {"file", mx::modal_kind::file_dialog},
              {"colour", mx::modal_kind::color_dialog}, {"folder", mx::modal_kind::folder_dialog},
              {"print", mx::modal_kind::print_dialog},  {"drag", mx::modal_kind::drag}};

const char* kind_word(mx::modal_kind k) {
    for (const auto& e : kKinds)
        if (e.kind == k) return e.word;
    return "?";
}

const struct {
    const char* name;
    int code;
} kCodes[] = {{"IDOK", IDOK},         {"IDCANCEL", IDCANCEL}, {"IDABORT", IDABORT}, {"IDRETRY", IDRETRY},
              {"IDIGNORE", IDIGNORE}, {"IDYES", IDYES},       {"IDNO", IDNO}};

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

void write_line(const std::string& line) {
    if (!st().transcript) return;
    std::fputs(line.c_str(), st().transcript);
    std::fputc('\n', st().transcript);
    std::fflush(st().transcript);  // a run that dies keeps what it did
}

// ---- the script ------------------------------------------------------------

class reader {
public:
    explicit reader(const std::string& line) : s_(line) {}
    void blanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    bool at_end() {
        blanks();
        return i_ >= s_.size();
    }
    bool word(std::string* w) {
        blanks();
        std::size_t b = i_;
        while (i_ < s_.size() && s_[i_] != ' ' && s_[i_] != '\t' && s_[i_] != '"') ++i_;
        *w = s_.substr(b, i_ - b);
        return !w->empty();
    }
    bool quoted(std::string* out) {
        blanks();
        if (i_ >= s_.size() || s_[i_] != '"') return false;
        out->clear();
        for (++i_; i_ < s_.size(); ++i_) {
            char c = s_[i_];
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c == '\\' && i_ + 1 < s_.size()) {
                char e = s_[++i_];
                c = e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
            }
            *out += c;
        }
        return false;  // unterminated
    }

private:
    std::string s_;
    std::size_t i_ = 0;
};

bool parse_int(const std::string& w, long* v) {
    if (w.empty()) return false;
    char* end = nullptr;
    *v = std::strtol(w.c_str(), &end, 0);
    return end && *end == '\0';
}

bool parse_reply(reader& in, rule* r, std::string* why) {
    std::string w;
    r->reply.mode = mx::modal_reply::answer;
    r->reply.code = IDOK;
    bool any = false;
    while (in.word(&w)) {
        any = true;
        std::string arg;
        long v = 0;
        if (w == "show") {
            r->reply.mode = mx::modal_reply::none;
            r->reply_text += " show";
            continue;
        }
        if (w == "type") {
            typed t;
            if (!in.word(&arg) || !parse_int(arg, &v)) return *why = "bad control after type", false;
            t.control = static_cast<int>(v);
            r->reply_text += " type " + arg;
            std::string word;
            reader probe = in;
            if (probe.word(&word) && word == "file") {
                in = probe;
                t.from_file = true;
                r->reply_text += " file";
            }
            if (!in.quoted(&t.text)) return *why = "missing quoted text after type", false;
            r->reply_text += " " + quote(t.text);
            r->types.push_back(std::move(t));
            continue;
        }
        if (w == "press") {
            if (!in.word(&arg)) return *why = "missing value after press", false;
            bool named = false;
            for (const auto& c : kCodes)
                if (arg == c.name) v = c.code, named = true;
            if (!named && !parse_int(arg, &v)) return *why = "bad number " + arg, false;
            r->press = static_cast<int>(v);
            r->reply_text += " press " + arg;
            continue;
        }
        if (w == "answer" || w == "command") {
            if (!in.word(&arg)) return *why = "missing value after " + w, false;
            bool named = false;
            for (const auto& c : kCodes)
                if (arg == c.name) v = c.code, named = true;
            if (!named && !parse_int(arg, &v)) return *why = "bad number " + arg, false;
            if (w == "answer")
                r->reply.code = static_cast<int>(v);
            else
                r->reply.command = static_cast<UINT>(v);
        } else if (w == "tofile") {
            // A print dialog's Print to File with the file's name.
            if (!in.quoted(&arg)) return *why = "missing quoted path after tofile", false;
            r->reply.print_to_file = true;
            r->reply.paths.assign(1, arg);
            r->reply_text += " tofile " + quote(arg);
            continue;
        } else if (w == "path" || w == "folder") {
            if (!in.quoted(&arg)) return *why = "missing quoted text after " + w, false;
            if (w == "path")
                r->reply.paths.push_back(arg);
            else
                r->reply.folder = arg;
            r->reply_text += " " + w + " " + quote(arg);
            continue;
        } else if (w == "colour") {
            if (!in.word(&arg) || !parse_int(arg, &v)) return *why = "bad colour", false;
            r->reply.colour = static_cast<COLORREF>(v);
        } else {
            return *why = "unknown reply " + w, false;
        }
        r->reply_text += " " + w + " " + arg;
    }
    if (!any) return *why = "missing reply", false;
    if (!in.at_end()) return *why = "unexpected text", false;
    if ((!r->types.empty() || r->press) && r->kind != mx::modal_kind::dialog)
        return *why = "type and press drive dialogs only", false;
    if (r->reply.print_to_file && r->kind != mx::modal_kind::print_dialog)
        return *why = "tofile answers print dialogs only", false;
    return true;
}

// The first line of a file (a CR before the LF dropped); "" when unreadable.
std::string first_line(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::string line;
    if (!f || !std::getline(f, line)) return "";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// Runs the dialog and drives it inside its loop: each text into its
// control as the program would set it, then the button.
mx::modal_reply driven(const rule& r) {
    mx::modal_reply reply;
    reply.mode = mx::modal_reply::run;
    std::vector<typed> types = r.types;
    const int press = r.press;
    reply.drive = [types, press](HWND dlg) {
        for (const typed& t : types) {
            std::string text = t.from_file ? first_line(t.text) : t.text;
            if (HWND control = ::GetDlgItem(dlg, t.control)) ::SetWindowTextA(control, text.c_str());
            std::fill(text.begin(), text.end(), '\0');
        }
        if (press && ::IsWindow(dlg))
            ::SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(press, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dlg, press)));
    };
    return reply;
}

bool parse_script(const std::string& path, std::vector<rule>* rules, std::string* error) {
    std::ifstream f(path);
    if (!f) return *error = path + ": cannot read", false;
    std::string line;
    int number = 0;
    while (std::getline(f, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        reader in(line);
        rule r;
        std::string w, why;
        bool ok = in.word(&w);
        bool kind_ok = false;
        for (const auto& k : kKinds)
            if (w == k.word) r.kind = k.kind, kind_ok = true;
        if (!ok || !kind_ok) why = "unknown kind " + w;
        long id = -1;
        if (why.empty() && (!in.word(&w) || (w != "*" && !parse_int(w, &id)))) why = "bad template id";
        r.template_id = w == "*" ? -1 : static_cast<int>(id);
        if (why.empty() && !in.quoted(&r.caption)) why = "missing quoted caption";
        if (why.empty()) {
            reader probe = in;
            if (probe.quoted(&r.text)) in = probe;
        }
        if (why.empty() && (!in.word(&w) || w != "->")) why = "missing ->";
        if (why.empty()) parse_reply(in, &r, &why);
        if (!why.empty()) {
            *error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        rules->push_back(std::move(r));
    }
    return true;
}

// ---- the responder and the observer --------------------------------------

mx::modal_reply respond(const mx::modal_request& req) {
    std::string head = std::string("modal ") + kind_word(req.kind) + " " + std::to_string(req.template_id) +
                       " " + quote(req.caption) + " " + quote(req.text) + " ->";
    for (const rule& r : st().rules) {
        if (r.kind != req.kind || (r.template_id >= 0 && r.template_id != req.template_id)) continue;
        if (req.caption.find(r.caption) == std::string::npos || req.text.find(r.text) == std::string::npos)
            continue;
        write_line(head + r.reply_text);
        mx::modal_reply reply = r.types.empty() && !r.press ? r.reply : driven(r);
        if (req.kind == mx::modal_kind::dialog && reply.mode != mx::modal_reply::answer)
            st().pending_modal.insert(req.template_id);
        return reply;
    }
    mx::modal_reply reply;
    if (st().has_script || !kitfallback) {
        // Answered as the strict responder answers, without failing a test:
        // the transcript shows it.
        reply = ownanswer(req);
        write_line(head + " unexpected " + std::to_string(reply.code));
        return reply;
    }
    // Transcript only: the kit's own responder answers.
    reply = kitfallback(req);
    write_line(head + " strict " + std::to_string(reply.code));
    return reply;
}

void arm_snapshot();

// Called once the application runs (the first dialog or text): the drive
// starts its steps from there.
using arm_fn = void (*)();
constinit arm_fn arm_hook = nullptr;
void arm_others() {
    if (arm_hook && QCoreApplication::instance()) {
        arm_fn fn = arm_hook;
        arm_hook = nullptr;
        fn();
    }
}

void on_created(int id, HWND w) {
    arm_snapshot();
    mx::window_record* r = mx::table_get(w);
    if (!r) return;
    bool modal = false;
    if (auto it = st().pending_modal.find(id); it != st().pending_modal.end()) {
        st().pending_modal.erase(it);
        modal = true;
    }
    st().dialogs[w] = id;
    write_line("created " + std::to_string(id) + " " + quote(r->text) + (modal ? " modal" : " modeless"));
}

void on_destroyed(HWND w) {
    auto it = st().dialogs.find(w);
    if (it == st().dialogs.end()) return;
    write_line("destroyed " + std::to_string(it->second));
    st().dialogs.erase(it);
}

void on_text(HWND w, const char* text) {
    arm_snapshot();
    auto it = st().dialogs.find(w);
    int control = 0;
    bool secret = false;
    if (it == st().dialogs.end()) {
        mx::window_record* r = mx::table_get(w);
        if (!r) return;
        it = st().dialogs.find(r->parent);
        if (it == st().dialogs.end()) return;
        control = r->id;
        secret = (r->style & ES_PASSWORD) && strcasecmp(r->wndclass.c_str(), "Edit") == 0;
    }
    // A password field's text never reaches the transcript.
    write_line("text " + std::to_string(it->second) + " " + std::to_string(control) + " " +
               (secret ? std::string("*****") : quote(text)));
}

// ---- the snapshot (SIGUSR1) --------------------------------------------------
// The signal writes a byte into a pipe; once the application runs, a socket
// notifier on the pipe writes the main window and its descendants into the
// transcript and saves the main window's picture.

constinit int snapshot_pipe[2] = {-1, -1};

void on_usr1(int) {
    const int saved = errno;
    char b = 1;
    [[maybe_unused]] ssize_t n = ::write(snapshot_pipe[1], &b, 1);  // a full pipe already asks
    errno = saved;
}

// Places (MX_TEST_PLACES): the window lines end in the widget's
// rectangle on the screen, and the snapshot adds the other visible
// top-level windows, the open menus and the ribbon's tabs, for a test that
// points a real mouse at them.
bool places() {
    static const bool on = [] {
        const char* v = std::getenv("MX_TEST_PLACES");
        return v && *v && *v != '0';
    }();
    return on;
}

std::string rect_words(const QWidget* w, const QRect& local) {
    const QPoint at = w->mapToGlobal(local.topLeft());
    return " " + std::to_string(at.x()) + " " + std::to_string(at.y()) + " " + std::to_string(local.width()) +
           " " + std::to_string(local.height());
}

// "part "TEXT" X Y W H": a rectangle of client coordinates of w on the
// screen, clipped to its client area; nothing when none of it shows.
// With needs (not -1): " needs N", the width from the part's left edge
// that its text needs to read whole.
void write_part(CWnd* w, const std::string& text, CRect rc, int needs = -1) {
    CRect client;
    w->GetClientRect(&client);
    if (!rc.IntersectRect(&rc, &client)) return;
    w->ClientToScreen(&rc);
    write_line("part " + quote(text) + " " + std::to_string(rc.left) + " " + std::to_string(rc.top) + " " +
               std::to_string(rc.Width()) + " " + std::to_string(rc.Height()) +
               (needs >= 0 ? " needs " + std::to_string(needs) : ""));
}

// The writers of parts the program adds (black_box_add_parts).
std::vector<void (*)(HWND)>& part_writers() {
    static std::vector<void (*)(HWND)> v;
    return v;
}

// The parts of a visible window a user points at that are no windows of
// their own, after its window line: a list's rows that show (by their
// first column's text), a tree's items that show (their labels; the image
// stands left of the label), an outlook bar's page buttons (by title), a
// tab strip's tabs that show (by text), the bars of a scroll view
// ("horizontal scroll bar", "vertical scroll bar"), the ribbon's key tips
// ("key tip K") and what the program's writers add.
void describe_parts(HWND w, QWidget* widget) {
    CWnd* wnd = CWnd::FromHandlePermanent(w);
    if (auto* tree = DYNAMIC_DOWNCAST(CTreeCtrl, wnd)) {
        const UINT shown = tree->GetVisibleCount() + 1;
        UINT n = 0;
        for (HTREEITEM i = tree->GetFirstVisibleItem(); i && n < shown;
             i = tree->GetNextVisibleItem(i), ++n) {
            CRect rc;
            if (tree->GetItemRect(i, &rc, TRUE)) write_part(tree, tree->GetItemText(i).GetString(), rc);
        }
    } else if (auto* list = DYNAMIC_DOWNCAST(CListCtrl, wnd)) {
        const int top = std::max(0, list->GetTopIndex());
        const int last = std::min(list->GetItemCount(), top + list->GetCountPerPage() + 1);
        for (int i = top; i < last; ++i) {
            CRect rc, label;
            if (!list->GetItemRect(i, &rc, LVIR_BOUNDS)) continue;
            const CString text = list->GetItemText(i, 0);
            // The label is drawn 2 pixels in and 3 short of its right edge.
            const int needs = list->GetItemRect(i, &label, LVIR_LABEL)
                                  ? label.left - rc.left + 2 + list->GetStringWidth(text.GetString()) + 3
                                  : -1;
            write_part(list, text.GetString(), rc, needs);
        }
    } else if (auto* pages = DYNAMIC_DOWNCAST(CMFCOutlookBarTabCtrl, wnd)) {
        for (int i = 0; i < pages->GetTabsNum(); ++i)
            if (pages->IsTabVisible(i))
                write_part(pages, pages->button_text(i).GetString(), pages->button_rect(i));
    } else if (auto* tabs = DYNAMIC_DOWNCAST(CTabCtrl, wnd)) {
        CRect strip;  // the last tab's rectangle: the strip's top and height
        bool hidden = false;
        for (int i = 0; i < tabs->GetItemCount(); ++i) {
            CRect rc;
            if (!tabs->GetItemRect(i, &rc)) continue;
            strip = rc;
            // A tab scrolled out of the strip is not hit where it would be.
            TCHITTESTINFO hit{};
            hit.pt = rc.CenterPoint();
            char text[256] = {};
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            const bool shown = tabs->HitTest(&hit) == i;
            hidden = hidden || !shown;
            if (shown && tabs->GetItem(i, &item)) write_part(tabs, text, rc);
        }
        // A strip with tabs out of sight scrolls by its two arrows, squares
        // of the strip's height at its right end.
        if (hidden && !(tabs->GetStyle() & TCS_VERTICAL)) {
            CRect client;
            tabs->GetClientRect(&client);
            const int s = strip.Height();
            write_part(tabs, "scroll back",
                       CRect(client.right - 2 * s, strip.top, client.right - s, strip.bottom));
            write_part(tabs, "scroll forward",
                       CRect(client.right - s, strip.top, client.right, strip.bottom));
        }
    }
    if (auto* rows = qobject_cast<QListWidget*>(widget)) {
        // A list box's rows that show.
        QWidget* port = rows->viewport();
        for (int i = 0; i < rows->count(); ++i) {
            const QRect rc = rows->visualItemRect(rows->item(i)).intersected(port->rect());
            if (!rc.isEmpty())
                write_line("part " + quote(rows->item(i)->text().toStdString()) + rect_words(port, rc) +
                           " needs " +
                           std::to_string(rows->sizeHintForIndex(rows->model()->index(i, 0)).width()));
        }
    }
    // A page's marquee: where its text stands now ("marquee TEXT", the
    // whole line, wherever it is) and the part of the page it shows in
    // ("marquee room").
    for (QWidget* strip : widget->findChildren<QWidget*>(QStringLiteral("mx_marquee"))) {
        QWidget* owner = strip->parentWidget();
        while (owner && !mx::table_from_widget(owner)) owner = owner->parentWidget();
        if (owner != widget || !strip->isVisible()) continue;
        const QRect text = strip->property("mx_text_rect").toRect();
        const QRect room =
            strip->rect().intersected(QRect(strip->mapFrom(widget, QPoint(0, 0)), widget->size()));
        write_line("part " + quote("marquee " + strip->property("mx_text").toString().toStdString()) +
                   rect_words(strip, text));
        write_line("part \"marquee room\"" + rect_words(strip, room));
    }
    for (void (*writer)(HWND) : part_writers()) writer(w);
    for (QObject* c : widget->children()) {
        auto* child = qobject_cast<QWidget*>(c);
        if (!child || !child->isVisible() || mx::table_from_widget(child)) continue;
        std::string text;
        if (auto* menus = qobject_cast<QMenuBar*>(child)) {
            // A window's menu bar: its menus' titles.
            for (QAction* a : menus->actions())
                if (a->isVisible() && !a->isSeparator())
                    write_line("part " + quote("menu bar " + a->text().toStdString()) +
                               rect_words(menus, menus->actionGeometry(a)));
            continue;
        }
        if (auto* bar = qobject_cast<QScrollBar*>(child))
            text = bar->orientation() == Qt::Horizontal ? "horizontal scroll bar" : "vertical scroll bar";
        else if (auto* tip = qobject_cast<QLabel*>(child);
                 tip && tip->objectName() == QStringLiteral("mx_keytip"))
            text = "key tip " + tip->text().toStdString();
        else
            continue;
        write_line("part " + quote(text) + rect_words(child, child->rect()));
    }
}

void describe(HWND w, int depth) {
    mx::window_record* r = mx::table_get(w);
    if (!r || depth > 12) return;
    const bool visible = r->widget && r->widget->isVisible();
    // With places a dialog made from a template shows that template's id.
    int id = r->id;
    if (places())
        if (auto it = st().dialogs.find(w); it != st().dialogs.end()) id = it->second;
    std::string line = "window " + std::to_string(depth) + " " + std::to_string(id) + " " +
                       quote(r->wndclass) + " " + quote(r->text) + (visible ? " visible" : " hidden");
    if (places() && r->widget) line += rect_words(r->widget, r->widget->rect());
    write_line(line);
    if (places() && visible) describe_parts(w, r->widget);
    for (HWND c : r->children) describe(c, depth + 1);
}

// "tab "NAME" X Y W H" for each tab of the main window's ribbon that
// shows, then "appbutton X Y W H".
void describe_tabs(CWnd* main) {
    auto* bar = DYNAMIC_DOWNCAST(CMFCRibbonBar, main->GetDlgItem(0xE806));  // AFX_IDW_RIBBON_BAR
    mx::window_record* r = bar && bar->m_hWnd ? mx::table_get(bar->m_hWnd) : nullptr;
    if (!r || !r->widget) return;
    for (int i = 0; i < bar->GetCategoryCount(); ++i) {
        if (static_cast<std::size_t>(i) >= bar->m_tabRects.size()) break;
        const CRect& t = bar->m_tabRects[static_cast<std::size_t>(i)];
        if (t.IsRectEmpty()) continue;
        write_line("tab " + quote(bar->GetCategory(i)->GetName()) +
                   rect_words(r->widget, QRect(t.left, t.top, t.Width(), t.Height())));
    }
    // The elements of the tab shown, nested ones too, where they show, and
    // its panels shown as one button each (a narrow bar's collapsed ones).
    if (CMFCRibbonCategory* shown = bar->GetActiveCategory()) {
        for (CMFCRibbonPanel* panel : shown->panels()) {
            const CRect rc = panel->GetRect();
            if (!panel->IsCollapsed() || rc.IsRectEmpty()) continue;
            write_line("panel " + quote(panel->GetName()) +
                       rect_words(r->widget, QRect(rc.left, rc.top, rc.Width(), rc.Height())) +
                       (mx::ribbon_panel_dropped(panel) ? " dropped" : " collapsed"));
        }
        std::vector<CMFCRibbonBaseElement*> all;
        shown->GetElements(all);
        for (CMFCRibbonBaseElement* e : all) {
            const CRect rc = e->GetRect();
            if (rc.IsRectEmpty() || !e->IsVisible()) continue;
            write_line("element " + std::to_string(e->GetID()) + " " + quote(e->GetText()) +
                       rect_words(r->widget, QRect(rc.left, rc.top, rc.Width(), rc.Height())) +
                       (e->IsDisabled() ? " disabled" : " enabled"));
        }
    }
    // The application button sits at the left end of the tab row.
    QWidget* button = bar->GetApplicationButton()
                          ? r->widget->childAt(QPoint(4, CMFCRibbonBar::tab_row_height / 2))
                          : nullptr;
    if (button && button->isVisible()) write_line("appbutton" + rect_words(button, button->rect()));
}

// The visible top-level windows but the main one (dialogs; "toplevel
// "CLASS" "TITLE" X Y W H" for those outside the window table, such as
// message boxes), then each open menu as "menu "TITLE" X Y W H" with its lines
// "item "TEXT" X Y W H enabled|disabled".
void describe_others(HWND main) {
    for (HWND w : mx::table_all()) {
        mx::window_record* r = mx::table_get(w);
        if (w == main || !r || !r->widget || !r->widget->isWindow() || !r->widget->isVisible()) continue;
        describe(w, 0);
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        auto* m = qobject_cast<QMenu*>(top);
        if (!m) {
            // A window of Qt's own (a message box) or one outside the table.
            if (mx::table_from_widget(top)) continue;
            write_line("toplevel " + quote(top->metaObject()->className()) + " " +
                       quote(top->windowTitle().toStdString()) + rect_words(top, top->rect()));
            for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
                if (b->isVisible())
                    write_line("button " + quote(b->text().toStdString()) + rect_words(b, b->rect()));
            continue;
        }
        write_line("menu " + quote(m->title().toStdString()) + rect_words(m, m->rect()));
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            write_line("item " + quote(a->text().toStdString()) + rect_words(m, m->actionGeometry(a)) +
                       (a->isEnabled() ? " enabled" : " disabled"));
        }
    }
}

void snapshot() {
    CWnd* main = AfxGetMainWnd();
    mx::window_record* r = main && main->m_hWnd ? mx::table_get(main->m_hWnd) : nullptr;
    if (!r) {
        write_line("snapshot none");
        if (places()) {
            describe_others(nullptr);
            write_line("snapshot end");
        }
        return;
    }
    write_line("snapshot " + quote(r->text));
    describe(main->m_hWnd, 0);
    if (places()) {
        describe_tabs(main);
        describe_others(main->m_hWnd);
    }
    if (!st().picture.empty() && r->widget) {
        const bool saved = r->widget->grab().save(QString::fromStdString(st().picture), "PNG");
        write_line(std::string("picture ") + quote(st().picture) + (saved ? " saved" : " failed"));
    }
    write_line("snapshot end");
}

void arm_snapshot() {
    arm_others();
    static QSocketNotifier* notifier = nullptr;
    if (notifier || snapshot_pipe[0] < 0 || !QCoreApplication::instance()) return;
    notifier = new QSocketNotifier(snapshot_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buf[16];
        while (::read(snapshot_pipe[0], buf, sizeof buf) > 0) {}
        if (st().active) snapshot();
    });
}

// Installs the signal once per process; the snapshot waits for the first
// dialog or text (the application exists by then).
void install_snapshot() {
    if (snapshot_pipe[0] >= 0) return;
    if (::pipe2(snapshot_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction sa {};
    sa.sa_handler = &on_usr1;
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGUSR1, &sa, nullptr);
}

}  // namespace

bool black_box_start(const std::string& script, const std::string& transcript, std::string* error) {
    black_box_stop();
    std::vector<rule> rules;
    std::string why;
    if (!script.empty() && !parse_script(script, &rules, &why)) {
        if (error) *error = why;
        return false;
    }
    std::FILE* f = nullptr;
    if (!transcript.empty()) {
        // Always appended to (emptied first unless adding): the programs
        // this one starts add their lines to the same file, and a writer
        // at its own offset would write over theirs.
        if (!g_adding) {
            if (std::FILE* empty = std::fopen(transcript.c_str(), "w")) std::fclose(empty);
        }
        f = std::fopen(transcript.c_str(), "a");
        g_adding = false;
        if (!f) {
            if (error) *error = transcript + ": cannot write";
            return false;
        }
    }
    state& s = st();
    s.rules = std::move(rules);
    s.has_script = !script.empty();
    s.transcript = f;
    s.active = true;
    mx::set_modal_responder(&respond);
    mx::window_observer o;
    o.dialog_created = &on_created;
    o.destroyed = &on_destroyed;
    o.text_set = &on_text;
    mx::set_window_observer(&o);
    return true;
}

bool black_box_from_env() {
    const char* script = std::getenv("MX_TEST_RESPONDER");
    const char* transcript = std::getenv("MX_TEST_TRANSCRIPT");
    if ((!script || !*script) && (!transcript || !*transcript)) return false;
    std::string error;
    // The first program of a run starts the transcript; the programs it
    // starts (the notifier) add to theirs, each line written whole by its
    // flush.
    const char* add = std::getenv("MX_TEST_TRANSCRIPT_ADD");
    g_adding = add && *add == '1';
    if (!black_box_start(script ? script : "", transcript ? transcript : "", &error)) {
        std::fprintf(stderr, "black-box responder: %s\n", error.c_str());
        return false;
    }
    if (transcript && *transcript) {
        ::setenv("MX_TEST_TRANSCRIPT_ADD", "1", 1);
        const char* picture = std::getenv("MX_TEST_PICTURE");
        st().picture = picture ? picture : "";
        install_snapshot();
    }
    return true;
}

bool black_box_snapshot_signal() {
    install_snapshot();
    return snapshot_pipe[0] >= 0;
}

void black_box_set_picture(const std::string& path) { st().picture = path; }

void black_box_stop() {
    state& s = st();
    if (!s.active) return;
    mx::set_window_observer(nullptr);
    mx::set_modal_responder(kitfallback ? kitfallback : &ownanswer);
    if (s.transcript) std::fclose(s.transcript);
    s = state{};
}

bool black_box_active() noexcept { return st().active; }

void black_box_set_fallback(black_box_fallback fn) noexcept { kitfallback = fn; }

void black_box_note(const std::string& line) { write_line(line); }

void black_box_add_parts(void (*fn)(HWND w)) noexcept {
    try {
        if (fn) part_writers().push_back(fn);
    } catch (...) {}
}

void black_box_part(HWND w, const std::string& text, const RECT& rc) {
    if (CWnd* wnd = CWnd::FromHandle(w)) write_part(wnd, text, CRect(rc));
}

std::string black_box_quote(const std::string& text) { return quote(text); }

void black_box_on_running(void (*fn)()) noexcept { arm_hook = fn; }

void black_box_snapshot_now() {
    if (st().active) snapshot();
}

// The responder a test starts with: the black box's while it is active.
void install_base_responder() {
    if (st().active)
        mx::set_modal_responder(&respond);
    else
        mx::set_modal_responder(kitfallback ? kitfallback : &ownanswer);
}

}  // namespace mxtest
