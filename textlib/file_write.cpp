#include "textlib/file_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <unordered_set>
#include <utility>

#include "common/scratch_buffer.h"
#include "platform/file_system_ops.h"
#include "textlib/path_helpers.h"

namespace {

constexpr char kTemporaryPrefix[] = ".qzu-write-";
constexpr size_t kTemporaryPrefixLength = sizeof kTemporaryPrefix - 1;
constexpr size_t kTemporaryTagLength = 8;
constexpr char kTagDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = WriteOut(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// `a` and then `b`, in one call where the system takes both whole.
bool WriteBoth(int fd, const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize) {
  while (aSize > 0) {
    iovec pieces[2] = {{const_cast<uint8_t*>(a), aSize}, {const_cast<uint8_t*>(b), bSize}};
    const ssize_t n = WriteOutPieces(fd, pieces, 2);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    size_t done = static_cast<size_t>(n);
    if (done < aSize) {
      a += done;
      aSize -= done;
      continue;
    }
    done -= aSize;
    aSize = 0;
    b += done;
    bSize -= done;
  }
  return WriteAll(fd, b, bSize);
}

// The file that is really written: a link that may be followed is replaced
// through its target, as opening the link for writing would, instead of
// turning it into a file. A link someone else put there is not followed: it
// is what the new file replaces. Found or ForeignLink: `path` becomes the
// path of what is replaced, and `st` its status (lstat); None: nothing
// stands there, and `path` stays; ForeignFolderLink: nothing may be written.
LinkedEntry ResolveTarget(std::string& path, struct stat& st) {
  std::string followed = path;
  const LinkedEntry entry = FollowOwnLinks(followed, st);
  if (entry == LinkedEntry::Found || entry == LinkedEntry::ForeignLink) path = std::move(followed);
  return entry;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash == 0 ? 1 : slash);
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Collects small pieces so that a small file takes one write; a larger
// piece goes to the file as it is, in one call with what was collected
// before it. Its room is lent by the thread, the same for every file a batch
// writes.
class PieceWriter {
 public:
  static constexpr size_t kRoom = size_t{1} << 16;
  static constexpr size_t kSmallPiece = size_t{1} << 12;
  explicit PieceWriter(int fd) : m_fd(fd) {
    if (!m_room.Reserve(kRoom)) throw std::bad_alloc();
  }
  bool Put(const void* data, size_t size) {
    if (!m_ok) return false;
    if (size == 0) return true;  // an empty piece may come without memory
    if (size < kSmallPiece && m_used + size <= kRoom) {
      std::memcpy(m_room.Data() + m_used, data, size);
      m_used += size;
      return true;
    }
    const size_t collected = m_used;
    m_used = 0;
    m_ok = WriteBoth(m_fd, reinterpret_cast<const uint8_t*>(m_room.Data()), collected,
                     static_cast<const uint8_t*>(data), size);
    return m_ok;
  }
  bool Flush() {
    const size_t n = m_used;
    m_used = 0;
    return WriteAll(m_fd, reinterpret_cast<const uint8_t*>(m_room.Data()), n);
  }

 private:
  int m_fd;
  bool m_ok = true;
  size_t m_used = 0;
  ScratchBuffer m_room;
};

bool IsTemporaryName(const char* name) {
  if (std::strncmp(name, kTemporaryPrefix, kTemporaryPrefixLength) != 0) return false;
  const char* tag = name + kTemporaryPrefixLength;
  if (std::strlen(tag) != kTemporaryTagLength) return false;
  for (const char* c = tag; *c; ++c)
    if (!std::strchr(kTagDigits, *c)) return false;
  return true;
}

// A name for the temporary that no other writer picks: the process, a count
// and a random start, as letters and digits.
std::string TemporaryName() {
  static std::atomic<uint64_t> counter{std::random_device{}()};
  // Asked once: a child process that keeps the parent's number meets the
  // parent's names at worst, and then takes the next one.
  static const uint64_t pid = static_cast<uint64_t>(::getpid());
  uint64_t v = counter.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15ull ^ pid;
  std::string name = kTemporaryPrefix;
  for (size_t i = 0; i < kTemporaryTagLength; ++i, v /= 62) name += kTagDigits[v % 62];
  return name;
}

// The names of the temporaries this process made and has not yet named or
// removed: its own sweeps pass them by, so that a writer's temporary is never
// opened by another handle of the same process (gvfs-fuse ends the writing of
// a file another handle opens; rclone makes that open wait 5 s on a file
// being written). A name is noted before its file is made, so that a sweep
// that lists the file finds the name noted.
class OwnTemporaries {
 public:
  void Note(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_names.insert(name);
  }
  void Forget(const std::string& name) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_names.erase(name);
  }
  bool Holds(const char* name) {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_names.count(name) != 0;
  }

 private:
  std::mutex m_lock;
  std::unordered_set<std::string> m_names;
};

OwnTemporaries& OwnTemporaryNames() {
  static OwnTemporaries names;
  return names;
}

// Removes the temporaries in `folder` (whose path is `path`) that no writer
// holds locked: a writer that died (killed, crashed, cut off by a power cut)
// left them. Each folder once per process, which is enough, as a crash only
// leaves temporaries behind for the next run. A folder this writer has just
// made holds none left from before (`made`): it is only noted as swept. This
// process's own temporaries are not even opened.
void RemoveStaleTemporaries(const OpenedFolder& folder, const std::string& path, bool made) {
  static std::mutex lock;
  static std::unordered_set<std::string> swept;
  {
    std::lock_guard<std::mutex> guard(lock);
    if (swept.size() > 100000) swept.clear();  // only costs another look
    if (!swept.insert(path).second || made) return;
  }
  DIR* dir = folder.List();
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name) || OwnTemporaryNames().Holds(entry->d_name)) continue;
    const int fd = OpenAt(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held{}, named{};
    // A writer at work holds its lock; the name must still be this file.
    const bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
                       ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                       SameFile(held, named) && S_ISREG(named.st_mode);
    // Closed before it is removed: SMB refuses to remove an open file, and
    // rclone's mount writes a file removed while open back when it is
    // closed. A writer of another process may make and lock its temporary
    // between the two, or close its temporary to name it: it then finds its
    // temporary gone and writes it again (see FileReplacement).
    ::close(fd);
    if (stale) UnlinkAt(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

// Opens a new temporary in `folder` (whose path is `path`) with permission
// bits `mode` (the umask applies), locked for as long as it stays open, and
// gives its name to `temp`; `temp` stays as it was on failure. The folder is
// swept first.
int OpenTemporary(const OpenedFolder& folder, const std::string& path, mode_t mode, std::string& temp, bool made) {
  RemoveStaleTemporaries(folder, path, made);
  std::string name;
  const int fd = OpenHiddenTemporary(folder, mode, name);
  if (fd >= 0) temp = std::move(name);
  return fd;
}

std::atomic<bool> g_unnamedFilesAllowed{true};

// The file systems (by device) where a file without a name was made but its
// link was refused: no more files without a name are made there, as each
// would only be written twice.
struct UnnamedRefused {
  std::atomic<bool> any{false};
  std::mutex lock;
  std::unordered_set<dev_t> devices;
};

UnnamedRefused& FileSystemsRefusingUnnamed() {
  static UnnamedRefused refused;
  return refused;
}

bool UnnamedFilesNamedIn(const OpenedFolder& folder) {
  UnnamedRefused& refused = FileSystemsRefusingUnnamed();
  if (!refused.any.load(std::memory_order_relaxed)) return true;
  struct stat st{};
  if (!folder.Status(st)) return false;
  std::lock_guard<std::mutex> guard(refused.lock);
  return refused.devices.count(st.st_dev) == 0;
}

void NoteUnnamedRefusedIn(const OpenedFolder& folder) {
  struct stat st{};
  if (!folder.Status(st)) return;
  UnnamedRefused& refused = FileSystemsRefusingUnnamed();
  std::lock_guard<std::mutex> guard(refused.lock);
  refused.devices.insert(st.st_dev);
  refused.any.store(true, std::memory_order_relaxed);
}

// Opens a new file without a name in `folder` (O_TMPFILE): nothing can see
// or take it, and a crash leaves nothing behind. -1 where the file system
// has no such files, or refused to name one (the caller then takes a named
// temporary).
int OpenUnnamed(const OpenedFolder& folder, const std::string& path, mode_t mode, bool made) {
#if defined(O_TMPFILE)
  // The name is given through /proc; without it, only named temporaries.
  static const bool canLink = ::access("/proc/self/fd", X_OK) == 0;
  if (!canLink || !g_unnamedFilesAllowed.load(std::memory_order_relaxed) || !HardLinksAllowed() ||
      !UnnamedFilesNamedIn(folder))
    return -1;
  const int fd = OpenAt(folder.Fd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
  // Temporaries that crashed writers left here before still go.
  if (fd >= 0) RemoveStaleTemporaries(folder, path, made);
  return fd;
#else
  (void)folder;
  (void)path;
  (void)mode;
  (void)made;
  return -1;
#endif
}

// The path under which the file open as `fd` can be given a name.
std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Gives the open file `fd` the name `name` in `folder`, which must not exist
// yet.
bool LinkDescriptor(int fd, const OpenedFolder& folder, const std::string& name) {
  return LinkAt(AT_FDCWD, DescriptorPath(fd).c_str(), folder.Fd(), name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

std::function<bool()>& BeforeReplacing() {
  static std::function<bool()> hook;
  return hook;
}

}  // namespace

int OpenHiddenTemporary(const OpenedFolder& folder, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = TemporaryName();
    OwnTemporaryNames().Note(name);
    const int fd = OpenAt(folder.Fd(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
      OwnTemporaryNames().Forget(name);
      if (errno == EEXIST || errno == EINTR) continue;
      return -1;
    }
    // Another process removing stale temporaries may have taken the new file
    // before its lock (and removed it, or is about to): then a new name is
    // tried.
    struct stat held{};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && held.st_nlink > 0) return fd;
    ::close(fd);
    OwnTemporaryNames().Forget(name);
  }
  return -1;
}

void RemoveHiddenTemporary(const OpenedFolder& folder, const std::string& name) {
  UnlinkAt(folder.Fd(), name.c_str(), 0);
  OwnTemporaryNames().Forget(name);
}

FileReplacement::~FileReplacement() { Discard(); }

bool FileReplacement::CloseNewFile() {
  if (m_fd < 0) return true;
  const int fd = m_fd;
  m_fd = -1;  // closed even where the close fails: never closed twice
  if (CloseWritten(fd) == 0) return true;
  m_closeFailed = true;
  return false;
}

bool FileReplacement::CloseNamedFile(const std::string& name) {
  struct stat named{};
  const bool seen = ::fstat(m_fd, &named) == 0;
  if (CloseNewFile()) return true;
  const int failed = errno;
  struct stat now{};
  // Only while the name is still this file: what another process put there
  // since is theirs.
  if (seen && ::fstatat(m_folder.Fd(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, named))
    UnlinkAt(m_folder.Fd(), name.c_str(), 0);
  errno = failed;
  return false;
}

void FileReplacement::Discard() {
  // A file dropped is dropped however its close ends.
  CloseNewFile();
  if (!m_temp.empty()) RemoveHiddenTemporary(m_folder, m_temp);
  m_temp.clear();
  m_written = false;
}

void FileReplacement::TemporaryNamed() {
  OwnTemporaryNames().Forget(m_temp);
  m_temp.clear();
}

bool FileReplacement::Write(const CWString& path, std::function<bool(const FileByteSink&)> produce,
                            const CWString& like) {
  Discard();
  // A zero unit would end the name early at the system call and write some
  // other file: refuse such a path instead.
  if (path.IsEmpty() || path.View().find(u'\0') != std::u16string_view::npos) return false;
  std::string target = path.ToSystemPath();
  struct stat old{};
  const LinkedEntry entry = ResolveTarget(target, old);
  if (entry == LinkedEntry::ForeignFolderLink) return false;
  const bool hadOld = entry != LinkedEntry::None;
  struct stat liked{};
  std::string likePath = like.ToSystemPath();
  // (The target itself as its own model is the old file, already looked at.)
  const bool hasLike = !like.IsEmpty() && like != path && FollowOwnLinks(likePath, liked) == LinkedEntry::Found;
  AccessListOf likedAcl = [likePath] { return AccessListAt(likePath); };
  return WriteTo(target, hadOld ? &old : nullptr, hasLike ? &liked : nullptr, std::move(likedAcl), std::move(produce));
}

bool FileReplacement::Write(const CWString& path, std::function<bool(const FileByteSink&)> produce,
                            const KnownFileStatus& known) {
  Discard();
  if (path.IsEmpty() || path.View().find(u'\0') != std::u16string_view::npos) return false;
  std::string target = path.ToSystemPath();
  struct stat old{};
  bool hadOld = false;
  if (!known.targetSeen || (!known.targetMissing && S_ISLNK(known.target.st_mode))) {
    const LinkedEntry entry = ResolveTarget(target, old);  // a link is followed here
    if (entry == LinkedEntry::ForeignFolderLink) return false;
    hadOld = entry != LinkedEntry::None;
  } else if (!known.targetMissing) {
    old = known.target;
    hadOld = true;
  }
  return WriteTo(target, hadOld ? &old : nullptr, known.model, known.modelAcl, std::move(produce));
}

bool FileReplacement::WriteTo(const std::string& target, const struct stat* old, const struct stat* liked,
                              AccessListOf likedAcl, std::function<bool(const FileByteSink&)> produce) {
  // A link here is one that may not be followed: the new file replaces the
  // link, and nothing of what it names is looked at or taken.
  const bool foreignLink = old && S_ISLNK(old->st_mode);
  if (old && !S_ISREG(old->st_mode) && !foreignLink) return false;  // never replace a folder or a device
  // The folder is held from here on: the new file is made, named and put in
  // place in it, whatever is renamed or swapped along its path meanwhile.
  m_madeFolder = false;
  m_folder = OpenFolderOf(target, m_name, kFolderMadeWhenMissing, &m_madeFolder);
  if (!m_folder.IsOpen()) return false;
  m_folderPath = FolderOf(target);
  KeepWhatIsWritten(old, liked, std::move(likedAcl), std::move(produce));
  return WriteHere(KeptOld(), KeptLiked(), m_likedAcl, m_produce);
}

bool FileReplacement::WriteNew(const OpenedFolder& folder, const std::string& folderPath, const std::string& name,
                               std::function<bool(const FileByteSink&)> produce, const struct stat* model,
                               const AccessListOf& modelAcl) {
  Discard();
  m_folder = folder;
  if (!m_folder.IsOpen()) return false;
  m_folderPath = folderPath;
  m_name = name;
  m_madeFolder = false;
  KeepWhatIsWritten(nullptr, model, modelAcl, std::move(produce));
  return WriteHere(KeptOld(), KeptLiked(), m_likedAcl, m_produce);
}

void FileReplacement::KeepWhatIsWritten(const struct stat* old, const struct stat* liked, AccessListOf likedAcl,
                                        std::function<bool(const FileByteSink&)> produce) {
  m_hasOld = old != nullptr;
  if (old) m_old = *old;
  m_hasLiked = liked != nullptr;
  if (liked) m_liked = *liked;
  m_likedAcl = std::move(likedAcl);
  m_produce = std::move(produce);
}

bool FileReplacement::WriteHere(const struct stat* old, const struct stat* liked, const AccessListOf& likedAcl,
                                const std::function<bool(const FileByteSink&)>& produce) {
  const bool foreignLink = old && S_ISLNK(old->st_mode);
  // A file we may not write stays as it is, as it would with a plain open.
  if (old && !foreignLink && ::faccessat(m_folder.Fd(), m_name.c_str(), W_OK, 0) != 0) return false;
  const struct stat* model = liked ? liked : foreignLink ? nullptr : old;

  // The temporary sits in the target's own folder so that the rename stays on
  // one file system and is atomic. Its name is short (a target name may
  // already use all 255 bytes) and hidden from folder listings.
  // A file made after a model is no more open than it will be once given
  // the model's access, before any byte goes in: a reader let in by wider
  // bits for a moment would keep its way in. Until then its group and all
  // others get at most what every entry of the model gives; its ACL, read
  // once here (the old file as the model included), widens it after.
  const AccessList modelAcl = !model || (liked && !likedAcl) ? AccessList(std::string())
                              : liked                        ? likedAcl()
                                                             : AccessListIn(m_folder, m_name);
  const mode_t created = model ? LeastOpenBitsOf(model->st_mode & 0777, modelAcl) : 0666;
  m_targetMissing = old == nullptr;
  m_closeFailed = false;
  int fd = OpenUnnamed(m_folder, m_folderPath, created, m_madeFolder);
  if (fd < 0) fd = OpenTemporary(m_folder, m_folderPath, created, m_temp, m_madeFolder);
  if (fd < 0) return false;
  m_fd = fd;

  // The model's own bits, not those the umask left, and its owner and group
  // where the writer may give them, with no one given more than the model
  // gives them.
  bool ok = !model || GiveAccessOf(fd, *model, model->st_mode & 07777, modelAcl, kTakeModelsOwner);
  if (ok) {
    PieceWriter writer(fd);
    ok = produce([&writer](const void* data, size_t size) { return writer.Put(data, size); }) && writer.Flush();
  }
  // A full disk may only show at the flush to the device.
  ok = ok && ::fsync(fd) == 0;
  if (!ok) Discard();
  m_written = ok;
  return ok;
}

bool FileReplacement::WriteAgain() {
  Discard();
  return WriteHere(KeptOld(), KeptLiked(), m_likedAcl, m_produce);
}

bool FileReplacement::MayWriteAgain(int error, int attempt) {
  // Twice at most: a sweep of another run takes a temporary once, and what
  // fails a third time fails for another reason.
  constexpr int kMostWritesAgain = 2;
  // A close that failed is the file system's word that it did not take the
  // file: the same bytes again would meet the same answer, and on a server
  // that hides the temporaries it took, each would stay there, out of reach.
  if (m_closeFailed || attempt >= kMostWritesAgain) return false;
  // A file without a name the file system made but will not name: named
  // temporaries from now on, on that file system.
  if (m_temp.empty() && m_fd >= 0) {
    if (error == 0 || !NoSecondNameError(error)) return false;
    NoteUnnamedRefusedIn(m_folder);
    return true;
  }
  // A temporary gone, and nothing else (the folder itself is still there).
  struct stat st{};
  return error == ENOENT && !m_temp.empty() &&
         ::fstatat(m_folder.Fd(), m_temp.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

bool FileReplacement::TakeFreeName(const std::string& name, int& error) {
  if (m_temp.empty()) {
    // A file without a name takes its name while it is open, as it would be
    // gone once closed; a close that fails then takes the name away again.
    if (LinkDescriptor(m_fd, m_folder, name) && CloseNamedFile(name)) return true;
    error = errno;
    return false;
  }
  // Closed before it takes its name, as SMB renames no open file; a close
  // that fails leaves it unnamed, to be removed.
  if (!CloseNewFile()) {
    error = errno;
    return false;
  }
  bool existed = false;
  if (MoveWithoutReplacing(m_folder, m_temp, m_folder, name, existed)) {
    TemporaryNamed();
    return true;
  }
  error = errno;
  return false;
}

bool FileReplacement::NameUnnamedFile(int& error) {
  // Locked like a named temporary, so that no other run's sweep takes it
  // while it is open.
  if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) return false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = TemporaryName();
    OwnTemporaryNames().Note(name);
    if (LinkDescriptor(m_fd, m_folder, name)) {
      m_temp = name;
      return true;
    }
    error = errno;
    OwnTemporaryNames().Forget(name);
    if (error != EEXIST) return false;
  }
  return false;
}

bool FileReplacement::ReplaceTarget(int& error) {
  // A file without a name first takes a temporary name beside the target,
  // so that the rename below replaces the target in one step.
  if (m_temp.empty() && !NameUnnamedFile(error)) return false;
  // Closed before the rename, as SMB renames no open file, and a close that
  // fails replaces nothing. Until the rename a crash leaves the old file,
  // whole.
  if (!CloseNewFile()) {
    error = errno;
    return false;
  }
  if (BeforeReplacing() && !BeforeReplacing()()) return false;
  if (RenameAt(m_folder.Fd(), m_temp.c_str(), m_folder.Fd(), m_name.c_str()) != 0) {
    error = errno;
    return false;
  }
  TemporaryNamed();
  return true;
}

bool FileReplacement::Commit(FolderFlushes* later) {
  m_nameTaken = false;
  if (!m_written) return false;
  for (int attempt = 0;; ++attempt) {
    int error = 0;
    // Where nothing stood at the target, the new file takes the name only if
    // it is still free, in one call that fails where anything stands there
    // now: what came meanwhile was never looked at by the caller, so it is
    // not replaced. This is also how a caller that knew the name to be free
    // without looking learns otherwise.
    if (m_targetMissing ? TakeFreeName(m_name, error) : ReplaceTarget(error)) {
      FinishCommit(later);
      return true;
    }
    m_nameTaken = m_targetMissing && !m_closeFailed && error == EEXIST;
    if (m_nameTaken || !MayWriteAgain(error, attempt) || !WriteAgain()) break;
  }
  Discard();
  return false;
}

void FileReplacement::FinishCommit(FolderFlushes* later) {
  // The new file was closed as it took its name.
  m_written = false;
  // The name is in place; a folder that cannot be flushed (some file
  // systems refuse) does not make it undone.
  if (later) later->NoteNameIn(m_folder, m_folderPath);
  else FlushFolder(m_folder);
}

bool FileReplacement::CommitWithoutReplacing(const CWString& path, bool& existed) {
  existed = false;
  if (!m_written || path.View().find(u'\0') != std::u16string_view::npos) return false;
  const std::string name = PathFileName(path).ToSystemPath();
  for (int attempt = 0;; ++attempt) {
    int error = 0;
    if (TakeFreeName(name, error)) break;
    existed = !m_closeFailed && error == EEXIST;
    if (existed || !MayWriteAgain(error, attempt) || !WriteAgain()) {
      // A file whose close failed never takes a name, this one or another.
      if (m_closeFailed) Discard();
      errno = error;
      return false;
    }
  }
  m_written = false;
  FlushFolder(m_folder);
  return true;
}

bool MoveWithoutReplacing(const OpenedFolder& fromFolder, const std::string& from, const OpenedFolder& toFolder,
                          const std::string& to, bool& existed) {
  int error = 0;
  existed = false;
  if (RenameAtWithoutReplacing(fromFolder.Fd(), from.c_str(), toFolder.Fd(), to.c_str(), &error)) return true;
  existed = error == EEXIST;
  errno = error;
  return false;
}

int WriteFileFrom(const CWString& path, const std::function<bool(const FileByteSink&)>& produce,
                  const CWString& like) {
  // The second attempt looks at the target afresh.
  for (int attempt = 0; attempt < 2; ++attempt) {
    FileReplacement file;
    if (file.Write(path, produce, like) && file.Commit()) return 1;
  }
  return 0;
}

int WriteFileBytes(const CWString& path, const CQzuMem& data) {
  return WriteFileFrom(path, [&data](const FileByteSink& sink) { return sink(data.GetData(), data.GetSize()); });
}

void SetUnnamedFilesAllowed(bool allowed) {
  g_unnamedFilesAllowed.store(allowed, std::memory_order_relaxed);
  if (!allowed) return;
  UnnamedRefused& refused = FileSystemsRefusingUnnamed();
  std::lock_guard<std::mutex> guard(refused.lock);
  refused.devices.clear();
  refused.any.store(false, std::memory_order_relaxed);
}

bool UnnamedFilesAllowed() { return g_unnamedFilesAllowed.load(std::memory_order_relaxed); }

void SetBeforeReplacingForTests(std::function<bool()> hook) { BeforeReplacing() = std::move(hook); }

bool FlushFolder(const OpenedFolder& folder) {
  const int fd = folder.Reopen(O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

void FolderFlushes::NoteNameIn(const OpenedFolder& folder, const std::string& path) {
  if (m_fd >= 0 && path == m_path) return;
  Flush();
  m_fd = folder.Reopen(O_RDONLY | O_DIRECTORY);
  m_path = path;
}

void FolderFlushes::Flush() {
  if (m_fd < 0) return;
  ::fsync(m_fd);
  ::close(m_fd);
  m_fd = -1;
}
