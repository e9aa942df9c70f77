// The navigator's pages and rows: page titles, display texts, item names,
// descriptions and the master lists of the query dialogs. Rows
// whose dialogs name their masters elsewhere carry "" here.
#include "mainwnd/querykinds.h"

namespace {
// The page titles and rows of a navigator of query dialogs are laid out here as constant tables;
// the code has no functions. A row names its page by one of these title constants, and
// kquerypagetitles lists the same constants in page order, so a title is spelled once and a row
// cannot drift from its page. A row's last string tells a dialog which data files to load, and the
// three longest statement lists are named constants so that the table stays readable.
// kqueryrowcount gives the length of the row table to code that walks it.
constexpr char kCompanies[] = "Companies and Sets";
constexpr char kAddress[] = "Company Address and Identity Indicators";
constexpr char kOwnership[] = "Ownership Structure and Governance Indicators";
constexpr char kFinancial[] = "Financial Statements";
constexpr char kPrices[] = "Stock Prices and Capital Changes";
constexpr char kSegments[] = "Business Segments and Products";
// Win32 labels that process mnemonics draw a doubled ampersand as one character; a single one
// would disappear and underline the letter after it. The display texts in the rows carry single
// ampersands, so the two kinds of text cannot be swapped between controls without adjusting them.
constexpr char kCapex[] = "CapEx and M&&A";
constexpr char kMisc[] = "Miscellaneous";
constexpr char kIndices[] = "Indices and Index Numbers";

// A master list is a series of entries "-name{|folder~file}" joined by " | ". The first entry here
// has the name zanttmplmast, the folder masters and the file zanttmpl.dt. The bar also occurs just
// inside the braces, so cutting the text at each "|" would tear the entries apart; a reader has to
// respect the braces. The adjacent literals are joined by the compiler with nothing between them,
// which is why the first one ends in "| ". Without that ending, "}" would run straight into
// "-expfinc".
constexpr char kFinMasters[] =
    "-zanttmplmast{|masters~zanttmpl.dt} | -finc{|dozivuv~finc.fld} | -afinc{|dozivuv~finca.fld} | "
    "-expfinc{|dozivuv~finc.exp}";
// The entry names are the same as in kFinMasters, so the same names lead to different field files:
// -finc to indas_finc.fld instead of finc.fld, and -afinc to indas_finca.fld instead of finca.fld.
// The template list and finc.exp are shared by both, so a change to either of those files reaches
// both rows. The lone "| " literal is just a line break in the source; the joined text still reads
// "} | -expfinc".
constexpr char kIndAsMasters[] =
    "-zanttmplmast{|masters~zanttmpl.dt} | -finc{|dozivuv~indas_finc.fld} | -afinc{|dozivuv~indas_finca.fld} "
    "| "
    "-expfinc{|dozivuv~finc.exp}";
constexpr char kItmMasters[] =
    "-zanttmplmast{|masters~zanttmpl.dt} | -saitmc{|dozivuv~saitmc.fld} | -coitmc{|dozivuv~coitmc.fld} | "
    "-aitmc{|dozivuv~itmca.fld} | -expitmc{|dozivuv~itmc.exp}";
}  // namespace

// The position in this array is the page number, and the order is the one in which the row table
// groups its pages. The size comes from kquerypages, not from the list: a title too many does not
// compile, but a title too few leaves null pointers at the end without an error. A new page
// therefore needs its constant, its place here and a new kquerypages together.
const char* const kquerypagetitles[kquerypages] = {kCompanies, kAddress, kOwnership, kFinancial, kPrices,
                                                   kSegments,  kCapex,   kMisc,      kIndices};

