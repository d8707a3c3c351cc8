#pragma once
// Undo steps pushed next to the setup they undo and run in reverse order.
// One unwinding serves every way out: normal end, exception, signal.
#include <functional>
#include <utility>
#include <vector>

namespace kov {

class RestoreStack {
 public:
  RestoreStack() = default;
  RestoreStack(const RestoreStack&) = delete;
  RestoreStack& operator=(const RestoreStack&) = delete;
  ~RestoreStack() { unwind(); }

  void push(std::function<void()> undo) { steps_.push_back(std::move(undo)); }
  // Runs every undo step, the latest first; an undo that throws does not
  // keep the others from running.
  void unwind() noexcept {
    while (!steps_.empty()) {
      std::function<void()> undo = std::move(steps_.back());
      steps_.pop_back();
      try {
        undo();
      } catch (...) {
      }
    }
  }
  bool empty() const { return steps_.empty(); }

 private:
  std::vector<std::function<void()>> steps_;
};

}  // namespace kov
