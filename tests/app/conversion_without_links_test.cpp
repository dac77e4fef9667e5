// A batch on the file systems people carry their texts on that lack what the
// others have: no rename that refuses to replace and no hard links (exFAT
// through FUSE), "taken" said of names they do not hold (a full ntfs-3g
// volume), one owner shown for every file (FAT, exFAT, NTFS without a user
// mapping). Each is played by the stand-ins of platform/file_system_ops.h and
// textlib/file_ownership.h, and a real exFAT image is mounted where the
// machine allows: a result in a new place, in place with its backup, 删除原文件
// and runs made again, every file right and nothing lost or added.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/conversion_core.h"
#include "batch_tree_runs.h"
#include "conversion_fakes.h"
#include "platform/file_system_ops.h"
#include "program_runs.h"
#include "test_support.h"
#include "textlib/file_ownership.h"

using namespace rg_Ombrine_app;
using qzu_test::BatchMode;
using qzu_test::FilesBelow;
using qzu_test::kBatchModes;
using qzu_test::OnPath;
using qzu_test::PlayedFileSystem;
using qzu_test::Ran;
using qzu_test::RunBatchTwice;
using qzu_test::RunProgram;
namespace fs = std::filesystem;

namespace {

// A file system that knows neither the flagged rename nor hard links (so
// that no file without a name can be named either) takes every result and
// every backup by a look first and a rename: each mode converts every text,
// and a run made again adds nothing.
TEST(WithoutHardLinks, EveryModeConvertsEveryTextAndARunMadeAgainAddsNothing) {
  for (const BatchMode& mode : kBatchModes) {
    SCOPED_TRACE(mode.name);
    PlayedFileSystem played(false, false);
    qzu_test::TempDir dir;
    EXPECT_EQ(RunBatchTwice(dir.path(), mode), "");
  }
}

// A file system that says "taken" of every backup name, though it holds none
// of them (a full ntfs-3g volume): the backup fails after the first name, by
// a second name, a copy or a move alike, and the original stays where it
// was, named as staying; in place nothing changes at all.
TEST(NamesSaidTakenThatAreFree, TheBackupFailsAtOnceAndTheOriginalStays) {
  const std::string gbk = qzu_test::kChineseInGbk, utf8 = qzu_test::kChineseInUtf8;
  struct Case {
    const char* name;
    bool newLocation, deleteOriginal, flaggedRename, hardLinks;
  };
  const Case cases[] = {
      {"in place, kept as a second name", false, false, true, true},
      {"in place, kept as a copy", false, false, true, false},
      {"删除原文件, moved", true, true, true, true},
      {"删除原文件, moved without the flagged rename or hard links", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayedFileSystem played(c.flaggedRename, c.hardLinks);
    qzu_test::Batch b;
    b.options.outputCharsetIndex = 2;
    b.options.stripBom = true;
    b.options.saveToNewLocation = c.newLocation;
    b.options.deleteOriginal = c.deleteOriginal;
    qzu_test::WriteFileText(b.At("x.txt"), gbk);
    fs::create_directory(b.At("原文件备份"));
    int attempts = 0;
    SetNameRefusedForTests([&attempts](int folder, const char* name) {
      if (std::strncmp(name, ".qzu-write-", 11) == 0) return false;
      const std::string path = qzu_test::PathOfDescriptor(folder), backups = "/原文件备份";
      if (path.size() < backups.size() || path.compare(path.size() - backups.size(), backups.size(), backups) != 0)
        return false;
      ++attempts;
      return true;
    });
    const CWString result = b.Convert(b.At("x.txt"));
    SetNameRefusedForTests(nullptr);
    EXPECT_LE(attempts, 2) << "numbered names tried for a full volume";
    EXPECT_GE(attempts, 1) << "the stand-in was never asked";
    std::map<std::string, std::string> expected{{"x.txt", gbk}};
    if (c.newLocation) {
      EXPECT_EQ(result, CWString(u"1"));
      EXPECT_TRUE(b.core.SourceStayed());
      expected["转换结果/x.txt"] = utf8;
    } else {
      EXPECT_EQ(result, CWString(u"0"));
    }
    EXPECT_EQ(FilesBelow(b.dir.path()), expected);
  }
}

// Hands everything below `root` (itself included) to `owner`, as a file
// system that shows one owner for every file shows it; false where the
// process may not.
bool HandAllTo(const fs::path& root, unsigned owner) {
  bool given = ::lchown(root.c_str(), owner, owner) == 0;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
    given = ::lchown(it->path().c_str(), owner, owner) == 0 && given;
  return given;
}

// Where every file shows one owner that is not the user (played: every file
// is handed to nobody after each step, and the file the owner probe makes
// reads as nobody's), a file at the result's or backup's name counts by its
// bytes: the results and backups of the run before are taken as they are, and
// no copy is added. With the flagged rename and hard links too, as on an NTFS
// partition; without them, as on exFAT.
TEST(OneOwnerForEveryFile, ARunMadeAgainAddsNoCopies) {
  for (const bool links : {true, false}) {
    for (const BatchMode& mode : kBatchModes) {
      SCOPED_TRACE(std::string(mode.name) + (links ? "" : ", without hard links"));
      PlayedFileSystem played(links, links);
      SetOwnerOfNewFilesForTests(qzu_test::kNobody);
      qzu_test::TempDir dir;
      const fs::path root = dir.path() / "stick";
      fs::create_directory(root);
      if (!HandAllTo(root, qzu_test::kNobody)) GTEST_SKIP() << "the process may not give files away";
      EXPECT_EQ(RunBatchTwice(root, mode, [](const fs::path& r) { HandAllTo(r, qzu_test::kNobody); }), "");
    }
  }
}

// A small exFAT image on a loop device, mounted through its FUSE driver with
// `options`; unmounted and detached when it goes, whatever happened. Why it
// could not be mounted is in Skip() then.
class ExfatMount {
 public:
  ExfatMount(const fs::path& base, const std::string& options) : m_point(base / "mnt") {
    m_skip = Mount(base / "exfat.img", options);
    m_mounted = m_skip.empty();
  }
  ~ExfatMount() {
    if (m_mounted && ::umount2(m_point.c_str(), 0) != 0) ::umount2(m_point.c_str(), MNT_DETACH);
    if (!m_loop.empty()) RunProgram({"losetup", "-d", m_loop}, m_point);
  }
  ExfatMount(const ExfatMount&) = delete;
  ExfatMount& operator=(const ExfatMount&) = delete;

  bool Mounted() const { return m_mounted; }
  const std::string& Skip() const { return m_skip; }
  const fs::path& Point() const { return m_point; }

 private:
  // Makes, attaches and mounts the image; why it could not, else empty.
  std::string Mount(const fs::path& image, const std::string& options) {
    if (::geteuid() != 0) return "not root: no loop device or FUSE mount can be made";
    if (::access("/dev/fuse", R_OK | W_OK) != 0) return "no /dev/fuse";
    for (const char* program : {"mkfs.exfat", "mount.exfat-fuse", "losetup"})
      if (!OnPath(program)) return std::string(program) + " is not installed (scripts/setup.sh installs it)";
    qzu_test::WriteFileText(image, "");
    if (::truncate(image.c_str(), 8 << 20) != 0) return "no image file";
    const Ran made = RunProgram({"mkfs.exfat", image.string()}, image);
    if (made.status != 0) return "mkfs.exfat failed: " + made.output;
    const Ran attached = RunProgram({"losetup", "--find", "--show", image.string()}, image);
    if (attached.status != 0) return "no free loop device: " + attached.output;
    m_loop = attached.output.substr(0, attached.output.find('\n'));
    fs::create_directory(m_point);
    std::vector<std::string> mount = {"mount.exfat-fuse"};
    if (!options.empty()) mount.insert(mount.end(), {"-o", options});
    mount.insert(mount.end(), {m_loop, m_point.string()});
    const Ran mounted = RunProgram(mount, image);
    if (mounted.status != 0) return "mount.exfat-fuse failed: " + mounted.output;
    return std::string();
  }

  fs::path m_point;
  std::string m_loop;
  bool m_mounted = false;
  std::string m_skip;
};

// The real thing: an exFAT image through its FUSE driver, which knows neither
// the flagged rename nor hard links nor files without a name, and shows one
// owner for every file. Each mode on a folder of its own, as root (whose own
// the files are), as root on a mount that shows every file as another
// user's, and as a user who is not root (to whom every file is root's).
TEST(ExfatThroughFuse, EveryModeConvertsEveryTextAndARunMadeAgainAddsNothing) {
  struct Case {
    const char* name;
    const char* options;
    bool asAnotherUser;
  };
  const Case cases[] = {
      {"root's files, as root", "", false},
      {"every file another user's, as root", "uid=65534,gid=65534", false},
      {"every file root's, as another user", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qzu_test::TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    ExfatMount mount(dir.path(), c.options);
    if (!mount.Mounted()) GTEST_SKIP() << "no exFAT image can be mounted here: " << mount.Skip();
    for (const BatchMode& mode : kBatchModes) {
      SCOPED_TRACE(mode.name);
      const fs::path root = mount.Point() / mode.name;
      fs::create_directory(root);
      if (!c.asAnotherUser) {
        EXPECT_EQ(RunBatchTwice(root, mode), "");
        continue;
      }
      const std::optional<std::string> said =
          qzu_test::RunAsUser(qzu_test::kSomeoneElse, [&] { return RunBatchTwice(root, mode); });
      if (!said) GTEST_SKIP() << "the process may not become another user";
      EXPECT_EQ(*said, "");
    }
  }
}

}  // namespace
