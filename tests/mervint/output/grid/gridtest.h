#pragma once
// What the grid sheet suites share: sheet pairs written from a table of
// cell texts, a grid sheet in a top-level window of its own, a recording
// command sender, and the Output_sheet settings set for one test.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "output/outdvgrid.h"
#include "support/testkit.h"
#include "envvar.h"
#include "tempdir.h"
#include "xdg_env.h"

namespace gridtest {

// Cell texts of a fixture: "" nothing (cell (0, 0) keeps the layout text),
// "n:5" an integer, "r:3.2" a real, "d:20200131" a date, "na", "nu",
// "er", anything else a text.
using table = std::vector<std::vector<std::string>>;

struct layout {
    int fr = 2, fc = 2, hr = 1, hc = 1;
};

// Writes the pair base.f / base.v.
void writesheet(const std::string& base, const table& cells, layout l = {});
// Store texts of the pair (kinds as in table; "" for an empty cell).
table readsheet(const std::string& base);

// Companies: codes in store column 0, names in column 1, five value
// columns; headings in store row 1.
const table& companies();

class GridTest : public ::testing::Test {
protected:
    // Private XDG folders (Documents too): what a sheet hands to the user
    // and what the office keeps stay inside the test.
    mxtest::XdgEnv xdg_;
    mxtest::EnvVar docs_{"XDG_DOCUMENTS_DIR", (xdg_.dir().path() + "/Documents").c_str()};
    mxtest::TempDir dir;
    CWnd host;
    coutdvgrid* sheet = nullptr;
    std::string base;

    void SetUp() override;
    void TearDown() override;

    // A new sheet of kind in the host window (any earlier one released).
    coutdvgrid* makesheet(const char* kind = "Company Sheet");
    // The pair written at base, then "resetfvpath" and "update" with the
    // options; the update's answer.
    int load(const table& cells, layout l = {}, const char* options = "");
    std::string cell(ROWCOL r, ROWCOL c) const;
    // Grid column c of the data rows, top to bottom.
    std::vector<std::string> column(ROWCOL c) const;
    // Sets an Output_sheet setting's bound text or number until TearDown.
    void setting(const char* key, const char* text);

public:
    static std::vector<std::pair<std::string, int>>& sent();

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace gridtest
