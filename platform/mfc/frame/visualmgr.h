#pragma once
// Visual managers: the program picks one of these classes as the look of
// its windows. Our widgets keep one look, so a manager only records which
// class and style were chosen; the program can read them back. The look a
// program chose is kept in its profile (CWinAppEx::GetInt/WriteInt of
// "ApplicationLook"), so the next run starts with it.
#include "mfc/wnd/afxwin.h"

// A look switch redraws the frame with its non-client parts too; our
// frames draw no non-client area of their own, so the flag changes nothing.
#ifndef RDW_FRAME
#define RDW_FRAME 0x0400
#endif

class CMFCVisualManager : public CObject {
    DECLARE_DYNCREATE(CMFCVisualManager)
public:
    CMFCVisualManager() = default;
    ~CMFCVisualManager() override = default;

    // Makes an instance of cls (a class derived from this one with dynamic
    // creation) the current manager; anything else is ignored.
    static void SetDefaultManager(const CRuntimeClass* cls);
    // The current manager (the plain one until a program sets another).
    static CMFCVisualManager* GetInstance();
    // Repaints every top-level window.
    static void RedrawAll();
    // Back to the plain manager (for tests).
    static void reset();
};

class CMFCVisualManagerOfficeXP : public CMFCVisualManager {
    DECLARE_DYNCREATE(CMFCVisualManagerOfficeXP)
};

class CMFCVisualManagerWindows : public CMFCVisualManagerOfficeXP {
    DECLARE_DYNCREATE(CMFCVisualManagerWindows)
public:
    static BOOL m_b3DTabsXPTheme;
};

class CMFCVisualManagerOffice2003 : public CMFCVisualManagerOfficeXP {
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2003)
};

class CMFCVisualManagerVS2005 : public CMFCVisualManagerOffice2003 {
    DECLARE_DYNCREATE(CMFCVisualManagerVS2005)
};

class CMFCVisualManagerVS2008 : public CMFCVisualManagerVS2005 {
    DECLARE_DYNCREATE(CMFCVisualManagerVS2008)
};

class CMFCVisualManagerOffice2007 : public CMFCVisualManagerOffice2003 {
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2007)
public:
    enum Style { Office2007_LunaBlue, Office2007_ObsidianBlack, Office2007_Aqua, Office2007_Silver };
    // The style the Office 2007 manager uses; stored for every instance.
    static BOOL SetStyle(Style style, LPCSTR dll_path = nullptr);
    static Style GetStyle() noexcept;
};

class CMFCVisualManagerWindows7 : public CMFCVisualManagerWindows {
    DECLARE_DYNCREATE(CMFCVisualManagerWindows7)
};
