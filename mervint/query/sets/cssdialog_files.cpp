// cssdialog: saving the companies shown as a user set, and deleting
// checked user sets on the server with the local listing rewritten.
#include <cstdio>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "query/sets/cssdialog.h"
#include "query/sets/setfiles.h"
#include "textutil/dlog.h"
#include "textutil/strings.h"
#include "link/ui/cusrfiledlg.h"
#include "win32/files.h"

namespace {

// Saves the companies shown as a user set and deletes checked user sets, with usersets.lst in
// glob.tmpdir as the local listing both work against. A save goes from the company list through
// asksave and savecommand into the command queue. A deletion makes one walk of the user tree that
// fills a command file and a rewritten listing side by side, and the rewrite takes the listing's
// place only after the commands have run. A finished save or deletion reloads the tree from the
// listing, so the file and not the tree decides what is shown next.
std::string listingpath() {
    char path[cglob::kfolder + 32];
    std::snprintf(path, sizeof path, "%s\\usersets.lst", glob.tmpdir);
    return path;
}

}  // namespace

int cssdialog::asksave(savechoice& choice) {
    const std::string listing = listingpath();
    cusrfiledlg dlg("Save File", listing.c_str(), "usersets", "|Userset Files (*.psu)", nullptr, 0, 0, this);
    if (dlg.DoModal() != IDOK) return 0;
    choice.path = dlg.getpath();
    choice.desc = dlg.getdescription();
    choice.split = dlg.getsplit();
    choice.count = dlg.getsplitcount();
    if (*dlg.getcmdword()) choice.verb = dlg.getcmdword();
    return 1;
}

// Forms the command text only; sending it is left to saveuserset. With split set, count 3 and path
// "A/B/new", the result begins "SplitSet -noset{3} -destpath{A/B} -basename{new}", while the plain
// form keeps the whole path in one -destpath.
std::string cssdialog::savecommand(const savechoice& c, const std::string& codes) const {
    // A path that would end an option early or split the command is
    // refused; the description only loses those characters.
    if (!qsets::optionsafe(c.path.c_str())) {
        dlog("cssdialog::saveuserset: path '%s' holds a brace or a line break, not saved", c.path.c_str());
        return "";
    }
    // Cleaning only removes characters, so a buffer of the description's length plus the
    // terminator never cuts it.
    std::vector<char> desc(c.desc.size() + 1);
    qsets::cleanoption(desc.data(), static_cast<int>(desc.size()), c.desc.c_str());
    if (c.split || c.path.empty()) {
        std::vector<std::string> parts;
        std::string cur;
        // The added "/" closes the last part too, so "A/B/new" yields A, B and new without extra
        // code after the loop.
        for (char ch : c.path + "/") {
            if (ch != '/') {
                cur += ch;
                continue;
            }
            if (parts.size() < 20) parts.push_back(cur);
            cur.clear();
        }
        std::string folder;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) folder += (i ? "/" : "") + parts[i];
        const std::string base = parts.empty() ? "" : parts.back();
        return "SplitSet -noset{" + std::to_string(c.count) + "} -destpath{" + folder + "} -basename{" +
               base + "} -cocode{" + codes + "} -filedesc{" + desc.data() + "}";
    }
    return c.verb + " -op{saveuserset} -destpath{" + c.path + "} -codes{" + codes + "} -filedesc{" +
           desc.data() + "}";
}

int cssdialog::saveuserset() {
    const int rows = companylist.GetSafeHwnd() ? companylist.GetItemCount() : 0;
    if (rows == 0) {
        AfxMessageBox("No Companies To Save");
        return 0;
    }
    if (rows > ksavemax) {
        AfxMessageBox("Please reduce some selections.");
        return 0;
    }
    savechoice choice;
    // A cancelled dialog or a refused path sends nothing, but the reload and the clearing of the
    // selections below still run.
    if (asksave(choice)) {
        CWaitCursor wait;
        std::string codes;
        char code[krow];
        for (int row = 0; row < rows; ++row) {
            companylist.getitemtext(code, row, 1);
            // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
            // Codes are joined with "|" between them and none in front, so three rows give
            // "A|B|C".
            codes += (row ? "|" : "") + std::string(code);
#pragma GCC diagnostic pop
        }
        const std::string cmd = savecommand(choice, codes);
        if (!cmd.empty()) glob.sendcmd(cmd.c_str(), 0);
    }
    loaduserlist(listingpath().c_str());
    unselectusersets();
    resetcompanies();
    return 0;
}

