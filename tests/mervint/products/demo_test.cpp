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
#include "products/prdrawdlg.h"
#include "server/demo/demo_db.h"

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
};

const itemcase kcases[] = {
    {"the first product", cprdrawdlg::kproducts, 0, "QueryOnProductDataNonClubbed -", "-codes{0101",
     "Products"},
    {"the first raw material", cprdrawdlg::kraws, 10, "QueryOnRawMaterialDataNonClubbed -", "-codes{0201",
     "Raw Materials"},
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
        ASSERT_TRUE(mxtest::click(dlg->m_hWnd, cqdialog::knew));
        const std::string sent = lastsent();
        EXPECT_EQ(sent.rfind(k.verb, 0), 0u) << sent;
        EXPECT_NE(sent.find(k.codes), std::string::npos) << sent;

        fetch();
        struct made {
            std::string name;
            double capacity;
        };
        std::vector<made> want;
        for (const demodb::company& c : d.companies) {
            double sum = 0;
            bool has = false;
            for (const demodb::plant& pl : d.plants)
                if (pl.cocode == c.code && pl.product == static_cast<int>(k.product))
                    sum += pl.capacity, has = true;
            if (has) want.push_back({c.name, sum});
        }
        ASSERT_FALSE(want.empty()) << "the demo has plants of " << p.name;
        const auto rows = shown();
        const std::size_t named = demofix::column(rows, k.heading);
        ASSERT_NE(named, 0u) << "no column " << k.heading;
        const std::size_t cap = p.raw ? 0 : demofix::column(rows, "Capacity");
        if (!p.raw) {
            ASSERT_NE(cap, 0u) << "no column of the capacity";
        }
        std::size_t found = 0;
        for (const auto& r : rows) {
            std::size_t at = 0;
            while (at < r.size() && r[at].rfind("Demo ", 0) != 0) ++at;
            if (at == r.size()) continue;
            ASSERT_LT(found, want.size()) << "more companies than the demo's: " << r[at];
            EXPECT_EQ(r[at], want[found].name);
            EXPECT_EQ(r.at(named), p.name) << r[at];
            if (!p.raw) {
                EXPECT_NEAR(demofix::number(r.at(cap)), want[found].capacity, 0.005) << r[at];
            }
            ++found;
        }
        EXPECT_EQ(found, want.size());
        // The next road starts from an empty page.
        fingovtest::clickicon(t, x);
    }
}

}  // namespace
