#pragma once
// OwnFileCheck: whether a file found in a folder counts as the user's own.
// Most file systems give a file the owner who made it, and there a file of
// another owner is theirs to change: it never stands for a result or a backup
// of the user's. Some give every file one owner, whoever made it (FAT, exFAT,
// NTFS mounted without a user mapping, a stick mounted for the desktop user
// and converted by root): there a file the user writes does not belong to
// them, and the owner of a file found there says nothing of who put it there.
// A file counts as the user's own when it belongs to the user running the
// program (the effective user), or to the owner the file system gives a new
// file the user makes in that folder. The second is learnt by making one: a
// file without a name (O_TMPFILE) where the file system has them, else a
// hidden, locked temporary of the kind FileReplacement writes
// (textlib/file_write.h), removed at once; only when a file of another owner
// is met, so that a folder of the user's own files costs nothing. A folder
// the user may not write gives no answer: the owner rule then stands. One
// object serves one folder for as long as the caller holds it (a call, or
// one folder of a batch), never longer: file systems are mounted and
// unmounted meanwhile, and a device number comes back for another one. Not
// shared between threads.
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/folder_chain.h"

class OwnFileCheck {
 public:
  explicit OwnFileCheck(const OpenedFolder& folder) : m_folder(folder) {}

  // Whether the file whose status is `file`, standing in the folder, counts
  // as the user's own.
  bool IsOwn(const struct stat& file);

 private:
  OpenedFolder m_folder;
  bool m_probed = false;
  bool m_known = false;  // the probe gave an answer
  uid_t m_newOwner = 0;  // the owner of the file the probe made
};

// For tests: `owner` >= 0 makes the probe read its new file as belonging to
// that user, as on a file system that gives every file that owner; -1 (the
// start) reads the owner the file system gives. Set it while no check is
// under way.
void SetOwnerOfNewFilesForTests(long owner);
