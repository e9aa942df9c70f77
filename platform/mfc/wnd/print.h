#pragma once
// Printing: the print dialog (CPrintDialog over PRINTDLG with the PD_*
// flags), the print job's information (CPrintInfo), printer DCs (a CDC on
// a printer or a PDF file at 600 dpi) and two jobs for platform code that
// has no view: a page loop printed on the default printer or through the
// dialog, and a modal preview of the same pages.
//
// The print dialog asks the modal responder (kind print_dialog, the flags
// in the request); its reply carries the range, pages, copies, the file
// of a print to file in paths[0] and the printer name (empty: the
// default). A PDF job writes a temporary file beside its target and
// renames it when the document ends; an aborted or failed job leaves no
// file and never touches an existing one.
#include <functional>
#include <string>

#include "mfc/wnd/dialog.h"
#include "mfc/wnd/gdi.h"

// Flags of PRINTDLG (Windows values).
#define PD_ALLPAGES 0x00000000
#define PD_SELECTION 0x00000001
#define PD_PAGENUMS 0x00000002
#define PD_NOSELECTION 0x00000004
#define PD_NOPAGENUMS 0x00000008
#define PD_COLLATE 0x00000010
#define PD_PRINTTOFILE 0x00000020
#define PD_PRINTSETUP 0x00000040
#define PD_NOWARNING 0x00000080
#define PD_RETURNDC 0x00000100
#define PD_RETURNIC 0x00000200
#define PD_RETURNDEFAULT 0x00000400
#define PD_SHOWHELP 0x00000800
#define PD_ENABLEPRINTHOOK 0x00001000
#define PD_ENABLESETUPHOOK 0x00002000
#define PD_USEDEVMODECOPIES 0x00040000
#define PD_USEDEVMODECOPIESANDCOLLATE 0x00040000
#define PD_DISABLEPRINTTOFILE 0x00080000
#define PD_HIDEPRINTTOFILE 0x00100000

// Template ids of the framework's printing windows (resources/common).
#define AFX_IDD_PRINTSTATUS 30722       // the modeless "Printing" status window
#define AFX_IDD_PREVIEW_TOOLBAR 30723   // the preview's tool bar
#define AFX_IDC_PRINT_DOCNAME 30976     // status window: the document's name
#define AFX_IDC_PRINT_PAGENUM 30977     // status window: "Page %u"
#define AFX_IDC_PREVIEW_PAGETEXT 30978  // preview tool bar: "Page %u"
#define AFX_IDP_COMMAND_FAILURE 61705   // "Command failed."

// Preview tool bar commands.
#define AFX_ID_PREVIEW_CLOSE 0xE300    // 58112
#define AFX_ID_PREVIEW_NUMPAGE 0xE301  // 58113: one or two pages
#define AFX_ID_PREVIEW_NEXT 0xE302     // 58114
#define AFX_ID_PREVIEW_PREV 0xE303     // 58115
#define AFX_ID_PREVIEW_PRINT 0xE304    // 58116
#define AFX_ID_PREVIEW_ZOOMIN 0xE305   // 58117
#define AFX_ID_PREVIEW_ZOOMOUT 0xE306  // 58118

// The printer settings of a device (the fields printing reads; Windows
// layout up to the form name). dmFields says which are set.
struct DEVMODEA {
    BYTE dmDeviceName[32] = {};
    WORD dmSpecVersion = 0x0401;
    WORD dmDriverVersion = 0;
    WORD dmSize = sizeof(DEVMODEA);
    WORD dmDriverExtra = 0;
    DWORD dmFields = 0;
    short dmOrientation = 1;  // DMORIENT_*
    short dmPaperSize = 9;    // DMPAPER_*
    short dmPaperLength = 0;
    short dmPaperWidth = 0;
    short dmScale = 100;
    short dmCopies = 1;
    short dmDefaultSource = 0;
    short dmPrintQuality = 600;
    short dmColor = 2;
    short dmDuplex = 1;
    short dmYResolution = 600;
    short dmTTOption = 0;
    short dmCollate = 0;
    BYTE dmFormName[32] = {};
};
typedef DEVMODEA DEVMODE;
typedef DEVMODEA* LPDEVMODE;
#define DM_ORIENTATION 0x00000001
#define DM_PAPERSIZE 0x00000002
#define DM_COPIES 0x00000100
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_A4 9

