// chlddlg: the "Equity Holding of Promoters & Major Investors" query
// dialog and its factory entry.
#include "groupq/hlddlg.h"

#include <cstdlib>
#include <initializer_list>
#include <cstring>
#include <vector>

#include "qkit/cnamesrch.h"
#include "core/cglob.h"
#include "core/cmsgdlg.h"
#include "core/rtc.h"
#include "groupq/dlgkit.h"
#include "groupq/entlist.h"
#include "groupq/recall.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/ddx.h"
#include "link/net/webtask.h"
#include "qkit/dateopts.h"
#include "qkit/idlgcmd.h"
#include "query/datecheck.h"
#include "query/qdesc.h"
#include "query/showqueryerr.h"
#include "streams/fdio.h"
#include "streams/fstat.h"
#include "textutil/ascii.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "win32/files.h"

// Builds a query command about equity owners, who are looked up on the server because no local
// list holds them. In a search, startsearch downloads the reply to a temporary file and leaves it
// open in reply, the next calls turn one line at a time into a row, and the end call closes and
// deletes the file, so the three must run in that order. Pasted names and recalled codes go
// another way: they are uploaded as a file and the whole answer is read in one call. ownerrow
// parses the lines of both ways. getoptions writes the selected owners, radios, grid and dates as
// option text, and recallcmd reads such text back into the same controls.
trtc<chlddlg> regchlddlg(&rtcqd, "Equity Holding of Promoters & Major Investors");

BEGIN_MESSAGE_MAP(chlddlg, chdialog)
    ON_BN_CLICKED(cqdialog::kand, &chlddlg::OnAnd)
    ON_BN_CLICKED(cqdialog::kor, &chlddlg::OnOr)
    ON_BN_CLICKED(cqdialog::knot, &chlddlg::OnNot)
    ON_BN_CLICKED(cqdialog::knew, &chlddlg::OnNewSheet)
    ON_BN_CLICKED(cqdialog::kreplace, &chlddlg::OnReplace)
    ON_BN_CLICKED(cqdialog::kaddcol, &chlddlg::OnAddData)
    ON_BN_CLICKED(chlddlg::kinvestors, &chlddlg::OnHolderSet)
    ON_BN_CLICKED(chlddlg::knewinvestors, &chlddlg::OnHolderSet)
    ON_BN_CLICKED(chlddlg::kexited, &chlddlg::OnHolderSet)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// Size of the buffer in recallcmd that takes the word of "-holderset".
constexpr int kdate = 200;
// Room for the joined owner codes, used both when getoptions writes them and when recallcmd reads
// them; validatecodes reads no further than one byte less than this.
constexpr int ktext = 20000;
constexpr int kexprlist = 2000;
// A pasted name is cut to this many bytes before its blanks are trimmed.
constexpr int kpiece = 199;
constexpr char ksearchtype[] = "searcheqowners";
constexpr char kchecktype[] = "validateeqowners";

// The holder-set radios and their words.
constexpr struct {
    int id;
    // Written between the braces of "-holderset" by getoptions and matched again by recallcmd, so
    // both directions follow this one table.
    const char* word;
} ksets[] = {{chlddlg::kinvestors, "ALL"}, {chlddlg::knewinvestors, "NEW"}, {chlddlg::kexited, "DROPPED"}};

// A file of the temporary folder.
std::string tmpfile(const char* name) { return std::string(glob.tmpdir) + "/" + name; }

// The text trimmed of the characters of set at both ends.
std::string trimmed(const std::string& s, const char* set) {
    // A text that is empty or made only of characters in set has no first position and gives an
    // empty result. Past that test at least one character stays, so the search from the end must
    // find one too.
    const std::size_t first = s.find_first_not_of(set);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(set) - first + 1);
}

