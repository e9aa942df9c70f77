/*
 * Builds modal replies and plays a test's script of them. The constructor installs a lambda that
 * compares each request with the entry at next_ and advances only on a match; what does not match
 * goes to strict(), which fails the test and supplies the answer. The destructor reports the first
 * entry left over and puts the base responder back.
 */
#include <gtest/gtest.h>

#include "support/testkit.h"

namespace mxtest {

mx::modal_reply strict(const mx::modal_request& r);
void install_base_responder();

mx::modal_reply answer(int code) {
    mx::modal_reply r;
    r.mode = mx::modal_reply::answer;
    r.code = code;
    return r;
}
mx::modal_reply command(UINT id) {
    mx::modal_reply r;
    r.mode = mx::modal_reply::answer;
    r.command = id;
    return r;
}
mx::modal_reply run(std::function<void(HWND)> drive) {
    mx::modal_reply r;
    r.mode = mx::modal_reply::run;
    r.drive = std::move(drive);
    return r;
}

responder::responder(std::initializer_list<expect> script) : script_(script) {
    mx::set_modal_responder([this](const mx::modal_request& req) -> mx::modal_reply {
        if (next_ < script_.size()) {
            const expect& e = script_[next_];
            bool ok = e.kind == req.kind && (e.template_id < 0 || e.template_id == req.template_id) &&
                      (e.flags < 0 || static_cast<long long>(req.flags) == e.flags) &&
                      req.caption.find(e.caption) != std::string::npos &&
                      req.text.find(e.text) != std::string::npos;
            if (ok) {
                // A request that does not match leaves next_ alone, so the same entry is still
                // awaited afterwards.
                ++next_;
                return e.reply;
            }
        }
        return strict(req);
    });
}

responder::~responder() {
    if (next_ < script_.size())
        ADD_FAILURE() << "expected modal request did not come: " << mx::modal_kind_name(script_[next_].kind)
                      << " \"" << script_[next_].caption << "\"";
    // The installed lambda captures this, so it must be replaced before the object is gone.
    install_base_responder();
}

}  // namespace mxtest
