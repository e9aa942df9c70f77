/*
 * Gives ported code the Windows vocabulary it compiles against: fixed-width scalars, typed
 * handles, plain structures and numeric constants. The constants are macros grouped by the calls
 * that take or return them, and some groups share numbers, so a value has meaning only beside its
 * call. The structures carry no constructors or defaults; whoever declares one must fill it in.
 * Nothing here holds state or runs by itself apart from the small packing and unpacking macros.
 */
#pragma once
// The Windows types, handles, structures and constants that the libraries and
// the client use, with Windows' widths and numeric values (values are printed,
// stored in files and compared, so they must not drift).
#include <cstddef>
#include <cstdint>

// ---- scalar types -------------------------------------------------------
typedef int BOOL;
typedef unsigned char BYTE;
typedef std::uint16_t WORD;
// DWORD and LONG are built on fixed 32-bit types because plain long has 64 bits on 64-bit Linux,
// which would change structure layouts and wrap-around.
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef unsigned int UINT;
typedef int INT;
typedef char CHAR;
// TCHAR is plain char, so the LPTSTR and LPSTR families are the same types and text is counted in
// bytes.
typedef char TCHAR;
typedef std::int16_t SHORT;
typedef std::uint16_t USHORT;
typedef std::int64_t LONGLONG;
typedef std::uint64_t ULONGLONG;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
// Both message parameters are as wide as a pointer, so an address passes through them whole;
// WPARAM is unsigned and LPARAM signed.
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
// Signed on purpose: a failure code has its top bit set and therefore compares below zero.
typedef LONG HRESULT;
typedef LONG LSTATUS;
typedef DWORD COLORREF;
typedef DWORD LCID;
typedef DWORD LCTYPE;
typedef WORD ATOM;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef BOOL* PBOOL;
typedef LONG* PLONG;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// ---- handles ------------------------------------------------------------
// Handles are distinct pointer types that hold a 31-bit id; they are never
// dereferenced. A handle survives a round trip through a 32-bit long.
// MX_DECLARE_HANDLE(H) makes the handle type H and the struct mx_handle_H it
// points to: mx_handle_HWND, mx_handle_HDC, mx_handle_HINSTANCE, mx_handle_HKEY,
// mx_handle_HTREEITEM, mx_handle_HIMAGELIST, mx_handle_HMENU, mx_handle_HICON,
// mx_handle_HCURSOR, mx_handle_HFONT, mx_handle_HBITMAP, mx_handle_HBRUSH,
// mx_handle_HPEN, mx_handle_HRGN.
#define MX_DECLARE_HANDLE(name) \
    struct mx_handle_##name {   \
        int unused;             \
    };                          \
    typedef struct mx_handle_##name* name
// Each line yields its own pointer type, so passing an HDC where an HWND is expected does not
// compile.
MX_DECLARE_HANDLE(HWND);
MX_DECLARE_HANDLE(HDC);
MX_DECLARE_HANDLE(HINSTANCE);
MX_DECLARE_HANDLE(HKEY);
MX_DECLARE_HANDLE(HTREEITEM);
MX_DECLARE_HANDLE(HIMAGELIST);
MX_DECLARE_HANDLE(HMENU);
MX_DECLARE_HANDLE(HICON);
MX_DECLARE_HANDLE(HCURSOR);
MX_DECLARE_HANDLE(HFONT);
MX_DECLARE_HANDLE(HBITMAP);
MX_DECLARE_HANDLE(HBRUSH);
MX_DECLARE_HANDLE(HPEN);
MX_DECLARE_HANDLE(HRGN);
#undef MX_DECLARE_HANDLE
// Being void*, HANDLE accepts any typed handle without a cast, while the way back needs one.
typedef void* HANDLE;
typedef HANDLE HGLOBAL;
typedef HINSTANCE HMODULE;
typedef HKEY* PHKEY;
typedef HANDLE* LPHANDLE;
// Declared without parameters; cast it to the function's real signature before calling.
typedef INT_PTR (*FARPROC)();

// All bits set, so a test for null does not catch it.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

