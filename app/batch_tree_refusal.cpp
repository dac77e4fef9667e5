#include "app/batch_tree_refusal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "app/batch_texts.h"
#include "platform/folder_chain.h"
#include "textlib/path_helpers.h"

namespace rg_Ombrine_app {

namespace {

// What the entry `name` of `folder` (shown as `path`) holds against a batch
// that writes below it: a folder that may not receive files, or a link
// standing where a folder may be wanted (anything but a link to a regular
// file, a dangling one included). A link's target is only looked at.
RefusedTreeEntry RefusalAt(const OpenedFolder& folder, const std::string& name, const CWString& path) {
  struct stat entry {};
  if (::fstatat(folder.Fd(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return RefusedTreeEntry();
  if (S_ISDIR(entry.st_mode)) {
    if (MayWriteIntoFolderIn(folder, entry)) return RefusedTreeEntry();
    return {path, TreeRefusal::kOthersFolder, CWString(), true};
  }
  if (!S_ISLNK(entry.st_mode)) return RefusedTreeEntry();
  RefusedTreeEntry found{path, TreeRefusal::kLinkToNothing, CWString(), entry.st_uid != ::geteuid()};
  struct stat target {};
  if (::fstatat(folder.Fd(), name.c_str(), &target, 0) == 0) {
    if (S_ISREG(target.st_mode)) return RefusedTreeEntry();
    found.refusal = S_ISDIR(target.st_mode) ? TreeRefusal::kLinkToFolder : TreeRefusal::kLinkToSpecialFile;
  }
  char text[PATH_MAX];
  const ssize_t n = ::readlinkat(folder.Fd(), name.c_str(), text, sizeof text);
  if (n > 0 && static_cast<size_t>(n) < sizeof text)
    found.target = CWString::FromSystemPath(std::string(text, static_cast<size_t>(n)));
  return found;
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
      found = RefusalAt(folder, name, entryPath);
      if (found.refusal != TreeRefusal::kNone) break;
      // Real folders only: a link is never entered here. Some file systems
      // leave the type of every entry unknown to the listing.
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
    if (RefusedTreeEntry found = RefusalAt(rootFolder, name, path); found.refusal != TreeRefusal::kNone) return found;
    // The tree is a real folder here, or not there at all.
    OpenedFolder held = OpenSubFolder(rootFolder, name);
    if (!held.IsOpen()) continue;
    if (RefusedTreeEntry found = RefusedUnder(path, std::move(held)); found.refusal != TreeRefusal::kNone) return found;
  }
  return RefusedTreeEntry();
}

}  // namespace rg_Ombrine_app
