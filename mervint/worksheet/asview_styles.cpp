// casview's named cell styles: "style.ini" in the working folder holds one
// line "name|cell style text" per style, shared by every worksheet and
// kept from run to run; the ribbon's style box lists the names, Save Style
// stores the current cell's style under a name, a pick in the box applies
// a style to the selection.
#include <cstdio>
#include <cstring>
#include <string>

#include "client/client_ids.h"
#include "core/cglob.h"
#include "frame/cinputdlg.h"
#include "mainwnd/cmainfrm.h"
#include "mfc/frame/ribbon.h"
#include "textutil/ascii.h"
#include "win32/files.h"
#include "worksheet/asgrid.h"
#include "worksheet/asview.h"

namespace {

std::string stylepath(const char* file) { return std::string(glob.workdir) + "\\" + file; }

// Equal texts, case of ASCII letters ignored.
bool sameword(const std::string& a, const char* b) {
    const std::size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (tu::tolower(static_cast<unsigned char>(a[i])) != tu::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The next line of f without its line end (at most kstyleline-1 bytes; the
// rest of a longer line is passed over, never read as a line of its own).
// False at the end of the file.
bool readline(std::FILE* f, std::string& line) {
    char buf[casview::kstyleline];
    if (!std::fgets(buf, sizeof buf, f)) return false;
    std::size_t n = std::strlen(buf);
    const bool whole = n > 0 && buf[n - 1] == '\n';
    while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) --n;
    line.assign(buf, n);
    if (!whole)
        for (int c = std::fgetc(f); c != EOF && c != '\n'; c = std::fgetc(f)) {}
    return true;
}

std::string nameof(const std::string& line) { return line.substr(0, line.find('|')); }

void focusgrid(casgrid* g) {
    if (g && g->m_hWnd) g->SetFocus();
}

}  // namespace

CMFCRibbonComboBox* casview::stylebox() {
    cmainfrm* main = cmainfrm::get();
    return main ? dynamic_cast<CMFCRibbonComboBox*>(main->findelement(IDC_STYLENAME, -1)) : nullptr;
}

int casview::loadstylenames() {
    CMFCRibbonComboBox* box = stylebox();
    if (!box) return 0;
    box->RemoveAllItems();
    std::FILE* f = win32::fopen(stylepath("style.ini").c_str(), "r");
    if (!f) return 0;
    std::string line;
    while (readline(f, line))
        if (!line.empty()) box->AddItem(nameof(line).c_str());
    std::fclose(f);
    return 0;
}

void casview::applystyle() {
    CMFCRibbonComboBox* box = stylebox();
    casgrid* g = activegrid();
    if (!box || !g) return;
    const int sel = box->GetCurSel();
    const char* name = sel >= 0 ? box->GetItem(sel) : nullptr;
    if (!name) return;
    std::FILE* f = win32::fopen(stylepath("style.ini").c_str(), "r");
    if (!f) return;
    std::string line;
    while (readline(f, line)) {
        const std::size_t bar = line.find('|');
        if (bar == std::string::npos || !sameword(line.substr(0, bar), name)) continue;
        g->applystyletext(line.c_str() + bar + 1);
        break;
    }
    std::fclose(f);
}

int casview::replacestyle(const char* name, const char* text) {
    if (!name) return 0;
    const std::string ini = stylepath("style.ini"), cpy = stylepath("style.cpy");
    std::FILE* in = win32::fopen(ini.c_str(), "r");
    if (!in) return 0;
    std::FILE* out = win32::fopen(cpy.c_str(), "w");
    if (!out) {
        std::fclose(in);
        return 0;
    }
    bool ok = true;
    std::string line;
    while (ok && readline(in, line)) {
        if (sameword(nameof(line), name)) {
            if (text) ok = std::fprintf(out, "%s|%s\n", name, text) >= 0;
        } else {
            ok = std::fprintf(out, "%s\n", line.c_str()) >= 0;
        }
    }
    ok = !std::ferror(in) && ok;
    std::fclose(in);
    ok = std::fclose(out) == 0 && ok;
    // "style.ini" is replaced in one step once the copy is whole; a failed
    // write or rename leaves it as it was.
    if (!ok || !MoveFileExA(cpy.c_str(), ini.c_str(), MOVEFILE_REPLACE_EXISTING)) win32::unlink(cpy.c_str());
    return 0;
}

void casview::savestyle() {
    cinputdlg::cole input("Save Style", "Please enter a name for the new style:", "Custom1");
    CMFCRibbonComboBox* box = stylebox();
    casgrid* g = activegrid();
    if (!box || !g) return;
    for (;;) {
        if (input.DoModal() != IDOK) {
            focusgrid(g);
            return;
        }
        const std::string name = input.value.GetString();
        // A bar ends the name in the file: such a name could never be found.
        if (name.find('|') != std::string::npos) {
            AfxMessageBox("A style name cannot contain '|'.", MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        ROWCOL row = 0, col = 0;
        if (!g->GetCurrentCell(&row, &col)) {
            focusgrid(g);
            return;
        }
        CGXStyle style;
        g->ComposeStyleRowCol(row, col, &style);
        static char text[20000];
        casgrid::formatstyle(text, sizeof text, style);
        if (box->FindItem(name.c_str()) >= 0) {
            const std::string ask =
                "A style with the name '" + name + "' already exist, do you want to overwrite it?";
            if (AfxMessageBox(ask.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) continue;
            replacestyle(name.c_str(), text);
        } else if (std::FILE* f = win32::fopen(stylepath("style.ini").c_str(), "a")) {
            std::fprintf(f, "%s|%s\n", name.c_str(), text);
            std::fclose(f);
        }
        break;
    }
    loadstylenames();
    focusgrid(g);
}