// The fields of s split at sep.
std::vector<std::string> fieldsof(const std::string& s, char sep) {
    // Empty fields are kept: "a||b" gives three fields, "a|" gives two, and an empty text gives
    // one empty field. ownerrow depends on this when it tells a good line by its number of fields.
    std::vector<std::string> out;
    for (std::size_t at = 0;;) {
        const std::size_t end = s.find(sep, at);
        out.push_back(s.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return out;
        at = end + 1;
    }
}

// The lines of the texts written to path, one a line: true when written.
bool writelines(const std::string& path, const std::vector<std::string>& lines) {
    // The old file goes first, so a failed open cannot leave earlier names behind to be uploaded.
    win32::unlink(path.c_str());
    std::FILE* f = win32::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = true;
    // The print stands left of the && so that it still runs for the remaining lines after one has
    // failed; ok only remembers the failure.
    for (const auto& l : lines) ok = std::fprintf(f, "%s\n", l.c_str()) >= 0 && ok;
    // Buffered text may reach the disk only at the close, so a failed close counts as a failed
    // write.
    return std::fclose(f) == 0 && ok;
}

// The reply at path opened for reading when it is not empty; null else.
std::FILE* openreply(const std::string& path) {
    // An empty reply is treated like one that cannot be opened, so callers have a single null to
    // test.
    if (fstatq(path.c_str(), "stat st_size") <= 0) return nullptr;
    return win32::fopen(path.c_str(), "rb");
}

}  // namespace

chlddlg::chlddlg() : chdialog(kidd) {
    strncpyz(cmdname, kverb);
    outputkind = 69;
    emptysel = 1;
    strncpyz(legend, "C= Company T= Time H1= Holder Type H2= Holder Name");
    setrefdatecheck(yrcheck_tmwn);
    setoutdatecheck(yocheck_tmwn);
}

// A search broken off between its begin and end still has its reply open; closereply releases and
// deletes it. The window is destroyed here, while this class's members still exist.
chlddlg::~chlddlg() {
    closereply();
    if (GetSafeHwnd()) DestroyWindow();
}

void chlddlg::DoDataExchange(CDataExchange* dx) {
    chdialog::DoDataExchange(dx);
    exchangedates(dx, &refdate, &outdate);
}

// Sets the same starting values that clearall restores, so a change to one belongs in the other.
// Each control is tested first and a missing one is passed over.
BOOL chlddlg::OnInitDialog() {
    const BOOL answer = chdialog::OnInitDialog();
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    // CheckRadioButton clears every button from the first id to the second and checks the third,
    // which works because the three ids run from 1027 to 1029 without a gap.
    if (hasctl(kinvestors)) CheckRadioButton(kinvestors, kexited, kinvestors);
    if (typecombo.GetSafeHwnd()) typecombo.SetCurSel(0);
    refreshlists();
    strncpyz(helpkey, "hldname");
    // Limits the selected list to 300 owners; updateselcount shows the same number as the second
    // half of its "(12/300)" caption.
    setmaxsel(kmaxsel);
    return answer;
}

void chlddlg::setmasters(const char* opt) {
    groupq::eachmaster(*this, opt, "-namehld",
                       [this](const char* path) { groupq::loadexprgrid(exprgrid, kexprgrid, path); });
    // Both stay -1 unless the holder master loads and has the index and the column, and that is
    // how the code after the callback knows whether there are types to list.
    int ndx = -1, col = -1;
    groupq::eachmaster(*this, opt, "-hldmast", [&](const char* path) {
        if (!path[0]) return;
        holdermaster.reset(path);
        if (holdermaster.load() != 0) return;
        ndx = holdermaster.findndx("hpmstk2");
        col = holdermaster.findcol("mst_holder_type");
    });
    // The tests run from left to right, so the index is opened only after it and the column are
    // known to exist. A return here leaves the combo with the entries it had.
    if (col < 0 || ndx < 0 || holdermaster.openndx(ndx) < 0 || !typecombo.GetSafeHwnd()) return;
    typecombo.ResetContent();
    addquerytype("ALL");
    // Walks the master in index order and adds each row's type; a row without a type text is
    // skipped. "ALL" was added beforehand.
    for (int rc = holdermaster.first(ndx); rc == 0; rc = holdermaster.next(ndx))
        if (const char* type = holdermaster.getstr(col)) addquerytype(type);
    holdermaster.closendx(ndx);
    selecttype(0);
}

