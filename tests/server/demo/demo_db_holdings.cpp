// The demo's holdings, index changes, insider trades, debt securities,
// listings and energy use: made after the other tables, each from a
// generator of its own seed, so that they leave the earlier tables'
// values as they were.
#include <algorithm>
#include <cmath>

#include "server/demo/demo_db.h"
#include "server/demo/demo_rng.h"

namespace demodb {

namespace {

// Every eleventh company moved into the owner class it has now, in 2024
// or 2025, from the next class of the list.
void makeownchanges(db& b) {
    rng g(20240401);
    for (const company& c : b.companies)
        if (c.code % 11 == 0) {
            const int date = (2024 + g.pick(2)) * 10000 + (1 + g.pick(12)) * 100 + 1 + g.pick(28);
            b.ownchanges.push_back(
                {c.code, date, (c.owner + 1) % static_cast<int>(b.owners.size()), c.owner});
        }
}

// The shareholding pattern of each quarter: the promoters' part drifts,
// the institutions' parts move a little, the public holds the rest.
// The holders: each business group's holding company holds its
// companies' promoters' part; two foreign funds and two mutual funds hold
// parts of some companies, and came in or went out in the last quarters.
void makeshareholding(db& b) {
    rng g(20240630);
    const int nq = static_cast<int>(b.quarters.size());
    for (std::size_t g2 = 0; g2 < b.groups.size(); ++g2) {
        std::string name = b.groups[g2];
        name = name.substr(0, name.find(" Group")) + " Holdings";
        b.holders.push_back({501 + static_cast<int>(g2), name, "Promoters"});
    }
    const std::size_t fii = b.holders.size();
    b.holders.push_back({511, "Demo Overseas Fund", "Foreign Institutional Investors"});
    b.holders.push_back({512, "Demo Global Equity Fund", "Foreign Institutional Investors"});
    b.holders.push_back({521, "Demo Growth Mutual Fund", "Mutual Funds"});
    b.holders.push_back({522, "Demo Value Mutual Fund", "Mutual Funds"});
    for (const company& c : b.companies) {
        double promoters = g.range(35, 75), fiis = g.range(5, 20), mfs = g.range(3, 15);
        std::vector<std::vector<double>> rows;
        for (int q = 0; q < nq; ++q) {
            if (q > 0) {
                promoters = std::clamp(promoters + g.range(-1.5, 1.5), 26.0, 80.0);
                fiis = std::clamp(fiis + g.range(-1, 1), 1.0, 25.0);
                mfs = std::clamp(mfs + g.range(-1, 1), 1.0, 20.0);
            }
            const double p = r2(promoters), f = r2(fiis), m = r2(mfs);
            rows.push_back({p, f, m, r2(100.0 - p - f - m)});
            b.holdings.push_back({c.code, c.group, q, p});
            // Foreign funds: the first in every third company; the second
            // came into every eighth in the last quarter (every eighth
            // but four a year before) and left every fifth after the
            // quarter before the last.
            if (c.code % 3 == 0) b.holdings.push_back({c.code, static_cast<int>(fii), q, r2(f * 0.6)});
            if ((c.code % 8 == 0 && q == nq - 1) || (c.code % 8 == 4 && q >= nq - 4) ||
                (c.code % 5 == 0 && q < nq - 1))
                b.holdings.push_back({c.code, static_cast<int>(fii) + 1, q, r2(f * 0.3)});
            // Mutual funds: the first in every other company; the second
            // in every seventh until the last half year.
            if (c.code % 2 == 1) b.holdings.push_back({c.code, static_cast<int>(fii) + 2, q, r2(m * 0.5)});
            if (c.code % 7 == 0 && q < nq - 2)
                b.holdings.push_back({c.code, static_cast<int>(fii) + 3, q, r2(m * 0.4)});
        }
        b.shareholding.push_back(std::move(rows));
    }
}

// Three companies came into each index in 2024 and 2025 (constituents
// now), and three left it (constituents of the other index now).
void makeindexchanges(db& b) {
    rng g(20240915);
    for (std::size_t x = 0; x < b.indices.size(); ++x) {
        const std::vector<int>& in = b.indices[x].constituents;
        const std::vector<int>& out = b.indices[(x + 1) % b.indices.size()].constituents;
        for (int k = 0; k < 3; ++k) {
            const int date = (2024 + k % 2) * 10000 + (3 + 3 * k) * 100 + 1 + g.pick(28);
            b.indexchanges.push_back(
                {static_cast<int>(x), in[static_cast<std::size_t>(g.pick(10)) * 3 % in.size()], date, true});
            b.indexchanges.push_back({static_cast<int>(x),
                                      out[(static_cast<std::size_t>(g.pick(10)) * 3 + 1) % out.size()], date,
                                      false});
        }
    }
}

// The chairman of every fourth company traded its shares once in 2024
// or 2025, and every eighth once more in the fortnight before the
// update; the group's holding company acquired shares of every ninth.
void makeinsidertrades(db& b) {
    rng g(20250101);
    std::size_t first = 0;
    while (first < b.days.size() && b.days[first] < 20240101) ++first;
    for (std::size_t c = 0; c < b.companies.size(); ++c) {
        const company& co = b.companies[c];
        std::string chairman;
        for (const director& x : b.directors)
            if (x.cocode == co.code && x.designation == "Chairman" && chairman.empty()) chairman = x.name;
        std::vector<std::pair<std::size_t, std::string>> trades;  // day, kind
        if (co.code % 4 == 1) {
            trades.emplace_back(
                first + static_cast<std::size_t>(g.pick(static_cast<int>(b.days.size() - first))), "INSD");
            if (co.code % 8 == 1)
                trades.emplace_back(b.days.size() - 1 - static_cast<std::size_t>(g.pick(9)), "INSD");
        }
        if (co.code % 9 == 0)
            trades.emplace_back(
                first + static_cast<std::size_t>(g.pick(static_cast<int>(b.days.size() - first))), "SAST");
        for (const auto& [d, kind] : trades) {
            const bool sast = kind == "SAST";
            b.insidertrades.push_back(
                {co.code, b.days[d], sast ? b.holders[static_cast<std::size_t>(co.group)].name : chairman,
                 kind, sast || g.uniform() < 0.5 ? "Buy" : "Sell",
                 std::round(g.range(sast ? 5e5 : 1e3, sast ? 5e6 : 5e4)), b.prices[c][d].close});
        }
    }
}

// The debentures of every fifth company (the debt master's securities),
// priced on every trading day by a small random walk about par.
void makedebt(db& b) {
    rng g(20230102);
    for (const company& c : b.companies)
        if (c.code % 5 == 0) b.debtsecs.push_back({c.code, c.isin, "Debentures", r2(g.range(7, 10))});
    for (std::size_t s = 0; s < b.debtsecs.size(); ++s) {
        double price = g.range(97, 103);
        for (int day : b.days) {
            price = std::clamp(price + 0.15 * g.normal(), 90.0, 110.0);
            const double p = r2(price);
            b.debtprices.push_back({static_cast<int>(s), day, p, r2(b.debtsecs[s].coupon * 100.0 / p)});
        }
    }
}

// The BSE group of each company by its code, and the NSE listing of
// those whose code is not a multiple of three.
void makelistings(db& b) {
    static const char* const groups[] = {"A", "A", "A", "B", "B", "B", "B", "T", "T", "X"};
    for (const company& c : b.companies) b.listings.push_back({c.code, groups[c.code % 10], c.code % 3 != 0});
}

// Electricity for every company's product in the last three years, and
// coal for the products of steel, power, cement and chemicals (as the
// demo's mrenp.dt pairs them); the quantities follow the year's sales.
void makeenergy(db& b) {
    rng g(20250331);
    const std::size_t sales = static_cast<std::size_t>(findind(annualinds(), "sales"));
    int electricity = -1, coal = -1;
    for (std::size_t p = 0; p < b.products.size(); ++p) {
        if (b.products[p].name == "Electricity") electricity = static_cast<int>(p);
        if (b.products[p].name == "Coal") coal = static_cast<int>(p);
    }
    for (std::size_t c = 0; c < b.companies.size(); ++c) {
        const company& co = b.companies[c];
        const std::string& made = b.products[static_cast<std::size_t>(co.industry)].name;
        const bool burns = made == "Steel Billets" || made == "Electricity" || made == "Portland Cement" ||
                           made == "Caustic Soda";
        for (std::size_t y = b.years.size() - 3; y < b.years.size(); ++y) {
            const double s = b.annual[c][y][sales];
            const double units = r2(s * g.range(0.02, 0.2));
            b.energy.push_back(
                {co.code, b.years[y], electricity, co.industry, units, r2(units * g.range(0.4, 0.8))});
            if (burns) {
                const double tonnes = r2(s * g.range(50, 200));
                b.energy.push_back(
                    {co.code, b.years[y], coal, co.industry, tonnes, r2(tonnes * g.range(4000, 7000) / 1e7)});
            }
        }
    }
}

}  // namespace

void makeholdings(db& b) {
    makeownchanges(b);
    makeshareholding(b);
    makeindexchanges(b);
    makeinsidertrades(b);
    makedebt(b);
    makelistings(b);
    makeenergy(b);
}

}  // namespace demodb
