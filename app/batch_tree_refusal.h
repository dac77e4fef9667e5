#pragma once
// RefusedInBatchTrees: what a batch looks at before its first file, so that
// no link in its result or backup tree, and no folder another user made
// there, takes its results, or the only backups of its originals, somewhere
// else.
#include "common/wstring.h"

namespace rg_Ombrine_app {

// What stands in the way of a batch, as its message names it.
enum class TreeRefusal {
  kNone,
  kOthersFolder,       // a folder another user made (see MayWriteIntoFolderIn)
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

// The first entry of the result and backup trees under `root` ("转换结果",
// "原文件备份"), or of the folders under them, that the batch may not write
// into or through: a folder that may not receive files
// (MayWriteIntoFolderIn, platform/folder_chain.h), or a link standing where
// a folder may be wanted, whoever made it (the trees themselves included),
// as the output stage follows none there. A link to a regular file is no
// refusal: the output stage leaves such a link where it is, and the file
// whose result it stands for fails. A tree that is not there holds nothing.
// Links are only looked at, never entered; nothing is read or written.
RefusedTreeEntry RefusedInBatchTrees(const CWString& root);

}  // namespace rg_Ombrine_app
