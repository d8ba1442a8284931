/*
 * Keeps a plain pointer to the registered match, without owning it; the destructor clears it so
 * that it cannot dangle.
 */
#include "shooting/MatchHooks.h"

namespace rr {

MatchHooks* MatchHooks::current_ = nullptr;

MatchHooks::~MatchHooks() {
    ClearCurrent(this);
}

MatchHooks* MatchHooks::Current() {
    return current_;
}

void MatchHooks::SetCurrent(MatchHooks* hooks) {
    current_ = hooks;
}

void MatchHooks::ClearCurrent(const MatchHooks* hooks) {
    if (current_ == hooks) current_ = nullptr;
}

}  // namespace rr
