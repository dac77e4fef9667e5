#pragma once
// Writing a whole file safely: the bytes go to a new file beside the target
// that replaces it only once complete and on the disk, so the target always
// holds its old or its new content, also after a crash or a power cut.
#include <sys/stat.h>

#include <cstddef>
#include <functional>
#include <string>

#include "common/mem.h"
#include "common/wstring.h"
#include "platform/file_system_ops.h"
#include "platform/folder_chain.h"
#include "platform/mirrored_access.h"

// Takes the next piece of the file; false when it could not be written.
using FileByteSink = std::function<bool(const void* data, size_t size)>;

// What the caller has just seen of the files a write looks at, so that the
// write need not ask the system again.
struct KnownFileStatus {
  // Whether `target` holds what lstat gave for the target path; when false
  // the write looks itself.
  bool targetSeen = false;
  // Nothing stood at the target path (`target` is then unused), or the
  // caller knows the name is free without looking: a name found there after
  // all is not replaced (see FileReplacement::Commit).
  bool targetMissing = false;
  struct stat target {};
  // The status (stat) of the file whose permission bits and owner the new
  // file takes; null when there is none.
  const struct stat* model = nullptr;
  // Where the model's access ACL is read, once for the new file (see
  // GiveAccessOf); null for a model known to have none.
  AccessListOf modelAcl;
};

// Folders whose flush to the disk may wait: files put in place one after
// another in one folder need it flushed once, not once for each. One folder
// waits at a time; a file put in place in another folder, Flush() or the end
// of the object flushes it. Until then a power cut may take back the newest
// names in that folder, each of them whole: a name stands for the old file
// or for the whole new one, as every new file is on the disk before its name.
// Not shared between threads.
class FolderFlushes {
 public:
  FolderFlushes() = default;
  ~FolderFlushes() { Flush(); }
  FolderFlushes(const FolderFlushes&) = delete;
  FolderFlushes& operator=(const FolderFlushes&) = delete;

  // Notes that `folder`, whose path is `path`, has new names; the folder
  // noted before is flushed when it is another one.
  void NoteNameIn(const OpenedFolder& folder, const std::string& path);
  // Flushes the waiting folder, if any.
  void Flush();

 private:
  std::string m_path;
  int m_fd = -1;  // the waiting folder, opened to be flushed
};

