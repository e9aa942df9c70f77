// csdialog: the two selection lists of a query command (checked maker-set
// codes, checked user-set paths) and their recall.
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "shared/frameutil.h"
#include "query/sets/csdialog.h"
#include "textutil/ascii.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"

namespace {

constexpr int kentries = 2000;

HTREEITEM itemof(clistctrl::data_t data) {
    return reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(data));
}

int testchecked(void* dlg, HTREEITEM item) { return static_cast<csdialog*>(dlg)->ischecked(item); }
int recordone(void* dlg, int first, int next, HTREEITEM item, int flag, int a, int b) {
    return static_cast<csdialog*>(dlg)->recordcode(first, next, item, flag, a, b);
}

// The list text as it grows: a code goes in after the separator while
// the whole stays shorter than the caller's size and the work area.
struct listtext {
    std::string text;
    int size;
    const char* sep;
    int rc = 0;
    bool add(const char* code) {
        if (rc != 0) return false;
        const std::size_t more = (text.empty() ? 0 : std::strlen(sep)) + std::strlen(code);
        if (text.size() + more >= static_cast<std::size_t>(size) ||
            text.size() + more >= static_cast<std::size_t>(csdialog::kwork)) {
            rc = -1;
            return false;
        }
        if (!text.empty()) text += sep;
        text += code;
        return true;
    }
    int finish(char* buf) {
        if (buf && size > 0 && !text.empty()) strncpyz(buf, text.c_str(), size);
        return rc;
    }
};

// The entries of a list split at any of the separator characters (at most
// 2000).
std::vector<std::string> entriesof(const char* list, const char* seps) {
    std::vector<std::string> out;
    if (!list) return out;
    std::string cur;
    for (const char* p = list;; ++p) {
        if (!*p || std::strchr(seps, *p)) {
            if (!cur.empty() && static_cast<int>(out.size()) < kentries) out.push_back(cur);
            cur.clear();
            if (!*p) break;
        } else {
            cur += *p;
        }
    }
    return out;
}

// The items of a set tree in the order of ctreectrl::nextitem, each with
// its code as ctlmngr::itemcode builds it (every level's item data, below
// 1000, zero-filled to the level's width). A child's code is its parent's
// followed by its own part, so no item walks up to the root for it.
struct codewalk {
    ctreectrl& tree;
    const ctlmngr& manager;
    std::string code;                // the current item's code
    std::vector<std::size_t> start;  // where each depth's part begins in it
    HTREEITEM at = nullptr;
    int depth = 0;

    codewalk(ctreectrl& t, const ctlmngr& m) : tree(t), manager(m) {}
    HTREEITEM first() {
        start.assign(1, 0);
        depth = 0;
        return visit(tree.GetRootItem());
    }
    HTREEITEM next() {
        if (!at) return nullptr;
        if (HTREEITEM child = tree.GetChildItem(at)) {
            ++depth;
            if (start.size() <= static_cast<std::size_t>(depth))
                start.resize(static_cast<std::size_t>(depth) + 1);
            start[static_cast<std::size_t>(depth)] = code.size();
            return visit(child);
        }
        for (HTREEITEM p = at; p; p = tree.GetParentItem(p), --depth)
            if (HTREEITEM sibling = tree.GetNextSiblingItem(p)) return visit(sibling);
        return visit(nullptr);
    }
    HTREEITEM visit(HTREEITEM item) {
        at = item;
        if (!item) return nullptr;
        code.resize(start[static_cast<std::size_t>(depth)]);
        ctreectrl::data_t data = 0;
        tree.getitemdata(&data, item);
        if (data > 999) data %= 1000;
        char part[32];
        std::snprintf(part, sizeof part, "%0*d", manager.getwidth(depth), static_cast<int>(data));
        code += part;
        return item;
    }
};

}  // namespace

int csdialog::getsets(char* buf, int size, int mode, const char* sep) {
    listtext out{std::string(), size, sep ? sep : "", 0};
    if (!manager || ndxno < 0 || extracolno < 0 || codecolno < 0 || !makertree.GetSafeHwnd()) return 0;
    crecol::cmaster& m = manager->master();
    if (m.openndx(ndxno) < 0) return 0;
    char file[kfolder];
    if (mode == 0) {
        static char codes[kwork];
        walk.codes(codes, kwork, *manager, makertree, testchecked, this, recordone, this);
        for (const std::string& entry : entriesof(codes, "|")) {
            std::string code = entry.substr(0, entry.find('*'));
            if (findsetcode(code.c_str(), nullptr, 0, file, kfolder) && file[0] && !out.add(code.c_str()))
                break;
        }
        // Records past the walk's table were never listed: the list is
        // incomplete, which the caller hears as "does not fit".
        if (walk.overflowed) out.rc = -1;
    } else {
        for (HTREEITEM i = makertree.GetRootItem(); i; i = makertree.nextitem(i)) {
            int image = 0;
            if (makertree.getimage(&image, i) != 0 || image != kchecked || !ownmakercode(i).empty()) continue;
            char code[20];
            manager->getcode(code, sizeof code, i, &makertree, 0, nullptr);
            if (findsetcode(code, nullptr, 0, file, kfolder) && file[0] && !out.add(code)) break;
        }
    }
    // The checked sets whose own codes the walk cannot name (top items
    // only), by those codes.
    for (HTREEITEM i = makertree.GetRootItem(); i && out.rc == 0; i = makertree.GetNextSiblingItem(i)) {
        const std::string own = ownmakercode(i);
        int image = 0;
        if (own.empty() || makertree.getimage(&image, i) != 0 || image != kchecked) continue;
        if (findsetcode(own.c_str(), nullptr, 0, file, kfolder) && file[0]) out.add(own.c_str());
    }
    m.closendx(ndxno);
    return out.finish(buf);
}

