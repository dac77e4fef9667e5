#include "foldertree/tree_folder_listing.h"

#include <algorithm>

#include "common/arrays.h"
#include "platform/file_system_ops.h"
#include "textlib/folder_listing.h"

namespace rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu {

TreeFolderListing ListTreeFolder(const CWString& folder, const std::vector<CWString>& mountPoints) {
  TreeFolderListing listing;
  // The same look at the folder as every other call here: a folder that has
  // gone is told apart from one that holds nothing.
  listing.exists = PathExists(folder);
  if (!listing.exists) return listing;
  rg_Ombrine_base::rg_WenBenShuZuLei found;
  ListFolderEntries(folder, u"*.*", found, 1);
  listing.subFolders.reserve(static_cast<size_t>(found.GetCount()));
  for (const CWString& path : found) {
    int holds = kHoldsUnasked;
    if (std::find(mountPoints.begin(), mountPoints.end(), path) == mountPoints.end())
      holds = HasSubFolder(path) ? kHoldsSubFolders : kHoldsNoSubFolder;
    listing.subFolders.push_back({path, holds});
  }
  return listing;
}

}  // namespace rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu
