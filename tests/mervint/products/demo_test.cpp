// "Name of Products / Raw Materials Produced / Traded" on the demo, as a
// user meets it: opened from the navigator in the main frame with the
// demo's product masters, one product (or raw material) marked by a click
// on its icon in the structured page's tree, the query sent; the stand-in
// answers it from the demo database, Continue downloads the sheet and the
// output view shows exactly the demo's companies with a plant of that
// product (or using that raw material), a product's capacity summed over
// their plants.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "demofix.h"
#include "markfix.h"
#include "namesfix.h"
#include "products/pendlg.h"
#include "products/plcdlg.h"
#include "products/prdrawdlg.h"
#include "server/demo/demo_db.h"
#include "shots.h"

namespace {

// One road: the category radio, the demo's item (its place in products),
// the verb and code sent, the heading of the column that names it.
struct itemcase {
    const char* what;
    int radio;
    std::size_t product;
    const char* verb;
    const char* codes;
    const char* heading;
    const char* shot;  // the picture of the dialog with the item marked
};

const itemcase kcases[] = {
    {"the first product", cprdrawdlg::kproducts, 0, "QueryOnProductDataNonClubbed -", "-codes{0101",
     "Products", "demo_products"},
    {"the first raw material", cprdrawdlg::kraws, 10, "QueryOnRawMaterialDataNonClubbed -", "-codes{0201",
     "Raw Materials", "demo_raws"},
};

class ProductsDemo : public demofix::road<cprdrawdlg> {
protected:
    // The tree item whose text is text, or null.
    static HTREEITEM item(ctreectrl& t, const std::string& text) {
        char buf[2000];
        for (HTREEITEM x = t.GetRootItem(); x; x = t.nextitem(x))
            if (t.getitemtext(buf, x) == 0 && text == buf) return x;
        return nullptr;
    }
    // The tree of the structured page the category shows (the dialog
    // itself may be behind the output view).
    ctreectrl& tree() {
        cprdstructdlg* page = dlg->curstruct();
        EXPECT_NE(page, nullptr);
        EXPECT_NE(page->GetStyle() & WS_VISIBLE, 0u) << "the page of the category is shown";
        return page->picker.tree;
    }
    // The rows of the output view whose company is a demo company: the
    // company's name, the text of column named and the number of column
    // cap (none when cap is 0).
    struct row {
        std::string company, named;
        double capacity;
    };
    std::vector<row> companyrows(std::size_t named, std::size_t cap) {
        std::vector<row> out;
        for (const auto& r : shown()) {
            std::size_t at = 0;
            while (at < r.size() && r[at].rfind("Demo ", 0) != 0) ++at;
            if (at == r.size()) continue;
            out.push_back({r[at], r.at(named), cap ? demofix::number(r.at(cap)) : 0.0});
        }
        return out;
    }
    // The demo's companies with a plant of product p, its capacity summed.
    static std::vector<row> plantsof(std::size_t p) {
        const demodb::db& d = demodb::get();
        std::vector<row> want;
        for (const demodb::company& c : d.companies) {
            double sum = 0;
            bool has = false;
            for (const demodb::plant& pl : d.plants)
                if (pl.cocode == c.code && pl.product == static_cast<int>(p)) sum += pl.capacity, has = true;
            if (has) want.push_back({c.name, d.products[p].name, sum});
        }
        return want;
    }
};

TEST_F(ProductsDemo, AnItemMarkedInTheTreeShowsTheCompaniesWithItsPlants) {
    const demodb::db& d = demodb::get();
    open(cprdrawdlg::ktitle);
    for (const itemcase& k : kcases) {
        SCOPED_TRACE(k.what);
        const demodb::product& p = d.products.at(k.product);
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, k.radio));
        ctreectrl& t = tree();
        t.expandtolevel(-1);
        // Named with its alias, as the alias master gives it.
        const std::string text = p.alias.empty() ? p.name : p.name + " {" + p.alias + "}";
        const HTREEITEM x = item(t, text);
        ASSERT_NE(x, nullptr) << "the demo's tree shows " << text;
        fingovtest::clickicon(t, x);
        t.EnsureVisible(x);
        // The query window in front again, as the user sees the dialog.
        if (auto* f = dynamic_cast<CFrameWnd*>(view()->GetParent())) f->ActivateFrame(SW_SHOW);
        mxtest::pump();
        EXPECT_GT(prdshots::drawn(prdshots::shot(dlg->m_hWnd, k.shot)), 0.05) << k.shot;
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
        const std::string sent = lastsent();
        EXPECT_EQ(sent.rfind(k.verb, 0), 0u) << sent;
        EXPECT_NE(sent.find(k.codes), std::string::npos) << sent;
        // The dates the dialog starts with, also for the second road.
        EXPECT_NE(sent.find("-refyear{L} -outyear{AP}"), std::string::npos) << sent;
        // The output sheet the demo offers for the structured search.
        EXPECT_NE(sent.find("-awstmpl{cos.rcs|1}"), std::string::npos) << sent;

        fetch();
        const std::vector<row> want = plantsof(k.product);
        ASSERT_FALSE(want.empty()) << "the demo has plants of " << p.name;
        const auto rows = shown();
        const std::size_t named = demofix::column(rows, k.heading);
        ASSERT_NE(named, 0u) << "no column " << k.heading;
        const std::size_t cap = p.raw ? 0 : demofix::column(rows, "Capacity");
        if (!p.raw) {
            ASSERT_NE(cap, 0u) << "no column of the capacity";
        }
        const std::vector<row> got = companyrows(named, cap);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].company, want[i].company);
            EXPECT_EQ(got[i].named, want[i].named) << got[i].company;
            EXPECT_NEAR(got[i].capacity, p.raw ? 0.0 : want[i].capacity, 0.005) << got[i].company;
        }
        // The next road starts from an empty page.
        fingovtest::clickicon(t, x);
    }
}

// The "Query On Name" tab: the pattern found in the demo's names (a
// product's own name and its alias, in upper case), both added, their
// units offered, the query sent by name; the output view shows the
// companies with plants of that product.
TEST_F(ProductsDemo, ANameAndItsAliasFoundOnTheNamePageShowTheirCompanies) {
    const demodb::product& p = demodb::get().products.at(0);
    ASSERT_EQ(p.alias, "Billets");
    open(cprdrawdlg::ktitle);
    dlg->tabs.selectitem(1);
    mxtest::pump();
    cprdnamedlg* page = dlg->curname();
    ASSERT_NE(page, nullptr);
    namesfix::type(page, cfdialog::kpattern, "BILLETS");
    ASSERT_TRUE(mxtest::click(page->m_hWnd, cfdialog::kpatternbtn));
    mxtest::pump();
    EXPECT_EQ(namesfix::rows(page->foundlist), (std::vector<std::string>{"BILLETS", "STEEL BILLETS"}));
    ASSERT_TRUE(mxtest::click(page->m_hWnd, cfdialog::kaddall));
    ASSERT_EQ(page->sellist.GetItemCount(), 2);
    // Each name's classification code, and the product's units.
    char codes[200] = "";
    page->sellist.getitemtext(codes, 0, 1);
    EXPECT_STREQ(codes, p.level.c_str());
    ASSERT_TRUE(mxtest::click(page->m_hWnd, cprdnamedlg::kshowunits));
    CComboBoxEx* capacity = prdunits::box(*page, 1330);
    ASSERT_NE(capacity, nullptr);
    std::vector<std::string> units;
    for (int i = 0; i < capacity->GetCount(); ++i) {
        COMBOBOXEXITEM item{};
        char text[200] = "";
        item.mask = CBEIF_TEXT | CBEIF_IMAGE;
        item.iItem = i;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        capacity->GetItem(&item);
        units.push_back(std::string(text) + "/" + std::to_string(item.iImage));
    }
    // Green (0): the unit of every code chosen.
    EXPECT_EQ(units, (std::vector<std::string>{"All Units/0", p.unit + "/0"}));
    ASSERT_TRUE(mxtest::click(page->m_hWnd, cprdnamedlg::kshowunits));

    ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
    const std::string sent = lastsent();
    EXPECT_EQ(sent.rfind("QueryOnProductNames -", 0), 0u) << sent;
    EXPECT_NE(sent.find("-names{BILLETS|STEEL BILLETS}"), std::string::npos) << sent;
    EXPECT_NE(sent.find("-awstmpl{cos.rcs|1}"), std::string::npos) << sent;
    fetch();
    const auto rows = shown();
    const std::size_t named = demofix::column(rows, "Products"), cap = demofix::column(rows, "Capacity");
    ASSERT_NE(named, 0u);
    ASSERT_NE(cap, 0u);
    const std::vector<row> want = plantsof(0), got = companyrows(named, cap);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].company, want[i].company);
        EXPECT_EQ(got[i].named, p.name) << got[i].company;
        EXPECT_NEAR(got[i].capacity, want[i].capacity, 0.005) << got[i].company;
    }
}

using PenDemo = demofix::road<cpendlg>;

// "Product-wise Energy Consumption" on the demo: its sources of energy
// listed by their names in the classification, its products in the tree.
TEST_F(PenDemo, TheDemosSourcesOfEnergyAreListedByName) {
    const demodb::db& d = demodb::get();
    open(cpendlg::ktitle);
    std::vector<std::string> names, codes;
    for (int r = 0; r < dlg->energies.GetItemCount(); ++r) {
        char text[200] = "";
        dlg->energies.getitemtext(text, r, 0);
        names.push_back(text);
        dlg->energies.getitemtext(text, r, 1);
        codes.push_back(text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Electricity", "Coal"}));
    EXPECT_EQ(codes, (std::vector<std::string>{d.products.at(1).level, d.products.at(11).level}));
    ctreectrl& t = dlg->picker.tree;
    t.expandtolevel(-1);
    EXPECT_NE(t.finditem("Steel Billets {Billets}", 0), nullptr);
}

using PlcDemo = demofix::road<cplcdlg>;

// "Location of Plants" on the demo: the products picker shows the demo's
// classification with its aliases.
TEST_F(PlcDemo, TheDemosProductsAreInTheProductTree) {
    open(cplcdlg::ktitle);
    ctreectrl& t = dlg->products.tree;
    t.expandtolevel(-1);
    EXPECT_NE(t.finditem("Steel Billets {Billets}", 0), nullptr);
    EXPECT_NE(t.finditem("Iron Ore {Haematite}", 0), nullptr);
}

}  // namespace
