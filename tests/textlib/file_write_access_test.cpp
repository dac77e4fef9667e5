// The access of what the file writer writes, at every moment: a file saved
// over keeps its ACL, a named temporary is no more open than its model gives
// from the moment it is made (a user held out by the model's ACL who tries to
// open it then is refused), and a file written again after another run's
// sweep took its temporary is made after the same model. A user other than
// the process tries in a child process of their own; ACLs are made with
// setfacl as a user makes them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/mirrored_access.h"
#include "played_file_system.h"
#include "test_support.h"
#include "textlib/file_write.h"

namespace {

namespace fs = std::filesystem;

CWString SystemPathText(const fs::path& p) { return CWString::FromSystemPath(p.string()); }

// Runs setfacl with `arguments` on `p`; false where ACLs cannot be set here.
bool SetFileAcl(const std::string& arguments, const fs::path& p) {
  return std::system(("setfacl " + arguments + " '" + p.string() + "' 2>/dev/null").c_str()) == 0;
}


// The user the tests' ACLs name.
const std::string kNamedUser = std::to_string(qzu_test::kSomeoneElse);

// Whether kSomeoneElse opens `p` for reading, tried in a child process;
// nothing where the process may not become that user.
std::optional<bool> SomeoneElseOpens(const fs::path& p) {
  const std::optional<std::string> said = qzu_test::RunAsUser(qzu_test::kSomeoneElse, [&p] {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string();
    ::close(fd);
    return std::string("opened");
  });
  if (!said) return std::nullopt;
  return !said->empty();
}

// Saving over a file (the settings file, a preview) keeps its ACL as it
// was: a user it keeps out stays out, and one it lets in stays in.
TEST(FileWriteAccess, SavingOverAFileKeepsItsAcl) {
  const struct {
    const char* name;
    mode_t mode;
    std::string entries;
    bool namedUserReads;
  } cases[] = {
      {"an ACL that keeps a user out", 0644, "u:" + kNamedUser + ":---", false},
      {"an ACL that lets a user in", 0600, "u:" + kNamedUser + ":rw-", true},
  };
  const struct {
    const char* name;
    std::function<int(const CWString& path)> save;
  } writers[] = {
      {"WriteFileBytes", [](const CWString& path) { return WriteFileBytes(path, qzu_test::Mem("new")); }},
      {"WriteFileFrom",
       [](const CWString& path) {
         return WriteFileFrom(path, [](const FileByteSink& sink) { return sink("new", 3); });
       }},
  };
  for (const auto& c : cases) {
    for (const auto& writer : writers) {
      SCOPED_TRACE(std::string(c.name) + ", " + writer.name);
      qzu_test::TempDir dir;
      ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
      const fs::path file = dir.path() / "软件配置.ini";
      qzu_test::WriteFileText(file, "old");
      ASSERT_EQ(::chmod(file.c_str(), c.mode), 0);
      if (!SetFileAcl("-m " + c.entries, file)) GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
      const AccessList before = AccessListAt(file.string());
      const std::string bitsBefore = qzu_test::OctalModeOf(file);
      ASSERT_TRUE(before && !before->empty());
      ASSERT_EQ(writer.save(SystemPathText(file)), 1);
      EXPECT_EQ(qzu_test::ReadFileText(file), "new");
      EXPECT_EQ(AccessListAt(file.string()), before) << "the ACL did not stay";
      EXPECT_EQ(qzu_test::OctalModeOf(file), bitsBefore);
      const std::optional<bool> reads = SomeoneElseOpens(file);
      if (!reads) GTEST_SKIP() << "the process may not become another user";
      EXPECT_EQ(*reads, c.namedUserReads);
    }
  }
}

// Holds the first open this process makes of a writer's temporary in
// `folder` while `atThatMoment` runs, and then lets it go: fanotify asks a
// watcher before each open there (a permission event), and the open waits
// for its answer. Every other open in the folder, another process's
// included, goes through at once. Only root may watch so; Skip() then says
// why it could not.
class TemporaryOpenHeld {
 public:
  // `atThatMoment` gets the temporary's path and its permission bits then.
  using Moment = std::function<std::string(const std::string& path, mode_t bits)>;

  TemporaryOpenHeld(const fs::path& folder, Moment atThatMoment) : m_atThatMoment(std::move(atThatMoment)) {
    m_watch = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDONLY | O_CLOEXEC);
    if (m_watch < 0) {
      m_skip = std::string("no fanotify permission events here: ") + std::strerror(errno);
      return;
    }
    if (::fanotify_mark(m_watch, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, folder.c_str()) != 0) {
      m_skip = std::string("the folder cannot be watched: ") + std::strerror(errno);
      return;
    }
    m_answering = std::thread([this] { Answer(); });
  }
  ~TemporaryOpenHeld() {
    m_stop = true;
    if (m_answering.joinable()) m_answering.join();
    // Closing the watch lets through whatever still waits.
    if (m_watch >= 0) ::close(m_watch);
  }
  TemporaryOpenHeld(const TemporaryOpenHeld&) = delete;
  TemporaryOpenHeld& operator=(const TemporaryOpenHeld&) = delete;

