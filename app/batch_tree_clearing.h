#pragma once
// TreeEntryClearing: whose an entry that stops a batch before its first file
// is (a folder another user made in its result or backup tree, or a link
// there; RefusedTreeEntry, app/batch_tree_refusal.h), and who may take it
// out of the batch's way, so that the stop names its owner and offers only
// what helps: a new name takes 转换结果 or 原文件备份 itself out of the
// trees, while an entry deeper stays in them under any name, and goes only
// when it is removed or the tree that holds it is renamed. Judged for the
// user running the program as the kernel judges it (MayTakeEntryAway,
// platform/entry_removal_right.h); nothing is changed. Any thread.
#include <sys/types.h>

#include "common/wstring.h"

namespace rg_Ombrine_app {

struct TreeEntryClearing {
  // Whether the entry and the folder that holds it could be looked at;
  // nothing below is known otherwise.
  bool known = false;
  uid_t owner = 0;
  // The owner's name as the system knows it; empty where it knows none.
  CWString ownerName;
  // The user may rename the entry in the folder that holds it, or remove it
  // there.
  bool userMayTakeAway = false;
  // The entry is 转换结果 or 原文件备份 itself, held by the batch root.
  bool isTree = false;
  // The tree it is or lies in: "转换结果" or "原文件备份".
  CWString treeName;
  // For an entry deeper: the user may rename that tree in the batch root.
  bool userMayRenameTree = false;
  // Its owner may remove it where it stands, as far as the folder that
  // holds it tells: the owner is root, or owns that folder, or that folder
  // gives its group and everyone else write and search access and has no
  // ACL (one might keep them out). Where this cannot be told, false.
  bool ownerMayRemove = false;
};

// Who may clear the entry at `path` of the result or backup tree under the
// batch root `root`, as it stands now.
TreeEntryClearing ClearingOf(const CWString& path, const CWString& root);

}  // namespace rg_Ombrine_app