// The names of a device: offsets (in characters from the block's start)
// of the driver, device and output names that follow the header.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;  // DN_DEFAULTPRN: the default printer
};
typedef DEVNAMES* LPDEVNAMES;
#define DN_DEFAULTPRN 0x0001

// Hooks are accepted as flags only: the dialog calls no hook function.
struct PRINTDLGA {
    DWORD lStructSize = sizeof(PRINTDLGA);
    HWND hwndOwner = nullptr;
    HGLOBAL hDevMode = nullptr;   // movable DEVMODE block
    HGLOBAL hDevNames = nullptr;  // movable DEVNAMES block
    HDC hDC = nullptr;            // with PD_RETURNDC: the chosen printer's DC (the caller deletes it)
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 1;
    LPARAM lCustData = 0;
};
typedef PRINTDLGA PRINTDLG;
typedef PRINTDLGA* LPPRINTDLG;

class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    // setup_only TRUE makes the print-setup dialog (PD_PRINTSETUP).
    explicit CPrintDialog(BOOL setup_only,
                          DWORD flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                        PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* parent = nullptr);
    ~CPrintDialog() override;

    // Asks the responder (kind print_dialog, m_pd.Flags in the request);
    // shown for real it is Qt's print dialog. IDOK fills m_pd (range flag,
    // pages, copies, PD_PRINTTOFILE) and, with PD_RETURNDC, m_pd.hDC.
    INT_PTR DoModal() override;
    // The application's default printer without a dialog: fills m_pd.hDC
    // with its DC when PD_RETURNDC is set; FALSE when there is none.
    BOOL GetDefaults();

    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintAll() const { return !PrintSelection() && !PrintRange(); }
    BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) != 0; }
    BOOL PrintCollate() const { return (m_pd.Flags & PD_COLLATE) != 0; }
    int GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
    int GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
    int GetCopies() const { return m_pd.nCopies; }
    // The DC the dialog made (PD_RETURNDC); the caller owns it.
    HDC GetPrinterDC() const { return m_pd.hDC; }
    // The chosen printer ("" for the system's default, "PDF" for a file).
    CString GetDeviceName() const { return m_device; }
    // The file chosen in the dialog for a print to file ("" when none).
    CString GetFileName() const { return m_file; }

    PRINTDLGA m_pd{};

private:
    CString m_device;
    CString m_file;
};

// What a print job or a preview carries from call to call.
struct CPrintInfo {
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    void SetMinPage(UINT n) { m_pPD->m_pd.nMinPage = static_cast<WORD>(n); }
    void SetMaxPage(UINT n) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(n); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    // The chosen range; all pages answer the minimum and maximum.
    UINT GetFromPage() const;
    UINT GetToPage() const;
    UINT GetOffsetPage() const { return m_nOffsetPage; }

    // Flags PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOSELECTION, pages 1 to
    // 0xFFFF, from and to 1 and 0xFFFF.
    CPrintDialog* m_pPD;
    BOOL m_bDocObject = FALSE;
    BOOL m_bDirect = FALSE;           // print without the dialog
    BOOL m_bPreview = FALSE;          // drawing for the preview
    BOOL m_bContinuePrinting = TRUE;  // OnPrepareDC sets FALSE to end the job
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;  // 1 or 2 pages side by side
    UINT m_nOffsetPage = 0;
    CString m_strPageDesc;
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;  // the page's printable area in device units
    UINT m_nJobNumber = 0;
};

