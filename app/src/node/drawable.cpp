#include "node/drawable.h"

#include <atomic>

namespace {

// Meshes are built on loading threads, so identities are drawn atomically.
std::atomic<std::uint64_t> nextIdentity{1};

}  // namespace

IDrawable::IDrawable()
    : identity_(nextIdentity.fetch_add(1, std::memory_order_relaxed)), alive_(std::make_shared<const char>('\0')) {}
