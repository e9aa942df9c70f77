// cidialog::cqtedialog: the user-defined expressions: saving (with the
// checks of names and definitions), editing, deleting, the ".uma" records,
// reloading from the server, import and export, the list search, and the
// page as the owner of the save and import dialogs.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "expr/macexp.h"
#include "idialog/cqtedialog.h"
#include "kits/condsplit.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/cursor.h"
#include "link/net/webtask.h"
#include "query/showqueryerr.h"
#include "textutil/paths.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "link/ui/clienthost.h"
#include "udexpr/cimpexpdlg.h"
#include "udexpr/csavemacdlg.h"
#include "udexpr/umafile.h"
#include "win32/files.h"

namespace {

// Keeps a user-defined expression in step across the tree, the two lists, the user file, the
// expander and the server. A save runs through the steps of the saving struct: the fields are
// collected, the name is settled, putexpritem updates the views, writeumarec rewrites the file and
// a command goes to the server. deleteexpr undoes the same places, with flags that limit it to the
// views and the expander when the file is only being reloaded. The tree item's handle links the
// views, and editeditem marks the item whose change is in progress.
constexpr char kspecial[] =
    "The entered text is not a valid expression as it contains special characters!\n"
    "It is recommended to type in the expression to avoid special characters";
constexpr char kzantexpr[] = "Unable to save the User-defined Expression as it exists as a ZANT Expression.";
// Room for one server command. Fields passed to saveexpr are cut to 1999, 199, 7999 and 19
// characters, 10216 together, which leaves ample space for the switches around them.
constexpr int kcmdsize = 20000;
constexpr char kwhite[] = " \t\r\n\f\v";

// A text made up only of characters from the set gives an empty string; otherwise both searches
// succeed and the length is at least 1.
std::string trimmed(const std::string& s, const char* set = kwhite) {
    const auto first = s.find_first_not_of(set);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(set) - first + 1);
}

// Changes A to Z only; other bytes pass unchanged, whatever the locale.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool fileexists(const char* path) { return path && *path && win32::access(path, 0) == 0; }

// The description and the name of an item text "desc[name]"; false unless
// the text splits at "[" into exactly two parts.
bool splititem(const char* text, std::string& desc, std::string& name, int maxparts) {
    const std::string t(text ? text : "");
    int parts = 1;
    // The count stops at maxparts, which has to be 3 or more: with 2, a text holding several "["
    // would pass as two parts.
    for (std::size_t at = t.find('['); at != std::string::npos && parts < maxparts; at = t.find('[', at + 1))
        ++parts;
    if (parts != 2) return false;
    const std::size_t at = t.find('[');
    desc = t.substr(0, at);
    name = t.substr(at + 1);
    if (!name.empty() && name.back() == ']') name.pop_back();
    return true;
}

}  // namespace

// ---- the owned dialogs ----

csavemacdlg* cidialog::cqtedialog::savedialog() {
    // Made on first use and then kept by the page, so its entries last from one save to the next
    // and a retry can show them again. Null when there is no memory for it.
    if (!savedlg) savedlg.reset(new (std::nothrow) csavemacdlg(&owner, this));
    return static_cast<csavemacdlg*>(savedlg.get());
}

// The file that the server commands, the download and the expander refer to. writeumarec works on
// userpath, which initviews fills from the same source when it is empty.
const char* cidialog::cqtedialog::hostumafile() { return getumafile(); }

// ---- the owner interfaces ----

int cidialog::cqtedialog::cowner::geteditmode() { return page_->editeditem ? 1 : 0; }
void cidialog::cqtedialog::cowner::clearedited() { page_->clearedited(); }
int cidialog::cqtedialog::cowner::getmaskflag() { return page_->exchmask; }
const char* cidialog::cqtedialog::cowner::getexprtype() { return page_->getexprtype(); }
const char* cidialog::cqtedialog::cowner::getmakerfile() { return page_->getexpfile(); }
ctreectrl* cidialog::cqtedialog::cowner::getexprtree() {
    return page_->tree.GetSafeHwnd() ? &page_->tree : nullptr;
}
HTREEITEM cidialog::cqtedialog::cowner::getuserroot() { return page_->usergroup; }
// Removes the item from the views and the expander without a question; the file and the server are
// left alone.
void cidialog::cqtedialog::cowner::removequietly(HTREEITEM item) { page_->deleteexpr(item, 1, 0); }
void cidialog::cqtedialog::cowner::reloaduserfile(const char*) {
    for (HTREEITEM c = page_->tree.GetChildItem(page_->usergroup); c;) {
        // The next sibling is fetched first, because the handle is dead once the item has been
        // deleted.
        HTREEITEM next = page_->tree.GetNextSiblingItem(c);
        page_->deleteexpr(c, 1, 0);
        c = next;
    }
    page_->loaduserexprs("reload");
}

