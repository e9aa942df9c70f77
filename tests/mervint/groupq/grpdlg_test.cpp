// "Structured Search on Products & Raw Materials Groups" from its navigator
// row on the stand-in: the product tree with aliases, the working folder's
// groups, the commands of the ticked groups byte for byte, groups built by
// editing and by drag and drop, the group rules and limits with their
// messages, group files, recall and paste, and the unit panel.
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/cglob.h"
#include "fixture.h"
#include "groupq/grpdlg.h"
#include "textutil/strwarn.h"
#include "link/ui/cusrfiledlg.h"
#include "mfc/wnd/screen.h"
#include "triggerrec.h"

namespace {

using mx::modal_kind;

constexpr char kverbs[][40] = {"QueryOnProductAggregateByGroups", "QueryOnRawMaterialAggregateByGroups"};

// The command of a products (category 1) or raw-materials (2) query.
std::string command(int category, const std::string& info, const std::string& exprs,
                    const std::string& units = "") {
    return std::string(kverbs[category - 1]) + " -l{o} -ol{x} -groupinfo{" + info +
           "} -refyear{L} -outyear{AP}" + " -exprlist{" + exprs + "} -unitinfo{" + units +
           "} -currency{INR} -annualise{0} -awstmpl{sheet.rcs|1} -category{" + std::to_string(category) +
           "} -repeatcompinaws{0}";
}

const std::string kpgp = "SGP\r\nSteel\r\n01010000000000000000\r\n02030000000000000000\r\nEGP\r\n";

class Grp : public groupqfix::road<cgrpdlg> {
protected:
    char savedwork[cglob::kfolder] = {};
    char savedtmp[cglob::kfolder] = {};
    std::string work, tmp;

    // The working folder's "products.pgp" (none when empty).
    virtual std::string groupfile() { return kpgp; }
    // The stand-in's files beside the masters.
    virtual void putfiles() {}
    void SetUp() override {
        road::SetUp();
        strncpyz(savedwork, glob.workdir);
        strncpyz(savedtmp, glob.tmpdir);
        work = link.work.file("wd");
        tmp = link.work.file("tmp");
        ::mkdir(work.c_str(), 0700);
        ::mkdir(tmp.c_str(), 0700);
        strncpyz(glob.workdir, work.c_str());
        if (!groupfile().empty()) write(work + "/products.pgp", groupfile());
        putmasters();
        put("masters/masters/qoutput.dt", cofix::qoutput({{cgrpdlg::ktitle, 1, "OSC", "sheet.rcs", ""}}));
        put("masters/masters/mrprcod.dt",
            cofix::master("mrprcod", "mrprkey", {"product_code", "product_name_mst"},
                          {"01|Metals", "0101|Iron & Steel", "010101|Steel Bars", "02|Building Materials",
                           "0203|Cement Products"}));
        put("masters/masters/prdally.dt",
            cofix::master("prdally", "prdalk2", {"prdally_product_code", "product_alias"},
                          {"01010000000000000000|Loha", "01010100000000000000|Sariya",
                           "01010100000000000000|steel bars"}));
        put("masters/masters/mrprunit.dt",
            groupqfix::master("mrprunit", "mrpruk1", "mrprunit_prod_field mrprunit_product_code",
                              {"mrprunit_prod_field string l10", "mrprunit_product_code string l22",
                               "prod_unit_name string l60"},
                              unitrows()));
        putfld("masters/dozivuv/prdc.fld",
               cofix::maclist({{"0100000", "Production Qty", "Tonnes"}, {"0200000", "Sales Qty", "Units"}}));
        putfld("masters/dozivuv/rawc.fld", cofix::maclist({{"0100000", "Consumption Qty", "Tonnes"}}));
        putfiles();
        begin();
        // The login names its own temporary folder; the test's replaces it.
        strncpyz(glob.tmpdir, tmp.c_str());
        openrow(cgrpdlg::ktitle, 1);
    }
    virtual std::vector<std::string> unitrows() {
        return {"CAP|01010000000000000000|Tonnes", "CAP|02030000000000000000|Bags",
                "PROD|01010000000000000000|Tonnes"};
    }
    void TearDown() override {
        strncpyz(glob.workdir, savedwork);
        strncpyz(glob.tmpdir, savedtmp);
        road::TearDown();
    }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream f(path, std::ios::binary);
        f << text;
    }
    static std::string read(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }

