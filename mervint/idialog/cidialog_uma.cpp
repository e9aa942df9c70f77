// cidialog: the readers of user-defined expression files.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "core/cglob.h"
#include "expr/cfenc.h"
#include "idialog/cidialog.h"
#include "query/umaname.h"
#include "streams/cfd.h"
#include "textutil/cursor.h"
#include "textutil/strings.h"
#include "win32/files.h"

namespace {

// The most characters taken from a line in one read; the buffer has one byte more for the NUL.
constexpr int kline = 20000;
constexpr char kambiguity[] =
    "Some User Defined Expressions were found ambiguous w.r.t. ZANT Macros\\ZANT DataBase Fields.\n"
    "Such Expression Names have been prefixed by 'ERROR_'";

// The options of one line that a clash rewrites.
struct umaline {
    // The arrays take about 12 KB together, so markumaerrors puts the struct on the heap.
    char desc[2001] = "";
    char name[2001] = "";
    char value[8001] = "";
    char mask[201] = "";
    int hasmask = 0;
};

// Opening is the whole test. With "r+b" the file must exist and be writable, and it is not
// truncated.
bool readable(const char* path, const char* mode) {
    cab::cfd f;
    if (f.fopen(path, mode) != 0) return false;
    f.close();
    return true;
}

}  // namespace

int cidialog::findumaname(const char* name, const char* path, int mode) {
    // The leading :: picks the global function; without it the member would call itself.
    return ::findumaname(name, path, mode);
}

int cidialog::markumaerrors(const char* uma, const char* second) {
    if (!uma || !*uma || !second || !*second) return -1;
    // The first file is tried for writing as well, since it is overwritten at the end if a name
    // clashes.
    if (!readable(uma, "r+b") || !readable(second, "rb")) return -1;
    char temp[cglob::kfolder + 8];
    std::snprintf(temp, sizeof temp, "%s\\temp", glob.tmpdir);
    std::unique_ptr<char[]> line(new (std::nothrow) char[kline + 1]);
    std::unique_ptr<umaline> opts(new (std::nothrow) umaline);
    if (!line || !opts) return -1;

    cab::cfd out, in;
    int clashes = 0;
    // If either open fails the loop is skipped, clashes stays 0 and the first file is left
    // untouched.
    if (out.fopen(temp, "w+b") == 0 && in.fopen(uma, "rb") == 0) {
        cfenc writer(&out), reader(&in);
        int n;
        while ((n = reader.readline(nullptr, line.get(), kline + 1, 's')) >= 0) {
            // A line longer than the buffer goes through in pieces, as read.
            const bool ended = n > 0 && line[n - 1] == '\n';
            // The line feed comes off before parsing, and n drops with it, so the plain copy below
            // writes the text alone.
            if (ended) line[--n] = 0;
            bool clash = false;
            *opts = umaline{};
            cparse p;
            p.set(line.get());
            while (line[0] && (p.skip(" \t"), p.more())) {
                if (p.key("-Desc")) {
                    p.field(opts->desc);
                } else if (p.key("-Value")) {
                    p.field(opts->value);
                } else if (p.key("-maskcheck")) {
                    p.field(opts->mask);
                    opts->hasmask = 1;
                } else if (p.key("-Name")) {
                    p.field(opts->name);
                    // A name clashes when it is a column of tplmaster or is found in the second
                    // file.
                    clash = tplmaster.findcol(opts->name) >= 0 || findumaname(opts->name, second, 1) != 0;
                    // A line without a clash is copied as read, so its other options need no
                    // parsing.
                    if (!clash) break;
                } else {
                    // Moves past unknown text; without it the loop would never end.
                    p.step();
                }
            }
            if (clash) {
                ++clashes;
                // The options come out in a fixed order, whatever their order in the source: a
                // clashing name sales becomes -Name{ERROR_sales}.
                writer.printf("%s{%s} %s{%s%s} %s{%s}", "-Desc", opts->desc, "-Name", "ERROR_", opts->name,
                              "-Value", opts->value);
                if (opts->hasmask) writer.printf(" -maskcheck{%s}", opts->mask);
            } else {
                writer.write(line.get(), n);
            }
            // A full piece of 20000 characters without a line feed gets none, so the next piece
            // joins on. A shorter last line gains one.
            if (ended || n < kline) writer.write("\n", 1);
        }
        // What the writer still holds must reach the file before it is closed and copied.
        writer.flush();
    }
    out.close();
    in.close();
    if (clashes > 0) {
        ::CopyFileA(temp, uma, FALSE);
        if (GetSafeHwnd())
            MessageBox(kambiguity, "Ambiguity Error", MB_ICONEXCLAMATION);
        else
            ::MessageBoxA(nullptr, kambiguity, "Ambiguity Error", MB_ICONEXCLAMATION);
    }
    // The temporary file goes whether or not it was copied; the test covers the case where it was
    // never made.
    if (win32::access(temp, F_OK) == 0) win32::remove(temp);
    return 0;
}
