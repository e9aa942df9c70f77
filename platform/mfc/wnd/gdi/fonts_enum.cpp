// Font enumeration: the installed families plus the Windows names that
// are substituted at start-up, so the names the program offers exist.
#include <QFontDatabase>
#include <QFontMetrics>

#include <cstring>
#include <map>
#include <string>

#include "mfc/base/textcodec.h"
#include "mfc/wnd/gdibridge.h"
#include "mfc/wnd/qtbridge.h"

namespace {

// The names the platform maps onto installed families (see platform_start).
const char* const kSubstituted[] = {"Arial",         "Courier New",    "Microsoft Sans Serif",
                                    "MS Sans Serif", "MS Shell Dlg",   "Segoe UI",
                                    "Tahoma",        "Times New Roman"};

// Folds ASCII letters only and leaves other bytes as they are, so the result does not depend on
// the locale.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

// Collects the names in a sorted map, then calls proc with a LOGFONT and metrics for each match.
// An empty or missing face name matches all of them. The result is proc's last answer, or 1 if
// nothing matched.
int EnumFontFamiliesExA(HDC, const LOGFONTA* font, FONTENUMPROCA proc, LPARAM data, DWORD) {
    if (!proc) return 0;
    // Sorted, each name once (ignoring case).
    std::map<std::string, std::string> names;
    for (const QString& f : QFontDatabase::families()) {
        std::string n = mx::from_qstring(f);
        // Longer names would not fit lfFaceName with their terminator; the copies below rely on
        // this limit.
        if (n.size() < LF_FACESIZE) names.emplace(lower(n), n);
    }
    // emplace keeps an existing entry, so an installed family's own spelling wins over the
    // substituted one.
    for (const char* n : kSubstituted) names.emplace(lower(n), n);
    std::string wanted;
    // strnlen guards against a face name that fills the array without a terminator.
    if (font) wanted = lower(std::string(font->lfFaceName, strnlen(font->lfFaceName, LF_FACESIZE)));
    int answer = 1;
    for (const auto& [key, name] : names) {
        if (!wanted.empty() && key != wanted) continue;
        ENUMLOGFONTEXA lf{};
        lf.elfLogFont = mx::default_logfont();
        std::memcpy(lf.elfLogFont.lfFaceName, name.c_str(), name.size() + 1);
        std::memcpy(lf.elfFullName, name.c_str(), name.size() + 1);
        // Eight bytes are the seven letters and the terminator.
        std::memcpy(lf.elfStyle, "Regular", 8);
        std::memcpy(lf.elfScript, "Western", 8);
        QFont q = mx::qfont(lf.elfLogFont);
        QFontMetrics fm(q);
        NEWTEXTMETRICEXA tm{};
        tm.ntmTm.tmHeight = fm.height();
        tm.ntmTm.tmAscent = fm.ascent();
        tm.ntmTm.tmDescent = fm.descent();
        tm.ntmTm.tmAveCharWidth = fm.averageCharWidth();
        tm.ntmTm.tmMaxCharWidth = fm.maxWidth();
        tm.ntmTm.tmWeight = FW_NORMAL;
        tm.ntmTm.tmCharSet = ANSI_CHARSET;
        lf.elfLogFont.lfCharSet = ANSI_CHARSET;
        bool fixed = QFontDatabase::isFixedPitch(mx::to_qstring(name));
        lf.elfLogFont.lfPitchAndFamily = static_cast<BYTE>(fixed ? FIXED_PITCH : VARIABLE_PITCH);
        // The low bit has the opposite sense to FIXED_PITCH: here 1 means variable pitch.
        tm.ntmTm.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 1) | TRUETYPE_FONTTYPE);
        // Both structures live on the stack of this loop step, so proc must copy what it wants to
        // keep.
        answer = proc(&lf.elfLogFont, &tm.ntmTm, TRUETYPE_FONTTYPE, data);
        // A zero from proc stops the enumeration and becomes the result.
        if (!answer) break;
    }
    return answer;
}