// ---- finding in a list ----

int cidialog::cqtedialog::findinlist(clistctrl* list, const char* text, int column, int contains, int wrap) {
    if (!list || !list->GetSafeHwnd() || !text) return -1;
    // The text is cut to 199 characters, put in lower case and freed of leading blanks; blanks at
    // its end still count. When nothing is left, or the column does not exist, the answer is -1.
    char t[200];
    strncpyz(t, text);
    std::string pat = lower(std::string(t));
    pat.erase(0,
              pat.find_first_not_of(" \t") == std::string::npos ? pat.size() : pat.find_first_not_of(" \t"));
    if (pat.empty() || column < 0 || column >= list->getcolumncount()) return -1;
    const int rows = list->GetItemCount();
    // The rows in the order they are to be tried. With wrap, five rows and row 2 selected, that is
    // 3, 4, 0, 1, 2, so a repeated search moves on to the next hit and returns to the same row
    // only when it is the only one.
    std::vector<int> order;
    if (!wrap) {
        for (int r = 0; r < rows; ++r) order.push_back(r);
    } else {
        int start = list->GetNextItem(-1, LVNI_SELECTED);
        if (start < 0) start = list->GetNextItem(-1, LVNI_FOCUSED);
        if (start < 0) start = 0;
        for (int r = start + 1; r < rows; ++r) order.push_back(r);
        for (int r = 0; r <= start && r < rows; ++r) order.push_back(r);
    }
    for (int r : order) {
        char cell[2000];
        const std::string v = lower(list->getitemtext(cell, r, column));
        // Without contains, the cell has to start with the text.
        const bool hit = contains ? v.find(pat) != std::string::npos : v.compare(0, pat.size(), pat) == 0;
        if (!hit) continue;
        // A hit is also selected and scrolled into view, so callers that only want to know whether
        // a name exists move the list's selection too.
        list->SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list->EnsureVisible(r, FALSE);
        return r;
    }
    return -1;
}

int cidialog::cqtedialog::isnameinexpr(const char* name, const char* text) {
    if (!name || !*name || !text || !*text) return 0;
    std::unique_ptr<tcwords> words(
        new (std::nothrow) tcwords("mode ex langev word 20000 bare 20000 from 20000 upto 20000 wosp 200000"));
    if (!words) return 0;
    const int n = words->split(text);
    for (int i = 0; i < n; ++i) {
        const char* w = words->word(i);
        // The comparison starts at the second character, so a word's first character never takes
        // part. Whole words are compared: "rate" does not match a word that goes on as "rate2".
        if (w && *w && strieq(w + 1, name)) return 1;
    }
    return 0;
}

// ---- saving ----

int cidialog::cqtedialog::prepareexpr(char* dest, int size, const char* name, const char* text) {
    // The answer is 1 only when dest has been filled; every refusal, the user's included, returns
    // 0 and leaves dest as it was.
    if (!dest || size <= 0 || !text || !*text) return 0;
    // Besides bytes above 127, a brace would end the record's value early
    // and break the add command: both refused with the same message.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p > 127 || *p == '{' || *p == '}') {
            AfxMessageBox(kspecial);
            return 0;
        }
    std::unique_ptr<char[]> area(new (std::nothrow) char[kclausearea]);
    if (!area) return 0;
    area[0] = 0;
    int n = 0;
    const int rc = mxkits::splitclauses(&n, area.get(), kclausearea, text);
    // The question also comes up when the split itself fails, not just when there are several
    // clauses.
    if (rc != 0 || n != 1) {
        char q[400];
        std::snprintf(
            q, sizeof q,
            "%s found to have multiple expressions.\nOnly first expression would be saved.\nContinue?",
            name && *name ? name : "Macro");
        if (AfxMessageBox(q, MB_YESNO | MB_ICONQUESTION) != IDYES) return 0;
    }
    // With no clause found, the whole text is used as it stands.
    std::string clause = n >= 1 ? area.get() : text;
    if (!clause.empty()) {
        bool enclose = clause.front() != '(' || clause.back() != ')';
        if (!enclose) {
            int depth = 0;
            // Outer brackets count only if they belong together. "(a)+(b)" starts and ends with
            // brackets, but the depth is back at 0 after "(a)", so it becomes "((a)+(b))"; "(a+b)"
            // stays as it is. The last character is left out, as the depth is meant to reach 0
            // there.
            for (std::size_t i = 0; i + 1 < clause.size(); ++i) {
                depth += clause[i] == '(' ? 1 : clause[i] == ')' ? -1 : 0;
                if (depth == 0) {
                    enclose = true;
                    break;
                }
            }
        }
        if (enclose) clause = "(" + clause + ")";
    }
    // Checked after the brackets were added, so what is validated is the text that will be stored.
    if (validate(clause.c_str(), 0, nullptr, 0, nullptr) != 0) return 0;
    strncpyz(dest, clause.c_str(), size);
    return 1;
}

int cidialog::cqtedialog::putexpritem(int* isnew, int quiet, const char* name, const char* desc,
                                      const char* unit, const char* value) {
    if (!isnew || !name || !desc || !unit || !value) return 0;
    char nm[2000], ds[200], un[200];
    strncpyz(nm, name);
    strncpyz(ds, desc);
    strncpyz(un, unit);
    // Three reasons to refuse a name: it is a column of the template master, it occurs in its own
    // definition, which could never be resolved, or it is already known for the expression file.
    // They are tested before anything changes, and isnew is not set on this path.
    const int iscol = host && host->tplmaster.isloaded() && host->tplmaster.findcol(nm) >= 0;
    const int inown = isnameinexpr(nm, value);
    const int iszant = host && host->findumaname(nm, getexpfile(), 1) == 1;
    if (iscol || inown || iszant) {
        AfxMessageBox(
            iscol   ? "Unable to save the User-defined Expression as it exists as a ZANT Database FieldName."
            : inown ? "A User Defined Expression name cannot be contained within its own definition!"
                    : kzantexpr);
        return -1;
    }
    const std::string n = trimmed(nm, " \t"), d = trimmed(ds, " \t");
    const std::string text = (d + "[" + n + "]").substr(0, 3999);
    const std::string key = "[" + n + "]";
    // Decides between adding and replacing. The search ignores case, so "Rate" and "rate" are the
    // same expression.
    const int row = findinlist(&explist, key.c_str(), 0, 1, 0);
    int rc = 0;
    HTREEITEM item = nullptr;
    if (row < 0) {
        *isnew = 1;
        HTREEITEM group = usergroup;
        if (!group && tree.GetSafeHwnd())
            group = usergroup = tree.insertitem(-1, nullptr, kuseritem, kusergroup, 0, 0);
        item = group ? tree.insertitem(-1, group, itemcounter, text.c_str(), 0, 0) : nullptr;
        if (item) {
            // The item comes first, because the row needs its handle as data; without an item no
            // row is added.
            ++itemcounter;
            const std::string rec = "|~|" + std::to_string(dataof(item)) + "||" + text + "~" + un;
            explist.addrow(rec.c_str(), 0, 1, 0);
        } else {
            rc = -1;
        }
    } else {
        *isnew = 0;
        item = itemof(explist.getitemdata(row));
        // The name was found on an item outside the user group, which may not be replaced.
        if (!isuseritem(item)) {
            AfxMessageBox(kzantexpr);
            rc = -1;
        } else {
            char old[2000] = "";
            tree.getitemtext(old, item);
            // The old text is cut to 199 characters so that it fits in q together with a new text
            // of up to 3999.
            old[199] = 0;
            // No question when the row is the one being edited, since replacing it is the purpose,
            // or when the low byte of quiet is set.
            if (item != editeditem && !(quiet & 0xff)) {
                char q[4400];
                std::snprintf(q, sizeof q,
                              "'%s' User-defined Expression exists,\nWould you like to replace it with '%s'?",
                              old, text.c_str());
                if (AfxMessageBox(q, MB_YESNO | MB_ICONQUESTION) != IDYES) rc = -1;
            }
            if (rc == 0) {
                // The item is changed in place and its handle stays valid, so the rows that refer
                // to it need only new text.
                tree.setitemtext(item, text.c_str());
                explist.SetItemText(row, 0, text.c_str());
                explist.SetItemText(row, 1, un);
                const int srow = sellist.GetSafeHwnd() ? sellist.findbydata(dataof(item)) : -1;
                if (srow >= 0) sellist.SetItemText(srow, 0, n.c_str());
            }
        }
    }
    if (item && tree.GetSafeHwnd() && tree.IsWindowVisible())
        tree.SelectItem(item);
    else if (explist.GetSafeHwnd() && explist.GetItemCount() > 0)
        explist.EnsureVisible(explist.GetItemCount() - 1, FALSE);
    tree.Invalidate();
    explist.Invalidate();
    return rc;
}

