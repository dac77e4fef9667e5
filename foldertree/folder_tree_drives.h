#pragma once
// What the folder tree's computer row lists: the mounted file systems (in
// place of drive letters), each with its label when one is known. The
// default reads the system's mount table (DrivesFromMountTable) and nothing
// more: whether each file system answers, and its label, are asked of the
// file system itself (AskFolderTreeDrive), which the folder tree does off the
// UI thread (foldertree/root_probes.h). Tests install their own list.
// UI thread only, but for AskFolderTreeDrive.
#include <vector>

#include "common/wstring.h"

namespace rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu {

struct FolderTreeDrive {
  CWString root;   // the mount point, ending with the separator ("/" for the root file system)
  CWString label;  // empty when none is known
  // Whether the file system was asked (`label` is its answer, and it
  // answers); false for a mount point read from the mount table alone.
  bool asked = true;
};

class IFolderTreeDrives {
 public:
  virtual ~IFolderTreeDrives() = default;
  // In the system's order, "/" first. A file system the list has asked and
  // that does not tell its free space (a share that does not answer, a drive
  // without a medium) is left out.
  virtual std::vector<FolderTreeDrive> ListFolderTreeDrives();
};

// The list in force; never null.
IFolderTreeDrives& FolderTreeDrives();
// Installs `drives` (owned by the caller, kept alive while installed); null
// restores the default. Returns the one that was in force before, null for
// the default.
IFolderTreeDrives* InstallFolderTreeDrives(IFolderTreeDrives* drives);

// What the file system mounted at `root` tells: whether it answers (its
// root is a folder that tells its free space, FileSystemSpace) and, when it
// does, its label (FileSystemLabel). Takes as long as the file system takes
// to answer, for ever for one that never does. Any thread.
struct FolderTreeDriveState {
  bool answers = false;
  CWString label;
};
FolderTreeDriveState AskFolderTreeDrive(const CWString& root);

}  // namespace rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu
