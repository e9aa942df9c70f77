// Tickets of a fresh process: a program of its own, so that no other test
// has made a unit before. The tests run in this order.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/vu/cvu.h"

namespace {

std::int32_t sticket() {
    cvu::cv probe;  // takes a ticket itself, so read through a fresh unit's verb
    std::int32_t t = -1;
    EXPECT_EQ(cvu::cmdr(&probe, &t, "getsticket"), 0);
    return t;
}

TEST(FreshTickets, FirstUnitsOfTheRun) {
    ASSERT_EQ(cvu::cv::head(), nullptr) << "no unit before the first";
    auto first = std::make_unique<cvu::cv>();
    EXPECT_EQ(first->ticket(), 0);
    EXPECT_STREQ(first->name(), "cvu.v#0");
    EXPECT_STREQ(first->type(), "");
    std::int32_t t = -1;
    EXPECT_EQ(cvu::cmdr(first.get(), &t, "getsticket"), 0);
    EXPECT_EQ(t, 1);
    EXPECT_EQ(cvu::cmdr(first.get(), &t, "getticket"), 0);
    EXPECT_EQ(t, 0);
    // Three made, two destroyed: the counter is at 3 and never goes back.
    {
        cvu::cv second, third;
        EXPECT_STREQ(third.name(), "cvu.v#2");
        EXPECT_EQ(cvu::cv::head(), &third);
        EXPECT_EQ(third.next(), &second);
        EXPECT_EQ(second.next(), first.get());
    }
    EXPECT_EQ(cvu::cmdr(first.get(), &t, "getsticket"), 0);
    EXPECT_EQ(t, 3);
    EXPECT_EQ(cvu::cv::head(), first.get());
    EXPECT_EQ(sticket(), 4) << "the probe took ticket 3";
}

TEST(FreshTickets, DescribeIsTicketColonName) {
    std::vector<std::unique_ptr<cvu::cv>> made;
    while (cvu::cv::nextticket() < 12) made.push_back(std::make_unique<cvu::cv>());
    cvu::cv chart;
    ASSERT_EQ(chart.ticket(), 12);
    ASSERT_EQ(cvu::cmd(&chart, "setname", "Chart"), 0);
    char buf[cvu::kdescribesize];
    EXPECT_STREQ(chart.describe(buf), "12:Chart");
    char small[6];
    EXPECT_STREQ(chart.describe(small), "12:Ch");
    EXPECT_EQ(chart.describe(nullptr, 10), nullptr);
}

}  // namespace