    ctreectrl& groups() { return dlg->groups; }
    ctreectrl& tree() { return dlg->picker.tree; }
    HTREEITEM group(const char* name) { return groups().findchild(nullptr, 0, name); }
    HTREEITEM product(const char* text) { return tree().finditem(text, 0); }
    std::string text(ctreectrl& t, HTREEITEM h) {
        char buf[2000] = "";
        t.getitemtext(buf, h);
        return buf;
    }
    // The groups as "name[*]:member,member|..." (* for ticked).
    std::string layout() {
        std::string out;
        for (HTREEITEM g = groups().GetRootItem(); g; g = groups().GetNextSiblingItem(g)) {
            if (!out.empty()) out += "|";
            out += text(groups(), g) + (dlg->isticked(g) ? "*" : "") + ":";
            // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
            MX_STRING_WARNINGS_OFF
            for (HTREEITEM c = groups().GetChildItem(g); c; c = groups().GetNextSiblingItem(c))
                out += (c == groups().GetChildItem(g) ? "" : ",") + text(groups(), c);
            MX_STRING_WARNINGS_ON
        }
        return out;
    }
    void tick(const char* name) { groupqfix::clickicon(groups(), group(name)); }
    void send(int id = cqdialog::knew) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        press(id);
    }
    std::string info() {
        std::string s;
        EXPECT_EQ(dlg->buildgroupinfo(s), 0);
        return s;
    }
    // Adds the product to the group without a report.
    void add(HTREEITEM g, const char* prod) {
        ASSERT_EQ(dlg->canaddproduct(g, prod, 0), 1) << prod;
        dlg->addmember(g, product(prod));
    }
    // A drag of the product-tree item from the tree (or, with a row, the
    // flat list) by the mouse, dropped at the group tree's client point.
    void dragto(HWND from, CPoint start, CPoint drop) {
        mxtest::responder r{{modal_kind::drag, "", cgrpdlg::kformatname,
                             mxtest::run([&](HWND) { mxtest::drag_to(groups().m_hWnd, drop.x, drop.y); })}};
        mxtest::mouse_press(from, start.x, start.y);
        mxtest::mouse_move(from, start.x + 20, start.y + 20);
        mxtest::mouse_release(from, start.x + 20, start.y + 20);
        mxtest::pump();
    }
    CPoint centre(ctreectrl& t, HTREEITEM h) {
        t.EnsureVisible(h);
        CRect r;
        t.GetItemRect(h, &r, TRUE);
        return r.CenterPoint();
    }
    std::vector<std::string> unititems(int id) {
        std::vector<std::string> out;
        CComboBoxEx* c = dlg->unitcombo(id);
        for (int i = 0; c && i < c->GetCount(); ++i) {
            COMBOBOXEXITEMA item{};
            char buf[100] = "";
            item.mask = CBEIF_TEXT | CBEIF_IMAGE;
            item.iItem = i;
            item.pszText = buf;
            item.cchTextMax = sizeof buf;
            c->GetItem(&item);
            out.push_back(std::string(buf) + "/" + std::to_string(item.iImage) + "/" +
                          std::to_string(static_cast<long long>(c->GetItemData(i))));
        }
        return out;
    }
    // 1715 checked by a click, then timer 2.
    void showunits() {
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cgrpdlg::kshowunits));
        mxtest::pump();
        ASSERT_EQ(dlg->IsDlgButtonChecked(cgrpdlg::kshowunits), static_cast<UINT>(BST_CHECKED));
        ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, cgrpdlg::kunittimer));
    }
};

// ---- the product tree and the working folder's groups ----

