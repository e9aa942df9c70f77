// cusrfiledlg: the edits of the tree and the list (make folder, rename,
// delete, cut, copy, paste) and the commands they send.
#include <cstring>

#include "mfc/wnd/cursor.h"
#include "textutil/strings.h"
#include "link/ui/cusrfiledlg.h"

using namespace usrfiles;

namespace {

// Null counts as empty, and so does text of only spaces and tabs. With "\t ab " b is 2 and the
// last kept character is at 3, so substr(2, 2) gives "ab".
std::string trimmed(const char* s) {
    std::string t = s ? s : "";
    const std::size_t b = t.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return t.substr(b, t.find_last_not_of(" \t") - b + 1);
}

}  // namespace

// ---- the tree ----

void cusrfiledlg::treemkfolder() {
    // The folder is only a tree item at this point: no entry and no command exist until
    // treelabelend accepts a name. Without a selected parent nothing happens.
    HTREEITEM parent = tree_.GetSelectedItem();
    if (!parent) return;
    std::vector<std::pair<std::string, int>> children;
    for (HTREEITEM c = tree_.GetChildItem(parent); c; c = tree_.GetNextSiblingItem(c)) {
        char name[ctreectrl::ktextsize] = "";
        int pic = 0;
        tree_.getitemtext(name, c);
        tree_.getimage(&pic, c);
        children.emplace_back(name, pic);
    }
    // Deleted children are passed along too, each with its picture, so defaultfolder sees both
    // names and states.
    const std::string name = defaultfolder(children, ktreecut);
    // A provisional key past the entries in use. With 5 entries and nextkey_ 0 the key is 5 and
    // nextkey_ becomes 6, so a second new item gets 6 even though ents_ has not grown.
    const int key = std::max(nextkey_, static_cast<int>(ents_.size()));
    HTREEITEM item = tree_.insertitem(-1, parent, key, name.c_str(), kfolder, kfolder);
    if (!item) return;
    tree_.SelectItem(item);
    nextkey_ = key + 1;
    // State for treelabelend: oldname_ is the name used when the edit is escaped or left blank,
    // and treenew_ tells it that the edit belongs to a new folder.
    oldname_ = name;
    oldpath_ = itempath(item);
    treenew_ = true;
    SetTimer(kedittimer, 100, nullptr);
}

void cusrfiledlg::treerename() {
    HTREEITEM item = tree_.GetSelectedItem();
    if (!item) return;
    char name[ctreectrl::ktextsize] = "";
    tree_.getitemtext(name, item);
    // Lower case, because treelabelend compares it with a lower-cased name; otherwise "Abc" left
    // as it was would look like a rename.
    oldname_ = lower(name);
    // The path must be taken now: once the label is changed, the entries can only be matched by
    // this saved old path.
    oldpath_ = itempath(item);
    // The two flags choose the branch in treelabelend, so starting a rename also drops a pending
    // new folder state.
    treerename_ = true;
    treenew_ = false;
    // A tree view refuses EditLabel without TVS_EDITLABELS. The style is set for the edit and
    // taken off again when treelabelend finishes.
    tree_.ModifyStyle(0, TVS_EDITLABELS);
    tree_.EditLabel(item);
}

// Children of parent named name (ignoring case) that are not deleted.
static int namedchildren(ctreectrl& tree, HTREEITEM parent, const std::string& name) {
    int n = 0;
    // A null parent means the item is at the top level, so the root items are counted.
    for (HTREEITEM c = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); c;
         c = tree.GetNextSiblingItem(c)) {
        char text[ctreectrl::ktextsize] = "";
        int pic = 0;
        tree.getitemtext(text, c);
        tree.getimage(&pic, c);
        // Deleted folders are skipped, which lets their names be used again. The edited item
        // counts itself once its label is set, so callers treat 2 or more as a clash.
        if (ieq(text, name) && pic != kdeleted) ++n;
    }
    return n;
}

