// caggckdispdlg::OnFileSet: the companies of the selected rows (or of every
// data row) saved as a user set, a keyed data file of the user-sets folder
// that the user-files dialog then uploads.
#include <cstdio>

#include "aggregate/aggckdispdlg.h"
#include "core/cglob.h"
#include "streams/ckdf.h"
#include "textutil/dlog.h"
#include "link/ui/cusrfiledlg.h"
#include "win32/files.h"

void caggckdispdlg::OnFileSet() {
    dlogentr("aggckdispdlg.OnFileSet()");
    char setfile[cglob::kfolder + kname + 20];
    std::snprintf(setfile, sizeof setfile, "%s/set_%s.psu", glob.tmpdir, rcsname);
    std::FILE* out = win32::fopen(setfile, "w");
    if (!out) {
        dlogquit("aggckdispdlg.OnFileSet()");
        return;
    }
    CRowColArray rows;
    const ROWCOL n = grid.GetSelectedRows(rows, FALSE, TRUE);
    int count = 0;
    const auto write = [&](ROWCOL r) {
        std::fprintf(out, "%s\n", grid.GetValueRowCol(r, 1).GetString());
        ++count;
    };
    if (n == 0) {
        for (ROWCOL r = static_cast<ROWCOL>(grid.FR) + 1; r <= grid.GetRowCount(); ++r) write(r);
    } else {
        for (ROWCOL i = 0; i < n; ++i) write(rows[i]);
    }
    std::fclose(out);
    if (count > 0) {
        char listing[cglob::kfolder + 20];
        std::snprintf(listing, sizeof listing, "%s/usersets.lst", glob.tmpdir);
        cusrfiledlg files("Upload", listing, "usersets", "|User Set Files (*.psu)", "", 0, 0, nullptr,
                          nullptr);
        files.setoptions("T_USRVER|L_DNSRVER");
        char setnm[ksetnamesize] = "";
        GetDlgItemText(ksetname, setnm, sizeof setnm);
        // A set's name is one word: the ".psu" is the program's, so a dot in
        // the name is refused as the company selection refuses it.
        if (!setnm[0] || cusrfiledlg::checkname(setnm, 1) != 0) {
            AfxMessageBox("Please enter a valid userset name");
        } else {
            char path[cglob::kfolder + ksetnamesize + 10];
            std::snprintf(path, sizeof path, "%s/%s.psu", glob.usersetsdir, setnm);
            // The typed operations of "kdpath {path} unlink create": the
            // path is never read as command words.
            tkdf<200> kdf;
            if (kdf.setpath(path) == 0 && kdf.unlinkfile() == 0 && kdf.create() == 0) {
                kdf.addf("usersets", setfile);
                kdf.umd5();
            }
            files.DoModal();
        }
    }
    dlogquit("aggckdispdlg.OnFileSet()");
}
