// A batch on the network shares and cloud folders a desktop mounts through
// FUSE: rclone's mount (a second name answered with EIO, no flagged rename),
// SMB through smbnetfs (no open file renamed or removed), gvfs-fuse (a file
// that another handle opens for reading takes no more writes). Each is played
// by the stand-ins of platform/file_system_ops.h, and a real rclone mount of a
// local folder is made where the machine allows: a result in a new place, in
// place with its backup, 删除原文件 and runs made again, every file right,
// nothing lost, no temporary left.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "batch_tree_runs.h"
#include "platform/file_system_ops.h"
#include "program_runs.h"
#include "test_support.h"
#include "textlib/file_write.h"

namespace fs = std::filesystem;

namespace {

// Each share played takes every result, backup and 删除原文件 move by a way it
// knows: each mode converts every text, a run made again adds nothing, and
// no temporary is left.
TEST(NetworkSharesPlayed, EveryModeConvertsEveryTextAndARunMadeAgainAddsNothing) {
  for (const qzu_test::PlayedShareAnswers& share : qzu_test::kPlayedShares) {
    for (const qzu_test::BatchMode& mode : qzu_test::kBatchModes) {
      SCOPED_TRACE(std::string(share.name) + ", " + mode.name);
      qzu_test::PlayedShare played(share);
      qzu_test::TempDir dir;
      EXPECT_EQ(qzu_test::RunBatchTwice(dir.path(), mode), "");
    }
  }
}

// Whether `point` is a mount point: another file system than its folder's.
bool IsMountPoint(const fs::path& point) {
  struct stat at{}, above{};
  return ::stat(point.c_str(), &at) == 0 && ::stat(point.parent_path().c_str(), &above) == 0 &&
         at.st_dev != above.st_dev;
}

// A local folder mounted through rclone's FUSE mount without its file cache
// (--vfs-cache-mode off), as a cloud folder is mounted; unmounted when it
// goes, whatever happened. Every wait is limited in time, so that a mount
// that does not answer cannot hold the suite: rclone is given 30 s to mount,
// the unmount 10 s, after which the mount is detached. Why it could not be
// mounted is in Skip().
class RcloneMount {
 public:
  explicit RcloneMount(const fs::path& base) : m_base(base), m_source(base / "source"), m_point(base / "mnt") {
    m_skip = Mount();
  }
  ~RcloneMount() {
    if (!m_mountTried) return;
    if (qzu_test::RunProgram({"timeout", "10", "fusermount3", "-u", m_point.string()}, m_base).status != 0 &&
        qzu_test::RunProgram({"timeout", "10", "fusermount3", "-u", "-z", m_point.string()}, m_base).status != 0)
      ::umount2(m_point.c_str(), MNT_DETACH);
  }
  RcloneMount(const RcloneMount&) = delete;
  RcloneMount& operator=(const RcloneMount&) = delete;

  bool Mounted() const { return m_skip.empty(); }
  const std::string& Skip() const { return m_skip; }
  // The mounted folder, and the folder it shows.
  const fs::path& Point() const { return m_point; }
  const fs::path& Source() const { return m_source; }

 private:
  std::string Mount() {
    if (::geteuid() != 0) return "not root: the test mounts as root";
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse";
    for (const char* program : {"rclone", "fusermount3", "timeout"})
      if (!qzu_test::OnPath(program)) return std::string(program) + " is not installed (scripts/setup.sh installs it)";
    fs::create_directory(m_source);
    fs::create_directory(m_point);
    m_mountTried = true;
    // --daemon returns once the mount is ready, or failed, within
    // --daemon-wait; timeout ends rclone should it not.
    const qzu_test::Ran mounted = qzu_test::RunProgram(
        {"timeout", "30", "rclone", "mount", ":local:" + m_source.string(), m_point.string(), "--vfs-cache-mode",
         "off", "--daemon", "--daemon-wait", "20s", "--config", "/dev/null"},
        m_base);
    if (mounted.status != 0) return "rclone mount failed: " + mounted.output;
    for (int i = 0; i < 100 && !IsMountPoint(m_point); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!IsMountPoint(m_point)) return "rclone said it mounted, but nothing is mounted";
    return std::string();
  }

  fs::path m_base, m_source, m_point;
  bool m_mountTried = false;
  std::string m_skip;
};

// The real thing: a folder through rclone's mount without its cache, which
// answers a second name with EIO, knows neither the flagged rename nor files
// without a name, waits 5 s on a file being written before it lets another
// handle open it, and writes a file removed while open back when it is
// closed. Each mode on a folder of its own; nothing of the writer's is left
// in the folder behind the mount either.
TEST(RcloneMountOfAFolder, EveryModeConvertsEveryTextAndARunMadeAgainAddsNothing) {
  qzu_test::TempDir dir;
  RcloneMount mount(dir.path());
  if (!mount.Mounted()) GTEST_SKIP() << "no folder can be mounted through rclone here: " << mount.Skip();
  for (const qzu_test::BatchMode& mode : qzu_test::kBatchModes) {
    SCOPED_TRACE(mode.name);
    const fs::path root = mount.Point() / mode.name;
    fs::create_directory(root);
    EXPECT_EQ(qzu_test::RunBatchTwice(root, mode), "");
    EXPECT_EQ(qzu_test::FilesBelow(mount.Source() / mode.name), qzu_test::FilesBelow(root));
  }
}

}  // namespace