// The label edits never take the edit's own text: an accepted name is set
// here (trimmed, in lower case, with its extension).
void cusrfiledlg::treelabelend(NMTVDISPINFO* info, LRESULT* result) {
    *result = FALSE;
    HTREEITEM item = info->item.hItem;
    // Windows passes a null text when the edit is cancelled. trimmed turns that into an empty
    // name, so the two cases differ only through this flag.
    const bool escaped = info->item.pszText == nullptr;
    const std::string name = lower(trimmed(info->item.pszText));
    // A refused name goes back through here: the label gets the restore text, the item is selected
    // and the timer is set once more. The mode flags are left alone, so the next end of edit takes
    // the same branch.
    auto again = [this](const std::string& restore, HTREEITEM at) {
        tree_.setitemtext(at, restore.c_str());
        tree_.SelectItem(at);
        SetTimer(kedittimer, 100, nullptr);
    };
    if (!treerename_) {
        // A new folder from Make Folder.
        if (!treenew_) return;
        // Escape and a blank label both accept the default name given by treemkfolder; neither
        // removes the new folder.
        std::string use = name.empty() ? oldname_ : name;
        // The default name skips the check; only typed names are tested. A nonzero result from
        // checkname means refused, and the second argument is 1 for folder names and 0 for file
        // names.
        if (!name.empty() && checkname(name.c_str(), 1) != 0) {
            ask(kfoldermsg);
            again(oldname_, item);
            return;
        }
        // The label is set before counting, so the item itself is one match and a clash shows as
        // 2.
        tree_.setitemtext(item, use.c_str());
        if (namedchildren(tree_, tree_.GetParentItem(item), use) >= 2) {
            ask("This folder already exists. Please specify a different folder name.");
            // The label is emptied for the next try; leaving it blank then falls back to oldname_
            // again.
            again("", item);
            return;
        }
        treenew_ = false;
        // Read after the label holds the accepted name, so the entry and the command carry that
        // name.
        const std::string path = itempath(item);
        const int key = addentry(path, "", kfolder, kfolder);
        // The provisional key from treemkfolder is replaced by the key of the real entry, since
        // item data is used as an index into ents_.
        tree_.setitemdata(item, key);
        syncentries();
        pendingnow();
        const int rc = sendcmd(cmdmakefolder(word_, path));
        list_.DeleteAllItems();
        tree_.ModifyStyle(TVS_EDITLABELS, 0);
        // Only a command that succeeded with sendnow_ set leads to a refresh; otherwise the view
        // is brought up to date by aftertreeselect from the local entries.
        if (rc == 0 && sendnow_)
            refresh();
        else
            aftertreeselect();
        return;
    }
    if (escaped || name.empty()) return;
    if (checkname(name.c_str(), 1) != 0) {
        ask(kfoldermsg);
        again(oldname_, item);
        return;
    }
    // As for a new folder, the label is set first and then counted with its siblings; on a clash
    // again puts oldname_ back.
    tree_.setitemtext(item, name.c_str());
    if (namedchildren(tree_, tree_.GetParentItem(item), name) >= 2) {
        ask("This folder already exist. Please specify different folder name");
        again(oldname_, item);
        return;
    }
    bool refreshnow = false;
    if (!oldname_.empty() && oldname_ != name) {
        // Only the first entry with exactly the old path gets the renamed mark here, and it must
        // be found before the loop below changes the paths.
        for (entry& e : ents_)
            if (e.folder == oldpath_) {
                e.fmark = krenfolder;
                break;
            }
        const std::string parent = parentpath(oldpath_);
        // A top-level folder has an empty parent, and joining with "/" would then put a stray
        // slash in front. For "a/b" renamed to "c" the result is "a/c".
        const std::string newpath = parent.empty() ? name : parent + "/" + name;
        if (newpath != oldpath_) {
            std::vector<std::string> cmds;
            for (std::size_t i = 0; i < ents_.size(); ++i) {
                entry& e = ents_[i];
                if (!atorbelow(e.folder, oldpath_)) continue;
                // The part after the old path is kept: with "a/b" renamed to "a/c", the entry
                // "a/b/x" becomes "a/c" plus "/x". The folder's own entry has an empty rest and
                // becomes "a/c".
                e.folder = newpath + e.folder.substr(oldpath_.size());
                tree_.setimagebydata(static_cast<ctreectrl::data_t>(i), krenfolder);
                // One command per moved entry, each pairing the old top path with that entry's new
                // folder. They are gathered first and sent after the entries are synced.
                cmds.push_back(cmdrenamefolder(word_, oldpath_, e.folder));
            }
            syncentries();
            pendingnow();
            for (const std::string& cmd : cmds) {
                // Each failure is reported only when sendnow_ is set, and the remaining commands
                // are still sent.
                if (sendcmd(cmd) != 0) {
                    if (sendnow_) ask("Failed to rename folder!");
                } else if (sendnow_) {
                    // One success is enough to ask for a refresh, even if other commands failed.
                    refreshnow = true;
                }
            }
            treerename_ = false;
        }
    }
    tree_.ModifyStyle(TVS_EDITLABELS, 0);
    if (refreshnow)
        refresh();
    else
        aftertreeselect();
}

