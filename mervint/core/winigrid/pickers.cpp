// The cells with a picker: folders, files, batch files, colours,
// connection profiles and the dialog items.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/cglob.h"
#include "core/svc/svcpicker.h"
#include "core/svc/svcserver.h"
#include "core/winigrid/cells.h"
#include "mfc/wnd/commdlg.h"
#include "settings/cwinitypes.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace winigrid {

namespace {

constexpr DWORD kopenflags =
    OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_EXTENSIONDIFFERENT;

bool isfolder(const std::string& path) {
    // An empty name is answered without asking the system. The failure value has all its bits set,
    // the directory bit too, so it must be ruled out before that bit is tested; otherwise a
    // missing path would pass as a folder.
    DWORD a = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Shows the number format the grid uses when none is set, and the text.
void plaincell(cwini* item, const cell& at) {
    char text[cwini::ktext];
    setcell(at, at.row, at.col, CGXStyle().SetFormat(GX_FMT_DEFAULT).SetValue(item->totext(text)));
}

// The chosen file into the value cell when there is one.
void takefile(const cell& at, CFileDialog& dlg) {
    // Cancel leaves the cell as it was. The name goes to column 1 of the event's row, whatever
    // column the event itself names.
    if (dlg.DoModal() != IDOK) return;
    CString path = dlg.GetPathName();
    if (!path.IsEmpty()) settext(at, at.row, 1, path);
}

// Read-only text cells that a click edits.
void textcell(cwini* item, const cell& at) {
    char text[cwini::ktext];
    setcell(at, at.row, at.col,
            CGXStyle().SetFormat(GX_FMT_TEXT).SetReadOnly(TRUE).SetValue(item->totext(text)));
}

}  // namespace

// ---- folders ----

int pathevent(cwini* item, const char* name, std::va_list args) {
    // The cell is taken from args before anything else. An item of another class, or an event
    // without a grid, answers 0 and touches nothing.
    cell at = readcell(args);
    auto* pa = dynamic_cast<cwinipa*>(item);
    if (!at.grid || !pa) return 0;
    if (is(name, "init")) {
        plaincell(item, at);
        return 1;
    }
    if (is(name, "pdialog")) {
        char display[MAX_PATH] = {};
        BROWSEINFOA info{};
        info.pszDisplayName = display;
        info.lpszTitle = "Select Folder";
        info.ulFlags = BIF_RETURNONLYFSDIRS;
        LPITEMIDLIST list = SHBrowseForFolderA(&info);
        // Cancel gives a null list; the event still answers 1 and the cell keeps its text.
        if (!list) return 1;
        char path[MAX_PATH];
        // A pick with no place in the file system puts ERROR!! in the cell, which "validate" then
        // refuses unless a folder of that name exists.
        if (!SHGetPathFromIDListA(list, path)) strncpyz(path, "ERROR!!");
        // The shell hands the list over to the caller, who must free it, and only after the path
        // has been read out of it.
        CoTaskMemFree(list);
        char now[cwini::ktext];
        celltext(at, at.row, 1, now, sizeof now);
        // With multiple() at 1 the pick is added behind the present text: C:\a and a pick of D:\b
        // give C:\a;D:\b. In an empty cell, or with another multiple(), the pick stands alone.
        std::string value = pa->multiple() == 1 && *now ? std::string(now) + ";" + path : std::string(path);
        settext(at, at.row, 1, value.c_str());
        return 1;
    }
    if (is(name, "validate")) {
        char text[cwini::ktext];
        celltext(at, text);
        if (!*text) {
            message("No path has been specified. Please enter a valid path.");
            return 0;
        }
        // Every folder of the list must exist; a list ending in ";" ends
        // with an empty folder name, which does not.
        std::string all = text;
        // For C:\a;D:\b the first turn finds the semicolon at 4 and tests C:\a; from becomes 5,
        // the next turn finds none, tests D:\b and leaves the loop. The first folder that fails
        // ends the check, so only one message is shown.
        for (std::size_t from = 0;;) {
            std::size_t semi = all.find(';', from);
            std::string folder =
                all.substr(from, semi == std::string::npos ? std::string::npos : semi - from);
            if (!isfolder(folder)) {
                message(("Path '" + folder + "' does not exist. Please enter a valid path string.").c_str());
                return 0;
            }
            if (semi == std::string::npos) break;
            from = semi + 1;
        }
        return 1;
    }
    return standard(item, name, at);
}

// ---- files ----

int fileevent(cwini* item, const char* name, std::va_list args) {
    cell at = readcell(args);
    auto* fi = dynamic_cast<cwinifi*>(item);
    if (!at.grid || !fi) return 0;
    if (is(name, "init")) {
        plaincell(item, at);
        return 1;
    }
    if (is(name, "pdialog")) {
        CFileDialog dlg(TRUE, *fi->defext() ? fi->defext() : nullptr, nullptr, kopenflags,
                        *fi->filter() ? fi->filter() : nullptr, at.grid);
        dlg.m_ofn.lpstrTitle = "Select";
        if (*fi->initdir() && isfolder(fi->initdir())) dlg.m_ofn.lpstrInitialDir = fi->initdir();
        takefile(at, dlg);
        return 1;
    }
    if (is(name, "validate")) {
        char text[cwini::ktext], trimmed[cwini::ktext];
        // The name is trimmed for the test only; the cell keeps its text as typed. Without
        // mustread() every text passes, even an empty one.
        strtrimlr(trimmed, celltext(at, text), nullptr);
        if (fi->mustread() && win32::access(trimmed, R_OK) != 0) {
            message(("Cannot access '" + std::string(trimmed) + "'. Please enter a valid filename.").c_str());
            return 0;
        }
        return 1;
    }
    return standard(item, name, at);
}

// "validate" has no branch of its own here and so ends in standard(), which accepts any text.
int batchevent(cwini* item, const char* name, std::va_list args) {
    cell at = readcell(args);
    if (!at.grid) return 0;
    if (is(name, "init")) {
        plaincell(item, at);
        return 1;
    }
    if (is(name, "pdialog")) {
        CFileDialog dlg(TRUE, "bt", "*.bt", kopenflags, "Batch files (*.bt)|*.bt|", nullptr);
        dlg.m_ofn.lpstrTitle = "Select File";
        dlg.m_ofn.lpstrInitialDir = glob.workdir;
        takefile(at, dlg);
        return 1;
    }
    return standard(item, name, at);
}

// ---- colours ----

int colourevent(cwini* item, const char* name, std::va_list args) {
    cell at = readcell(args);
    auto* cr = dynamic_cast<cwinicr*>(item);
    if (!at.grid || !cr) return 0;
    if (is(name, "init")) {
        setcell(at, at.row, at.col,
                CGXStyle()
                    .SetFormat(GX_FMT_TEXT)
                    .SetReadOnly(TRUE)
                    .SetInterior(*cr->getptr())
                    .SetValue("Click to set color"));
        return 1;
    }
    if (is(name, "lbuttonclick")) {
        CColorDialog dlg(0, 0, nullptr);
        // The item is not touched yet: the new colour waits in the cell until "assign" reads it
        // back.
        if (dlg.DoModal() == IDOK) setcell(at, at.row, at.col, CGXStyle().SetInterior(dlg.GetColor()));
        return 1;
    }
    if (is(name, "assign")) {
        // standard() would hand the prompt text to fromtext, so the colour is read from the cell's
        // composed style and written as red:green:blue; red 255, green 128 and blue 0 become
        // 255:128:0.
        CGXStyle style;
        at.grid->ComposeStyleRowCol(at.row, at.col, &style);
        COLORREF c = style.GetInterior().GetColor();
        char text[40];
        std::snprintf(text, sizeof text, "%d:%d:%d", GetRValue(c), GetGValue(c), GetBValue(c));
        cr->fromtext(text);
        return 1;
    }
    return standard(item, name, at);
}

// ---- connection profiles ----

int connectionevent(cwini* item, const char* name, std::va_list args) {
    cell at = readcell(args);
    if (!at.grid) return 0;
    if (is(name, "init")) {
        textcell(item, at);
        return 1;
    }
    if (is(name, "lbuttonclick")) {
        char text[cwini::kdeftext] = {};
        if (svc::server().editconnection(at.grid, item->key(), text, sizeof text) == IDOK)
            settext(at, at.row, at.col, text);
        return 1;
    }
    if (is(name, "validate")) {
        char mine[cwini::ktext];
        celltext(at, mine);
        // Only the rows above are compared, so a clash between rows 1 and 3 shows when row 3 is
        // validated, not row 1. Row 0 is not looked at.
        for (ROWCOL r = 1; r < at.row; ++r) {
            char other[cwini::ktext];
            if (strieq(celltext(at, r, at.col, other, sizeof other), mine)) {
                char text[200];
                std::snprintf(text, sizeof text,
                              "Profile%d is same as Profile%d.\nConnection Profiles should differ.",
                              static_cast<int>(r), static_cast<int>(at.row));
                message(text);
                return 0;
            }
        }
        return 1;
    }
    return standard(item, name, at);
}

// ---- dialog items ----

// The picker is found by the item's dialog name now, when the user asks
// for it, not when the item is made.
int dialogevent(cwini* item, const char* name, std::va_list args) {
    cell at = readcell(args);
    auto* ud = dynamic_cast<cwiniudlg*>(item);
    if (!at.grid || !ud) return 0;
    if (is(name, "init")) {
        textcell(item, at);
        return 1;
    }
    if (!is(name, "lbuttonclick")) return standard(item, name, at);
    svcpicker* picker = svcfindpicker(ud->dialogname());
    if (!picker) {
        char text[100];
        std::snprintf(text, sizeof text, "Window handle [%x] undefined!", 0u);
        message(text);
        return 0;
    }
    char result[cwini::kdeftext];
    // The buffer starts with the cell's present text, so a cancelled pick writes the same text
    // back below.
    celltext(at, at.row, at.col, result, sizeof result);
    const bool names = streq(ud->dialogname(), "qnamedlg");
    svcchoice choice{};
    if (picker->pick(at.grid, names ? result : "", &choice) == IDOK) {
        // A qvstyledlg choice gets a prefix: the text abc becomes USER-abc when user is set and
        // ZANT-abc when it is not.
        if (streq(ud->dialogname(), "qvstyledlg"))
            strncpyz(result, (std::string(choice.user ? "USER-" : "ZANT-") + choice.text).c_str());
        else
            strncpyz(result, choice.text);
    }
    // An empty result is not written, so a picker cannot clear the cell.
    if (*result) settext(at, at.row, at.col, result);
    return 1;
}

}  // namespace winigrid
