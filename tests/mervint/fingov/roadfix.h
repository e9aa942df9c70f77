#pragma once
// The statement dialogs' road fixtures: a dialog of kind D in the main
// frame (cofix::road) with the commands the stand-in records, and a
// button's command sent, reset, recalled and sent again. exroad also
// makes the first exchange current for the test and restores the one
// before at the end.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "cofix.h"
#include "triggerrec.h"

namespace fingovtest {

// How the second send is checked: by the queue's last command, or by the
// stand-in's last posted query file.
enum class again { queued, posted };

template <class D>
class road : public cofix::road<D> {
protected:
    // The query files posted to the stand-in, oldest first.
    std::vector<std::string> posts() const {
        std::vector<std::string> out;
        for (const auto& r : this->link.srv->requests())
            if (r.field("work") == "up" && r.field("type") == "query")
                if (const auto* p = r.part("filename")) out.push_back(p->data);
        return out;
    }
    // The button queues cmd and posts it byte for byte; "clearall",
    // "recall" and the button again send it once more, checked as check
    // says.
    void sends(UINT button, const std::string& cmd, again check = again::queued) {
        triggerrec::ticker ticker;
        triggerrec::msgwindows windows;
        const std::size_t before = this->queued().size();
        ASSERT_TRUE(mxtest::click(this->dlg->m_hWnd, button));
        ASSERT_EQ(this->queued().size(), before + 1);
        EXPECT_EQ(this->queued().back(), cmd);
        ASSERT_FALSE(posts().empty());
        EXPECT_EQ(posts().back(), "DATA0\n" + cmd + "\nDATA2\n");
        EXPECT_EQ(cvu::cmd(this->dlg, "clearall"), 0);
        EXPECT_EQ(cvu::cmd(this->dlg, "recall"), 0);
        ASSERT_TRUE(mxtest::click(this->dlg->m_hWnd, button));
        ASSERT_EQ(this->queued().size(), before + 2);
        if (check == again::queued)
            EXPECT_EQ(this->queued().back(), cmd);
        else
            EXPECT_EQ(posts().back(), "DATA0\n" + cmd + "\nDATA2\n");
    }
};

// road with the first exchange current from SetUp on; TearDown puts the
// exchange before back.
template <class D>
class exroad : public road<D> {
protected:
    cglob::cexchange savedexchange = glob.curexchange;
    void SetUp() override {
        road<D>::SetUp();
        glob.curexchange = cglob::exchanges[0];
    }
    void TearDown() override {
        glob.curexchange = savedexchange;
        road<D>::TearDown();
    }
};

}  // namespace fingovtest