  const std::string& Skip() const { return m_skip; }
  // What `atThatMoment` said; nothing where no temporary was opened. The
  // open it held is let go only after it said it, so once the write is
  // done, this is final.
  std::optional<std::string> Said() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_said;
  }

 private:
  void Allow(int fd) {
    const fanotify_response answer{fd, FAN_ALLOW};
    if (::write(m_watch, &answer, sizeof answer) < 0) {
      // The watch is closed at the end, which lets the open go too.
    }
    ::close(fd);
  }

  static std::string PathOf(int fd) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<size_t>(n)) : std::string();
  }

  void Answer() {
    int held = -1;
    bool came = false;
    std::future<std::string> moment;
    alignas(fanotify_event_metadata) char events[4096];
    while (!m_stop || held >= 0) {
      pollfd ready{m_watch, POLLIN, 0};
      ::poll(&ready, 1, 20);
      const ssize_t n = ::read(m_watch, events, sizeof events);
      ssize_t left = n;
      for (auto* event = reinterpret_cast<fanotify_event_metadata*>(events); n > 0 && FAN_EVENT_OK(event, left);
           event = FAN_EVENT_NEXT(event, left)) {
        if (event->fd < 0) continue;
        const std::string path = PathOf(event->fd);
        struct stat st {};
        if (!came && event->pid == ::getpid() && fs::path(path).filename().string().rfind(".qzu-write-", 0) == 0 &&
            ::fstat(event->fd, &st) == 0) {
          came = true;
          held = event->fd;
          moment = std::async(std::launch::async, m_atThatMoment, path, st.st_mode & 07777);
          continue;
        }
        Allow(event->fd);
      }
      if (held >= 0 && moment.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        {
          std::lock_guard<std::mutex> guard(m_lock);
          m_said = moment.get();
        }
        Allow(held);
        held = -1;
      }
    }
  }

  Moment m_atThatMoment;
  int m_watch = -1;
  std::string m_skip;
  std::atomic<bool> m_stop{false};
  std::thread m_answering;
  std::mutex m_lock;
  std::optional<std::string> m_said;
};

// A named temporary is made no more open than every entry of its model's
// ACL gives, before its first byte and before the ACL is set on it: a user
// that ACL keeps out, trying the very moment the temporary is made, cannot
// open it (which would let them read the text written into it later).
TEST(FileWriteAccess, ANamedTemporaryIsClosedToWhomTheModelKeepsOutFromTheStart) {
  qzu_test::TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  const fs::path model = dir.path() / "source.txt", target = dir.path() / "result.txt";
  qzu_test::WriteFileText(model, "secret");
  ASSERT_EQ(::chmod(model.c_str(), 0644), 0);
  if (!SetFileAcl("-m u:" + kNamedUser + ":---", model))
    GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
  qzu_test::PlayedFileSystem played(true, true);
  SetUnnamedFilesAllowed(false);
  qzu_test::ScopedUmask mask(022);
  bool becameAnother = true;
  TemporaryOpenHeld held(dir.path(), [&becameAnother](const std::string& path, mode_t bits) {
    const std::optional<bool> opened = SomeoneElseOpens(path);
    if (!opened) becameAnother = false;
    return opened.value_or(false) ? kNamedUser + " opened the temporary, made " + qzu_test::OctalBits(bits)
                                  : std::string();
  });
  if (!held.Skip().empty()) GTEST_SKIP() << held.Skip();
  ASSERT_EQ(
      WriteFileFrom(
          SystemPathText(target), [](const FileByteSink& sink) { return sink("secret", 6); }, SystemPathText(model)),
      1);
  if (!becameAnother) GTEST_SKIP() << "the process may not become another user";
  EXPECT_EQ(held.Said(), std::optional<std::string>(""));
  EXPECT_EQ(qzu_test::ReadFileText(target), "secret");
  EXPECT_EQ(SomeoneElseOpens(target), std::optional<bool>(false));
}

// Another run's sweep takes the temporary between its close and its name:
// the file is written again, and again after its model (the file it was
// told to be like), not as a new file of no model nor after the file it
// replaces: its bits and ACL are the model's.
TEST(FileWriteAccess, AFileWrittenAgainAfterItsTemporaryWasSweptKeepsItsModel) {
  const struct {
    const char* name;
    mode_t mode;
    std::string entries;  // setfacl -m, "" for none
  } models[] = {
      {"a 0600 model", 0600, ""},
      {"a 0644 model that keeps a user out", 0644, "u:" + kNamedUser + ":---"},
  };
  for (const auto& m : models) {
    for (const bool targetThere : {false, true}) {
      SCOPED_TRACE(std::string(m.name) + (targetThere ? ", replacing a 0644 file" : ", at a free name"));
      qzu_test::PlayedFileSystem played(true, true);
      SetUnnamedFilesAllowed(false);
      qzu_test::ScopedUmask mask(022);
      qzu_test::TempDir dir;
      const fs::path model = dir.path() / "model.txt", target = dir.path() / "t.txt";
      qzu_test::WriteFileText(model, "m");
      ASSERT_EQ(::chmod(model.c_str(), m.mode), 0);
      if (!m.entries.empty() && !SetFileAcl("-m " + m.entries, model))
        GTEST_SKIP() << "ACLs cannot be set here (setfacl, or the file system)";
      if (targetThere) {
        qzu_test::WriteFileText(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
      }
      qzu_test::SweptBeforeNaming sweep(dir.path(), "t.txt");
      int produced = 0;
      FileReplacement file;
      ASSERT_TRUE(file.Write(
          SystemPathText(target), [&](const FileByteSink& sink) { return ++produced, sink("new", 3); },
          SystemPathText(model)));
      ASSERT_TRUE(file.Commit());
      ASSERT_EQ(sweep.Removed(), 1u) << "no temporary was there to sweep";
      EXPECT_EQ(produced, 2) << "the temporary was not written again";
      EXPECT_EQ(qzu_test::ReadFileText(target), "new");
      EXPECT_EQ(qzu_test::OctalModeOf(target), qzu_test::OctalModeOf(model));
      EXPECT_EQ(AccessListAt(target.string()), AccessListAt(model.string()));
    }
  }
}

}  // namespace
