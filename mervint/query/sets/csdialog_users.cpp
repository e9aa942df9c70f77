// csdialog: the user's sets: the listing downloaded from the server, read
// into the user tree and list by the listing rules, and local set nodes.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "core/cglob.h"
#include "link/net/webtask.h"
#include "query/sets/csdialog.h"
#include "query/sets/setfiles.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace {

// A list row carries its tree item's handle as data; that number is what links the row, the tree
// item and the selected-sets row.
clistctrl::data_t dataof(HTREEITEM item) {
    return static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(item));
}

// Reads the next line of f (at most size-1 characters; the rest of a
// longer line is dropped) without its line end. False at the end.
bool readline(std::FILE* f, char* buf, int size) {
    if (!std::fgets(buf, size, f)) return false;
    std::size_t n = std::strlen(buf);
    // No line end in the buffer means a cut line or a last line without one. The rest is read away
    // so that it isn't taken for a new line: with size 8, "abcdefghij" gives "abcdefg" and drops
    // "hij".
    if (n > 0 && buf[n - 1] != '\n') {
        int c;
        while ((c = std::fgetc(f)) != EOF && c != '\n') {}
    }
    while (n > 0 && (buf[n - 1] == '\n' || buf[n - 1] == '\r')) buf[--n] = 0;
    return true;
}

}  // namespace

// The title decides the listing. For ksetstitle it is downloaded afresh each time; otherwise an
// existing ubatch.lst is reused. A failed download returns 0 as well and leaves the tree and list
// as they were.
int csdialog::refreshusersets() {
    char path[kfolder + 32];
    cwebtask* web = glob.webtask();
    if (strieq(title, ksetstitle)) {
        std::snprintf(path, sizeof path, "%s\\usersets.lst", glob.tmpdir);
        if (!web || web->downlfileas(path, "usersets", "", "listing", nullptr) != 0) return 0;
    } else {
        std::snprintf(path, sizeof path, "%s\\ubatch.lst", glob.tmpdir);
        if (win32::access(path, 0) != 0 &&
            (!web || web->downlfileas(path, "ubatch", "", "listing", nullptr) != 0))
            return 0;
    }
    usertree.bindudlr();
    loaduserlist(path);
    return 0;
}

// Replaces the user tree and list with the listing's nodes. Both are emptied before the file is
// opened, so a listing that can't be opened gives -1 and leaves them empty.
int csdialog::loaduserlist(const char* path) {
    if (!usertree.GetSafeHwnd() || !userlist.GetSafeHwnd() || !path || !*path) return -1;
    usertree.deleteall();
    clearusersets();
    std::FILE* in = win32::fopen(path, "r");
    if (!in) return -1;
    // Opened for writing, so the hidden nodes of an earlier load are dropped. If it can't be
    // opened, hidden lines are still skipped, just not recorded.
    std::FILE* hidden = win32::fopen(delnodes, "w");
    static qsets::listingnode node;  // 22 kB: kept off the stack
    static char line[qsets::listingnode::kline + 1];
    int n = 0;
    while (readline(in, line, static_cast<int>(sizeof line))) {
        if (qsets::readlistingline(line, n, node) != 0) continue;
        // Counts accepted lines, hidden ones included, so the numbers in the tree keys can have
        // gaps: if the second accepted line is hidden, the keys run 0, 2.
        ++n;
        if (node.hidden) {
            if (hidden) std::fprintf(hidden, "%s\n", node.line);
            continue;
        }
        char key[qsets::listingnode::kfield + 40];
        std::snprintf(key, sizeof key, "|/|%d|%s", n - 1, node.path);
        // Nodes that are not sets get knocheck, the image the click handlers refuse to flip.
        HTREEITEM item =
            usertree.additem(key, node.isset ? kunchecked : knocheck, node.isset ? kunchecked : knocheck);
        if (!item) continue;
        usertree.setitemdata(item, node.data);
        if (!node.isset) continue;
        char name[qsets::listingnode::kfield], folder[qsets::listingnode::kfield];
        qsets::pathname(name, sizeof name, node.path);
        qsets::pathfolder(folder, sizeof folder, node.path);
        char row[2 * qsets::listingnode::kfield + 40];
        std::snprintf(row, sizeof row, "|~|%ld||%s~%s", static_cast<long>(dataof(item)), name, folder);
        userlist.addrow(row, 0, -1, kunchecked);
    }
    std::fclose(in);
    if (hidden) std::fclose(hidden);
    if (userlist.GetItemCount() > 0) {
        CRect client;
        userlist.GetClientRect(&client);
        userlist.SetColumnWidth(0, client.Width() / 2);
        userlist.SetColumnWidth(1, client.Width() / 2);
    }
    return 0;
}

// The selected-sets rows go first, while the user list still holds the item handles they are found
// by. Rows of maker sets stay.
int csdialog::clearusersets() {
    if (userlist.GetSafeHwnd() && sellist.GetSafeHwnd())
        for (int row = 0; row < userlist.GetItemCount(); ++row)
            delselrow(reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(userlist.getitemdata(row))));
    updateselheader();
    if (userlist.GetSafeHwnd()) userlist.DeleteAllItems();
    if (usertree.GetSafeHwnd()) usertree.deleteall();
    return 0;
}

// Gives -1 when the file doesn't exist; otherwise its modification time becomes the stamp shown in
// the row.
int csdialog::addlocalset(const char* base, const char* folder, const char* name, const char* desc) {
    char path[2 * kfolder + 2];
    std::snprintf(path, sizeof path, "%s\\%s", folder ? folder : "", name ? name : "");
    struct ::stat st {};
    if (win32::stat(path, &st) != 0) return -1;
    return addsetnode(base, folder, name, static_cast<long long>(st.st_mtime), desc, 1);
}

int csdialog::addsetnode(const char* base, const char* folder, const char* name, long long time,
                         const char* desc, int relative) {
    if (!usertree.GetSafeHwnd() || !userlist.GetSafeHwnd()) return 0;
    folder = folder ? folder : "";
    name = name ? name : "";
    const char* from = std::strstr(folder, "usersets");
    char key[2 * kfolder + 40];
    std::snprintf(key, sizeof key, "|\\|%d|%s\\%s", static_cast<int>(usertree.GetCount()),
                  from ? from : folder, name);
    HTREEITEM item = usertree.additem(key, knocheck, knocheck);
    if (!item) return 0;
    usertree.setimage(item, kunchecked);
    const char* shown = folder;
    const std::size_t blen = base ? std::strlen(base) : 0;
    if (relative && blen && std::strncmp(folder, base, blen) == 0) {
        shown = folder + blen;
        if (*shown == '\\' || *shown == '/') ++shown;
    }
    char stamp[64] = "";
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    // A time that can't be converted leaves the stamp empty, and the row is still added.
    if (localtime_r(&t, &tm)) std::strftime(stamp, sizeof stamp, "%d/%m/%Y %I:%M:%S %p", &tm);
    char row[krow + 2 * kfolder];
    std::snprintf(row, sizeof row, "|~|%ld||%s~%s~%s~%.24s", static_cast<long>(dataof(item)), name, shown,
                  desc ? desc : "", stamp);
    userlist.addrow(row, 0, -1, kunchecked);
    return 0;
}