void cusrfiledlg::treedelete() {
    HTREEITEM item = tree_.GetSelectedItem();
    if (!item) return;
    // The path is taken before the question and used for the message, the command and the matching
    // of entries, so all three name the same folder.
    const std::string path = itempath(item);
    if (ask("Are you sure you want to permanently delete the folder:\n" + path + "?", MB_YESNO) != IDYES)
        return;
    // A No to the question leaves entries, pictures and pending state untouched, as everything
    // that changes them comes after it.
    const std::string cmd = cmddeletefolder(word_, path);
    pendingnow();
    for (std::size_t i = 0; i < ents_.size(); ++i) {
        if (!atorbelow(ents_[i].folder, path)) continue;
        // Entries are marked and stay in ents_. Erasing them would shift the later indices, which
        // the tree and the list hold as keys.
        ents_[i].fmark = ents_[i].lmark = kdeleted;
        tree_.setimagebydata(static_cast<ctreectrl::data_t>(i), kdeleted);
    }
    syncentries();
    // The list is filled again from the marked entries before the command goes out, so the
    // deletion shows even when no refresh follows.
    showfolder(item);
    if (sendcmd(cmd) != 0) {
        if (sendnow_) ask("Failed to delete folder!");
    } else if (sendnow_) {
        refresh();
    }
    repaint();
}

// ---- the list ----

void cusrfiledlg::listmkfolder() {
    list_.ModifyStyle(0, LVS_EDITLABELS);
    std::vector<std::pair<std::string, int>> rows;
    // Row names and pictures are collected for defaultfolder, as treemkfolder does with the
    // children; here the cut picture is kcut instead of ktreecut.
    for (int r = 0; r < list_.GetItemCount(); ++r) rows.emplace_back(rowtext(r), rowpic(r));
    const std::string name = defaultfolder(rows, kcut);
    const int key = std::max(nextkey_, static_cast<int>(ents_.size()));
    // The row text carries the key twice, once near the front and once at the end: key 7 with the
    // name "new" gives "|~|7||new~7". As in treemkfolder, the key has no entry yet.
    list_.addrow(("|~|" + std::to_string(key) + "||" + name + "~" + std::to_string(key)).c_str(), 0, 1,
                 kfolder);
    list_.fixcolumnwidth(1, 0);
    nextkey_ = key + 1;
    // The row just added is taken to be the last one. A value of 0 or more is also what tells
    // listlabelend that a new folder is being named.
    listnewrow_ = list_.GetItemCount() - 1;
    oldrowtext_ = name;
    list_.SetFocus();
    list_.EditLabel(listnewrow_);
}

void cusrfiledlg::listrename() {
    // Label editing is normally off and must be on before EditLabel; listeditdone turns it off
    // again.
    list_.ModifyStyle(0, LVS_EDITLABELS);
    const int row = list_.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    // Kept because the label's old text is needed later to detect an unchanged name, to find the
    // old extension and to name the file in the command.
    oldrowtext_ = rowtext(row);
    listrename_ = true;
    list_.SetFocus();
    list_.EditLabel(row);
}

