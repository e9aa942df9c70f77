// The application's printer settings: movable DEVMODE and DEVNAMES blocks
// that every printer made afterwards reads.
#include <QPrinterInfo>

#include <cstring>
#include <string>

#include "mfc/wnd/print.h"
#include "mfc/wnd/printbridge.h"
#include "mfc/wnd/qtbridge.h"
#include "mfc/wnd/winapp.h"
#include "win32/ui.h"

namespace mx {
namespace {

// Keeps one pair of global memory blocks as the shared print settings and hands out the handles
// themselves, not copies. printer_defaults builds a block on demand when its handle has no size,
// so nothing is allocated until a caller asks. select_printer replaces either block with one from
// a caller and passes a real device name on as the default printer. default_orientation reads the
// current DEVMODE without creating one. The two CWinApp methods forward to these functions.
HGLOBAL g_devmode = nullptr;
HGLOBAL g_devnames = nullptr;

// The device the settings name: the default printer, else the PDF file.
std::string device_name() {
    // The name from default_printer() wins; Qt's own default is asked for just when that name is
    // empty but a printer exists.
    std::string name = default_printer();
    if (name.empty() && has_default_printer()) name = from_qstring(QPrinterInfo::defaultPrinterName());
    return name.empty() ? std::string("PDF") : name;
}

HGLOBAL make_devmode(const std::string& device) {
    // GHND gives a movable block filled with zeros. If it can't be locked, the handle is returned
    // unfilled.
    HGLOBAL h = GlobalAlloc(GHND, sizeof(DEVMODEA));
    auto* dm = static_cast<DEVMODEA*>(GlobalLock(h));
    if (!dm) return h;
    *dm = DEVMODEA{};
    // Copying one byte less than the field holds keeps the last byte zero, so a long name is cut
    // but still terminated: of 40 characters the first 31 fit the 32-byte field.
    std::strncpy(reinterpret_cast<char*>(dm->dmDeviceName), device.c_str(), sizeof(dm->dmDeviceName) - 1);
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
    GlobalUnlock(h);
    return h;
}

// Header, then the driver ("winspool"), device and output names.
HGLOBAL make_devnames(const std::string& device) {
    static const char kDriver[] = "winspool";
    static const char kOutput[] = "";
    const std::size_t head = sizeof(DEVNAMES);
    // The strings follow the header without gaps, each with its terminator. For the device "PDF"
    // the driver starts at 8, the device at 8 + 9 = 17 and the output at 17 + 4 = 21.
    const std::size_t size = head + sizeof kDriver + device.size() + 1 + sizeof kOutput;
    HGLOBAL h = GlobalAlloc(GHND, size);
    auto* base = static_cast<char*>(GlobalLock(h));
    if (!base) return h;
    auto* dn = reinterpret_cast<DEVNAMES*>(base);
    dn->wDriverOffset = static_cast<WORD>(head);
    dn->wDeviceOffset = static_cast<WORD>(head + sizeof kDriver);
    dn->wOutputOffset = static_cast<WORD>(dn->wDeviceOffset + device.size() + 1);
    dn->wDefault = DN_DEFAULTPRN;
    std::memcpy(base + dn->wDriverOffset, kDriver, sizeof kDriver);
    std::memcpy(base + dn->wDeviceOffset, device.c_str(), device.size() + 1);
    std::memcpy(base + dn->wOutputOffset, kOutput, sizeof kOutput);
    GlobalUnlock(h);
    return h;
}

// The device named in a DEVNAMES block ("" when it names none).
std::string named_device(HGLOBAL devnames) {
    const std::size_t size = GlobalSize(devnames);
    const auto* base = static_cast<const char*>(GlobalLock(devnames));
    std::string name;
    if (base && size > sizeof(DEVNAMES)) {
        const auto* dn = reinterpret_cast<const DEVNAMES*>(base);
        // The scan stops at the terminator or at the end of the block, so an offset past the end
        // or an unterminated name yields no read outside it.
        for (std::size_t i = dn->wDeviceOffset; i < size && base[i]; ++i) name += base[i];
    }
    if (base) GlobalUnlock(devnames);
    return name;
}

}  // namespace

void printer_defaults(HGLOBAL* devnames, HGLOBAL* devmode) {
    if (!GlobalSize(g_devmode) || !GlobalSize(g_devnames)) {
        const std::string device = device_name();
        if (!GlobalSize(g_devmode)) g_devmode = make_devmode(device);
        if (!GlobalSize(g_devnames)) g_devnames = make_devnames(device);
    }
    if (devnames) *devnames = g_devnames;
    if (devmode) *devmode = g_devmode;
}

void select_printer(HGLOBAL devnames, HGLOBAL devmode, bool free_old) {
    // Passing the handle already held changes nothing; without this test free_old would free the
    // very block that is then stored.
    if (devnames && devnames != g_devnames) {
        if (free_old && g_devnames) GlobalFree(g_devnames);
        g_devnames = devnames;
        const std::string device = named_device(devnames);
        // "PDF" stands for output to a file, so it must not be set as the default printer.
        if (!device.empty() && device != "PDF") set_default_printer(device);
    }
    if (devmode && devmode != g_devmode) {
        if (free_old && g_devmode) GlobalFree(g_devmode);
        g_devmode = devmode;
    }
}

int default_orientation() {
    // A missing or short block counts as portrait, and the size test comes before any DEVMODEA
    // field is read.
    if (GlobalSize(g_devmode) < sizeof(DEVMODEA)) return DMORIENT_PORTRAIT;
    const auto* dm = static_cast<const DEVMODEA*>(GlobalLock(g_devmode));
    int orientation = DMORIENT_PORTRAIT;
    if (dm && (dm->dmFields & DM_ORIENTATION) && dm->dmOrientation == DMORIENT_LANDSCAPE)
        orientation = DMORIENT_LANDSCAPE;
    if (dm) GlobalUnlock(g_devmode);
    return orientation;
}

}  // namespace mx

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLGA* pd) {
    if (!pd) return FALSE;
    mx::printer_defaults(&pd->hDevNames, &pd->hDevMode);
    return TRUE;
}

void CWinApp::SelectPrinter(HGLOBAL devnames, HGLOBAL devmode, BOOL free_old) {
    mx::select_printer(devnames, devmode, free_old != FALSE);
}
