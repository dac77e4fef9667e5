#pragma once
// RefusedInBatchTrees: what a batch looks at before its first file, so that
// no link in its result or backup tree, and no folder another user made
// there, takes its results, or the only backups of its originals, somewhere
// else; and MayWriteIntoTreeFolder, the rule for such a folder that both
// this check and the output stage ask.
#include <sys/stat.h>

#include <string>

#include "common/wstring.h"
#include "platform/folder_chain.h"

namespace rg_Ombrine_app {

// What stands in the way of a batch, as its message names it.
enum class TreeRefusal {
  kNone,
  kOthersFolder,       // a folder that may not receive files (see MayWriteIntoTreeFolder): another user's,
                       // or the user's own that could not be narrowed
  kLinkToFolder,       // a link to a folder
  kLinkToSpecialFile,  // a link to a device, a pipe or a socket
  kLinkToNothing,      // a link to nothing there, or to what cannot be looked at
};

struct RefusedTreeEntry {
  CWString path;
  TreeRefusal refusal = TreeRefusal::kNone;
  // What a link names, as it was written.
  CWString target;
  // Whether the entry belongs to another user, who alone may remove it from
  // a shared folder.
  bool othersEntry = false;
};

// The folder that the folder `relative` ("转换结果/a/b") of a result or
// backup tree under the batch root `root` (with its separator) mirrors, by
// its path: "a/b" under `root`; the trees themselves mirror `root`.
std::string MirroredFolderPath(const std::string& root, const std::string& relative);

// Whether the folder `folder` of a result or backup tree, whose status is
// `status` and whose path below the batch root `root` (with its separator) is
// `relative`, may receive files: the user's own, narrowed first where it
// gives someone more than the folder it mirrors, or one of the owner of the
// folder it mirrors that gives nobody else more than that folder does
// (MayFillAsMirror, platform/mirrored_access.h). Owning the folder it stands
// in gives no right to what the mirrored folder kept from its owner.
bool MayWriteIntoTreeFolder(const std::string& root, const std::string& relative, const OpenedFolder& folder,
                            const struct stat& status);

// The first entry of the result and backup trees under `root` ("转换结果",
// "原文件备份"), or of the folders under them, that the batch may not write
// into or through: a folder that may not receive files
// (MayWriteIntoTreeFolder; a folder of the user's own that gives someone
// more than the folder it mirrors is narrowed on the way, and refused only
// where it cannot be), or a link standing where a folder may be wanted,
// whoever made it (the trees themselves included), as the output stage
// follows none there. A link to a regular file is no
// refusal: the output stage leaves such a link where it is, and the file
// whose result it stands for fails. A tree that is not there holds nothing.
// Links are only looked at, never entered; nothing is read or written but
// the access of the user's own folders that it narrows.
RefusedTreeEntry RefusedInBatchTrees(const CWString& root);

}  // namespace rg_Ombrine_app
