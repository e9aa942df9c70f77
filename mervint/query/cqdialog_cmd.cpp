// cqdialog: the command head and common options, the command of a press,
// the date checks, the trigger, and the recall of a command (last command,
// clipboard).
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/cglob.h"
#include "core/cmsgdlg.h"
#include "mfc/base/afx.h"
#include "mfc/wnd/cursor.h"
#include "mfc/wnd/winapp.h"
#include "query/cqdialog.h"
#include "query/cqmngr.h"
#include "query/showqueryerr.h"
#include "rcs/clipboard.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "win32/wintime.h"

// Turns the controls of a query dialog into one command line, sends it, and can set the controls
// again from such a line. On the way out execute calls makecmd, which joins the head from buildcmd
// to the text from getoptions, and trigger submits it and keeps it in lastcmd. On the way back
// recall takes lastcmd, paste takes a clipboard line, and both hand it to recallcmd. The two ways
// share the letters in -l{}: "a" goes with kinos and "o" with kall, so a change to one side needs
// the same change in the other.
int cqdialog::buildcmd(char* buf, int size, const char* code) {
    if (!buf || !hasctl(kall) || !hasctl(kinos) || static_cast<int>(std::strlen(cmdname)) + 20 >= size)
        return -1;
    if (!code) code = "";
    char work[2000] = "";
    if (checked(kinos))
        std::snprintf(work, sizeof work, "%s -l{%s} -ol{%s}", cmdname, "a", code);
    else if (checked(kall))
        std::snprintf(work, sizeof work, "%s -l{%s} -ol{%s}", cmdname, "o", code);
    if (hasctl(kgrid)) {
        char type[20] = "";
        getseltype(type, sizeof type);
        // An empty file name is not refused here and gives -dumpfile{}; the refusal is in
        // validate.
        if (std::strstr(type, "TXT") && hasctl(kdumpfile)) {
            char name[ktextsize] = "";
            GetDlgItemText(kdumpfile, name, ktextsize);
            const int at = static_cast<int>(std::strlen(work));
            std::snprintf(work + at, sizeof work - at, " -dumpfile{%s}", name);
        }
    }
    strncpyz(buf, work, size);
    // The dates are checked after the copy, so buf already holds text when -1 comes back. Callers
    // must go by the return code, not by the buffer.
    if (checkdates(0) == 0) return -1;
    // The view hook runs only once the dates have passed, so a refused command does not touch the
    // view.
    if (checked(kinos) && qdhost.outputview) qdhost.outputview();
    return 0;
}

// Builds the whole command in cmd, which stays empty on failure. With kcmdblank in cmdform, head
// and options are built apart and joined by a blank; without it getoptions writes straight behind
// the head.
int cqdialog::makecmd(std::string& cmd, const char* code) {
    cmd.clear();
    CWaitCursor wait;
    std::vector<char> head(kcmdmax, 0);
    if (!(cmdform & kcmdblank)) {
        if (const int rc = buildcmd(head.data(), kcmdmax, code); rc != 0) return rc;
        // cmdhead holds the length of the head only while getoptions runs. It goes back to 0
        // before rc is tested, so a failure leaves no old length behind.
        cmdhead = static_cast<int>(std::strlen(head.data()));
        const int rc = getoptions(head.data() + cmdhead, kcmdmax - cmdhead);
        cmdhead = 0;
        if (rc != 0) return optionsfailed(rc);
        cmd = head.data();
        return 0;
    }
    std::vector<char> options(kcmdmax, 0);
    const bool optsfirst = (cmdform & kcmdoptsfirst) != 0;
    // kcmdoptsfirst changes the order of the calls, not of the text: the options can then fail
    // before buildcmd shows a date message, yet the head still comes first in cmd.
    if (optsfirst)
        if (const int rc = getoptions(options.data(), kcmdmax); rc != 0) return optionsfailed(rc);
    if (const int rc = buildcmd(head.data(), kcmdmax, code); rc != 0) return rc;
    if (!optsfirst)
        if (const int rc = getoptions(options.data(), kcmdmax); rc != 0) return optionsfailed(rc);
    // The 1 is the joining blank. A joined length equal to cmdroom is already refused, which
    // leaves room for a terminating null.
    if (std::strlen(head.data()) + 1 + std::strlen(options.data()) >= static_cast<std::size_t>(cmdroom)) {
        showqueryerr(8, 0, "");
        return -1;
    }
    cmd = std::string(head.data()) + " " + options.data();
    return 0;
}