TEST_F(Grp, ProductTreeCarriesAliasesAndTheWorkingFolderGroups) {
    EXPECT_NE(product("Iron & Steel {Loha}"), nullptr);
    // "steel bars" equals the name but for case: left out.
    EXPECT_NE(product("Steel Bars {Sariya}"), nullptr);
    EXPECT_NE(product("Cement Products"), nullptr);
    EXPECT_EQ(layout(), "Steel:Iron & Steel {Loha},Cement Products");
    ASSERT_EQ(dlg->picker.list.GetItemCount(), 5);
    EXPECT_EQ(groupqfix::column(dlg->picker.list, 0)[2], "Steel Bars ");  // as the list splits it
    EXPECT_EQ(groupqfix::column(dlg->picker.list, 1)[2], "Sariya");
    char title[40] = "";
    LVCOLUMN col{};
    col.mask = LVCF_TEXT;
    col.pszText = title;
    col.cchTextMax = sizeof title;
    dlg->picker.list.GetColumn(1, &col);
    EXPECT_STREQ(title, "Alliases");

    // A search by alias in the list view with "Aliases".
    press(cgrpdlg::kview);
    dlg->CheckDlgButton(cgrpdlg::kbyname, BST_UNCHECKED);
    dlg->CheckDlgButton(cgrpdlg::kbyalias, BST_CHECKED);
    dlg->SetDlgItemText(cgrpdlg::ksearchedit, "  sariya ");
    EXPECT_EQ(dlg->onsearch(), 0);
    EXPECT_EQ(dlg->picker.list.GetNextItem(-1, LVNI_SELECTED), 2);
    // Not found: the box and the focus back on the search.
    dlg->SetDlgItemText(cgrpdlg::ksearchedit, "zinc");
    mxtest::responder r{{modal_kind::message_box, "", cgrpdlg::knotfound, mxtest::answer(IDOK)}};
    EXPECT_EQ(dlg->onsearch(), -1);
}

// ---- end to end ----

TEST_F(Grp, TheCommandsOfTheTable) {
    tick("Steel");
    send();
    std::vector<std::string> want{command(1, "Steel@0101*,0203", "Sales value|||c")};
    EXPECT_EQ(queued(), want);

    press(cgrpdlg::krawmaterials);
    send();
    want.push_back(command(2, "Steel@0101*,0203", "Raw material value|||c"));
    EXPECT_EQ(queued(), want);

    // Production Qty ticked, units shown and Bags chosen for Capacity.
    press(cgrpdlg::kproducts);
    ASSERT_TRUE(cofix::clickcell(dlg->prdgrid, 1, cmacgrid::kcheck));
    mxtest::pump();
    showunits();
    EXPECT_EQ(unititems(1330), (std::vector<std::string>{"Tonnes/1/1", "Bags/1/1"}));
    EXPECT_EQ(unititems(1333), (std::vector<std::string>{"Tonnes/0/1"}));
    dlg->unitcombo(1330)->SetCurSel(1);
    send();
    want.push_back(command(1, "Steel@0101*,0203", "Production Qty|||Tonnes",
                           "Capacity@Bags|Production@Tonnes|Sales|OpStock|ClStock"));
    EXPECT_EQ(queued(), want);
}

TEST_F(Grp, AGroupTypedAndFilledByDraggingARowSends) {
    dlg->onaddnew();
    CEdit* e = groups().GetEditControl();
    ASSERT_NE(e, nullptr) << "Add New opens the new group's label";
    e->SetWindowText("Bars");
    mxtest::press_key(e->m_hWnd, VK_RETURN);
    HTREEITEM bars = group("Bars");
    ASSERT_NE(bars, nullptr);

    press(cgrpdlg::kview);
    clistctrl& list = dlg->picker.list;
    CRect row;
    list.GetItemRect(2, &row, LVIR_LABEL);
    dragto(list.m_hWnd, row.CenterPoint(), centre(groups(), bars));
    EXPECT_EQ(layout(), "Steel:Iron & Steel {Loha},Cement Products|Bars:Steel Bars {Sariya}");
    tick("Bars");
    send();
    EXPECT_EQ(queued(), std::vector<std::string>{command(1, "Bars@010101", "Sales value|||c")});
}

