#include "app/batch_tree_refusal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "app/batch_texts.h"
#include "platform/folder_chain.h"
#include "textlib/path_helpers.h"

namespace rg_Ombrine_app {

namespace {

// What the entry `name` of `folder` holds against a batch that writes below
// it: a folder that may not receive files, or a link that may not be
// followed standing where a folder may be wanted (anything but a link to a
// regular file, a dangling one included). A link's target is only looked at.
TreeRefusal RefusalAt(const OpenedFolder& folder, const std::string& name) {
  struct stat entry {};
  if (::fstatat(folder.Fd(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return TreeRefusal::kNone;
  if (S_ISDIR(entry.st_mode))
    return MayWriteIntoFolderIn(folder, entry) ? TreeRefusal::kNone : TreeRefusal::kOthersFolder;
  if (!S_ISLNK(entry.st_mode) || MayFollowLink(entry)) return TreeRefusal::kNone;
  struct stat target {};
  if (::fstatat(folder.Fd(), name.c_str(), &target, 0) != 0) return TreeRefusal::kLinkToNothing;
  if (S_ISDIR(target.st_mode)) return TreeRefusal::kLinkToFolder;
  return S_ISREG(target.st_mode) ? TreeRefusal::kNone : TreeRefusal::kLinkToSpecialFile;
}

// The first refusal in the tree `top`, held as `held`, or under it.
RefusedTreeEntry RefusedUnder(const CWString& top, OpenedFolder held) {
  std::vector<std::pair<CWString, OpenedFolder>> folders;
  folders.emplace_back(top, std::move(held));
  while (!folders.empty()) {
    const CWString path = folders.back().first;
    const OpenedFolder folder = std::move(folders.back().second);
    folders.pop_back();
    DIR* dir = folder.List();
    if (!dir) continue;
    RefusedTreeEntry found;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const CWString entryPath = path + kPathSeparatorText + CWString::FromSystemPath(name);
      if (const TreeRefusal refusal = RefusalAt(folder, name); refusal != TreeRefusal::kNone) {
        found = {entryPath, refusal};
        break;
      }
      // Real folders only: a link is never entered here.
      if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN)
        if (OpenedFolder sub = OpenSubFolder(folder, name); sub.IsOpen())
          folders.emplace_back(entryPath, std::move(sub));
    }
    ::closedir(dir);
    if (found.refusal != TreeRefusal::kNone) return found;
  }
  return RefusedTreeEntry();
}

}  // namespace

RefusedTreeEntry RefusedInBatchTrees(const CWString& root) {
  const CWString base = AppendTrailingBackslash(StripTrailingBackslash(root));
  const OpenedFolder rootFolder = OpenFolder(base.ToSystemPath());
  if (root.IsEmpty() || !rootFolder.IsOpen()) return RefusedTreeEntry();
  for (const char16_t* tree : {kBatchResultFolder, kBatchBackupFolder}) {
    const CWString path = base + tree;
    const std::string name = CWString(tree).ToSystemPath();
    if (const TreeRefusal refusal = RefusalAt(rootFolder, name); refusal != TreeRefusal::kNone) return {path, refusal};
    // The tree itself, or where the user's own link to it leads, which must
    // be a folder that may receive files as well.
    OpenedFolder held = OpenOwnedFolderBelow(rootFolder, name);
    if (!held.IsOpen()) {
      if (errno == EPERM) return {path, TreeRefusal::kOthersFolder};
      continue;
    }
    if (RefusedTreeEntry found = RefusedUnder(path, std::move(held)); found.refusal != TreeRefusal::kNone) return found;
  }
  return RefusedTreeEntry();
}

}  // namespace rg_Ombrine_app
