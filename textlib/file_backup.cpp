#include "textlib/file_backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "common/utf.h"
#include "platform/file_system_ops.h"
#include "textlib/file_name_clean.h"
#include "textlib/file_ownership.h"
#include "textlib/file_write.h"
#include "textlib/path_helpers.h"

namespace {

// Enough for any folder a person keeps; ends the search in a folder that
// somehow answers "taken" to every name.
constexpr int kMaxNumber = 100000;

bool HasZeroUnit(const CWString& path) { return path.View().find(u'\0') != std::u16string_view::npos; }

// A file's place: its folder, held open, and its name there.
struct Place {
  OpenedFolder folder;
  std::string folderPath;
  std::string name;
};

// The place of `path`, its folders reached as OpenFolderOf reaches them;
// not open when a folder of it is missing (unless made) or reached only
// through a link that may not be followed.
Place PlaceOf(const CWString& path, int missing) {
  Place place;
  place.folder = OpenFolderOf(path.ToSystemPath(), place.name, missing);
  place.folderPath = PathFolder(path).ToSystemPath();
  return place;
}

bool StatusIn(const Place& place, const std::string& name, struct stat& st) {
  return ::fstatat(place.folder.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool IsRegularFile(const Place& place, const std::string& name) {
  struct stat st{};
  return StatusIn(place, name, st) && S_ISREG(st.st_mode);
}

bool Exists(const Place& place, const std::string& name) {
  struct stat st{};
  return StatusIn(place, name, st);
}

// The name in the backup's folder of the n-th backup name.
std::string NumberedName(const CWString& backupPath, int n) {
  return PathFileName(NumberedPath(backupPath, n)).ToSystemPath();
}

// Every byte of the file `name` in `folder`, piece by piece.
bool CopyBytes(const Place& place, const FileByteSink& sink) {
  const int fd = ::openat(place.folder.Fd(), place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  constexpr size_t kPiece = 1 << 20;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kPiece]);
  bool ok = buffer != nullptr;
  while (ok) {
    const ssize_t n = ::read(fd, buffer.get(), kPiece);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = sink(buffer.get(), static_cast<size_t>(n));
  }
  ::close(fd);
  return ok;
}

// Whether the regular files `a` and `nameB` (in b's folder) hold the same
// bytes (the same file included).
bool SameBytes(const Place& a, const Place& b, const std::string& nameB) {
  struct stat sa{}, sb{};
  if (!StatusIn(a, a.name, sa) || !StatusIn(b, nameB, sb)) return false;
  if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino) return true;
  if (sa.st_size != sb.st_size) return false;
  const int fa = ::openat(a.folder.Fd(), a.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  const int fb = fa < 0 ? -1 : ::openat(b.folder.Fd(), nameB.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  bool same = fa >= 0 && fb >= 0;
  constexpr size_t kPiece = 1 << 16;
  std::unique_ptr<char[]> pa(new (std::nothrow) char[kPiece]), pb(new (std::nothrow) char[kPiece]);
  same = same && pa && pb;
  const auto readAll = [](int fd, char* dst, size_t n) -> ssize_t {
    size_t got = 0;
    while (got < n) {
      const ssize_t r = ::read(fd, dst + got, n - got);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) return -1;
      if (r == 0) break;
      got += static_cast<size_t>(r);
    }
    return static_cast<ssize_t>(got);
  };
  while (same) {
    const ssize_t na = readAll(fa, pa.get(), kPiece);
    const ssize_t nb = readAll(fb, pb.get(), kPiece);
    if (na < 0 || na != nb || std::memcmp(pa.get(), pb.get(), static_cast<size_t>(na)) != 0) same = false;
    else if (na == 0) break;
  }
  if (fa >= 0) ::close(fa);
  if (fb >= 0) ::close(fb);
  return same;
}

// Whether the entry `name` in the backup's folder may stand as a backup of
// `source`: a second name of the source itself (a hard link kept of a file
// another user owns), or a regular file with no other name of the user's own
// (see OwnFileCheck) or of the source's owner (who may change the source
// anyway; a copy root keeps takes that owner). A copy another user put
// there, bytes and all, is no backup: it stays theirs to change or remove
// once the original is gone; nor is a file of the user's that has another
// name somewhere, which whoever made that name may write into.
bool MayStandAsBackup(const Place& source, const Place& backup, const std::string& name, OwnFileCheck& own) {
  struct stat kept{}, original{};
  if (!StatusIn(backup, name, kept) || !S_ISREG(kept.st_mode)) return false;
  // A single name cannot be a second name of the source.
  if (kept.st_nlink == 1)
    return (StatusIn(source, source.name, original) && kept.st_uid == original.st_uid) || own.IsOwn(kept);
  return StatusIn(source, source.name, original) && original.st_dev == kept.st_dev && original.st_ino == kept.st_ino;
}

// A backup of `source` already kept under `backupPath` or one of the
// numbered names taken beside it that holds the file's very bytes: a run that
// was cut short and is made again keeps a file once, not once a run. Empty
// when there is none.
CWString IdenticalBackup(const Place& source, const Place& backup, const CWString& backupPath) {
  OwnFileCheck own(backup.folder);
  for (int n = 1; n <= kMaxNumber; ++n) {
    const std::string name = NumberedName(backupPath, n);
    if (!Exists(backup, name)) break;
    if (MayStandAsBackup(source, backup, name, own) && SameBytes(source, backup, name))
      return NumberedPath(backupPath, n);
  }
  return CWString();
}

// After a rename or link to `name` failed with EEXIST: whether the name
// really is taken, so that the next numbered name is worth trying. A full
// ntfs-3g volume says EEXIST for names it does not hold; trying every number
// there would only stall the batch.
bool ReallyTaken(const Place& place, const std::string& name) { return Exists(place, name); }

// A copy of `source` under the first free numbered name of `backupPath`, with
// the source's permission bits.
CWString CopyToFreeName(const Place& source, const Place& backup, const CWString& backupPath) {
  struct stat model{};
  if (!StatusIn(source, source.name, model)) return CWString();
  int n = 1;
  while (n <= kMaxNumber && Exists(backup, NumberedName(backupPath, n))) ++n;
  FileReplacement copy;
  if (n > kMaxNumber ||
      !copy.WriteNew(backup.folder, backup.folderPath, NumberedName(backupPath, n),
                     [&](const FileByteSink& sink) { return CopyBytes(source, sink); }, &model,
                     [&source] { return AccessListIn(source.folder, source.name); }))
    return CWString();
  // Another keeper may take the free name meanwhile: then the next one.
  for (; n <= kMaxNumber; ++n) {
    const CWString candidate = NumberedPath(backupPath, n);
    bool existed = false;
    if (copy.CommitWithoutReplacing(candidate, existed)) return candidate;
    if (!existed || !ReallyTaken(backup, NumberedName(backupPath, n))) break;
  }
  return CWString();
}

}  // namespace

CWString NumberedPath(const CWString& path, int n) {
  if (n <= 1) return path;
  const int slash = path.ReverseFind(u'/');
  const CWString folder = path.Left(slash + 1);
  CWString stem = path.Mid(slash + 1);
  CWString extension;
  // A leading dot starts a hidden name, not an extension.
  if (const int dot = stem.ReverseFind(u'.'); dot > 0) {
    extension = stem.Mid(dot);
    stem = stem.Left(dot);
  }
  const CWString suffix = u" (" + CWString::FromInt(n) + u")" + extension;
  const size_t suffixBytes = suffix.ToSystemPath().size();
  std::u16string& s = stem.Str();
  while (!s.empty() && stem.ToSystemPath().size() + suffixBytes > static_cast<size_t>(kMaxFileNameBytes)) {
    const bool pair = s.size() >= 2 && qzu::IsLowSurrogate(s.back()) && qzu::IsHighSurrogate(s[s.size() - 2]);
    s.resize(s.size() - (pair ? 2 : 1));
  }
  return folder + stem + suffix;
}

CWString KeepCopyOf(const CWString& file, const CWString& backupPath, bool mayLink, bool* madeNew) {
  if (madeNew) *madeNew = false;
  if (file.IsEmpty() || backupPath.IsEmpty() || HasZeroUnit(file) || HasZeroUnit(backupPath)) return CWString();
  const Place source = PlaceOf(file, kFolderMustExist);
  if (!source.folder.IsOpen() || !IsRegularFile(source, source.name)) return CWString();
  const Place backup = PlaceOf(backupPath, kFolderMadeWhenMissing);
  if (!backup.folder.IsOpen()) return CWString();
  if (const CWString kept = IdenticalBackup(source, backup, backupPath); !kept.IsEmpty()) return kept;
  if (madeNew) *madeNew = true;
  if (mayLink) {
    for (int n = 1; n <= kMaxNumber; ++n) {
      const std::string name = NumberedName(backupPath, n);
      if (LinkAt(source.folder.Fd(), source.name.c_str(), backup.folder.Fd(), name.c_str(), 0) == 0) {
        // The backup must be on the disk before the file it keeps is replaced.
        FlushFolder(backup.folder);
        return NumberedPath(backupPath, n);
      }
      if (errno == EEXIST) {
        if (ReallyTaken(backup, name)) continue;
        return CWString();
      }
      // Any other failure (a file system without hard links, another one
      // mounted under the tree) leaves the copy.
      break;
    }
  }
  return CopyToFreeName(source, backup, backupPath);
}

CWString MoveToBackup(const CWString& file, const CWString& backupPath) {
  if (file.IsEmpty() || backupPath.IsEmpty() || HasZeroUnit(file) || HasZeroUnit(backupPath)) return CWString();
  const Place source = PlaceOf(file, kFolderMustExist);
  if (!source.folder.IsOpen() || !IsRegularFile(source, source.name)) return CWString();
  const Place backup = PlaceOf(backupPath, kFolderMadeWhenMissing);
  if (!backup.folder.IsOpen()) return CWString();
  // Its bytes already kept: the file itself goes.
  if (const CWString kept = IdenticalBackup(source, backup, backupPath); !kept.IsEmpty()) {
    if (::unlinkat(source.folder.Fd(), source.name.c_str(), 0) != 0) return CWString();
    FlushFolder(source.folder);
    return kept;
  }
  for (int n = 1; n <= kMaxNumber; ++n) {
    bool existed = false;
    const std::string name = NumberedName(backupPath, n);
    if (MoveWithoutReplacing(source.folder, source.name, backup.folder, name, existed)) {
      FlushFolder(backup.folder);
      FlushFolder(source.folder);
      return NumberedPath(backupPath, n);
    }
    if (!existed) break;
    if (!ReallyTaken(backup, name)) return CWString();
  }
  // Another file system: a copy first, and the file goes only once the copy
  // is on the disk.
  const CWString kept = CopyToFreeName(source, backup, backupPath);
  if (!kept.IsEmpty() && ::unlinkat(source.folder.Fd(), source.name.c_str(), 0) == 0) FlushFolder(source.folder);
  return kept;
}