// A row holds, in order, the page title, the display text, the item name, the description and the
// master list. The item name is null in many rows, so code that reads it must test for null first.
// Rows of one page stand together, in page order. Entry names have meaning only within their row:
// -commast leads to cobkgrd.dt for "Select Company by Name" but to mrcomit.dt for the committee
// row, and -prdmast to prdally.dt or mrprodnm.dt. Files under masters end in .dt, those under
// dozivuv in .fld, .exp or, once, .dat.
const queryrow kqueryrows[] = {
    {kCompanies, "Select Company by Name", nullptr, "Select Company by Name",
     "-commast{|masters~cobkgrd.dt} | -alliasmast{|masters~alliases.dt} | -mralimast{|masters~mralityp.dt}"},
    {kCompanies, "Select Companies in Pre-defined Sets", nullptr, "Select Company in Pre-defined sets",
     "-commast{|masters~cobkgrd.dt} | -indproj{|masters~indproj.dt}"},
    {kCompanies, "Execute Zant / User Batches", "Ready Batches to Pick Stocks",
     "Companies by Zant / User Defined Batch Files", "-zantbt{|masters~batch.dt}"},
    {kAddress, "Address", nullptr, "Companies by Address",
     "-addmast{|masters~mrdist.dt} | -adddir{|dozivuv~addr.fld}"},
    {kAddress, "Year of Incorporation", nullptr, "Companies by Year of Incorporation",
     "-incmast{|masters~mrcatmst.dt}"},
    {kAddress, "Identity Indicators", nullptr, "Companies by Identity Indicators",
     "-basic{|dozivuv~basic.fld}"},
    {kOwnership, "Ownership Classification", nullptr, "Companies by Ownership Classification",
     "-ownmast{|masters~mrown.dt}"},
    {kOwnership, "Equity Ownership", nullptr, "Companies by Equity Ownership",
     "-zanttmplmast{|masters~zanttmpl.dt} | -shpc{|dozivuv~shpc.fld} | -ashpc{|dozivuv~shpca.fld} | "
     "-expshpc{|dozivuv~shpc.exp}"},
    {kOwnership, "Equity Holding of Promoters & Major Investors", nullptr,
     "Companies by Equity Holding of Promoters and Major Investors",
     "-namehld{|dozivuv~hld.fld} | -hldmast{|masters~hpmst.dt}"},
    {kOwnership, "Name of Director / Manager", nullptr, "Companies by Name of Director / Manager",
     "-namedir{|dozivuv~dir.fld} | -nmdrmast{|masters~mrboss.dt}"},
    {kOwnership, "Designation of Director / Manager", nullptr,
     "Companies by Designation of Director / Manager",
     "-dsgcat{|masters~mrdsgcat.dt} | -desigmast{|masters~mrdcdesig.dt} | -dsg{|dozivuv~dsg.fld}"},
    {kOwnership, "Committee Name & Designation", "Committee Name & designation",
     "Companies by Committee Name and Designation",
     "-desigmast{|masters~mrdcdesig.dt} | -commast{|masters~mrcomit.dt} | -dirmast{|masters~mrboss.dt}"},
    {kOwnership, "Bankers, Auditors & Registrars", "Select Company by Associates",
     "Companies by Bankers, Auditors and Registrars",
     "-bankmast{|masters~mrbank.dt} | -auditmast{|masters~mraudit.dt} | -regnmast{|masters~mrregnm.dt} | "
     "-auditorpartnermast{|masters~mrpartnm.dt}"},
    {kOwnership, "Subsidiaries", nullptr, "Companies by Subsidiaries ", "-sbsdmast{|masters~mrsbsdi.dt}"},
    {kOwnership, "Board Meetings", nullptr, "Companies by Board Meetings", "-bmdate{|dozivuv~evt.fld}"},
    {kOwnership, "Related Party Transactions", nullptr, "Companies by Related Party Transactions",
     "-zanttmplmast{|masters~zanttmpl.dt} | -rparty{|dozivuv~rparty.fld} | -arparty{|dozivuv~rpartya.fld} | "
     "-exprparty{|dozivuv~rparty.exp} | -typerparty{|masters~finptmst.dt}"},
    {kFinancial, "Annual Financial Statements", nullptr, "Companies by Annual Financial Statements",
     kFinMasters},
    {kFinancial, "Annual Financial Statements - Ind AS", nullptr,
     "Companies by Annual Financial Statements - Ind AS", kIndAsMasters},
    {kFinancial, "Interim Financial Statements", nullptr, "Companies by Interim Financial Statements",
     kItmMasters},
    {kFinancial, "Financial Statements - Combined", nullptr, "Companies by Financial Statements - Combined",
     "-scitmcqtr{|dozivuv~scitmc_csqtr.fld} | -scitmcann{|dozivuv~scitmc_csann.fld} | "
     "-expitmc{|dozivuv~itmc.exp} | "
     "-finc{|dozivuv~finc_cs.fld} | -expfinc{|dozivuv~finc.exp} | -indfinc{|dozivuv~indas_finc_cs.fld}"},
    {kFinancial, "Industry-wise Exposure of Banks", "Industry-wise Exposure",
     "Companies by Industry - wise Exposure of Bank",
     "-indproj{|masters~indproj.dt} | -inxdir{|dozivuv~inx.fld}"},
    {kFinancial, "RBI Approval of ECB", nullptr, "Companies by RBI Approvals of ECB",
     "-rbidir{|dozivuv~ecb.fld}"},
    {kFinancial, "Credit Ratings", nullptr, "Companies by Credit Ratings",
     "-agency{|masters~mrasr.dt} | -instcode{|masters~mrsectype.dt} | -grade{|masters~mrgrdord.dt} | "
     "-status{|masters~mratst.dt}"},
    {kFinancial, "Schedule of Investments", nullptr, "Companies by Schedule of Investments",
     "-seccode{|masters~mrsectype.dt} | -invst{|masters~mricinv.dt} | -macinvst{|dozivuv~invst.fld}"},
    {kFinancial, "Aggregate Annual Financial Statements", "Aggregate Annual Financial Statements",
     "Aggregate Annual Financial Statements",
     "-ownmast{|masters~mrown.dt} | -indproj{|masters~indproj.dt} | -afinc{|dozivuv~finca.fld} | "
     "-expfinc{|dozivuv~finc.exp} | -zanttmplmast{|masters~zanttmpl.dt} | -aggfinfunc{|dozivuv~finfunc.fld} "
     "| "
     "-sortind{|masters~finsorttype.dt} | -aggyr{|masters~indmonths.dt}"},
    {kFinancial, "Aggregate Interim Financial Statements", "Aggregate Interim Financial Statements",
     "Aggregate Interim Financial Statements",
     "-ownmast{|masters~mrown.dt} | -indproj{|masters~indproj.dt} | -afinc{|dozivuv~itmca.fld} | "
     "-expfinc{|dozivuv~itmc.exp} | -zanttmplmast{|masters~zanttmpl.dt} | -aggfinfunc{|dozivuv~finfunc.fld} "
     "| "
     "-sortind{|masters~itmsorttype.dt} | -aggyr{|masters~indmonths.dt}"},
    {kPrices, "Stock Prices & Ratios", nullptr, "Companies by Stock Prices and Ratios",
     "-zanttmplmast{|masters~zanttmpl.dt} | -stkc{|dozivuv~stkc.fld} | -astkc{|dozivuv~stkca.fld} | "
     "-expstkc{|dozivuv~stkbsense.exp}"},
    {kPrices, "Bulk & Block Deals", nullptr, "Companies by Bulk and Block Deals",
     "-stkddir{|dozivuv~stkdc.fld}"},
    {kPrices, "Dividend Declarations", nullptr, "Companies by Dividend Declarations",
     "-divann{|dozivuv~divann.fld} | -divex{|dozivuv~divex.fld}"},
    {kPrices, "Index Constituents", nullptr, "Companies by Index Constituents",
     "-indproj{|masters~indproj.dt} | -indbkgrd{|masters~indbkgrd.dt} | -inddata{|dozivuv~iconsdata.fld}"},
    {kPrices, "Changes in Capital", nullptr, "Companies by Changes in Capital",
     "-cahcdir{|dozivuv~cahcui.fld}"},
    {kSegments, "Location of Plants", nullptr, "Companies by Plant Location",
     "-plcmast{|masters~prdally.dt} | -prmast{|masters~mrprcod.dt} | -distmast{|masters~mrdist.dt}"},
    {kSegments, "Main Product / Services Group", "Main Product/Services Group of Company",
     "Companies by Main Product/Services Group",
     "-prdmast{|masters~prdally.dt} | -prodmast{|masters~mrprcod.dt} | -nicmast{|masters~nicmast.dt}"},
    {kSegments, "Products & Raw Materials", "Name of Products / Raw Materials Produced / Traded",
     "Companies by Name of Products / Raw Materials",
     "-rawmast{|masters~mrrawnm.dt} | -prdmast{|masters~mrprodnm.dt} | -prdname{|dozivuv~prd.fld} | "
     "-prdcname{|dozivuv~prdc.fld} | -rawcname{|dozivuv~rawc.fld} | -rawname{|dozivuv~raw.fld} | "
     "-unitmast{|masters~mrprunit.dt} | -prdalmast{|masters~prdally.dt} | -prcodmast{|masters~mrprcod.dt} | "
     "-prnmcdmast{|masters~mrprnmcd.dt} | -rawnmcdmast{|masters~mrrawnmcd.dt}"},
    {kSegments, "Structured Search on Products & Raw Materials Groups", nullptr,
     "Companies by Structured Search on Products and Raw Materials Groups",
     "-prdalmast{|masters~prdally.dt} | -prcodmast{|masters~mrprcod.dt} | -prunitmast{|masters~mrprunit.dt} "
     "| "
     "-prdc{|dozivuv~prdc.fld} | -rawc{|dozivuv~rawc.fld}"},
    {kSegments, "Business Segments", "Business Segment-wise Information", "Companies by Business Segments",
     "-prdalmast{|masters~prdally.dt} | -prcodmast{|masters~mrprcod.dt} | -finc{|dozivuv~segfin.fld} | "
     "-intc{|dozivuv~segint.fld}"},
    {kSegments, "Energy Consumption", nullptr, "Companies by Energy Consumption",
     "-direng{|dozivuv~eng.fld} | -engmast{|masters~mrenp.dt} | -prcodmast{|masters~mrprcod.dt} | "
     "-prunitmast{|masters~mrprunit.dt}"},
    {kSegments, "Product-wise Energy Consumption", nullptr, "Companies by Product-wise Energy Consumption",
     "-engmast{|masters~mrenp.dt} | -prcodmast{|masters~mrprcod.dt} | -prunitmast{|masters~mrprunit.dt} | "
     "-prdalmast{|masters~prdally.dt}"},
    {kCapex, "Capital Expenditure Projects", nullptr, "Companies by Capital Expenditure Projects",
     "-indproj{|masters~indproj.dt}"},
    {kCapex, "Mergers & Acquisitions", nullptr, "Companies by Mergers and Acquisitions",
     "-indproj{|masters~indproj.dt} | -mnamast{|masters~mgtkaslm.dt} | -mnafld{|dozivuv~mnac.fld} | "
     "-mnadir{|dozivuv~mnaq.dat}"},
    {kMisc, "Additions & Updations", nullptr, "Companies by Additions and Updations",
     "-updmast{|masters~addimst.dt}"},
    {kIndices, "Select Indices by Name", nullptr, "Select Indices by Name", "-indproj{|masters~indproj.dt}"},
    {kIndices, "Index Numbers", nullptr, "Indices by Index Numbers",
     "-zanttmplmast{|masters~zanttmpl.dt} | -sinc{|dozivuv~sinc.fld} | -asinc{|dozivuv~sinca.fld} | "
     "-expsinc{|dozivuv~sinc.exp}"},
};
// The array is declared without a size, so dividing its bytes by those of one row follows each
// added or removed row at compile time. The line has to stay below the array in this source,
// because sizeof needs the complete array type. The cast turns the unsigned result into the int
// that loops over the rows compare with.
const int kqueryrowcount = static_cast<int>(sizeof kqueryrows / sizeof kqueryrows[0]);