// The end of a list label edit: a new folder's name or a rename.
void cusrfiledlg::listlabelend(NMLVDISPINFO* info, LRESULT* result) {
    *result = FALSE;
    const int row = info->item.iItem;
    const bool escaped = info->item.pszText == nullptr;
    // The null test is needed here because a std::string must not be built from a null pointer.
    const std::string name = lower(info->item.pszText ? info->item.pszText : "");
    if (!listrename_) {
        // The end of an edit that is neither a rename nor a new row is ignored.
        if (listnewrow_ >= 0) listnewfolder(row, name, escaped);
        return;
    }
    // Cleared before the name is judged. When the name has to be asked again, listeditagain(true)
    // sets it back.
    listrename_ = false;
    if (escaped) return listeditdone();
    // A blank name is not taken as a cancel: the edit is repeated until a name is given or Escape
    // is pressed.
    if (name.empty()) return listeditagain(true);
    listrenamerow(row, name);
}

// The edit goes on: the label is edited again after a moment.
void cusrfiledlg::listeditagain(bool rename) {
    // Remembers which kind of edit goes on. For a new folder it is false and listnewrow_ stays
    // set, so listlabelend finds its way back to listnewfolder.
    listrename_ = rename;
    SetTimer(kedittimer, 100, nullptr);
}

// The edit is over: labels read-only again, the name column fitted.
void cusrfiledlg::listeditdone() {
    listrename_ = false;
    // Both flags must be reset, or the next label end would be taken for this edit.
    listnewrow_ = -1;
    list_.ModifyStyle(LVS_EDITLABELS, 0);
    list_.fixcolumnwidth(1, 0);
}

// The name of the list's new folder row: Escape drops the row; a bad or
// taken name is asked again; else the folder is made and sent.
void cusrfiledlg::listnewfolder(int row, const std::string& name, bool escaped) {
    if (escaped) {
        // Removing the row is enough, since neither an entry nor a tree item exists before the
        // name is accepted.
        list_.DeleteItem(listnewrow_);
        listeditdone();
        return;
    }
    if (name.empty()) return listeditagain(false);
    if (checkname(name.c_str(), 1) != 0) {
        ask(kfoldermsg);
        return listeditagain(false);
    }
    const int dup = findrow(name, true);
    // Finding its own row is no clash, and a name equal to the row's present text, such as the
    // default one kept unchanged, is accepted too.
    if (dup >= 0 && dup != row && !ieq(name, rowtext(row))) {
        ask("This name already exists.Please specify a different name.");
        return listeditagain(false);
    }
    HTREEITEM parent = tree_.GetSelectedItem();
    const std::string path = itempath(parent) + "/" + name;
    // The same key goes to the entry, the tree item and the row. Later commands rely on this when
    // they go from a row to its tree item with findbydata(rowkey(row)).
    const int key = addentry(path, "", kfolder, kfolder);
    tree_.insertitem(-1, parent, key, name.c_str(), kfolder, kfolder);
    list_.SetItemText(row, 0, name.c_str());
    list_.setitemdata(key, row);
    syncentries();
    pendingnow();
    if (sendcmd(cmdmakefolder(word_, path)) != 0 && sendnow_) ask("Fail to create a New Folder.");
    listeditdone();
}

