#pragma once
// HeldFileSystem: a file system mounted at a folder that stops answering (a
// share whose server has gone away, a FUSE mount whose process is stopped),
// played through the stand-in of platform/path_call_stand_in.h: every call
// there that looks at the folder or at anything in it is held until the
// test lets it go, or until `longest` has passed since it was made, so that
// no test hangs for ever. Let go and set back when it goes. For test programs
// that link platform/.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/path_call_stand_in.h"

namespace qzu_test {

class HeldFileSystem {
 public:
  explicit HeldFileSystem(const std::string& folder, std::chrono::seconds longest = std::chrono::seconds(60))
      : m_gate(std::make_shared<Gate>()) {
    m_gate->folder = folder;
    while (m_gate->folder.size() > 1 && m_gate->folder.back() == '/') m_gate->folder.pop_back();
    m_gate->until = std::chrono::steady_clock::now() + longest;
    SetPathCallStandInForTests([gate = m_gate](std::string_view path) { gate->Hold(path); });
  }
  ~HeldFileSystem() {
    LetGo();
    SetPathCallStandInForTests(nullptr);
  }
  HeldFileSystem(const HeldFileSystem&) = delete;
  HeldFileSystem& operator=(const HeldFileSystem&) = delete;

  // The held calls go on, and every later one goes through at once.
  void LetGo() {
    {
      std::lock_guard<std::mutex> lock(m_gate->mutex);
      m_gate->open = true;
    }
    m_gate->changed.notify_all();
  }
  // How many calls were held so far, and how many of them have gone on.
  int Held() const {
    std::lock_guard<std::mutex> lock(m_gate->mutex);
    return m_gate->held;
  }
  int GoneOn() const {
    std::lock_guard<std::mutex> lock(m_gate->mutex);
    return m_gate->goneOn;
  }

 private:
  // Shared with the calls it holds, which may outlive the test's object.
  struct Gate {
    std::string folder;
    std::chrono::steady_clock::time_point until;
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    int held = 0;
    int goneOn = 0;

    void Hold(std::string_view path) {
      const bool inside =
          path.substr(0, folder.size()) == folder && (path.size() == folder.size() || path[folder.size()] == '/');
      if (!inside) return;
      std::unique_lock<std::mutex> lock(mutex);
      if (open) return;
      ++held;
      changed.wait_until(lock, until, [this] { return open; });
      ++goneOn;
    }
  };

  std::shared_ptr<Gate> m_gate;
};

}  // namespace qzu_test
