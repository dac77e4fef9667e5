#include "app/batch_tree_links.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "app/batch_texts.h"
#include "platform/folder_chain.h"
#include "textlib/path_helpers.h"

namespace rg_Ombrine_app {

namespace {

// Whether the entry `name` of `folder` is a link the batch may not follow
// that stands where a folder may be wanted: anything but a link to a regular
// file, a dangling one included. Its target is only looked at.
bool RefusedAt(const OpenedFolder& folder, const std::string& name) {
  struct stat link{};
  if (::fstatat(folder.Fd(), name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(link.st_mode)) return false;
  if (MayFollowLinkIn(folder, link)) return false;
  struct stat target{};
  return ::fstatat(folder.Fd(), name.c_str(), &target, 0) != 0 || !S_ISREG(target.st_mode);
}

// The first refused link in the tree `top`, held as `held`, or under it.
CWString RefusedLinkUnder(const CWString& top, OpenedFolder held) {
  std::vector<std::pair<CWString, OpenedFolder>> folders;
  folders.emplace_back(top, std::move(held));
  while (!folders.empty()) {
    const CWString path = folders.back().first;
    const OpenedFolder folder = std::move(folders.back().second);
    folders.pop_back();
    DIR* dir = folder.List();
    if (!dir) continue;
    CWString found;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const CWString entryPath = path + kPathSeparatorText + CWString::FromSystemPath(name);
      if (RefusedAt(folder, name)) {
        found = entryPath;
        break;
      }
      // Real folders only: a link is never entered here.
      if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN)
        if (OpenedFolder sub = OpenSubFolder(folder, name); sub.IsOpen()) folders.emplace_back(entryPath, std::move(sub));
    }
    ::closedir(dir);
    if (!found.IsEmpty()) return found;
  }
  return CWString();
}

}  // namespace

CWString RefusedLinkInBatchTrees(const CWString& root) {
  const CWString base = AppendTrailingBackslash(StripTrailingBackslash(root));
  const OpenedFolder rootFolder = OpenFolder(base.ToSystemPath());
  if (root.IsEmpty() || !rootFolder.IsOpen()) return CWString();
  for (const char16_t* tree : {kBatchResultFolder, kBatchBackupFolder}) {
    const CWString path = base + tree;
    const std::string name = CWString(tree).ToSystemPath();
    if (RefusedAt(rootFolder, name)) return path;
    // The tree itself, or where the user's own link to it leads.
    OpenedFolder held = OpenSubFolder(rootFolder, name);
    if (!held.IsOpen()) held = OpenFolder(path.ToSystemPath());
    if (!held.IsOpen()) continue;
    if (const CWString found = RefusedLinkUnder(path, std::move(held)); !found.IsEmpty()) return found;
  }
  return CWString();
}

}  // namespace rg_Ombrine_app