// A row renamed to name (not empty): a file keeps its extension unless
// the new name gives its own; a bad or taken name is asked again; else the
// row, tree and entries are renamed and the command sent.
void cusrfiledlg::listrenamerow(int row, const std::string& name) {
    const std::string old = lower(oldrowtext_);
    // Only a change of case counts as no change: with the old text "A.TXT", typing "a.txt" just
    // ends the edit and sends nothing.
    if (name == old) return listeditdone();
    const int pic = rowpic(row);
    const bool file = pic == kfile || pic == krenfile;
    std::string newname = name;
    if (file) {
        const std::string oldext = extof(old), newext = extof(newname);
        // A file can't change its type by a rename. For "x.doc", the name "y" gets the old
        // extension, "y.txt" gets it added behind its own, and "y.doc" stays. If the old name had
        // no extension, the typed one is kept.
        if (newext.empty() || (!oldext.empty() && !ieq(oldext, newext))) newname += oldext;
    }
    if (checkname(newname.c_str(), file ? 0 : 1) != 0) {
        ask(file ? kfilemsg : kfoldermsg);
        return listeditagain(true);
    }
    // The check uses the completed name, extension included. Finding the edited row itself is not
    // a clash.
    const int dup = findrow(newname, true);
    if (dup >= 0 && dup != row) {
        const char* what = file ? "file" : "folder";
        ask(std::string("This ") + what + " '" + newname +
            "' already exists. Please specify different name to rename " + what + ".");
        return listeditagain(true);
    }
    // The helpers change the row and the entries and return the command, which is sent only after
    // the entries are synced and the edit is closed.
    const std::string cmd = file ? listrenamefile(row, old, newname) : listrenamefolder(row, newname);
    syncentries();
    pendingnow();
    listeditdone();
    if (sendcmd(cmd) != 0 && sendnow_) ask("Failed to rename Folder/File.");
}

// A file row renamed: its row and entry marked renamed; the command.
std::string cusrfiledlg::listrenamefile(int row, const std::string& old, const std::string& newname) {
    const int key = rowkey(row);
    // A file row belongs to the folder selected in the tree; only its name changes, so this folder
    // is the place for both names in the command.
    const std::string folder = selectedpath();
    list_.SetItemText(row, 0, newname.c_str());
    settext(kname, newname);
    list_.setimage(row, krenfile);
    // A row key indexes ents_ only when it lies in range; a provisional key can be past the end.
    if (key >= 0 && key < static_cast<int>(ents_.size())) {
        ents_[key].file = newname;
        ents_[key].lmark = krenfile;
    }
    return cmdrenamefile(word_, folder, old, newname);
}

// A folder row renamed: its tree item, the entries at or below it and the
// row marked renamed; the command names the first entry moved.
std::string cusrfiledlg::listrenamefolder(int row, const std::string& newname) {
    // The row and the folder's tree item share a key, which is how the item is found from the
    // list.
    HTREEITEM item = tree_.findbydata(rowkey(row));
    // The old path has to be read before the label is changed below, because the entries still
    // carry it.
    const std::string oldpath = itempath(item);
    if (item) {
        tree_.setimage(item, krenfolder);
        tree_.setitemtext(item, newname.c_str());
    }
    const std::string parent = parentpath(oldpath);
    const std::string newpath = parent.empty() ? newname : parent + "/" + newname;
    std::string first;
    for (entry& e : ents_) {
        if (!atorbelow(e.folder, oldpath)) continue;
        // Same replacement of the front part as in treelabelend, but here every entry moved gets
        // the renamed mark in fmark.
        e.folder = newpath + e.folder.substr(oldpath.size());
        e.fmark = krenfolder;
        if (first.empty()) first = e.folder;
    }
    list_.SetItemText(row, 0, newname.c_str());
    list_.setimage(row, krenfolder);
    // A single command is sent, unlike the tree rename with its one per entry. If no entry
    // matched, the new path itself is named.
    return cmdrenamefolder(word_, oldpath, first.empty() ? newpath : first);
}

