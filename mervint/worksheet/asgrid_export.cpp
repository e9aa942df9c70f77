// The worksheet grid's exports: a workbook through the clipboard and the
// spreadsheet wrapper, and a delimited text file.
#include <algorithm>
#include <cerrno>
#include <string>

#include "mfc/base/file.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"
#include "tplwrap/xlwrap.h"
#include "win32/files.h"
#include "worksheet/asgrid.h"
#include "worksheet/awsfile.h"

namespace {

// The kit's flags without formulas as expressions: the workbook gets what
// the sheet shows, not formula texts it would take as plain text.
constexpr UINT kvalueflags = 0x38;
// The longest path the workbook's save takes.
constexpr int kxlpath = 260;

}  // namespace

void casgrid::savexlsx(const char* path, int mode) {
    cxlwrap xl;
    if (!path || !*path || !xl.isattached() || xl.newworkbook(nullptr, 0) != 0) return;
    {
        CGXGridParam* p = GetParam();
        const UINT flags = p->GetClipboardFlags();
        WORD id = 0;
        void* ref = p->GetCachedControlRef(&id);
        p->SetClipboardFlags(kvalueflags);
        p->SetCachedControlRef(0, nullptr);
        if (mode == 1) {
            const BOOL locked = LockUpdate(TRUE);
            SetSelection(nullptr);
            SelectRange(CGXRange().SetTable(), TRUE);
            Copy();
            SetSelection(nullptr);
            LockUpdate(locked);
            Redraw();
        } else if (mode == 2) {
            Copy();
        }
        p->SetClipboardFlags(flags);
        p->SetCachedControlRef(id, ref);
    }
    xl.paste();
    xl.autofit(1, 1, static_cast<int>(std::min<ROWCOL>(GetRowCount(), cxlwrap::kMaxRow)),
               static_cast<int>(std::min<ROWCOL>(GetColCount(), cxlwrap::kMaxCol)));
    char target[kxlpath];
    strncpyz(target, path);
    xl.saveas(1, target);
    SetFocus();
}

void casgrid::savetext(const char* path, int mode) {
    if (!path || !*path) {
        SetFocus();
        return;
    }
    CWaitCursor wait;
    // The lines go to a new file beside the target, which replaces it only
    // when all of them are on disk: a failure keeps the old file.
    char temp[kpath + 64];
    const int readonly = wsreadonly(path);
    if (readonly || wsmaketemp(path, temp, sizeof temp) != 0) {
        wsfileerror(path, readonly ? EACCES : errno);
        SetFocus();
        return;
    }
    CFile file;
    CFileException error;
    if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary, &error)) {
        win32::unlink(temp);
        error.m_strFileName = path;
        error.ReportError();
        SetFocus();
        return;
    }
    CGXGridParam* p = GetParam();
    const CString separator = p->GetTextSeparator();
    // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
    MX_STRING_WARNINGS_OFF
    if (mode == 1) p->SetTextSeparator("|");
    if (mode == 2) p->SetTextSeparator("\t");
    MX_STRING_WARNINGS_ON
    BOOL ok = TRUE;
    errno = 0;
    if (GetRowCount() > 0 && GetColCount() > 0)
        ok = CopyTextToFile(file, CGXRange(1, 1, GetRowCount(), GetColCount()));
    const int err = errno;
    p->SetTextSeparator(separator.GetString());
    file.Close();
    if (!ok) {
        win32::unlink(temp);
        wsfileerror(path, err);
    } else if (wsreplacefile(temp, path) != 0) {
        wsfileerror(path, errno);
    }
    SetFocus();
}