int chlddlg::onquerytype(const char*) { return refreshlists(); }

void chlddlg::OnSize(UINT type, int cx, int cy) {
    chdialog::OnSize(type, cx, cy);
    groupq::fitexprgrid(exprgrid);
}

void chlddlg::applyholderset() {
    // Three states: 1 for all investments, 0 for new or exited ones, and -1 when no radio is
    // checked or present, in which case nothing is touched.
    int enable = -1;
    if (checked(knewinvestors) || checked(kexited)) {
        // For new or exited investments the output date goes back to its default before it is
        // disabled, so getoptions, which still reads it, sends the default and not a date typed
        // earlier.
        if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
        enable = 0;
    } else if (checked(kinvestors)) {
        enable = 1;
    }
    if (enable < 0) return;
    for (int id : std::initializer_list<int>{koutlabel, koutdates})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
    // The grid is hidden together with the dates because getoptions sends its expressions only for
    // the "ALL" radio.
    if (exprgrid.GetSafeHwnd()) exprgrid.ShowWindow(enable ? SW_SHOW : SW_HIDE);
}

// ---- the lists ----------------------------------------------------------------------------------

namespace {
// Columns 2 and 3 get width 0 in both lists: they carry data for the code and not for the user.
// getoptions reads the code from column 2, and onseladded finds duplicates by column 3.
const char* const kcolumns[] = {"Equity Owner Names", "Equity Owner Type", "Equity Owner Code",
                                "Custom Combination Code"};
}

int chlddlg::initfoundlist() {
    for (int c = 0; c < 4; ++c) foundlist.insertcolumn(c, kcolumns[c], 'l', c < 2 ? 200 : 0, 0);
    return 0;
}

int chlddlg::initsellist() {
    for (int c = 0; c < 4; ++c) sellist.insertcolumn(c, kcolumns[c], 'l', c < 2 ? 200 : 0, 0);
    return 0;
}

void chlddlg::fitcolumns(clistctrl& list) {
    CRect r;
    list.GetClientRect(&r);
    // Whole-number division can leave one pixel over: a client width of 333 gives 233 and 99,
    // together 332.
    list.SetColumnWidth(0, r.Width() * 70 / 100);
    list.SetColumnWidth(1, r.Width() * 30 / 100);
    list.SetColumnWidth(2, 0);
    list.SetColumnWidth(3, 0);
    list.Invalidate();
}

int chlddlg::updatefoundcount() {
    if (!foundlist.GetSafeHwnd()) return 0;
    char spec[ktextsize];
    std::snprintf(spec, sizeof spec, "|.|0.Equity Owners: %d..%d", foundlist.GetItemCount(),
                  foundlist.GetColumnWidth(0));
    foundlist.setcolumns(spec);
    // Runs after setcolumns so that the 70 and 30 percent widths replace the width written in the
    // caption text.
    fitcolumns(foundlist);
    return 0;
}

int chlddlg::updateselcount() {
    if (!sellist.GetSafeHwnd()) return 0;
    char spec[ktextsize];
    std::snprintf(spec, sizeof spec, "|.|0.Selected Equity Owners: (%d/%d)..%d", sellist.GetItemCount(),
                  kmaxsel, sellist.GetColumnWidth(0));
    sellist.setcolumns(spec);
    fitcolumns(sellist);
    return 0;
}

// The two zero-width columns answer -1, unlike the visible ones, in this list and in the selected
// one.
int chlddlg::canresizefound(int column) { return column == 2 || column == 3 ? -1 : 0; }
int chlddlg::canresizesel(int column) { return column == 2 || column == 3 ? -1 : 0; }

int chlddlg::endsetsel() { return refreshlists(); }

