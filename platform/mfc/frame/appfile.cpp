// The application's File New and File Open over its document manager.
#include "mfc/frame/doc.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/winapp.h"

void CWinApp::OnFileNew() {
    if (m_pDocManager) m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen() {
    // With no manager or no document template, nothing could open the chosen file, so the user is
    // not asked for one.
    if (!m_pDocManager || !m_pDocManager->GetFirstDocTemplatePosition()) return;
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "All Files (*.*)|*.*||",
                    m_pMainWnd);
    if (dlg.DoModal() != IDOK) return;
    const CString path = dlg.GetPathName();
    // An empty path is dropped even after OK.
    if (!path.IsEmpty()) m_pDocManager->OpenDocumentFile(path);
}
