// Framework texts of the common resource set that the program shows as they are.
#include <gtest/gtest.h>

#include "common/common_ids.h"
#include "mfc/base/resources.h"
#include "support/testkit.h"

namespace {

TEST(FrameworkStrings, PrintFailureMessage) {
    mx::add_resource_set(&res_common);
    CString text;
    EXPECT_TRUE(text.LoadString(AFX_IDP_FAILED_TO_START_PRINT));
    EXPECT_STREQ(text.GetString(), "Failed to start print job.");
    mx::reset_resource_sets();
}

}  // namespace