int csdialog::getusersets(char* buf, int size, int, const char* sep) {
    listtext out{std::string(), size, sep ? sep : "", 0};
    if (!userlist.GetSafeHwnd()) return 0;
    for (int row = 0; row < userlist.GetItemCount(); ++row) {
        if (userlist.getimage(row) != kchecked) continue;
        char folder[kfolder] = "", name[kfolder] = "", entry[2 * kfolder + 2];
        userlist.getitemtext(name, row, 0);
        userlist.getitemtext(folder, row, 1);
        std::snprintf(entry, sizeof entry, "%s%s%s", folder, folder[0] ? "\\" : "", name);
        slashpath(entry);
        if (!out.add(entry)) break;
    }
    return out.finish(buf);
}

int csdialog::recallsets(const char* list, const char*, const char* sep) {
    if (!manager || ndxno < 0 || extracolno < 0 || codecolno < 0 || !makertree.GetSafeHwnd()) return 0;
    // Each entry by the form its record's code shares whichever way the
    // two are padded.
    std::unordered_set<std::string> wanted;
    for (const std::string& e : entriesof(list, sep && *sep ? sep : "|")) wanted.insert(setkey(e.c_str()));
    crecol::cmaster& m = manager->master();
    if (m.openndx(ndxno) < 0) return 0;
    char padded[kname], reccode[kname];
    std::unordered_map<clistctrl::data_t, int> rowof;
    bool rowsknown = false;
    holdheader = 1;
    int checked = 0;
    codewalk items(makertree, *manager);
    for (HTREEITEM i = items.first(); i && !wanted.empty(); i = items.next()) {
        // An item of its own code is found by it; any other by the code
        // its segments give. Only an item named in the list is looked up
        // in the master.
        const std::string own = ownmakercode(i);
        if (own.empty())
            manager->padcode(padded, kname, items.code.c_str());
        else
            strncpyz(padded, own.c_str());
        if (!wanted.count(setkey(padded))) continue;
        if (!findsetcode(padded, reccode, kname, nullptr, 0) || !wanted.count(setkey(reccode))) continue;
        if (!rowsknown) {
            // The maker list's rows by their items, taken once: a search of
            // the list per recalled set would be quadratic.
            rowsknown = true;
            const int n = makerlist.GetSafeHwnd() ? makerlist.GetItemCount() : 0;
            for (int r = 0; r < n; ++r) rowof.emplace(makerlist.getitemdata(r), r);
        }
        const auto at = rowof.find(static_cast<clistctrl::data_t>(reinterpret_cast<std::intptr_t>(i)));
        const int row = at == rowof.end() ? -1 : at->second;
        int image = 0;
        if (row >= 0)
            image = makerlist.getimage(row);
        else
            makertree.getimage(&image, i);
        if (image == kchecked) continue;
        if (row >= 0) makerlist.setimage(row, kchecked);
        manager->markitem(&makertree, nullptr, i, &makercb.state, 0, 1);
        ++checked;
    }
    holdheader = 0;
    if (checked) updateselheader();
    m.closendx(ndxno);
    selsort = 1;
    if (sellist.GetSafeHwnd()) sellist.sortbycolumn(0, 1, 0, -1);
    return 0;
}

int csdialog::recallusersets(const char* list, const char* sep) {
    if (!userlist.GetSafeHwnd()) return 0;
    std::string seps = "|";
    if (sep) seps += sep;
    const std::vector<std::string> entries = entriesof(list, seps.c_str());
    for (int row = 0; row < userlist.GetItemCount(); ++row) {
        char folderl[kfolder] = "", setl[kfolder] = "";
        userlist.getitemtext(setl, row, 0);
        userlist.getitemtext(folderl, row, 1);
        slashpath(folderl);
        for (const std::string& e : entries) {
            const std::size_t slash = e.rfind('/');
            char folderp[kfolder] = "", setp[kfolder] = "";
            strncpyz(folderp, slash == std::string::npos ? "" : e.substr(0, slash).c_str());
            strncpyz(setp, slash == std::string::npos ? e.c_str() : e.substr(slash + 1).c_str());
            slashpath(folderp);
            dlog("folderp %s, folderl %s", folderp, folderl);
            dlog("setp %s, setl %s", setp, setl);
            if (!strieq(folderp, folderl) || !strieq(setp, setl)) continue;
            const int image = userlist.getimage(row);
            dlog("nodeimage(%d)= %d UNCHECK_IMG %d", row, image, static_cast<int>(kunchecked));
            if (image != kchecked) {
                userlist.setimage(row, kchecked);
                usertree.setimage(itemof(userlist.getitemdata(row)), kchecked);
            }
            break;
        }
        selsort = 1;
        if (sellist.GetSafeHwnd()) sellist.sortbycolumn(0, 1, 0, -1);
    }
    return 0;
}
