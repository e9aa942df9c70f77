#pragma once
// demodb (the demo database): the made-up, deterministic database behind
// the demo data set. Every name and number is invented ("Demo ... Ltd"):
// 60 companies in ten industries with business groups, owner classes,
// places and years of incorporation; two indices and their constituents;
// products and raw materials with plants; directors and committees;
// ratings, deals, capital changes and segments; ten years of annual and
// eight quarters of interim statements; daily prices from January 2023
// to the day of its last update (5 Jan 2026); dividends, mergers, board
// meetings and capital expenditure projects of the years before it; the
// registers of additions and updates, subsidiaries, related parties,
// investments, the banks' exposures and approvals of external borrowing;
// changes of owner class, the shareholding pattern and the major holders
// of each quarter, changes in the indices, insiders' trades, debentures
// and their prices, listings and the energy of the last three years.
//
// The same seed always gives the same database, so the fixture program
// (which writes the masters) and the stand-in (which answers queries)
// build it each on its own and agree cell for cell. Balance sheets
// balance (total assets equal total liabilities) and prices move by a
// seeded random walk. demodb::get() builds it once per process; the object
// is read-only afterwards, so threads may share it. Nothing throws.
#include <string>
#include <vector>

namespace demodb {

// One annual or interim indicator: its expression name (what the field
// lists send back in commands), description, unit and statement group.
struct indicator {
    const char* name;
    const char* desc;
    const char* unit;
    const char* group;
};

struct industry {
    int code;  // 1..10
    std::string name;
    std::string gpcode;  // industry group code of the set masters, "0101" style
};

struct company {
    int code;  // co_code, 101..160
    std::string name;
    int industry;  // index into industries
    int group;     // index into groups
    int owner;     // index into owners
    std::string city, state;
    int district;  // index into districts
    int incyear;
    std::string isin;
    std::string auditor, banker, registrar;
    double facevalue;
    double shares;  // crore shares
    int nic;        // main product group index
};

struct director {
    int cocode;
    std::string name, designation, committee, committeerole;
    int appointed = 0;  // ymd
    int ceased = 0;     // ymd; 0 while the director serves
};

// A banker, auditor, auditor's partner or registrar of a company ("B",
// "A", "P", "R") from one day to another (0 while it serves).
struct associate {
    int cocode;
    std::string role, name;
    int from = 0, to = 0;  // ymd
};

struct product {
    int code;
    std::string name, unit;
    bool raw;  // a raw material
    // Its code in the products/services classification, ten levels of two
    // digits: "01kk" the k-th product, "02kk" the k-th raw material, padded
    // with zeros to 20 digits.
    std::string level;
    std::string alias;  // another name it is known by ("" for none)
};

struct plant {
    int cocode, product, district;
    double capacity;
};

struct rating {
    int cocode;
    std::string agency, instrument, grade, status;
    int date;  // ymd
};

struct deal {
    int cocode, date;
    std::string kind, client, side;
    double quantity, price;
};

struct capchange {
    int cocode, date;
    std::string kind;
    double shares, price;
};

struct segment {
    int cocode;
    std::string name;
    double share;  // part of sales
};

// A dividend a company declared: announced on one day, traded
// ex-dividend on a later one.
struct dividend {
    int cocode, announced, exdate;  // ymd
    std::string kind;               // "Interim" or "Final"
    double pct;                     // of the face value
    double pershare;                // Rs.
};

// A deal between two companies: the acquirer bought the target's shares
// ("AS"), bought its assets ("A") or merged it into itself ("M").
struct merger {
    int acquirer, target, date;  // ymd
    std::string dealtype, manager;
    double value, cash;  // Rs. Crore; cash: the part paid in cash
};

// A board meeting and its purpose (the code of the purposes' list, "01"
// financial results ... "05" fund raising).
struct boardmeeting {
    int cocode, date;  // ymd
    std::string purpose;
};

// A capital expenditure project of a company.
struct capex {
    int cocode, announced;  // ymd
    std::string project, status;
    int district;  // index into districts
    double cost;   // Rs. Crore
};

// ---- the registers of the later query families ----------------------------------
// An addition to the database or an update of it: "NEW" a company added,
// "FIN" its annual statements updated, "PRC" its prices revised (the
// codes of the information types' master).
struct updation {
    int cocode, date;  // ymd
    std::string type;
};

// A subsidiary of a company from one day to another (0 while it is
// held); subcode: the subsidiary's own code when it is a company of the
// demo, else 0.
struct subsidiary {
    int cocode;
    std::string name;
    int subcode = 0;
    int from = 0, to = 0;  // ymd
    double holding = 0;    // %
};

// A company's trade with a related party of a type ("01" holding
// company, "02" subsidiary, "03" associate, "04" key management) in the
// year ending on year.
struct relparty {
    int cocode, year;  // ymd
    std::string type, name;
    double sales, purchases;  // Rs. Crore
};

// An investment in the schedule of a company at a year end: the company
// invested in, the security type (a code of the security types' master)
// and its book value.
struct investment {
    int cocode, investee, year;  // year: ymd
    std::string sectype;
    double value;  // Rs. Crore
};

// A bank's exposure to an industry (index into industries) at a year end.
struct exposure {
    int cocode, year, industry;
    double amount;  // Rs. Crore
};

// An approval of external commercial borrowing: "ECB" or "FCCB", by the
// "AUTOMATIC" route or with the bank's "APPROVAL".
struct ecbapproval {
    int cocode, date;  // ymd
    std::string instrument, route, purpose;
    double amount;  // Mln. US dollar
};

struct index_t {
    int code;
    std::string name;
    std::vector<int> constituents;  // company codes
};

// ---- holdings, index changes, insider trades, debt, listings, energy ------------

// A company's move from one owner class to another (indexes into
// owners; "to" is the class it has now).
struct ownchange {
    int cocode, date;  // ymd
    int from, to;
};

// A holder of shares the holders' query names: its code, name and type
// (a holder type of the demo's hpmst.dt).
struct holder {
    int code;
    std::string name, type;
};

// A holder's part of a company's equity at a quarter end.
struct holding {
    int cocode;
    int holder;   // index into holders
    int quarter;  // index into quarters
    double pct;
};

// A company entering an index ("included") or leaving it.
struct indexchange {
    int index;  // into indices
    int cocode, date;
    bool included;
};

// A trade in a company's shares by an insider (a director, kind "INSD")
// or a substantial acquirer ("SAST"), a "Buy" or a "Sell".
struct insidertrade {
    int cocode, date;  // ymd
    std::string name, kind, side;
    double quantity, price;  // shares, Rs.
};

// A debt security of a company (its ISIN, type and coupon) and its
// prices on the trading days.
struct debtsec {
    int cocode;
    std::string isin, type;
    double coupon;  // % a year
};
struct debtprice {
    int sec;  // index into debtsecs
    int date;
    double price, yield;  // Rs. for 100 of face value, %
};

// A company's listing: its BSE group ("A", "B", "T", "X") and whether
// the NSE lists it.
struct listing {
    int cocode;
    std::string bsegroup;
    bool nse;
};

// The energy a company consumed in a year to make a product: the source
// (a product or raw material of products), its quantity in the source's
// unit and its cost.
struct energyuse {
    int cocode, year;       // year: ymd of the year end
    int source, product;    // indexes into products
    double quantity, cost;  // cost: Rs. Crore
};

// One trading day of a company.
struct price {
    int date;  // ymd
    double open, high, low, close, volume;
};

struct db {
    std::vector<industry> industries;
    std::vector<std::string> groups, owners, districts, states;
    std::vector<company> companies;
    std::vector<director> directors;
    std::vector<associate> associates;
    std::vector<product> products;
    std::vector<plant> plants;
    std::vector<rating> ratings;
    std::vector<deal> deals;
    std::vector<capchange> capchanges;
    std::vector<segment> segments;
    std::vector<dividend> dividends;
    std::vector<merger> mergers;
    std::vector<boardmeeting> meetings;
    std::vector<capex> projects;
    // The registers of the later query families.
    std::vector<updation> updations;
    std::vector<subsidiary> subsidiaries;
    std::vector<relparty> relparties;
    std::vector<investment> investments;
    std::vector<exposure> exposures;
    std::vector<ecbapproval> ecbs;
    std::vector<index_t> indices;
    std::vector<int> years;     // year ends, ymd (20160331 .. 20250331)
    std::vector<int> quarters;  // quarter ends, ymd (8)
    std::vector<int> days;      // trading days, ymd (2 Jan 2023 to the day of updated)
    // The database's last update, "yyyymmdd_hhmmss" (the queue's
    // "dbupdttime" of the demo's answers, "getlastupdtstr"): fixed, so
    // that no date of the demo depends on the day it is made or served.
    std::string updated;
    // annual[c][y][i]: company c, year y, annual indicator i.
    std::vector<std::vector<std::vector<double>>> annual;
    // interim[c][q][i]: company c, quarter q, interim indicator i.
    std::vector<std::vector<std::vector<double>>> interim;
    // prices[c][d]: company c, trading day d.
    std::vector<std::vector<price>> prices;