// ---- groups ----

TEST_F(Grp, DefaultNamesTakeTheSmallestFreeNumber) {
    press(cgrpdlg::kdeleteall);
    for (int i = 0; i < 3; ++i) {
        dlg->onaddnew();
        if (CEdit* e = groups().GetEditControl()) mxtest::press_key(e->m_hWnd, VK_ESCAPE);
    }
    EXPECT_EQ(layout(), "Group 1:|Group 2:|Group 3:");
    groups().SelectItem(group("Group 2"));
    dlg->onrename();
    CEdit* e = groups().GetEditControl();
    ASSERT_NE(e, nullptr);
    e->SetWindowText("Cement");
    mxtest::press_key(e->m_hWnd, VK_RETURN);
    dlg->onaddnew();
    if (CEdit* e2 = groups().GetEditControl()) mxtest::press_key(e2->m_hWnd, VK_ESCAPE);
    EXPECT_EQ(layout(), "Group 1:|Cement:|Group 3:|Group 2:");
}

TEST_F(Grp, RenameRule) {
    HTREEITEM other = dlg->addgroup("Cement");
    ASSERT_NE(other, nullptr);
    const struct {
        const char* typed;
        int accepted;
    } cases[] = {
        {"steel", 1},       // itself in other case
        {"CEMENT", 0},      // another group in other case
        {"  Cement  ", 0},  // with blanks around
        {"Bars, Rods", 0},  // ","
        {"Bars@Rods", 0},   // "@" splits a group of "-groupinfo"
        {"Bars{1}", 0},       {"Bars|Rods", 0}, {"It's", 0}, {"$", 0}, {"   ", 0},  // empty once trimmed
        {"  Long Steel ", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dlg->endlabeledit(group("Steel") ? group("Steel") : groups().GetRootItem(), c.typed),
                  c.accepted)
            << c.typed;
    EXPECT_EQ(dlg->endlabeledit(groups().GetRootItem(), nullptr), 0) << "a cancelled edit";
    // A member is never renamed.
    EXPECT_EQ(dlg->beginlabeledit(groups().GetChildItem(groups().GetRootItem())), 1);
    EXPECT_EQ(dlg->beginlabeledit(groups().GetRootItem()), 0);
}

TEST_F(Grp, RefusedAdditionsShowTheirBoxes) {
    HTREEITEM steel = group("Steel");
    {
        mxtest::responder r{{modal_kind::message_box, cgrpdlg::kaddcaption,
                             "[cement products] is already present in this Group.", mxtest::answer(IDOK)}};
        EXPECT_EQ(dlg->canaddproduct(steel, "cement products", 1), 0);
    }
    {
        mxtest::responder r{
            {modal_kind::message_box, cgrpdlg::kaddcaption,
             "Selections will cause Double Counting. [Iron & Steel {Loha}] & [Steel Bars {Sariya}] "
             "have a Parent-Child Relationship.",
             mxtest::answer(IDOK)}};
        EXPECT_EQ(dlg->canaddproduct(steel, "Steel Bars {Sariya}", 1), 0);
    }
    // The parent of a member is refused the same way; an unknown text quietly.
    HTREEITEM g = dlg->addgroup("Bars");
    add(g, "Steel Bars {Sariya}");
    EXPECT_EQ(dlg->canaddproduct(g, "Metals", 0), 0);
    EXPECT_EQ(dlg->canaddproduct(g, "Zinc", 1), 0);
    EXPECT_EQ(dlg->canaddproduct(g, "Cement Products", 0), 1);
}

TEST_F(Grp, GroupInfoChecksInOrder) {
    // Ticked Steel: the text; its parent member carries "*".
    tick("Steel");
    EXPECT_EQ(info(), "-groupinfo{Steel@0101*,0203}");
    std::string s;
    // A first ticked group empty: -2, message 16 on sending.
    press(cgrpdlg::kdeleteall);
    EXPECT_EQ(dlg->buildgroupinfo(s), -1);
    HTREEITEM a = dlg->addgroup("A"), b = dlg->addgroup("B");
    EXPECT_EQ(dlg->buildgroupinfo(s), -4);
    dlg->settick(a, 1);
    dlg->settick(b, 1);
    add(b, "Metals");
    EXPECT_EQ(dlg->buildgroupinfo(s), -2);
    {
        mxtest::responder r{groupqfix::box(16, "")};
        send();
    }
    EXPECT_TRUE(queued().empty());
    // 26 ticked groups with members: -3, message 14.
    for (int i = 0; i < 25; ++i) {
        // GCC 12 warns falsely inside std::string here (textutil/strwarn.h).
        MX_STRING_WARNINGS_OFF
        HTREEITEM g = dlg->addgroup(("G" + std::to_string(i)).c_str());
        MX_STRING_WARNINGS_ON
        dlg->settick(g, 1);
        add(g, "Metals");
    }
    add(a, "Cement Products");
    EXPECT_EQ(dlg->buildgroupinfo(s), -3);
    {
        mxtest::responder r{groupqfix::box(14, "Products/services group")};
        send();
    }
    // No ticked group: message 13 "group name".
    dlg->onunselect();
    {
        mxtest::responder r{groupqfix::box(13, "group name")};
        send();
    }
    EXPECT_TRUE(queued().empty());
}

TEST_F(Grp, AHundredAndOneMembersAreRefused) {
    HTREEITEM g = group("Steel");
    dlg->settick(g, 1);
    // Members are only ever added through the checks; the limit is of the
    // query, so the tree is filled directly here.
    for (int i = 0; i < 99; ++i) dlg->addmember(g, product("Metals"));
    std::string s;
    EXPECT_EQ(dlg->buildgroupinfo(s), -5);
    mxtest::responder r{{modal_kind::message_box, "", cgrpdlg::ktoomanycodes, mxtest::answer(IDOK)}};
    send();
    EXPECT_TRUE(queued().empty());
}

// ---- drag and drop ----

TEST_F(Grp, DragsFromTheTreeIntoGroupsAndNotElsewhere) {
    HTREEITEM bars = dlg->addgroup("Bars");
    tree().expandtolevel(9);
    // Onto the group Bars.
    dragto(tree().m_hWnd, centre(tree(), product("Steel Bars {Sariya}")), centre(groups(), bars));
    EXPECT_EQ(layout(), "Steel:Iron & Steel {Loha},Cement Products|Bars:Steel Bars {Sariya}");
    // Outside the group tree (on the product tree itself): nothing.
    mxtest::responder r{{modal_kind::drag, "", cgrpdlg::kformatname,
                         mxtest::run([&](HWND) { mxtest::drag_to(tree().m_hWnd, 5, 5); })}};
    EXPECT_EQ(dlg->dragproduct(product("Metals")), static_cast<DROPEFFECT>(DROPEFFECT_NONE));
    EXPECT_EQ(layout(), "Steel:Iron & Steel {Loha},Cement Products|Bars:Steel Bars {Sariya}");
    // Payloads that are not two fields or name no product item are ignored.
    for (const char* bad : {"", "1", "1|0|0", "0|0", "999999|0", "abc|0"})
        EXPECT_EQ(dlg->adddropped(bad), -1) << bad;
}

TEST_F(Grp, MovesInsideTheGroupTree) {
    HTREEITEM bars = dlg->addgroup("Bars");
    add(bars, "Steel Bars {Sariya}");
    HTREEITEM cement = groups().GetNextSiblingItem(groups().GetChildItem(group("Steel")));
    auto move = [&](HTREEITEM from, HTREEITEM to, int ctrl) {
        dlg->begingroupdrag(from, ctrl);
        CPoint pt = centre(groups(), to);
        groups().ClientToScreen(&pt);
        dlg->ScreenToClient(&pt);
        dlg->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        dlg->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    };
    mx::record_beeps(true);
    mx::reset_beeps();
    // Without Ctrl a member is copied.
    move(cement, bars, 0);
    EXPECT_EQ(layout(), "Steel:Iron & Steel {Loha},Cement Products|Bars:Steel Bars {Sariya},Cement Products");
    EXPECT_TRUE(mx::beeps().empty());
    // Onto the same group: a beep.
    move(groups().GetChildItem(bars), bars, 0);
    EXPECT_EQ(mx::beeps().size(), 1u);
    // With Ctrl a whole group moves (its member refused in Bars stays out).
    HTREEITEM tin = dlg->addgroup("Tin");
    add(tin, "Metals");
    {
        mxtest::responder r{{modal_kind::message_box, cgrpdlg::kaddcaption,
                             "Selections will cause Double Counting. [Steel Bars {Sariya}] & [Metals] have a "
                             "Parent-Child Relationship.",
                             mxtest::answer(IDOK)}};
        move(tin, bars, 1);
    }
    mx::record_beeps(false);
    EXPECT_EQ(layout(), "Steel:Iron & Steel {Loha},Cement Products|Bars:Steel Bars {Sariya},Cement Products");
}

// ---- files and recall ----

TEST_F(Grp, GroupFilesRoundTripAndSkipUnknownCodesAndBadNames) {
    HTREEITEM g = dlg->addgroup("Bars");
    add(g, "Steel Bars {Sariya}");
    const std::string path = tmp + "/out.pgp";
    EXPECT_EQ(dlg->writegroupfile(path.c_str(), 0), 2);
    EXPECT_EQ(read(path), kpgp + "SGP\r\nBars\r\n01010100000000000000\r\nEGP\r\n");

    write(tmp + "/in.pgp",
          "SGP\r\nBars\r\n99990000000000000000\r\n02000000000000000000\r\n\r\nEGP\r\n"
          "sgp\nBad@Name\n01000000000000000000\negp\nSGP\nNew\n01000000000000000000\nEGP\n");
    EXPECT_EQ(dlg->readgroupfile((tmp + "/in.pgp").c_str()), 0);
    EXPECT_EQ(
        layout(),
        "Steel:Iron & Steel {Loha},Cement Products|Bars:Steel Bars {Sariya},Building Materials|New:Metals");
}

TEST_F(Grp, RecallRebuildsTheGroupsWhenAskedTo) {
    const std::string cmd = command(1, "Steel@0101*|Bars@010101|Steel@0203", "Sales value|||c");
    {
        mxtest::responder r{{modal_kind::message_box, "", cgrpdlg::kreplacegroups, mxtest::answer(IDNO)}};
        EXPECT_EQ(dlg->recallcmd(cmd.c_str(), 2), 0);
    }
    EXPECT_EQ(layout(), "Steel:Iron & Steel {Loha},Cement Products");
    {
        mxtest::responder r{{modal_kind::message_box, "", cgrpdlg::kreplacegroups, mxtest::answer(IDYES)}};
        EXPECT_EQ(dlg->recallcmd(cmd.c_str(), 2), 0);
    }
    EXPECT_EQ(layout(), "Steel*:Iron & Steel {Loha},Cement Products|Bars*:Steel Bars {Sariya}");
    // A recalled group of a refused name is skipped.
    {
        mxtest::responder r{{modal_kind::message_box, "", cgrpdlg::kreplacegroups, mxtest::answer(IDYES)}};
        dlg->recallcmd(command(1, "A$b@0101|Cement@0203", "Sales value|||c").c_str(), 2);
    }
    EXPECT_EQ(layout(), "Cement*:Cement Products");
}

TEST_F(Grp, RecallWithoutCategoryKeepsTheGridOnShowAndPasteTakesEitherVerb) {
    press(cgrpdlg::krawmaterials);
    dlg->recallcmd("QueryOnProductAggregateByGroups -l{o} -ol{x} -refyear{Q} -outyear{AP}", 2);
    EXPECT_TRUE(dlg->rawgrid.IsWindowVisible());
    EXPECT_FALSE(dlg->prdgrid.IsWindowVisible());
    EXPECT_EQ(dlg->isproducts(), 0);

    paste("queryonrawmaterialaggregatebygroups -l{o} -ol{x} -refyear{M} -outyear{AP} -category{2}");
    char ref[40] = "";
    dlg->refdate.gettext(ref, sizeof ref);
    EXPECT_STREQ(ref, "M");
    paste("QueryOnSomethingElse -refyear{Q}");
    dlg->refdate.gettext(ref, sizeof ref);
    EXPECT_STREQ(ref, "M");
    char hist[200] = "";
    EXPECT_EQ(dlg->gethistory(hist, sizeof hist), 0);
    EXPECT_EQ(std::string(hist).rfind("-rhistory{", 0), 0u);
}

// ---- units ----

// Units of products under the ticked ones too: four products under 0101
// and 0203 for Capacity and Production.
class GrpUnits : public Grp {
protected:
    std::vector<std::string> unitrows() override {
        return {"CAP|01010000000000000000|Tonnes",  "CAP|01010100000000000000|Tonnes",
                "CAP|02030000000000000000|Tonnes",  "CAP|02030100000000000000|Bags",
                "PROD|01010000000000000000|Tonnes", "PROD|01010100000000000000|Tonnes",
                "PROD|02030000000000000000|Tonnes", "PROD|02030100000000000000|Tonnes",
                "RQTY|01010000000000000000|Kg"};
    }
};

TEST_F(GrpUnits, CombosListTheTickedGroupsUnits) {
    showunits();
    EXPECT_TRUE(unititems(1330).empty()) << "no ticked group";
    tick("Steel");
    ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, cgrpdlg::kunittimer));
    // Tonnes for three of the four products: image 1; for all four: 0.
    EXPECT_EQ(unititems(1330), (std::vector<std::string>{"Tonnes/1/3", "Bags/1/1"}));
    EXPECT_EQ(unititems(1333), (std::vector<std::string>{"Tonnes/0/4"}));
    // A ticked product right after its parent adds no lookup of its own
    // (else 010101 would count twice).
    tick("Steel");
    HTREEITEM a = dlg->addgroup("A"), b = dlg->addgroup("B");
    add(a, "Iron & Steel {Loha}");
    add(b, "Steel Bars {Sariya}");
    dlg->settick(a, 1);
    dlg->settick(b, 1);
    ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, cgrpdlg::kunittimer));
    EXPECT_EQ(unititems(1330), (std::vector<std::string>{"Tonnes/0/2"}));
    EXPECT_EQ(dlg->unitinfo(), "Capacity@Tonnes|Production@Tonnes|Sales|OpStock|ClStock");
    // Raw materials: only Quantity is enabled and rebuilt.
    press(cgrpdlg::krawmaterials);
    ASSERT_TRUE(mxtest::fire_timer(dlg->m_hWnd, cgrpdlg::kunittimer));
    EXPECT_EQ(unititems(1360), (std::vector<std::string>{"Kg/0/1"}));
    EXPECT_FALSE(dlg->unitcombo(1330)->IsWindowEnabled());
    EXPECT_TRUE(dlg->unitcombo(1360)->IsWindowEnabled());
    EXPECT_EQ(unititems(1330), (std::vector<std::string>{"Tonnes/0/2"})) << "kept until products return";
    EXPECT_EQ(dlg->unitinfo(), "Quantity@Kg");
    // Recalled units pick listed units only; the box is unchecked by it.
    dlg->recallunits("quantity@Kg|Capacity@Bags");
    EXPECT_EQ(dlg->unitcombo(1360)->GetCurSel(), 0);
}

