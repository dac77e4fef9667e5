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
#include "platform/mirrored_access.h"
#include "textlib/path_helpers.h"

namespace rg_Ombrine_app {

namespace {

// What the entry `name` of `folder` (shown as `path`) holds against a batch
// that writes below it, the folders aside: a link standing where a folder
// may be wanted (anything but a link to a regular file, a dangling one
// included). A link's target is only looked at.
RefusedTreeEntry LinkRefusalAt(const OpenedFolder& folder, const std::string& name, const CWString& path) {
  struct stat entry {};
  if (::fstatat(folder.Fd(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(entry.st_mode))
    return RefusedTreeEntry();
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

// A folder of the trees, by its path, its path below the batch root, and
// held.
struct TreeFolderHeld {
  CWString path;
  std::string relative;
  OpenedFolder folder;
};

// The refusal of the real folder `name` in `folder` (shown as `path`, at
// `relative` below the batch root `root`), which goes to `sub` where it may
// be entered; nothing where it is not a folder.
RefusedTreeEntry FolderRefusalAt(const std::string& root, const OpenedFolder& folder, const std::string& name,
                                 const CWString& path, const std::string& relative, OpenedFolder& sub) {
  sub = OpenSubFolder(folder, name);
  struct stat status {};
  if (!sub.IsOpen() || !sub.Status(status)) {
    sub = OpenedFolder();
    return RefusedTreeEntry();
  }
  if (MayWriteIntoTreeFolder(root, relative, sub, status)) return RefusedTreeEntry();
  sub = OpenedFolder();
  // The user's own folder that could not be narrowed is refused as another
  // user's is, and remains theirs to remove.
  return {path, TreeRefusal::kOthersFolder, CWString(), status.st_uid != ::geteuid()};
}

// The first refusal under the tree folder `top` of the batch root `root`.
RefusedTreeEntry RefusedUnder(const std::string& root, TreeFolderHeld top) {
  std::vector<TreeFolderHeld> folders;
  folders.push_back(std::move(top));
  while (!folders.empty()) {
    const TreeFolderHeld at = std::move(folders.back());
    folders.pop_back();
    DIR* dir = at.folder.List();
    if (!dir) continue;
    RefusedTreeEntry found;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      const CWString path = at.path + kPathSeparatorText + CWString::FromSystemPath(name);
      const std::string relative = at.relative + "/" + name;
      found = LinkRefusalAt(at.folder, name, path);
      if (found.refusal != TreeRefusal::kNone) break;
      // Real folders only: a link is never entered here. Some file systems
      // leave the type of every entry unknown to the listing.
      if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN) continue;
      OpenedFolder sub;
      found = FolderRefusalAt(root, at.folder, name, path, relative, sub);
      if (found.refusal != TreeRefusal::kNone) break;
      if (sub.IsOpen()) folders.push_back({path, relative, std::move(sub)});
    }
    ::closedir(dir);
    if (found.refusal != TreeRefusal::kNone) return found;
  }
  return RefusedTreeEntry();
}

}  // namespace

std::string MirroredFolderPath(const std::string& root, const std::string& relative) {
  const size_t slash = relative.find('/');
  return slash == std::string::npos ? root : root + relative.substr(slash + 1);
}

bool MayWriteIntoTreeFolder(const std::string& root, const std::string& relative, const OpenedFolder& folder,
                            const struct stat& status) {
  return MayFillAsMirror(folder, status, MirroredFolderPath(root, relative));
}

RefusedTreeEntry RefusedInBatchTrees(const CWString& root) {
  const CWString base = AppendTrailingBackslash(StripTrailingBackslash(root));
  const OpenedFolder rootFolder = OpenFolder(base.ToSystemPath());
  if (root.IsEmpty() || !rootFolder.IsOpen()) return RefusedTreeEntry();
  const std::string rootPath = base.ToSystemPath();
  for (const char16_t* tree : {kBatchResultFolder, kBatchBackupFolder}) {
    const CWString path = base + tree;
    const std::string name = CWString(tree).ToSystemPath();
    if (RefusedTreeEntry found = LinkRefusalAt(rootFolder, name, path); found.refusal != TreeRefusal::kNone)
      return found;
    // The tree is a real folder here, or not there at all.
    OpenedFolder held;
    if (RefusedTreeEntry found = FolderRefusalAt(rootPath, rootFolder, name, path, name, held);
        found.refusal != TreeRefusal::kNone)
      return found;
    if (!held.IsOpen()) continue;
    if (RefusedTreeEntry found = RefusedUnder(rootPath, {path, name, std::move(held)});
        found.refusal != TreeRefusal::kNone)
      return found;
  }
  return RefusedTreeEntry();
}

}  // namespace rg_Ombrine_app