// One new file for a target path, written in full first and put in place
// afterwards. The target's folder is reached as OpenFolderOf reaches it (a
// link on the way that may not be followed fails the write) and held open:
// the new file is made, named and put in place in that very folder. The new
// file has no name while it is written (O_TMPFILE), so a crash leaves
// nothing; it takes the target's name in one step where nothing stands there,
// else a temporary name beside the target first. Where the file system has no
// files without a name (or no hard links, by which alone such a file takes a
// name), it is written under that temporary name from the start, and a free
// target's name is taken from it as RenameAtWithoutReplacing takes a name
// (platform/file_system_ops.h). A temporary is hidden in the target's
// folder (".qzu-write-" and eight letters or digits) and locked by its
// writer while it is open; the first write of a process into a folder
// removes the temporaries there that no running writer holds (a crash leaves
// them), never opening one of this process's own, and folder listings never
// show them; a folder the write made itself has none to remove.
//
// Network shares and FUSE file systems: a temporary is written, flushed to
// the disk and closed before it takes its name, and closed before it is
// removed, as SMB renames and removes no open file and rclone's mount writes
// a file removed while open back when it is closed. A closed temporary holds
// no lock, so another process's sweep may take it before the rename (so may
// one that opened it before its writer locked it, as a sweep closes it
// before removing it, and one on another machine, which no lock reaches):
// the writer then finds its temporary gone and writes it once more from
// `produce`, twice at most. A file without a name whose link the file system
// refuses (anything but EEXIST and ENOENT) is written again under a
// temporary name, and no more files without a name are made on that file
// system. A close of the new file that fails (NFS, and FUSE mounts such as
// rclone's without its cache, send the file then and say only there that it
// did not arrive) fails the write: the file takes no name (one a file
// without a name took goes again), its temporary is removed where the file
// system lets it, and it is not written again. So the result appears under
// its name only whole, and `produce` may be called again by Commit or
// CommitWithoutReplacing: what it and the model's ACL reader refer to must
// stay until then. Not shared between threads; any number of them may work
// at once.
class FileReplacement {
 public:
  FileReplacement() = default;
  // Removes the new file when it was never put in place.
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Writes the new content of `path` (a path of the system, see
  // CWString::ToSystemPath) from the pieces `produce` hands to its sink and
  // flushes it to the disk, creating the missing folders. The new file takes
  // the permission bits, and where the process may set it the owner, of the
  // file `like` when given and there, else of the file at `path`, else 0666
  // less the umask. A link at `path` is written through: the file it names is the
  // target; but a link that may not be followed (someone else's, see
  // MayFollowLink) is itself replaced by the new file, which then takes
  // nothing of what the link names (its bits and owner are those of `like`,
  // else of a new file). False, leaving nothing behind, when the target is not a regular
  // file or may not be written, when a folder of its path (or of where its
  // links lead) is reached only through a link that may not be followed,
  // when a write fails or `produce` returns false. An empty path, or one
  // holding a zero unit, gives false.
  bool Write(const CWString& path, std::function<bool(const FileByteSink&)> produce,
             const CWString& like = CWString());
  // The same where the caller has just looked at the target and the model
  // file itself.
  bool Write(const CWString& path, std::function<bool(const FileByteSink&)> produce, const KnownFileStatus& known);
  // Writes a new file for the free name `name` in `folder` (whose path is
  // `folderPath`), held as it is instead of being reached again by a path;
  // the new file takes the permission bits and owner of `model` when given.
  // It is put in place with CommitWithoutReplacing.
  bool WriteNew(const OpenedFolder& folder, const std::string& folderPath, const std::string& name,
                std::function<bool(const FileByteSink&)> produce, const struct stat* model,
                const AccessListOf& modelAcl = nullptr);
  // Puts the written file in place of the target, replacing what was there
  // when the write began, and flushes the folder so that the change survives
  // a power cut; with `later`, that flush is left to it. Where nothing stood
  // at the target then, nothing is replaced: a name that came since stays
  // as it is, the new file is dropped, and NameTaken() tells.
  bool Commit(FolderFlushes* later = nullptr);
  // The last Commit found a name at a target that was free when the write
  // began.
  bool NameTaken() const { return m_nameTaken; }
  // The last Write made the target's folder: nothing else stood in it then.
  bool MadeFolder() const { return m_madeFolder; }
  // Puts the written file at `path` (in the same folder as the target: only
  // its last name is used) only where nothing exists yet; `existed` tells a
  // taken name, after which another name may be tried, from a failure. A
  // close that failed drops the file at once: it takes no name.
  bool CommitWithoutReplacing(const CWString& path, bool& existed);

 private:
  // Drops the new file: closed, and then its temporary removed.
  void Discard();
  // Closes the new file; false (errno telling why) where the file system
  // answers the close with a failure, as NFS and FUSE mounts that send the
  // file only then do: the file did not arrive, and the write fails.
  bool CloseNewFile();
  // The same for the new file just given `name` (a file without a name,
  // which takes it while open): where the close fails, `name` goes again.
  bool CloseNamedFile(const std::string& name);
  // The temporary has taken its name: it is no longer this writer's.
  void TemporaryNamed();
  void FinishCommit(FolderFlushes* later);
  bool WriteTo(const std::string& target, const struct stat* old, const struct stat* model, AccessListOf modelAcl,
               std::function<bool(const FileByteSink&)> produce);
  // Keeps what the new file is made from, so that it can be made again.
  void KeepWhatIsWritten(const struct stat* old, const struct stat* model, AccessListOf modelAcl,
                         std::function<bool(const FileByteSink&)> produce);
  const struct stat* KeptOld() const { return m_hasOld ? &m_old : nullptr; }
  const struct stat* KeptLiked() const { return m_hasLiked ? &m_liked : nullptr; }
  // The write into m_folder, held already.
  bool WriteHere(const struct stat* old, const struct stat* model, const AccessListOf& modelAcl,
                 const std::function<bool(const FileByteSink&)>& produce);
  // The new file made once more from what was kept.
  bool WriteAgain();
  // Whether the failure `error` of the naming attempt `attempt` is mended by
  // writing the file again: a temporary gone (another run's sweep took it),
  // or a file without a name whose link the file system refused.
  bool MayWriteAgain(int error, int attempt);
  // One attempt each: the new file takes the free name `name`; a file
  // without a name takes a temporary name; the new file replaces the target.
  // False with the system's error number in `error` (0 where none tells).
  bool TakeFreeName(const std::string& name, int& error);
  bool NameUnnamedFile(int& error);
  bool ReplaceTarget(int& error);

  int m_fd = -1;             // the new file while it is open
  bool m_written = false;    // the new file is whole, and neither in place nor dropped
  OpenedFolder m_folder;     // the target's folder
  std::string m_folderPath;  // its path
  std::string m_name;        // the target's name in it
  std::string m_temp;        // the new file's name in it; empty while it has none
  bool m_targetMissing = false;  // nothing stood at the target when the write began
  bool m_nameTaken = false;
  bool m_madeFolder = false;
  bool m_closeFailed = false;  // the last close of the new file failed
  // What the new file is made from (see KeepWhatIsWritten).
  struct stat m_old {}, m_liked {};
  bool m_hasOld = false, m_hasLiked = false;
  AccessListOf m_likedAcl;
  std::function<bool(const FileByteSink&)> m_produce;
};

// Writes the file at `path` in one FileReplacement: 1 only when every byte
// reached the disk, its close succeeded and the file is in place, else 0
// with the old file as it was. A failed attempt is repeated once, so `produce` may be called twice.
// The new file's permission bits and owner are those of `like` when given,
// else the old file's.
int WriteFileFrom(const CWString& path, const std::function<bool(const FileByteSink&)>& produce,
                  const CWString& like = CWString());

// WriteFileFrom with every byte of `data`.
int WriteFileBytes(const CWString& path, const CQzuMem& data);

// Renames `from` in `fromFolder` to `to` in `toFolder` only where nothing
// exists at `to` (`existed` tells a taken name from a failure, whose error
// number is in errno), as RenameAtWithoutReplacing (platform/file_system_ops.h)
// takes a name; never replaces anything. The stand-ins for file systems
// without the flagged rename or without hard links are set there.
bool MoveWithoutReplacing(const OpenedFolder& fromFolder, const std::string& from, const OpenedFolder& toFolder,
                          const std::string& to, bool& existed);

// A new empty file in `folder`, with permission bits `mode` (the umask
// applies), under a hidden temporary name of the kind a FileReplacement
// writes (`name`), locked while it stays open: no sweep of stale temporaries
// takes it meanwhile (and this process's own sweeps never open it), and one
// a crash leaves is swept. The caller closes it and then removes it with
// RemoveHiddenTemporary. -1 on failure.
int OpenHiddenTemporary(const OpenedFolder& folder, mode_t mode, std::string& name);
// Removes the closed temporary `name` that OpenHiddenTemporary made in
// `folder`.
void RemoveHiddenTemporary(const OpenedFolder& folder, const std::string& name);

// For tests: false makes every FileReplacement, and the owner probe of
// textlib/file_ownership.h, take a named temporary, as on a file system
// without files that have no name; true (the start) tries a file without a
// name first, unless SetHardLinksForTests(false) holds, as a FileReplacement
// could never name it then, and forgets the file systems that refused to
// name one. Set it while no write is under way.
void SetUnnamedFilesAllowed(bool allowed);
// What SetUnnamedFilesAllowed last set.
bool UnnamedFilesAllowed();

// For tests: `hook`, when set, runs just before a FileReplacement puts its
// file in place over an existing target; when it answers false the commit
// fails there, as a rename the file system refuses would (an append-only
// folder), with the old file in place. Set it while no write is under way;
// an empty function ends it.
void SetBeforeReplacingForTests(std::function<bool()> hook);

// Flushes `folder`, so that names made or removed in it survive a power cut.
// False when it cannot be flushed.
bool FlushFolder(const OpenedFolder& folder);
