// cqvdlg::crephypgrid: document links of the report grid. A body cell with
// a link text shows the hand cursor; a click on it opens the document
// behind the link: a PDF from a container the server sends, extracted into
// the text folder once and shown in the article viewer. Cells marked by
// the report (long value 1) tell the server of the use first; when that
// fails the document is withheld.
#include <cstdio>
#include <cstring>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/cpdfviewdlg.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/screen.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "textutil/ascii.h"
#include "textutil/strings.h"
#include "viewer/qvdlg.h"
#include "win32/files.h"

using mx::link::plainname;

namespace {

constexpr int khandcursor = 317;
constexpr int klinksize = 2000;

// The hand cursor is resource 317, the system's pointing hand.
HCURSOR handcursor() {
    static const bool registered = [] {
        mx::register_cursor(khandcursor, mx::cursor_shape(::LoadCursor(nullptr, IDC_HAND)));
        return true;
    }();
    (void)registered;
    return ::LoadCursor(nullptr, MAKEINTRESOURCE(khandcursor));
}

int fileexists(const char* path) {
    const DWORD a = ::GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// The 8 characters after the first "year=": only eight digits count, so
// that the link cannot put a path or a shorter text into the file name.
void linkdate(char (&date)[9], const char* link) {
    date[0] = 0;
    const char* at = std::strstr(link, "year=");
    if (!at) return;
    at += 5;
    for (int i = 0; i < 8; ++i)
        if (!tu::isdigit(static_cast<unsigned char>(at[i]))) return;
    std::memcpy(date, at, 8);
    date[8] = 0;
}

void message(CWnd* owner, const char* text) {
    if (owner && owner->m_hWnd)
        owner->MessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
    else
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

BOOL cqvdlg::crephypgrid::OnMouseMoveOver(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    if (row != 0 && col != 0 && owner()) {
        char link[klinksize] = "";
        const bool hand =
            owner()->getashyperlink(link, sizeof link, static_cast<int>(row), static_cast<int>(col)) == 0 &&
            link[0];
        ::SetCursor(hand ? handcursor() : ::LoadCursor(nullptr, IDC_ARROW));
    }
    return cthegrid::OnMouseMoveOver(row, col, flags, pt);
}

BOOL cqvdlg::crephypgrid::OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT flags, CPoint pt) {
    openlink(row, col);
    return cthegrid::OnLButtonClickedRowCol(row, col, flags, pt);
}

int cqvdlg::crephypgrid::openlink(ROWCOL row, ROWCOL col) {
    crcod::crcodgrid* interp = owner();
    if (!interp || !viewer) return 0;
    char link[klinksize] = "";
    if (interp->getashyperlink(link, sizeof link, static_cast<int>(row), static_cast<int>(col)) != 0 ||
        !link[0] || std::strncmp(link, "chart", 5) == 0)
        return 0;

    cpdfviewdlg article(viewer);
    char date[9];
    linkdate(date, link);
    const lastrun& last = viewer->last;
    // The name without its type: the extraction appends the container's
    // type, so a PDF lands exactly on the name looked for below.
    char name[1024];
    const int n =
        std::snprintf(name, sizeof name, "doc%s_%s_%s_%s", date, last.entitycode, last.file, last.shade);
    if (n < 0 || n + 4 >= static_cast<int>(sizeof name) || !plainname(name)) {
        // Parts of the report that do not make one plain file name could
        // name a file elsewhere: nothing is fetched.
        message(viewer, "Failed to load PDF");
        return 0;
    }
    const char* folder = glob.textdir[0] ? glob.textdir : "userdocs";
    char doc[cglob::kfolder + 1100];
    std::snprintf(doc, sizeof doc, "%s/%s.pdf", folder, name);

    int show = 0;
    if (fileexists(doc)) {
        article.setdocpath(doc);
        show = 1;
    } else {
        CWaitCursor wait;
        char container[cglob::kfolder + 20];
        std::snprintf(container, sizeof container, "%s\\cfffile", glob.tmpdir);
        ::DeleteFileA(container);
        cwebtask* web = glob.webtask();
        if (!web || web->downloadcff(container, link, nullptr) != 0 || !fileexists(container)) {
            char text[cglob::kfolder + 60];
            std::snprintf(text, sizeof text, "Failed to download cff file[%s]!", container);
            message(viewer, text);
            return 0;
        }
        if (article.extractdoc(name, container, folder) != 0) {
            ::DeleteFileA(doc);
            message(viewer,
                    article.message()[0] ? article.message() : "Error occured during pdf extraction!");
            return 0;
        }
        if (!article.docpath()[0] || !fileexists(doc)) {
            message(viewer, "Failed to load PDF");
            return 0;
        }
        show = 1;
        const long mark = interp->getlref(static_cast<long>(row) - interp->homerow(),
                                          static_cast<long>(col) - interp->homecol());
        if (mark == 1) {
            if (date[0]) {
                char guide[300];
                std::snprintf(guide, sizeof guide, "%s:%s", last.entitycode, date);
                if (web->setclientdata(guide, "deduct_ar") != 0) {
                    ::DeleteFileA(doc);
                    show = 0;
                    message(viewer, "Deduction Error!\nPlease contact Zant for further details.");
                }
            } else {
                ::DeleteFileA(doc);
                show = 0;
                message(
                    viewer,
                    "Essential information missing for deduction!\nPlease contact Zant for further details.");
            }
        }
    }
    if (show) article.DoModal();
    return show;
}
