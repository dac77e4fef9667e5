// A batch on the network shares and cloud folders a desktop mounts through
// FUSE: rclone's mount (a second name answered with EIO, no flagged rename),
// SMB through smbnetfs (no open file renamed or removed), gvfs-fuse (a file
// that another handle opens for reading takes no more writes). Each is played
// by the stand-ins of platform/file_system_ops.h, and a real rclone mount of a
// local folder is made where the machine allows: a result in a new place, in
// place with its backup, 删除原文件 and runs made again, every file right,
// nothing lost, no temporary left.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "batch_tree_runs.h"
#include "platform/file_system_ops.h"
#include "rclone_mount.h"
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

// The real thing: a folder through rclone's mount without its cache, which
// answers a second name with EIO, knows neither the flagged rename nor files
// without a name, waits 5 s on a file being written before it lets another
// handle open it, and writes a file removed while open back when it is
// closed. Each mode on a folder of its own; nothing of the writer's is left
// in the folder behind the mount either.
TEST(RcloneMountOfAFolder, EveryModeConvertsEveryTextAndARunMadeAgainAddsNothing) {
  qzu_test::TempDir dir;
  qzu_test::RcloneMount mount(dir.path());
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