    // ---- holdings, index changes, insider trades, debt, listings, energy ----
    std::vector<ownchange> ownchanges;
    // shareholding[c][q]: the parts of company c's equity held by the
    // promoters, foreign institutions, mutual funds and the public at
    // quarter q (%, summing to 100).
    std::vector<std::vector<std::vector<double>>> shareholding;
    std::vector<holder> holders;
    std::vector<holding> holdings;
    std::vector<indexchange> indexchanges;
    std::vector<insidertrade> insidertrades;
    std::vector<debtsec> debtsecs;
    std::vector<debtprice> debtprices;
    std::vector<listing> listings;
    std::vector<energyuse> energy;

    // The company of a code, or null.
    const company* findco(int code) const noexcept;
    // The row of a company code in companies, or -1.
    int coindex(int code) const noexcept;
    // Index numbers of an index on each trading day (base 1000 on the
    // first day's close, weighted by market value): at the close, or of
    // the constituents' highs or lows of the day (the index's high and low).
    enum class at { close, high, low };
    std::vector<double> indexseries(const index_t& ix, at which = at::close) const;
};

// The annual indicators, then the interim ones and the price ones.
const std::vector<indicator>& annualinds();
const std::vector<indicator>& interiminds();
const std::vector<indicator>& priceinds();
// The position of name (case ignored) in list, or -1.
int findind(const std::vector<indicator>& list, const std::string& name) noexcept;

// The database (built on first use).
const db& get();

// The day (yyyymmdd) n days after ymd (before it for a negative n).
int addays(int ymd, long n);

// "Mar 2025" for 20250331.
std::string monthyear(int ymd);

// Adds the holdings, index changes, insider trades, debt securities,
// listings and energy use to a database whose other tables are made
// (demo_db_holdings.cpp): from a generator of their own.
void makeholdings(db& b);

}  // namespace demodb
