#pragma once
// RefusedLinkInBatchTrees: what a batch looks at before its first file, so
// that no link another user put in its result or backup tree takes its
// results, or the only backups of its originals, somewhere else.
#include "common/wstring.h"

namespace rg_Ombrine_app {

// The first of the result and backup trees under `root` ("转换结果",
// "原文件备份"), or of the folders under them, that is a link the batch may
// not follow (see MayFollowLinkIn) and that does not lead to a regular file
// (such a link the writer replaces instead of writing through it); empty
// when there is none. A tree that is not there holds none, and a link the
// user may follow is followed, though links within the tree it leads to are
// only looked at, not entered. Nothing is read or written.
CWString RefusedLinkInBatchTrees(const CWString& root);

}  // namespace rg_Ombrine_app
