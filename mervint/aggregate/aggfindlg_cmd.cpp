// caggfindlg: the command text, its checks, the two run buttons, clearing,
// recall and paste.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "aggregate/aggcosdlg.h"
#include "aggregate/aggfindlg.h"
#include "aggregate/agginddlg.h"
#include "aggregate/aggsplit.h"
#include "core/svc/svcaggregate.h"
#include "query/showqueryerr.h"
#include "rcs/clipboard.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"

namespace {

// Cut to 19 characters because recallcmd reads these fields back into 20-byte buffers, which hold
// 19 characters and the terminator. A combo without a window or selection gives an empty string,
// so the option is sent with empty braces.
std::string combotext(CComboBox& c) {
    if (!c.GetSafeHwnd() || c.GetCurSel() < 0) return "";
    CString s;
    c.GetLBText(c.GetCurSel(), s);
    return std::string(s.GetString()).substr(0, 19);
}

// The entry whose text is text selected; none: the first.
void selecttext(CComboBox& c, const char* text) {
    if (!c.GetSafeHwnd()) return;
    const int at = c.FindStringExact(-1, text);
    c.SetCurSel(at >= 0 ? at : 0);
}

}  // namespace

// The dialog's page options come first, then its own fields, all gathered in a string; buf is
// written only when the whole command fits. On -1 buf keeps what it held.
int caggfindlg::getoptions(char* buf, int size) {
    if (!buf || size <= 0) return -1;
    // Both pages write into this one scratch buffer and are told size as its length, so size must
    // not exceed kcmdmax; execute passes exactly that.
    std::vector<char> page(kcmdmax, 0);
    int rc = -1;
    std::string opts;
    if (cospage) {
        rc = cospage->getoptions(page.data(), size);
        if (rc == 0) opts += page.data();
        // An availability check of statements needs the company sets alone; every other run also
        // carries the indicators page's options.
        const bool setsonly = checking && IsDlgButtonChecked(kstmtavail);
        if (rc == 0 && !setsonly && indpage) {
            // getaggoptions appends behind the text it finds in the buffer. Without this clearing
            // the company-set options would stand in the command twice.
            std::fill(page.begin(), page.end(), 0);
            rc = indpage->getaggoptions(page.data(), size);
            if (rc == 0) opts += page.data();
        }
    }
    // rc starts at -1, so a dialog without its company-set page fails here too.
    if (rc != 0) return -1;
    char yr[kyearmax] = "";
    GetDlgItemText(kyears, yr, sizeof yr);
    opts += std::string(" -refyear{") + yr + "}";
    // Sent only when checked, while the two options below are sent as 0 or 1. recallcmd unchecks
    // the box before it reads a command, so a missing key comes back as unchecked.
    if (IsDlgButtonChecked(krolling)) opts += " -nrollingyr{2}";
    opts += IsDlgButtonChecked(kcommon) ? " -ncommonyr{1}" : " -ncommonyr{0}";
    opts += IsDlgButtonChecked(kmerged) ? " -mergco{1}" : " -mergco{0}";
    opts += IsDlgButtonChecked(kstmtavail) ? " -method{recordwise}" : " -method{indicatorwise}";
    char common[ktextsize] = "";
    if (addcommonopts(common, ktextsize, "c") == 0) opts += common;
    opts += " -shadowmnth{" + combotext(shadow) + "}";
    if (pulled.GetSafeHwnd() && pulled.IsWindowEnabled()) opts += " -pullingmnth{" + combotext(pulled) + "}";
    const std::string cmd = std::string(cmdname) + "  -l{o} -ol{x}" + opts;
    // A command the server cannot take is refused aloud: without a word
    // the button would seem to do nothing.
    if (cmd.empty() || static_cast<int>(cmd.size()) >= kcmdmax || static_cast<int>(cmd.size()) >= size) {
        showqueryerr(8, 0, nullptr);
        return -1;
    }
    // The test above leaves room for the terminator: with size 20000, a command of 19999
    // characters passes and exactly 20000 bytes are copied.
    std::memcpy(buf, cmd.c_str(), cmd.size() + 1);
    return 0;
}

// The company sets are checked first and the indicators page only if they pass. A statement check
// skips the indicators page, just as getoptions then leaves its options out.
int caggfindlg::validate(const char* code) {
    if (!cospage) return -1;
    if (IsDlgButtonChecked(kstmtavail) && code && strieq(code, "CHKAVL")) return cospage->validate(code);
    int rc = cospage->validate(code);
    if (rc == 0 && indpage) rc = indpage->validateagg(code);
    return rc;
}

// The argument is not used: the command comes from the controls, cmdname and checking, which
// runcheck or rungen must have set before.
int caggfindlg::execute(const char*) {
    std::vector<char> cmd(kcmdmax, 0);
    const int rc = getoptions(cmd.data(), kcmdmax);
    if (rc != 0) return rc;
    // The trigger's answer is the button's: a failed send is not success.
    return trigger(cmd.data());
}

// Does nothing until showavail has made a sheet. Its child is hidden in any case, but the sheet
// itself is hidden and closed only while visible.
void caggfindlg::hidesheet(int close) {
    if (!sheetmade || !sheet) return;
    svcaggregate& s = svc::aggregate();
    s.showchild(sheet, 0);
    if (s.isvisible(sheet) == 1) {
        s.hidedisplay(sheet);
        if (close) s.closedisplay(sheet);
    }
}

