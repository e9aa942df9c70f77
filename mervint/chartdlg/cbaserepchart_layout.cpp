// cbaserepchart: the "-type" options, the layout kinds and their captions.
#include <cstddef>

#include "chartdlg/cbaserepchart.h"
#include "core/svc/svcviewer.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace {

// The kinds, declared once: the modes that make each and its caption. A
// caption's roles name its arguments in order: P prefix, L list label,
// G graph label, R report text, E entity text. When the text of role
// `empty` is empty the second format and roles stand instead.
struct kindrow {
    int kind;
    int report, entity, graph;
    const char* format;  // null: the kind has no caption
    const char* roles;
    char empty;  // 0: no second form
    const char* format2;
    const char* roles2;
};
constexpr kindrow kkinds[] = {
    {1, 1, 0, 0, nullptr, "", 0, nullptr, nullptr},  // one report
    {2, 1, 1, 0, nullptr, "", 0, nullptr, nullptr},  // one report of one entity
    {3, 1, 1, 1, "%s %s, %s, %s", "PREG", 0, nullptr, nullptr},
    {4, 1, 2, 0, "%s %s, Entity list", "PR", 'R', "%s Entity list", "P"},
    {5, 1, 2, 1, "%s %s, Entity list, %s", "PRG", 0, nullptr, nullptr},
    {6, 1, 0, 1, "%s %s, %s", "PRG", 0, nullptr, nullptr},
    {7, 2, 0, 0, "%s %s", "PL", 0, nullptr, nullptr},
    {8, 2, 1, 0, "%s %s, %s", "PLE", 'E', "%s %s", "PL"},
    {9, 2, 1, 1, "%s %s, %s, %s", "PLEG", 0, nullptr, nullptr},
    {10, 2, 2, 0, "%s %s, Entity list", "PL", 0, nullptr, nullptr},
    {11, 2, 2, 1, "%s %s, Entity list, %s", "PLG", 0, nullptr, nullptr},
    {12, 2, 0, 1, "%s %s, %s", "PLG", 0, nullptr, nullptr},
    {13, 0, 1, 0, nullptr, "", 0, nullptr, nullptr},  // one entity
    {14, 0, 1, 1, "%s %s, %s", "PEG", 0, nullptr, nullptr},
    {15, 0, 2, 0, "%s Entity list", "P", 0, nullptr, nullptr},
    {16, 0, 2, 1, "%s Entity list, %s", "PG", 0, nullptr, nullptr},
    {17, 0, 0, 1, "%s %s", "PG", 0, nullptr, nullptr},
};

const kindrow* rowof(int kind) noexcept {
    for (const kindrow& r : kkinds)
        if (r.kind == kind) return &r;
    return nullptr;
}

// The words of a "-type" field and what each does to the modes: `mode`
// becomes `value` unless it already holds `conflict` (0: never refused).
struct typeword {
    const char* word;
    int which;  // 0 report, 1 entity, 2 graph
    int value;
    int conflict;
};
constexpr typeword ktypewords[] = {
    {"SR", 0, 1, 2}, {"MR", 0, 2, 1}, {"SE", 1, 1, 2}, {"ME", 1, 2, 1}, {"GG", 2, 1, 0},
};

// Appends text to buf at *at, never past size-1.
void append(char* buf, int size, int* at, const char* text) noexcept {
    for (const char* p = text ? text : ""; *p && *at < size - 1; ++p) buf[(*at)++] = *p;
    buf[*at] = '\0';
}

const char* roletext(char role, const char* prefix, const char* listlabel, const char* graphlabel,
                     const char* reporttext, const char* entitytext) noexcept {
    switch (role) {
    case 'P': return prefix;
    case 'L': return listlabel;
    case 'G': return graphlabel;
    case 'R': return reporttext;
    case 'E': return entitytext;
    default: return nullptr;
    }
}

}  // namespace

int cbaserepchart::readtype(const char* field, int* report, int* entity, int* graph) noexcept {
    if (!field || !*field) return -1;
    char* words[kwords];
    char space[kwordspace];
    int count = 0;
    splitpd(words, &count, kwords, space, nullptr, kwordspace, field, "-");
    if (count < 1 || count > 3) return -1;
    int* modes[3] = {report, entity, graph};
    for (int i = 0; i < count; ++i) {
        const typeword* found = nullptr;
        for (const typeword& t : ktypewords)
            if (strieq(words[i], t.word)) found = &t;
        if (!found || (found->conflict && *modes[found->which] == found->conflict)) return 0;
        *modes[found->which] = found->value;
    }
    return 1;
}

int cbaserepchart::init(const char* text) {
    if (!lock.m_hWnd) {
        lock.created = lock.Create(static_cast<UINT>(clockdlg::IDD), this) ? 1 : 0;
        // The size event of its creation shapes and places it, hidden as it
        // is.
        if (lock.created) {
            CRect r;
            lock.GetClientRect(&r);
            lock.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(r.Width(), r.Height()));
        }
    }
    int answer = -1;
    if (lock.created && text && *text) {
        int report = 0, entity = 0, graph = 0;
        int last = -1;  // the last field of one to three words: 1 read, 0 refused
        cparse p;
        p.set(text);
        char field[kfield];
        while (p.skip(" \t"), p.more()) {
            if (p.key("-type")) {
                p.field(field);
                const int read = readtype(field, &report, &entity, &graph);
                if (read >= 0) last = read;
            } else {
                p.step();
            }
        }
        if (last == 1) setlayout(report, entity, graph);
        answer = 0;
    }
    if (m_hWnd) SetFocus();
    return answer;
}

int cbaserepchart::setlayout(int report, int entity, int graph) {
    for (const kindrow& r : kkinds)
        if (r.report == report && r.entity == entity && r.graph == graph) qvlayout = r.kind;
    return 0;
}

int cbaserepchart::hasentitylist(int kind) noexcept {
    const kindrow* r = rowof(kind);
    return r && r->entity == 2 ? 1 : 0;
}

int cbaserepchart::composecaption(char* buf, int size, int kind, const char* prefix, const char* listlabel,
                                  const char* graphlabel, const char* reporttext,
                                  const char* entitytext) noexcept {
    if (!buf || size < 1) return -1;
    buf[0] = '\0';
    const kindrow* r = rowof(kind);
    if (!r || !r->format) return -1;
    const char* format = r->format;
    const char* roles = r->roles;
    if (r->empty) {
        const char* t = roletext(r->empty, prefix, listlabel, graphlabel, reporttext, entitytext);
        if (!t || !*t) {
            format = r->format2;
            roles = r->roles2;
        }
    }
    int at = 0;
    for (const char* f = format; *f; ++f) {
        if (f[0] == '%' && f[1] == 's') {
            append(buf, size, &at,
                   roletext(*roles ? *roles++ : 0, prefix, listlabel, graphlabel, reporttext, entitytext));
            ++f;
        } else {
            const char one[2] = {*f, '\0'};
            append(buf, size, &at, one);
        }
    }
    return 0;
}

int cbaserepchart::setcaption(const char* prefix, const char* listlabel, const char* graphlabel,
                              const char* reporttext, const char* entitytext) {
    char caption[kcaption];
    if (composecaption(caption, kcaption, qvlayout, prefix, listlabel, graphlabel, reporttext, entitytext) !=
        0)
        return -1;
    if (!hostview) return -1;
    svc::viewer().settitle(hostview, caption);
    return 0;
}
