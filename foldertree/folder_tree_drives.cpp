#include "foldertree/folder_tree_drives.h"

#include <cstdint>

#include "platform/file_system_info.h"
#include "platform/file_system_ops.h"
#include "platform/mount_table.h"
#include "textlib/drive_list.h"

namespace rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu {

namespace {

IFolderTreeDrives g_defaultDrives;
IFolderTreeDrives* g_drives = &g_defaultDrives;

}  // namespace

std::vector<FolderTreeDrive> IFolderTreeDrives::ListFolderTreeDrives() {
  std::vector<FolderTreeDrive> drives;
  // Not even whether a mount point is a folder is asked here: that is a
  // call into the file system mounted there, which may not answer.
  for (const CWString& root : DrivesFromMountTable(ReadMountTable(), nullptr))
    drives.push_back({root, CWString(), false});
  return drives;
}

IFolderTreeDrives& FolderTreeDrives() { return *g_drives; }

IFolderTreeDrives* InstallFolderTreeDrives(IFolderTreeDrives* drives) {
  IFolderTreeDrives* old = g_drives;
  g_drives = drives ? drives : &g_defaultDrives;
  return old == &g_defaultDrives ? nullptr : old;
}

FolderTreeDriveState AskFolderTreeDrive(const CWString& root) {
  FolderTreeDriveState state;
  uint64_t freeBytes = 0, totalBytes = 0;
  // A bind mount of a single file is no place to pick folders from.
  state.answers = IsExistingFolder(root) && FileSystemSpace(root, freeBytes, totalBytes);
  if (state.answers) state.label = FileSystemLabel(root);
  return state;
}

}  // namespace rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu
