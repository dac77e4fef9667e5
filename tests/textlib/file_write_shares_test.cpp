// The file writer on the network shares a desktop mounts through FUSE, played
// by the stand-ins of platform/file_system_ops.h: a temporary is closed
// before it takes its name and before it is removed, the sweep of stale
// temporaries never opens the writer's own, a temporary another run's sweep
// takes before its name is written again, a file without a name whose link
// is refused is written under its name all the same, and a close the file
// system fails fails the write.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "played_file_system.h"
#include "platform/file_system_ops.h"
#include "test_support.h"
#include "textlib/file_ownership.h"
#include "textlib/file_write.h"

namespace fs = std::filesystem;

namespace {

CWString PathOf(const fs::path& p) { return CWString::FromSystemPath(p.string()); }

// The temporaries of the file writer in `folder`.
std::set<std::string> WriteTemporariesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".qzu-write-", 0) == 0) names.insert(name);
  }
  return names;
}

using qzu_test::PlayedShare;
using qzu_test::PlayedShareAnswers;

// SMB (smbnetfs): no open file is renamed or removed, no second name, no
// flagged rename. gvfs-fuse: a file another handle opens for reading takes no
// more writes.
const PlayedShareAnswers kSmb = {"SMB", false, false, false, 0, true, false};
const PlayedShareAnswers kGvfs = {"gvfs", false, false, false, 0, false, true};

// Every way a temporary of ours ends, on each played share: it takes the
// target's name (replacing a file, or where the name is free), it is dropped,
// a stale one a crash left is swept, and the owner probe's is removed. Each
// time the result is right and no temporary is left; a locked one of a
// writer at work stays.
TEST(FileWriterOnShares, EveryTemporaryIsClosedBeforeItIsNamedOrRemoved) {
  const auto produce = [](const FileByteSink& sink) { return sink("new", 3); };
  struct Case {
    const char* name;
    // Does its work in `folder` and says what went wrong; empty when all is well.
    std::function<std::string(const fs::path& folder)> run;
  };
  const Case cases[] = {
      {"replacing a file",
       [&](const fs::path& folder) -> std::string {
         qzu_test::WriteFileText(folder / "t.txt", "old");
         FileReplacement file;
         if (!file.Write(PathOf(folder / "t.txt"), produce)) return "the write failed";
         if (!file.Commit()) return "the commit failed";
         return qzu_test::ReadFileText(folder / "t.txt") == "new" ? "" : "the target holds other bytes";
       }},
      {"at a free name",
       [&](const fs::path& folder) -> std::string {
         FileReplacement file;
         if (!file.Write(PathOf(folder / "t.txt"), produce)) return "the write failed";
         if (!file.Commit()) return "the commit failed";
         return qzu_test::ReadFileText(folder / "t.txt") == "new" ? "" : "the target holds other bytes";
       }},
      {"at a free name, never replacing",
       [&](const fs::path& folder) -> std::string {
         qzu_test::WriteFileText(folder / "taken.txt", "taken");
         FileReplacement file;
         if (!file.Write(PathOf(folder / "t.txt"), produce)) return "the write failed";
         bool existed = false;
         if (file.CommitWithoutReplacing(PathOf(folder / "taken.txt"), existed) || !existed)
           return "a taken name was not said taken";
         if (!file.CommitWithoutReplacing(PathOf(folder / "free.txt"), existed)) return "the commit failed";
         return qzu_test::ReadFileText(folder / "free.txt") == "new" ? "" : "the target holds other bytes";
       }},
      {"dropped",
       [&](const fs::path& folder) -> std::string {
         qzu_test::WriteFileText(folder / "t.txt", "old");
         {
           FileReplacement file;
           if (!file.Write(PathOf(folder / "t.txt"), produce)) return "the write failed";
         }
         return qzu_test::ReadFileText(folder / "t.txt") == "old" ? "" : "the target changed";
       }},
      {"stale ones swept, a live one kept",
       [&](const fs::path& folder) -> std::string {
         qzu_test::WriteFileText(folder / ".qzu-write-ab12CD34", "left by a crash");
         qzu_test::WriteFileText(folder / ".qzu-write-zz99ZZ99", "being written");
         const int live = ::open((folder / ".qzu-write-zz99ZZ99").c_str(), O_RDONLY | O_CLOEXEC);
         if (live < 0 || ::flock(live, LOCK_EX) != 0) return "the live temporary could not be locked";
         std::string wrong;
         FileReplacement file;
         if (!file.Write(PathOf(folder / "t.txt"), produce) || !file.Commit()) wrong = "the write failed";
         ::close(live);
         if (!fs::exists(folder / ".qzu-write-zz99ZZ99")) wrong += "the live temporary went; ";
         fs::remove(folder / ".qzu-write-zz99ZZ99");
         return wrong;
       }},
      {"the owner probe's",
       [&](const fs::path& folder) -> std::string {
         qzu_test::WriteFileText(folder / "theirs.txt", "theirs");
         struct stat theirs {};
         if (::stat((folder / "theirs.txt").c_str(), &theirs) != 0) return "no file to ask about";
         theirs.st_uid = ::geteuid() + 1;  // another owner's, so that the probe runs
         SetOwnerOfNewFilesForTests(theirs.st_uid);
         OwnFileCheck check(OpenFolder(folder.string()));
         const bool own = check.IsOwn(theirs);
         SetOwnerOfNewFilesForTests(-1);
         return own ? "" : "the probe gave no answer";
       }},
  };
  for (const PlayedShareAnswers& share : {kSmb, kGvfs}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(share.name) + ", " + c.name);
      PlayedShare played(share);
      qzu_test::TempDir dir;
      EXPECT_EQ(c.run(dir.path()), "");
      EXPECT_EQ(WriteTemporariesIn(dir.path()), std::set<std::string>{});
    }
  }
}

// The file this process holds open in `folder` (the one being written): "a
// temporary" under a name of the writer's, "without a name", or "none".
std::string FileBeingWrittenIn(const fs::path& folder) {
  std::string kind = "none";
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(entry.path().c_str(), target, sizeof target - 1);
    if (n <= 0) continue;
    const std::string path(target, static_cast<size_t>(n));
    if (path.rfind(folder.string() + "/", 0) != 0) continue;
    if (path.find("/.qzu-write-") != std::string::npos) kind = "a temporary";
    else if (path.find("(deleted)") != std::string::npos && kind == "none") kind = "without a name";
  }
  return kind;
}

// Where files without a name are made but their link is refused (EIO, as
// rclone answers a second name), the file is written again under a temporary
// name and takes the target's name from it; the writer makes no more files
// without a name on that file system, and none is left anywhere.
TEST(FileWriterOnShares, AFileWithoutANameWhoseLinkIsRefusedIsWrittenUnderItsName) {
  PlayedShare played({"links refused with EIO", true, true, true, EIO, false, false});
  qzu_test::TempDir dir;
  std::vector<std::string> made;
  const auto produce = [&](const FileByteSink& sink) {
    made.push_back(FileBeingWrittenIn(dir.path()));
    return sink("new", 3);
  };
  struct Step {
    const char* name;
    const char* target;
    std::vector<std::string> made;
  };
  const Step steps[] = {
      {"the first file, at a free name", "a.txt", {"without a name", "a temporary"}},
      {"the next one", "b.txt", {"a temporary"}},
      {"replacing a file", "a.txt", {"a temporary"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    made.clear();
    FileReplacement file;
    ASSERT_TRUE(file.Write(PathOf(dir.path() / step.target), produce));
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(made, step.made);
    EXPECT_EQ(qzu_test::ReadFileText(dir.path() / step.target), "new");
  }
  EXPECT_EQ(WriteTemporariesIn(dir.path()), std::set<std::string>{});
}

// Another run's sweep (another process, which cannot see that a closed
// temporary is still wanted) removes the writer's temporary between its close
// and its name: the writer writes it once more and puts it in place, by every
// way of taking a name; the target holds the new file whole, and nothing is
// left behind. Played by removing the folder's temporaries just before the
// first rename or second name of the target.
TEST(FileWriterOnShares, ATemporarySweptBeforeItsNameIsWrittenAgain) {
  struct Case {
    const char* name;
    bool unnamedFiles, targetThere, withoutReplacing;
  };
  const Case cases[] = {
      {"named, at a free name", false, false, false},
      {"named, replacing a file", false, true, false},
      {"without a name, replacing a file", true, true, false},
      {"named, never replacing", false, false, true},
  };
  const struct {
    const char* name;
    bool flaggedRename, hardLinks;
  } ways[] = {{"flagged rename", true, true}, {"second name", false, true}, {"look first", false, false}};
  for (const Case& c : cases) {
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(c.name) + ", " + way.name);
      PlayedShare played({"local", way.flaggedRename, way.hardLinks, c.unnamedFiles, 0, false, false});
      qzu_test::TempDir dir;
      const fs::path target = dir.path() / "t.txt";
      if (c.targetThere) qzu_test::WriteFileText(target, "old");
      qzu_test::SweptBeforeNaming sweep(dir.path(), "t.txt");
      int produced = 0;
      FileReplacement file;
      ASSERT_TRUE(file.Write(PathOf(target), [&](const FileByteSink& sink) { return ++produced, sink("new", 3); }));
      bool existed = false;
      EXPECT_TRUE(c.withoutReplacing ? file.CommitWithoutReplacing(PathOf(target), existed) : file.Commit());
      EXPECT_EQ(sweep.Removed(), 1u) << "no temporary was there to sweep";
      EXPECT_EQ(produced, 2);
      EXPECT_EQ(qzu_test::ReadFileText(target), "new");
      EXPECT_EQ(WriteTemporariesIn(dir.path()), std::set<std::string>{});
    }
  }
}

// A close of the new file that the file system fails (rclone's mount without
// its cache answers ENOENT where an FTP server hides the temporary it took,
// as it hides every name that begins with a dot, and EIO where the server
// never got the file whole) fails the write by every way of taking a name, on
// every share played, also where the file is written again because another
// run's sweep took its temporary: the target keeps what it held, or stays
// free, the file is not written again (not even where its temporary seems
// gone), and no temporary is left. A file without a name loses the name it
// took only while that name still stands for it: a file another process put
// there before the close stays.
TEST(FileWriterOnShares, ACloseThatFailsFailsTheWrite) {
  struct Way {
    const char* name;
    bool targetThere, withoutReplacing;
    // The first file closes, but a sweep takes it before its name; the close
    // of the file written again fails.
    bool sweptFirst;
    // Another process renames a file of its own over the name the new file
    // took, before the new file's close.
    bool theirsBeforeClose = false;
  };
  const Way atAFreeName = {"at a free name", false, false, false};
  const Way replacing = {"replacing a file", true, false, false};
  const Way neverReplacing = {"never replacing", false, true, false};
  const Way sweptAtAFreeName = {"swept, then written again, at a free name", false, false, true};
  const Way sweptReplacing = {"swept, then written again, replacing a file", true, false, true};
  const Way theirsAtAFreeName = {"another file put at its name before the close, at a free name", false, false, false,
                                 true};
  const Way theirsNeverReplacing = {"another file put at its name before the close, never replacing", false, true,
                                    false, true};
  const struct {
    PlayedShareAnswers share;
    std::vector<Way> ways;
  } cases[] = {
      {{"local, named temporaries", true, true, false, 0, false, false},
       {atAFreeName, replacing, neverReplacing, sweptAtAFreeName, sweptReplacing}},
      // (At a free name no temporary is there to sweep.)
      {{"local, files without a name", true, true, true, 0, false, false},
       {atAFreeName, replacing, neverReplacing, sweptReplacing, theirsAtAFreeName, theirsNeverReplacing}},
      {qzu_test::kPlayedShares[0], {atAFreeName, replacing, neverReplacing}},  // rclone
      {kSmb, {atAFreeName, replacing, neverReplacing}},
      {kGvfs, {atAFreeName, replacing, neverReplacing}},
  };
  for (const auto& c : cases) {
    for (const Way& way : c.ways) {
      for (const int error : {ENOENT, EIO}) {
        SCOPED_TRACE(std::string(c.share.name) + ", " + way.name + ", " + std::strerror(error));
        PlayedShare played(c.share);
        qzu_test::TempDir dir;
        const fs::path target = dir.path() / "t.txt";
        const fs::path theirs = dir.path() / "theirs.txt";
        if (way.targetThere) qzu_test::WriteFileText(target, "old");
        if (way.theirsBeforeClose) qzu_test::WriteFileText(theirs, "theirs");
        std::optional<qzu_test::SweptBeforeNaming> sweep;
        if (way.sweptFirst) sweep.emplace(dir.path(), "t.txt");
        int closes = 0;
        bool namedAtClose = false;
        SetCloseFailedForTests([&](int fd) {
          if (way.theirsBeforeClose) {
            struct stat closed {};
            struct stat named {};
            namedAtClose = ::fstat(fd, &closed) == 0 && ::stat(target.c_str(), &named) == 0 &&
                           closed.st_dev == named.st_dev && closed.st_ino == named.st_ino;
            fs::rename(theirs, target);
          }
          if (++closes == 1 && way.sweptFirst) return 0;
          const std::string path = qzu_test::PathOfDescriptor(fd);
          if (error == ENOENT && path.find("/.qzu-write-") != std::string::npos) ::unlink(path.c_str());
          return error;
        });
        int produced = 0;
        FileReplacement file;
        ASSERT_TRUE(file.Write(PathOf(target), [&](const FileByteSink& sink) { return ++produced, sink("new", 3); }));
        bool existed = true;
        EXPECT_FALSE(way.withoutReplacing ? file.CommitWithoutReplacing(PathOf(target), existed) : file.Commit());
        EXPECT_FALSE(way.withoutReplacing ? existed : file.NameTaken()) << "a failed close told as a taken name";
        SetCloseFailedForTests(nullptr);
        const int writes = way.sweptFirst ? 2 : 1;
        EXPECT_EQ(sweep ? sweep->Removed() : 0u, way.sweptFirst ? 1u : 0u) << "the sweep found no temporary";
        EXPECT_EQ(closes, writes);
        if (way.theirsBeforeClose) {
          EXPECT_TRUE(namedAtClose) << "the new file had not taken its name at the close";
        }
        EXPECT_EQ(produced, writes);
        if (way.targetThere) EXPECT_EQ(qzu_test::ReadFileText(target), "old");
        else if (way.theirsBeforeClose) EXPECT_EQ(qzu_test::ReadFileText(target), "theirs");
        else EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        EXPECT_EQ(WriteTemporariesIn(dir.path()), std::set<std::string>{});
      }
    }
  }
}

}  // namespace
