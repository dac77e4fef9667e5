#pragma once
// RcloneMount: a local folder mounted through rclone's FUSE mount, for the
// tests that need a real network-like mount where the machine allows (root,
// /dev/fuse, rclone and fuse3 installed). For test programs of any folder.
#include <dirent.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "program_runs.h"
#include "test_support.h"

namespace qzu_test {

// Whether `point` is a mount point: another file system than its folder's.
inline bool IsMountPoint(const std::filesystem::path& point) {
  struct stat at {
  }, above{};
  return ::stat(point.c_str(), &at) == 0 && ::stat(point.parent_path().c_str(), &above) == 0 &&
         at.st_dev != above.st_dev;
}

// The folder `base`/source mounted at `base`/mnt without rclone's file cache
// (--vfs-cache-mode off), as a cloud folder is mounted; unmounted when it
// goes, whatever happened. Every wait is limited in time, so that a mount
// that does not answer cannot hold the suite: rclone is given 30 s to mount,
// the unmount 10 s, after which the mount is detached. Why it could not be
// mounted is in Skip().
class RcloneMount {
 public:
  explicit RcloneMount(const std::filesystem::path& base)
      : m_base(base), m_source(base / "source"), m_point(base / "mnt") {
    m_skip = Mount();
  }
  ~RcloneMount() {
    if (!m_mountTried) return;
    if (RunProgram({"timeout", "10", "fusermount3", "-u", m_point.string()}, m_base).status != 0 &&
        RunProgram({"timeout", "10", "fusermount3", "-u", "-z", m_point.string()}, m_base).status != 0)
      ::umount2(m_point.c_str(), MNT_DETACH);
  }
  RcloneMount(const RcloneMount&) = delete;
  RcloneMount& operator=(const RcloneMount&) = delete;

  bool Mounted() const { return m_skip.empty(); }
  const std::string& Skip() const { return m_skip; }
  // The mounted folder, and the folder it shows.
  const std::filesystem::path& Point() const { return m_point; }
  const std::filesystem::path& Source() const { return m_source; }

  // The rclone process that serves the mount (the daemon, whose command line
  // names the mount point), or -1.
  pid_t ServerProcess() const {
    DIR* proc = ::opendir("/proc");
    if (!proc) return -1;
    pid_t found = -1;
    while (const dirent* entry = ::readdir(proc)) {
      const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
      if (pid <= 0) continue;
      // The arguments, each ended by a zero byte.
      const std::string command = ReadFileText("/proc/" + std::string(entry->d_name) + "/cmdline");
      const std::string program = command.substr(0, command.find('\0'));
      const bool rclone =
          program == "rclone" || (program.size() > 7 && program.compare(program.size() - 7, 7, "/rclone") == 0);
      if (rclone && command.find('\0' + m_point.string() + '\0') != std::string::npos) {
        found = pid;
        break;
      }
    }
    ::closedir(proc);
    return found;
  }

 private:
  std::string Mount() {
    if (::geteuid() != 0) return "not root: the test mounts as root";
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse";
    for (const char* program : {"rclone", "fusermount3", "timeout"})
      if (!OnPath(program)) return std::string(program) + " is not installed (scripts/setup.sh installs it)";
    std::filesystem::create_directory(m_source);
    std::filesystem::create_directory(m_point);
    m_mountTried = true;
    // --daemon returns once the mount is ready, or failed, within
    // --daemon-wait; timeout ends rclone should it not.
    const Ran mounted =
        RunProgram({"timeout", "30", "rclone", "mount", ":local:" + m_source.string(), m_point.string(),
                    "--vfs-cache-mode", "off", "--daemon", "--daemon-wait", "20s", "--config", "/dev/null"},
                   m_base);
    if (mounted.status != 0) return "rclone mount failed: " + mounted.output;
    for (int i = 0; i < 100 && !IsMountPoint(m_point); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!IsMountPoint(m_point)) return "rclone said it mounted, but nothing is mounted";
    return std::string();
  }

  std::filesystem::path m_base, m_source, m_point;
  bool m_mountTried = false;
  std::string m_skip;
};

}  // namespace qzu_test
