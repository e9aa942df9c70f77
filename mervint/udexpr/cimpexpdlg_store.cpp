// cimpexpdlg: importing marked rows, removing and moving tree items, and
// Done's rebuild of the user file with its server commands.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "mfc/wnd/dialog.h"
#include "textutil/strings.h"
#include "udexpr/cimpexpdlg.h"
#include "udexpr/cmacdepdlg.h"
#include "udexpr/umafile.h"
#include "win32/files.h"
#include "win32/ui.h"

namespace {

constexpr int klabel = 2000;
constexpr int kcmd = 20000;

bool labelparts(char (&desc)[klabel], char (&name)[klabel], const char* label) {
    desc[0] = name[0] = 0;
    const char* open = std::strchr(label, '[');
    if (!open) return false;
    int n = static_cast<int>(open - label);
    strncpyz(desc, label, n + 1 < klabel ? n + 1 : klabel);
    strncpyz(name, open + 1);
    if (char* close = std::strchr(name, ']')) *close = 0;
    return name[0] != 0;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += "|" + n;
    return out;
}

}  // namespace

int cimpexpdlg::importmarked() {
    std::vector<std::string> imports, replaces;
    std::string refused;
    char name[klabel], state[16];
    for (int r = 0; r < list.GetItemCount(); ++r) {
        if (list.getimage(r) != kmarked) continue;
        list.getitemtext(name, r, 0);
        list.getitemtext(state, r, 3);
        int st = static_cast<int>(std::strtol(state, nullptr, 10));
        if (st != kmaker) imports.emplace_back(name);
        if (st == kexists || findname(&tree, name)) {
            replaces.emplace_back(name);
        } else if (st == kmaker) {
            refused += name;
            refused += ",\n";
        }
    }
    if (!refused.empty()) {
        std::vector<char> text(refused.size() + sizeof krefused);
        std::snprintf(text.data(), text.size(), krefused, refused.c_str());
        ::MessageBoxA(GetSafeHwnd(), text.data(), nullptr, MB_OK);
    }
    int rc = 0;
    if (!replaces.empty()) {
        const std::string il = joined(imports), rl = joined(replaces);
        cmacdepdlg confirm(il.c_str(), rl.c_str(), cmacdepdlg::kimportmode, this);
        if (confirm.DoModal() != IDOK) return -1;
        for (const std::string& n : replaces)
            if (HTREEITEM item = findname(&tree, n.c_str())) rc = removeitem(item);
    }
    if (rc != 0 || imports.empty()) return rc;
    std::unique_ptr<char[]> value(new (std::nothrow) char[8000]);
    if (!value) return -1;
    for (const std::string& n : imports) {
        int row = list.findbytext(n.c_str());
        if (row < 0) continue;
        char unit[20] = "";
        if (findnamevalue(value.get(), 8000, unit, sizeof unit, n.c_str(), importfile_) != 0) continue;
        char desc[200];
        list.getitemtext(desc, row, 1);
        if (appendrecord(desc, n.c_str(), value.get(), unit) != 0) continue;
        char label[klabel];
        char cleandesc[200];
        std::snprintf(label, sizeof label, "%s[%s]", umaclean(cleandesc, sizeof cleandesc, desc), n.c_str());
        tree.InsertItem(label, 0, 0, root_);
    }
    if (root_) {
        tree.Expand(root_, TVE_EXPAND);
        tree.EnsureVisible(root_);
    }
    return 0;
}

// Descriptions and units of an imported file may hold braces or line
// breaks, which would break the record line and the server commands:
// they are cleaned as the save dialog cleans typed text.
int cimpexpdlg::appendrecord(const char* desc, const char* name, const char* value, const char* unit) {
    char d[200], u[20];
    std::unique_ptr<char[]> line(new (std::nothrow) char[kumaline + 1]);
    if (!line) return -1;
    formatumarec(line.get(), kumaline + 1, umaclean(d, sizeof d, desc), name, value,
                 umaclean(u, sizeof u, unit), owner_ && owner_->getmaskflag() == 1);
    umafile f;
    if (f.open(workfile_, "ab") != 0) return -1;
    return f.write(line.get());
}

int cimpexpdlg::removeselected() {
    HTREEITEM item = tree.m_hWnd ? tree.GetSelectedItem() : nullptr;
    return item ? removeitem(item) : -1;
}

int cimpexpdlg::removeitem(HTREEITEM item) {
    char label[klabel], desc[klabel], name[klabel];
    if (tree.getitemtext(label, item) != 0 || !labelparts(desc, name, label)) return -1;
    if (!root_ || tree.GetParentItem(item) != root_) return -1;
    tree.DeleteItem(item);
    return removerecords(name);
}