// Shows the general message and hands rc back unchanged, so a caller can report and return in one
// statement.
int cqdialog::optionsfailed(int rc) {
    showqueryerr(8, 0, "");
    return rc;
}

// Shows the message that belongs to a return code. The first entry of the list with that rc wins;
// msg 0 means that word is itself the text for a plain box, another msg is a number for
// showqueryerr, and a code not in the list gets message 8. The result is -1 unless keeprc asks for
// rc itself.
int cqdialog::refuse(int rc, std::initializer_list<refusal> list, bool keeprc) {
    const refusal* shown = nullptr;
    for (const refusal& r : list)
        if (r.rc == rc) {
            shown = &r;
            break;
        }
    if (shown && shown->msg == 0)
        AfxMessageBox(shown->word ? shown->word : "");
    else if (shown)
        showqueryerr(shown->msg, 0, shown->word ? shown->word : "");
    else
        showqueryerr(8, 0, "");
    return keeprc ? rc : -1;
}

int cqdialog::execute(const char* code) {
    std::string cmd;
    if (const int rc = makecmd(cmd, code); rc != 0) return rc;
    // cmdmade runs only for a command that was built in full, and before the send.
    cmdmade();
    return trigger(cmd.c_str());
}

// Writes only the -l option, for example -l{a} with kinos checked. With neither button checked buf
// is left as it came, so the caller must pass it in already terminated, as makecmd does with its
// zeroed buffers.
int cqdialog::getoptions(char* buf, int size) {
    if (!buf || !hasctl(kall) || !hasctl(kinos) || static_cast<int>(std::strlen(cmdname)) + 20 >= size)
        return -1;
    if (checked(kinos))
        std::snprintf(buf, size, "-l{%s}", "a");
    else if (checked(kall))
        std::snprintf(buf, size, "-l{%s}", "o");
    return 0;
}

// Writes the options chosen by letters: e for the exchange, c for the currency, a for annualise.
// They come out in that order whatever the order of the letters. The text replaces what buf held,
// and with no matching letter buf is not touched.
int cqdialog::addcommonopts(char* buf, int size, const char* letters) {
    if (!buf || size <= 0) return -1;
    if (!letters) letters = "";
    char work[ktextsize] = "";
    int rc = 0;
    auto add = [&](const char* value, const char* text) {
        // The 20 covers what stands around the value: the longest frame, " -annualise{}", takes 13
        // characters, and the terminating null one more.
        if (static_cast<int>(std::strlen(work) + std::strlen(value)) + 20 >= size) return -1;
        const int at = static_cast<int>(std::strlen(work));
        std::snprintf(work + at, sizeof work - at, "%s", text);
        return 0;
    };
    char opt[ktextsize];
    if (rc == 0 && stristr(letters, "e")) {
        std::snprintf(opt, sizeof opt, " -exchange{%s}", glob.curexchange.name);
        rc = add(glob.curexchange.name, opt);
    }
    if (rc == 0 && stristr(letters, "c")) {
        std::snprintf(opt, sizeof opt, " -currency{%s}", glob.curcurrency.id);
        rc = add(glob.curcurrency.id, opt);
    }
    if (rc == 0 && stristr(letters, "a")) {
        char n[16];
        std::snprintf(n, sizeof n, "%d", glob.annualise);
        std::snprintf(opt, sizeof opt, " -annualise{%d}", glob.annualise);
        rc = add(n, opt);
    }
    // This also runs after a failed add, so buf then holds the options that still fitted while rc
    // is -1.
    if (work[0]) strncpyz(buf, work, size);
    return rc;
}

