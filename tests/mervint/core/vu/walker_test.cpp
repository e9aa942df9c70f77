// The walker over a list that mixes the three types, a walk that destroys
// units as it goes, and the output service's unit walk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/svc/svcoutput.h"
#include "core/vu/cvu.h"

namespace {

using units = std::vector<cvu::cv*>;

units walkright(const cvu::cudlr& w) {
    units out;
    for (std::intptr_t i = w.down(cvu::cudlr::end); w.isvalid(i); i = w.right(i)) out.push_back(cvu::tocv(i));
    return out;
}

// Units made oldest first, typed by the verb as the factories do; so the
// list runs n, o3, q2, o2, w1, o1, q1.
struct mixed {
    cvu::cv *q1, *o1, *w1, *o2, *q2, *o3, *n;
    mixed() {
        q1 = make("qddu", "Address Query");
        o1 = make("outdu", "Company Sheet");
        w1 = make("awsdu", "WS Sheet");
        o2 = make("outdu", "Chart");
        q2 = make("qddu", "Associates");
        o3 = make("outdu", "Index Sheet");
        n = make(nullptr, "untyped");
    }
    ~mixed() {
        for (cvu::cv* u : {q1, o1, w1, o2, q2, o3, n})
            if (cvu::cv::islinked(u)) u->release();
    }
    static cvu::cv* make(const char* type, const char* name) {
        auto* u = new cvu::cv;
        cvu::cmd(u, "setname", name);
        if (type) cvu::cmd(u, "settype", type);
        return u;
    }
};

TEST(Walker, Table) {
    mixed m;
    const struct {
        const char* filter;
        units expect;
    } rows[] = {
        {"outdu", {m.o3, m.o2, m.o1}},
        {"qddu", {m.q2, m.q1}},
        {"awsdu", {m.w1}},
        {"", {m.n, m.o3, m.q2, m.o2, m.w1, m.o1, m.q1}},
        {"nolist", {}},
        {"outd", {}},  // whole types only
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string("filter \"") + r.filter + "\"");
        cvu::cudlr w(r.filter);
        EXPECT_EQ(walkright(w), r.expect);
        EXPECT_EQ(w.count(), static_cast<int>(r.expect.size()));
        EXPECT_EQ(w.first(), r.expect.empty() ? cvu::cudlr::end : cvu::toitem(r.expect.front()));
        // Left walks the same units back; up is none everywhere.
        units back;
        for (auto i = r.expect.empty() ? cvu::cudlr::end : cvu::toitem(r.expect.back()); w.isvalid(i);
             i = w.left(i))
            back.insert(back.begin(), cvu::tocv(i));
        EXPECT_EQ(back, r.expect);
        for (cvu::cv* u : r.expect) {
            EXPECT_EQ(w.up(cvu::toitem(u)), cvu::cudlr::end);
            EXPECT_EQ(w.down(cvu::toitem(u)), w.right(cvu::toitem(u)));
        }
        if (!r.expect.empty()) {
            EXPECT_EQ(w.left(cvu::toitem(r.expect.front())), cvu::cudlr::end);
            EXPECT_EQ(w.right(cvu::toitem(r.expect.back())), cvu::cudlr::end);
        }
        EXPECT_EQ(w.up(cvu::cudlr::end), cvu::cudlr::end);
        EXPECT_EQ(w.left(cvu::cudlr::end), cvu::cudlr::end);
        EXPECT_EQ(w.right(cvu::cudlr::end), cvu::cudlr::end);
    }
    // The default walker has the empty filter; an item that is no unit of
    // the list gives none.
    cvu::cudlr all;
    EXPECT_EQ(walkright(all).size(), 7u);
    cvu::cv outside;
    cvu::cudlr outputs("outdu");
    int notaunit = 0;
    EXPECT_EQ(outputs.right(cvu::toitem(reinterpret_cast<cvu::cv*>(&notaunit))), cvu::cudlr::end);
    EXPECT_EQ(outputs.left(cvu::toitem(reinterpret_cast<cvu::cv*>(&notaunit))), cvu::cudlr::end);
    // A unit of another type is a place in the list: right finds the next
    // output sheet after it.
    EXPECT_EQ(outputs.right(cvu::toitem(m.q2)), cvu::toitem(m.o2));
    EXPECT_EQ(outputs.left(cvu::toitem(m.q2)), cvu::toitem(m.o3));
    EXPECT_EQ(outputs.right(cvu::toitem(&outside)), cvu::toitem(m.o3)) << "the newest unit heads the list";
}

TEST(Walker, DestroyingWalkTakesTheNextItemFirst) {
    mixed m;
    cvu::cudlr w(cvu::koutputlist);
    int destroyed = 0;
    for (std::intptr_t i = w.down(cvu::cudlr::end); w.isvalid(i);) {
        const std::intptr_t next = w.right(i);
        EXPECT_EQ(cvu::tocv(i)->release(), 0);
        ++destroyed;
        i = next;
    }
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(walkright(w).empty()) << "only query dialogs and worksheets are left";
    EXPECT_EQ(walkright(cvu::cudlr()), (units{m.n, m.q2, m.w1, m.q1}));
}

// What the service's visitor saw; it destroys every unit it is given.
struct seen {
    std::vector<std::string> kinds;
    int stopafter = -1;
};

int destroyunit(void* data, cvu::cv* unit, const char* kind) {
    auto* s = static_cast<seen*>(data);
    s->kinds.push_back(kind);
    unit->release();
    return static_cast<int>(s->kinds.size()) == s->stopafter ? 1 : 0;
}

TEST(Walker, OutputServiceWalksRealUnits) {
    mixed m;
    seen s;
    EXPECT_EQ(svc::output().walkunits("outdu", destroyunit, &s), 3);
    EXPECT_EQ(s.kinds, (std::vector<std::string>{"Index Sheet", "Chart", "Company Sheet"}));
    EXPECT_TRUE(walkright(cvu::cudlr("outdu")).empty());
    seen one;
    one.stopafter = 1;
    EXPECT_EQ(svc::output().walkunits("qddu", destroyunit, &one), 1);
    EXPECT_EQ(one.kinds, (std::vector<std::string>{"Associates"}));
    EXPECT_EQ(walkright(cvu::cudlr("qddu")), (units{m.q1}));
    EXPECT_EQ(svc::output().walkunits("qddu", nullptr, nullptr), -1);
    EXPECT_EQ(svc::output().walkunits("nolist", destroyunit, &s), 0);
}

}  // namespace
