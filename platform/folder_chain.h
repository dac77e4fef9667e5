#pragma once
// OpenedFolder and PinnedFolder: a path's folders reached one name at a
// time, each opened relative to the folder before it (O_DIRECTORY |
// O_NOFOLLOW), so that a link met on the way is seen where it stands and
// followed only by the rule of MayFollowLink, and a folder held by its
// descriptor, so that what is read, made, renamed or linked in it stays in
// that folder whatever is renamed or swapped for a link along its path
// meanwhile (as find, rm -r and fts work). The reader of whole files, the
// file writer, the backup and the folder walker all reach their folders
// here. Paths are those of the system (CWString::ToSystemPath); a path that
// holds a zero byte, or is longer than the system takes (PATH_MAX), is
// refused as the system would refuse it. Any thread; a pin serves the
// thread that made it.
#include <dirent.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>

// A folder held open (O_PATH: it may be walked through and named in the *at
// calls, whatever its read permission). Copies share the descriptor, which
// is closed when the last of them goes: a pin's folder can be handed out
// and kept without a system call.
class OpenedFolder {
 public:
  OpenedFolder() = default;
  // Takes `fd`; -1 makes a folder that is not open.
  explicit OpenedFolder(int fd);

  int Fd() const { return m_held ? m_held->fd : -1; }
  bool IsOpen() const { return m_held != nullptr; }
  // A descriptor of its own for the same folder, opened with `flags` (such
  // as O_RDONLY to list it, or to flush it), which the caller closes; -1 on
  // failure.
  int Reopen(int flags) const;
  // A stream of the folder's entries, as opendir(3) gives, which the caller
  // closes with closedir; null on failure.
  DIR* List() const;
  // The folder's status; false when it cannot be had.
  bool Status(struct stat& status) const;

 private:
  struct Held {
    explicit Held(int d) : fd(d) {}
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    int fd;
  };
  std::shared_ptr<const Held> m_held;
};

// Links that others planted: a link is followed only when it belongs to the
// user running the program, or to root (the system's own links, such as
// /lib). Anyone else's link is never followed, whoever owns the folder it
// stands in: a tree another user owns holds their links, and following them
// would read, write or show what they name with the rights of the user
// running the program. Whether the link whose own status (lstat) is `link`
// may be followed.
bool MayFollowLink(const struct stat& link);

// What OpenFolder and OpenFolderOf do with a folder that is not there.
inline constexpr int kFolderMustExist = 0;
inline constexpr int kFolderMadeWhenMissing = 1;

// Opens the folder `path`, one name at a time from the nearest pinned folder
// that leads the path (see PinnedFolder), else from "/" (or the current
// folder for a relative path). Every link on the way is followed only where
// MayFollowLink allows, and each link its target leads to is looked at the
// same way. With kFolderMadeWhenMissing the missing folders are made (0777
// less the umask), and `made`, when given, tells whether the last one was
// made by this call. Not open on failure, with errno: EACCES where a link on
// the way may not be followed, ENOENT, ENOTDIR, ELOOP (too many links),
// ENAMETOOLONG...
OpenedFolder OpenFolder(const std::string& path, int missing = kFolderMustExist, bool* made = nullptr);

// The same for the folder that holds the last name of `path`, which goes to
// `name` ("." for the current folder's entries named alone). A path that
// ends in "/" has no last name: EISDIR.
OpenedFolder OpenFolderOf(const std::string& path, std::string& name, int missing = kFolderMustExist,
                          bool* made = nullptr);

// The folder `name` in `parent`, never through a link: a link there fails
// with ENOTDIR, whoever made it.
OpenedFolder OpenSubFolder(const OpenedFolder& parent, const std::string& name);

// The mode a folder that OpenOwnedFolderBelow makes is asked for (the system
// then takes the umask away), given the folder's path relative to the top
// ("a", "a/b").
using NewFolderMode = std::function<mode_t(const std::string& relative)>;
// What is done to a folder that OpenOwnedFolderBelow has just made (held in
// `made`) before anything goes into it, given its path relative to the top:
// it is given the owner, group and access it is to have.
using NewFolderSetUp = std::function<void(const OpenedFolder& made, const std::string& relative)>;

// Whether a folder that OpenOwnedFolderBelow reached and did not make, held
// as `folder` with the status `status`, at `relative` below the top, may
// receive files (for a batch's trees, see MayFillAsMirror in
// platform/mirrored_access.h).
using MayReceiveFiles =
    std::function<bool(const OpenedFolder& folder, const struct stat& status, const std::string& relative)>;

// The folder `relative` (names joined by "/") below `top`, for a tree that
// is to receive files (a batch's result and backup trees): each of its
// folders is reached from the one before, never through a link, whoever
// made it (a link may lead anywhere: who owns it says nothing of who put it
// there or chose its target), and each that was there already is then asked
// `mayReceive` (without one, only the user's own folders, those of the
// effective user, are taken: another user's would hand them the files, or
// let them remove the only copy of an original). With kFolderMadeWhenMissing
// the missing folders are made with the mode `modeOf` gives (0777 without
// it), each set up by `setUp` when given, and `made`, when given, tells
// whether the last one was made by this call. Not open on failure, with
// errno: ELOOP where a name is a link, EPERM where a folder may not receive
// files, ENOENT, ENOTDIR...
OpenedFolder OpenOwnedFolderBelow(const OpenedFolder& top, const std::string& relative,
                                  const MayReceiveFiles& mayReceive, int missing = kFolderMustExist,
                                  bool* made = nullptr, const NewFolderMode& modeOf = nullptr,
                                  const NewFolderSetUp& setUp = nullptr);

// openat(2) of the entry at `path` itself with `flags` | O_NOFOLLOW (a link
// there fails with ELOOP), its folders reached as OpenFolderOf reaches them.
int OpenEntry(const std::string& path, int flags);

// The status of the entry at `path` itself (as lstat), its folders reached
// as OpenFolderOf reaches them; false with errno when there is none.
bool StatEntry(const std::string& path, struct stat& status);

// While a PinnedFolder lives, a path that `path` leads is reached from its
// folder, never again by the names of `path`: what a walk listed is the
// folder its files are read from and written to, even once a folder on the
// way has been renamed or swapped for a link. A pin serves the thread that
// made it, and must go on that thread. Neither copied nor moved.
class PinnedFolder {
 public:
  PinnedFolder() = default;
  ~PinnedFolder() { Unpin(); }
  PinnedFolder(const PinnedFolder&) = delete;
  PinnedFolder& operator=(const PinnedFolder&) = delete;

  // Pins `folder` as the folder of `path` (a trailing "/" is dropped), letting
  // go of the pin held before; a folder that is not open pins nothing.
  void Pin(const std::string& path, OpenedFolder folder);
  void Unpin();
  bool IsPinned() const { return m_folder.IsOpen(); }
  const std::string& Path() const { return m_path; }
  const OpenedFolder& Folder() const { return m_folder; }

 private:
  std::string m_path;
  OpenedFolder m_folder;
};