// The steps of one save: the expression's fields (cut to the record's
// widths), whether the save dialog is to be shown, and -1 in answer when
// the condition could not be prepared for saving.
struct cidialog::cqtedialog::saving {
    cqtedialog& page;
    // Belongs to the page's savedlg and outlives this object; it is not freed here.
    csavemacdlg* dlg;
    std::string name, desc, unit, value;
    bool show = false;
    int answer = 0;

    saving(cqtedialog& pg, csavemacdlg* d) : page(pg), dlg(d) {}
    saving(const saving&) = delete;
    saving& operator=(const saving&) = delete;

    // Editing a user-defined expression: the dialog shows its entries.
    void showedited() {
        // Without a user item in edit mode, the dialog keeps the entries it has.
        if (!page.editeditem || !page.isuseritem(page.editeditem)) return;
        char text[2000] = "";
        page.tree.getitemtext(text, page.editeditem);
        std::string d, n;
        if (!splititem(text, d, n, 4)) return;
        char u[20] = "";
        // Only the unit has to be looked up in the file, since name and description are in the
        // item's text. When it is not found, the unit is shown empty.
        if (findnamevalue(nullptr, 0, u, sizeof u, n.c_str(), page.hostumafile()) != 0) u[0] = 0;
        // No value is given here; takecondition supplies it from the condition box.
        dlg->setfields(n.c_str(), d.c_str(), u, nullptr);
    }

    // The caller's fields, shown in the dialog.
    void takegiven(const char* n, const char* d, const char* u, const char* v) {
        // The cuts match the buffers ask uses to read the dialog: 2000, 200 and 20 with the
        // closing zero.
        name = std::string(n).substr(0, 1999);
        desc = std::string(d).substr(0, 199);
        value = std::string(v).substr(0, 7999);
        if (u && *u) unit = std::string(u).substr(0, 19);
        show = true;
    }

    // The condition (the box's selection when there is one) prepared as the
    // value; the box gets the focus and its selection back. False when the
    // work buffer cannot be had (the box is left as it is).
    bool takecondition(const std::string& cond) {
        int start = 0, end = 0;
        if (page.condbox.GetSafeHwnd()) page.condbox.GetSel(start, end);
        // A condition that is too long leaves show false and answer 0, so no dialog appears and
        // saveexpr ends with 0. One that prepareexpr refuses ends with -1 instead.
        if (cond.size() >= static_cast<std::size_t>(kcondmax)) {
            char msg[100];
            std::snprintf(msg, sizeof msg, "Expression cannot exceed %d characters", kcondmax);
            AfxMessageBox(msg);
        } else {
            std::string text = cond;
            if (start != end && page.condbox.GetSafeHwnd()) {
                // The selection's positions refer to the text in the box, whereas cond has been
                // trimmed, so the box is read again before the part is cut out.
                CString box;
                page.condbox.GetWindowText(box);
                text = trimmed(box.Mid(start, end - start).GetString());
            }
            std::unique_ptr<char[]> prepared(new (std::nothrow) char[kcondmax]);
            if (!prepared) return false;
            prepared[0] = 0;
            if (!page.prepareexpr(prepared.get(), kcondmax, "", text.c_str())) {
                answer = -1;
            } else {
                show = true;
                value = prepared.get();
                if (!value.empty()) dlg->setfields(nullptr, nullptr, nullptr, value.c_str());
            }
        }
        // Runs after a refusal as well, so the user is back at the same selection and can correct
        // it.
        if (page.condbox.GetSafeHwnd()) {
            page.condbox.SetFocus();
            if (start != end) page.condbox.SetSel(start, end);
        }
        return true;
    }

