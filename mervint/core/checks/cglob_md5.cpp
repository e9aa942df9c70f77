// cglob file checks: checksum lists against local files, the grouped file
// list of a checksum request, and members of keyed data files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "core/cglob.h"
#include "core/checks/checks.h"
#include "mfc/base/afx.h"
#include "streams/ckdf.h"
#include "streams/md5.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "textutil/words.h"
#include "win32/files.h"

namespace {

// The folder words of a checksum request, in the order of the grouped text.
constexpr const char* kgroups[] = {"dozivuv", "masters", "zantreps", "zanttpt", "revezov", "cbatch"};
constexpr int kngroups = static_cast<int>(sizeof kgroups / sizeof kgroups[0]);
// Limit of items taken from one request; it goes into the split options and also bounds the loop
// over the items.
constexpr int kitems = 20;

// Appends text to a terminated buffer, cut to its size.
void append(char* dst, int size, const char* text) noexcept {
    // A buffer that is already full is left alone; otherwise only the space that remains,
    // terminator included, is offered to the copy.
    const int used = static_cast<int>(std::strlen(dst));
    if (used < size - 1) strncpyz(dst + used, text, size - used);
}

}  // namespace

char* cglob::groupmd5list(char* out, int size, const char* list, const char* pairsep,
                          const char* itemsep) noexcept {
    if (!out || size <= 0 || !list) return out;
    char opts[64];
    char itembuf[4000], partbuf[1000];
    std::snprintf(opts, sizeof opts, "pd %s word %d wosp 2000", itemsep ? itemsep : "|", kitems);
    cwords items(itembuf, static_cast<int>(sizeof itembuf), opts);
    std::snprintf(opts, sizeof opts, "pd %s word 4 wosp 200", pairsep ? pairsep : "~");
    cwords parts(partbuf, static_cast<int>(sizeof partbuf), opts);

    static constexpr int kgroup = 2100;
    char names[kngroups][kgroup] = {};
    const int n = items.split(list);
    for (int i = 0; i < n && i < kitems; ++i) {
        char item[2001];
        if (!items.word(i)) continue;
        items.getword(item, static_cast<int>(sizeof item), i, "");
        // An item that is not exactly a folder word and a file name is skipped, and the rest of
        // the list still counts.
        if (parts.split(item) != 2 || !parts.word(0) || !parts.word(1)) continue;
        char word[201], file[201];
        parts.getword(word, static_cast<int>(sizeof word), 0, "");
        parts.getword(file, static_cast<int>(sizeof file), 1, "");
        // A folder word that is not in kgroups matches nothing, so its file is dropped from the
        // result.
        for (int g = 0; g < kngroups; ++g)
            if (strieq(word, kgroups[g])) {
                if (names[g][0]) append(names[g], kgroup, ",");
                append(names[g], kgroup, file);
                break;
            }
    }
    // The 20 extra characters per group cover the folder word (at most 8), its blank, two quotes
    // and the blank between groups, 12 in all.
    static constexpr int ktext = kngroups * (kgroup + 20);
    char text[ktext] = {};
    for (int g = 0; g < kngroups; ++g) {
        // The blank is added for empty groups too, so the text may start or end with blanks, which
        // the trim below removes.
        if (g > 0) append(text, ktext, " ");
        if (!names[g][0]) continue;
        append(text, ktext, kgroups[g]);
        append(text, ktext, " \"");
        append(text, ktext, names[g]);
        append(text, ktext, "\"");
    }
    strtrimlr(text, text, " \t");
    strncpyz(out, text, size);
    return out;
}

// Fills entry from the line even when the check then fails, so a caller can still use the fields.
// For a null or empty line the result is -1 and entry is not touched.
int cglob::checkfile(const char* line, cmd5entry* entry) noexcept {
    if (!line || !*line) return -1;
    char type[kfolder] = {}, file[kfolder] = {}, csum[ktext] = {};
    char size[40] = {}, mtime[40] = {};
    cparse p;
    p.set(line);
    // The comma operator skips blanks before each test for more text, so trailing blanks do not
    // start another round.
    while (p.skip(" \t"), p.more()) {
        if (p.keyfield("-type", type)) continue;
        if (p.keyfield("-file", file)) continue;
        if (p.keyfield("-csum", csum)) continue;
        if (p.keyfield("-size", size)) continue;
        if (p.keyfield("-mtime", mtime)) continue;
        // Reached when no known key is at this place; the step moves on so that unknown words do
        // not stop the parse.
        p.step();
    }
    if (entry) {
        // Only the entry's copy loses its leading slashes; checkmd5() gets the type as it stood in
        // the line.
        const char* w = type;
        while (*w == '/') ++w;
        strncpyz(entry->word, w);
        strncpyz(entry->file, file);
        strncpyz(entry->csum, csum);
        // -1 marks a size that the line does not give, which keeps it apart from a file of size 0.
        entry->size = size[0] ? std::strtol(size, nullptr, 10) : -1;
        entry->mtime = mtime[0] ? static_cast<int>(std::strtol(mtime, nullptr, 10)) : -1;
    }
    return checkmd5(type, file, csum);
}

// Answers 1 when the local file has this checksum, 0 when it is missing or differs, and -1 when an
// argument is empty or the name is refused.
int cglob::checkmd5(const char* word, const char* file, const char* csum) noexcept {
    if (!word || !*word || !file || !*file || !csum || !*csum) return -1;
    // The name comes from the server: it must stay inside its folder.
    if (!corechecks::plainfile(file)) return -1;
    char folder[kfolder] = {};
    // An unknown word or an empty folder names no local file: "missing".
    if (foldermap.getst(word, folder, static_cast<int>(sizeof folder)) < 0 || !folder[0]) return 0;
    char path[2 * kfolder];
    std::snprintf(path, sizeof path, "%s/%s", folder, file);
    // Such backslashes can only come from the folder, since plainfile() has refused them in the
    // file name.
    for (char* c = path; *c; ++c)
        if (*c == '\\') *c = '/';
    if (win32::access(path, 0) != 0) return 0;
    char sum[40] = {};
    md5file(sum, path);
    // An empty sum counts as a mismatch. The comparison is case-sensitive, so csum must use the
    // letter case that md5file() writes.
    return sum[0] && std::strcmp(sum, csum) == 0 ? 1 : 0;
}

int cglob::extractfromkdf(const char* out, const char* kdf, const char* key) noexcept {
    if (!out || !*out || !kdf || !*kdf || !key || !*key) return -1;
    // The nothrow form turns a failed allocation into -1; an exception leaving this noexcept
    // function would end the program.
    std::unique_ptr<tkdf<1000>> k(new (std::nothrow) tkdf<1000>());
    if (!k || k->setpath(kdf) != 0) return -1;
    int at = -1;
    // The checksum member must be found and vmd5() must return 0 before anything is extracted.
    const int rc = k->find(&at, ckdf::kCsumKey, 1) != 0 ? -1 : k->vmd5();
    if (rc != 0) {
        AfxMessageBox("File format is not valid!", MB_OK);
        return rc;
    }
    if (k->find(&at, key, 1) != 0) {
        AfxMessageBox("Failed to extract file from KDF", MB_OK);
        return -1;
    }
    k->extfpath(out, key, "Invalid Data Format");
    return 0;
}
