// crcod::crcodredir: passing operations on to the targets.
#include "rcod/rcodredir.h"

// Fans each operation out to the held targets in the order they were added, one loop per
// operation. addtarget stops one short of kCapacity, so the last place stays null. The setters,
// begin and end drop what the targets answer, while the getters overwrite r each round: targets
// with 5 and 8 rows give 8.
int crcod::crcodredir::addtarget(crcodbase* target) noexcept {
    if (!target || count_ >= kCapacity - 1) return -1;
    targets_[count_++] = target;
    return 0;
}

int crcod::crcodredir::begin() {
    for (int i = 0; i < count_; ++i)
        if (targets_[i]) targets_[i]->begin();
    return 0;
}

int crcod::crcodredir::end() {
    for (int i = 0; i < count_; ++i)
        if (targets_[i]) targets_[i]->end();
    return 0;
}

int crcod::crcodredir::getrowcount() {
    int r = 0;
    for (int i = 0; i < count_; ++i)
        if (targets_[i]) r = targets_[i]->getrowcount();
    return r;
}

int crcod::crcodredir::getcolcount() {
    int r = 0;
    for (int i = 0; i < count_; ++i)
        if (targets_[i]) r = targets_[i]->getcolcount();
    return r;
}

int crcod::crcodredir::setrowcount(int n) {
    for (int i = 0; i < count_; ++i)
        if (targets_[i]) targets_[i]->setrowcount(n);
    return 0;
}

int crcod::crcodredir::setcolcount(int n) {
    for (int i = 0; i < count_; ++i)
        if (targets_[i]) targets_[i]->setcolcount(n);
    return 0;
}

// One result is shared by all targets, so a later one may overwrite it; an earlier failure does
// not stop the rest.
int crcod::crcodredir::exec(int& result, const char* line) {
    int r = 0;
    for (int i = 0; i < count_; ++i)
        if (targets_[i]) r = targets_[i]->exec(result, line);
    return r;
}
