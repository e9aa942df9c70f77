// The sheet of the formula engine: cells, the dependency index and the
// incremental recalculation.
#include <algorithm>

#include "grid/formula/gxformula_impl.h"

namespace gxf {

namespace {

// Row 1023 falls in block 0 and row 1024 in block 1. registerdeps, unregisterdeps and touched must
// shift by the same amount, or a lookup goes to a bucket the range was never put in.
constexpr int kBlockShift = 10;          // rows per bucket: 1024
constexpr long long kMaxBuckets = 1024;  // a range over more is kept apart

// The column fills the upper 32 bits and the block the lower, so column 3 with block 2 gives
// 0x300000002. Casting through 32 bits unsigned keeps a negative block from spreading its sign
// over the column.
std::uint64_t bucketkey(int col, int block) noexcept {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(col)) << 32) |
           static_cast<std::uint32_t>(block);
}

// Removes one x from v (order not kept); false when v holds none.
bool eraseone(std::vector<int>& v, int x) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] == x) {
            // The last element fills the hole, so nothing has to be shifted down; when the match
            // is itself the last, it is just written over itself.
            v[i] = v.back();
            v.pop_back();
            return true;
        }
    return false;
}

// cellvalue answers by reference, so an absent cell needs an object that outlives the call.
const Value kEmpty;

}  // namespace

// Gives the stored result as it stands and computes nothing: a dirty formula would give its old
// result. Callers see to the order, value by running recalc first and visit by finishing the
// precedents before the formula that reads them.
const Value& Engine::Impl::cellvalue(int row, int col) const {
    const Cell* c = cells.find(row, col);
    if (!c) return kEmpty;
    return c->fid >= 0 ? fs[c->fid].result : c->v;
}

// Takes a freed slot before growing fs, so ids are reused. The program has to be compiled before
// registerdeps can walk its references. The formula is not yet marked dirty; put does that once
// the cell holds the id.
int Engine::Impl::newformula(int row, int col, const std::string& text) {
    int fid;
    if (!freefs.empty()) {
        fid = freefs.back();
        freefs.pop_back();
    } else {
        fid = static_cast<int>(fs.size());
        fs.emplace_back();
    }
    Formula& f = fs[fid];
    f = Formula{};
    f.alive = true;
    f.row = row;
    f.col = col;
    compile(text, f.prog);
    ++nformulas;
    registerdeps(fid);
    return fid;
}

// The references must be unregistered before the reset wipes the program they are read from. The
// id may still stand in the dirty list afterwards, which is why recalc tests the slot before
// visiting it.
void Engine::Impl::freeformula(int fid) {
    unregisterdeps(fid);
    fs[fid] = Formula{};
    freefs.push_back(fid);
    --nformulas;
}

// Builds the way back from a cell to the formulas that read it: single references by exact cell,
// ranges by column and block of rows, and very large ranges in one plain list.
void Engine::Impl::registerdeps(int fid) {
    Formula& f = fs[fid];
    eachsingle(f, [&](int r, int c) {
        // Room is made before the insertion that would pass the load limit: with 1000 keys at the
        // limit, space for 4064 is asked for.
        if (singles.size() + 1 > singles.bucket_count() * singles.max_load_factor())
            singles.reserve(singles.size() * 4 + 64);  // fourfold, as the cells grow
        singles[cellkey(r, c)].push_back(fid);
        if (static_cast<size_t>(c) >= singlecols.size()) singlecols.resize(static_cast<size_t>(c) + 1);
        // Counts the ids held for this column, so touched can skip the hash lookup in columns that
        // no single reference names.
        ++singlecols[c];
    });
    eachrange(f, [&](const Rect& rc) {
        int e;
        if (!freeentries.empty()) {
            e = freeentries.back();
            freeentries.pop_back();
        } else {
            e = static_cast<int>(entries.size());
            entries.emplace_back();
        }
        // The buckets and the wide list hold the index of this entry, not a copy, so an entry must
        // keep its place for as long as it is registered.
        entries[e] = {rc, fid};
        const int b1 = rc.r1 >> kBlockShift, b2 = rc.r2 >> kBlockShift;
        // Rows 1 to 3000 in columns 2 to 4 cover blocks 0 to 2 in three columns, so n is 9. The
        // arithmetic is done in long long because a range over a whole sheet could overflow an
        // int.
        const long long n = (static_cast<long long>(b2) - b1 + 1) * (rc.c2 - rc.c1 + 1LL);
        if (n > kMaxBuckets) {
            wide.push_back(e);
            return;
        }
        for (int c = rc.c1; c <= rc.c2; ++c)
            for (int b = b1; b <= b2; ++b) buckets[bucketkey(c, b)].push_back(e);
    });
}

