// SnapshotPool: hands copies of a simulation's state from the thread that steps it to the UI thread,
// each copy taken at one step boundary, without a lock and without either side waiting.
//
// A fixed set of slots, each a State sized once from a prototype. One producer at a time (the
// worker while it runs, the UI thread while it does not; thread start and join hand the role
// over) copies the state into a free slot and makes it the latest; the UI thread takes the latest
// as a shared handle. A taken slot comes back to the producer only once the last handle to it is
// released, so a snapshot held by any pin is never rewritten. When every slot is held, the
// producer skips that publication and tries again at a later step: it never allocates and never
// waits.
//
//   auto pool = SnapshotPool<State>::create(prototype);
//   // worker, each step (slot is null unless the UI asked and a slot is free):
//   pool->stepAndPublishIfRequested([&](State* slot) { step(); if (slot) copyStateInto(*slot); });
//   // UI thread, once per frame:
//   if (auto newest = pool->take()) shown = newest;
//   pool->request();
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

template <class State>
class SnapshotPool : public std::enable_shared_from_this<SnapshotPool<State>> {
 public:
  // Slots beyond what the UI holds at once: the one on the output pins and the drawable, the one
  // published but not yet taken, and the one being written.
  static constexpr int defaultSlotCount = 4;

  static std::shared_ptr<SnapshotPool> create(const State& prototype, int slotCount = defaultSlotCount) {
    return std::shared_ptr<SnapshotPool>(new SnapshotPool(prototype, slotCount));
  }
  SnapshotPool(const SnapshotPool&) = delete;
  SnapshotPool& operator=(const SnapshotPool&) = delete;

  // UI thread: asks the producer for a snapshot at its next step boundary.
  void request() { requested.store(true, std::memory_order_release); }

  // Producer: fill(State&) writes the current state into a free slot, which becomes the latest.
  // False, with nothing written, when every slot is held.
  template <class Fill>
  bool publish(Fill&& fill) {
    const int slot = acquire();
    if (slot < 0) {
      return false;
    }
    fill(*slots[slot]);
    commit(slot);
    return true;
  }

  // Producer: runs step(State* slot) once. When the UI has asked since the last publication and a
  // slot is free, the step receives that slot to write the state it ends with (a model can write it
  // while it computes it, instead of copying afterwards), and the slot is published after it;
  // otherwise it receives null, and a request that met a full pool stays for the next step. A step
  // may return a bool: false means its slot holds nothing to show, which then goes back unpublished
  // and the request stays. Costs one relaxed load when not asked. Says whether it published.
  template <class Step>
  bool stepAndPublishIfRequested(Step&& step) {
    if (!requested.load(std::memory_order_relaxed) || !requested.exchange(false, std::memory_order_acquire)) {
      step(static_cast<State*>(nullptr));
      return false;
    }
    const int slot = acquire();
    if (slot < 0) {
      requested.store(true, std::memory_order_relaxed);  // every slot held: try at the next step
      step(static_cast<State*>(nullptr));
      return false;
    }
    if (!filled(step, slots[slot].get())) {
      freeSlots |= bit(slot);
      requested.store(true, std::memory_order_relaxed);
      return false;
    }
    commit(slot);
    return true;
  }

  // UI thread: the latest snapshot not yet taken, or null. The handle keeps the pool alive; the
  // slot returns to the producer when the last copy of the handle is released.
  std::shared_ptr<const State> take() {
    const int slot = latest.exchange(-1, std::memory_order_acq_rel);
    if (slot < 0) {
      return nullptr;
    }
    return std::shared_ptr<const State>(slots[slot].get(), Release{this->shared_from_this(), slot});
  }

 private:
  struct Release {
    std::shared_ptr<SnapshotPool> pool;
    int slot;
    void operator()(const State*) const { pool->returned.fetch_or(bit(slot), std::memory_order_release); }
  };

  SnapshotPool(const State& prototype, int slotCount) {
    if (slotCount < 2 || slotCount > 32) {
      throw std::invalid_argument("A snapshot pool holds 2 to 32 slots.");
    }
    for (int i = 0; i < slotCount; ++i) {
      slots.push_back(std::make_unique<State>(prototype));
    }
    freeSlots = slotCount == 32 ? ~std::uint32_t(0) : (bit(slotCount) - 1);
  }

  static std::uint32_t bit(int slot) { return std::uint32_t(1) << slot; }

  // Runs a step given a slot; whether the slot now holds a state to publish.
  template <class Step>
  static bool filled(Step& step, State* slot) {
    if constexpr (std::is_void_v<std::invoke_result_t<Step&, State*>>) {
      step(slot);
      return true;
    } else {
      return step(slot);
    }
  }

  // Producer: a free slot taken out of the free set, or -1 when every slot is held.
  int acquire() {
    freeSlots |= returned.exchange(0, std::memory_order_acquire);
    if (freeSlots == 0) {
      return -1;
    }
    const int slot = std::countr_zero(freeSlots);
    freeSlots &= ~bit(slot);
    return slot;
  }
  // Producer: the written slot becomes the latest; a latest that was never taken is free again.
  void commit(int slot) {
    const int previous = latest.exchange(slot, std::memory_order_acq_rel);
    if (previous >= 0) {
      freeSlots |= bit(previous);
    }
  }

  std::vector<std::unique_ptr<State>> slots;  // fixed after construction
  std::uint32_t freeSlots = 0;                // producer only
  std::atomic<std::uint32_t> returned{0};     // released by the UI, not yet collected by the producer
  std::atomic<int> latest{-1};                // published and not taken, or -1
  std::atomic<bool> requested{false};
};
