#pragma once
// TreeEntryClearing: whose an entry that stops a batch before its first file
// is (a folder another user made in its result or backup tree, the user's
// own that could not be narrowed, or a link there; RefusedTreeEntry,
// app/batch_tree_refusal.h), and who may take it out of the batch's way, so
// that the stop names its owner and offers only what helps and keeps every
// file: a new name takes 转换结果 or 原文件备份 itself out of the trees,
// while an entry deeper stays in them under any name, and goes only when it
// is moved out of the tree, or removed (a link), or the tree that holds it
// is renamed; and what attribute (chattr +i, +a) keeps that from everyone
// until an administrator lifts it. Judged for the user running the program
// as the kernel judges it (MayTakeEntryAway, platform/entry_removal_right.h);
// nothing is changed. Any thread.
#include <sys/types.h>

#include "common/wstring.h"
#include "platform/entry_removal_right.h"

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
  // The same, once an administrator has lifted the fixing attributes
  // (MayTakeEntryAwayOnceUnfixed).
  bool userMayTakeAwayOnceUnfixed = false;
  // The user may write into the entry, which a folder moved to another
  // folder needs (its ".." changes). False for what is not a folder.
  bool userMayWriteInto = false;
  // The attribute that keeps the entry's name where it stands: its own, else
  // that of the folder that holds it; and the path of what carries it.
  FixingAttribute fixed = FixingAttribute::kNone;
  CWString fixedAt;
  // The entry is 转换结果 or 原文件备份 itself, held by the batch root.
  bool isTree = false;
  // The tree it is or lies in: "转换结果" or "原文件备份".
  CWString treeName;
  // For an entry deeper: the user may rename that tree in the batch root;
  // the same once the fixing attributes are lifted; and the attribute that
  // keeps the tree's name where it stands (its own, else the batch root's),
  // with the path of what carries it.
  bool userMayRenameTree = false;
  bool userMayRenameTreeOnceUnfixed = false;
  FixingAttribute treeFixed = FixingAttribute::kNone;
  CWString treeFixedAt;
  // Its owner may remove it where it stands, or rename it there, as far as
  // the folder that holds it tells: the owner is root, or owns that folder,
  // or that folder gives its group and everyone else write and search
  // access and has no ACL (one might keep them out). Where this cannot be
  // told, false. Fixing attributes are not counted here (see `fixed`).
  bool ownerMayRemove = false;
};

// Who may clear the entry at `path` of the result or backup tree under the
// batch root `root`, as it stands now.
TreeEntryClearing ClearingOf(const CWString& path, const CWString& root);

}  // namespace rg_Ombrine_app