// Returns 1 when the dates can be used and 0 when not. The Output dates are looked at only if the
// Query on date passed, and silent holds back the boxes shown from here.
int cqdialog::checkdates(int silent) {
    int ok = 1;
    char err[2000] = "";
    // Only the date combos the user can fill are checked: a hidden or a
    // disabled combo is not part of the query.
    auto visible = [this](int id) {
        return hasctl(id) && GetDlgItem(id)->IsWindowVisible() && GetDlgItem(id)->IsWindowEnabled();
    };
    if (visible(kqueryon)) {
        char text[2000] = "";
        GetDlgItemText(kqueryon, text, sizeof text);
        if (!text[0]) {
            ok = 0;
            if (!silent) AfxMessageBox("Please enter Query on Date!", MB_ICONEXCLAMATION);
        } else if (!glob.compileexpr(text, refdatecheck, nullptr, 0)) {
            strncat(err, "Invalid Query on Date!\n", sizeof err - std::strlen(err) - 1);
            ok = 0;
        } else if (glob.checkdate(text, 0, 1) != 0) {
            ok = 0;
        }
    }
    if (ok && visible(koutdates)) {
        char text[2000] = "";
        GetDlgItemText(koutdates, text, sizeof text);
        if (!text[0]) {
            ok = 0;
            if (!silent) AfxMessageBox("Please enter Output date!", MB_ICONEXCLAMATION);
        } else {
            // The list is split from a copy, so that text is still whole for the checkdate call
            // after the loop.
            char copy[2000];
            strncpyz(copy, text);
            char wbuf[4000];
            cwords w(wbuf, static_cast<int>(sizeof wbuf), "pd , word 20 wosp 2000");
            // Each date between commas is compiled by itself, up to 20 of them, and the first bad
            // one ends the loop so that the message is added once.
            const int n = w.split(copy, 20);
            for (int i = 0; i < n; ++i) {
                char item[2000];
                strncpyz(item, w.word(i) ? w.word(i) : "");
                if (!glob.compileexpr(item, outdatecheck, nullptr, 0)) {
                    strncat(err, "Invalid Output Date!", sizeof err - std::strlen(err) - 1);
                    ok = 0;
                    break;
                }
            }
            if (ok && glob.checkdate(text, 1, 1) != 0) ok = 0;
        }
    }
    if (err[0]) {
        ok = 0;
        if (!silent) AfxMessageBox(err, MB_ICONEXCLAMATION);
    }
    return ok;
}

// The function is handed to compileexpr with the Query on text in checkdates. Returning the dialog
// lets the setters be chained.
cqdialog& cqdialog::setrefdatecheck(cev::vocabcheckfn check) {
    refdatecheck = check;
    return *this;
}
cqdialog& cqdialog::setoutdatecheck(cev::vocabcheckfn check) {
    outdatecheck = check;
    return *this;
}

// Returns -1 only if the selected type contains TXT and the file name is empty. A dialog without
// the grid or the file name field passes.
int cqdialog::validate(const char*) {
    if (hasctl(kgrid) && hasctl(kdumpfile)) {
        char type[20] = "";
        getseltype(type, sizeof type);
        char name[ktextsize] = "";
        GetDlgItemText(kdumpfile, name, ktextsize);
        if (std::strstr(type, "TXT") && !name[0]) {
            AfxMessageBox("Please specify dump filename.");
            return -1;
        }
    }
    return 0;
}

// Submits a command and reports the outcome. A null text, or a call while another send is running,
// returns -1 with no message, and a text of kcmdmax characters or more is refused with one; none
// of these changes lastcmd.
int cqdialog::trigger(const char* text) {
    if (!text || sending) return -1;
    if (std::strlen(text) >= static_cast<std::size_t>(kcmdmax)) {
        AfxMessageBox("Command line contains too may parameters. Please reduce some parameters.");
        return -1;
    }
    sending = 1;
    int rc;
    {
        // The block ends the wait cursor before a message box can open below.
        CWaitCursor wait;
        rc = getqmngr().submit(text, glob.planmode);
    }
    char line[1000];
    if (rc == 0) {
        const char* domain = !hasctl(kall)   ? "Run Batch Executed"
                             : checked(kall) ? "All Companies Domain"
                                             : "Companies in Current Output Sheet";
        std::snprintf(line, sizeof line,
                      "'%s' Query triggered under '%s'. Click on Batch / Planner view for further details!",
                      kinddescription(), domain);
        glob.tickermsg(line, -1, "GREEN", nullptr);
        if (!glob.planmode) shownote();
    } else if (!glob.planmode) {
        // In plan mode a failure shows no box here, so the caller learns of it only from rc.
        std::snprintf(line, sizeof line,
                      "Failed to trigger '%s' query.\nUnable to connect to Merovanix Server!",
                      kinddescription());
        AfxMessageBox(line);
    }
    // Kept after a failed submit too, so recall can bring the command back for another try.
    lastcmd = text;
    // The clicks and keys that reached this dialog while it sent were
    // meant for the send that ran: none of them starts another.
    if (GetSafeHwnd()) AfxDropPendingInput(GetSafeHwnd());
    // Cleared only after the pending input is dropped; until then a further call to trigger is
    // still turned away.
    sending = 0;
    return rc;
}