// Undoes registerdeps by walking the same references again, so the program must be unchanged since
// it was registered. Lists that run empty are erased along with their keys.
void Engine::Impl::unregisterdeps(int fid) {
    Formula& f = fs[fid];
    eachsingle(f, [&](int r, int c) {
        const auto it = singles.find(cellkey(r, c));
        if (it == singles.end()) return;
        // The count falls only when an id was really taken out, which keeps it equal to the ids
        // still listed for the column.
        if (eraseone(it->second, fid)) --singlecols[c];
        if (it->second.empty()) singles.erase(it);
    });
    // A range's entry is the one of this formula with the same corners (two
    // equal ranges of one formula have two entries, either will do).
    eachrange(f, [&](const Rect& rc) {
        const auto mine = [&](int e) {
            const Entry& x = entries[e];
            return x.fid == fid && x.rc.r1 == rc.r1 && x.rc.c1 == rc.c1 && x.rc.r2 == rc.r2 &&
                   x.rc.c2 == rc.c2;
        };
        const int b1 = rc.r1 >> kBlockShift, b2 = rc.r2 >> kBlockShift;
        // This must choose between wide and buckets exactly as registerdeps did; with a different
        // limit the entry would be sought in the wrong place and stay behind.
        const long long n = (static_cast<long long>(b2) - b1 + 1) * (rc.c2 - rc.c1 + 1LL);
        int e = -1;
        if (n > kMaxBuckets) {
            const auto it = std::find_if(wide.begin(), wide.end(), mine);
            if (it == wide.end()) return;
            e = *it;
            *it = wide.back();
            wide.pop_back();
        } else {
            // The entry was put in each bucket its range covers, so the first bucket is enough to
            // find its index; the loop below then takes it out of them all.
            const auto first = buckets.find(bucketkey(rc.c1, b1));
            if (first == buckets.end()) return;
            const auto it = std::find_if(first->second.begin(), first->second.end(), mine);
            if (it == first->second.end()) return;
            e = *it;
            for (int c = rc.c1; c <= rc.c2; ++c)
                for (int b = b1; b <= b2; ++b) {
                    const auto bi = buckets.find(bucketkey(c, b));
                    if (bi == buckets.end()) continue;
                    eraseone(bi->second, e);
                    if (bi->second.empty()) buckets.erase(bi);
                }
        }
        entries[e] = {};
        freeentries.push_back(e);
    });
}

// A formula that is already dirty needs no second walk, since its dependents were marked along
// with it. The state is set before touched runs, so a cycle leading back here stops.
void Engine::Impl::markdirty(int fid) {
    Formula& f = fs[fid];
    if (f.state == Formula::dirty) return;
    f.state = Formula::dirty;
    f.incycle = false;
    dirty.push_back(fid);
    touched(f.row, f.col);
}

// Marks every formula that depends on the cell, directly or through others.
void Engine::Impl::touched(int row, int col) {
    // The work list is a member, to keep its storage, so touched must not be entered again while
    // it runs. That is why dirtyone adds to the list instead of calling markdirty.
    std::vector<std::pair<int, int>>& todo = todo_;
    todo.clear();
    todo.emplace_back(row, col);
    const auto dirtyone = [&](int fid) {
        Formula& f = fs[fid];
        // A formula goes on the list once at most, so the walk ends even when formulas refer to
        // each other in a circle.
        if (f.state == Formula::dirty) return;
        f.state = Formula::dirty;
        f.incycle = false;
        dirty.push_back(fid);
        todo.emplace_back(f.row, f.col);
    };
    while (!todo.empty()) {
        const auto [r, c] = todo.back();
        todo.pop_back();
        if (static_cast<size_t>(c) < singlecols.size() && singlecols[c] > 0)
            if (const auto it = singles.find(cellkey(r, c)); it != singles.end())
                for (int fid : it->second) dirtyone(fid);
        // A bucket spans 1024 rows, so a hit still has to be checked against the rectangle: a
        // range over rows 1 to 5 is also found when row 900 changes.
        if (const auto it = buckets.find(bucketkey(c, r >> kBlockShift)); it != buckets.end())
            for (int e : it->second)
                if (entries[e].rc.contains(r, c)) dirtyone(entries[e].fid);
        for (int e : wide)
            if (entries[e].rc.contains(r, c)) dirtyone(entries[e].fid);
    }
}

void Engine::Impl::put(int row, int col, Cell cell, bool formula) {
    Cell& c = cells.get(row, col);  // one lookup: a formula already there goes first
    if (c.fid >= 0) freeformula(c.fid);
    c = std::move(cell);
    // Whatever id came with the new cell or belonged to the old formula is dropped here; a stale
    // one would make cellvalue read a freed slot.
    c.fid = -1;
    if (formula) {
        c.fid = newformula(row, col, c.entered);
        // markdirty also goes on to the dependents. A plain value has no formula to mark, so the
        // other branch calls touched directly.
        markdirty(c.fid);
    } else {
        touched(row, col);
    }
}