void cusrfiledlg::listdelfolder() {
    const int row = list_.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    // The list row only gives a key; the full path comes from the tree item. A row without a tree
    // item can't be deleted as a folder.
    HTREEITEM item = tree_.findbydata(rowkey(row));
    if (!item) return;
    const std::string path = itempath(item);
    if (ask("Are you sure you want to permanently delete the folder:\n" + path + " ?", MB_YESNO) != IDYES)
        return;
    for (std::size_t i = 0; i < ents_.size(); ++i) {
        if (!atorbelow(ents_[i].folder, path)) continue;
        // Everything below the folder is marked with it, and the marked entries stay in place so
        // that indices used as keys remain valid.
        ents_[i].fmark = ents_[i].lmark = kdeleted;
        tree_.setimagebydata(static_cast<ctreectrl::data_t>(i), kdeleted);
    }
    // The loop changes tree pictures only, so the selected row is marked separately.
    list_.setimage(row, kdeleted);
    syncentries();
    pendingnow();
    if (sendcmd(cmddeletefolder(word_, path)) != 0) {
        if (sendnow_) ask("Failed to delete '" + rowtext(row) + "' folder.");
    } else if (sendnow_) {
        refresh();
    }
    repaint();
}

void cusrfiledlg::listdelfile() {
    // The wait cursor lasts until the method returns, covering the send and the refresh.
    CWaitCursor wait;
    const int row = list_.GetNextItem(-1, LVNI_SELECTED);
    const std::string name = rowtext(row);
    // A dot in the name is the test for a file here; a row without one is left alone. No question
    // is asked, unlike for a folder.
    if (row < 0 || name.find('.') == std::string::npos) return;
    const int key = rowkey(row);
    list_.setimage(row, kdeleted);
    std::string folder = selectedpath();
    if (key >= 0 && key < static_cast<int>(ents_.size())) {
        ents_[key].lmark = kdeleted;
        // The entry's own folder is preferred to the selected one; the selection serves only when
        // the row has no entry.
        folder = ents_[key].folder;
    }
    syncentries();
    pendingnow();
    if (sendcmd(cmddeletefile(word_, folder, name)) != 0) {
        if (sendnow_) ask("Cannot delete file.");
    } else if (sendnow_) {
        refresh();
    }
}

// ---- cut, copy and paste ----

void cusrfiledlg::cut() {
    // A cut ends an earlier copy. paste takes the copy route only when the cut buffer is empty and
    // copyname_ is set.
    copyname_.clear();
    const int row = list_.GetNextItem(-1, LVNI_SELECTED);
    // A reference, so the assignments below change the shared buffer that copy and paste use.
    std::string& buffer = cutbuffer();
    if (row >= 0) {
        const int pic = rowpic(row);
        const std::string name = rowtext(row);
        const int key = rowkey(row);
        const std::string source = selectedpath();
        // Only one item is cut at a time: the marks of the previous cut are undone before the new
        // one replaces it in the buffer.
        if (!buffer.empty()) {
            for (int r = 0; r < list_.GetItemCount(); ++r)
                if (ieq(source + "/" + rowtext(r), buffer))
                    list_.setimage(r, rowtext(r).find('.') != std::string::npos ? kfile : kfolder);
            // A dot anywhere in the path makes it count as a file, and paste uses the same test to
            // choose between pastefile and pastefolder.
            if (buffer.find('.') != std::string::npos) {
                const int k = findentry(buffer);
                if (k >= 0) ents_[k].fmark = ents_[k].lmark = kfile;
            } else {
                const int k = firstbelow(buffer);
                if (k >= 0) {
                    ents_[k].fmark = ents_[k].lmark = kfolder;
                    tree_.setimagebydata(k, kfolder);
                }
            }
        }
        if (pic != kfolder) {
            buffer = source + "/" + name;
            if (name.find('.') != std::string::npos) {
                list_.setimage(row, kcut);
                if (key >= 0 && key < static_cast<int>(ents_.size())) ents_[key].lmark = kcut;
            }
        } else if (HTREEITEM item = tree_.findbydata(key)) {
            // For a folder the path comes from its tree item and the mark goes to the first entry
            // found for it. The tree and the list have separate cut pictures, ktreecut and kcut.
            buffer = itempath(item);
            const int k = firstbelow(buffer);
            if (k >= 0) {
                ents_[k].fmark = ents_[k].lmark = kcut;
                tree_.setimagebydata(k, ktreecut);
            }
            list_.setimage(row, kcut);
        }
        syncentries();
    }
    pendingnow();
    repaint();
}

