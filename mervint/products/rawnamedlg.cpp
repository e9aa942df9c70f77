// rawnamedlg: the raw-material words of the name page.
#include "products/rawnamedlg.h"

namespace {

// Supplies the constant words, keys and master names that turn the shared name page into the
// raw-material one.
constexpr cunitfield kunits[] = {{"RQTY", "Quantity", 1360}};

}  // namespace

// The values are matched to the members of cnamewords by position alone, so swapping two strings
// still compiles but puts them in the wrong place. The closing 1 matches the single entry of
// kunits, so the two change together.
const cnamewords crawnamedlg::kwords = {
    "QueryOnRawMaterialNames",
    2,
    "Start Typing Raw Material Name for Auto Search:",
    "Enter Pattern for Search within Raw Material Name:",
    {"Enter text here for auto search on raw material name",
     "Enter text here for embedded search on raw material name", "List of matching raw material names",
     "List of selected raw materials", "Adds the selected raw material",
     "Adds all the raw materials from the list", "Removes the selected raw material",
     "Removes all the raw materials", "Loads all the products from the database"},
    "Raw Material Names",
    "Selected Raw Material Names",
    "Product Codes",
    "Selected Raw Material Names",
    "raw material",
    "Loading Raw Materials",
    "Raw Materials",
    "Raw material",
    6,
    0,
    "-rawmast",
    "-rawnmcdmast",
    "-rawname",
    "mrawkey",
    "rawmat_name_mst",
    "mrrawnmk1",
    "mrraw_mater_name",
    "mrraw_product_code",
    kunits,
    1,
};
