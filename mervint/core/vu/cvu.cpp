#include "core/vu/cvu.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace cvu {
namespace {

constexpr const char* kLists[] = {kquerylist, koutputlist, kworksheetlist};
constexpr int kListCount = static_cast<int>(sizeof kLists / sizeof kLists[0]);

int listindex(const char* name) noexcept {
    if (!name || !*name) return -1;
    for (int i = 0; i < kListCount; ++i)
        if (std::strcmp(kLists[i], name) == 0) return i;
    return -1;
}

std::vector<cv*>& members(int which) {
    static std::vector<cv*> lists[kListCount];
    return lists[which];
}

}  // namespace

cv::cv(const char* list) noexcept : list_("") {
    int which = listindex(list);
    if (which < 0) return;
    try {
        members(which).push_back(this);
        list_ = kLists[which];
    } catch (...) {
        list_ = "";
    }
}

cv::~cv() {
    int which = listindex(list_);
    if (which < 0) return;
    auto& v = members(which);
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

int cv::getcwnd(CWnd** out) noexcept {
    if (out) *out = nullptr;
    return -1;
}

int cv::gethwnd(HWND* out) noexcept {
    if (out) *out = nullptr;
    return -1;
}

int cv::activate(int) noexcept { return -1; }

int cv::exec(const char*, const long long*, int) noexcept { return -1; }

int cmd(cv* unit, const char* verb, std::initializer_list<long long> args) noexcept {
    if (!unit || !verb) return -1;
    return unit->exec(verb, args.begin(), static_cast<int>(args.size()));
}

cudlr::cudlr(const char* list) noexcept : which_(listindex(list)) {}

cudlr::~cudlr() = default;

int cudlr::count() const noexcept { return which_ < 0 ? 0 : static_cast<int>(members(which_).size()); }

std::intptr_t cudlr::first() const noexcept {
    if (count() == 0) return end;
    return reinterpret_cast<std::intptr_t>(members(which_).front());
}

std::intptr_t cudlr::upof(std::intptr_t) const noexcept { return end; }

std::intptr_t cudlr::downof(std::intptr_t) const noexcept { return end; }

std::intptr_t cudlr::leftof(std::intptr_t item) const noexcept {
    if (which_ < 0) return end;
    const auto& v = members(which_);
    auto it = std::find(v.begin(), v.end(), tocv(item));
    return it == v.end() || it == v.begin() ? end : reinterpret_cast<std::intptr_t>(*(it - 1));
}

std::intptr_t cudlr::rightof(std::intptr_t item) const noexcept {
    if (which_ < 0) return end;
    const auto& v = members(which_);
    auto it = std::find(v.begin(), v.end(), tocv(item));
    if (it == v.end() || it + 1 == v.end()) return end;
    return reinterpret_cast<std::intptr_t>(*(it + 1));
}

}  // namespace cvu