void cusrfiledlg::copy() {
    HTREEITEM sel = tree_.GetSelectedItem();
    // The source folder and name are stored apart because cmdcopy takes them as two arguments.
    // Without a selection the root is the source.
    copyfolder_ = sel ? itempath(sel) : itempath(root());
    const int row = list_.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) copyname_ = rowtext(row);
    // Emptying the cut buffer is what switches paste to copying, since a filled buffer has
    // priority there. Marks from an earlier cut are not changed here.
    cutbuffer().clear();
}

// True means cmd is filled and paste must go on to send it; false means there is nothing to send,
// either because the user refused or because the cut was taken back.
bool cusrfiledlg::pastefile(const std::string& target, std::string& cmd) {
    std::string& buffer = cutbuffer();
    const std::string name = lastpart(buffer);
    const int existing = findentry(target + "/" + name);
    bool takeback = false;
    if (existing >= 0) {
        // A file of that name already marked as cut in the target means the user is pasting back
        // where the file was cut, which undoes the cut after a Yes.
        if (ents_[existing].lmark == kcut) {
            if (ask("This '" + name +
                        "' file has already been marked for cut operation.\nAre you sure you want to "
                        "paste here?",
                    MB_YESNO) != IDYES)
                return false;
            takeback = true;
        } else if (ask("This '" + name + "' file already exists.\nDo you want to replace it?", MB_YESNO) !=
                   IDYES) {
            return false;
        }
    }
    const int source = findentry(buffer);
    if (takeback) {
        if (source >= 0) ents_[source].fmark = kfolder, ents_[source].lmark = kfile;
        // With the buffer empty no cut is pending any more; the list is shown again to drop the
        // cut picture, and no command is needed.
        buffer.clear();
        syncentries();
        showfolder(tree_.GetSelectedItem());
        return false;
    }
    // The erase moves later entries down by one, so after it existing is used only for its sign
    // and not as an index.
    if (source >= 0) ents_.erase(ents_.begin() + source);
    // When a file is replaced its entry already stands in the target, and a second one would list
    // it twice.
    if (existing < 0) addentry(target, name, kfolder, kfile);
    cmd = cmdcutpaste(word_, buffer, target);
    return true;
}

