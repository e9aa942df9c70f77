// cqvdlg: the user's own reports under the tree's user reports folder,
// their upload and download through the user-files dialog.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "link/ui/cusrfiledlg.h"
#include "textutil/strings.h"
#include "viewer/qvdlg.h"
#include "viewer/repdoc.h"
#include "win32/files.h"

namespace {

// Rebuilds the user reports folder of the tree from a text list and runs the dialogs that exchange
// the user's files. loaduserreports turns each usable line of the list into a tree item, and
// reloaduserreports first empties the folder and then calls it. upload and download hand the same
// list path to the dialog, and upload then notifies the views through the shared document.
constexpr char klist[] = "userreps.lst";

std::string listpath() { return std::string(glob.userrepsdir) + "/" + klist; }

bool endswith(const char* text, const char* tail) {
    const std::size_t n = std::strlen(text), m = std::strlen(tail);
    return n >= m && strieq(text + n - m, tail);
}

}  // namespace

int cqvdlg::loaduserreports(const char* path) {
    std::FILE* in = path ? win32::fopen(path, "r") : nullptr;
    // Returning before the folder is renamed keeps its shown name when the list cannot be opened.
    if (!in) return 0;
    HTREEITEM folder = userreportsroot();
    if (folder) tree.setitemtext(folder, "userreps");
    std::vector<char> buf(ctreectrl::kpathsize);
    char* line = buf.data();
    char key[ctreectrl::kpathsize + 40];
    while (std::fgets(line, static_cast<int>(buf.size()), in)) {
        char trimmed[ctreectrl::kpathsize];
        strtrimlr(trimmed, line, " \t\r\n");
        int image = -1;
        // An empty line has no dot either and gets the heading image, so the test of trimmed[0]
        // below drops it. A name with a dot but another ending, such as "a.txt", keeps -1 and is
        // skipped.
        if (!std::strchr(trimmed, '.'))
            image = kheading;
        else if (endswith(trimmed, ".rpt") || endswith(trimmed, ".ccr"))
            image = kuserfile;
        if (image < 0 || !trimmed[0]) continue;
        std::snprintf(key, sizeof key, "|/|%ld|%s", static_cast<long>(kuserdata), trimmed);
        tree.additem(key, image, image);
    }
    std::fclose(in);
    if (!folder)
        for (HTREEITEM r = tree.GetRootItem(); r; r = tree.GetNextSiblingItem(r))
            if (strieq(tree.GetItemText(r).GetString(), "userreps")) folder = r;
    if (folder) tree.setitemtext(folder, "User reports");
    return 0;
}

int cqvdlg::reloaduserreports() {
    HTREEITEM folder = userreportsroot();
    if (!folder) return 0;
    // The first child is fetched afresh on each pass because a deleted handle is no longer usable.
    // A refused deletion must end the loop, or it would run forever.
    while (HTREEITEM c = tree.GetChildItem(folder))
        if (!tree.DeleteItem(c)) break;
    return loaduserreports(listpath().c_str());
}

int cqvdlg::upload() {
    const std::string list = listpath();
    cusrfiledlg dlg("Upload", list.c_str(), "userreps", "|Userreps (*.rpt)|Userreps (*.ccr)", "userrep", 1, 0,
                    nullptr, nullptr);
    dlg.setoptions("T_USRVER|L_UPSRVER");
    dlg.pickupload();
    // Every viewer of the window rebuilds its folder, also after a cancel.
    if (crepdoc* doc = document()) {
        doc->sethint(kuserdata, 1);
        doc->sethint(0, 0);
    }
    return 0;
}

int cqvdlg::download() {
    const std::string list = listpath();
    cusrfiledlg dlg("Download", list.c_str(), "userreps",
                    "|Userreps (*.rep)|Userreps (*.rpt)|Userreps (*.ccr)", "userrep", 1, 0, nullptr, nullptr);
    dlg.setoptions("T_USRVER|L_DNSRVER");
    dlg.DoModal();
    return 0;
}
