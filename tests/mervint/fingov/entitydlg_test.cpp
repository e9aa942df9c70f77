// The entity picker through the settings' "entitydlg" item over a small
// industry master and a user-set listing: maker's sets by their company
// flag, user sets by their file path, the index view's groups and the
// company search.
#include <string>

#include "core/appobjects.h"
#include "core/cglob.h"
#include "core/svc/svcpicker.h"
#include "cpytest.h"
#include "fingov/entitydlg.h"
#include "fingovtest.h"
#include "tempdir.h"
#include "textutil/strings.h"
#include "textutil/strwarn.h"

namespace {

using mx::modal_kind;

// Columns follow the specline: code, name, ind_mqvname, has_co, weight, pos. Two-digit codes are
// groups and four-digit codes their members, so 0101 sits under 01. Among the maker's sets, 0101
// has has_co "y" and can be chosen, while 0102 has "n" and is refused. Among the indices, a weight
// above 0 is accepted (3 for 0201, 2 for 0301) and 0 is refused (0202).
const char kindustries[] =
    "!!schemasize nrec 1 ndx 2 ncol 6 nseg 3 nssp 400 ntyp 3\n"
    "!!schema |ind|industry_gp_code string l20|industry_name string l40|ind_mqvname string l20|has_co string "
    "l2|"
    "mktcap_wt_index_code si|pos si|*indprk1 industry_gp_code|#indprk3 ^pos ind_mqvname industry_gp_code\n"
    "!!datasize 9\n!!specline |industry_gp_code|industry_name|ind_mqvname|has_co|mktcap_wt_index_code|pos\n"
    "!!dataline |01|Maker Sets|MAKER|n|0|2\n"
    "!!dataline |0101|Nifty Set|NIFTYSET|y|0|4\n"
    "!!dataline |0102|Old Set|OLDSET|n|0|5\n"
    "!!dataline |02|Indices|IDX|n|0|1\n"
    "!!dataline |0201|Nifty 50|NIFTY|n|3|3\n"
    "!!dataline |0202|Zero Index|ZIDX|n|0|8\n"
    "!!dataline |03|Sectors|SECT|n|0|6\n"
    "!!dataline |0301|Banks|BANKS|n|2|0\n"
    "!!dataline |05|Others|OTHER|n|0|7\n";

// Points the global industry master and temporary folder at files of its own and puts them back
// afterwards. The dialog reads these globals, so a test has to create the fixture before it opens
// a picker. dir is a member, so it still exists while the destructor body detaches the globals
// from it.
struct entityfix {
    dlgtest::sets res;
    mxtest::TempDir dir;
    char savedtmp[cglob::kfolder] = {};
    entityfix() {
        mindproj.reset(dir.write("indproj.dt", kindustries).c_str());
        EXPECT_EQ(mindproj.load(), 0);
        // The old folder has to be copied out before the next line overwrites it, or the
        // destructor would have nothing to restore.
        strncpyz(savedtmp, glob.tmpdir);
        strncpyz(glob.tmpdir, dir.path().c_str());
        // The listing mixes line shapes on purpose. The first path carries a tail from the "~" on
        // and the last one has blanks around it; neither reaches the picked text, which is
        // "USER~usersets/f/a.psu" or "USER~usersets/b.psu".
        dir.write("usersets.lst", "usersets/f/a.psu~12~x\nstatus=ok\n  usersets/b.psu \n");
    }
    ~entityfix() {
        strncpyz(glob.tmpdir, savedtmp);
        mindproj.reset(nullptr);
    }
    // The settings item's pick with the tree item at path chosen and OK
    // pressed; a refusal's message box, then the dialog closed.
    int pick(const char* path, const char* refusal, svcchoice* choice) {
        // ASSERT macros return without a value and so cannot stand in a function that returns int.
        // A missing picker is therefore reported by EXPECT and by -1, which differs from both IDOK
        // and IDCANCEL and fails the caller's comparison too.
        svcpicker* p = svcfindpicker("entitydlg");
        EXPECT_NE(p, nullptr);
        if (!p) return -1;
        auto drive = [path, refusal](HWND h) {
            // FromHandle gives the C++ object attached to the window, and the cast yields null if
            // a dialog of another class was opened.
            auto* d = dynamic_cast<centitydlg*>(CWnd::FromHandle(h));
            ASSERT_NE(d, nullptr);
            const HTREEITEM x = d->tree.finditem(path, 1, "/");
            ASSERT_NE(x, nullptr) << path;
            d->tree.SelectItem(x);
            ASSERT_TRUE(mxtest::click(h, IDOK));
            // A refused OK leaves the dialog open, so it is ended here to let the modal call
            // return. This is where the IDCANCEL expected for refusals comes from.
            if (refusal) d->EndDialog(IDCANCEL);
        };
        // The responder has to exist before the pick, because the pick does not return until the
        // dialog has closed. A refusal needs a second entry for the message box that comes up
        // while the dialog is still open.
        if (refusal) {
            mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run(drive), centitydlg::IDD},
                                 {modal_kind::message_box, "", refusal, mxtest::answer(IDOK)}});
            return p->pick(nullptr, "", choice);
        }
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run(drive), centitydlg::IDD}});
        return p->pick(nullptr, "", choice);
    }
};