bool cusrfiledlg::pastefolder(const std::string& target, std::string& cmd) {
    std::string& buffer = cutbuffer();
    // A folder can't move into itself or below: with "a/b" in the buffer, the targets "a/b" and
    // "a/b/c" are both refused before anything changes.
    if (atorbelow(target, buffer)) {
        AfxMessageBox(
            "Cannot perform paste operation.\nThe destination folder is sub folder of source folder.",
            MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const std::string name = lastpart(buffer);
    const std::string dest = target + "/" + name;
    const int existing = firstbelow(dest);
    if (existing >= 0) {
        // As in pastefile, pasting onto the folder marked as cut takes the cut back, here for
        // every entry at or below the path in the buffer.
        if (ents_[existing].fmark == kcut) {
            const bool yes = ask("This '" + name +
                                     "' folder has already been marked for cut operation.\nAre you sure "
                                     "you want to paste here?",
                                 MB_YESNO) == IDYES;
            if (yes) {
                for (std::size_t i = 0; i < ents_.size(); ++i) {
                    entry& e = ents_[i];
                    if (!atorbelow(e.folder, buffer)) continue;
                    e.fmark = kfolder;
                    e.lmark = e.isfile() ? kfile : kfolder;
                    if (!e.isfile()) tree_.setimagebydata(static_cast<ctreectrl::data_t>(i), kfolder);
                }
                buffer.clear();
                syncentries();
            }
            return false;
        }
        // Yes merges in the local entries: those already at the destination stay, and the loop
        // below adds only the missing ones.
        if (ask("This '" + name + "' folder already exists.\nDo you want to replace it?", MB_YESNO) != IDYES)
            return false;
    }
    const std::string base = parentpath(buffer);
    std::vector<std::size_t> old;
    // The count is fixed before the loop, since addentry makes ents_ grow and the added entries
    // must not be visited.
    const std::size_t count = ents_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy and not a reference, because adding entries may move the vector's storage while e
        // is still in use.
        const entry e = ents_[i];
        if (!atorbelow(e.folder, buffer)) continue;
        old.push_back(i);
        // Cutting off the parent path keeps the moved folder's own name: "a/b" pasted into "c" has
        // base "a", so "a/b/x" becomes "c" plus "/b/x".
        const std::string folder = target + e.folder.substr(base.size());
        if (e.isfile()) {
            if (findentry(folder + "/" + e.file) < 0) addentry(folder, e.file, kfolder, kfile);
        } else if (findentry(folder) < 0) {
            const int key = addentry(folder, "", kfolder, kfolder);
            tree_.addpath(key, ("/" + folder).c_str(), kfolder, kfolder);
        }
    }
    // Erased from the back so that the remaining indices stay right: with 1 and 3, erasing 1 first
    // would move the old 3 to 2.
    for (auto it = old.rbegin(); it != old.rend(); ++it) ents_.erase(ents_.begin() + static_cast<long>(*it));
    cmd = cmdcutpaste(word_, buffer, target + "/");
    return true;
}

void cusrfiledlg::paste() {
    HTREEITEM targetitem = tree_.GetSelectedItem();
    if (!targetitem) targetitem = root();
    const int row = list_.GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) {
        // A folder row names the target; a file row leaves the shown folder.
        HTREEITEM found =
            rowpic(row) == kfolder || rowpic(row) == krenfolder ? tree_.findbydata(rowkey(row)) : nullptr;
        // Only a row whose key finds a tree item changes the target; otherwise the folder selected
        // in the tree remains.
        if (found) targetitem = found;
    }
    const std::string target = itempath(targetitem);
    std::string& buffer = cutbuffer();
    std::string cmd;
    if (!buffer.empty() || copyname_.empty()) {
        // The cut path has to contain kind_, so a path cut under another kind is refused, as is a
        // paste with nothing cut or copied.
        if (buffer.empty() || lower(buffer).find(kind_) == std::string::npos) {
            ask("No valid information to paste");
            return;
        }
        const bool go =
            buffer.find('.') != std::string::npos ? pastefile(target, cmd) : pastefolder(target, cmd);
        if (!go) return;
    } else {
        const std::string source = copyfolder_ + "/" + copyname_;
        // The copy was only remembered by name, so its source is looked up again in case the
        // entries changed since.
        if (findentry(source) < 0) {
            ask("Source file '" + source + "' has been modified!");
            return;
        }
        const int existing = findentry(target + "/" + copyname_);
        // A deleted entry of that name doesn't count as existing: no question is asked and a new
        // entry is added beside it.
        if (existing < 0 || ents_[existing].lmark == kdeleted) {
            addentry(target, copyname_, kfolder, kfile);
        } else if (ask("This " + copyname_ + " file already exists.\nDo you want to replace it?", MB_YESNO) !=
                   IDYES) {
            return;
        }
        cmd = cmdcopy(word_, copyfolder_, copyname_, target);
    }
    syncentries();
    pendingnow();
    if (targetitem) {
        tree_.SelectItem(targetitem);
        showfolder(targetitem);
    }
    if (sendnow_) {
        if (sendcmd(cmd) != 0) {
            // Returning before buffer.clear() keeps the cut path, so the paste can be tried again.
            ask("Fail to paste file!");
            return;
        }
        buffer.clear();
        refresh();
        return;
    }
    if (sendcmd(cmd) != 0) return;
    // Without sendnow_ no refresh is made. The listing is written out first, then the views are
    // cleared and filled from it, which gives entries, tree and rows matching keys again; nextkey_
    // starts over for the same reason.
    writelisting(true);
    buffer.clear();
    nextkey_ = 0;
    clearviews();
    loadlisting();
}