int chlddlg::onseladded() {
    if (!sellist.GetSafeHwnd()) return 0;
    // Drawing is off while rows are removed and sorted, to avoid flicker. Turning it on again does
    // not repaint what changed meanwhile, hence the Invalidate at the end.
    sellist.SetRedraw(FALSE);
    // The same code under two types stays twice: the last column tells
    // them apart.
    const int rc = dellistdups(&sellist, 3);
    sortlistbycolumn(&sellist, selsortcol, 1);
    sellist.SetRedraw(TRUE);
    sellist.Invalidate();
    return rc;
}

// ---- reply lines --------------------------------------------------------------------------------

std::string chlddlg::cleansearch(const char* text) {
    // Braces enclose the option values in the request, so one inside the search text would end its
    // value early. They are removed before the trimming: "*TA{TA}* " becomes "*TATA* " and then
    // "TATA". Asterisks and blanks inside the text stay.
    std::string s;
    for (const char* p = text ? text : ""; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c != '{' && c != '}' && !tu::iscntrl(c)) s += static_cast<char>(c);
    }
    return trimmed(s, "* ");
}

int chlddlg::ownerrow(const char* line, char* text, int size, int asis) {
    const std::string l = line ? line : "";
    // The mark counts wherever it stands in the line. "Error:No match" has two parts and shows "No
    // match"; "Error:Busy until 10:30" has three, so no box appears, but the answer is still 0 and
    // the reading stops.
    if (l.find("Error:") != std::string::npos) {
        const std::vector<std::string> parts = fieldsof(l, ':');
        if (parts.size() == 2) AfxMessageBox(parts[1].c_str());
        return 0;
    }
    const std::vector<std::string> f = fieldsof(l, '|');
    if (f.size() != 3) return -1;
    // type|name|code
    if (asis) {
        // The code is kept as text here: "Promoter|ABC TRUST|0501" becomes "ABC
        // TRUST~Promoter~0501~0501@Promoter". The last part joins code and type into the key that
        // tells duplicates apart.
        std::snprintf(text, static_cast<std::size_t>(size), "%s~%s~%s~%s@%s", f[1].c_str(), f[0].c_str(),
                      f[2].c_str(), f[2].c_str(), f[0].c_str());
    } else {
        // The code goes through a number, so "0501" becomes 501 and the row ends in
        // "501~501@Promoter". A text that does not begin with a number gives 0.
        const int code = std::atoi(f[2].c_str());
        std::snprintf(text, static_cast<std::size_t>(size), "%s~%s~%d~%d@%s", f[1].c_str(), f[0].c_str(),
                      code, code, f[0].c_str());
    }
    return 1;
}

void chlddlg::closereply() {
    // The file is closed before it is deleted, since Windows refuses to delete a file that is open
    // this way. A call with nothing open does no harm, and replypath keeps its text afterwards.
    if (reply) std::fclose(reply);
    reply = nullptr;
    if (!replypath.empty()) win32::unlink(replypath.c_str());
}

int chlddlg::startsearch(const char* text, int pattern) {
    reply = nullptr;
    // An empty path afterwards means that no request was made; beginsearch uses this to tell a
    // refused text from a failed download.
    replypath.clear();
    getdata();
    const std::string clean = cleansearch(text);
    if (clean.empty()) {
        AfxMessageBox(pattern ? "Please provide proper Equity owner for pattern search."
                              : "Please provide proper Equity owner for auto search.");
        return -1;
    }
    cwebtask* web = glob.webtask();
    if (!web) return -1;
    replypath = tmpfile("hld.txt");
    // Removes the last reply so that its lines cannot be taken for the answer to this request.
    win32::unlink(replypath.c_str());
    // For the text TATA, type ALL and an auto search this gives "-searchstr{TATA}
    // -eqownertype{ALL} -ispatternsrch{0}".
    const std::string guide = "-searchstr{" + clean + "} -eqownertype{" + std::string(querytype.GetString()) +
                              "} -ispatternsrch{" + (pattern ? "1" : "0") + "}";
    int rc;
    {
        cmsgdlg msg;
        // The && keeps the message window from being created in a pattern search, which reports
        // through the msg buffers of beginembsearch and nextembsearch instead.
        const bool shown = !pattern && msg.Create(cmsgdlg::IDD, this);
        if (shown) {
            msg.ShowWindow(SW_SHOW);
            const std::string line = "Searching for Equity Owners starting with '" + clean + "'...";
            msg.setmsg(line.c_str());
        }
        rc = web->downlfileas(replypath.c_str(), ksearchtype, "", guide.c_str(), "bz2");
        if (shown) msg.DestroyWindow();
    }
    if (rc != 0) return rc;
    reply = openreply(replypath);
    return reply ? 0 : -1;
}