    // The save dialog: OK takes its name, description and unit; Cancel
    // empties the fields and the dialog.
    void ask(bool given) {
        // Without given fields the dialog was already filled by showedited and takecondition.
        if (given) dlg->setfields(name.c_str(), desc.c_str(), unit.c_str(), value.c_str());
        if (dlg->DoModal() == IDOK) {
            char n[2000], d[200], u[20];
            dlg->getname(n, sizeof n);
            dlg->getdesc(d, sizeof d);
            dlg->getunit(u, sizeof u);
            // The value is not read back from the dialog: the prepared one stays.
            name = n;
            desc = d;
            unit = u;
            page.UpdateData(TRUE);
        } else {
            name.clear();
            desc.clear();
            unit.clear();
            // The empty fields are what makes saveexpr stop before store after a Cancel.
            value.clear();
            dlg->setfields("", "", "", "");
        }
    }

    // The value on one line; a new expression's name in lower case and
    // starting "user_".
    void normalise() {
        // The user file holds one record per line, so a line feed in the value would split the
        // record.
        std::erase(value, '\n');
        if (!page.editeditem && !name.empty()) {
            name = lower(name);
            // "MyRate" becomes "user_myrate", while "USER_x" becomes just "user_x", because the
            // name is in lower case by the time of the test. In edit mode the name is kept as
            // entered.
            if (name.rfind("user_", 0) != 0) name = ("user_" + name).substr(0, 1999);
        }
    }

