#include "platform/path_call_stand_in.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace {

using StandIn = std::function<void(std::string_view)>;

// Never destroyed: a call held by the stand-in may still be waiting on
// another thread while the program ends.
struct StandInSlot {
  std::atomic<bool> set{false};
  std::mutex mutex;
  std::shared_ptr<const StandIn> before;
};

StandInSlot& Slot() {
  static StandInSlot* const slot = new StandInSlot;
  return *slot;
}

}  // namespace

void SetPathCallStandInForTests(StandIn before) {
  StandInSlot& slot = Slot();
  std::lock_guard<std::mutex> lock(slot.mutex);
  slot.before = before ? std::make_shared<const StandIn>(std::move(before)) : nullptr;
  slot.set = slot.before != nullptr;
}

void RunPathCallStandIn(std::string_view path) {
  StandInSlot& slot = Slot();
  if (!slot.set.load(std::memory_order_relaxed)) return;
  std::shared_ptr<const StandIn> before;
  {
    std::lock_guard<std::mutex> lock(slot.mutex);
    before = slot.before;
  }
  // Held outside the lock: a held call must not keep others from the stand-in.
  if (before) (*before)(path);
}
