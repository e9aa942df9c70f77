// The grid sheet's exports: the workbook (through the clipboard into the
// spreadsheet wrapper) and the delimited text file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "fields/ffvf.h"
#include "mfc/base/file.h"
#include "mfc/wnd/cursor.h"
#include "office/xl.h"
#include "output/outdvgrid.h"
#include "rcs/wrcs.h"
#include "streams/fdio.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strwarn.h"
#include "tplwrap/wdwrap.h"
#include "tplwrap/xlwrap.h"
#include "win32/wintime.h"

namespace {

// At most this many range items of a selection export are read.
constexpr int kmaxitems = 200;

// The framework's file-error message for path, cause "bad path".
void reportbadpath(const char* path) {
    CFileException e;
    e.m_cause = CFileException::badPath;
    e.m_strFileName = path;
    e.ReportError();
}

// One range item "left top right bottom"; a missing number is -1.
void readitem(const char* s, const char* end, long out[4]) {
    // Set beforehand, so that an early return leaves the unread numbers at -1, which exportexcel
    // refuses: "2 5 4" gives 2, 5, 4, -1.
    for (int i = 0; i < 4; ++i) out[i] = -1;
    for (int i = 0; i < 4; ++i) {
        while (s < end && tu::isspace(static_cast<unsigned char>(*s))) ++s;
        if (s >= end) return;
        bool neg = false;
        if (*s == '-' || *s == '+') neg = *s++ == '-';
        if (s >= end || !tu::isdigit(static_cast<unsigned char>(*s))) return;
        long long v = 0;
        while (s < end && tu::isdigit(static_cast<unsigned char>(*s))) {
            // Further digits are skipped once v reaches twelve digits, so it cannot overflow
            // however long the number is. The cap that follows makes it fit a 32-bit long.
            if (v < 100000000000LL) v = v * 10 + (*s - '0');
            ++s;
        }
        if (v > 0x7fffffffLL) v = 0x7fffffffLL;
        out[i] = static_cast<long>(neg ? -v : v);
    }
}

}  // namespace

// Refreshes HR and HC from the stored sheet before an export. With no path or neither file present
// it returns 0 and leaves both as they are; a failed load also leaves them but returns its error.
int coutdvgrid::readheader() noexcept {
    if (!path[0]) return 0;
    char f[kpathsize + 2], v[kpathsize + 2];
    std::snprintf(f, sizeof f, "%s.f", path);
    std::snprintf(v, sizeof v, "%s.v", path);
    if (!fexist(f) && !fexist(v)) return 0;
    chfvkv::cffvf files(f, v);
    cwrcs store(&files);
    const int rc = store.load();
    if (rc != 0) return rc;
    HR = store.gethr() < 0 ? 0 : store.gethr();
    HC = store.gethc() < 0 ? 0 : store.gethc();
    store.save(0);
    return 0;
}

// Makes a new workbook, copies the whole table (mode f) or the listed ranges (mode s) to the
// clipboard, pastes, fits the columns and saves under target. The mode must be a single letter.
// Past the new workbook, each failure ends in saveas(0) instead of saveas(1, target).
int coutdvgrid::exportexcel(const char* target, const char* mode, const char* ranges) noexcept {
    cxlwrap xl;
    if (xl.application()) dlog("Excel Version %s", xl.application()->Version());
    CWaitCursor wait;
    if (!xl.isattached() || xl.newworkbook(nullptr, 0) != 0) return -1;

    int rc = 0;
    const ROWCOL R = GetRowCount(), C = GetColCount();
    if (!target || !target[0] || !mode || !mode[0]) {
        rc = -1;
    } else if ((mode[0] == 'f' || mode[0] == 'F') && !mode[1]) {
        rc = readheader();
        LockUpdate(TRUE);
        // The user's selection goes first: copied with the table it would
        // put its cells above the whole sheet.
        SetSelection(0);
        SelectRange(CGXRange().SetTable(), TRUE, FALSE);
        Copy();
        SetSelection(0);
        LockUpdate(FALSE);
        Redraw();
        // A sheet with nothing beyond its heading rows and columns is not pasted, but this alone
        // is no error.
        if (R > static_cast<ROWCOL>(HR) && C > static_cast<ROWCOL>(HC)) xl.paste();
        const int fit = xl.autofit(1, 1, static_cast<int>(R), static_cast<int>(C));
        // An error from readheader is kept ahead of the one from autofit, and either prevents the
        // save.
        if (rc == 0) rc = fit;
    } else if ((mode[0] == 's' || mode[0] == 'S') && !mode[1]) {
        if (!ranges) {
            rc = -1;
        } else {
            int items = 0;
            const char* s = ranges;
            // An empty list gives no items and so fails, while a closing bar is harmless. An empty
            // item between two bars reads as four times -1 and fails the export. The old selection
            // is cleared only when the first item is reached.
            while (items < kmaxitems) {
                const char* bar = std::strchr(s, '|');
                const char* end = bar ? bar : s + std::strlen(s);
                if (end == s && !bar) break;
                if (items == 0) SetSelection(0);
                ++items;
                long n[4];
                readitem(s, end, n);
                // Items run left, top, right, bottom, but CGXRange takes top, left, bottom, right,
                // hence the changed order below: "2 5 4 9" selects rows 5 to 9 of columns 2 to 4.
                // One bad item is enough to prevent the copy.
                const bool valid = n[0] >= 0 && n[1] >= 0 && n[2] >= 0 && n[3] >= 0 &&
                                   static_cast<ROWCOL>(n[0]) <= C && static_cast<ROWCOL>(n[2]) <= C &&
                                   static_cast<ROWCOL>(n[1]) <= R && static_cast<ROWCOL>(n[3]) <= R;
                if (valid)
                    SelectRange(CGXRange(static_cast<ROWCOL>(n[1]), static_cast<ROWCOL>(n[0]),
                                         static_cast<ROWCOL>(n[3]), static_cast<ROWCOL>(n[2])),
                                TRUE, FALSE);
                else
                    rc = -1;
                if (!bar) break;
                s = bar + 1;
            }
            if (items == 0) rc = -1;
            if (rc == 0) {
                Copy();
                xl.paste();
                rc = xl.autofit(1, 1, static_cast<int>(R), static_cast<int>(C));
            }
        }
    } else {
        rc = -1;
    }

    // This return also keeps a null target away from the strlen below, since rc is -1 in that
    // case.
    if (rc != 0) {
        xl.saveas(0);
        return rc;
    }
    // A name the file dialog gave at the limit or beyond is refused, never
    // saved under a shortened one.
    if (std::strlen(target) >= 200) {
        xl.saveas(0);
        reportbadpath(target);
        return -1;
    }
    return xl.saveas(1, target);
}