void cqdialog::shownote() {
    // The note of an earlier send still shown gives way to this one.
    if (successnote && successnote->GetSafeHwnd()) successnote->DestroyWindow();
    // The assignment deletes the earlier note object, which is why its window is destroyed first.
    successnote = std::make_unique<cmsgdlg>(nullptr);
    if (!successnote->Create(cmsgdlg::IDD, nullptr)) return;
    char line[1000];
    std::snprintf(line, sizeof line, "Query '%s' triggered successfully!", kinddescription());
    successnote->ShowWindow(SW_SHOW);
    successnote->setmsg(line);
    successnote->closeafter(successms);
}

namespace {

// The description of an output-option code, or "".
const char* optiontext(const char* code) {
    static constexpr const char* ktable[][2] = {
        {"o", " by adding resultant companies to the sheet"},
        {"a", " and retaining resultant companies in the sheet"},
        {"n", " by removing resultant companies from the sheet"},
        {"x", " and show resultant companies in a New Sheet"},
        {"r", " and replacing by resultant companies in the sheet"},
        {"ao", " by adding data to the sheet"},
    };
    char trimmed[64];
    strtrimlr(trimmed, code ? code : "", " \t");
    // The whole code is compared, so "ao" finds its own row and not that of "a". An unknown or
    // null code gives an empty text.
    for (const auto& row : ktable)
        if (strieq(trimmed, row[0])) return row[1];
    return "";
}

}  // namespace

// Walks the command option by option, sets the matching control or global value, and gathers a
// phrase for each. Options missing from the text leave their controls as they are.
int cqdialog::recallcmd(const char* text, int mode) {
    (void)mode;
    char domain[64] = "", option[128] = "", wsdata[32] = "", inws[32] = "", sortf[64] = "", txt[300] = "",
         cur[300] = "", exch[300] = "", annual[64] = "";
    {
        CWaitCursor wait;
        char copy[kcmdmax];
        strncpyz(copy, text ? text : "");
        cparse p;
        p.set(copy);
        while (p.skip(" \t"), p.more()) {
            if (p.key("-repeatcompinaws")) {
                const int n = p.getint();
                setrepeatcomp(n);
                if (n) strncpyz(sortf, ", in sort friendly manner");
            } else if (p.key("-awstmpl")) {
                char spec[ktextsize] = "";
                p.field(spec);
                if (hasctl(kgrid)) setoutputsel(spec);
                char wbuf[600];
                cwords w(wbuf, static_cast<int>(sizeof wbuf), "pd | word 20 wosp 200");
                // Only a spec of two parts with a first part that is not empty counts as carrying
                // data.
                if (w.split(spec, 20) == 2 && w.word(0) && w.word(0)[0]) strncpyz(wsdata, " and its data");
            } else if (p.key("-dumpfile")) {
                char name[ktextsize] = "";
                p.field(name);
                if (name[0] && hasctl(kgrid)) {
                    const int cols = hasgrid() ? static_cast<int>(grid.GetColCount()) : 0;
                    // Row 0 holds the headings; the search starts at column 1 and stops at the
                    // first one headed TXT.
                    for (int c = 1; c <= cols; ++c) {
                        char head[64] = "";
                        grid.getcell(head, sizeof head, 0, c);
                        if (strieq(head, "TXT")) {
                            grid.setseltype(c);
                            break;
                        }
                    }
                    layoutoutputopts();
                    // The name goes in after the layout step, so nothing that step does to the
                    // field can replace it.
                    SetDlgItemText(kdumpfile, name);
                }
                std::snprintf(txt, sizeof txt, " in a textfile named '%s'", name);
            } else if (p.key("-currency")) {
                char c[ktextsize] = "", id[ktextsize] = "";
                p.field(c);
                if (glob.getcurrencyid(id, ktextsize, c) == 0 && id[0] && qdhost.selectbox) {
                    const int at = qdhost.selectbox(kcurrencybox, id);
                    // The position that selectbox returns indexes glob.currencies, so one outside
                    // the table leaves the current currency alone.
                    if (at >= 0 && at < cglob::kcurrencies) glob.curcurrency = glob.currencies[at];
                }
                std::snprintf(cur, sizeof cur, " with currency in '%s'", c);
            } else if (p.key("-annualise")) {
                const int n = p.getint();
                glob.annualise = n == 0 ? 1 : 0;
                if (qdhost.onannualise) qdhost.onannualise();
                std::snprintf(annual, sizeof annual, " and data is %s annualised", n ? "" : "not");
            } else if (p.key("-exchange")) {
                char e[ktextsize] = "";
                p.field(e);
                if (e[0]) {
                    if (qdhost.selectbox) qdhost.selectbox(kexchangebox, e);
                    if (qdhost.onexchange) qdhost.onexchange();
                }
                std::snprintf(exch, sizeof exch, ", exchange being '%s'", e);
            } else if (p.key("-ol")) {
                char v[64] = "";
                p.field(v);
                strncpyz(option, optiontext(v));
            } else if (p.key("-l")) {
                char v[20] = "";
                p.field(v);
                if (hasctl(kall) && hasctl(kinos)) {
                    // Any value other than "o" checks kinos, so the two buttons always end up
                    // opposite.
                    const int all = strieq(v, "o");
                    CheckDlgButton(kall, all ? BST_CHECKED : BST_UNCHECKED);
                    CheckDlgButton(kinos, all ? BST_UNCHECKED : BST_CHECKED);
                    strncpyz(domain, all ? " from Merovan database" : " from current output sheet");
                }
            } else {
                // Steps over whatever is no known option, such as the command name at the start;
                // without it the loop would not move on.
                p.step();
            }
        }
    }
    if (qdesc::on) {
        if (!txt[0] && wsdata[0]) strncpyz(inws, " in a worksheet");
        char line[2000];
        // The phrases come in this fixed order, not in that of the command. For example, -ol{n}
        // -l{a} gives " from current output sheet by removing resultant companies from the sheet".
        std::snprintf(line, sizeof line, "%s%s%s%s%s%s%s%s%s", domain, option, wsdata, inws, sortf, txt, cur,
                      exch, annual);
        qdesc::append(line);
    }
    layoutoutputopts();
    return 0;
}