TEST_F(Grp, AUnitsIndicatorNeedsTheUnitBox) {
    tick("Steel");
    ASSERT_TRUE(cofix::clickcell(dlg->prdgrid, 2, cmacgrid::kcheck));
    mxtest::pump();
    mxtest::responder r{groupqfix::box(23, "")};
    send();
    EXPECT_TRUE(queued().empty());
}

// The dialog as the user sees it, with a group ticked, units shown and the
// list view, written to $MX_RENDER_DIR when that is set (for a look).
TEST_F(Grp, RendersWithoutOverlaps) {
    const char* dir = std::getenv("MX_RENDER_DIR");
    if (!dir) GTEST_SKIP() << "MX_RENDER_DIR not set";
    dlg->SetWindowPos(nullptr, 0, 0, 1300, 620, SWP_NOMOVE | SWP_NOZORDER);
    tick("Steel");
    tree().expandtolevel(9);
    groups().Expand(group("Steel"), TVE_EXPAND);
    showunits();
    // A binary PPM of the grab (convert it to look at it).
    auto save = [&](const char* name) {
        mxtest::pump();
        const mxtest::image im = mxtest::grab(dlg->m_hWnd);
        ASSERT_GT(im.width, 0);
        std::ofstream f(std::string(dir) + "/" + name, std::ios::binary);
        f << "P6\n" << im.width << " " << im.height << "\n255\n";
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                const COLORREF c = im.at(x, y);
                const char rgb[3] = {static_cast<char>(GetRValue(c)), static_cast<char>(GetGValue(c)),
                                     static_cast<char>(GetBValue(c))};
                f.write(rgb, 3);
            }
    };
    save("grpdlg_tree.ppm");
    press(cgrpdlg::kview);
    press(cgrpdlg::krawmaterials);
    save("grpdlg_list.ppm");
}