void Engine::Impl::drop(int row, int col) {
    const Cell* c = cells.find(row, col);
    if (!c) return;
    // The id is read through c, so this has to come before the erase. touched works from the index
    // alone and can run after the cell is gone; the dependents then read it as empty.
    if (c->fid >= 0) freeformula(c->fid);
    cells.erase(row, col);
    touched(row, col);
}

// Computes one dirty formula after the dirty formulas it reads, without
// recursion: an explicit stack of frames, each with its pending
// precedents. A precedent met again while it is being computed closes a
// cycle: every formula on the stack from it up is in the cycle.
void Engine::Impl::visit(int start) {
    // The frames stay between calls with their lists' room: a load visits
    // every formula once, and allocating a stack for each would cost more
    // than most evaluations.
    std::vector<Frame>& stack = frames_;
    // The height in use, which differs from stack.size() because frames of earlier calls are kept.
    size_t depth = 0;
    if (stackpos.size() < fs.size()) stackpos.resize(fs.size());
    const auto open = [&](int fid) {
        if (depth == stack.size()) stack.emplace_back();
        Frame& fr = stack[depth];
        fr.fid = fid;
        fr.pending.clear();
        fr.next = 0;
        fr.circ = false;
        const Formula& f = fs[fid];
        // A clean precedent needs no descent and at most passes on a circular error. Others wait
        // in pending, even one being visited, because the loop below has to meet it to recognise
        // the cycle.
        const auto consider = [&](int p) {
            const Formula& g = fs[p];
            if (g.state != Formula::clean)
                fr.pending.push_back(p);
            else if (g.result.kind == Value::error && g.result.err == Err::circ)
                fr.circ = true;
        };
        eachsingle(f, [&](int r, int c) {
            const Cell* cell = cells.find(r, c);
            if (cell && cell->fid >= 0) consider(cell->fid);
        });
        eachrange(f, [&](const Rect& rc) {
            eachcell(rc, [&](int, int, const Cell& cell) {
                if (cell.fid >= 0) consider(cell.fid);
            });
        });
        fs[fid].state = Formula::visiting;
        stackpos[fid] = static_cast<int>(depth);
        ++depth;
    };
    open(start);
    while (depth > 0) {
        Frame& fr = stack[depth - 1];
        bool descended = false;
        while (fr.next < fr.pending.size()) {
            const int p = fr.pending[fr.next];
            Formula& g = fs[p];
            if (g.state == Formula::dirty) {
                // open may grow the stack and move the frames, so fr must not be used after it;
                // the outer loop fetches it anew. next is not advanced, so p is looked at again
                // once clean and its circular error is noticed.
                open(p);
                descended = true;
                break;
            }
            if (g.state == Formula::visiting) {
                // If A reads B, B reads C and C reads B, the positions are 0, 1 and 2. C meets B
                // at position 1, so B and C are marked and A is not; A gets the error later
                // through circ.
                for (size_t i = stackpos[p]; i < depth; ++i) fs[stack[i].fid].incycle = true;
            } else if (g.result.kind == Value::error && g.result.err == Err::circ) {
                fr.circ = true;
            }
            ++fr.next;
        }
        if (descended) continue;
        Frame& done = stack[depth - 1];
        Formula& f = fs[done.fid];
        // A circular precedent gives the error without evaluating, so it spreads even through
        // COUNT, which passes over other errors, or an IF that would not choose that cell.
        f.result = f.incycle || done.circ ? Value::oferr(Err::circ) : evaluate(f);
        f.state = Formula::clean;
        --depth;
    }
    // A deep chain does not keep its frames.
    constexpr size_t kKeep = 64;
    if (stack.size() > kKeep) stack.resize(kKeep);
}

void Engine::Impl::recalc() {
    while (!dirty.empty()) {
        // The list is swapped out so that ids added meanwhile go to a fresh one, which the outer
        // loop picks up. visit computes dirty precedents on the way, so ids later in the list may
        // already be clean and are skipped.
        std::vector<int> list;
        list.swap(dirty);
        for (int fid : list)
            if (fs[fid].alive && fs[fid].state == Formula::dirty) visit(fid);
    }
}