int caggfindlg::checkavail() { return runcheck(kavailverb, 1); }

int caggfindlg::genagg() { return rungen(kaggverb); }

int caggfindlg::runcheck(const char* verb, int close) {
    strncpyz(cmdname, verb);
    // Must be set before validate and execute: getoptions, the indicators page and trigger all
    // read it to tell a check from an aggregation. There is no early return below, so it always
    // falls back to 0.
    checking = 1;
    hidesheet(close);
    int rc = validate("CHKAVL");
    if (rc == 0) rc = execute("");
    checking = 0;
    return rc;
}

int caggfindlg::rungen(const char* verb) {
    strncpyz(cmdname, verb);
    hidesheet(0);
    const int rc = validate("GENAGG");
    if (rc != 0) return rc;
    return execute("");
}

// Clears only the page whose radio is selected, then resets the dialog's own controls whatever
// that gave. The result is the page's, or -1 when the tab is not on its first page.
int caggfindlg::clearall() noexcept {
    cqdialog::clearall();
    int rc = 0;
    if (aggtab.GetSafeHwnd() && aggtab.GetCurSel() != 0)
        rc = -1;
    else if (IsDlgButtonChecked(ksetsel))
        rc = cospage ? cospage->clearpage() : 0;
    else
        rc = indpage ? indpage->clear() : 0;
    CheckDlgButton(krolling, BST_UNCHECKED);
    CheckDlgButton(kcommon, BST_UNCHECKED);
    char range[2000] = "";
    getyearrange(range, sizeof range);
    setyears(range);
    CheckDlgButton(kstmtavail, BST_CHECKED);
    CheckDlgButton(krolling, BST_CHECKED);
    CheckDlgButton(kindavail, BST_UNCHECKED);
    if (shadow.GetSafeHwnd()) shadow.SetCurSel(0);
    if (pulled.GetSafeHwnd()) pulled.SetCurSel(0);
    return rc;
}

// Everything goes back to defaults first, since a command may lack any option. This loop then
// takes the dialog's own keys and steps over the rest; afterwards each page scans the full text
// for its keys.
int caggfindlg::recallcmd(const char* text, int mode) {
    CheckDlgButton(krolling, BST_UNCHECKED);
    CheckDlgButton(kcommon, BST_UNCHECKED);
    CheckDlgButton(kmerged, BST_UNCHECKED);
    char range[kyearmax] = "";
    getyearrange(range, kyearmax);
    setyears(range);
    CheckDlgButton(kstmtavail, BST_CHECKED);
    CheckDlgButton(kindavail, BST_UNCHECKED);
    if (shadow.GetSafeHwnd()) shadow.SetCurSel(0);
    if (pulled.GetSafeHwnd()) pulled.SetCurSel(0);
    if (cospage) cospage->clearpage();
    if (indpage) indpage->clear();
    std::string copy(text ? text : "");
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        if (p.key("-refyear")) {
            char v[kyearmax] = "";
            p.field(v);
            setyears(v);
        } else if (p.key("-nrollingyr")) {
            CheckDlgButton(krolling, p.getint() == 2 ? BST_CHECKED : BST_UNCHECKED);
        } else if (p.key("-ncommonyr")) {
            CheckDlgButton(kcommon, p.getint() == 1 ? BST_CHECKED : BST_UNCHECKED);
        } else if (p.key("-mergco")) {
            CheckDlgButton(kmerged, p.getint() == 1 ? BST_CHECKED : BST_UNCHECKED);
        } else if (p.key("-method")) {
            char v[200] = "";
            p.field(v);
            const bool ind = strieq(aggsplit::trim(v).c_str(), "indicatorwise");
            CheckDlgButton(kindavail, ind ? BST_CHECKED : BST_UNCHECKED);
            CheckDlgButton(kstmtavail, ind ? BST_UNCHECKED : BST_CHECKED);
        } else if (p.key("-shadowmnth")) {
            char v[20] = "";
            p.field(v);
            selecttext(shadow, v);
        } else if (p.key("-pullingmnth")) {
            char v[20] = "";
            p.field(v);
            selecttext(pulled, v);
        } else {
            p.step();
        }
    }
    const int size = text ? static_cast<int>(std::strlen(text)) + 1 : 0;
    if (cospage) cospage->recallopts(text, size);
    (void)mode;
    // Only the indicators page's result is reported; the company-set page's is dropped.
    const int rc = indpage ? indpage->recallaggopts(text, size) : 0;
    onsetselection();
    Invalidate();
    return rc;
}

// Returns -1 before any command name is set or when the clipboard does not open, and 0 with
// nothing changed when the first line starts with neither verb.
int caggfindlg::paste() {
    if (!cmdname[0]) return -1;
    cclipboard clip;
    if (clip.open("r") != 0) return -1;
    std::vector<char> line(kcmdmax);
    clip.getline(line.data(), kcmdmax);
    line[std::strcspn(line.data(), "\r\n")] = 0;
    const std::string text = aggsplit::trim(line.data(), " \t");
    for (int i = 0; i < 2; ++i) {
        const char* verb = pasteverb(i);
        // The comparison stops at the verb's length, so options may follow it; the trim above lets
        // a line with leading blanks match.
        if (stricmpn(text.c_str(), verb, static_cast<int>(std::strlen(verb))) == 0) {
            clearall();
            return recallcmd(text.c_str(), 1);
        }
    }
    return 0;
}
