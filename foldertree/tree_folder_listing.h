#pragma once
// TreeFolderListing: what opening a folder in the folder tree finds there, in
// one call that a worker of foldertree/root_probes.h makes (kAskListing):
// whether the folder is there, and its sub-folders as ListFolderEntries lists
// them (textlib/folder_listing.h: sorted, no hidden ones, no links), each
// with whether it holds a sub-folder itself. A sub-folder where another file
// system is mounted is not looked into: that look is a call into a file
// system that may not answer, which the tree asks on its own, so that a
// folder holding a mount that hangs still lists at once. Any thread; takes as
// long as the folder's file system takes to answer.
#include <vector>

#include "common/wstring.h"

namespace rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu {

// What a listed sub-folder holds (ListedSubFolder::holds).
inline constexpr int kHoldsNoSubFolder = 0;
inline constexpr int kHoldsSubFolders = 1;
inline constexpr int kHoldsUnasked = 2;  // another file system is mounted there: not looked into

struct ListedSubFolder {
  CWString path;  // the folder + its name, without a trailing separator
  int holds = kHoldsNoSubFolder;
};

struct TreeFolderListing {
  bool exists = false;  // false: nothing is at the folder's path (its sub-folders are then none)
  std::vector<ListedSubFolder> subFolders;
};

// Lists `folder` (ending with the separator or not); `mountPoints` are the
// paths of its sub-folders, without a trailing separator, where another file
// system is mounted.
TreeFolderListing ListTreeFolder(const CWString& folder, const std::vector<CWString>& mountPoints);

}  // namespace rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu
