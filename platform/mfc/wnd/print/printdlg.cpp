// The print dialog and the print job's information; print setup.
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include "mfc/wnd/printbridge.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/responder.h"
#include "mfc/wnd/winapp.h"

// Collects the choices for a print job and turns them into PRINTDLGA fields, a device name, a file
// name and, on request, a DC. DoModal asks the responder first and opens Qt's dialog if no answer
// comes; both routes produce a modal_reply, so the code that fills m_pd is the same. GetDefaults
// reaches a device and DC without a dialog. CPrintInfo owns a CPrintDialog and the DC left in it,
// and print setup uses the dialog just to change the default printer.
IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

namespace {

// The answer of the real dialog, as the responder would give it.
mx::modal_reply run_qt_dialog(const PRINTDLGA& pd, const std::function<void(HWND)>& drive) {
    mx::modal_reply r;
    r.mode = mx::modal_reply::answer;
    // The reply starts as a cancel, so leaving early needs no further setup.
    r.code = IDCANCEL;
    const bool setup = (pd.Flags & PD_PRINTSETUP) != 0;
    std::unique_ptr<QPrinter> printer = mx::make_qprinter(mx::default_printer(), false);
    // If no printer can be made for the default name, one without a name takes its place, since
    // the code below reads and writes through the pointer. The dialog stores the user's choices in
    // this object, which is declared first so that it outlives the dialog.
    if (!printer) printer = mx::make_qprinter(std::string(), true);
    QPrintDialog d(printer.get(), mx::owner_widget(pd.hwndOwner));
    QAbstractPrintDialog::PrintDialogOptions opts = QAbstractPrintDialog::PrintShowPageSize;
    if (!setup) {
        if (!(pd.Flags & PD_NOSELECTION)) opts |= QAbstractPrintDialog::PrintSelection;
        if (!(pd.Flags & PD_NOPAGENUMS)) opts |= QAbstractPrintDialog::PrintPageRange;
        if (!(pd.Flags & (PD_HIDEPRINTTOFILE | PD_DISABLEPRINTTOFILE)))
            opts |= QAbstractPrintDialog::PrintToFile;
        opts |= QAbstractPrintDialog::PrintCollateCopies;
        // The lower limit is at least 1 and the upper at least the lower: 0 and 0 become 1 to 1,
        // and 5 and 3 become 5 to 5.
        d.setMinMax(std::max<int>(1, pd.nMinPage), std::max<int>(std::max<int>(1, pd.nMinPage), pd.nMaxPage));
        if (pd.Flags & PD_SELECTION)
            d.setPrintRange(QAbstractPrintDialog::Selection);
        else if (pd.Flags & PD_PAGENUMS) {
            d.setPrintRange(QAbstractPrintDialog::PageRange);
            printer->setFromTo(pd.nFromPage, pd.nToPage);
        }
    }
    d.setOptions(opts);
    d.setWindowTitle(setup ? QStringLiteral("Print Setup") : QStringLiteral("Print"));
    // The timer fires once exec() runs its event loop, so drive acts on an open dialog. With the
    // dialog as context, the call is dropped if the dialog has gone.
    if (drive) QTimer::singleShot(0, &d, [drive] { drive(nullptr); });
    if (d.exec() != QDialog::Accepted) return r;
    r.code = IDOK;
    switch (d.printRange()) {
    case QAbstractPrintDialog::Selection: r.print_range = mx::modal_reply::selection; break;
    case QAbstractPrintDialog::PageRange:
        r.print_range = mx::modal_reply::page_nums;
        r.from_page = d.fromPage();
        r.to_page = d.toPage();
        break;
    default: break;
    }
    r.copies = printer->copyCount();
    // PDF output counts as printing to a file. With no file name the path list stays empty, and
    // DoModal leaves m_file empty too.
    if (printer->outputFormat() == QPrinter::PdfFormat) {
        r.print_to_file = true;
        if (!printer->outputFileName().isEmpty())
            r.paths.push_back(mx::from_qstring(printer->outputFileName()));
    } else {
        r.printer = mx::from_qstring(printer->printerName());
    }
    return r;
}

}  // namespace

