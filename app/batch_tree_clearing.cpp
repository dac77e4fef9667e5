#include "app/batch_tree_clearing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/entry_removal_right.h"
#include "platform/mirrored_access.h"
#include "platform/user_names.h"
#include "textlib/path_helpers.h"

namespace rg_Ombrine_app {

namespace {

// Whether the user `owner` may remove an entry of theirs from the folder at
// `path`, whose status is `folder`. A sticky folder lets them: the entry is
// theirs. Group membership and ACL entries are not looked up, so a folder
// whose group and others' bits differ, or that has an ACL, tells nothing.
bool OwnerMayRemoveFrom(uid_t owner, const std::string& path, const struct stat& folder) {
  if (owner == 0 || owner == folder.st_uid) return true;
  constexpr mode_t kWriteAndSearch = S_IWGRP | S_IXGRP | S_IWOTH | S_IXOTH;
  if ((folder.st_mode & kWriteAndSearch) != kWriteAndSearch) return false;
  const AccessList acl = AccessListAt(path);
  return acl.has_value() && acl->empty();
}

// The attribute that keeps the name of the entry at `entryPath` (status
// `entry`) where it stands in the folder at `folderPath` (status `folder`):
// the entry's own, else the folder's; `at` is set to the path of what
// carries it.
FixingAttribute NameFixing(const CWString& folderPath, const struct stat& folder, const CWString& entryPath,
                           const struct stat& entry, CWString& at) {
  at = entryPath;
  if (const FixingAttribute own = FixingAttributeOf(entryPath.ToSystemPath(), entry); own != FixingAttribute::kNone)
    return own;
  const FixingAttribute holder = FixingAttributeOf(folderPath.ToSystemPath(), folder);
  at = holder == FixingAttribute::kNone ? CWString() : folderPath;
  return holder;
}

}  // namespace

TreeEntryClearing ClearingOf(const CWString& path, const CWString& root) {
  TreeEntryClearing clearing;
  const CWString base = AppendTrailingBackslash(StripTrailingBackslash(root));
  const CWString holder = PathFolder(path);
  const std::string holderPath = holder.ToSystemPath();
  const std::string entryPath = path.ToSystemPath();
  struct stat entry {};
  struct stat folder {};
  if (::lstat(entryPath.c_str(), &entry) != 0 || ::stat(holderPath.c_str(), &folder) != 0) return clearing;
  clearing.known = true;
  clearing.owner = entry.st_uid;
  clearing.ownerName = CWString::FromSystemPath(UserNameOf(entry.st_uid));
  clearing.userMayTakeAway = MayTakeEntryAway(holderPath, folder, entryPath, entry);
  clearing.userMayTakeAwayOnceUnfixed = MayTakeEntryAwayOnceUnfixed(holderPath, folder, entry);
  clearing.userMayWriteInto =
      S_ISDIR(entry.st_mode) && ::faccessat(AT_FDCWD, entryPath.c_str(), W_OK, AT_EACCESS) == 0;
  clearing.fixed = NameFixing(holder, folder, path, entry, clearing.fixedAt);
  clearing.ownerMayRemove = OwnerMayRemoveFrom(entry.st_uid, holderPath, folder);
  if (!path.StartsWith(base.View())) return clearing;
  const CWString relative = path.Mid(base.Length());
  const int slash = relative.Find(kPathSeparator);
  clearing.isTree = slash < 0;
  clearing.treeName = clearing.isTree ? relative : relative.Left(slash);
  if (clearing.isTree) return clearing;
  // The tree is a real folder here: the check entered it to find the entry.
  const std::string rootPath = base.ToSystemPath();
  struct stat tree {};
  struct stat rootStatus {};
  const std::string treePath = (base + clearing.treeName).ToSystemPath();
  if (::lstat(treePath.c_str(), &tree) != 0 || !S_ISDIR(tree.st_mode) || ::stat(rootPath.c_str(), &rootStatus) != 0)
    return clearing;
  clearing.userMayRenameTree = MayTakeEntryAway(rootPath, rootStatus, treePath, tree);
  clearing.userMayRenameTreeOnceUnfixed = MayTakeEntryAwayOnceUnfixed(rootPath, rootStatus, tree);
  clearing.treeFixed =
      NameFixing(StripTrailingBackslash(base), rootStatus, base + clearing.treeName, tree, clearing.treeFixedAt);
  return clearing;
}

}  // namespace rg_Ombrine_app
