#include "server/demo/demo_db.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <strings.h>

#include "server/demo/demo_rng.h"

namespace demodb {

namespace {

// The database's last update: the close of its last trading day.
constexpr char kUpdated[] = "20260105_101509";

// Days since 1970-01-01 of a civil date, and back.
long daysof(int y, int m, int d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}
int ymdof(long z) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return y * 10000 + m * 100 + d;
}

const char* const kIndustries[] = {"Steel",  "Power",    "Textiles", "Pharmaceuticals",
                                   "Cement", "Software", "Banking",  "Automobiles",
                                   "FMCG",   "Chemicals"};
const char* const kWords[] = {"Steel",    "Power", "Textiles", "Pharma", "Cement",
                              "Infotech", "Bank",  "Motors",   "Foods",  "Chemicals"};
const char* const kPrefixes[] = {"Arvana",  "Bellary", "Chandra",  "Deccan", "Everest",
                                 "Fortune", "Ganga",   "Himalaya", "Indus",  "Jamuna"};
const char* const kGroups[] = {"Arvana Group",  "Bellary Group", "Chandra Group", "Deccan Group",
                               "Everest Group", "Fortune Group", "Ganga Group",   "Indus Group"};
const char* const kOwners[] = {"Private (Indian)", "Private (Foreign)",
                               "Central Govt. Commercial Enterprises", "State Govt. Commercial Enterprises",
                               "Co-operative Sector"};
// District, state.
const char* const kPlaces[][2] = {
    {"Mumbai", "Maharashtra"},    {"Pune", "Maharashtra"},    {"Chennai", "Tamil Nadu"},
    {"Coimbatore", "Tamil Nadu"}, {"Bengaluru", "Karnataka"}, {"Ballari", "Karnataka"},
    {"Kolkata", "West Bengal"},   {"Ahmedabad", "Gujarat"},   {"Vadodara", "Gujarat"},
    {"Hyderabad", "Telangana"},   {"New Delhi", "Delhi"},     {"Jaipur", "Rajasthan"}};
const char* const kAuditors[] = {"Demo Rao & Co.", "Demo Mehta & Associates", "Demo Iyer Partners",
                                 "Demo Sen & Sen"};
const char* const kBankers[] = {"Demo Ganga Bank", "Demo Jamuna Bank", "Demo Indus Bank"};
const char* const kRegistrars[] = {"Demo Registry Services", "Demo Share Registrars"};
const char* const kFirst[] = {"Anil",  "Bina", "Chetan", "Divya", "Eshan", "Farah",
                              "Gopal", "Hema", "Imran",  "Jaya",  "Kiran", "Lata"};
const char* const kLast[] = {"Rao", "Mehta", "Iyer", "Sen", "Kapoor", "Nair", "Joshi", "Das"};
const char* const kDesigs[] = {"Chairman", "Managing Director", "Whole-time Director", "Independent Director",
                               "Nominee Director"};
const char* const kCommittees[] = {"Audit Committee", "Nomination and Remuneration Committee",
                                   "Stakeholders Relationship Committee"};
const char* const kAgencies[] = {"Demo Ratings", "Demo Credit Analysis"};
const char* const kGrades[] = {"AAA", "AA+", "AA", "AA-", "A+", "A", "BBB+"};
// Product, unit, alias: a product of each industry, then raw materials.
const char* const kProducts[][3] = {
    {"Steel Billets", "Tonnes", "Billets"}, {"Electricity", "Million kWh", "Power"},
    {"Cotton Yarn", "Tonnes", "Yarn"},      {"Tablets", "Million Nos", ""},
    {"Portland Cement", "Tonnes", "OPC"},   {"Software Services", "Rs. Crore", ""},
    {"Banking Services", "Rs. Crore", ""},  {"Passenger Cars", "Nos", "Cars"},
    {"Packaged Foods", "Tonnes", ""},       {"Caustic Soda", "Tonnes", "Sodium Hydroxide"}};
const char* const kRaws[][3] = {{"Iron Ore", "Tonnes", "Haematite"},
                                {"Coal", "Tonnes", ""},
                                {"Raw Cotton", "Tonnes", "Kapas"},
                                {"Bulk Drugs", "Kg", ""},
                                {"Limestone", "Tonnes", ""},
                                {"Steel Sheets", "Tonnes", ""},
                                {"Wheat", "Tonnes", ""},
                                {"Salt", "Tonnes", ""}};

// The classification code of the k-th (from 1) item of class (1 products,
// 2 raw materials): two digits each, padded with zeros to 20 digits.
std::string productlevel(int kind, int k) {
    char b[48];  // room for any two numbers
    std::snprintf(b, sizeof b, "%02d%02d0000000000000000", kind, k);
    return b;
}

}  // namespace

const std::vector<indicator>& annualinds() {
    static const std::vector<indicator> v = {
        {"sales", "Sales", "Rs. Crore", "Income"},
        {"other_income", "Other Income", "Rs. Crore", "Income"},
        {"total_income", "Total Income", "Rs. Crore", "Income"},
        {"raw_material_cost", "Raw Material Cost", "Rs. Crore", "Expenses"},
        {"employee_cost", "Employee Cost", "Rs. Crore", "Expenses"},
        {"other_expenses", "Other Expenses", "Rs. Crore", "Expenses"},
        {"pbdit", "Profit before Depreciation, Interest and Tax", "Rs. Crore", "Profit"},
        {"depreciation", "Depreciation", "Rs. Crore", "Profit"},
        {"interest", "Interest", "Rs. Crore", "Profit"},
        {"pbt", "Profit before Tax", "Rs. Crore", "Profit"},
        {"tax", "Tax", "Rs. Crore", "Profit"},
        {"pat", "Profit after Tax", "Rs. Crore", "Profit"},
        {"share_capital", "Share Capital", "Rs. Crore", "Liabilities"},
        {"reserves", "Reserves and Surplus", "Rs. Crore", "Liabilities"},
        {"net_worth", "Net Worth", "Rs. Crore", "Liabilities"},
        {"borrowings", "Borrowings", "Rs. Crore", "Liabilities"},
        {"current_liabilities", "Current Liabilities and Provisions", "Rs. Crore", "Liabilities"},
        {"total_liabilities", "Total Liabilities", "Rs. Crore", "Liabilities"},
        {"net_fixed_assets", "Net Fixed Assets", "Rs. Crore", "Assets"},
        {"investments", "Investments", "Rs. Crore", "Assets"},
        {"current_assets", "Current Assets", "Rs. Crore", "Assets"},
        {"total_assets", "Total Assets", "Rs. Crore", "Assets"},
        {"eps", "Earnings per Share", "Rs.", "Per Share"},
        {"dividend_per_share", "Dividend per Share", "Rs.", "Per Share"},
    };
    return v;
}

const std::vector<indicator>& interiminds() {
    static const std::vector<indicator> v = {
        {"q_sales", "Sales (Quarter)", "Rs. Crore", "Income"},
        {"q_total_income", "Total Income (Quarter)", "Rs. Crore", "Income"},
        {"q_pbdit", "PBDIT (Quarter)", "Rs. Crore", "Profit"},
        {"q_depreciation", "Depreciation (Quarter)", "Rs. Crore", "Profit"},
        {"q_interest", "Interest (Quarter)", "Rs. Crore", "Profit"},
        {"q_pbt", "Profit before Tax (Quarter)", "Rs. Crore", "Profit"},
        {"q_tax", "Tax (Quarter)", "Rs. Crore", "Profit"},
        {"q_pat", "Profit after Tax (Quarter)", "Rs. Crore", "Profit"},
    };
    return v;
}

const std::vector<indicator>& priceinds() {
    static const std::vector<indicator> v = {
        {"close_price", "Closing Price", "Rs.", "Prices"},
        {"open_price", "Opening Price", "Rs.", "Prices"},
        {"high_price", "High Price", "Rs.", "Prices"},
        {"low_price", "Low Price", "Rs.", "Prices"},
        {"volume", "Traded Quantity", "Nos", "Prices"},
        {"market_cap", "Market Capitalisation", "Rs. Crore", "Ratios"},
        {"pe_ratio", "Price to Earnings", "Times", "Ratios"},
    };
    return v;
}

int findind(const std::vector<indicator>& list, const std::string& name) noexcept {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (strcasecmp(list[i].name, name.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

int addays(int ymd, long n) { return ymdof(daysof(ymd / 10000, ymd / 100 % 100, ymd % 100) + n); }

std::string monthyear(int ymd) {
    static const char* const m[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int mo = ymd / 100 % 100;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s %d", mo >= 1 && mo <= 12 ? m[mo - 1] : "?", ymd / 10000);
    return buf;
}

const company* db::findco(int code) const noexcept {
    const int i = coindex(code);
    return i < 0 ? nullptr : &companies[static_cast<std::size_t>(i)];
}

int db::coindex(int code) const noexcept {
    const int i = code - 101;
    return i >= 0 && i < static_cast<int>(companies.size()) ? i : -1;
}

std::vector<double> db::indexseries(const index_t& ix, at which) const {
    std::vector<double> out(days.size(), 0.0);
    double base = 0;
    for (std::size_t d = 0; d < days.size(); ++d) {
        double value = 0, close = 0;
        for (int code : ix.constituents) {
            const int c = coindex(code);
            if (c < 0) continue;
            const price& p = prices[c][d];
            close += p.close * companies[c].shares;
            value += (which == at::high ? p.high : which == at::low ? p.low : p.close) * companies[c].shares;
        }
        if (d == 0) base = close > 0 ? close : 1;
        out[d] = r2(1000.0 * value / base);
    }
    return out;
}

namespace {

void makecompanies(db& b, rng& g) {
    for (int i = 0; i < 10; ++i) {
        char gp[8];
        std::snprintf(gp, sizeof gp, "01%02d", i + 1);
        b.industries.push_back({i + 1, kIndustries[i], gp});
    }
    b.groups.assign(std::begin(kGroups), std::end(kGroups));
    b.owners.assign(std::begin(kOwners), std::end(kOwners));
    for (const auto& p : kPlaces) {
        b.districts.push_back(p[0]);
        if (std::find(b.states.begin(), b.states.end(), p[1]) == b.states.end()) b.states.push_back(p[1]);
    }
    for (int i = 0; i < 60; ++i) {
        company c;
        c.code = 101 + i;
        c.industry = (i + 8) % 10;
        const int prefix = i / 10 + (i % 10) * 7 % 10;
        c.name = std::string("Demo ") + kPrefixes[prefix % 10] + " " + kWords[c.industry] + " Ltd";
        if (c.code == 123) c.name = "Demo Steel Ltd";
        if (c.code == 124) c.name = "Demo Power Ltd";
        c.group = g.pick(8);
        c.owner = g.uniform() < 0.7 ? 0 : 1 + g.pick(4);
        c.district = g.pick(12);
        c.city = kPlaces[c.district][0];
        c.state = kPlaces[c.district][1];
        c.incyear = 1950 + g.pick(66);
        char isin[16];
        std::snprintf(isin, sizeof isin, "INE%03dZ01%02d", c.code, i % 90 + 10);
        c.isin = isin;
        c.auditor = kAuditors[g.pick(4)];
        c.banker = kBankers[g.pick(3)];
        c.registrar = kRegistrars[g.pick(2)];
        c.facevalue = g.uniform() < 0.6 ? 10 : (g.uniform() < 0.5 ? 2 : 1);
        c.shares = r2(g.range(5, 120));
        c.nic = c.industry;
        b.companies.push_back(c);
    }
}

void makestatements(db& b, rng& g) {
    for (int y = 2016; y <= 2025; ++y) b.years.push_back(y * 10000 + 331);
    b.quarters = {20231231, 20240331, 20240630, 20240930, 20241231, 20250331, 20250630, 20250930};
    const auto& inds = annualinds();
    auto at = [&](const char* n) { return static_cast<std::size_t>(findind(inds, n)); };
    for (const company& c : b.companies) {
        std::vector<std::vector<double>> rows;
        double sales = g.range(150, 6000), reserves = sales * g.range(0.1, 0.5);
        const double rawshare = g.range(0.3, 0.55), empshare = g.range(0.05, 0.18),
                     othshare = g.range(0.1, 0.2);
        const double lever = g.range(0.1, 0.6), growth = g.range(0.02, 0.14);
        const double capital = r2(c.facevalue * c.shares);
        for (std::size_t y = 0; y < b.years.size(); ++y) {
            std::vector<double> v(inds.size(), 0.0);
            if (y > 0) sales *= 1.0 + growth + 0.06 * g.normal() / 3.0;
            v[at("sales")] = r2(sales);
            v[at("other_income")] = r2(sales * g.range(0.005, 0.03));
            v[at("total_income")] = r2(v[at("sales")] + v[at("other_income")]);
            v[at("raw_material_cost")] = r2(sales * rawshare * g.range(0.95, 1.05));
            v[at("employee_cost")] = r2(sales * empshare);
            v[at("other_expenses")] = r2(sales * othshare * g.range(0.9, 1.1));
            v[at("pbdit")] = r2(v[at("total_income")] - v[at("raw_material_cost")] - v[at("employee_cost")] -
                                v[at("other_expenses")]);
            v[at("borrowings")] = r2(sales * lever * g.range(0.8, 1.2));
            v[at("depreciation")] = r2(sales * g.range(0.02, 0.05));
            v[at("interest")] = r2(v[at("borrowings")] * g.range(0.07, 0.1));
            v[at("pbt")] = r2(v[at("pbdit")] - v[at("depreciation")] - v[at("interest")]);
            v[at("tax")] = r2(v[at("pbt")] > 0 ? v[at("pbt")] * 0.25 : 0.0);
            v[at("pat")] = r2(v[at("pbt")] - v[at("tax")]);
            const double dividend = v[at("pat")] > 0 ? v[at("pat")] * 0.3 : 0.0;
            reserves += v[at("pat")] - dividend;
            v[at("share_capital")] = capital;
            v[at("reserves")] = r2(reserves);
            v[at("net_worth")] = r2(capital + v[at("reserves")]);
            v[at("current_liabilities")] = r2(sales * g.range(0.12, 0.2));
            v[at("total_liabilities")] =
                r2(v[at("net_worth")] + v[at("borrowings")] + v[at("current_liabilities")]);
            v[at("total_assets")] = v[at("total_liabilities")];
            v[at("net_fixed_assets")] = r2(v[at("total_assets")] * g.range(0.45, 0.65));
            v[at("investments")] = r2(v[at("total_assets")] * g.range(0.03, 0.12));
            v[at("current_assets")] =
                r2(v[at("total_assets")] - v[at("net_fixed_assets")] - v[at("investments")]);
            v[at("eps")] = r2(v[at("pat")] / c.shares);
            v[at("dividend_per_share")] = r2(dividend / c.shares);
            rows.push_back(std::move(v));
        }
        b.annual.push_back(std::move(rows));
        // Quarters: a quarter of the year's figures with a season and the
        // growth of the year after.
        std::vector<std::vector<double>> q;
        const auto& last = b.annual.back().back();
        for (std::size_t k = 0; k < b.quarters.size(); ++k) {
            const double f = (0.23 + 0.01 * static_cast<double>(k % 4)) * std::pow(1.0 + growth, k / 4.0);
            std::vector<double> v(interiminds().size(), 0.0);
            v[0] = r2(last[at("sales")] * f * g.range(0.97, 1.03));
            v[1] = r2(v[0] * 1.015);
            v[2] = r2(v[1] * (last[at("pbdit")] / std::max(1.0, last[at("total_income")])));
            v[3] = r2(last[at("depreciation")] / 4.0);
            v[4] = r2(last[at("interest")] / 4.0);
            v[5] = r2(v[2] - v[3] - v[4]);
            v[6] = r2(v[5] > 0 ? v[5] * 0.25 : 0.0);
            v[7] = r2(v[5] - v[6]);
            q.push_back(std::move(v));
        }
        b.interim.push_back(std::move(q));
    }
}

void makeprices(db& b, rng& g) {
    // Trading days from the first Monday of 2023 to the day of the
    // database's last update.
    const int upto = std::atoi(b.updated.substr(0, 8).c_str());
    for (long d = daysof(2023, 1, 2); d <= daysof(upto / 10000, upto / 100 % 100, upto % 100); ++d) {
        const long wd = (d + 4) % 7;  // 0 Sunday
        if (wd != 0 && wd != 6) b.days.push_back(ymdof(d));
    }
    const std::size_t eps = static_cast<std::size_t>(findind(annualinds(), "eps"));
    for (std::size_t c = 0; c < b.companies.size(); ++c) {
        std::vector<price> rows;
        double close = std::max(12.0, b.annual[c][7][eps] * g.range(10, 28));
        const double drift = g.range(-0.0002, 0.0008), vol = g.range(0.01, 0.025);
        for (int day : b.days) {
            price p;
            p.date = day;
            p.open = r2(close * (1 + vol * 0.3 * g.normal()));
            close = std::max(1.0, close * (1 + drift + vol * g.normal()));
            p.close = r2(close);
            p.high = r2(std::max(p.open, p.close) * (1 + vol * g.uniform()));
            p.low = r2(std::min(p.open, p.close) * (1 - vol * g.uniform()));
            p.volume = std::round(g.range(5e3, 5e5));
            rows.push_back(p);
        }
        b.prices.push_back(std::move(rows));
    }
}

void makeothers(db& b, rng& g) {
    for (int i = 0; i < 10; ++i)
        b.products.push_back(
            {1001 + i, kProducts[i][0], kProducts[i][1], false, productlevel(1, i + 1), kProducts[i][2]});
    for (int i = 0; i < 8; ++i)
        b.products.push_back({2001 + i, kRaws[i][0], kRaws[i][1], true, productlevel(2, i + 1), kRaws[i][2]});
    static const int rawof[10] = {0, 1, 2, 3, 4, -1, -1, 5, 6, 7};
    for (const company& c : b.companies) {
        b.plants.push_back({c.code, c.industry, c.district, r2(g.range(1e4, 5e5))});
        if (g.uniform() < 0.5) b.plants.push_back({c.code, c.industry, g.pick(12), r2(g.range(1e4, 2e5))});
        if (rawof[c.industry] >= 0) b.plants.push_back({c.code, 10 + rawof[c.industry], c.district, 0});
        for (int k = 0; k < 5; ++k) {
            // The first name drawn first: the operands of a + on strings
            // are a call's arguments, drawn in another order by another
            // compiler.
            const char* first = kFirst[g.pick(12)];
            std::string name = std::string(first) + " " + kLast[g.pick(8)];
            std::string committee = k < 3 ? kCommittees[k] : "";
            b.directors.push_back({c.code, name, kDesigs[k], committee, k == 0 ? "Chairman" : "Member"});
        }
        b.ratings.push_back({c.code, kAgencies[g.pick(2)], "Long Term Loans", kGrades[g.pick(7)],
                             "Reaffirmed", 20250000 + (1 + g.pick(12)) * 100 + 1 + g.pick(28)});
        const int ds = g.pick(3);
        for (int k = 0; k < ds; ++k) {
            const int day = b.days[static_cast<std::size_t>(g.pick(static_cast<int>(b.days.size())))];
            const double px = b.prices[static_cast<std::size_t>(b.coindex(c.code))].back().close;
            b.deals.push_back({c.code, day, g.uniform() < 0.5 ? "Bulk" : "Block", "Demo Capital Fund",
                               g.uniform() < 0.5 ? "Buy" : "Sell", std::round(g.range(1e5, 2e6)), r2(px)});
        }
        if (g.uniform() < 0.4)
            b.capchanges.push_back({c.code, 20240000 + (1 + g.pick(12)) * 100 + 15,
                                    g.uniform() < 0.5 ? "Bonus" : "Rights", r2(c.shares * 0.1), c.facevalue});
        const double s1 = r2(g.range(0.55, 0.85));
        b.segments.push_back({c.code, kProducts[c.industry][0], s1});
        b.segments.push_back({c.code, "Others", r2(1.0 - s1)});
    }
    // The Sensex: the thirty companies of the largest market value in the
    // first trading day; the Midcap: the others.
    std::vector<std::pair<double, int>> mv;
    for (std::size_t c = 0; c < b.companies.size(); ++c)
        mv.emplace_back(b.prices[c].front().close * b.companies[c].shares, b.companies[c].code);
    std::sort(mv.begin(), mv.end(), [](const auto& x, const auto& y) {
        return x.first > y.first || (x.first == y.first && x.second < y.second);
    });
    index_t sensex{5001, "SENSEX", {}}, midcap{5002, "DEMO MIDCAP", {}};
    for (std::size_t k = 0; k < mv.size(); ++k)
        (k < 30 ? sensex : midcap).constituents.push_back(mv[k].second);
    std::sort(sensex.constituents.begin(), sensex.constituents.end());
    std::sort(midcap.constituents.begin(), midcap.constituents.end());
    b.indices = {sensex, midcap};
}

const char* const kManagers[] = {"Demo Capital Advisors", "Demo Merchant Bank", "Demo Corporate Finance"};
const char* const kStatuses[] = {"Announced", "Under Implementation", "Completed"};

// The dated records of the last three years, from a generator of their
// own so that the tables made before keep their values: dividends, more
// ratings and deals, mergers, board meetings and capital expenditure
// projects, each with records in the fortnight before the last update.
void makeevents(db& b) {
    rng g(20251231);
    const int upto = std::atoi(b.updated.substr(0, 8).c_str());
    const std::size_t dps = static_cast<std::size_t>(findind(annualinds(), "dividend_per_share"));
    for (std::size_t c = 0; c < b.companies.size(); ++c) {
        const company& co = b.companies[c];
        // A final dividend after each of the last three years' accounts.
        for (std::size_t y = b.years.size() - 3; y < b.years.size(); ++y) {
            const double ps = b.annual[c][y][dps];
            if (ps <= 0) continue;
            const int year = b.years[y] / 10000;
            const int announced = year * 10000 + 500 + 10 + co.code % 15;
            b.dividends.push_back(
                {co.code, announced, addays(announced, 45), "Final", r2(ps / co.facevalue * 100.0), ps});
        }
        // An interim dividend in the last weeks of 2025 for every fourth.
        if (co.code % 4 == 0) {
            const int announced = 20251215 + co.code % 12;
            const double ps = r2(std::max(0.5, b.annual[c].back()[dps] * 0.4));
            b.dividends.push_back({co.code, announced, std::min(upto, addays(announced, 10)), "Interim",
                                   r2(ps / co.facevalue * 100.0), ps});
        }
        // Results every quarter of 2024 and 2025; a dividend meeting with
        // each final dividend's announcement; a bonus or fund raising
        // meeting in the fortnight before the update for every fifth.
        for (int year : {2024, 2025})
            for (int month : {2, 5, 8, 11})
                b.meetings.push_back({co.code, year * 10000 + month * 100 + 5 + co.code % 20, "01"});
        for (const dividend& dv : b.dividends)
            if (dv.cocode == co.code) b.meetings.push_back({co.code, dv.announced, "02"});
        if (co.code % 5 == 0)
            b.meetings.push_back({co.code, 20251222 + co.code % 10, co.code % 2 ? "03" : "05"});
        // An older rating of every third company, and deals in the last
        // trading days for every seventh.
        if (co.code % 3 == 0)
            b.ratings.push_back({co.code, kAgencies[co.code % 2], "Debentures", kGrades[g.pick(7)],
                                 "Assigned", 20230000 + (1 + g.pick(12)) * 100 + 1 + g.pick(28)});
        if (co.code % 7 == 0) {
            const std::size_t day = b.days.size() - 1 - static_cast<std::size_t>(g.pick(8));
            b.deals.push_back({co.code, b.days[day], co.code % 2 ? "Bulk" : "Block", "Demo Growth Fund",
                               g.uniform() < 0.5 ? "Buy" : "Sell", std::round(g.range(1e5, 2e6)),
                               b.prices[c][day].close});
        }
        // A project of every third company.
        if (co.code % 3 == 1) {
            const int district = g.pick(12);
            b.projects.push_back(
                {co.code, 20230000 + (co.code % 3 + 1) * 10000 + (1 + g.pick(12)) * 100 + 10,
                 std::string(kProducts[co.industry][0]) + " Plant at " + kPlaces[district][0],
                 kStatuses[g.pick(3)], district, r2(g.range(50, 2500))});
        }
    }
    // Directors took their seats over the years; the nominee director of
    // every sixth company left in 2025 (of every twelfth in the fortnight
    // before the update) and a new one came in his place.
    const std::size_t firsts = b.directors.size();
    for (std::size_t k = 0; k < firsts; ++k) {
        director& x = b.directors[k];
        x.appointed = (2001 + (x.cocode + 5 * static_cast<int>(k % 5)) % 24) * 10000 +
                      (1 + (x.cocode + static_cast<int>(k)) % 12) * 100 + 1;
        if (k % 5 == 4 && x.cocode % 6 == 0) {
            x.ceased = x.cocode % 12 == 0 ? 20251220 + x.cocode % 10 : 20250300 + 1 + x.cocode % 28;
            director y = x;
            y.name = std::string(kFirst[(x.cocode + 5) % 12]) + " " + kLast[(x.cocode + 3) % 8];
            y.appointed = addays(x.ceased, 1);
            y.ceased = 0;
            b.directors.push_back(y);
        }
    }
    // The bankers, auditors and registrars serve since the company's
    // listing; every fifth company changed its auditor in 2025 (every
    // tenth in the fortnight before the update). The auditor's partner of
    // the company: one of two.
    for (const company& co : b.companies) {
        const int since = std::max(co.incyear, 2001) * 10000 + 401;
        b.associates.push_back({co.code, "B", co.banker, since, 0});
        b.associates.push_back({co.code, "R", co.registrar, since, 0});
        b.associates.push_back(
            {co.code, "P", co.code % 2 ? "Demo Partner One" : "Demo Partner Two", since, 0});
        if (co.code % 5 == 0) {
            const int change = co.code % 10 == 0 ? 20251224 + co.code % 7 : 20250600 + 1 + co.code % 28;
            std::string before = kAuditors[0];
            for (const char* a : kAuditors)
                if (co.auditor != a) before = a;
            b.associates.push_back({co.code, "A", before, since, addays(change, -1)});
            b.associates.push_back({co.code, "A", co.auditor, change, 0});
        } else {
            b.associates.push_back({co.code, "A", co.auditor, since, 0});
        }
    }
    // Twelve deals between companies, one a quarter of the last three years.
    for (int k = 0; k < 12; ++k) {
        const int acquirer = 101 + g.pick(60);
        int target = 101 + g.pick(60);
        if (target == acquirer) target = acquirer == 160 ? 101 : acquirer + 1;
        const int date = addays(20230115, k * 91 + g.pick(60));
        static const char* const types[] = {"AS", "A", "M"};
        const double value = r2(g.range(20, 1500));
        b.mergers.push_back({acquirer, target, date, types[k % 3], kManagers[g.pick(3)], value,
                             r2(value * g.range(0.2, 1.0))});
    }
}

// The registers of the later query families, from a generator of their
// own so that the tables made before keep their values: additions and
// updates, subsidiaries, related parties, schedules of investments, the
// banks' exposures and approvals of external borrowing, each with records
// of the last three years and a few in the fortnight before the update.
void makeregisters(db& b) {
    rng g(20260102);
    const std::size_t last = b.years.size() - 1;
    for (const company& co : b.companies) {
        // Every company came in with its listing (every tenth in the last
        // fortnight); the statements of Mar 2025 came in 2025 (of every
        // fourth company revised in the last fortnight); the prices of
        // every sixth were revised in the last weeks.
        b.updations.push_back(
            {co.code,
             co.code % 10 == 0 ? 20251222 + co.code / 10 % 10 : std::max(co.incyear, 2001) * 10000 + 401,
             "NEW"});
        b.updations.push_back({co.code, 20250600 + (1 + co.code % 4) * 100 + 1 + g.pick(28), "FIN"});
        if (co.code % 4 == 0) b.updations.push_back({co.code, 20251221 + co.code % 11, "FIN"});
        if (co.code % 6 == 0) b.updations.push_back({co.code, 20251201 + g.pick(31), "PRC"});
        // A subsidiary of every fourth company (the names of the
        // subsidiaries' master): acquired in 2025 by every twelfth (in the
        // last fortnight by every twenty-fourth), sold in 2025 by every
        // twentieth of the others.
        if (co.code % 4 == 0) {
            subsidiary s{co.code, co.name.substr(0, co.name.size() - 4) + " Subsidiary Ltd",
                         0,       std::max(co.incyear, 2001) * 10000 + 701,
                         0,       r2(g.range(51, 100))};
            if (co.code % 12 == 0)
                s.from = co.code % 24 == 0 ? 20251223 + co.code % 9 : 20250300 + co.code % 28 + 1;
            if (co.code % 20 == 0 && co.code % 12 != 0) s.to = 20250900 + co.code % 28 + 1;
            b.subsidiaries.push_back(s);
        }
        // Every tenth company holds the company five codes after it.
        if (co.code % 10 == 1) {
            const company& sub = b.companies[static_cast<std::size_t>(b.coindex(co.code + 5))];
            b.subsidiaries.push_back({co.code, sub.name, sub.code, 20180000 + (co.code % 12 + 1) * 100 + 15,
                                      0, r2(g.range(51, 80))});
        }
        // Trade with related parties in the last three years: an associate
        // of every odd company, a holding company of every third, the key
        // managers of every fifth.
        struct party {
            bool has;
            const char* type;
            std::string name;
        };
        const party parties[] = {
            {co.code % 3 == 0, "01", std::string("Demo ") + kPrefixes[co.code % 10] + " Holdings Pvt Ltd"},
            {co.code % 2 == 1, "03",
             std::string("Demo ") + kPrefixes[(co.code + 3) % 10] + " Associates Pvt Ltd"},
            {co.code % 5 == 0, "04", std::string(kFirst[co.code % 12]) + " " + kLast[co.code % 8]},
        };
        for (std::size_t y = last - 2; y <= last; ++y)
            for (const party& p : parties)
                if (p.has)
                    b.relparties.push_back(
                        {co.code, b.years[y], p.type, p.name, r2(g.range(0, 400)), r2(g.range(0, 300))});
        // Every even company invests in the shares (every sixth also in the
        // debentures) of a company of the investments' master (its codes
        // divisible by three), at each of the last three year ends.
        if (co.code % 2 == 0) {
            int investee = 102 + 3 * g.pick(20);
            if (investee == co.code) investee = investee == 159 ? 102 : investee + 3;
            const double shares = g.range(20, 900), debt = g.range(10, 300);
            for (std::size_t y = last - 2; y <= last; ++y) {
                const double grow = 1.0 + 0.05 * static_cast<double>(y - last + 2);
                b.investments.push_back(
                    {co.code, investee, b.years[y], "02000000000000000000", r2(shares * grow)});
                if (co.code % 6 == 0)
                    b.investments.push_back(
                        {co.code, investee, b.years[y], "01020000000000000000", r2(debt)});
            }
        }
        // The banks lend to every other industry (the odd or the even
        // ones by the bank's code), at each of the last three year ends.
        if (b.industries[static_cast<std::size_t>(co.industry)].name == "Banking")
            for (std::size_t y = last - 2; y <= last; ++y)
                for (int k = (co.code % 2); k < 10; k += 2)
                    b.exposures.push_back({co.code, b.years[y], k, r2(g.range(50, 5000))});
        // Approvals of external borrowing of every seventh company in the
        // last three years; of every fourteenth also in the last fortnight.
        if (co.code % 7 == 0) {
            static const char* const purposes[] = {"Capital Goods", "Refinancing", "Working Capital"};
            b.ecbs.push_back({co.code,
                              20220000 + (co.code % 3 + 1) * 10000 + (1 + g.pick(12)) * 100 + 1 + g.pick(28),
                              co.code % 3 ? "ECB" : "FCCB", g.uniform() < 0.5 ? "AUTOMATIC" : "APPROVAL",
                              purposes[g.pick(3)], r2(g.range(5, 250))});
            if (co.code % 14 == 0)
                b.ecbs.push_back({co.code, 20251222 + co.code % 10, "ECB", "AUTOMATIC", purposes[g.pick(3)],
                                  r2(g.range(5, 250))});
        }
    }
}

db build() {
    db b;
    b.updated = kUpdated;
    rng g(20260105);
    makecompanies(b, g);
    makestatements(b, g);
    makeprices(b, g);
    makeothers(b, g);
    makeevents(b);
    makeregisters(b);
    makeholdings(b);
    return b;
}

}  // namespace

const db& get() {
    static const db b = build();
    return b;
}

}  // namespace demodb