    // A name another user-defined expression uses is updated only when the
    // user agrees; else the name is dropped and the retry timer offers the
    // save again with the dialog's entries.
    void confirmusers() {
        if (name.empty() || !page.expander) return;
        char other[2000] = "";
        if (page.expander->findusers(name.c_str(), 1, other, sizeof other) != 1) return;
        char q[4200];
        std::snprintf(
            q, sizeof q,
            "'%s' is used in some other User Defined Expression.\nDo you still want to update '%s'?",
            name.c_str(), name.c_str());
        if (AfxMessageBox(q, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            // An empty name makes saveexpr return without storing anything.
            name.clear();
            page.SetTimer(kretrytimer, kretryms, nullptr);
        }
    }

    // The server's command of an added (or changed) expression, sent (or
    // planned in plan mode) as a query dialog's command is; the expander
    // reads the user file again.
    void sendadd() {
        CWaitCursor wait;
        std::unique_ptr<char[]> cmd(new (std::nothrow) char[kcmdsize]);
        if (cmd) {
            // Braces delimit each field, which is why prepareexpr refuses them in a condition.
            std::snprintf(
                cmd.get(), kcmdsize,
                "UserExprCmd -op{add} -macname{%s} -macdesc{%s} -macvalue{%s} -macunit{%s} %s -type{%s}",
                name.c_str(), desc.c_str(), value.c_str(), unit.c_str(), page.exchmask == 1 ? kumamask : "",
                page.getexprtype());
            glob.sendcmd(cmd.get(), glob.planmode);
        }
        // Follows the rewriting of the file, so the expander picks up the new definition; it
        // happens even when there was no memory for the command.
        if (page.expander) page.expander->loadfile(page.hostumafile(), 1);
    }

    // The expression into the tree and list, its record into the user
    // file (an old record of the name removed first), and to the server
    // while the file exists: putexpritem's answer.
    int store(int quiet) {
        int isnew = 1;
        const int rc =
            page.putexpritem(&isnew, quiet, name.c_str(), desc.c_str(), unit.c_str(), value.c_str());
        if (rc == 0) {
            // writeumarec appends, so without removing the old record first a changed expression
            // would stand in the file twice.
            if (!isnew && page.writeumarec(2000, name.c_str(), nullptr, nullptr, nullptr) == 0 &&
                page.expander)
                page.expander->remove(name.c_str());
            page.writeumarec(1000, name.c_str(), desc.c_str(), value.c_str(), unit.c_str());
            if (fileexists(page.hostumafile())) sendadd();
            page.editeditem = nullptr;
        } else if ((quiet & 0xff) == 0) {
            // The user can try again: the timer is started and editeditem is kept, so the next
            // attempt still counts as an edit. A quiet save gives up and leaves edit mode.
            page.SetTimer(kretrytimer, kretryms, nullptr);
        } else {
            page.editeditem = nullptr;
        }
        return rc;
    }
};

int cidialog::cqtedialog::saveexpr(int quiet, const char* name, const char* desc, const char* unit,
                                   const char* value) {
    // Brings condtext up to date with the box before it is read.
    UpdateData(TRUE);
    const std::string cond = trimmed(condtext.GetString());
    // The caller's fields are used only when name, description and value are all present; the unit
    // may be null.
    const bool given = name && desc && value;
    if (cond.empty() && !given) {
        showqueryerr(18, 0, nullptr);
        return 0;
    }
    csavemacdlg* dlg = savedialog();
    if (!dlg) return -1;
    saving s(*this, dlg);
    // Fills in the dialog before takecondition adds the value to it, and only when the caller has
    // supplied none of the three.
    if (!name && !desc && !value) s.showedited();
    if (given) {
        s.takegiven(name, desc, unit, value);
    } else if (!s.takecondition(cond)) {
        return -1;
    }
    if (s.show) s.ask(given);
    // The name has to be final before confirmusers and store look it up, or they would search for
    // a name that is not the one saved.
    s.normalise();
    s.confirmusers();
    // Reached with an empty field after a Cancel, a declined update or a refused condition; only
    // the last of these gives -1.
    if (s.name.empty() || s.desc.empty() || s.value.empty()) return s.answer == -1 ? -1 : 0;
    const int rc = s.store(quiet);
    return s.answer == -1 ? -1 : rc;
}

// ---- the records ----

int cidialog::cqtedialog::writeumarec(int mode, const char* name, const char* desc, const char* value,
                                      const char* unit) {
    const bool noname = !name || !*name;
    // Mode 1000 appends a record and needs a name and a description; mode 2000 drops the records
    // of a name. Either way the remaining lines are copied over.
    if ((mode == 1000 && (noname || !desc || !*desc)) || (mode == 2000 && noname)) {
        AfxMessageBox("Cannot save to file");
        return -1;
    }
    // The closing brace limits the match to the whole name: "name{rate}" does not occur in a
    // record with "name{rate2}".
    const std::string key = std::string("name{") + name + "}";
    // The new file is written beside the user file and renamed over it,
    // so a failure never leaves half a file.
    const std::string temp = std::string(userpath) + ".new";
    ::umafile out;
    if (out.open(temp.c_str(), "wb") != 0) return -1;
    ::umafile in;
    // Tells whether the old file had a line at all, dropped ones included. A missing file counts
    // as empty, so the first save creates it.
    bool any = false;
    if (in.open(userpath, "rb") == 0) {
        std::vector<char> line(kumaline);
        while (in.readline(line.data(), kumaline) == 0) {
            any = true;
            if (mode == 2000 && stristr(line.data(), key.c_str())) {
                if (host) host->exprchanged = 1;
                continue;
            }
            out.write(line.data());
            out.write("\n");
        }
        in.close();
    }
    if (mode == 1000) {
        std::vector<char> rec(kumaline);
        formatumarec(rec.data(), kumaline, desc ? desc : "", name, value ? value : "", unit ? unit : "",
                     exchmask == 1 ? 1 : 0);
        std::string line = rec.data();
        // Appended after existing lines without the mask: a blank before the
        // line end, as the file has always been written.
        // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
        if (any && exchmask != 1 && !line.empty() && line.back() == '\n') line.insert(line.size() - 1, " ");
#pragma GCC diagnostic pop
        out.write(line.c_str());
        if (host) host->exprchanged = 1;
    }
    // Both files must be closed before the move, as Windows does not replace a file that is held
    // open in the usual way.
    out.close();
    // When the move fails the old file is still complete; the new one is deleted and the caller
    // gets -1.
    if (::MoveFileExA(temp.c_str(), userpath, MOVEFILE_REPLACE_EXISTING) == FALSE) {
        ::DeleteFileA(temp.c_str());
        return -1;
    }
    return 0;
}

// ---- editing and deleting ----

int cidialog::cqtedialog::editexpr() {
    HTREEITEM item = nullptr;
    if (tree.GetSafeHwnd() && tree.IsWindowVisible()) {
        item = tree.GetSelectedItem();
        if (!item) return -1;
        clearcond();
        // An expression from the tree file only lends its definition to the box; editeditem stays
        // unset, so a later save treats it as new.
        if (isuseritem(item)) editeditem = item;
    } else {
        const int row = explist.GetSafeHwnd() ? explist.GetNextItem(-1, LVNI_SELECTED) : -1;
        if (row < 0) return -1;
        clearcond();
        item = itemof(explist.getitemdata(row));
        editeditem = item;
    }
    char text[2000] = "", name[2000] = "", def[2000] = "";
    // The text is read from the tree in both views, since the row's data is the tree item.
    tree.getitemtext(text, item);
    if (getbracketed(name, text) != 0 || !*name) return -1;
    int rc = -1;
    if (expander)
        rc = isuseritem(item) ? expander->getuserdef(def, sizeof def, name)
                              : expander->getsysdef(def, sizeof def, name);
    // When no definition is found, the box gets the name itself, but the answer is still -1.
    setexpr(rc == 0 && *def ? def : name);
    return rc == 0 ? 0 : -1;
}

int cidialog::cqtedialog::deleteselexpr() {
    HTREEITEM item = nullptr;
    if (tree.GetSafeHwnd() && tree.IsWindowVisible()) {
        item = tree.GetSelectedItem();
    } else if (explist.GetSafeHwnd()) {
        const int row = explist.GetNextItem(-1, LVNI_SELECTED);
        if (row >= 0) item = itemof(explist.getitemdata(row));
    }
    if (!item) {
        AfxMessageBox("No selection found to delete");
        return 0;
    }
    // The full deletion: with a question, and from the file and the server as well as from the
    // views.
    return deleteexpr(item, 0, 1);
}

int cidialog::cqtedialog::deleteexpr(HTREEITEM item, int keepfile, int ask) {
    if (!item) return -1;
    // Text and name are read before the item goes, because everything after that depends on the
    // name.
    char text[2000] = "", name[2000] = "";
    tree.getitemtext(text, item);
    getbracketed(name, text);
    if (!isuseritem(item)) {
        char msg[2100];
        std::snprintf(msg, sizeof msg, "Unable to delete User-defined Expression: %s", text);
        AfxMessageBox(msg);
        return -1;
    }
    // Only the low byte of ask and of keepfile counts. An expression that another one uses is
    // refused with 1 before the user is asked; the other refusals give -1.
    if (ask & 0xff) {
        char other[2000] = "";
        if (expander && expander->findusers(name, 1, other, sizeof other) == 1) {
            char msg[4200];
            std::snprintf(msg, sizeof msg,
                          "Cannot delete Expression '%s' as it is used in the Expression definition of '%s'!",
                          name, other);
            AfxMessageBox(msg);
            return 1;
        }
        if (AfxMessageBox("Delete user defined expression/s?", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return -1;
    }
    {
        CWaitCursor wait;
        if (editeditem == item) editeditem = nullptr;
        // The data is taken first: it identifies the rows in both lists after the item itself is
        // gone.
        const clistctrl::data_t data = dataof(item);
        tree.deleteitem(item);
        if (explist.GetSafeHwnd()) explist.deletebydata(data);
        if (sellist.GetSafeHwnd() && sellist.deletebydata(data) == 0) updateselcount();
        if (expander && *name) expander->remove(name);
    }
    if (!(keepfile & 0xff)) {
        {
            CWaitCursor wait;
            // Skipped without a name, as writeumarec would answer that with an error message.
            if (*name) writeumarec(2000, name, nullptr, nullptr, nullptr);
            bool dropped = false;
            // Runs from the last row up, so removing one does not shift those still to be checked.
            // Without a name it starts at 0 and does nothing.
            for (int r = *name ? static_cast<int>(expgrid.GetRowCount()) : 0; r >= 1; --r)
                if (strieq(expgrid.GetValueRowCol(static_cast<ROWCOL>(r), cexpgrid::kexpr).GetString(),
                           name)) {
                    expgrid.RemoveRows(static_cast<ROWCOL>(r), static_cast<ROWCOL>(r));
                    dropped = true;
                }
            if (dropped) {
                gridchanged();
                expgrid.Redraw();
            }
            // Read again only now that the record has left the file; earlier, the deleted
            // expression would come back.
            if (expander) expander->loadfile(hostumafile(), 1);
        }
        // The server hears only of deletions the user has confirmed, not of those made while
        // reloading.
        if ((ask & 0xff) && fileexists(hostumafile())) {
            char cmd[kcmdsize];
            std::snprintf(cmd, sizeof cmd, "UserExprCmd -op{delete} -macname{%s} -type{%s}", name,
                          getexprtype());
            glob.sendcmd(cmd, glob.planmode);
        }
    }
    return 0;
}

// ---- the server's copy ----

int cidialog::cqtedialog::refreshuserexprs() {
    char state[2000] = "";
    // If the status cannot be had, nothing is changed.
    if (const int rc = getclientwebtask().getdata(state, sizeof state, "pendstatus", "UserExprCmd"); rc != 0)
        return rc;
    // While a change is still on its way, the server's copy lacks it, and downloading that copy
    // would overwrite the change in the local file.
    if (!strieq(state, "notpending")) {
        AfxMessageBox(
            "Modified User Defined Expressions are not yet updated at server. Please try refreshing after "
            "sometime.",
            MB_OK | MB_ICONERROR);
        return 0;
    }
    // The items, rows and macros go; the file stays until a download has
    // replaced it, so a failed download loses nothing.
    if (usergroup && tree.GetSafeHwnd())
        for (HTREEITEM c = tree.GetChildItem(usergroup); c;) {
            HTREEITEM next = tree.GetNextSiblingItem(c);
            deleteexpr(c, 1, 0);
            c = next;
        }
    const char* uma = hostumafile();
    char file[200], server[1024];
    pathfile(file, uma);
    std::snprintf(server, sizeof server, "usermac/%s", file);
    // Downloaded beside the user file, so the move stays in one folder and replaces the old file
    // only when the new one is complete.
    const std::string temp = std::string(uma) + ".dl";
    const int rc = *uma ? getclientwebtask().downlfileas(temp.c_str(), "usermac", server, "", nullptr) : -1;
    if (rc == 0 && ::MoveFileExA(temp.c_str(), uma, MOVEFILE_REPLACE_EXISTING)) {
        if (host) host->markumaerrors(uma, getexpfile());
    } else {
        ::DeleteFileA(temp.c_str());
    }
    // Needed after a failed download too: the items were removed above, and this brings them back
    // from the file that is still there.
    loaduserexprs("reload");
    return rc;
}

// ---- import and export ----

int cidialog::cqtedialog::importexprs() {
    cimpexpdlg dlg(&owner, this);
    dlg.setumafile(hostumafile());
    // The dialog opens only after browse has answered 0; otherwise nothing is imported, and the
    // answer is 0 in both cases.
    if (dlg.browse() == 0) dlg.DoModal();
    return 0;
}

void cidialog::cqtedialog::exportexprs() {
    const int rows = sellist.GetSafeHwnd() ? sellist.GetItemCount() : 0;
    bool any = false;
    // Checked before the file dialog, so the user is not asked for a file that would stay empty.
    for (int r = 0; r < rows && !any; ++r) any = isuseritem(itemof(sellist.getitemdata(r)));
    if (!any) {
        AfxMessageBox("Please select some user expressions");
        return;
    }
    CFileDialog fd(FALSE, "uma", "*.uma", 1038, "Mervint files (*.uma)|*.uma|", this, 0, TRUE);
    fd.m_ofn.lpstrInitialDir = glob.userdir;
    if (fd.DoModal() != IDOK) return;
    std::string target = fd.GetPathName().GetString();
    const std::size_t dot = target.rfind('.');
    const std::size_t slash = target.find_last_of("/\\");
    // A dot counts only after the last slash: "c:\my.dir\rates" gets ".uma" added, "RATES.UMA" is
    // kept, and "rates.txt" becomes "rates.txt.uma".
    const bool isuma = dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
                       lower(target.substr(dot + 1)) == "uma";
    if (!isuma) target += ".uma";
    // Opening the loaded file for writing would empty it before the definitions are read from it
    // below.
    if (strieq(target.c_str(), hostumafile())) {
        AfxMessageBox("Illegal Operation:\nFile cannot replace itself as its currently loaded!");
        return;
    }
    ::umafile out;
    if (out.open(target.c_str(), "wb") != 0) return;
    for (int r = 0; r < rows; ++r) {
        if (!isuseritem(itemof(sellist.getitemdata(r)))) continue;
        char name[2000], desc[200], value[8000] = "", unit[20] = "";
        sellist.getitemtext(name, r, 0);
        sellist.getitemtext(desc, r, 1);
        // Name and description come from the selection list, value and unit from the user file; if
        // the name is not found there, the empty values set above are the defaults.
        findnamevalue(value, sizeof value, unit, sizeof unit, name, userpath);
        std::vector<char> rec(kumaline);
        // The last argument is 0 whatever exchmask is, unlike in writeumarec, where it follows the
        // mask.
        formatumarec(rec.data(), kumaline, desc, name, value, unit, 0);
        out.write(rec.data());
    }
    out.close();
}