TEST(EntityDlg, SetsViewThroughTheSettingsItem) {
    entityfix f;
    // "usersets/f" names a folder of the tree, not a set: it can be selected, but OK refuses it,
    // and the message shows just its last part, "f".
    const struct {
        const char* path;
        const char* refusal;  // null: chosen
        const char* text;
    } cases[] = {
        {"Maker Sets/Nifty Set", nullptr, "ZANT~Nifty Set~NIFTYSET"},
        {"Maker Sets/Old Set", "No set for \"Old Set\" available.", nullptr},
        {"usersets/f/a.psu", nullptr, "USER~usersets/f/a.psu"},
        {"usersets/b.psu", nullptr, "USER~usersets/b.psu"},
        {"usersets/f", "No set for \"f\" available.", nullptr},
    };
    for (const auto& c : cases) {
        // A fresh marker text for each case shows that a refusal leaves the caller's choice
        // untouched.
        svcchoice choice{"unchanged", 0};
        const int rc = f.pick(c.path, c.refusal, &choice);
        EXPECT_EQ(rc, c.refusal ? IDCANCEL : IDOK) << c.path;
        EXPECT_STREQ(choice.text, c.text ? c.text : "unchanged") << c.path;
    }
}

TEST(EntityDlg, IndexViewListsOnlyIndexGroups) {
    entityfix f;
    // One dialog object is opened again for each case, so the test also covers filling the tree
    // anew after an earlier run.
    centitydlg dlg(centitydlg::kindices);
    std::string shape;
    const struct {
        const char* path;
        const char* refusal;
        const char* code;
    } cases[] = {
        {"Indices/Nifty 50", nullptr, "NIFTY"},
        {"Indices/Zero Index", "No index for \"Zero Index\" available.", ""},
        {"Sectors/Banks", nullptr, "BANKS"},
    };
    for (const auto& c : cases) {
        // Without this, the "NIFTY" of the first case would still be there when the refused second
        // case expects an empty code.
        dlg.selcode[0] = 0;
        auto drive = [&](HWND h) {
            char b[200];
            shape.clear();
            // The walk meets a group before its members and then goes on to the next group, so the
            // joined names show both the content and the order of the tree.
            for (HTREEITEM x = dlg.tree.GetRootItem(); x; x = dlg.tree.nextitem(x)) {
                dlg.tree.getitemtext(b, x);
                // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
                MX_STRING_WARNINGS_OFF
                shape += (shape.empty() ? "" : ",") + std::string(b);
                MX_STRING_WARNINGS_ON
            }
            dlg.tree.SelectItem(dlg.tree.finditem(c.path, 1, "/"));
            ASSERT_TRUE(mxtest::click(h, IDOK));
            if (c.refusal) dlg.EndDialog(IDCANCEL);
        };
        if (c.refusal) {
            mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run(drive), centitydlg::IDD},
                                 {modal_kind::message_box, "", c.refusal, mxtest::answer(IDOK)}});
            EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        } else {
            mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run(drive), centitydlg::IDD}});
            EXPECT_EQ(dlg.DoModal(), IDOK);
        }
        EXPECT_STREQ(dlg.selcode, c.code) << c.path;
        // "Maker Sets" and "Others" stay out of this view. "Zero Index" is listed although its
        // weight is 0; it is refused on OK, not hidden.
        EXPECT_EQ(shape, "Indices,Nifty 50,Zero Index,Sectors,Banks");
    }
}

TEST(EntityDlg, CompanySearchAndChoice) {
    entityfix f;
    // The masters are plain global pointers, so the old objects are deleted before new ones take
    // their place; deleting null does nothing.
    delete commaster;
    delete aliasmaster;
    commaster = new crecol::cmaster(f.dir.write("cobkgrd.dt", cpytest::kcompanies).c_str());
    aliasmaster = new crecol::cmaster(f.dir.write("alliases.dt", cpytest::kaliases).c_str());
    ASSERT_EQ(commaster->load(), 0);
    ASSERT_EQ(aliasmaster->load(), 0);
    centitydlg dlg(centitydlg::kcompanies);
    std::string rows;
    auto drive = [&](HWND h) {
        dlg.SetDlgItemText(centitydlg::ksearch, "INE");
        // The search runs on a timer after typing. Firing it by hand fills the list at once,
        // without a wait that could make the test slow or unsteady.
        ASSERT_TRUE(mxtest::fire_timer(h, centitydlg::ksearchtimer));
        for (int r = 0; r < dlg.list.GetItemCount(); ++r) {
            char b[200];
            dlg.list.getitemtext(b, r, 0);
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            rows += (r ? "," : "") + std::string(b);
            MX_STRING_WARNINGS_ON
        }
        // Row 1 is the second hit, INE002, so the expected name and code cannot come from a
        // default choice of the first row.
        dlg.list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ASSERT_TRUE(mxtest::click(h, IDOK));
    };
    {
        mxtest::responder r({{modal_kind::dialog, "", "", mxtest::run(drive), centitydlg::IDD}});
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_EQ(rows, "INE001,INE002,INE120");
    EXPECT_STREQ(dlg.selname, "ACME BETA");
    EXPECT_STREQ(dlg.selcode, "20");
    delete commaster;
    delete aliasmaster;
    // Cleared so that a later delete, such as the one at the start of this test when it is
    // repeated, does not free the same objects twice.
    commaster = aliasmaster = nullptr;
}

}  // namespace
