#pragma once
// casgrid::CASStyleSheet (worksheet style sheet): the worksheet's "Format
// Cell(s)" (or "Style") sheet over the grid kit's style sheet. It shows
// exactly five pages: the kit's font, colour and border pages, then its own
// alignment page (the kit's, with "Allow Enter" hidden after the kit's
// set-up) and format page (the grid's format names without the user formats;
// Precision enabled only while "Scientific", "Fixed", "Comma" or "Percent" is
// chosen). The kit's own alignment and format pages are made but not shown.
//
// asstyle holds the format page's rules as plain calls.
#include <string>
#include <vector>

#include "grid/view/gxstylesheet.h"
#include "worksheet/asgrid.h"

namespace asstyle {

inline constexpr int kallowenter = 51107;   // "Allow Enter" of the alignment page
inline constexpr int kformatlist = 51084;   // the format page's list
inline constexpr int kprecision = 51086;    // the format page's "Precision"
inline constexpr int kformatnames = 20066;  // the grid's format names, one a line

// The names of string kformatnames without any that contains "User", in
// their order, into out; their count (0 when the string is missing).
int formatnames(std::vector<std::string>& out);
// 1 when the format of that name takes a precision ("Scientific",
// "Fixed", "Comma", "Percent"), else 0.
int takesprecision(const char* name) noexcept;

}  // namespace asstyle

class casgrid::CASStyleSheet : public CGXStyleSheet {
public:
    // caption "Format Cell(s)" or "Style"; first_page as the kit's.
    CASStyleSheet(LPCSTR caption, CGXStylesMap& styles, CWnd* parent = nullptr, UINT first_page = 0);

    // Font, colour and border of the kit, then the two pages below.
    void CreatePages() override;

    class CASAlignmentPage : public CGXAlignmentPage {
    public:
        BOOL OnInitDialog() override;
    };
    class CASFormatPage : public CGXFormatPage {
    public:
        BOOL OnInitDialog() override;

    protected:
        void OnSelChangeFormat() override;
    };

    CASAlignmentPage m_CASAlignmentPage;
    CASFormatPage m_CASFormatPage;
};
