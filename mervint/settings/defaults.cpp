// The 39 settings of the client, one row each, in registration order: each
// item links itself in at the head, so walks (lookups, the files, the
// settings dialog) meet them from row 39 back to row 1. Hidden rows (flag
// khidden) are read and written like the others but the settings dialog
// does not offer them. Nothing reads the bound variables directly: readers
// go through winifind and the type's accessor.
#include <cstdint>

#include "settings/cwinitypes.h"
#include "settings/defaults.h"

namespace {

// Builds the table of client settings as static objects. Each row ties a bound variable to a
// section, a key, a default text and flags, and some rows add a choice list, a dialog name or a
// number. The definitions run from top to bottom during static initialisation, which fixes the
// registration order. The names and lists are compile-time constants and the variables start
// zeroed, so both are ready before the first row is constructed.
constexpr unsigned H = cwini::khidden;
constexpr int T = kwinitext;

// Sections.
constexpr char kTxt[] = "TXT_Output";
constexpr char kChart[] = "Chart_Viewer";
constexpr char kSheet[] = "Output_sheet";
constexpr char kReport[] = "Report_Viewer";
constexpr char kStart[] = "On_Merovanix_Start_Up";
constexpr char kConn[] = "Connections";
constexpr char kMasters[] = "ZANT_Masters";
// Both separator rows share this section; their keys "Blank" and "Blank1" tell them apart.
constexpr const char* kSep = kwiniseparator;

// Choice lists.
constexpr char kList1[] = "TXT (Cos in rows & Date in cols)=OSC|TXT (Cos & Date in rows)=DX";
// In a name=value list the row's default is the value, not the name: "1" on row 3 means Columns.
constexpr char kList3[] = "Columns=1|Rows=0";
// A list without "=" has no separate value, so the row's default is the entry text itself, here
// "2".
constexpr char kList5[] = "2|3|4|5|6|7|8|9|10|11|12|13|14|15";
constexpr char kList19[] = "BSE|NSE";
constexpr char kList20[] = "Rs. Crore|Rs. Million|Mln. UK pound|Mln. US dollar|Mln. Euro|Bln. Yen";
constexpr char kList23[] = "None=0|Save & Load=1|Save=2|Load=3";
// Differs from the list of row 23 only in the name for 0, which is "Default" here and "None"
// there.
constexpr char kList24[] = "Default=0|Save & Load=1|Save=2|Load=3";
constexpr char kList28[] = "5|6|7|8|9|10";
constexpr char kList34[] = "Live=0|Beta=1|Development=2|Web Test=3";
constexpr char kList35[] = "10|20|30|40|50|60";
// Seconds for the connection timeout, while the list below counts minutes. That one has the same
// entries as the list of row 28 but stays separate, since row 28 counts seconds.
constexpr char kList36[] = "5|6|7|8|9|10";

// The bound variables, one per row.
char txtformat[T];
// Colours are written by cwinicr through the pointer given to the row, so the variable must be a
// full COLORREF.
COLORREF backcolor;
char seriesin[T];
char charttype[T];
char decimalscale[T];
COLORREF fontcolor2;
COLORREF fontcolor1;
std::int32_t fontsize;
char fontname[T];
std::int32_t showabbrevtype;
char dateformat[T];
char defdateval[T];
char blank[T];
std::int32_t maximizewindow;
char defaultsettoload[T];
char reportingformat[T];
char blank1[T];
char textdir[T];
char exchange[T];
char currency[T];
std::int32_t printreportincolor;
char reportcharttemplate[T];
char queryselections[T];
char querydateshistory[T];
std::int32_t minnavigatorwidth;
std::int32_t showquerynavigator;
char defaultquerystartup[T];
// Kept as text although it holds a number, because its row is a choice list; getlong gives the
// number. The frequency below is a plain integer.
char popupdisplaysecs[T];
std::int32_t popupfrequencysecs;
std::int32_t showpopupalerts;
std::int32_t disableallnotifications;
std::int32_t verifypeer;
std::int32_t askenvironment;
char setenvironment[T];
char contimeout[T];
char timeout[T];
char profile2[T];
char profile1[T];
char directory[T];

// The rows.
cwiniel row01(kTxt, "TXT_Format", txtformat, T, kList1, "OSC", 0);
// The parts are red, green and blue, so this default is white; rows 6 and 7 start as blue and red.
cwinicr row02(kChart, "BackColor", &backcolor, "255:255:255", 0);
cwiniel row03(kChart, "SeriesIn", seriesin, T, kList3, "1", 0);
cwinict row04(kChart, "Type", charttype, T, "Line", 0);
cwinicd row05(kSheet, "DecimalScale", decimalscale, T, kList5, "2", 0);
cwinicr row06(kSheet, "FontColor2", &fontcolor2, "0:0:255", 0);
cwinicr row07(kSheet, "FontColor1", &fontcolor1, "255:0:0", 0);
cwinifs row08(kSheet, "FontSize", &fontsize, "9", 0);
cwinifn row09(kSheet, "FontName", fontname, T, "Arial", 0);
cwinitf row10(kSheet, "ShowAbbrevType", &showabbrevtype, "0", 0);
// The default is the first entry of cwinidt::kchoices and has to keep the same spelling to match
// it.
cwinidt row11(kSheet, "DateFormat", dateformat, T, "Regional Default", 0);
// A plain text item with no choice list, so nothing here limits the text to a known date format.
cwinica row12(kSheet, "Defdateval", defdateval, T, "dd-mm-yyyy", H);
cwiniblank row13(kSep, "Blank", blank, T, "", 0);
cwinitf row14(kReport, "Maximize_Window", &maximizewindow, "1", 0);
// The dialog name comes first for this type, before the section.
cwiniudlg row15("entitydlg", kReport, "DefaultSetToLoad", defaultsettoload, T, "", 0);
// The first "Default" is the whole choice list, the second is the default text.
cwinicd row16(kReport, "Reporting_Format", reportingformat, T, "Default", "Default", 0);
cwiniblank row17(kSep, "Blank1", blank1, T, "", 0);
// The 1 after the size is the multiple argument, not part of the default.
cwinipa row18(kStart, "Text_Dir", textdir, T, 1, ".", 0);
cwinicd row19(kStart, "Exchange", exchange, T, kList19, "BSE", 0);
cwinicd row20(kStart, "Currency", currency, T, kList20, "Rs. Million", 0);
cwinitf row21(kStart, "PrintReportInColor", &printreportincolor, "1", 0);
cwiniudlg row22("qvstyledlg", kStart, "ReportChartTemplate", reportcharttemplate, T, "", 0);
cwiniel row23(kStart, "QuerySelections", queryselections, T, kList23, "0", 0);
cwiniel row24(kStart, "QueryDatesHistory", querydateshistory, T, kList24, "0", 0);
// The "(%)" belongs to the key, as do the units in the timeout keys below. Renaming a key cuts it
// off from values already stored in the settings files.
cwinisl row25(kStart, "MinNavigatorWidth(%)", &minnavigatorwidth, "15", 0);
cwinitf row26(kStart, "ShowQueryNavigator", &showquerynavigator, "1", 0);
cwiniudlg row27("qnamedlg", kStart, "DefaultQueryStartUp", defaultquerystartup, T, "", 0);
cwinicd row28(kStart, "PopupAlertsDisplayTimeSecs", popupdisplaysecs, T, kList28, "5", 0);
cwinisl row29(kStart, "PopupAlertsFrequencySecs", &popupfrequencysecs, "30", 0);
cwinitf row30(kStart, "ShowPopupAlerts", &showpopupalerts, "1", 0);
cwinitf row31(kStart, "DisableAllNotifications", &disableallnotifications, "0", 0);
// Certificates are verified unless the user switches it off.
cwinitf row32(kConn, "Verify_Peer", &verifypeer, "1", H);
cwinitf row33(kConn, "Ask_Environment", &askenvironment, "1", H);
// "0" selects Live in the list above.
cwiniel row34(kConn, "Set_Environment", setenvironment, T, kList34, "0", H);
cwinicd row35(kConn, "Con_Timeout(secs)", contimeout, T, kList35, "30", H);
cwinicd row36(kConn, "Timeout(minutes)", timeout, T, kList36, "5", H);
cwinics row37(kConn, "Profile2", profile2, T, "-type{Not Defined}", H);
// Registered after Profile2, so a walk from the head meets Profile1 first.
cwinics row38(kConn, "Profile1", profile1, T, "-type{Direct}", H);
cwinipa row39(kMasters, "Directory", directory, T, 1, ".", H);

}  // namespace