// ---- geometry and colour -----------------------------------------------
struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
// By Windows convention right and bottom lie just outside the area, so the width is right - left:
// 10 to 30 covers 20 pixels.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef POINT* LPPOINT;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// Red sits in the lowest byte: RGB(255, 128, 0) is 0x000080FF, not the 0xFF8000 of web notation.
// Each part is cut to a byte, so 256 becomes 0.
#define RGB(r, g, b)                                                                               \
    (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                           (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(rgb) (static_cast<BYTE>(rgb))
#define GetGValue(rgb) (static_cast<BYTE>(static_cast<WORD>(rgb) >> 8))
#define GetBValue(rgb) (static_cast<BYTE>((rgb) >> 16))
// The result is unsigned: a packed coordinate of -1 comes out as 65535 and must be cast to SHORT
// to get its sign back.
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
// a becomes the low half and b the high half: MAKELONG(1, 2) is 0x00020001. A b of 0x8000 or more
// makes the result negative.
#define MAKELONG(a, b)                                                         \
    (static_cast<LONG>(static_cast<WORD>(static_cast<DWORD_PTR>(a) & 0xffff) | \
                       (static_cast<DWORD>(static_cast<WORD>(static_cast<DWORD_PTR>(b) & 0xffff)) << 16)))

// ---- time ---------------------------------------------------------------
struct SYSTEMTIME {
    WORD wYear;
    // Counts from 1 for January, unlike tm_mon of the C library, which starts at 0.
    WORD wMonth;
    WORD wDayOfWeek;  // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;
// 100-nanosecond intervals since 1601-01-01 (UTC).
struct FILETIME {
    // The full time is (high << 32) | low, and one second is 10,000,000 units. Combine the halves
    // by shifting: the structure is aligned for 32-bit members only, so it should not be read
    // through a 64-bit pointer.
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
typedef FILETIME* LPFILETIME;
// 2.25 is 1900-01-01 06:00. Before the epoch the fraction still runs forward: -1.25 is 1899-12-29
// 06:00.
typedef double DATE;  // OLE date: days since 1899-12-30, fraction = time of day

// ---- files --------------------------------------------------------------
#define MAX_PATH 260

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
// Stands for "no other attribute" and has meaning only when used alone.
#define FILE_ATTRIBUTE_NORMAL 0x00000080
// Has every bit set, FILE_ATTRIBUTE_DIRECTORY included, so compare with it before testing single
// attributes.
#define INVALID_FILE_ATTRIBUTES (static_cast<DWORD>(0xFFFFFFFF))

#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    // The high half comes first here, the reverse of FILETIME. The size is (high << 32) | low;
    // high 1 with low 0 means 4 GiB.
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    // The terminator counts, which leaves 259 bytes for the name.
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// ---- processes and waits -----------------------------------------------
struct STARTUPINFOA {
    // Under the Windows contract the caller stores the size of the structure here before the call.
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput, hStdOutput, hStdError;
};
typedef STARTUPINFOA* LPSTARTUPINFOA;
typedef STARTUPINFOA STARTUPINFO;
// Under the Windows contract both handles belong to the caller, who closes each one; the two ids
// need no release.
struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;

// Same number as WAIT_FAILED: this one is a timeout passed in, the other a result coming out.
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000
#define WAIT_ABANDONED 0x00000080
#define WAIT_TIMEOUT 0x00000102
#define WAIT_FAILED 0xFFFFFFFF
// An exit code like any other: a process that really ends with 259 cannot be told from a running
// one by its code. ERROR_NO_MORE_ITEMS has the same number.
#define STILL_ACTIVE 259
#define NORMAL_PRIORITY_CLASS 0x00000020
#define CREATE_NO_WINDOW 0x08000000
#define CREATE_NEW_CONSOLE 0x00000010
#define DETACHED_PROCESS 0x00000008

// ---- error codes --------------------------------------------------------
#define ERROR_SUCCESS 0L
// The L suffix makes these codes long, wider than DWORD on 64-bit Linux, so cast them where the
// exact type matters, as in a printf argument.
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_ENVVAR_NOT_FOUND 203L
// The registry queries answer this for a buffer that is too small, not ERROR_INSUFFICIENT_BUFFER.
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_DIRECTORY 267L
#define ERROR_NOT_OWNER 288L
#define ERROR_TIMEOUT 1460L
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#define ERROR_INVALID_WINDOW_HANDLE 1400L

// ---- message boxes ------------------------------------------------------
#define MB_OK 0x00000000L
// The button sets are consecutive numbers, not bits: 3 is MB_YESNOCANCEL, not a mix of 1 and 2.
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
// 0x30 contains the bits of both MB_ICONHAND and MB_ICONQUESTION, so compare the masked value
// instead of testing a bit.
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_TOPMOST 0x00040000L
// The masks split a combined style: MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 is 0x134 and yields
// 0x4, 0x30 and 0x100.
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// ---- window messages the libraries send --------------------------------
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
// In Windows this length leaves out the terminator while the buffer size given to WM_GETTEXT
// includes it, so allocate one more.
#define WM_GETTEXTLENGTH 0x000E
// Numbers from here up are private to a window class; the tree-view messages below start at
// 0x1100.
#define WM_USER 0x0400
#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002

// ---- show commands ------------------------------------------------------
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
// Equal to SW_SHOWNORMAL, as SW_MAXIMIZE is to SW_SHOWMAXIMIZED; a switch that lists both names of
// a pair does not compile.
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// ---- shell open results -------------------------------------------------
#define SE_ERR_FNF 2
// 2, 3, 5 and 8 match the ERROR_ codes of the same meaning, so ShellExecuteA can pass them to
// SetLastError; 31 has no such partner above and is translated.
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// ---- special folders ----------------------------------------------------
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_INTERNET_CACHE 0x0020
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_SYSTEM 0x0025
#define CSIDL_PROFILE 0x0028
// Combined with a folder id, as in CSIDL_APPDATA | CSIDL_FLAG_CREATE = 0x801a; strip it before
// comparing the id.
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0
#define S_OK (static_cast<HRESULT>(0))
// A success code although it is not zero, so test the sign of an HRESULT rather than comparing
// with S_OK.
#define S_FALSE (static_cast<HRESULT>(1))
// The cast wraps the value to -2147467259, which is what a signed print shows.
#define E_FAIL (static_cast<HRESULT>(0x80004005))
// The low half, 0x57, is 87, the number of ERROR_INVALID_PARAMETER.
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057))

// ---- locale -------------------------------------------------------------
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_SDECIMAL 0x0000000E
#define LOCALE_STHOUSAND 0x0000000F
#define LOCALE_SCURRENCY 0x00000014
// Amounts of money have their own separators, which may differ from those for plain numbers.
#define LOCALE_SMONDECIMALSEP 0x00000016
#define LOCALE_SMONTHOUSANDSEP 0x00000017
#define LOCALE_SSHORTDATE 0x0000001F
#define LOCALE_SLONGDATE 0x00000020
#define LOCALE_STIMEFORMAT 0x00001003

// ---- registry -----------------------------------------------------------
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000000))))
// Passing through LONG extends the sign, giving 0xFFFFFFFF80000001 on a 64-bit system. The key
// thus survives a trip through a 32-bit signed value, and its high bits keep it apart from the
// 31-bit handle ids.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000001))))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000002))))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(0x80000003))))
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
// Includes KEY_QUERY_VALUE and KEY_ENUMERATE_SUB_KEYS. It shares bit 0x20000 with KEY_WRITE, so
// sam & KEY_WRITE is nonzero even for a read-only request; test KEY_SET_VALUE instead.
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F
#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002
typedef DWORD REGSAM;