namespace mx {

// The printer that direct jobs and previews use: "" is the system's
// default. Print setup sets it.
void set_default_printer(const std::string& name);
std::string default_printer();
// Whether a default printer exists (a system printer or one set above).
bool has_default_printer();

// The application's printer settings: movable DEVMODE and DEVNAMES blocks
// of the default printer ("PDF" when there is none), made at the first
// call and kept until replaced. Every printer, PDF file and preview made
// afterwards takes its orientation from the DEVMODE block, so a change
// written into the block applies to every later job.
void printer_defaults(HGLOBAL* devnames, HGLOBAL* devmode);
// Makes the blocks the application's (either may be null to keep the
// current one); free_old frees the replaced ones. A device named in
// devnames other than "PDF" becomes the default printer.
void select_printer(HGLOBAL devnames, HGLOBAL devmode, bool free_old);
// DMORIENT_LANDSCAPE when the application's settings say so, else
// DMORIENT_PORTRAIT.
int default_orientation();

// A printer DC at 600 dpi for printer (empty: the default) or, with a
// non-empty pdf_path, for a PDF file on A4 paper; null when the printer
// is unknown. Delete it with DeleteDC. Its caps answer before StartDoc.
HDC create_printer_dc(const std::string& printer, const std::string& pdf_path = std::string());

// A test seam: while set, jobs print into the DC this answers instead of
// a printer or a file (the job deletes it at the end). Null clears it.
void set_job_printer_hook(std::function<HDC()> fn);
HDC job_printer_from_hook();
// Tests hide the system's printers so that no job reaches paper: then
// only a printer named by set_default_printer exists for the calls here.
void set_system_printers_visible(bool visible);

// ---- the job's steps, shared by views and platform code ---------------------
// The printer of a job into info->m_pPD->m_pd.hDC: a preview takes the
// default printer without a dialog (a PDF page when there is none); a
// direct job the default printer, or the dialog when there is none;
// otherwise the dialog (with the flags in info). FALSE on Cancel or when
// no printer can be had.
bool prepare_printing(CWnd* owner, CPrintInfo* info);
// The page loop on dc: StartDoc(doc_name, cut to 31 characters), then each
// page from info.GetFromPage() to info.GetToPage() (kept within the
// minimum and maximum page; backwards when the first is larger): sets
// m_nCurPage and m_rectDraw, calls prepare (which may clear
// m_bContinuePrinting to stop), StartPage, print, EndPage; then EndDoc.
// The status window shows meanwhile (the main window disabled, messages
// pumped between pages); its Cancel aborts after the current page.
// Answers the pages printed, -1 when the printer failed (logged) and -2
// when the user cancelled; in both cases the document is dropped.
int run_page_loop(CWnd* owner, CDC& dc, CPrintInfo& info, const char* doc_name,
                  const std::function<void(CDC&, CPrintInfo&)>& prepare,
                  const std::function<void(CDC&, CPrintInfo&)>& print);
// The print-to-file prompt: a save dialog "Print to File" for PDF files
// with the overwrite question, opening in folder ("": the working
// folder). Answers the chosen path, "" on Cancel.
std::string prompt_print_file(CWnd* owner, const char* folder, const char* initial = nullptr);
// The printing status window while a loop runs (null otherwise).
CWnd* print_status_window();

// ---- jobs without a view --------------------------------------------------
struct page_job {
    CString doc_name;  // cut to 31 characters
    UINT pages = 1;
    // Draws page info.m_nCurPage (1-based) into dc inside info.m_rectDraw
    // (device units); info.m_bPreview tells a preview from printing.
    std::function<void(CDC& dc, CPrintInfo& info)> draw;
};

// Prints the job: direct, on the default printer (the dialog when there
// is none); otherwise through the print dialog. Pages run within the
// chosen range under the printing status window. Answers the pages
// printed, 0 when cancelled, -1 when the printer failed.
int print_page_job(CWnd* owner, const page_job& job, bool direct);

// A modal preview of the job (asks the responder as a dialog of template
// 30723 with the document name as caption). Its Print button closes it
// and prints through the print dialog. Answers IDOK when it printed,
// IDCANCEL when closed.
int preview_page_job(CWnd* owner, const page_job& job);

}  // namespace mx