int cssdialog::deleteusersets() {
    if (!usertree.GetSafeHwnd()) return 0;
    char cmdpath[cglob::kfolder + 32], rewrite[cglob::kfolder + 32];
    std::snprintf(cmdpath, sizeof cmdpath, "%s\\cmddelnodefile", glob.tmpdir);
    std::snprintf(rewrite, sizeof rewrite, "%s\\ustreenodes", glob.tmpdir);
    std::FILE* cmd = win32::fopen(cmdpath, "w");
    if (!cmd) return 0;
    std::fputs("DATA0\n", cmd);
    std::FILE* rw = win32::fopen(rewrite, "w");
    if (!rw) {
        std::fclose(cmd);
        return 0;
    }
    // readlistingline answers -1 for a line holding "status=", so this heading is never taken for
    // a node.
    std::fputs("status= pending\n", rw);
    HTREEITEM root = usertree.GetRootItem();
    char text[ctreectrl::kpathsize], state[32];
    if (root) {
        usertree.getitemtext(text, root);
        std::fprintf(rw, "%s~0~0\n", text);
    }
    int count = 0;
    // The walk starts after the root, so the root is written to the rewrite above but can never be
    // deleted itself.
    for (HTREEITEM i = root ? usertree.nextitem(root) : nullptr; i; i = usertree.nextitem(i)) {
        // Set anew for each item, so a failed getimage leaves 0 and not the image of the item
        // before.
        int image = 0;
        ctreectrl::data_t data = 0;
        usertree.getimage(&image, i);
        usertree.getitemdata(&data, i);
        usertree.getpath(text, i, "/");
        if (image == kchecked && !qsets::optionsafe(text)) {
            // Written as it is, the path would end the option early or
            // start a further command: the set is kept.
            dlog("cssdialog::deleteusersets: '%s' holds a brace or a line break, not deleted", text);
            // Only the local value changes: the set gets the state of an unchecked one in the
            // rewrite and no line in the command file.
            image = kunchecked;
        }
        std::fprintf(rw, "%s%s\n", text, qsets::rewritestate(state, sizeof state, image, data));
        if (image == kchecked) {
            std::fprintf(cmd, "UserSetsCmd -op{deletefile} -destpath{%s}\n", text);
            ++count;
        }
    }
    char question[100];
    std::snprintf(question, sizeof question, "Are you sure you want to delete %d usersets?", count);
    // Both files are already written here, but neither has taken effect. Answering No just closes
    // them, and the listing stays as it was.
    if (count == 0 || AfxMessageBox(question, MB_YESNO) != IDYES) {
        std::fclose(cmd);
        std::fclose(rw);
        return 0;
    }
    std::fputs("DATA2\n", cmd);
    // The file must be closed before runcmdsync opens it by name, or its last lines could still
    // sit in the stream's buffer.
    std::fclose(cmd);
    // A non-zero result ends the deletion with the listing untouched, so sets are not dropped
    // locally when the commands failed.
    if (glob.runcmdsync(cmdpath) != 0) {
        std::fclose(rw);
        return 0;
    }
    // The lines kept in delnodes are carried over behind the tree's own nodes, since the rewrite
    // replaces the whole listing. A line longer than the buffer is copied in pieces and comes out
    // unchanged, because fputs adds no line break.
    if (std::FILE* hidden = win32::fopen(delnodes, "r")) {
        char line[qsets::listingnode::kline + 2];
        while (std::fgets(line, sizeof line, hidden)) std::fputs(line, rw);
        std::fclose(hidden);
    }
    // Closing writes out the last buffered text, so a full disk may show only here; the file must
    // also be closed before it is renamed.
    const bool written = std::fclose(rw) == 0;
    // The rewrite replaces the listing in one rename: a failure leaves
    // the old listing whole.
    const std::string listing = listingpath();
    if (!written || qsets::replacefile(rewrite, listing.c_str()) != 0) {
        dlog("cssdialog::deleteusersets: listing not replaced");
        win32::unlink(rewrite);
    }
    loaduserlist(listing.c_str());
    return 0;
}
