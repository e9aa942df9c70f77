// The query verbs and the navigator titles of the dialogs that build them
// (86 verbs, 52 titles), so that a stored command finds its dialog.
#include "core/glob/parts.h"

namespace {

// Holds a constant table that pairs query verbs with dialog titles and copies it into a store
// supplied by the caller, passing the verb first and the title second. The relation is many to
// one: ten verbs, from QueryOnAllBankers to QueryOnRegistrars, share "Select Company by
// Associates", so a title alone does not tell which verb it came from. The table is reached
// through fillquerytitles, which keeps nothing between calls.
struct verbtitle {
    // Spelling and case are part of the data: irregular forms such as qAggStocks and
    // QueryOnOwnerShip go to the store exactly as written here.
    const char* verb;
    // Dialog titles double as factory names: rtcfind compares names byte by byte, so a changed
    // letter, space or ampersand here has to be made in the matching creator too. "Address", for
    // one, is the name listed for caddrdlg.
    const char* title;
};

// Not every title has a query dialog in the list of core/rtcnames.h: "News & Announcements" and
// "Aggregate Stock Indicators" are absent there, and "Aggregates Sheet" is listed on rtcout, not
// on rtcqd. Code that looks a title up on rtcqd must be ready for null.
const verbtitle kTitles[] = {
    {"SelectCompanies", "Select Company by Name"},
    {"SelectCompaniesByClassification", "Select Companies in Pre-defined Sets"},
    {"QueryOnAddressByPincode", "Address"},
    {"QueryOnAddressByDistcode", "Address"},
    {"QueryOnListingGroups", "Listing Classification"},
    {"QueryOnIncorporationYear", "Year of Incorporation"},
    {"QueryOnAgeCode", "Year of Incorporation"},
    {"QueryOnBasicInformation", "Identity Indicators"},
    {"QueryOnOwnerShip", "Ownership Classification"},
    {"QueryOnChangeInOwnerShip", "Ownership Classification"},
    {"QueryOnEquityOwnership", "Equity Ownership"},
    {"QueryOnEquityHoldersInformation", "Equity Holding of Promoters & Major Investors"},
    {"QueryOnAllDirectors", "Name of Director / Manager"},
    {"QueryOnNewDirectors", "Name of Director / Manager"},
    {"QueryOnDroppedDirectors", "Name of Director / Manager"},
    {"QueryOnDirectorDesig", "Designation of Director / Manager"},
    {"QueryOnDirectorDesigCat", "Designation of Director / Manager"},
    {"QueryOnAllBankers", "Select Company by Associates"},
    {"QueryOnNewBankers", "Select Company by Associates"},
    {"QueryOnDroppedBankers", "Select Company by Associates"},
    {"QueryOnAllAuditors", "Select Company by Associates"},
    {"QueryOnNewAuditors", "Select Company by Associates"},
    {"QueryOnDroppedAuditors", "Select Company by Associates"},
    {"QueryOnAllAuditorPartners", "Select Company by Associates"},
    {"QueryOnNewAuditorPartners", "Select Company by Associates"},
    {"QueryOnDroppedAuditorPartners", "Select Company by Associates"},
    {"QueryOnRegistrars", "Select Company by Associates"},
    {"QueryOnAllSubsidiaries", "Subsidiaries"},
    {"QueryOnNewSubsidiaries", "Subsidiaries"},
    {"QueryOnDroppedSubsidiaries", "Subsidiaries"},
    {"QueryOnCompanySubsidiaries", "Subsidiaries"},
    {"QueryOnBoardMeetings", "Board Meetings"},
    {"QueryOnInterimStatements", "Interim Financial Statements"},
    {"QueryOnFinanceStatements", "Annual Financial Statements"},
    {"QueryOnINDASStatements", "Annual Financial Statements - Ind AS"},
    {"QueryOnCreditRatings", "Credit Ratings"},
    {"QueryOnInvestmentSchedule", "Schedule of Investments"},
    {"QueryOnRelatedPartyTransactions", "Related Party Transactions"},
    {"QueryOnStockPricesAndRatios", "Stock Prices & Ratios"},
    {"QueryOnBulkBlockDeals", "Bulk & Block Deals"},
    {"QueryOnDividendDeclarations", "Dividend Declarations"},
    {"QueryOnIndexConstituents", "Index Constituents"},
    {"QueryOnChangesInIndexConstituents", "Index Constituents"},
    {"QueryOnIndexConstituentsData", "Index Constituents"},
    {"QueryOnChangesInCapital", "Changes in Capital"},
    {"QueryOnLocationOfPlants", "Location of Plants"},
    {"QueryOnMainProductServiceGroup", "Main Product/Services Group of Company"},
    {"QueryOnProductDataNonClubbed", "Name of Products / Raw Materials Produced / Traded"},
    {"QueryOnProductDataClubbed", "Name of Products / Raw Materials Produced / Traded"},
    {"QueryOnProductNames", "Name of Products / Raw Materials Produced / Traded"},
    {"QueryOnRawMaterialDataNonClubbed", "Name of Products / Raw Materials Produced / Traded"},
    {"QueryOnRawMaterialDataClubbed", "Name of Products / Raw Materials Produced / Traded"},
    {"QueryOnRawMaterialNames", "Name of Products / Raw Materials Produced / Traded"},
    {"QueryOnProductAggregateByGroups", "Structured Search on Products & Raw Materials Groups"},
    {"QueryOnRawMaterialAggregateByGroups", "Structured Search on Products & Raw Materials Groups"},
    {"QueryOnSegmentwiseInformationNonClubbed", "Business Segment-wise Information"},
    {"QueryOnSegmentwiseInformationClubbed", "Business Segment-wise Information"},
    {"QueryOnGeoSegmentwiseInformation", "Business Segment-wise Information"},
    {"QueryOnTotalEnergyConsumption", "Energy Consumption"},
    {"QueryOnProductwiseEnergyConsumption", "Product-wise Energy Consumption"},
    {"NewsByCategory", "News & Announcements"},
    {"QueryOnCompanyText", "Extracts from Annual Reports"},
    {"QueryOnCorporateGovernanceText", "Corporate Governance Reports"},
    {"QueryOnDirectorText", "Directors & Auditors Reports and Notes"},
    {"QueryOnEnergyText", "Energy Conservation and Technology"},
    {"CallTranscripts", "Call Transcripts"},
    {"QueryOnCapex", "Capital Expenditure Projects"},
    {"QueryOnMergerAndAcquisition", "Mergers & Acquisitions"},
    {"SelectIndices", "Select Indices by Name"},
    {"QueryOnIndexNumbers", "Index Numbers"},
    {"SelectSets", "Aggregates Sheet"},
    {"QueryOnFinanceConsolidatedAggregates", "Aggregate Annual Financial Statements"},
    {"QueryOnFinanceAggregate", "Aggregate Annual Financial Statements"},
    {"QueryOnFinanceDataAvailability", "Aggregate Annual Financial Statements"},
    {"QueryOnInterimConsolidatedAggregates", "Aggregate Interim Financial Statements"},
    {"QueryOnInterimAggregate", "Aggregate Interim Financial Statements"},
    {"QueryOnInterimDataAvailability", "Aggregate Interim Financial Statements"},
    {"qAggStocks", "Aggregate Stock Indicators"},
    {"QueryOnAdditionsAndUpdations", "Additions & Updations"},
    {"QueryOnBanksIndustrywiseExposure", "Industry-wise Exposure"},
    {"QueryOnCommitteenameanddesignation", "Committee Name & designation"},
    {"QueryOnRBIApprovalOfECB", "RBI Approval of ECB"},
    {"QueryOnInsidertradingtransaction", "Insider Trading Transactions"},
    {"QueryOnCSFinanceStatements", "Financial Statements - Combined"},
    {"QueryOnCSINDASStatements", "Financial Statements - Combined"},
    {"QueryOnCSInterimStatements", "Financial Statements - Combined"},
};
// Counts the rows at compile time, as the size of the array divided by the size of one pair. A row
// added or dropped by accident stops the build; a deliberate change has to update this number and
// the 86 stated in the comments here and in parts.h. A repeated verb or a misspelt title is not
// noticed.
static_assert(sizeof kTitles / sizeof kTitles[0] == 86);

}  // namespace

// Works in one pass and undoes nothing: if the store refused the tenth pair, the nine before it
// would already have been put and the other 76 would not be tried. A caller that gets -1 has to
// reckon with a partly filled store.
int fillquerytitles(cas::cbase& store) noexcept {
    // Only a negative answer of putst counts as a refusal; zero and positive answers let the loop
    // go on.
    for (const verbtitle& p : kTitles)
        if (store.putst(p.verb, p.title) < 0) return -1;
    return 0;
}
