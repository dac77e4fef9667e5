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
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/conversion_core.h"
#include "conversion_fakes.h"
#include "platform/file_system_ops.h"
#include "test_support.h"
#include "textlib/file_ownership.h"
#include "textlib/file_write.h"

using namespace rg_Ombrine_app;
namespace fs = std::filesystem;

extern char** environ;

namespace {

// A small tree of texts, each with what it becomes in UTF-8 without a mark:
// GBK with CRLF, UTF-8 already, UTF-16LE with a mark, ASCII; Chinese names,
// three levels.
struct TreeText {
  const char* path;
  std::string bytes, converted;
};
const TreeText kTreeTexts[] = {
    {"a.txt", qzu_test::BytesOfHex("D6D0 CEC4 0D0A CEC4 D7D6"),
     qzu_test::BytesOfHex("E4B8AD E69687 0D0A E69687 E5AD97")},
    {"子目录/b.txt", qzu_test::kChineseInUtf8, qzu_test::kChineseInUtf8},
    {"子目录/深/c.txt", qzu_test::BytesOfHex("FFFE 2D4E 8765"), qzu_test::kChineseInUtf8},
    {"子目录/深/d.txt", "plain\r\n", "plain\r\n"},
};

// Every entry below `root` that is not a folder, by relative path: a file
// with its bytes, anything else as "(not a file)". Hidden names count too,
// so that a temporary left behind shows.
std::map<std::string, std::string> FilesBelow(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory() && !it->is_symlink()) continue;
    const std::string name = it->path().lexically_relative(root).string();
    files[name] = it->is_regular_file() && !it->is_symlink() ? qzu_test::ReadFileText(it->path()) : "(not a file)";
  }
  return files;
}

// How a batch writes, and the tree it leaves from kTreeTexts.
struct BatchMode {
  const char* name;
  bool newLocation, deleteOriginal;
};
const BatchMode kBatchModes[] = {
    {"新位置保存", true, false},
    {"in place", false, false},
    {"新位置保存, 删除原文件", true, true},
};

std::map<std::string, std::string> ExpectedAfter(const BatchMode& mode) {
  std::map<std::string, std::string> files;
  for (const TreeText& t : kTreeTexts) {
    if (mode.newLocation) {
      files[std::string("转换结果/") + t.path] = t.converted;
      if (mode.deleteOriginal) files[std::string("原文件备份/") + t.path] = t.bytes;
      else files[t.path] = t.bytes;
    } else {
      files[t.path] = t.converted;
      // A text already in the output charset is left as it is, and kept no copy.
      if (t.converted != t.bytes) files[std::string("原文件备份/") + t.path] = t.bytes;
    }
  }
  return files;
}

// Puts the originals of kTreeTexts under `root` as new files, as copying them
// back does.
void LayOutTexts(const fs::path& root) {
  for (const TreeText& t : kTreeTexts) {
    const fs::path p = root / fs::u8path(t.path);
    fs::remove(p);
    qzu_test::WriteFileText(p, t.bytes);
  }
}

// Converts every text of kTreeTexts under `root` (the batch root) in `mode`,
// then again over the originals put back, and says what went wrong; empty
// when every file is right, nothing is lost and the second run added
// nothing. `settle` runs after each run (a one-owner file system played by
// handing everything to its owner).
std::string RunBatchTwice(const fs::path& root, const BatchMode& mode,
                          const std::function<void(const fs::path&)>& settle = nullptr) {
  std::string wrong;
  LayOutTexts(root);
  if (settle) settle(root);
  const std::map<std::string, std::string> expected = ExpectedAfter(mode);
  for (int run = 1; run <= 2; ++run) {
    const std::string said = std::string(mode.name) + ", run " + std::to_string(run) + ": ";
    // The run after the first meets what it wrote, and the originals again.
    if (run > 1 && (mode.deleteOriginal || !mode.newLocation)) LayOutTexts(root);
    if (run > 1 && settle) settle(root);
    qzu_test::CoreRig rig;
    rig.batchRoot = CWString::FromSystemPath(root.string());
    rig.options.outputCharsetIndex = 2;  // UTF-8
    rig.options.stripBom = true;
    rig.options.saveToNewLocation = mode.newLocation;
    rig.options.deleteOriginal = mode.deleteOriginal;
    for (const TreeText& t : kTreeTexts) {
      CWString text, result;
      rig.core.ConvertOne(result, CWString::FromSystemPath((root / fs::u8path(t.path)).string()), 4, 1, text, false);
      if (result != CWString(u"1")) wrong += said + t.path + " gave " + result.ToUtf8() + "; ";
      if (rig.core.SourceStayed()) wrong += said + t.path + " stayed; ";
    }
    if (settle) settle(root);
    const std::map<std::string, std::string> files = FilesBelow(root);
    for (const auto& [name, bytes] : expected) {
      const auto at = files.find(name);
      if (at == files.end()) wrong += said + name + " is missing; ";
      else if (at->second != bytes) wrong += said + name + " holds other bytes; ";
    }
    for (const auto& entry : files)
      if (!expected.count(entry.first)) wrong += said + "more: " + entry.first + "; ";
  }
  return wrong;
}

// The file system the stand-ins play for as long as this lives.
class PlayedFileSystem {
 public:
  PlayedFileSystem(bool flaggedRename, bool hardLinks) {
    SetRenameWithoutReplacingForTests(flaggedRename);
    SetHardLinksForTests(hardLinks);
  }
  ~PlayedFileSystem() {
    SetRenameWithoutReplacingForTests(true);
    SetHardLinksForTests(true);
    SetNameRefusedForTests(nullptr);
    SetOwnerOfNewFilesForTests(-1);
  }
  PlayedFileSystem(const PlayedFileSystem&) = delete;
  PlayedFileSystem& operator=(const PlayedFileSystem&) = delete;
};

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

// The folder an open descriptor names, as the system tells it.
std::string FolderOfDescriptor(int fd) {
  char path[PATH_MAX];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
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
      const std::string path = FolderOfDescriptor(folder), backups = "/原文件备份";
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

// A program that ran and what it said.
struct Ran {
  int status = -1;
  std::string output;
};

// Runs `argv` (a program on the PATH first) with its output and errors in one
// text, which goes through a file beside `scratch`: a daemon the program
// leaves (a FUSE driver does) keeps what it was given open, so a pipe would
// never end.
Ran RunProgram(const std::vector<std::string>& argv, const fs::path& scratch) {
  Ran ran;
  const fs::path output = scratch.string() + ".out";
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const bool started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return ran;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.output = qzu_test::ReadFileText(output);
  fs::remove(output);
  return ran;
}

bool OnPath(const char* program) {
  for (const char* folder : {"/usr/sbin", "/sbin", "/usr/bin", "/bin"})
    if (::access((std::string(folder) + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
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
