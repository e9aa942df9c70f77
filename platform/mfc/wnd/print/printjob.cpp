// The steps of a print job: choosing the printer, the print-to-file
// prompt, the page loop under the status window, and the jobs of platform
// code that has no view.
#include <unistd.h>

#include <climits>
#include <string>

#include "mfc/base/resources.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/printbridge.h"
#include "mfc/wnd/winapp.h"
#include "win32/log.h"

namespace {

// Carries a print job from the choice of printer to its last page. prepare_printing leaves a DC in
// the CPrintInfo; print_page_job takes that DC over, asks for a file name if one is needed and
// passes the drawing callback to run_page_loop. The loop brackets the pages with StartDoc and
// EndDoc, or AbortDoc when a page fails or the user cancels. While it runs with a status window,
// g_status points at that window, which print_status_window gives to other code. Texts come from
// the resources, with an English fallback.
std::string framework_text(UINT id, const char* fallback) {
    const char* t = mx::find_string(id);
    return t ? t : fallback;
}

// The status window: modeless, its Cancel only sets a flag.
class print_status : public CDialog {
public:
    // The page loop reads this after each finished page. The window must stay alive until then, so
    // neither button closes it.
    bool cancelled = false;
    void OnCancel() override { cancelled = true; }
    void OnOK() override {}
};

// Points at an object on the stack of run_page_loop, which puts the former value back before it
// returns.
print_status* g_status = nullptr;

void set_status_page(print_status* s, UINT page) {
    if (!s || !s->m_hWnd) return;
    s->SetDlgItemText(AFX_IDC_PRINT_PAGENUM, mx::print_text(61733, "Page %u", page).c_str());
}

}  // namespace