// ---- server group files ----

class GrpFiles : public Grp {
protected:
    void putfiles() override {
        put("userfiles/usergrp/f1/old.pgp", "SGP\r\nCement\r\n02030000000000000000\r\nEGP\r\n");
    }
    // The user-files dialog run by drive once its listing is loaded.
    static mxtest::expect userfiles(std::function<void(HWND, cusrfiledlg&)> drive) {
        return {modal_kind::dialog, "", "", mxtest::run([drive](HWND w) {
                    mxtest::fire_timer(w, cusrfiledlg::kloadtimer);
                    auto* d = dynamic_cast<cusrfiledlg*>(CWnd::FromHandle(w));
                    ASSERT_NE(d, nullptr);
                    drive(w, *d);
                }),
                cusrfiledlg::IDD};
    }
    // The bytes of the group files uploaded so far.
    std::vector<std::string> uploads() const {
        std::vector<std::string> out;
        for (const auto& r : link.srv->requests())
            if (r.field("work") == "up" && r.field("type") == "usergrp")
                if (const auto* p = r.part("filename")) out.push_back(p->data);
        return out;
    }
};

TEST_F(GrpFiles, SaveUploadsTheGroupFileAndImportMerges) {
    {
        mxtest::responder r{userfiles([](HWND w, cusrfiledlg& d) {
            d.tree().SelectItem(d.tree().finditem("usergrp/f1", 1));
            d.SetDlgItemText(cusrfiledlg::kname, "Mine");
            mxtest::click(w, cusrfiledlg::ksave);
        })};
        press(cgrpdlg::ksave);
    }
    EXPECT_EQ(uploads(), std::vector<std::string>{kpgp});

    {
        mxtest::responder r{userfiles([](HWND w, cusrfiledlg& d) {
            d.tree().SelectItem(d.tree().finditem("usergrp/f1", 1));
            const int row = d.list().findbytext("old.pgp");
            ASSERT_GE(row, 0);
            d.list().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            mxtest::click(w, cusrfiledlg::kload);
        })};
        press(cgrpdlg::kimport);
    }
    EXPECT_EQ(layout(), "Steel:Iron & Steel {Loha},Cement Products|Cement:Cement Products");

    // Nothing to save: message 22, and no ticked group for "save selected".
    press(cgrpdlg::kdeleteall);
    mxtest::responder r{groupqfix::box(22, ""),
                        {modal_kind::message_box, "", cgrpdlg::kselectgroup, mxtest::answer(IDOK)}};
    press(cgrpdlg::ksaveselected);
}

}  // namespace