// Does nothing before the first send. Unlike paste it does not call clearall, so settings that the
// last command does not name keep their present state.
int cqdialog::recall() {
    if (lastcmd.IsEmpty()) return 0;
    const CString copy = lastcmd;
    return recallcmd(copy.GetString(), 2);
}

int cqdialog::paste() {
    if (!cmdname[0]) return -1;
    cclipboard clip;
    if (clip.open("r") != 0) return -1;
    char line[kcmdmax] = "";
    clip.getline(line);
    clip.close();
    // Only the first line counts; the rest is cut off before the name is compared.
    line[std::strcspn(line, "\r\n")] = 0;
    strtrimlr(line, line, " \t");
    const std::size_t n = std::strlen(cmdname);
    // A line that does not begin with this dialog's command name returns 0 and leaves the controls
    // untouched.
    if (!line[0] || stricmpn(line, cmdname, static_cast<int>(n)) != 0) return 0;
    // Sets the defaults first, so that domain and output type do not linger from before when the
    // pasted line does not name them.
    clearall();
    return recallcmd(line, 1);
}

// Greys the output buttons named in a list split at bars: "o|ao" disables kor and kaddcol. Unknown
// codes and buttons the dialog lacks are skipped, and nothing is enabled again here.
void cqdialog::disableopt(const char* codes) {
    if (!codes || !*codes) return;
    static constexpr struct {
        const char* code;
        int id;
    } kbuttons[] = {{"o", kor}, {"a", kand}, {"ao", kaddcol}, {"x", knew}, {"r", kreplace}, {"n", knot}};
    char copy[ktextsize];
    strncpyz(copy, codes);
    char wbuf[600];
    cwords w(wbuf, static_cast<int>(sizeof wbuf), "pd | word 20 wosp 200");
    const int n = w.split(copy, 20);
    for (int i = 0; i < n; ++i) {
        char code[16];
        strncpyz(code, w.word(i) ? w.word(i) : "");
        for (const auto& b : kbuttons)
            if (strieq(code, b.code) && hasctl(b.id)) GetDlgItem(b.id)->EnableWindow(FALSE);
    }
}

// Puts domain and output type back to their defaults. For output kind F that is kinos, with kall
// greyed; for the others it is kall. A dialog without the grid or either button is left alone.
int cqdialog::clearall() noexcept {
    if (!hasctl(kgrid) || !hasctl(kall) || !hasctl(kinos)) return 0;
    const bool f = outputkind == 'F';
    GetDlgItem(kall)->EnableWindow(f ? FALSE : TRUE);
    CheckDlgButton(kall, f ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(kinos, f ? BST_CHECKED : BST_UNCHECKED);
    if (hasgrid()) grid.setseltype(1);
    refreshoutputopts();
    return 0;
}