CPrintDialog::CPrintDialog(BOOL setup_only, DWORD flags, CWnd* parent)
    : CDialog(static_cast<UINT>(0), parent) {
    m_pd.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_pd.Flags = flags | (setup_only ? PD_PRINTSETUP : 0);
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() = default;

INT_PTR CPrintDialog::DoModal() {
    mx::modal_request req;
    req.kind = mx::modal_kind::print_dialog;
    req.caption = (m_pd.Flags & PD_PRINTSETUP) ? "Print Setup" : "Print";
    req.flags = m_pd.Flags;
    // The owner in m_pd comes before the parent given at construction, because callers such as
    // prepare_printing set it later.
    req.handle = m_pd.hwndOwner ? m_pd.hwndOwner : (m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
    mx::modal_reply reply = mx::ask_responder(req);
    if (reply.mode != mx::modal_reply::answer) {
        // The fallback owner goes into a copy, so a cancelled dialog leaves m_pd as it was.
        PRINTDLGA pd = m_pd;
        pd.hwndOwner = req.handle;
        reply =
            run_qt_dialog(pd, reply.mode == mx::modal_reply::run ? reply.drive : std::function<void(HWND)>());
    }
    if (reply.code != IDOK) return IDCANCEL;

    // Range and file bits from an earlier run are cleared first, since the reply below can only
    // add bits.
    const DWORD keep = ~static_cast<DWORD>(PD_SELECTION | PD_PAGENUMS | PD_PRINTTOFILE);
    m_pd.Flags &= keep;
    if (!(m_pd.Flags & PD_PRINTSETUP)) {
        if (reply.print_range == mx::modal_reply::selection) m_pd.Flags |= PD_SELECTION;
        if (reply.print_range == mx::modal_reply::page_nums) {
            m_pd.Flags |= PD_PAGENUMS;
            // Page numbers are fitted to a WORD before the cast, so 70000 becomes 65535 instead of
            // wrapping to 4464.
            m_pd.nFromPage = static_cast<WORD>(std::clamp(reply.from_page, 0, 0xFFFF));
            m_pd.nToPage = static_cast<WORD>(std::clamp(reply.to_page, 0, 0xFFFF));
        }
        if (reply.print_to_file) m_pd.Flags |= PD_PRINTTOFILE;
    }
    m_pd.nCopies = static_cast<WORD>(std::clamp(reply.copies, 1, 0xFFFF));
    m_device = reply.print_to_file ? "PDF" : reply.printer.c_str();
    m_file = reply.print_to_file && !reply.paths.empty() ? reply.paths.front().c_str() : "";
    // A DC from the hook is preferred over a new printer DC. For a file without a name,
    // "print.pdf" fills in; print_page_job later opens a DC of its own on the final path.
    if (m_pd.Flags & PD_RETURNDC) {
        // A print to file gets its PDF DC later, when the file is known.
        if (reply.print_to_file)
            m_pd.hDC = mx::create_printer_dc(
                std::string(), m_file.IsEmpty() ? std::string("print.pdf") : m_file.GetString());
        else if (!(m_pd.hDC = mx::job_printer_from_hook()))
            m_pd.hDC = mx::create_printer_dc(reply.printer);
        if (!m_pd.hDC) return IDCANCEL;
    }
    return IDOK;
}

BOOL CPrintDialog::GetDefaults() {
    // FALSE here lets prepare_printing go on to its dialog or, for a preview, to a PDF DC.
    if (!mx::has_default_printer()) return FALSE;
    m_device = mx::default_printer().c_str();
    if (m_pd.Flags & PD_RETURNDC) {
        m_pd.hDC = mx::job_printer_from_hook();
        if (!m_pd.hDC) m_pd.hDC = mx::create_printer_dc(mx::default_printer());
        if (!m_pd.hDC) return FALSE;
    }
    return TRUE;
}

CPrintInfo::CPrintInfo()
    : m_pPD(new CPrintDialog(FALSE, PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION)) {
    m_pPD->m_pd.nFromPage = 1;
    m_pPD->m_pd.nToPage = 0xFFFF;
    m_pPD->m_pd.nMinPage = 1;
    m_pPD->m_pd.nMaxPage = 0xFFFF;
}

CPrintInfo::~CPrintInfo() {
    // Whoever takes this DC over must set hDC to null, as print_page_job does, or it would be
    // deleted twice.
    if (m_pPD && m_pPD->m_pd.hDC) ::DeleteDC(m_pPD->m_pd.hDC);
    delete m_pPD;
}

UINT CPrintInfo::GetFromPage() const {
    return m_pPD->PrintRange() ? m_pPD->m_pd.nFromPage : m_pPD->m_pd.nMinPage;
}
UINT CPrintInfo::GetToPage() const {
    return m_pPD->PrintRange() ? m_pPD->m_pd.nToPage : m_pPD->m_pd.nMaxPage;
}

void CWinApp::OnFilePrintSetup() {
    CPrintDialog d(TRUE);
    d.m_pd.hwndOwner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    if (d.DoModal() != IDOK) return;
    // The printer chosen becomes the default of direct jobs and previews;
    // a PDF is no printer to keep.
    if (d.GetDeviceName() != "PDF") mx::set_default_printer(d.GetDeviceName().GetString());
}