namespace mx {

// Fills at most two "%u" marks from left to right: "Pages %u-%u" with 3 and 4 gives "Pages 3-4".
// This is plain replacement, not printf, so other format marks in a resource text stay as they
// are.
std::string print_text(UINT id, const char* fallback, UINT a, UINT b) {
    std::string t = framework_text(id, fallback);
    const UINT v[2] = {a, b};
    std::size_t from = 0;
    for (int i = 0; i < 2; ++i) {
        std::size_t p = t.find("%u", from);
        if (p == std::string::npos) break;
        std::string n = std::to_string(v[i]);
        t.replace(p, 2, n);
        from = p + n.size();
    }
    return t;
}

// True means that m_pd.hDC holds a DC, which the caller then uses or takes over.
bool prepare_printing(CWnd* owner, CPrintInfo* info) {
    if (!info || !info->m_pPD) return false;
    CPrintDialog* pd = info->m_pPD;
    pd->m_pd.hwndOwner = owner ? owner->m_hWnd : nullptr;
    if (pd->m_pd.hDC) {
        ::DeleteDC(pd->m_pd.hDC);
        // A CPrintInfo can be prepared again, and the handle is cleared so that a failure below
        // leaves no deleted DC for its destructor.
        pd->m_pd.hDC = nullptr;
    }
    if (info->m_bPreview) {
        // The preview lays pages out as the default printer would; without
        // one, as a PDF would.
        pd->m_pd.Flags |= PD_RETURNDC;
        if (pd->GetDefaults()) return pd->m_pd.hDC != nullptr;
        pd->m_pd.hDC = create_printer_dc(std::string(), "preview.pdf");
        return pd->m_pd.hDC != nullptr;
    }
    pd->m_pd.Flags |= PD_RETURNDC;
    // Without a usable default printer a direct job falls through to the dialog.
    if (info->m_bDirect) {
        if (pd->GetDefaults()) {
            // A direct job prints the pages the program gave.
            pd->m_pd.Flags &= ~static_cast<DWORD>(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE);
            return true;
        }
    }
    if (pd->DoModal() != IDOK) return false;
    return pd->m_pd.hDC != nullptr;
}

std::string prompt_print_file(CWnd* owner, const char* folder, const char* initial) {
    std::string title = framework_text(61730, "Print to File");
    std::string filter = framework_text(61731, "PDF Files (*.pdf)|*.pdf||");
    std::string ext = framework_text(61732, "pdf");
    std::string start = folder ? folder : "";
    if (start.empty()) {
        char cwd[PATH_MAX];
        if (::getcwd(cwd, sizeof cwd)) start = cwd;
    }
    CFileDialog d(FALSE, ext.c_str(), initial, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str(), owner);
    // The dialog structure holds bare pointers, so title and start must live until DoModal
    // returns.
    d.m_ofn.lpstrTitle = title.c_str();
    d.m_ofn.lpstrInitialDir = start.c_str();
    if (d.DoModal() != IDOK) return std::string();
    return d.GetPathName().GetString();
}

CWnd* print_status_window() { return g_status && g_status->m_hWnd ? g_status : nullptr; }

// Returns the number of pages printed, -1 when a document or page call fails, or -2 when the user
// cancels. If prepare clears m_bContinuePrinting, the loop ends before that page and the document
// still closes normally.
int run_page_loop(CWnd* owner, CDC& dc, CPrintInfo& info, const char* doc_name,
                  const std::function<void(CDC&, CPrintInfo&)>& prepare,
                  const std::function<void(CDC&, CPrintInfo&)>& print) {
    std::string name = doc_name ? doc_name : "";
    if (name.size() > 31) name.resize(31);
    DOCINFOA doc;
    doc.lpszDocName = name.c_str();
    if (dc.StartDoc(&doc) <= 0) {
        win32::logf("print: the document \"%s\" did not start\n", name.c_str());
        return -1;
    }

    // The status window; the main window is disabled while it shows.
    print_status status;
    print_status* outer = g_status;
    bool shown = false;
    if (!info.m_bPreview && status.Create(30722u, nullptr)) {
        status.SetDlgItemText(AFX_IDC_PRINT_DOCNAME, name.c_str());
        status.ShowWindow(SW_SHOW);
        g_status = &status;
        shown = true;
    }
    CWnd* main = AfxGetMainWnd();
    if (!main && owner) main = owner->GetTopLevelParent();
    // A window that was already disabled is left alone, so the end of the loop doesn't enable it
    // against the wish of whoever disabled it.
    const bool disable = shown && main && main->m_hWnd && main->IsWindowEnabled();
    if (disable) main->EnableWindow(FALSE);

    // Raising hi to at least lo keeps the clamp valid. With pages 1 to 5, a request for 1 to 65535
    // prints 1 to 5, and one for 4 to 2 prints 4, 3, 2.
    const UINT lo = info.GetMinPage(), hi = std::max(info.GetMinPage(), info.GetMaxPage());
    UINT from = std::clamp(info.GetFromPage(), lo, hi), to = std::clamp(info.GetToPage(), lo, hi);
    const int step = from <= to ? 1 : -1;
    int printed = 0, result = 0;
    // The exit test sits after the page is printed, so it serves both directions and a single page
    // alike.
    for (UINT page = from;; page = static_cast<UINT>(static_cast<int>(page) + step)) {
        info.m_nCurPage = page;
        // The rectangle is set anew for each page, since a callback may have changed it for the
        // last one.
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        set_status_page(shown ? &status : nullptr, page);
        if (prepare) prepare(dc, info);
        if (!info.m_bContinuePrinting) break;
        if (dc.StartPage() <= 0) {
            result = -1;
            break;
        }
        if (print) print(dc, info);
        if (dc.EndPage() <= 0) {
            result = -1;
            break;
        }
        ++printed;
        // Messages between pages: the status window's Cancel comes now.
        // A preview draws inside its widget's own update and pumps nothing.
        if (shown) AfxPumpPendingMessages();
        if (shown && status.cancelled) {
            result = -2;
            break;
        }
        if (page == to) break;
    }
    // EndDoc runs just for a job without errors; if it fails, the job is aborted like any other
    // failure.
    if (result == 0 && dc.EndDoc() <= 0) result = -1;
    if (result != 0) {
        dc.AbortDoc();
        if (result == -1) win32::logf("print: the document \"%s\" failed\n", name.c_str());
    }
    // Messages pumped between pages may have destroyed the main window, hence the handle test. It
    // is enabled before the status window goes, so it can become active again.
    if (disable && main->m_hWnd) main->EnableWindow(TRUE);
    g_status = outer;
    if (status.m_hWnd) status.DestroyWindow();
    return result == 0 ? printed : result;
}

int print_page_job(CWnd* owner, const page_job& job, bool direct) {
    CPrintInfo info;
    info.m_bDirect = direct ? TRUE : FALSE;
    info.SetMinPage(1);
    info.SetMaxPage(std::max<UINT>(1, job.pages));
    info.m_pPD->m_pd.nFromPage = 1;
    info.m_pPD->m_pd.nToPage = static_cast<WORD>(info.GetMaxPage());
    if (!prepare_printing(owner, &info)) return 0;
    CDC dc;
    dc.Attach(info.m_pPD->m_pd.hDC);
    // The local CDC owns the handle now; clearing it here keeps the CPrintInfo destructor from
    // deleting it a second time.
    info.m_pPD->m_pd.hDC = nullptr;
    int n = 0;
    std::string path;
    if (info.m_pPD->PrintToFile()) {
        path = info.m_pPD->GetFileName().GetString();
        if (path.empty()) path = prompt_print_file(owner, nullptr);
    }
    // An empty path for a print to file means that the prompt was cancelled: nothing is drawn and
    // the result is 0.
    if (!info.m_pPD->PrintToFile() || !path.empty()) {
        // A print to file names its PDF at StartDoc.
        CDC* target = &dc;
        HDC file_dc = nullptr;
        if (!path.empty()) {
            file_dc = create_printer_dc(std::string(), path);
            // FromHandle gives a wrapper that doesn't own its DC, so file_dc is deleted by hand
            // below.
            target = CDC::FromHandle(file_dc);
        }
        if (target)
            n = run_page_loop(owner, *target, info, job.doc_name.GetString(), nullptr,
                              [&job](CDC& d, CPrintInfo& i) {
                                  if (job.draw) job.draw(d, i);
                              });
        if (file_dc) ::DeleteDC(file_dc);
    }
    dc.DeleteDC();
    return n;
}

}  // namespace mx