// Formula ids stay as they are; only the index is thrown away and built again from the living
// formulas. As all of them become dirty, no walk through the dependents is needed.
void Engine::Impl::rebuild() {
    singles.clear();
    singlecols.clear();
    buckets.clear();
    entries.clear();
    freeentries.clear();
    wide.clear();
    dirty.clear();
    for (size_t i = 0; i < fs.size(); ++i) {
        Formula& f = fs[i];
        if (!f.alive) continue;
        registerdeps(static_cast<int>(i));
        f.state = Formula::dirty;
        f.incycle = false;
        dirty.push_back(static_cast<int>(i));
    }
}

// ---- the cells

Cell& CellStore::get(int row, int col) {
    // The table grows fourfold at a time: each growth walks every cell.
    // Its entries come from the store's pool, so the walk is in order.
    auto& cells = d_->cells;
    if (cells.size() + 1 > cells.bucket_count() * cells.max_load_factor())
        cells.reserve(cells.size() * 4 + 64);
    // An existing cell is returned untouched. The column count and row lists change only for a new
    // one, so a row is listed once.
    const auto [it, made] = cells.try_emplace(cellkey(row, col));
    if (made) {
        auto& n = d_->colcells;
        if (static_cast<size_t>(col) >= n.size()) n.resize(static_cast<size_t>(col) + 1);
        ++n[static_cast<size_t>(col)];
        std::vector<int>& rows = d_->cols[col][row >> 10];
        // Filling a column downwards just appends. Otherwise the row is put in its sorted place: 7
        // goes before 9 in a list of 2, 5, 9.
        if (rows.empty() || rows.back() < row)
            rows.push_back(row);
        else
            rows.insert(std::lower_bound(rows.begin(), rows.end(), row), row);
    }
    return it->second;
}

void CellStore::erase(int row, int col) {
    if (d_->cells.erase(cellkey(row, col)) == 0) return;
    --d_->colcells[static_cast<size_t>(col)];
    auto& cols = d_->cols;
    // The cell existed, so get has listed its row, and the lookups from here on need no test for a
    // miss.
    const auto ci = cols.find(col);
    const auto bi = ci->second.find(row >> 10);
    std::vector<int>& rows = bi->second;
    rows.erase(std::lower_bound(rows.begin(), rows.end(), row));
    if (rows.empty()) {
        ci->second.erase(bi);
        if (ci->second.empty()) cols.erase(ci);
    }
}

// ---- the engine's calls

Engine::Engine() : d_(std::make_unique<Impl>()) {}
Engine::~Engine() = default;

void Engine::settyped(int row, int col, const std::string& text) {
    if (row < 1 || col < 1) return;
    // Typing nothing removes the cell instead of storing an empty text.
    if (text.empty()) {
        clear(row, col);
        return;
    }
    Cell c;
    c.entered = text;
    double x = 0;
    // The value is left empty on purpose: a formula's result is kept in its Formula, and cellvalue
    // reads it from there.
    if (text[0] == '=') {
    } else if (text[0] == '\'') {
        // The quote is cut from the value but kept in entered, so '007 has the text 007 and still
        // shows its quote when edited.
        c.v = Value::oftext(text.substr(1));
    } else if (wholenumber(text.c_str(), &x)) {
        c.v = Value::ofnum(x);
    } else {
        c.v = Value::oftext(text);
    }
    d_->put(row, col, std::move(c), text[0] == '=');
}

void Engine::setnumber(int row, int col, double v) {
    if (row < 1 || col < 1) return;
    Cell c;
    c.entered = numtext(v);
    c.v = Value::ofnum(v);
    d_->put(row, col, std::move(c), false);
}

void Engine::settext(int row, int col, const std::string& text) {
    if (row < 1 || col < 1) return;
    Cell c;
    c.entered = text;
    c.v = Value::oftext(text);
    d_->put(row, col, std::move(c), false);  // never a formula, even with "=" first
}

void Engine::clear(int row, int col) { d_->drop(row, col); }

std::string Engine::entered(int row, int col) const {
    const Cell* c = d_->cells.find(row, col);
    return c ? c->entered : std::string();
}

bool Engine::isformula(int row, int col) const {
    const Cell* c = d_->cells.find(row, col);
    return c && c->fid >= 0;
}

// Brings all dirty formulas of the sheet up to date, not just this one, and returns a copy that
// later changes cannot disturb.
Value Engine::value(int row, int col) {
    d_->recalc();
    return d_->cellvalue(row, col);
}

std::string Engine::computed(int row, int col) {
    const Value v = value(row, col);
    switch (v.kind) {
    case Value::number: return numtext(v.num);
    case Value::text: return v.str;
    case Value::error: return errtext(v.err);
    default: return {};
    }
}

// Formulas answered with the circular error are not counted, as visit never calls evaluate for
// them.
std::int64_t Engine::evaluations() const noexcept { return d_->evals; }
int Engine::formulas() const noexcept { return d_->nformulas; }

}  // namespace gxf