// Every line of the working copy that does not hold "name{<name>}"
// (ignoring case) is copied through "<user folder>/temp" back over it.
int cimpexpdlg::removerecords(const char* name) {
    umafile in, out;
    if (in.open(workfile_, "rb") != 0) return -1;
    char temp[kfolder + 8];
    std::snprintf(temp, sizeof temp, "%s\\temp", glob.userdir);
    if (out.open(temp, "wb") != 0) return -1;
    char pattern[klabel + 8];
    std::snprintf(pattern, sizeof pattern, "name{%s}", name);
    std::unique_ptr<char[]> line(new (std::nothrow) char[kumaline + 2]);
    if (!line) return -1;
    int rc = 0;
    while (in.readline(line.get(), kumaline + 1) == 0) {
        if (stristr(line.get(), pattern)) continue;
        std::strcat(line.get(), "\n");
        if (out.write(line.get()) != 0) rc = -1;
    }
    in.close();
    out.close();
    if (rc == 0 && !::CopyFileA(temp, workfile_, FALSE)) rc = -1;
    ::DeleteFileA(temp);
    return rc;
}

int cimpexpdlg::move(int up) {
    HTREEITEM item = tree.m_hWnd ? tree.GetSelectedItem() : nullptr;
    if (!item) return -1;
    HTREEITEM other = up ? tree.GetPrevSiblingItem(item) : tree.GetNextSiblingItem(item);
    if (!other) return -1;
    char a[klabel], b[klabel];
    tree.getitemtext(a, item);
    tree.getitemtext(b, other);
    tree.SetItemText(item, b);
    tree.SetItemText(other, a);
    tree.SelectItem(other);
    return 0;
}

// The new user file is written beside the old one and renamed over it:
// when it cannot be written, the old file, the page and the working copy
// stay as they were and no command is sent. Once it is in place the
// server is told to clear the type's set and given each record written.
int cimpexpdlg::store() {
    if (!root_ || !umafile_[0]) return -1;
    umafile probe;
    if (probe.open(workfile_, "rb") != 0) return -1;
    probe.close();
    char fresh[kfolder + 8];
    std::snprintf(fresh, sizeof fresh, "%s.new", umafile_);
    umafile out;
    if (out.open(fresh, "wb") != 0) return -1;
    const int mask = owner_ && owner_->getmaskflag() == 1;
    const char* type = owner_ ? owner_->getexprtype() : "";
    std::vector<std::string> cmds;
    std::unique_ptr<char[]> value(new (std::nothrow) char[8000]);
    std::unique_ptr<char[]> buf(new (std::nothrow) char[kumaline + 1]);
    if (!value || !buf) return -1;
    int rc = 0;
    char label[klabel], desc[klabel], name[klabel];
    for (HTREEITEM item = tree.GetChildItem(root_); item; item = tree.GetNextSiblingItem(item)) {
        if (tree.getitemtext(label, item) != 0 || !labelparts(desc, name, label)) continue;
        char unit[20] = "";
        if (findnamevalue(value.get(), 8000, unit, sizeof unit, name, workfile_) != 0) continue;
        char d[200], u[20];
        umaclean(d, sizeof d, desc);
        umaclean(u, sizeof u, unit);
        formatumarec(buf.get(), kumaline + 1, d, name, value.get(), u, mask);
        if (out.write(buf.get()) != 0) rc = -1;
        std::snprintf(
            buf.get(), kcmd,
            "UserExprCmd -op{add} -macname{%s} -macdesc{%s} -macvalue{%s} -macunit{%s} %s -type{%s}", name, d,
            value.get(), u, mask ? kumamask : "", type);
        cmds.emplace_back(buf.get());
    }
    out.close();
    if (rc != 0 || !::MoveFileExA(fresh, umafile_, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileA(fresh);
        return -1;
    }
    // The server's set follows the new file: cleared first in every case,
    // so a file rewritten empty leaves the server with no expressions of
    // the type either (they would otherwise come back at the next sync).
    std::snprintf(buf.get(), kcmd, "UserExprCmd -op{clearall} -type{%s}", type);
    glob.sendcmd(buf.get(), 0);
    for (const std::string& c : cmds) glob.sendcmd(c.c_str(), 0);
    if (owner_) {
        if (ctreectrl* page = owner_->getexprtree()) {
            if (HTREEITEM user = owner_->getuserroot()) {
                for (HTREEITEM child = page->GetChildItem(user); child;) {
                    HTREEITEM next = page->GetNextSiblingItem(child);
                    owner_->removequietly(child);
                    child = next;
                }
            }
        }
        owner_->reloaduserfile(umafile_);
    }
    ::DeleteFileA(workfile_);
    return 0;
}

void cimpexpdlg::OnOK() {
    store();
    EndDialog(IDOK);
}
