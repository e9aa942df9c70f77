// cusrfiledlg: Save, Load, Execute, Upload and Download, the split check
// box and the pick of the file to upload.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/cglob.h"
#include "frame/cfiledialog.h"
#include "mfc/wnd/commdlg.h"
#include "mfc/wnd/controls.h"
#include "mfc/wnd/cursor.h"
#include "link/net/plainname.h"
#include "link/net/webtask.h"
#include "streams/ckdf.h"
#include "link/ui/clienthost.h"
#include "link/ui/cusrfiledlg.h"
#include "win32/files.h"

using namespace usrfiles;

namespace {

std::string temppath(const std::string& name) { return std::string(glob.tmpdir) + "\\" + name; }

// The local file's name part (after the last "/" or "\\").
std::string localname(const std::string& path) {
    // Both separators count, whichever comes last: "d\\e/f.txt" gives "f.txt". A path ending in a
    // separator gives an empty name.
    const std::size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

void cusrfiledlg::onsplit() {
    // split_ decides in save whether the typed name is a base name for a folder of parts or the
    // name of one file.
    split_ = IsDlgButtonChecked(ksplit) == BST_CHECKED ? 1 : 0;
    show(ksplitcount, split_ != 0);
    settext(kpathlabel, split_ ? "BaseName:" : "FileName");
}

void cusrfiledlg::save() {
    desc_ = text(kdesc);
    // Three routes follow: split into a new folder, one file in the selected folder, or one file
    // under the root when nothing is selected. Each refusal returns with the dialog still open.
    std::string name = lower(text(kname));
    HTREEITEM sel = tree_.GetSelectedItem();
    auto focusname = [this] {
        if (CWnd* w = GetDlgItem(kname)) w->SetFocus();
    };
    // The current extension applied; false when refused.
    auto withext = [this](std::string& n) {
        // Having ext_ anywhere in the name is enough. With ext_ ".dat", "run" becomes "run.dat",
        // "run.dat" stays, and "run.txt" is refused because of its dot.
        if (!ext_.empty() && n.find(ext_) != std::string::npos) return true;
        if (n.find('.') != std::string::npos) {
            // GCC 12 at -O3 reports a false overlap or size inside std::string copying a short literal.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
            ask("'" + extof(n) +
                "' extension is not allowed. To save this file, please specify extension as '" + ext_ + "'.");
#pragma GCC diagnostic pop
            return false;
        }
        n += ext_;
        return true;
    };
    // The selected folder must not be marked for deletion, and a name is
    // needed; false (the user told) when either fails.
    auto usable = [this, &name](HTREEITEM item) {
        // The pictures kfolder and krenfolder are the only ones accepted, so a folder marked as
        // cut is refused with the same message as a deleted one.
        int pic = 0;
        tree_.getimage(&pic, item);
        if (pic != kfolder && pic != krenfolder) {
            char label[ctreectrl::ktextsize] = "";
            tree_.getitemtext(label, item);
            ask(std::string("Folder '") + label + "' is set for deletion. Please select another folder.");
            return false;
        }
        if (name.empty()) {
            ask("Please specify filename to save.");
            return false;
        }
        return true;
    };
    if (split_ && sel) {
        splitcount_ = 0;
        const std::string folder = itempath(sel);
        if (!usable(sel)) return;
        // Checked as a folder name (1), since a split save makes a folder of this name and puts
        // the parts in it.
        if (checkname(name.c_str(), 1) != 0) {
            ask(kfoldermsg);
            return;
        }
        for (int r = 0; r < list_.GetItemCount(); ++r) {
            const int rp = rowpic(r);
            // Rows marked deleted or cut don't block the name, because their items are on the way
            // out.
            if (rp != kdeleted && rp != kcut && ieq(rowtext(r), name)) {
                ask("This folder already exists.Please specify a different folder name.");
                focusname();
                return;
            }
        }
        const std::string newfolder = folder + "/" + name;
        // For a split save the result is the folder's path, not that of a part; splitcount_ tells
        // how many parts belong to it.
        result_ = newfolder;
        addentry(newfolder, "", kfolder, kfolder);
        auto* counts = static_cast<CComboBox*>(GetDlgItem(ksplitcount));
        CString count;
        if (counts && counts->GetCurSel() >= 0) counts->GetLBText(counts->GetCurSel(), count);
        // With no choice in the combo box the text is empty, atoi gives 0 and no parts are added.
        splitcount_ = std::atoi(count.GetString());
        // At least 2 parts are needed for the loop to run. Name "run" with count 3 gives run001,
        // run002 and run003, each followed by ext_; three digits keep them in order when sorted by
        // name.
        for (int n = 1; splitcount_ >= 2 && n <= splitcount_; ++n) {
            char part[40];
            std::snprintf(part, sizeof part, "%03d", n);
            addentry(newfolder, name + part + ext_, kfolder, kfile);
        }
    } else if (sel) {
        const std::string folder = itempath(sel);
        if (!usable(sel)) return;
        // The name is checked as typed, before withext adds the extension.
        if (checkname(name.c_str(), 0) != 0) {
            ask(kfilemsg);
            focusname();
            return;
        }
        if (!withext(name)) return;
        const int row = findrow(name, true);
        if (row >= 0) {
            if (ask("This " + name + " file already exist.\nDo you want to replace it?", MB_YESNO) != IDYES)
                return;
            // The file has its entry already, so a replacement only sets the result.
            result_ = folder + "/" + name;
        } else {
            addentry(folder, name, kfolder, kfile);
            result_ = folder + "/" + name;
        }
    } else {
        if (name.empty()) {
            ask("Please specify filename to save.");
            return;
        }
        if (!withext(name)) return;
        char label[ctreectrl::ktextsize] = "";
        tree_.getitemtext(label, root());
        // Saved before the listing filled the tree: the kind's own folder
        // is the root (a path "/name" would name no folder).
        if (!label[0]) std::snprintf(label, sizeof label, "%s", kind_.c_str());
        addentry(label, name, kfolder, kfile);
        result_ = std::string(label) + "/" + name;
    }
    syncentries();
    pendingnow();
    // The listing is written before the dialog closes, so the new entries are in it when the
    // caller gets IDOK.
    writelisting(true);
    EndDialog(IDOK);
}

// Returns 0 with result_ set, or -1. The server's file is first fetched to a temp file and then
// packed into a new container at the target.
int cusrfiledlg::download(const std::string& server, const std::string& local) {
    if (server.empty()) return -1;
    const std::string name = lastpart(server);
    // The caller wants just the server path; nothing is fetched and no local file is touched.
    if (pathonly_) {
        result_ = server;
        return 0;
    }
    const std::string temp = temppath(name);
    // An empty local name means a fixed temp target, "tmp" plus ext_, which each such download
    // overwrites.
    const std::string target = !local.empty() ? local : temppath("tmp" + ext_);
    // The server's names become a local file name: only plain ones.
    const bool plain = mx::link::plainname(name.c_str()) && plainpath(server);
    // The order of the tests matters: the download is not started when the name or path is not
    // plain, since temp is built from that name.
    if (!plain ||
        getclientwebtask().downlfileas(temp.c_str(), kind_.c_str(), server.c_str(), "", nullptr) != 0 ||
        target.empty()) {
        ask("Failed to download " + temp + " file.");
        return -1;
    }
    CWaitCursor wait;
    // Set before the container is built, so result_ may name a target that failed; callers must go
    // by the return value.
    result_ = target;
    // An old file at the target is removed first so that the container starts out new.
    if (win32::access(target.c_str(), F_OK) == 0) win32::unlink(target.c_str());
    // The nothrow form returns null when memory runs out, which the next line turns into -1.
    std::unique_ptr<tkdf<100>> kdf(new (std::nothrow) tkdf<100>());
    if (!kdf || kdf->setpath(target.c_str()) != 0 || kdf->create() != 0) return -1;
    if (findkind(kind_.c_str())) {
        // The fetched file goes in under the name of its kind, and umd5 runs only after it was
        // added.
        if (kdf->addf(kind_.c_str(), temp.c_str()) != 0 || kdf->umd5() != 0) return -1;
    }
    return 0;
}

void cusrfiledlg::load() {
    const std::string path = text(kpath);
    if (path.find('.') == std::string::npos) {
        ask("Please select file to load.");
        return;
    }
    // The empty second argument lets download choose its temp target, as loading needs no place
    // picked by the user.
    if (download(path, "") == 0) EndDialog(IDOK);
}

std::string cusrfiledlg::savedialog(const std::string& name) {
    const std::string filter = filefilter(types_.c_str()) + "|";
    // The file dialog expects its default extension without the dot, so ".dat" is passed as "dat".
    const std::string defext = !ext_.empty() && ext_[0] == '.' ? ext_.substr(1) : ext_;
    CFileDialog dlg(FALSE, defext.c_str(), name.c_str(), OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY,
                    filter.c_str(), this);
    // Only the pointer is stored, so the string must outlive DoModal; localdir_ is a member and
    // does.
    if (!localdir_.empty()) dlg.m_ofn.lpstrInitialDir = localdir_.c_str();
    // An empty result means cancelled, and callers then skip the download.
    if (dlg.DoModal() != IDOK) return {};
    return dlg.GetPathName().GetString();
}

void cusrfiledlg::downloadbutton() {
    const std::string path = text(kpath);
    if (path.find('.') == std::string::npos) {
        ask("Please select file to download.");
        return;
    }
    const std::string name = lastpart(path);
    // The server's file name is offered first; defname_ steps in when the path ends without one.
    const std::string local = savedialog(name.empty() ? defname_ : name);
    // Cancelling the save dialog or a failed download leaves this dialog open for another try.
    if (!local.empty() && download(path, local) == 0) EndDialog(IDOK);
}

void cusrfiledlg::listdownload() {
    const std::string path = op_ == op::save ? selectedpath() + "//" + text(kname) : text(kpath);
    if (path.empty()) {
        ask("Please select a file to download.");
        return;
    }
    const std::string local = savedialog(lastpart(path).empty() ? defname_ : lastpart(path));
    // Closes with IDCANCEL where downloadbutton gives IDOK, so the dialog's caller does not see
    // this as a chosen file.
    if (!local.empty() && download(path, local) == 0) EndDialog(IDCANCEL);
}

// Returns 0 when uploaded, 1 when the user picked no file and -1 when refused or failed. Callers
// that test for >= 0 therefore close on a cancelled pick as well.
int cusrfiledlg::upload(const std::string& folder) {
    // The file is looked for in three steps: the edit box, then upfile_ as set by pickupload, then
    // a dialog.
    std::string local = text(kupfile);
    if (local.empty()) local = upfile_;
    if (local.empty()) {
        const std::string filter = filefilter(types_.c_str()) + "|";
        CFileDialog dlg(TRUE, nullptr, defname_.c_str(), OFN_HIDEREADONLY, filter.c_str(), this);
        if (!localdir_.empty()) dlg.m_ofn.lpstrInitialDir = localdir_.c_str();
        if (dlg.DoModal() != IDOK) return 1;
        local = dlg.GetPathName().GetString();
        if (local.empty()) return 1;
    }
    CWaitCursor wait;
    // The local path stays as chosen; only the name going to the server is
    // lower-cased and checked.
    const std::string name = lower(localname(local));
    if (checkname(name.c_str(), 0) != 0) {
        ask(kuploadmsg);
        return -1;
    }
    // An unknown kind ends here, before anything is extracted or sent.
    if (!findkind(kind_.c_str())) {
        AfxMessageBox(("File '" + name + "' failed to upload.").c_str(), MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    const std::string temp = temppath(name);
    // What goes to the server is the part for kind_ taken out of the local container, not the
    // container itself.
    if (glob.extractfromkdf(temp.c_str(), local.c_str(), kind_.c_str()) != 0) return -1;
    const std::string server = folder + "/" + name;
    int row = -1;
    for (int r = 0; r < list_.GetItemCount() && row < 0; ++r)
        if (rowtext(r) == name) row = r;
    // A row marked deleted is no file to replace: no question is asked and a new entry and row are
    // made.
    const bool replace = row >= 0 && rowpic(row) != kdeleted;
    if (replace &&
        ask("This " + name + " file already exists.\nDo you want to replace it?", MB_YESNO) != IDYES)
        return -1;
    if (getclientwebtask().uploadfile(temp.c_str(), kind_.c_str(), server.c_str()) != 0) {
        AfxMessageBox(("File '" + name + "' failed to upload.").c_str(), MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    // The views change only after the upload succeeded. A replaced file keeps its row and entry.
    if (!replace) {
        const int key = addentry(folder, name, kfile, kfile);
        ents_[key].fmark = kfile;
        list_.addrow(("|~|" + std::to_string(key) + "||" + name + "~" + std::to_string(key)).c_str(), 0, 1,
                     kfile);
        list_.fixcolumnwidth(1, 0);
        syncentries();
        ask("File '" + name + "' successfully uploaded to '" + folder + "'.");
    } else {
        ask("File '" + name + "' successfully uploaded to '" + server + "'.");
    }
    writelisting(false);
    return 0;
}

void cusrfiledlg::uploadbutton() {
    const std::string folder = text(kpath);
    if (folder.empty()) {
        ask("Please select folder to upload.");
        return;
    }
    // Any result but an error closes the dialog; after an error the user can try again.
    if (upload(folder) >= 0) EndDialog(IDOK);
}

void cusrfiledlg::treeupload() {
    const std::string folder = selectedpath();
    settext(kpath, folder);
    if (folder.empty()) {
        ask("Please select folder to upload.");
        return;
    }
    // The result is not used: the dialog stays open whatever happens, and upload has its own
    // messages.
    upload(folder);
}

void cusrfiledlg::listupload() {
    const int row = list_.GetNextItem(-1, LVNI_SELECTED);
    // Only a row without a dot, taken as a folder, can be a target. With a file row or no
    // selection the dialog closes.
    HTREEITEM item =
        row >= 0 && rowtext(row).find('.') == std::string::npos ? tree_.findbydata(rowkey(row)) : nullptr;
    if (!item) {
        EndDialog(IDCANCEL);
        return;
    }
    tree_.SelectItem(item);
    // The folder has to be shown before the upload, because upload looks for an existing file of
    // the same name in the list's rows.
    showfolder(item);
    if (upload(itempath(item)) >= 0) EndDialog(IDCANCEL);
}

int cusrfiledlg::pickupload() {
    const std::string filter = filefilter(types_.c_str()) + "|";
    cfiledialog pick(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, filter.c_str(), nullptr);
    pick.m_ofn.lpstrTitle = "Select File to Upload";
    if (pick.DoModal() != IDOK) return 0;
    // Stored before the dialog opens, so that upload can take this file without asking again.
    upfile_ = pick.GetPathName().GetString();
    if (upfile_.empty()) return 0;
    // Cancelling the pick gives 0, the same as a finished upload; only leaving the dialog without
    // IDOK gives -1.
    return DoModal() == IDOK ? 0 : -1;
}
