/*
 * Opens folders by walking a path one name at a time with openat, so that each link on the way is
 * met as a link and judged by MayFollowLink rather than resolved by the kernel. OpenFolder and
 * OpenFolderOf check the path with Takes. OpenFolderAlong then starts from the thread's nearest
 * pin, or from "/" or ".", and Descend walks the remaining names, making missing folders and
 * splicing in link targets. OpenOwnedFolderBelow walks below a given folder without following any
 * link, and asks about each folder that was already there. Pins enter a per-thread list that
 * NearestPin searches, so Pin and Unpin must run on the same thread.
 */
#include "platform/folder_chain.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string_view>
#include <vector>

#include "platform/path_call_stand_in.h"

namespace {

// As many links in a row as the system itself follows.
constexpr int kMostLinks = 40;
// Each name is opened only as a folder and never through a link at that name; O_PATH lets a folder
// be crossed without read permission, and O_CLOEXEC keeps the descriptor out of spawned programs.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The pins of this thread, oldest first.
thread_local std::vector<const PinnedFolder*> g_pins;

// Whether the system could take `path` at all.
bool Takes(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) {
    errno = EINVAL;
    return false;
  }
  if (path.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return false;
  }
  return true;
}

// The pin with the longest path that leads `path` (the newest of equals).
const PinnedFolder* NearestPin(std::string_view path) {
  // Matching is by whole names: pin "/a/b" leads "/a/b" and "/a/b/c" but not "/a/bc", because the
  // byte after the prefix must be a slash. Only the root pin "/" can end in a slash, so it leads
  // every absolute path. Skipping only shorter pins lets a later pin of equal length win.
  const PinnedFolder* best = nullptr;
  for (const PinnedFolder* pin : g_pins) {
    const std::string& p = pin->Path();
    if (p.empty()) continue;
    if (best && p.size() < best->Path().size()) continue;
    if (path.size() < p.size() || path.compare(0, p.size(), p) != 0) continue;
    if (path.size() == p.size() || path[p.size()] == '/' || p.back() == '/') best = pin;
  }
  return best;
}

OpenedFolder OpenStart(bool absolute) {
  return OpenedFolder(::openat(AT_FDCWD, absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// The text of the link `name` in `folder`; empty when it cannot be read.
std::string ReadLinkAt(const OpenedFolder& folder, const std::string& name) {
  // A target of PATH_MAX bytes or more fills the buffer and may be cut, so it is treated as
  // unreadable, as is an empty one; readlinkat adds no terminating zero, hence the explicit
  // length.
  char target[PATH_MAX];
  const ssize_t n = ::readlinkat(folder.Fd(), name.c_str(), target, sizeof target);
  if (n <= 0 || static_cast<size_t>(n) >= sizeof target) return std::string();
  return std::string(target, static_cast<size_t>(n));
}

// Walks the names of `rest` from `at`, as OpenFolder describes.
OpenedFolder Descend(OpenedFolder at, std::string rest, int missing, bool* made) {
  // madeLast describes only the name opened last, so `made` reports on the final folder; it is
  // cleared when a link is spliced in, since the folder the walk then stands on was not made.
  bool madeLast = false;
  int links = 0;
  std::string name;
  size_t pos = 0;
  while (at.IsOpen()) {
    while (pos < rest.size() && rest[pos] == '/') ++pos;
    if (pos >= rest.size()) break;
    const size_t end = std::min(rest.find('/', pos), rest.size());
    name.assign(rest, pos, end - pos);
    pos = end;
    if (name == ".") continue;
    bool madeNow = false;
    int fd = ::openat(at.Fd(), name.c_str(), kFolderFlags);
    // When mkdirat loses a race to another maker (EEXIST), the name is simply opened again, and
    // whatever stands there then is judged like any other entry.
    if (fd < 0 && errno == ENOENT && missing == kFolderMadeWhenMissing) {
      madeNow = ::mkdirat(at.Fd(), name.c_str(), 0777) == 0;
      if (!madeNow && errno != EEXIST) return OpenedFolder();
      fd = ::openat(at.Fd(), name.c_str(), kFolderFlags);
    }
    if (fd >= 0) {
      at = OpenedFolder(fd);
      madeLast = madeNow;
      continue;
    }
    // O_NOFOLLOW meets a link as what is not a folder.
    if (errno != ENOTDIR && errno != ELOOP) return OpenedFolder();
    struct stat link{};
    // The entry is looked at again without following it: only a real link goes on, and a file or
    // anything else that is not a folder reports ENOTDIR.
    if (::fstatat(at.Fd(), name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(link.st_mode)) {
      errno = ENOTDIR;
      return OpenedFolder();
    }
    if (!MayFollowLink(link)) {
      errno = EACCES;
      return OpenedFolder();
    }
    // Every link followed in this walk counts, including links inside targets, so a chain or loop
    // of links stops after kMostLinks with ELOOP.
    if (++links > kMostLinks) {
      errno = ELOOP;
      return OpenedFolder();
    }
    const std::string target = ReadLinkAt(at, name);
    if (target.empty()) {
      errno = ENOENT;
      return OpenedFolder();
    }
    // The target's names come before the rest; an absolute one starts over
    // at the root, a relative one from the link's folder.
    rest = target + "/" + rest.substr(pos);
    pos = 0;
    if (target[0] == '/') at = OpenStart(true);
    madeLast = false;
  }
  if (made) *made = madeLast;
  return at;
}

OpenedFolder OpenFolderAlong(std::string_view folder, int missing, bool* made) {
  if (made) *made = false;
  RunPathCallStandIn(folder);
  OpenedFolder at;
  std::string_view rest;
  // From a pin, the walk resumes at its held descriptor with the remainder, e.g. pin "/a/b" and
  // folder "/a/b/c" give rest "/c"; copying the OpenedFolder costs no system call.
  if (const PinnedFolder* pin = NearestPin(folder)) {
    at = pin->Folder();
    rest = folder.substr(pin->Path().size());
  } else {
    at = OpenStart(!folder.empty() && folder[0] == '/');
    rest = folder;
  }
  // A path equal to a pin's returns the pinned folder itself; a start that failed to open returns
  // with openat's errno.
  if (rest.empty() || !at.IsOpen()) return at;
  return Descend(std::move(at), std::string(rest), missing, made);
}

}  // namespace

// A negative fd leaves m_held null, so IsOpen is false and Fd gives -1; Held's destructor closes
// the descriptor once the last copy is gone.
OpenedFolder::OpenedFolder(int fd) {
  if (fd >= 0) m_held = std::make_shared<const Held>(fd);
}

OpenedFolder::Held::~Held() { ::close(fd); }

int OpenedFolder::Reopen(int flags) const {
  if (!m_held) {
    errno = EBADF;
    return -1;
  }
  return ::openat(m_held->fd, ".", flags | O_CLOEXEC);
}

DIR* OpenedFolder::List() const {
  const int fd = Reopen(O_RDONLY | O_DIRECTORY);
  if (fd < 0) return nullptr;
  DIR* dir = ::fdopendir(fd);
  if (!dir) ::close(fd);
  return dir;
}

bool OpenedFolder::Status(struct stat& status) const {
  return m_held && ::fstatat(m_held->fd, "", &status, AT_EMPTY_PATH) == 0;
}

bool MayFollowLink(const struct stat& link) { return link.st_uid == ::geteuid() || link.st_uid == 0; }

OpenedFolder OpenFolder(const std::string& path, int missing, bool* made) {
  if (made) *made = false;
  if (!Takes(path)) return OpenedFolder();
  if (path.empty()) {
    errno = ENOENT;
    return OpenedFolder();
  }
  return OpenFolderAlong(path, missing, made);
}

OpenedFolder OpenFolderOf(const std::string& path, std::string& name, int missing, bool* made) {
  if (made) *made = false;
  name.clear();
  if (!Takes(path)) return OpenedFolder();
  if (path.empty()) {
    errno = ENOENT;
    return OpenedFolder();
  }
  if (path.back() == '/') {
    errno = EISDIR;
    return OpenedFolder();
  }
  // The split is at the last slash: "a/b" gives folder "a" and name "b", "/x" gives folder "/" (a
  // slash at 0 keeps the root) and name "x", and "b" alone gives folder ".".
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    name = path;
    return OpenFolderAlong(".", missing, made);
  }
  name.assign(path, slash + 1, std::string::npos);
  return OpenFolderAlong(std::string_view(path).substr(0, slash == 0 ? 1 : slash), missing, made);
}

OpenedFolder OpenSubFolder(const OpenedFolder& parent, const std::string& name) {
  if (!parent.IsOpen()) {
    errno = EBADF;
    return OpenedFolder();
  }
  return OpenedFolder(::openat(parent.Fd(), name.c_str(), kFolderFlags));
}

OpenedFolder OpenOwnedFolderBelow(const OpenedFolder& top, const std::string& relative,
                                  const MayReceiveFiles& mayReceive, int missing, bool* made,
                                  const NewFolderMode& modeOf, const NewFolderSetUp& setUp) {
  if (made) *made = false;
  if (!Takes(relative)) return OpenedFolder();
  if (!top.IsOpen()) {
    errno = EBADF;
    return OpenedFolder();
  }
  OpenedFolder at = top;
  size_t pos = 0;
  while (true) {
    while (pos < relative.size() && relative[pos] == '/') ++pos;
    if (pos >= relative.size()) break;
    const size_t end = std::min(relative.find('/', pos), relative.size());
    const std::string name = relative.substr(pos, end - pos);
    pos = end;
    if (name == ".") continue;
    bool madeNow = false;
    int fd = ::openat(at.Fd(), name.c_str(), kFolderFlags);
    if (fd < 0 && errno == ENOENT && missing == kFolderMadeWhenMissing) {
      madeNow = ::mkdirat(at.Fd(), name.c_str(), modeOf ? modeOf(relative.substr(0, end)) : 0777) == 0;
      if (!madeNow && errno != EEXIST) return OpenedFolder();
      fd = ::openat(at.Fd(), name.c_str(), kFolderFlags);
    }
    if (fd < 0) {
      // O_NOFOLLOW meets a link as what is not a folder: say which it was.
      struct stat entry{};
      // A link opened under O_NOFOLLOW can fail as ELOOP or as ENOTDIR; fstatat tells which it
      // was, so a link always reports ELOOP and anything else ENOTDIR.
      if ((errno == ENOTDIR || errno == ELOOP) &&
          ::fstatat(at.Fd(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0)
        errno = S_ISLNK(entry.st_mode) ? ELOOP : ENOTDIR;
      return OpenedFolder();
    }
    OpenedFolder next(fd);
    // A folder made just now is the user's, and empty, though a file system
    // that gives every file one owner shows it as another's: it is not asked.
    struct stat status{};
    // Without mayReceive, an existing folder is taken only when the effective user owns it; a
    // folder whose status cannot be read is refused.
    const bool mayWrite =
        madeNow || (next.Status(status) &&
                    (mayReceive ? mayReceive(next, status, relative.substr(0, end)) : status.st_uid == ::geteuid()));
    if (!mayWrite) {
      errno = EPERM;
      return OpenedFolder();
    }
    // setUp runs before the walk goes deeper, so a new folder has its final access before anything
    // is made in it.
    if (madeNow && setUp) setUp(next, relative.substr(0, end));
    if (made) *made = madeNow;
    at = std::move(next);
  }
  return at;
}

int OpenEntry(const std::string& path, int flags) {
  std::string name;
  const OpenedFolder folder = OpenFolderOf(path, name);
  if (!folder.IsOpen()) return -1;
  return ::openat(folder.Fd(), name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool StatEntry(const std::string& path, struct stat& status) {
  std::string name;
  const OpenedFolder folder = OpenFolderOf(path, name);
  return folder.IsOpen() && ::fstatat(folder.Fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
}

void PinnedFolder::Pin(const std::string& path, OpenedFolder folder) {
  Unpin();
  if (!folder.IsOpen()) return;
  m_path = path;
  while (m_path.size() > 1 && m_path.back() == '/') m_path.pop_back();
  if (m_path.empty()) return;
  m_folder = std::move(folder);
  // The raw pointer stays valid because the destructor unpins, and the class can be neither copied
  // nor moved.
  g_pins.push_back(this);
}

void PinnedFolder::Unpin() {
  if (!m_folder.IsOpen()) return;
  for (size_t i = g_pins.size(); i-- > 0;) {
    if (g_pins[i] != this) continue;
    g_pins.erase(g_pins.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  m_folder = OpenedFolder();
  m_path.clear();
}
