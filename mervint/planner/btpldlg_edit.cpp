// cbtpldlg: inserting, editing and pasting commands, each checked by the
// server before it enters the list. A command deleting sheet rows is
// edited in its own dialog and not checked.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/cglob.h"
#include "link/net/webtask.h"
#include "planner/btpldlg.h"
#include "planner/compdeldlg.h"
#include "planner/io/plcmds.h"
#include "query/cpledit.h"
#include "rcs/clipboard.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace {

constexpr char kdelrows[] = "DeleteRows";
constexpr char kvalidate[] = "validatecmd";

// The text without blanks and tabs at both ends.
std::string trimmed(const std::string& text) {
    const std::size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return std::string();
    return text.substr(a, text.find_last_not_of(" \t") - a + 1);
}

std::string tmpfile(const char* name) { return std::string(glob.tmpdir) + "/" + name; }

bool exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Writes bytes to path; false when the file cannot be written.
bool writefile(const std::string& path, const char* data, std::size_t len) {
    std::FILE* f = win32::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, len, f) == len;
    return std::fclose(f) == 0 && ok;
}

// The server's check of a file: the reply path when one was fetched.
bool fetchverdict(const std::string& reply, const std::string& upload) {
    ::DeleteFileA(reply.c_str());
    cwebtask* web = glob.webtask();
    if (!web) return false;
    return web->ufiletodfile(reply.c_str(), upload.c_str(), kvalidate, "") == 0 && exists(reply);
}

}  // namespace

void cbtpldlg::cerrbtlist::onvalidcmd(const char* text) {
    if (owner_) owner_->addcmd(text);
}

int cbtpldlg::plannable(const char* text) {
    const int special = isspecialcmd(text);
    if (special || !plio::isquerycmd(text) || std::strlen(text) >= static_cast<std::size_t>(plio::kMaxCmd)) {
        AfxMessageBox("Invalid Command");
        special_ = 0;
        return 0;
    }
    return 1;
}

int cbtpldlg::checkone(const char* text) {
    CWaitCursor wait;
    const std::string upload = tmpfile("plfile.txt");
    const std::string reply = tmpfile("errpl.txt");
    if (!writefile(upload, text, std::strlen(text))) return -1;
    if (!fetchverdict(reply, upload)) return -1;
    errlist.setmode(2);
    errlist.setpath(reply.c_str());
    return errlist.DoModal() == IDOK ? 0 : -1;
}

void cbtpldlg::putrow(int row, const char* text, bool insert) {
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    if (insert) {
        if (row > list.GetItemCount()) row = list.GetItemCount();
        row = list.InsertItem(row, text);
        if (row < 0) return;
    } else {
        list.SetItemText(row, 0, text);
    }
    list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.EnsureVisible(row, FALSE);
    enablemoves();
}

void cbtpldlg::oninsert() {
    UpdateData(TRUE);
    insertcmd(list.GetSelectedCount() == 1 ? list.GetNextItem(-1, LVNI_SELECTED) : list.GetItemCount());
}

int cbtpldlg::insertcmd(int row) {
    if (row < 0) return 0;
    UpdateData(TRUE);
    cpledit ed("", this);
    if (ed.DoModal() != IDOK) return 0;
    const std::string text = static_cast<const char*>(ed.command);
    int done = 0;
    if (std::strstr(text.c_str(), kdelrows)) {
        ccompdeldlg del("", this);
        if (del.DoModal() == IDOK && del.result()[0]) {
            putrow(row, del.result(), true);
            done = 1;
        }
    } else {
        const std::string cmd = trimmed(text);
        if (plannable(cmd.c_str()) && checkone(cmd.c_str()) == 0) {
            putrow(row, cmd.c_str(), true);
            done = 1;
        }
    }
    UpdateData(FALSE);
    return done;
}

int cbtpldlg::editcmd(int row) {
    if (row < 0 || row >= list.GetItemCount()) return 0;
    UpdateData(TRUE);
    static char rowtext[plio::kMaxCmd];
    const std::string text = trimmed(list.getitemtext(rowtext, row, 0));
    if (std::strstr(text.c_str(), kdelrows)) {
        ccompdeldlg del(text.c_str(), this);
        if (del.DoModal() != IDOK || !del.result()[0]) return 0;
        putrow(row, del.result(), false);
        return 1;
    }
    cpledit ed(text.c_str(), this);
    if (ed.DoModal() != IDOK) return 0;
    const std::string cmd = trimmed(static_cast<const char*>(ed.command));
    if (!plannable(cmd.c_str()) || checkone(cmd.c_str()) != 0) return 0;
    putrow(row, cmd.c_str(), false);
    return 1;
}

void cbtpldlg::ondblclk(NMHDR* nm, LRESULT* result) {
    const auto* hit = reinterpret_cast<const NMITEMACTIVATE*>(nm);
    if (hit && hit->iItem >= 0) editcmd(hit->iItem);
    if (result) *result = 0;
}

int cbtpldlg::pastecmds() {
    pastestart_ = list.GetItemCount();
    UpdateData(TRUE);
    CWaitCursor wait;
    std::string text;
    {
        // Kept open: the text is taken once, not again for every byte.
        cclipboard clip;
        if (clip.open("lr") != 0) {
            clip.close();
            return 0;
        }
        // Every byte to the end is data, 0xFF too.
        for (int c = clip.getch(); c >= 0; c = clip.getch()) text += static_cast<char>(c);
        clip.close();
    }
    std::string lines(text.size() + 2, '\0');
    const int len = plio::pastetext(text.data(), static_cast<int>(text.size()), lines.data(),
                                    static_cast<int>(lines.size()));
    if (len < 0) return 0;
    const std::string upload = tmpfile("tmppl.txt");
    const std::string reply = tmpfile("errorbt.txt");
    if (!writefile(upload, lines.data(), static_cast<std::size_t>(len))) return 0;
    if (!fetchverdict(reply, upload)) return 0;
    errlist.setmode(1);
    errlist.setpath(reply.c_str());
    if (errlist.DoModal() != IDOK) {
        // A paste with a rejected command adds nothing.
        while (list.GetItemCount() > pastestart_) list.deleterow(list.GetItemCount() - 1);
        enablemoves();
    }
    return list.GetItemCount() - pastestart_;
}
