// cpydlg: the auto search, the pattern search, the import of a file or the
// clipboard and the resolution of the imported identifiers.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/appobjects.h"
#include "fingov/cpydlg.h"
#include "mfc/wnd/cursor.h"
#include "textutil/strings.h"
#include "textutil/wildcard.h"
#include "win32/files.h"

namespace {

// Fills the found list in three ways: a typed start of an identifier, a pattern scanned over the
// alias master, and identifiers from a file or pasted text. The two searches each have a begin,
// next and end step, where begin opens and positions the indexes, next writes one row and end
// closes them. Imported entries first go in as bare text, and resolvenames then looks up type,
// company name and code for the whole list. All three ways share the index members and foundcount,
// so an index left open or a count not reset would carry over into the next one.
constexpr char kany[] = "ANY";

// A list's drawing held off for a scope.
class redrawlock {
public:
    // A window that does not exist yet gives a null pointer, and the lock then does nothing.
    explicit redrawlock(CWnd& w) : w_(w.GetSafeHwnd() ? &w : nullptr) {
        if (w_) w_->SetRedraw(FALSE);
    }
    ~redrawlock() {
        if (!w_) return;
        w_->SetRedraw(TRUE);
        // Turning drawing back on does not repaint what changed meanwhile, so the window is
        // invalidated as well.
        w_->Invalidate();
    }
    // A copy would turn drawing on again when it ends, while the first lock still holds.
    redrawlock(const redrawlock&) = delete;
    redrawlock& operator=(const redrawlock&) = delete;

private:
    CWnd* w_;
};

// Opens the named index of the master into ndx unless open; 0 or -1.
int openindex(crecol::cmaster* m, int& ndx, const char* name) {
    if (!m) return -1;
    // An open index is taken as the right one without comparing names, so each ndx variable has to
    // be used with one index name only.
    if (ndx >= 0) return 0;
    const int n = m->findndx(name);
    if (n < 0 || m->openndx(n) < 0) return -1;
    ndx = n;
    return 0;
}

// An entry trimmed of blanks, CR and LF at both ends and cut to size-1.
void trimentry(char* entry) {
    char* start = entry;
    while (*start == ' ' || *start == '\t' || *start == '\r' || *start == '\n') ++start;
    std::size_t n = std::strlen(start);
    while (n > 0 &&
           (start[n - 1] == ' ' || start[n - 1] == '\t' || start[n - 1] == '\r' || start[n - 1] == '\n'))
        --n;
    // Source and target overlap, which memmove allows. An entry of blanks alone ends up empty.
    std::memmove(entry, start, n);
    entry[n] = 0;
}

}  // namespace

// ---- the auto search ----------------------------------------------------------------------------

void ccpydlg::aliasrow(char* text, int size, long* id) {
    const long code = alcode_ >= 0 ? aliasmaster->getsl(alcode_) : -1;
    char name[krow] = "";
    companyname(code, name, krow);
    const char* alias = alname_ >= 0 && aliasmaster->getstr(alname_) ? aliasmaster->getstr(alname_) : "";
    const char* type = altype_ >= 0 && aliasmaster->getstr(altype_) ? aliasmaster->getstr(altype_) : "";
    std::snprintf(text, static_cast<std::size_t>(size), "%s~%s~%s~%ld", alias, type, name, code);
    *id = code;
    if (name[0]) ++foundcount;
}

int ccpydlg::beginsearch(const char* pattern) {
    foundcount = 0;
    if (foundlist.GetSafeHwnd()) foundlist.DeleteAllItems();
    updatefoundcount();
    updatebuttons();
    // startsearch already stands on the first candidate, so the first nextsearch must not advance.
    firststep = 1;
    std::string text = pattern ? pattern : "";
    // The star is no part of the key: "AB*" starts at "AB", while nextsearch still matches the
    // full pattern.
    if (!text.empty() && text.back() == '*') text.pop_back();
    // The base ends only a search that began: a refusal closes here.
    const int rc = startsearch(text.c_str());
    if (rc != 0) closeindexes();
    return rc;
}