int chlddlg::nextowner(char* text, int size) {
    if (!reply) return -1;
    // The line buffer is 20000 bytes, so it is kept on the heap.
    std::vector<char> line(kline);
    if (!freadline(reply, line.data(), kline)) return -1;
    const std::string l = trimmed(line.data(), "\r\n");
    if (l.empty()) return -1;
    // A blank line, an error line and a line of another shape all end the search just as the end
    // of the file does.
    return ownerrow(l.c_str(), text, size, 0) == 1 ? 0 : -1;
}

// ---- the searches -------------------------------------------------------------------------------

int chlddlg::beginsearch(const char* pattern) {
    const int rc = startsearch(pattern, 0);
    // A set path means the request was tried, so the found list is emptied to match the failed
    // search. With an empty path the list keeps its rows.
    if (rc != 0 && !replypath.empty()) {
        closereply();
        if (foundlist.GetSafeHwnd()) foundlist.DeleteAllItems();
        updatefoundcount();
        updatebuttons();
    }
    return rc == 0 ? 0 : -1;
}

// A row carries its owner code in its text, so id and merge are set to 0 for each row.
int chlddlg::nextsearch(char* text, int size, const char*, long* id, int* merge) {
    *id = 0;
    *merge = 0;
    return nextowner(text, size);
}

char* chlddlg::searchmsg(char* buf, int size) {
    if (!buf || size <= 0) return buf;
    // snprintf returns the length it wanted, so a result of size or more means the text was cut
    // and a short one replaces it. With 'TATA' the sentence has 49 characters and needs a buffer
    // of 50.
    if (std::snprintf(buf, static_cast<std::size_t>(size), "Searching for Equity Owners beginning with '%s'",
                      searchtext.GetString()) >= size)
        std::snprintf(buf, static_cast<std::size_t>(size), "Searching...");
    return buf;
}

char* chlddlg::foundmsg(char* buf, int size) {
    if (!buf || size <= 0) return buf;
    const int n = foundlist.GetSafeHwnd() ? foundlist.GetItemCount() : 0;
    if (std::snprintf(buf, static_cast<std::size_t>(size), "Matching Equity Owners found: %d", n) >= size)
        std::snprintf(buf, static_cast<std::size_t>(size), "Found: %d", n);
    return buf;
}

int chlddlg::endsearch() {
    closereply();
    return 0;
}

int chlddlg::beginembsearch(char* msg, int msize, const char* pattern, int* start, int* end) {
    // The message and both numbers are filled before the request, so the caller has values even
    // when the search fails.
    if (msg && msize > 0) strncpyz(msg, "Searching Holders", msize);
    *start = 0;
    *end = 100;
    return startsearch(pattern, 1) == 0 ? 0 : -1;
}

int chlddlg::nextembsearch(char* msg, int msize, char* text, int tsize, const char*, int, int matches,
                           long* id, int* merge) {
    *id = 0;
    *merge = 0;
    const int rc = nextowner(text, tsize);
    // matches does not yet count the row just read: with 4 before it the message says 5, while at
    // the end of the reply the number stays as it was.
    if (msg && msize > 0)
        std::snprintf(msg, static_cast<std::size_t>(msize), "Holders Found: %d", matches + (rc == 0 ? 1 : 0));
    return rc;
}

int chlddlg::endembsearch() {
    closereply();
    return 0;
}

