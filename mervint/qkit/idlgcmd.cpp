// The command parts of the tabbed indicator dialogs.
#include "qkit/idlgcmd.h"

#include <cstring>
#include <vector>

#include "core/cglob.h"
#include "idialog/cqtedialog.h"
#include "mfc/wnd/controls.h"
#include "pwrp/cidialogex.h"
#include "qkit/dateopts.h"
#include "query/showqueryerr.h"
#include "textutil/strings.h"
#include "textutil/words.h"

namespace idlgcmd {

// Builds the option text of an indicator command from a dialog and sets a dialog from such a text.
// Writers go through appender, which adds a part whole or refuses it, and they stop at the first
// refusal, leaving earlier parts in the buffer. Reading back picks the page, then loops over the
// options, offering each to the dialog's own handler before the shared one. The remaining helpers
// resolve master files, set up a dialog for a kind, check the tick count and handle the frequency
// and proximity lists.
bool appender::put(const std::string& part) noexcept {
    const int n = static_cast<int>(part.size());
    // Keeps 20 characters spare: with size_ 100 and len_ 50, a part of 29 is added and one of 30
    // refused. The copy below includes the null, so the buffer is a complete string after each
    // call.
    if (len_ + n + 20 >= size_) return false;
    std::memcpy(buf_ + len_, part.c_str(), part.size() + 1);
    len_ += n;
    return true;
}

// Writes part but tests the room for value characters, so a caller can learn before writing an
// opening part whether what follows will fit. The second test guards the copy when part itself is
// longer than that.
bool appender::putroom(const char* part, int value) noexcept {
    const int n = static_cast<int>(std::strlen(part));
    if (len_ + value + 20 >= size_ || len_ + n >= size_) return false;
    std::memcpy(buf_ + len_, part, static_cast<std::size_t>(n) + 1);
    len_ += n;
    return true;
}

bool appender::put(const char* key, const char* value) noexcept {
    try {
        // Building the string can throw, and the method is noexcept, so a failed allocation is
        // turned into the same false as a full buffer.
        return put(std::string(" -") + key + "{" + (value ? value : "") + "}");
    } catch (...) {
        return false;
    }
}

bool putpage(cidialog* dlg, appender& out, const char* listkey) {
    std::vector<char> v(kcmdsize);
    // Page 0 is the indicator list and sends one option; any other page sends the expression and
    // its heading as two.
    if (dlg->getcursel() == 0) {
        dlg->getindlist(v.data(), kcmdsize, "@", "|");
        return out.put(listkey, v.data());
    }
    dlg->getexpr(v.data(), kcmdsize);
    if (!out.put("expr", v.data())) return false;
    // Emptied before reuse, so a getter that writes nothing does not send the expression again as
    // the heading.
    v[0] = 0;
    dlg->getexprhead(v.data(), kcmdsize, nullptr, 0, "@", "$");
    return out.put("exprhead", v.data());
}

bool putyears(cidialog* dlg, appender& out) {
    std::vector<char> v(kcmdsize);
    dlg->getrefyear(v.data(), kcmdsize);
    if (!out.put("refyear", v.data())) return false;
    v[0] = 0;
    dlg->getoutyear(v.data(), kcmdsize);
    return out.put("outyear", v.data());
}

bool putoutput(cidialogex* dlg, appender& out, const char* letters) {
    std::vector<char> v(kcmdsize);
    // The text from getoutputopts is appended as it stands, without a key or braces, so it must
    // already be in option form.
    if (dlg->getoutputopts(v.data(), kcmdsize) != 0 || !out.put(v.data())) return false;
    return putcommon(dlg, out, letters);
}

bool putcommon(cqdialog* dlg, appender& out, const char* letters) {
    char common[kcommonsize] = "";
    return dlg->addcommonopts(common, kcommonsize, letters) == 0 && out.put(common);
}

bool haslist(cidialog* dlg) {
    std::vector<char> list(kcmdsize);
    dlg->getindlist(list.data(), kcmdsize, "@", "|");
    return list[0] != 0;
}

void pickpage(cidialog* dlg, const char* text) {
    if (!text) return;
    // The opening brace is part of each search text, so "-expr{" does not hit "-exprlist{". A list
    // option wins over an expression when both occur, and with neither the page stays as it is.
    if (std::strstr(text, "-exprlist{") || std::strstr(text, "-ficexprlist{"))
        dlg->selectpage(0);
    else if (std::strstr(text, "-expr{") || std::strstr(text, "-exprhead{"))
        dlg->selectpage(1);
}

namespace {

// One option every indicator dialog reads back: true when taken.
bool recallshared(cidialog* dlg, cparse& p, char* value, int n, const char* listkey) {
    if (p.keyfield(listkey, value, n)) {
        dlg->setindlist(value, "@", "|");
    } else if (p.keyfield("-exprhead", value, n)) {
        dlg->setexprhead(value, nullptr, nullptr, "@", "$");
    } else if (p.keyfield("-expr", value, n)) {
        dlg->setexpr(value);
    } else if (p.key("-refyear") || p.key("-outyear")) {
        // Either key may have matched, so lastkey tells which one it was.
        const bool ref = std::strcmp(p.lastkey(), "-refyear") == 0;
        char date[dateopts::kdatesize];
        // A date that is too long is still reported as taken, because the cursor is already behind
        // it; with false, recallopts would step over the option that follows.
        if (!dateopts::take(p, date, p.lastkey())) return true;
        if (ref)
            dlg->setrefyear(date);
        else
            dlg->setoutyear(date);
    } else if (p.key("-refhistory") || p.key("-outhistory")) {
        const bool ref = std::strcmp(p.lastkey(), "-refhistory") == 0;
        const std::string list = dateopts::takehistory(p);
        if (ref)
            dlg->setrefyears(list.c_str(), "@");
        else
            dlg->setoutyears(list.c_str(), "@");
    } else {
        return false;
    }
    return true;
}

}  // namespace

void recallopts(cidialog* dlg, const char* text, const char* listkey, const recallfn& own) {
    if (!text) text = "";
    pickpage(dlg, text);
    const std::string copy(text);
    std::vector<char> v(kcmdsize);
    char* value = v.data();
    cparse p;
    p.set(copy.c_str());
    // Blanks are skipped before each test for more text, so trailing blanks end the loop.
    while (p.skip(" \t"), p.more()) {
        // The dialog's own handler comes first and can therefore take over a shared key; an empty
        // function is passed by.
        if (own && own(p, value, kcmdsize)) continue;
        // An option nobody takes is stepped over; without that the cursor would stay put and the
        // loop would not end.
        if (!recallshared(dlg, p, value, kcmdsize, listkey)) p.step();
    }
}

void readmasters(cqdialog* dlg, const char* opt, std::initializer_list<const char*> keys,
                 const std::function<void(int which, const char* path)>& use) {
    if (!opt || !*opt) return;
    const std::string copy(opt);
    cparse p;
    p.set(copy.c_str());
    while (p.skip(" \t"), p.more()) {
        // which becomes the key's position in keys, the number use receives; -1 marks an option
        // that is not in the list.
        int which = -1, i = 0;
        for (const char* k : keys) {
            if (p.key(k)) {
                which = i;
                break;
            }
            ++i;
        }
        if (which < 0) {
            p.step();
            continue;
        }
        const char* start = nullptr;
        int len = 0;
        p.fieldspan(&start, &len);
        // An overlong value is dropped whole, since a cut one could name a different file;
        // fieldspan has already moved past it.
        if (len >= kvaluesize) continue;
        const std::string value(start ? start : "", static_cast<std::size_t>(len > 0 ? len : 0));
        char path[cidialog::kpathsize] = "";
        dlg->getmasterfile(path, sizeof path, value.c_str());
        use(which, path);
    }
}

void setmasterfiles(cidialog* dlg, const char* opt, const char* ind, const char* aind, const char* exp) {
    readmasters(dlg, opt, {ind, aind, exp}, [dlg](int which, const char* path) {
        // The numbers follow the order of the key list above, so the two must be changed together.
        if (which == 0) dlg->setindfile(path);
        if (which == 1) dlg->setaindfile(path);
        if (which == 2) dlg->setexpfile(path);
    });
}

void setkind(cidialog* dlg, cidialog::cqtedialog& page, const char* kind, cev::vocabcheckfn ref,
             cev::vocabcheckfn out) {
    // The kind is a file name prefix in the user's macro directory: kind "x" gives "xu.uma" and
    // "xu.fld".
    const std::string user = std::string(glob.usermacdir) + "/" + kind;
    dlg->setumafile((user + "u.uma").c_str());
    dlg->setfldfile((user + "u.fld").c_str());
    page.setexprtype(kind);
    page.settptlisting(kind);
    dlg->setrefdatecheck(ref);
    dlg->setoutdatecheck(out);
}

int checkcount(int ticked) {
    if (ticked == 0) {
        showqueryerr(31, 0, "");
        return -1;
    }
    // Exactly kmaxsel ticked is still accepted; both refusals show their message here, so the
    // caller need only stop.
    if (ticked > kmaxsel) {
        showqueryerr(14, 0, "Indicator");
        return -1;
    }
    return 0;
}

namespace {

// The cast is unchecked, so id must belong to a combo box; a missing control gives null, which the
// callers test.
CComboBox* list(CWnd* dlg, int id) { return dlg ? static_cast<CComboBox*>(dlg->GetDlgItem(id)) : nullptr; }

}  // namespace

bool putlists(CWnd* dlg, appender& out) {
    char v[kcommonsize];
    for (const listkey& l : klists) {
        // The result can be ignored because getlist empties v before it looks for the box; a
        // missing box is sent as an empty value.
        getlist(dlg, l.id, v, sizeof v);
        if (!out.put(l.key, v)) return false;
    }
    return true;
}

bool recalllist(CWnd* dlg, cparse& p, char* value, int size) {
    // Uses the same table as putlists, so a list added there is both written and read back.
    for (const listkey& l : klists)
        if (p.keyfield((std::string("-") + l.key).c_str(), value, size)) {
            setlist(dlg, l.id, value);
            return true;
        }
    return false;
}

void filllists(CWnd* dlg) {
    char* words[8] = {};
    char space[sizeof kfreqs + 8];
    int count = 0;
    splitpd(words, &count, 8, space, nullptr, static_cast<int>(sizeof space), kfreqs, ",");
    for (int id : {kreffreq, koutfreq}) {
        CComboBox* box = list(dlg, id);
        if (!box) continue;
        // Emptied first, so filling the lists a second time does not double the entries.
        box->ResetContent();
        for (int i = 0; i < count; ++i) box->AddString(words[i] ? words[i] : "");
        box->SetCurSel(0);
    }
    for (int id : {krefprox, koutprox}) {
        CComboBox* box = list(dlg, id);
        if (!box) continue;
        box->ResetContent();
        box->AddString("Exact_Date");
        box->AddString("Latest");
        // The numbers go in as text, "1" up to kmaxprox, since lists are read and recalled by
        // their text and not by position.
        for (int n = 1; n <= kmaxprox; ++n) box->AddString(std::to_string(n).c_str());
        box->SetCurSel(0);
    }
}

void resetlists(CWnd* dlg) {
    for (int id : {kreffreq, koutfreq, krefprox, koutprox})
        if (CComboBox* box = list(dlg, id)) box->SetCurSel(0);
}

int getlist(CWnd* dlg, int id, char* buf, int size) {
    if (!buf || size < 1) return -1;
    buf[0] = 0;
    CComboBox* box = list(dlg, id);
    if (!box) return -1;
    const int at = box->GetCurSel();
    // No selection is a valid state: the answer is 0 with an empty text, while -1 means a bad
    // buffer or a missing box.
    if (at < 0) return 0;
    CString text;
    box->GetLBText(at, text);
    strncpyz(buf, text.GetString(), size);
    return 0;
}

int setlist(CWnd* dlg, int id, const char* text) {
    CComboBox* box = list(dlg, id);
    if (!box || !text) return -1;
    // SelectString takes the first entry that begins with text, ignoring case, searching from the
    // top; "1" finds itself because it stands ahead of "10". With no match the selection is
    // cleared, so getlist then reads "" and not the earlier choice.
    if (box->SelectString(-1, text) == CB_ERR) box->SetCurSel(-1);
    return 0;
}

}  // namespace idlgcmd