// Writes the cells after the headings as delimited text. The header is read first because HR and
// HC set where the range starts, and here its error stops the export before a file is created.
int coutdvgrid::savetext(const char* target, const char* delimiter) noexcept {
    if (!target || !target[0] || !delimiter || !canprint()) return -1;
    const int rc = readheader();
    if (rc != 0) return rc;
    if (std::strlen(target) >= 200) {
        reportbadpath(target);
        return -1;
    }
    CFile file;
    CFileException error;
    // modeCreate empties an existing file, so the checks on the name and the header have to come
    // first. A sheet with no cells after its headings leaves an empty file and returns 0.
    if (!file.Open(target, CFile::modeCreate | CFile::modeWrite, &error)) {
        error.ReportError();
        return -1;
    }
    CGXGridParam* param = GetParam();
    // The separator belongs to the grid's own parameters, so the old one is copied here and put
    // back after the writing, whether that worked or not. A real tab and the two characters
    // backslash and t both select a tab; any other delimiter gives a bar.
    const CString kept = param->GetTextSeparator();
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    param->SetTextSeparator(std::strcmp(delimiter, "\\t") == 0 || std::strcmp(delimiter, "\t") == 0 ? "\t"
                                                                                                    : "|");
    MX_STRING_WARNINGS_ON
    const ROWCOL R = GetRowCount(), C = GetColCount();
    BOOL ok = TRUE;
    if (R > static_cast<ROWCOL>(HR) && C > static_cast<ROWCOL>(HC))
        ok = CopyTextToFile(file, CGXRange(static_cast<ROWCOL>(HR) + 1, static_cast<ROWCOL>(HC) + 1, R, C));
    param->SetTextSeparator(kept.GetString());
    file.Close();
    if (!ok) {
        CFileException e;
        e.m_cause = CFileException::hardIO;
        e.m_strFileName = target;
        e.ReportError();
        return -1;
    }
    return 0;
}

// Collects the codes in column HC, joined by bars. The selected ranges are used if there are any,
// else the current cell's row, else the whole sheet. Overlapping ranges repeat their codes.
std::string coutdvgrid::selectedcodes() noexcept {
    std::string codes;
    const ROWCOL R = GetRowCount();
    const ROWCOL first = static_cast<ROWCOL>(FR < 1 ? 1 : FR);
    auto add = [&](ROWCOL from, ROWCOL to) {
        for (ROWCOL r = from; r <= to && r <= R; ++r) {
            // The limit is tested before a code is added, so the last one is never cut but may
            // carry the text past kcodes.
            if (codes.size() >= static_cast<std::size_t>(kcodes)) return;
            const CString code = GetValueRowCol(r, static_cast<ROWCOL>(HC));
            if (code.IsEmpty()) continue;  // a heading row names no company
            if (!codes.empty()) codes += '|';
            codes += code.GetString();
        }
    };
    CGXRangeList* list = GetParam()->GetRangeList();
    if (list && !list->IsEmpty()) {
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            const CGXRange* range = list->GetNext(pos);
            // A range with top and bottom both 0 names no rows of its own, as when whole columns
            // are selected, so it stands for all rows from first on.
            if (range->top == 0 && range->bottom == 0)
                add(first, R);
            else
                add(range->top, range->bottom);
        }
    } else {
        ROWCOL row = 0, col = 0;
        if (GetCurrentCell(&row, &col))
            add(row, row);
        else
            add(first, R);
    }
    return codes;
}