// Positions the index that fits the type: company codes by number, one type's identifiers by type
// and text, "ANY" by text alone. The company index is opened in each case, because the rows need
// company names.
int ccpydlg::startsearch(const char* text) {
    if (openindex(commaster, cokey_, "cobkgk1") != 0) return -1;
    if (istype(kcodetype)) {
        if (cocode_ < 0 || coname_ < 0) return -1;
        return commaster->findge(cokey_, std::strtol(text, nullptr, 10)) == 0 ? 0 : -1;
    }
    if (!istype(kany)) {
        if (openindex(aliasmaster, alik3_, "allik3") != 0 || altype_ < 0) return -1;
        if (aliasmaster->findge(alik3_, static_cast<const char*>(curtype), text) != 0) return -1;
        const char* type = aliasmaster->getstr(altype_);
        // findge may land on the first entry of a following type when this one has nothing at or
        // after text, so the type is compared.
        return type && strieq(type, curtype) ? 0 : -1;
    }
    if (openindex(aliasmaster, alikey_, "allikey") != 0) return -1;
    return aliasmaster->findge(alikey_, text) == 0 ? 0 : -1;
}

// Writes the current entry as a row and returns 0, or -1 to end the search. It relies on the
// position left by startsearch and on firststep.
int ccpydlg::nextsearch(char* text, int size, const char* pattern, long* id, int* merge) {
    if (istype(kcodetype)) {
        *merge = 1;
        if (!firststep && commaster->next(cokey_) != 0) return -1;
        const long code = commaster->getsl(cocode_);
        char digits[32];
        std::snprintf(digits, sizeof digits, "%ld", code);
        if (!strmatch(digits, pattern, 1)) return -1;
        *id = code;
        const char* name = commaster->getstr(coname_) ? commaster->getstr(coname_) : "";
        // Company 150 named Acme gives "150~COCODE~Acme~150", the same column order as aliasrow.
        std::snprintf(text, static_cast<std::size_t>(size), "%ld~COCODE~%s~%ld", code, name, code);
        if (name[0]) ++foundcount;
        firststep = 0;
        return 0;
    }
    *merge = 0;
    if (alname_ < 0) return -1;
    const int ndx = istype(kany) ? alikey_ : alik3_;
    if (!firststep && aliasmaster->next(ndx) != 0) return -1;
    if (!istype(kany)) {
        const char* type = altype_ >= 0 ? aliasmaster->getstr(altype_) : nullptr;
        // Entries of one type lie together in this index, so another type means the end of the
        // search.
        if (!type || !strieq(type, curtype)) return -1;
    }
    const char* alias = aliasmaster->getstr(alname_);
    // The walk is in identifier order from the typed start, so the first mismatch ends it.
    if (!alias || !strmatch(alias, pattern, 1)) return -1;
    aliasrow(text, size, id);
    firststep = 0;
    return 0;
}

int ccpydlg::endsearch() {
    closeindexes();
    return 0;
}

// ---- the pattern search -------------------------------------------------------------------------

int ccpydlg::beginembsearch(char* msg, int msize, const char*, int* start, int* end) {
    if (openindex(commaster, cokey_, "cobkgk1") != 0 || openindex(aliasmaster, alikey_, "allikey") != 0) {
        // The company index may have opened before the alias index failed, so both are closed.
        closeindexes();
        return -1;
    }
    foundcount = 0;
    aliasmaster->first(alikey_);
    scantotal_ = aliasmaster->datasize();
    *start = 0;
    *end = static_cast<int>(scantotal_);
    if (msg && msize > 0) std::snprintf(msg, static_cast<std::size_t>(msize), "Searching Companies");
    return 0;
}

// Takes one entry per call: -1 at the end of the index, -2 for an entry that does not fit, 0 with
// a row written. A mismatch does not end this scan, as the pattern may fit anywhere in the index.
int ccpydlg::nextembsearch(char*, int, char* text, int tsize, const char* pattern, int steps, int, long* id,
                           int* merge) {
    // Step 0 uses the entry that beginembsearch stood on; later steps advance first.
    if (steps > 0 && aliasmaster->next(alikey_) != 0) return -1;
    if (alname_ < 0 || altype_ < 0 || alcode_ < 0) return -2;
    const char* alias = aliasmaster->getstr(alname_);
    if (!alias || !strmatch(alias, pattern, 1)) return -2;
    const char* type = aliasmaster->getstr(altype_);
    if (!type || !strieq(type, curtype)) return -2;
    aliasrow(text, tsize, id);
    *merge = 0;
    return 0;
}

int ccpydlg::endembsearch() {
    closeindexes();
    return 0;
}

// ---- import -------------------------------------------------------------------------------------

int ccpydlg::loadfile() {
    CString path;
    GetDlgItemText(kpath, path);
    importpath = path;
    // The list is emptied before the path is tested, so a failed load leaves no old rows behind.
    clearfound();
    if (importpath.IsEmpty()) return -1;
    std::FILE* f = win32::fopen(importpath.GetString(), "rb");
    if (!f) {
        AfxMessageBox("File does not exist");
        return -1;
    }
    {
        redrawlock hold(foundlist);
        std::string line;
        // An int keeps EOF apart from a byte of value 255.
        int c;
        auto take = [&] {
            char entry[kentry] = "";
            strncpyz(entry, line.c_str());
            trimentry(entry);
            typerule(entry);
            // Cutting at a blank can leave a tab at the end, so the entry is trimmed a second
            // time.
            trimentry(entry);
            if (entry[0]) addentity(foundlist, 0, entry, 0);
            line.clear();
        };
        while ((c = std::fgetc(f)) != EOF) {
            if (c == '\n')
                take();
            else
                line += static_cast<char>(c);
        }
        // The last line may lack a newline and is taken here.
        if (!line.empty()) take();
        std::fclose(f);
    }
    // The lock above has ended by now. resolvenames takes its own, and if nested its end would
    // turn drawing on too early.
    resolvenames();
    updatefoundcount();
    updateimport();
    return 0;
}

// Adds to the rows already in the list, unlike loadfile, and then resolves all of them again.
int ccpydlg::pastenames(const char* text) {
    const std::size_t len = text ? std::strlen(text) : 0;
    if (len == 0) return -1;
    // With kpastemax at 2000000 the longest accepted text is 1999799 characters.
    if (len + 200 >= static_cast<std::size_t>(kpastemax)) {
        AfxMessageBox(
            "Unable to Paste copied content as it exceeds buffer limit.\nPlease reduce content to copy and "
            "try again!");
        return -1;
    }
    {
        redrawlock hold(foundlist);
        const char* p = text;
        for (;;) {
            // Entries end at a bar or a newline, so "A1|B2\r\nC3" gives three; the CR goes in
            // trimentry.
            const std::size_t n = std::strcspn(p, "|\n");
            char entry[kentry] = "";
            // At most 199 characters are copied into the zeroed buffer, so the terminator stays.
            std::memcpy(entry, p, n < sizeof entry - 1 ? n : sizeof entry - 1);
            trimentry(entry);
            typerule(entry);
            trimentry(entry);
            if (entry[0]) addentity(foundlist, 0, entry, 0);
            if (!p[n]) break;
            p += n + 1;
        }
    }
    resolvenames();
    updatefoundcount();
    updateimport();
    return 0;
}

int ccpydlg::resolvenames() {
    if (istype(kany) || !foundlist.GetSafeHwnd()) return -1;
    if (openindex(commaster, cokey_, "cobkgk1") != 0 || cocode_ < 0) {
        closeindexes();
        return -1;
    }
    const int bycode = istype(kcodetype);
    if (!bycode && (openindex(aliasmaster, alik3_, "allik3") != 0)) {
        closeindexes();
        return -1;
    }
    {
        CWaitCursor wait;
        redrawlock hold(foundlist);
        // The count starts over because every row is looked up again, including those from an
        // earlier paste.
        foundcount = 0;
        for (int r = 0, n = foundlist.GetItemCount(); r < n; ++r) {
            char entry[krow] = "", type[ktextsize] = "", name[krow] = "";
            foundlist.getitemtext(entry, r, 0);
            long code = -1;
            if (bycode) {
                const long want = std::strtol(entry, nullptr, 10);
                // As findge gives the nearest key at or above, only an equal code counts as found.
                if (commaster->findge(cokey_, want) == 0 && commaster->getsl(cocode_) == want) {
                    code = want;
                    strncpyz(type, "COCODE");
                }
            } else if (altype_ >= 0 && alname_ >= 0 && alcode_ >= 0 &&
                       aliasmaster->findge(alik3_, static_cast<const char*>(curtype),
                                           static_cast<const char*>(entry)) == 0) {
                const char* t = aliasmaster->getstr(altype_);
                const char* a = aliasmaster->getstr(alname_);
                // The key found may belong to another type or a longer identifier, so both parts
                // must match, ignoring case.
                if (t && a && strieq(t, curtype) && strieq(a, entry)) {
                    code = aliasmaster->getsl(alcode_);
                    strncpyz(type, t);
                }
            }
            if (code > 0 && companyname(code, name, krow))
                ++foundcount;
            else
                name[0] = 0, code = -1;
            char digits[32];
            std::snprintf(digits, sizeof digits, "%ld", code);
            foundlist.SetItemText(r, 1, type);
            foundlist.SetItemText(r, 2, name);
            foundlist.SetItemText(r, 3, digits);
        }
    }
    closeindexes();
    const BOOL rows = foundlist.GetItemCount() > 0 ? TRUE : FALSE;
    // The Add buttons follow the number of rows, whether or not these were resolved.
    for (int id : {int(kaddsel), int(kaddall)})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(rows);
    return 0;
}