// ---- menu 390 and the server checks -------------------------------------------------------------

void chlddlg::foundmenu(CPoint screen) { cnamesrch::showmenu(this, foundlist, screen); }

int chlddlg::pastenames() {
    std::string text;
    if (!groupq::clipboardtext(&text) || text.empty()) return 0;
    // With the limit of 1999999 the longest text accepted is 1999799 bytes; nothing has been
    // uploaded or added when a longer one is refused.
    if (text.size() + 200 > static_cast<std::size_t>(kpastemax)) {
        AfxMessageBox(cnamesrch::kpastetoolong);
        return -1;
    }
    std::vector<std::string> names;
    // Both separators are accepted: "abc ltd|xyz\r\n" gives "ABC LTD" and "XYZ". The carriage
    // return goes in the trimming, and the empty piece after the last newline is skipped.
    for (const std::string& piece : fieldsof(text, '|'))
        for (const std::string& p : fieldsof(piece, '\n')) {
            std::string name = trimmed(p.substr(0, kpiece), " \r\n");
            if (name.empty()) continue;
            // The cast to unsigned char keeps bytes above 127 from reaching toupper as negative
            // numbers.
            for (char& c : name) c = static_cast<char>(tu::toupper(static_cast<unsigned char>(c)));
            names.push_back(name);
        }
    const std::string upload = tmpfile("tmp.txt"), answer = tmpfile("hld.txt");
    cwebtask* web = glob.webtask();
    int added = 0;
    if (web && writelines(upload, names)) {
        win32::unlink(answer.c_str());
        const std::string guide = "-eqownertype[" + std::string(querytype.GetString()) + "]";
        if (web->ufiletodfile(answer.c_str(), upload.c_str(), kchecktype, guide.c_str()) == 0) {
            if (std::FILE* f = openreply(answer)) {
                std::vector<char> line(kline);
                while (freadline(f, line.data(), kline)) {
                    const std::string l = trimmed(line.data(), "\r\n\t ");
                    char row[cfdialog::krow];
                    const int rc = ownerrow(l.c_str(), row, sizeof row, 1);
                    // An error line ends the reading but the rows already added stay; a line of
                    // another shape, such as a blank one, is only skipped.
                    if (rc == 0) break;
                    if (rc < 0) continue;
                    std::string entry = "|~|" + std::to_string(sellist.GetItemCount()) + "||" + row;
                    foundlist.addrow(entry.c_str(), 0, -1, -2);
                    ++added;
                }
                std::fclose(f);
            }
        }
    }
    // Both files are deleted whether or not the upload or the request worked.
    win32::unlink(upload.c_str());
    win32::unlink(answer.c_str());
    if (foundlist.GetItemCount() == 0) AfxMessageBox(knoholder);
    return added;
}

int chlddlg::validatecodes(const char* codes) {
    // The empty case is handled apart because fieldsof would turn an empty text into one empty
    // code, and the test for no codes would miss it.
    const std::vector<std::string> list = codes && *codes
                                              ? fieldsof(std::string(codes, strnlen(codes, ktext - 1)), '|')
                                              : std::vector<std::string>{};
    // 199 codes pass and the 200th refuses the whole list before anything is sent.
    if (list.empty() || static_cast<int>(list.size()) > kmaxcodes) {
        AfxMessageBox(ktoomany);
        return -1;
    }
    // The answer has a name of its own, so it does not touch the hld.txt that a running search
    // holds open.
    const std::string upload = tmpfile("tmp.txt"), answer = tmpfile("hld12.txt");
    cwebtask* web = glob.webtask();
    int added = 0;
    if (web && writelines(upload, list)) {
        win32::unlink(answer.c_str());
        if (web->ufiletodfile(answer.c_str(), upload.c_str(), kchecktype, " -isvalidatecode[1]") == 0) {
            if (std::FILE* f = openreply(answer)) {
                std::vector<char> line(kline);
                while (freadline(f, line.data(), kline)) {
                    const std::string l = trimmed(line.data(), "\r\n\t ");
                    if (l.empty()) continue;
                    char row[cfdialog::krow];
                    const int rc = ownerrow(l.c_str(), row, sizeof row, 0);
                    if (rc == 0) break;
                    if (rc < 0) continue;
                    std::string entry = "|~|" + std::to_string(sellist.GetItemCount()) + "||" + row;
                    sellist.addrow(entry.c_str(), 0, -1, -2);
                    ++added;
                }
                std::fclose(f);
            }
        }
    }
    win32::unlink(upload.c_str());
    win32::unlink(answer.c_str());
    // Duplicates are removed only now, so the number returned counts rows added before the
    // removal. The caption is refreshed last and shows what is left.
    onseladded();
    updatebuttons();
    updateselcount();
    return added;
}

BOOL chlddlg::OnCommand(WPARAM wp, LPARAM lp) {
    // A zero lp with a zero high word marks a menu choice; control notifications carry a window
    // handle in lp, and accelerators set the high word to 1. Everything else goes to the base
    // class.
    if (lp == 0 && HIWORD(wp) == 0) {
        switch (LOWORD(wp)) {
        case cnamesrch::kpaste: {
            CWaitCursor wait;
            SetRedraw(FALSE);
            pastenames();
            SetRedraw(TRUE);
            Invalidate();
            updatefoundcount();
            updatebuttons();
            return TRUE;
        }
        case cnamesrch::kclear:
            foundlist.DeleteAllItems();
            updatefoundcount();
            updatebuttons();
            return TRUE;
        case cnamesrch::kcopy: copysel(&foundlist, 2); return TRUE;
        default: break;
        }
    }
    return chdialog::OnCommand(wp, lp);
}

// ---- the command --------------------------------------------------------------------------------

int chlddlg::getoptions(char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    getdata();
    idlgcmd::appender out(buf, size);
    std::vector<char> text(ktext);
    // Writes column 2 and then column 1 of each owner, a comma between them and a bar between
    // owners: "501,Promoter|502,Other".
    if (getsellist(text.data(), ktext, "2|1", "|", ",") != 0) return -1;
    std::string part = std::string(" -codes{") + text.data() + "}";
    if (static_cast<int>(part.size()) >= size || !out.putroom(part.c_str(), 0)) return -1;
    const char* set = "";
    for (const auto& s : ksets)
        if (checked(s.id)) set = s.word;
    if (!out.putroom((std::string(" -holderset{") + set + "}").c_str(), 0)) return -1;
    // Expressions belong to the "ALL" set alone, and there an empty grid text fails the command.
    // validate makes the same test earlier and shows a box for it.
    if (checked(kinvestors)) {
        text[0] = 0;
        if (exprgrid.GetSafeHwnd() && exprgrid.gettext(text.data(), ktext, "@", "|", 1) != 0) return -1;
        if (!text[0]) return -1;
        part = std::string(" -exprlist{") + text.data() + "}";
        if (!out.putroom(part.c_str(), 0)) return -1;
    }
    const dateopts::dates dates = dateopts::read(refdate, outdate);
    if (!out.putroom(dateopts::refoption(dates).c_str(), 0) ||
        !out.putroom(dateopts::outoption(dates).c_str(), 0))
        return -1;
    char common[ktextsize] = "";
    if (addcommonopts(common, sizeof common, "ac") != 0 || !out.putroom(common, 0)) return -1;
    char spec[ktextsize] = "";
    grid.getselspec(spec, sizeof spec);
    if (!out.putroom((std::string(" -awstmpl{") + spec + "}").c_str(), 0)) return -1;
    part = " -repeatcompinaws{" + std::to_string(getrepeatcomp() > 0 ? 1 : 0) + "}";
    if (!out.putroom(part.c_str(), 0)) return -1;
    return 0;
}

int chlddlg::optionsfailed(int rc) { return refuse(rc, {}); }

int chlddlg::validate(const char* code) {
    const int owners = sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0;
    // Owners are required only with the kall button checked or for the code "n"; other commands
    // may go on with an empty list.
    if (owners == 0 && (checked(kall) || (code && strieq(code, "n")))) {
        showqueryerr(6, 0, kword);
        return -1;
    }
    if (checked(kinvestors)) {
        std::vector<char> text(kexprlist);
        if (!exprgrid.GetSafeHwnd() || exprgrid.gettext(text.data(), kexprlist, "@", "|", 1) != 0)
            text[0] = 0;
        // A grid that is missing or cannot give its text ends up here as well, treated as having
        // nothing ticked.
        if (!text[0]) {
            showqueryerr(31, 0, "");
            return -1;
        }
        if (exprgrid.checkranges(nullptr, 1) != 0) return -1;
    }
    // 600 owners pass and 601 are refused. This is a separate limit from the 300 given to
    // setmaxsel.
    if (owners > kmaxowners) {
        AfxMessageBox("Please reduce some selections.");
        return -1;
    }
    if (groupq::needdates(refdate, outdate) != 0) return -1;
    return chdialog::validate(code);
}

// ---- recall, clearing, histories ----------------------------------------------------------------

int chlddlg::recallcmd(const char* text, int mode) {
    CWaitCursor wait;
    chdialog::recallcmd(text, mode);
    // The parser is given a writable pointer, so it works on a copy and the caller's text stays
    // untouched.
    std::string copy = text ? text : "";
    std::vector<char> codes(ktext), expr(kexprlist);
    cparse p;
    p.set(copy.data());
    // Blanks are skipped before the test for more text, so trailing blanks end the loop instead of
    // starting another round.
    while (p.skip(" \t"), p.more()) {
        char value[kdate] = "";
        if (p.key("-codes")) {
            if (groupq::recallfield(p, codes.data(), ktext, "-codes") == 0 && codes[0]) {
                validatecodes(codes.data());
                if (qdesc::on) qdesc::append(" for the specified Equity type information");
            }
        } else if (p.key("-exprlist")) {
            if (groupq::recallfield(p, expr.data(), kexprlist, "-exprlist") == 0 && exprgrid.GetSafeHwnd()) {
                exprgrid.ShowWindow(SW_SHOW);
                exprgrid.settext(expr.data(), "@", "|", 1);
                putdata();
            }
        } else if (dateopts::recall(p, &refdate, &outdate)) {
            // The box took it.
        } else if (p.key("-repeatcompinaws")) {
            setrepeatcomp(p.getint());
        } else if (p.key("-holderset")) {
            // An unknown word leaves the radios as they were; applyholderset then runs in either
            // case, so dates and grid agree with whatever is checked.
            if (groupq::recallfield(p, value, "-holderset") == 0)
                for (const auto& s : ksets)
                    if (strieq(value, s.word)) CheckRadioButton(kinvestors, kexited, s.id);
            applyholderset();
        } else {
            // Moves past a word that no branch knows; without it the loop would stand still on
            // that word.
            p.step();
        }
    }
    return 0;
}

int chlddlg::clearall() noexcept {
    setrepeatcomp(0);
    if (GetSafeHwnd() && hasctl(kinvestors)) CheckRadioButton(kinvestors, kexited, kinvestors);
    if (exprgrid.GetSafeHwnd()) exprgrid.clearsel(1);
    if (typecombo.GetSafeHwnd() && typecombo.GetCount() > 0) {
        typecombo.SetCurSel(0);
        getdata();
    }
    if (refdate.GetSafeHwnd()) refdate.settext("L", 0);
    if (outdate.GetSafeHwnd()) outdate.settext("AP", 0);
    // Runs after the first radio has been checked again, and so enables the output date and shows
    // the grid if an earlier choice had turned them off.
    if (GetSafeHwnd()) applyholderset();
    cfdialog::clearall();
    if (GetSafeHwnd()) putdata();
    return 0;
}

int chlddlg::gethistory(char* buf, int size) { return datehistory(buf, size, &refdate, &outdate); }
