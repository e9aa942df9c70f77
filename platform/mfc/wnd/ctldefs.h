/*
 * Gives the control code the numbers it puts into window styles, sends as messages and receives in
 * notifications, and the structures that travel with some of them. Each macro stands in its own
 * #ifndef, so a definition already made, for instance by winmsg.h, wins. Many numbers have a
 * meaning only within one control class: 0x0465 is both UDM_SETRANGE and ACM_PLAY, and style bit
 * 0x40 is both BS_ICON and ES_AUTOVSCROLL. Code must therefore know the window's class before it
 * reads a style, message or code.
 */
#pragma once
// Styles, messages and notification codes of the basic controls, with
// their Windows values.
#include "mfc/wnd/winmsg.h"

#ifndef BS_PUSHBUTTON
// The button types up to BS_AUTORADIOBUTTON are numbers, not flags: this one is 0, and 0x9 shares
// a bit with BS_DEFPUSHBUTTON. Compare them after masking with BS_TYPEMASK.
#define BS_PUSHBUTTON 0x0L
#endif
#ifndef BS_DEFPUSHBUTTON
#define BS_DEFPUSHBUTTON 0x1L
#endif
#ifndef BS_CHECKBOX
#define BS_CHECKBOX 0x2L
#endif
#ifndef BS_AUTOCHECKBOX
// In Windows the auto types change their own check state on a click; the plain ones leave that to
// the parent.
#define BS_AUTOCHECKBOX 0x3L
#endif
#ifndef BS_RADIOBUTTON
#define BS_RADIOBUTTON 0x4L
#endif
#ifndef BS_3STATE
#define BS_3STATE 0x5L
#endif
#ifndef BS_AUTO3STATE
#define BS_AUTO3STATE 0x6L
#endif
#ifndef BS_GROUPBOX
#define BS_GROUPBOX 0x7L
#endif
#ifndef BS_AUTORADIOBUTTON
#define BS_AUTORADIOBUTTON 0x9L
#endif
#ifndef BS_TYPEMASK
// A style of 0x1003 masks to 0x3, an automatic check box, with BS_PUSHLIKE left as a separate
// flag.
#define BS_TYPEMASK 0xFL
#endif
#ifndef BS_ICON
#define BS_ICON 0x40L
#endif
#ifndef BS_BITMAP
#define BS_BITMAP 0x80L
#endif
#ifndef BS_PUSHLIKE
#define BS_PUSHLIKE 0x1000L
#endif
#ifndef BS_MULTILINE
#define BS_MULTILINE 0x2000L
#endif
#ifndef SS_LEFT
#define SS_LEFT 0x0L
#endif
#ifndef SS_CENTER
#define SS_CENTER 0x1L
#endif
#ifndef SS_RIGHT
#define SS_RIGHT 0x2L
#endif
#ifndef SS_ICON
#define SS_ICON 0x3L
#endif
#ifndef SS_BITMAP
#define SS_BITMAP 0xEL
#endif
#ifndef SS_ETCHEDFRAME
#define SS_ETCHEDFRAME 0x12L
#endif
#ifndef SS_TYPEMASK
// Five bits are needed: SS_ETCHEDFRAME, 0x12, masked with 0xF would give 0x2 and pass for
// SS_RIGHT.
#define SS_TYPEMASK 0x1FL
#endif
#ifndef SS_NOPREFIX
#define SS_NOPREFIX 0x80L
#endif
#ifndef SS_NOTIFY
// Without this style a static control in Windows does not send STN_CLICKED.
#define SS_NOTIFY 0x100L
#endif
#ifndef SS_SUNKEN
#define SS_SUNKEN 0x1000L
#endif
#ifndef ES_MULTILINE
#define ES_MULTILINE 0x4L
#endif
#ifndef ES_UPPERCASE
#define ES_UPPERCASE 0x8L
#endif
#ifndef ES_PASSWORD
#define ES_PASSWORD 0x20L
#endif
#ifndef ES_AUTOVSCROLL
#define ES_AUTOVSCROLL 0x40L
#endif
#ifndef ES_AUTOHSCROLL
#define ES_AUTOHSCROLL 0x80L
#endif
#ifndef ES_READONLY
#define ES_READONLY 0x800L
#endif
#ifndef ES_WANTRETURN
#define ES_WANTRETURN 0x1000L
#endif
#ifndef ES_NUMBER
#define ES_NUMBER 0x2000L
#endif
#ifndef CBS_DROPDOWN
#define CBS_DROPDOWN 0x2L
#endif
#ifndef CBS_DROPDOWNLIST
// Contains the bit of CBS_DROPDOWN, so testing for 0x2 matches both kinds; only comparing the low
// two bits with 0x3 tells them apart.
#define CBS_DROPDOWNLIST 0x3L
#endif
#ifndef CBS_SORT
#define CBS_SORT 0x100L
#endif
#ifndef CBS_UPPERCASE
#define CBS_UPPERCASE 0x2000L
#endif
#ifndef LBS_NOTIFY
#define LBS_NOTIFY 0x1L
#endif
#ifndef LBS_SORT
#define LBS_SORT 0x2L
#endif
#ifndef LBS_MULTIPLESEL
#define LBS_MULTIPLESEL 0x8L
#endif
#ifndef LBS_EXTENDEDSEL
#define LBS_EXTENDEDSEL 0x0800L
#endif
#ifndef ACS_CENTER
#define ACS_CENTER 0x1L
#endif
#ifndef ACS_TRANSPARENT
#define ACS_TRANSPARENT 0x2L
#endif
#ifndef ACS_AUTOPLAY
#define ACS_AUTOPLAY 0x4L
#endif
#ifndef UDS_SETBUDDYINT
#define UDS_SETBUDDYINT 0x2L
#endif
#ifndef UDS_ALIGNRIGHT
#define UDS_ALIGNRIGHT 0x4L
#endif
#ifndef UDS_AUTOBUDDY
// Windows takes the previous window in z-order as the buddy, so the order in which the controls
// are created matters.
#define UDS_AUTOBUDDY 0x10L
#endif
#ifndef UDS_ARROWKEYS
#define UDS_ARROWKEYS 0x20L
#endif
#ifndef MCS_NOTODAYCIRCLE
#define MCS_NOTODAYCIRCLE 0x8L
#endif
#ifndef MCS_NOTODAY
#define MCS_NOTODAY 0x10L
#endif
#ifndef DS_SETFONT
// In a dialog template this bit also tells that font data follows the header.
#define DS_SETFONT 0x40L
#endif
#ifndef DS_MODALFRAME
#define DS_MODALFRAME 0x80L
#endif
#ifndef DS_CENTER
#define DS_CENTER 0x800L
#endif
// Button messages and states.
#ifndef BM_GETCHECK
#define BM_GETCHECK 0x00F0U
#endif
#ifndef BM_SETCHECK
#define BM_SETCHECK 0x00F1U
#endif
#ifndef BM_GETSTATE
#define BM_GETSTATE 0x00F2U
#endif
#ifndef BM_SETSTYLE
#define BM_SETSTYLE 0x00F4U
#endif
#ifndef BM_CLICK
// Acts as a user's click, so the parent is notified, unlike with BM_SETCHECK.
#define BM_CLICK 0x00F5U
#endif
#ifndef BM_SETIMAGE
#define BM_SETIMAGE 0x00F7U
#endif
#ifndef BST_UNCHECKED
#define BST_UNCHECKED 0x0
#endif
#ifndef BST_CHECKED
#define BST_CHECKED 0x1
#endif
#ifndef BST_INDETERMINATE
// Not zero either, so a test for "checked" must compare with BST_CHECKED.
#define BST_INDETERMINATE 0x2
#endif
#ifndef IMAGE_BITMAP
#define IMAGE_BITMAP 0
#endif
#ifndef IMAGE_ICON
#define IMAGE_ICON 1
#endif
#ifndef STM_SETICON
#define STM_SETICON 0x0170U
#endif
#ifndef STM_SETIMAGE
#define STM_SETIMAGE 0x0172U
#endif
// Edit messages.
#ifndef EM_GETSEL
#define EM_GETSEL 0x00B0U
#endif
#ifndef EM_SETSEL
// A start of 0 with an end of -1 selects everything; a start of -1 removes the selection.
#define EM_SETSEL 0x00B1U
#endif
#ifndef EM_GETLINECOUNT
#define EM_GETLINECOUNT 0x00BAU
#endif
#ifndef EM_LIMITTEXT
#define EM_LIMITTEXT 0x00C5U
#endif
#ifndef EM_REPLACESEL
#define EM_REPLACESEL 0x00C2U
#endif
#ifndef EM_SETREADONLY
#define EM_SETREADONLY 0x00CFU
#endif
#ifndef EM_GETLIMITTEXT
#define EM_GETLIMITTEXT 0x00D5U
#endif
#ifndef EM_SETLIMITTEXT
// The same number as EM_LIMITTEXT, so one switch cannot have a case for each.
#define EM_SETLIMITTEXT 0x00C5U
#endif
// Combo box messages.
#ifndef CB_GETEDITSEL
#define CB_GETEDITSEL 0x0140U
#endif
#ifndef CB_LIMITTEXT
#define CB_LIMITTEXT 0x0141U
#endif
#ifndef CB_SETEDITSEL
#define CB_SETEDITSEL 0x0142U
#endif
#ifndef CB_ADDSTRING
#define CB_ADDSTRING 0x0143U
#endif
#ifndef CB_DELETESTRING
#define CB_DELETESTRING 0x0144U
#endif
#ifndef CB_GETCOUNT
#define CB_GETCOUNT 0x0146U
#endif
#ifndef CB_GETCURSEL
#define CB_GETCURSEL 0x0147U
#endif
#ifndef CB_GETLBTEXT
// The message carries no buffer size: the caller asks CB_GETLBTEXTLEN first and adds one byte for
// the terminator.
#define CB_GETLBTEXT 0x0148U
#endif
#ifndef CB_GETLBTEXTLEN
#define CB_GETLBTEXTLEN 0x0149U
#endif
#ifndef CB_INSERTSTRING
// Puts the text at the given index, or at the end for -1, without sorting even under CBS_SORT;
// CB_ADDSTRING does sort.
#define CB_INSERTSTRING 0x014AU
#endif
#ifndef CB_RESETCONTENT
#define CB_RESETCONTENT 0x014BU
#endif
#ifndef CB_FINDSTRING
#define CB_FINDSTRING 0x014CU
#endif
#ifndef CB_SELECTSTRING
#define CB_SELECTSTRING 0x014DU
#endif
#ifndef CB_SETCURSEL
// An index of -1 clears the selection, and the CB_ERR returned then is no failure.
#define CB_SETCURSEL 0x014EU
#endif
#ifndef CB_SHOWDROPDOWN
#define CB_SHOWDROPDOWN 0x014FU
#endif
#ifndef CB_GETITEMDATA
#define CB_GETITEMDATA 0x0150U
#endif
#ifndef CB_SETITEMDATA
#define CB_SETITEMDATA 0x0151U
#endif
#ifndef CB_FINDSTRINGEXACT
// Matches the whole text, where CB_FINDSTRING is content with a prefix; both ignore case.
#define CB_FINDSTRINGEXACT 0x0158U
#endif
#ifndef CB_GETDROPPEDSTATE
#define CB_GETDROPPEDSTATE 0x0157U
#endif
#ifndef CB_ERR
#define CB_ERR -1
#endif
#ifndef CB_ERRSPACE
#define CB_ERRSPACE -2
#endif
// List box messages.
#ifndef LB_ADDSTRING
#define LB_ADDSTRING 0x0180U
#endif
#ifndef LB_INSERTSTRING
#define LB_INSERTSTRING 0x0181U
#endif
#ifndef LB_DELETESTRING
#define LB_DELETESTRING 0x0182U
#endif
#ifndef LB_RESETCONTENT
#define LB_RESETCONTENT 0x0184U
#endif
#ifndef LB_SETSEL
// For multiple-selection lists only, where an index of -1 means all items; single-selection lists
// use LB_SETCURSEL.
#define LB_SETSEL 0x0185U
#endif
#ifndef LB_SETCURSEL
#define LB_SETCURSEL 0x0186U
#endif
#ifndef LB_GETSEL
#define LB_GETSEL 0x0187U
#endif
#ifndef LB_GETCURSEL
#define LB_GETCURSEL 0x0188U
#endif
#ifndef LB_GETTEXT
#define LB_GETTEXT 0x0189U
#endif
#ifndef LB_GETTEXTLEN
#define LB_GETTEXTLEN 0x018AU
#endif
#ifndef LB_GETCOUNT
#define LB_GETCOUNT 0x018BU
#endif
#ifndef LB_SELECTSTRING
#define LB_SELECTSTRING 0x018CU
#endif
#ifndef LB_GETSELCOUNT
#define LB_GETSELCOUNT 0x0190U
#endif
#ifndef LB_GETSELITEMS
#define LB_GETSELITEMS 0x0191U
#endif
#ifndef LB_SETTOPINDEX
#define LB_SETTOPINDEX 0x0197U
#endif
#ifndef LB_GETITEMDATA
#define LB_GETITEMDATA 0x0199U
#endif
#ifndef LB_SETITEMDATA
#define LB_SETITEMDATA 0x019AU
#endif
#ifndef LB_FINDSTRING
#define LB_FINDSTRING 0x018FU
#endif
#ifndef LB_FINDSTRINGEXACT
#define LB_FINDSTRINGEXACT 0x01A2U
#endif
#ifndef LB_ERR
#define LB_ERR -1
#endif
// Progress, up-down, month calendar, animation, rich edit.
#ifndef PBM_SETRANGE
#define PBM_SETRANGE 0x0401U
#endif
#ifndef PBM_SETPOS
#define PBM_SETPOS 0x0402U
#endif
#ifndef PBM_DELTAPOS
#define PBM_DELTAPOS 0x0403U
#endif
#ifndef PBM_SETSTEP
#define PBM_SETSTEP 0x0404U
#endif
#ifndef PBM_STEPIT
#define PBM_STEPIT 0x0405U
#endif
#ifndef PBM_SETRANGE32
// Takes full int limits, where PBM_SETRANGE packs two 16-bit ones into one lParam.
#define PBM_SETRANGE32 0x0406U
#endif
#ifndef PBM_GETRANGE
#define PBM_GETRANGE 0x0407U
#endif
#ifndef PBM_GETPOS
#define PBM_GETPOS 0x0408U
#endif
#ifndef UDM_SETRANGE
// Packs the maximum into the low word and the minimum into the high word, both as 16-bit values.
#define UDM_SETRANGE 0x0465U
#endif
#ifndef UDM_GETRANGE
#define UDM_GETRANGE 0x0466U
#endif
#ifndef UDM_SETPOS
#define UDM_SETPOS 0x0467U
#endif
#ifndef UDM_GETPOS
#define UDM_GETPOS 0x0468U
#endif
#ifndef UDM_SETBUDDY
#define UDM_SETBUDDY 0x0469U
#endif
#ifndef UDM_GETBUDDY
#define UDM_GETBUDDY 0x046AU
#endif
#ifndef UDM_SETRANGE32
#define UDM_SETRANGE32 0x046FU
#endif
#ifndef UDM_GETRANGE32
#define UDM_GETRANGE32 0x0470U
#endif
#ifndef UDM_SETPOS32
#define UDM_SETPOS32 0x0471U
#endif
#ifndef UDM_GETPOS32
#define UDM_GETPOS32 0x0472U
#endif
#ifndef MCM_GETCURSEL
#define MCM_GETCURSEL 0x1001U
#endif
#ifndef MCM_SETCURSEL
#define MCM_SETCURSEL 0x1002U
#endif
#ifndef MCM_SETCOLOR
#define MCM_SETCOLOR 0x100AU
#endif
#ifndef MCSC_BACKGROUND
// The MCSC numbers choose which part of the calendar MCM_SETCOLOR paints.
#define MCSC_BACKGROUND 0
#endif
#ifndef MCSC_TEXT
#define MCSC_TEXT 1
#endif
#ifndef MCSC_TITLEBK
#define MCSC_TITLEBK 2
#endif
#ifndef MCSC_TITLETEXT
#define MCSC_TITLETEXT 3
#endif
#ifndef ACM_OPENA
#define ACM_OPENA 0x0464U
#endif
#ifndef ACM_PLAY
#define ACM_PLAY 0x0465U
#endif
#ifndef ACM_STOP
#define ACM_STOP 0x0466U
#endif
#ifndef EM_SETBKGNDCOLOR
#define EM_SETBKGNDCOLOR 0x0443U
#endif
#ifndef EM_SETCHARFORMAT
#define EM_SETCHARFORMAT 0x0444U
#endif
#ifndef EM_SETEVENTMASK
#define EM_SETEVENTMASK 0x0445U
#endif
#ifndef EM_GETEVENTMASK
#define EM_GETEVENTMASK 0x043BU
#endif
#ifndef EM_EXLIMITTEXT
// The limit travels in lParam here, but in wParam for EM_LIMITTEXT.
#define EM_EXLIMITTEXT 0x0435U
#endif
#ifndef ENM_CHANGE
// A rich edit control sends EN_CHANGE only after EM_SETEVENTMASK has set this bit.
#define ENM_CHANGE 0x00000001L
#endif
#ifndef SCF_DEFAULT
#define SCF_DEFAULT 0x0000
#endif
#ifndef SCF_SELECTION
#define SCF_SELECTION 0x0001
#endif
#ifndef SCF_ALL
#define SCF_ALL 0x0004
#endif
#ifndef CFM_BOLD
// The CFM bits say which attributes a format speaks of, the CFE bits their values. Mask 0x5 with
// effects 0x1 sets bold, clears underline and leaves italic alone.
#define CFM_BOLD 0x00000001L
#endif
#ifndef CFM_ITALIC
#define CFM_ITALIC 0x00000002L
#endif
#ifndef CFM_UNDERLINE
#define CFM_UNDERLINE 0x00000004L
#endif
#ifndef CFM_COLOR
#define CFM_COLOR 0x40000000L
#endif
#ifndef CFE_BOLD
#define CFE_BOLD 0x0001L
#endif
#ifndef CFE_ITALIC
#define CFE_ITALIC 0x0002L
#endif
#ifndef CFE_UNDERLINE
#define CFE_UNDERLINE 0x0004L
#endif
#ifndef CFE_AUTOCOLOR
// Shares its bit with CFM_COLOR: with both set, the system's text colour applies and crTextColor
// is ignored.
#define CFE_AUTOCOLOR 0x40000000L
#endif
// Notification codes (WM_COMMAND's high word, WM_NOTIFY's code).
#ifndef BN_DOUBLECLICKED
#define BN_DOUBLECLICKED 5
#endif
#ifndef EN_MAXTEXT
#define EN_MAXTEXT 0x0501
#endif
#ifndef CBN_DBLCLK
#define CBN_DBLCLK 2
#endif
#ifndef CBN_SETFOCUS
#define CBN_SETFOCUS 3
#endif
#ifndef CBN_KILLFOCUS
#define CBN_KILLFOCUS 4
#endif
#ifndef CBN_EDITCHANGE
#define CBN_EDITCHANGE 5
#endif
#ifndef CBN_EDITUPDATE
// Comes before the changed text is shown, CBN_EDITCHANGE after it.
#define CBN_EDITUPDATE 6
#endif
#ifndef CBN_DROPDOWN
#define CBN_DROPDOWN 7
#endif
#ifndef CBN_CLOSEUP
#define CBN_CLOSEUP 8
#endif
#ifndef LBN_SELCHANGE
#define LBN_SELCHANGE 1
#endif
#ifndef LBN_DBLCLK
#define LBN_DBLCLK 2
#endif
#ifndef STN_CLICKED
#define STN_CLICKED 0
#endif
#ifndef UDN_DELTAPOS
// The WM_NOTIFY codes here are negative, which keeps them apart from the small WM_COMMAND codes.
#define UDN_DELTAPOS -722
#endif
#ifndef MCN_SELCHANGE
#define MCN_SELCHANGE -749
#endif
#ifndef MCN_SELECT
// Sent for the user's own pick only; MCN_SELCHANGE also comes when the selection moves for other
// reasons, such as a change of month.
#define MCN_SELECT -746
#endif
#ifndef NM_SETFOCUS
#define NM_SETFOCUS -7
#endif
#ifndef NM_KILLFOCUS
#define NM_KILLFOCUS -8
#endif
#ifndef SB_THUMBPOSITION
#define SB_THUMBPOSITION 4
#endif
#ifndef SB_ENDSCROLL
#define SB_ENDSCROLL 8
#endif

// The header must stay the first member, because the receiver gets an NMHDR pointer and casts it
// to this type once it knows the code.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    // The change proposed but not yet applied to iPos; in Windows a nonzero answer from the parent
    // prevents it.
    int iDelta;
};
typedef NMUPDOWN* LPNMUPDOWN;

struct NMSELCHANGE {
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
};
typedef NMSELCHANGE NMSELECT;

// The sender fills in cbSize with the structure's size, and only fields named by dwMask count.
struct CHARFORMATA {
    UINT cbSize;
    DWORD dwMask;
    DWORD dwEffects;
    // In twips, 20 to a point: a 10-point font is 200.
    LONG yHeight;
    LONG yOffset;
    COLORREF crTextColor;
    BYTE bCharSet;
    BYTE bPitchAndFamily;
    // Room for 31 characters and the terminator.
    char szFaceName[32];
};
typedef CHARFORMATA CHARFORMAT;
