// Typed ids of the node-editor canvas: nodes, pins and links, and the kind of a pin.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>

namespace norvale::node_editor {

// An id the caller chooses (0 means "none"). Typed so a pin id cannot be passed where a node id is
// expected; built implicitly from the integers the caller keeps.
template <class Tag>
class Id {
 public:
  constexpr Id() = default;
  constexpr Id(std::uint64_t value) : value_(value) {}  // NOLINT: implicit by design
  constexpr std::uint64_t get() const { return value_; }
  constexpr explicit operator bool() const { return value_ != 0; }
  friend constexpr auto operator<=>(Id, Id) = default;

 private:
  std::uint64_t value_ = 0;
};

using NodeId = Id<struct NodeTag>;
using PinId = Id<struct PinTag>;
using LinkId = Id<struct LinkTag>;

enum class PinKind { Input = 0, Output = 1 };

}  // namespace norvale::node_editor

template <class Tag>
struct std::hash<norvale::node_editor::Id<Tag>> {
  std::size_t operator()(norvale::node_editor::Id<Tag> id) const noexcept {
    return std::hash<std::uint64_t>{}(id.get());
  }
};