// ---- clipboard and global memory ---------------------------------------
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
// Zero, so it cannot be tested as a bit; memory is fixed when GMEM_MOVEABLE is absent.
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// ---- tree-view control --------------------------------------------------
#define TV_FIRST 0x1100
// Messages are offsets from TV_FIRST, so TVM_GETITEMA is 0x110C. The names without the A are
// aliases, as text is always narrow here.
#define TVM_INSERTITEMA (TV_FIRST + 0)
#define TVM_INSERTITEM TVM_INSERTITEMA
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETINDENT (TV_FIRST + 6)
#define TVM_SETINDENT (TV_FIRST + 7)
#define TVM_GETIMAGELIST (TV_FIRST + 8)
#define TVM_SETIMAGELIST (TV_FIRST + 9)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETITEMA (TV_FIRST + 12)
#define TVM_GETITEM TVM_GETITEMA
#define TVM_SETITEMA (TV_FIRST + 13)
#define TVM_SETITEM TVM_SETITEMA
#define TVM_HITTEST (TV_FIRST + 17)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)
#define TVM_SETSCROLLTIME (TV_FIRST + 33)
#define TVM_GETSCROLLTIME (TV_FIRST + 34)

#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040

#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009

#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// Holds the bits of both TVE_COLLAPSE and TVE_EXPAND, so compare the two low bits as a number.
#define TVE_TOGGLE 0x0003
#define TVE_EXPANDPARTIAL 0x4000
#define TVE_COLLAPSERESET 0x8000

#define TVSIL_NORMAL 0
#define TVSIL_STATE 2

// The four markers sit at the top of the address range, with low halves 0xFFFF0000 to 0xFFFF0003,
// beyond any 31-bit item id.
#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD)))

#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
// Equals 0x46: icon, label or state icon. A hit on the indent, the button or the space to the
// right does not count, so test with & and not ==.
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200
#define TVHT_TORIGHT 0x0400
#define TVHT_TOLEFT 0x0800

struct TVITEMA {
    // TVIF_ bits naming the fields that take part; the others are ignored or left alone.
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    // Selects which bits of state count, so one flag can change without disturbing the rest.
    UINT stateMask;
    // When reading, the caller supplies this buffer and puts its size in cchTextMax; when writing,
    // it is a terminated text.
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
};
typedef TVITEMA TVITEM;
typedef TVITEMA* LPTVITEMA;
// A null hParent or TVI_ROOT makes a top-level item; hInsertAfter takes a sibling or one of
// TVI_FIRST, TVI_LAST and TVI_SORT.
struct TVINSERTSTRUCTA {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    TVITEMA item;
};
typedef TVINSERTSTRUCTA TVINSERTSTRUCT;
// The caller fills pt, in client coordinates; flags (TVHT_ bits) and hItem are the answer.
struct TVHITTESTINFO {
    POINT pt;
    UINT flags;
    HTREEITEM hItem;
};
