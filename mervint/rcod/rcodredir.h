#pragma once
// crcod::crcodredir (report code redirector): a command target that owns no
// table of its own and hands the operations it receives on to up to 19
// other targets, so that one stream of report code drives several targets.
// The targets are not owned: the caller keeps each alive while the
// redirector may reach it. Its own origin, home and counts stay those of a
// fresh target, so "setorig" and "sethome" given to it answer -1.
#include "rcod/rcodbase.h"

class crcod::crcodredir : public crcod::crcodbase {
public:
    static constexpr int kCapacity = 20;  // places; one fewer targets are held

    crcodredir() noexcept = default;

    // Appends a target; -1 for null or when 19 are held (the list stays).
    int addtarget(crcodbase* target) noexcept;
    int targetcount() const noexcept { return count_; }

    // Each visits the targets first to last. begin, end, setrowcount and
    // setcolcount answer 0; getrowcount, getcolcount and exec answer the
    // last target's answer, 0 without targets (exec then leaves result
    // alone). setorig, sethome, setst and dispatch are the base's.
    int begin() override;
    int end() override;
    int getrowcount() override;
    int getcolcount() override;
    int setrowcount(int n) override;
    int setcolcount(int n) override;
    int exec(int& result, const char* line) override;

private:
    crcodbase* targets_[kCapacity] = {};
    int count_ = 0;
};