namespace {

// The merge data file of the selection ("1.dat" in the temporary folder)
// into data; false (the message shown) when no selected company has a
// record.
bool mergedata(const std::string& codes, char (&data)[coutdvgrid::kpathsize + 8]) {
    // The name is fixed, so a file left by an earlier run is removed before the new one is
    // written. The eight extra bytes of data cover "/1.dat" and its null.
    std::snprintf(data, sizeof data, "%s/1.dat", glob.tmpdir);
    std::remove(data);
    if (coutdvgrid::writemergedata(data, codes) > 0) return true;
    AfxMessageBox(coutdvgrid::knoaddresses, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// The merge fields of an address, a line each, the city and state on one:
// the three address lines, "CITY, STATE", the pin code (no line end after
// it).
void addressfields(cwdwrap& wd) {
    for (const char* field : {"address_1", "address_2", "address_3"}) {
        wd.insertfield(59, field);
        wd.typeparagraphs(1);
    }
    // Shared by letters and labels. No paragraph follows the pin code because the callers space it
    // differently: letters adds four, labels one.
    wd.insertfield(59, "cityname");
    wd.writetext(", ");
    wd.insertfield(59, "statename");
    wd.typeparagraphs(1);
    wd.insertfield(59, "pincode");
}

}  // namespace

// Writes the selected companies' merge data, then builds a form letter around it with a
// placeholder for the body. It returns 0 however it ends, so the result does not tell whether a
// letter was made.
int coutdvgrid::letters() noexcept {
    CWaitCursor wait;
    const std::string codes = selectedcodes();
    if (codes.empty()) return 0;
    dlog("-codes{%s}", codes.c_str());
    char data[kpathsize + 8];
    if (!mergedata(codes, data)) return 0;
    {
        // The merge reads the data file when the wrapper lets the document
        // go: the file stays until then.
        cwdwrap wd;
        if (wd.isattached() && wd.newdocument(1, 0) == 0) {
            if (wd.openmailmerge(cwdwrap::kFormLetters, data) == 0) {
                wd.writetext("Date: ");
                wd.insertfield(31);
                wd.typeparagraphs(2);
                wd.writetext("To,", 1);
                wd.insertfield(59, "company_name");
                wd.typeparagraphs(1);
                addressfields(wd);
                wd.typeparagraphs(4);
                wd.writetext("Dear Sir / Madam,", 4);
                wd.writetext("<< REPLACE LETTER BODY HERE >>", 12);
                wd.writetext("Yours Sincerely,", 4);
                wd.writetext("(Signatory)");
                wd.closemailmerge();
            }
            // Reached even when the mail merge could not be opened, so the new document is still
            // shown; labels shows its document only after the label part has succeeded.
            wd.showapp(1);
        }
    }
    std::remove(data);
    return 0;
}

int coutdvgrid::labels() noexcept {
    static constexpr char kautotext[] = "ZANT Mervint";
    static constexpr char klabel[] = "ZANT Label";
    CWaitCursor wait;
    char stale[kpathsize + 24];
    std::snprintf(stale, sizeof stale, "%s/MS%.6lu.dat", glob.tmpdir,
                  static_cast<unsigned long>(GetTickCount()));
    std::remove(stale);
    const std::string codes = selectedcodes();
    if (codes.empty()) return 0;
    dlog("-codes{%s}", codes.c_str());
    char data[kpathsize + 8];
    if (!mergedata(codes, data)) return 0;
    {
        // As for the letters: the data file outlives the wrapper.
        cwdwrap wd;
        if (wd.isattached() && wd.newdocument(1, 0) == 0 &&
            wd.openmailmerge(cwdwrap::kMailingLabels, data) == 0) {
            // The address block is typed and stored under this name only if no such entry exists.
            // A changed layout in addressfields therefore does not reach an entry stored earlier.
            if (!wd.hasautotext(kautotext)) {
                wd.writetext("To,", 1);
                wd.insertfield(59, "company_name");
                wd.writetext(" ", 1);
                addressfields(wd);
                wd.typeparagraphs(1);
                wd.addautotext(kautotext);
            }
            wd.closemailmerge();
            if (wd.attachmailinglabel() == 0) {
                if (!wd.hascustomlabel(klabel)) wd.addcustomlabel(klabel);
                // Refers to the label and the text entry by name, so both have to be in place by
                // now. It must also stay between attaching and detaching the mailing label.
                wd.createlabels(klabel, kautotext, 7);
                wd.detachmailinglabel();
                wd.setborders(6, 3, 8, 0);
                wd.showapp(1);
            }
        }
    }
    std::remove(data);
    return 0;
}
