#include "app/batch_texts.h"

#include "textlib/path_helpers.h"
#include "textlib/shown_name.h"

namespace rg_Ombrine_app {

namespace {

bool WordToEncode(ConversionFunction function, ConversionDirection direction) {
  return function == ConversionFunction::WordToText && direction == ConversionDirection::Encode;
}

}  // namespace

CWString BatchFileDialogFilter(ConversionFunction function, ConversionDirection direction) {
  const char16_t* patterns = WordToEncode(function, direction) ? u"*.doc;*.docx" : u"*.htm;*.html;*.txt";
  return CWString(u"支持的文件|") + patterns + u"|全部文件|*.*";
}

CWString BatchFolderFilter(ConversionFunction function, ConversionDirection direction, const CWString& filterText) {
  if (function != ConversionFunction::WordToText) return filterText;
  return CWString(direction == ConversionDirection::Encode ? u"*.doc|*.docx" : u"*.htm|*.html|*.txt");
}

void BatchTally::AddFailed(const CWString& name) {
  ++failed;
  if (failedNames.size() < kListedNames) failedNames.push_back(name);
}

void BatchTally::AddSkipped(const CWString& name) {
  ++skipped;
  if (skippedNames.size() < kListedNames) skippedNames.push_back(name);
}

void BatchTally::AddStayed(const CWString& name) {
  ++stayed;
  if (stayedNames.size() < kListedNames) stayedNames.push_back(name);
}

void BatchTally::AddUnreadable(const CWString& name) {
  if (unreadableNames.size() < kListedNames) unreadableNames.push_back(name);
}

namespace {

// Another user as the stop names them: by the name the system knows, else by
// number; nothing where the entry could not be looked at.
CWString OwnerText(const TreeEntryClearing& clearing) {
  if (!clearing.known) return CWString();
  if (!clearing.ownerName.IsEmpty()) return u"“" + ShownName(clearing.ownerName) + u"”";
  return u"（用户编号 " + CWString::FromInt(clearing.owner) + u"）";
}

// Who is asked to take an entry out of the batch's way.
enum class Clearer { kUser, kOwner, kAdministrator };

// What clears the way, and who does it: first, where `lift` is set, an
// administrator lifts that attribute of what `liftAt` names; then, unless
// `nothingAfter` (the batch itself narrows the user's own folder then), who
// does `action` (`othersAction` where that is not the user).
struct Remedy {
  Clearer who = Clearer::kUser;
  CWString action;
  CWString othersAction;
  FixingAttribute lift = FixingAttribute::kNone;
  CWString liftAt;
  bool nothingAfter = false;
};

Remedy Done(Clearer who, const CWString& action, const CWString& othersAction) {
  Remedy remedy;
  remedy.who = who;
  remedy.action = action;
  remedy.othersAction = othersAction;
  return remedy;
}

Remedy DoneOnceLifted(Clearer who, const CWString& action, FixingAttribute lift, const CWString& liftAt) {
  Remedy remedy = Done(who, action, action);
  remedy.lift = lift;
  remedy.liftAt = liftAt;
  return remedy;
}

// What the user can do about `entry`, only what helps there and loses no
// one's files, what they may do themselves first. A new name takes 转换结果
// or 原文件备份 itself out of the trees; deeper, a folder is gone only when
// it is moved out of its tree, or when the tree that holds it is renamed; a
// link also when it is removed, which loses nothing. No folder is ever to
// be removed: it may hold someone's only copies. Where an immutable or
// append-only attribute keeps the way shut for everyone, an administrator
// lifts it first.
Remedy RemedyFor(const RefusedTreeEntry& entry, const TreeEntryClearing& clearing) {
  const Clearer others = entry.othersEntry && clearing.ownerMayRemove ? Clearer::kOwner : Clearer::kAdministrator;
  // Once the attribute of the entry or of the folder that holds it is
  // lifted: who may do what clears the way then.
  const auto lifted = [&](const CWString& action, const CWString& othersAction, bool userMay) {
    Remedy remedy = DoneOnceLifted(userMay ? Clearer::kUser : others, action, clearing.fixed, clearing.fixedAt);
    remedy.othersAction = othersAction;
    remedy.nothingAfter =
        entry.refusal == TreeRefusal::kOthersFolder && !entry.othersEntry && clearing.fixedAt == entry.path;
    return remedy;
  };
  if (entry.refusal != TreeRefusal::kOthersFolder) {
    const CWString action =
        clearing.isTree ? u"删除或改名这个链接（它指向的内容不受影响）" : u"删除这个链接（它指向的内容不受影响）";
    const CWString othersAction = u"删除它";
    if (clearing.userMayTakeAway) return Done(Clearer::kUser, action, othersAction);
    if (clearing.fixed != FixingAttribute::kNone)
      return lifted(action, othersAction, clearing.userMayTakeAwayOnceUnfixed);
    return Done(others, action, othersAction);
  }
  if (clearing.isTree) {
    const CWString rename = u"把这个文件夹改名（其中的文件不受影响）";
    if (clearing.userMayTakeAway) return Done(Clearer::kUser, rename, rename);
    if (clearing.fixed != FixingAttribute::kNone) return lifted(rename, rename, clearing.userMayTakeAwayOnceUnfixed);
    return Done(others, rename, rename);
  }
  const CWString tree = u"“" + clearing.treeName + u"”文件夹";
  const CWString renameTree = u"把它所在的" + tree + u"整个改名（其中的文件不受影响）";
  const CWString moveOut = u"把这个文件夹移出" + tree + u"（其中的文件不受影响）";
  if (clearing.userMayRenameTree) return Done(Clearer::kUser, renameTree, renameTree);
  if (clearing.userMayTakeAway && clearing.userMayWriteInto) return Done(Clearer::kUser, moveOut, moveOut);
  if (clearing.treeFixed != FixingAttribute::kNone && clearing.userMayRenameTreeOnceUnfixed)
    return DoneOnceLifted(Clearer::kUser, renameTree, clearing.treeFixed, clearing.treeFixedAt);
  if (clearing.fixed == FixingAttribute::kNone) return Done(others, moveOut, moveOut);
  return lifted(moveOut, moveOut, clearing.userMayTakeAwayOnceUnfixed && clearing.userMayWriteInto);
}

// "请它的所有者“X”" + the action, or "请管理员" + it, or the user's own.
CWString AskedOf(const Remedy& remedy, const TreeEntryClearing& clearing) {
  switch (remedy.who) {
    case Clearer::kUser:
      return remedy.action;
    case Clearer::kOwner:
      return u"请它的所有者" + OwnerText(clearing) + remedy.othersAction;
    case Clearer::kAdministrator:
      return u"请管理员" + remedy.othersAction;
  }
  return CWString();
}

// What an attribute that keeps a name where it stands is called, and what it
// keeps from everyone.
CWString FixingText(const RefusedTreeEntry& entry, const Remedy& remedy) {
  const CWString name =
      u"“" + CWString(remedy.lift == FixingAttribute::kImmutable ? u"不可更改" : u"只可追加") + u"”";
  if (remedy.liftAt == entry.path)
    return u"这个文件夹被设为" + name + u"，在管理员去掉这个属性之前，谁都不能把它改名、移走，或更改它的权限。";
  return u"文件夹“" + ShownName(remedy.liftAt) + u"”被设为" + name +
         u"，在管理员去掉这个属性之前，谁都不能把它或其中的项目改名或移走。";
}

CWString RemedyText(const RefusedTreeEntry& entry, const TreeEntryClearing& clearing) {
  const CWString ending = u"后再转换，或把要转换的文件复制到您自己的另一个文件夹中再转换。";
  const Remedy remedy = RemedyFor(entry, clearing);
  if (remedy.lift != FixingAttribute::kNone) {
    CWString then;
    if (remedy.nothingAfter)
      then = CWString();
    else if (remedy.who == Clearer::kAdministrator)
      then = u"并" + remedy.othersAction;
    else
      then = u"，再" + AskedOf(remedy, clearing);
    return FixingText(entry, remedy) + u"可以请管理员去掉这个属性" + then + ending;
  }
  if (remedy.who == Clearer::kUser) return u"可以" + remedy.action + ending;
  // Where the user may neither rename the entry nor take it away, the stop
  // says so (and a folder is not theirs to remove in any case).
  const bool folder = entry.refusal == TreeRefusal::kOthersFolder;
  const CWString refused = !clearing.known || clearing.userMayTakeAway ? CWString()
                           : folder                                    ? CWString(u"您无权改名或移动这个文件夹。")
                                                                       : CWString(u"您无权删除或改名这个链接。");
  return refused + u"可以" + AskedOf(remedy, clearing) + ending;
}

}  // namespace

CWString BatchRefusedTreeText(const RefusedTreeEntry& entry, const TreeEntryClearing& clearing) {
  CWString what;
  switch (entry.refusal) {
    case TreeRefusal::kOthersFolder:
      // The user's own folder is refused where it gives others more than the
      // folder it mirrors and its access could not be narrowed.
      what = entry.othersEntry ? u"以下文件夹属于其他用户" + OwnerText(clearing) + u"，写入它会把文件交给该用户"
                               : CWString(u"以下文件夹是您自己的，但它给其他用户的权限多于它对应的原文件夹，"
                                          u"而且无法收紧，写入它会把文件交给这些用户");
      break;
    case TreeRefusal::kLinkToFolder:
    case TreeRefusal::kLinkToSpecialFile:
    case TreeRefusal::kLinkToNothing: {
      CWString points = entry.refusal == TreeRefusal::kLinkToFolder        ? u"指向一个文件夹"
                        : entry.refusal == TreeRefusal::kLinkToSpecialFile ? u"指向设备或其他特殊文件"
                                                                           : u"指向的位置不存在或无法查看";
      if (!entry.target.IsEmpty()) points += u"：" + ShownName(entry.target);
      const CWString whose =
          entry.othersEntry ? u"以下是其他用户" + OwnerText(clearing) + u"放置的链接" : u"以下是您自己放置的链接";
      what = whose + u"（" + points + u"），写入它会把文件写到别处";
      break;
    }
    case TreeRefusal::kNone:
      break;
  }
  return u"批量操作未开始：" + what + u"，所以没有转换任何文件：\r\n  " + ShownName(entry.path) + u"\r\n" +
         RemedyText(entry, clearing);
}

CWString NameInBatch(const CWString& path, const CWString& root) {
  const CWString folder = AppendTrailingBackslash(StripTrailingBackslash(root));
  if (root.IsEmpty() || path.Length() <= folder.Length() || !path.StartsWith(folder.View())) return ShownName(path);
  return ShownName(path.Mid(folder.Length()));
}

namespace {

// The listed names, one a line below their heading, "…" for the rest.
CWString NameLines(const std::vector<CWString>& names, int32_t count) {
  CWString lines;
  for (const CWString& name : names) lines += u"\r\n  " + name;
  if (count > static_cast<int32_t>(names.size())) lines += u"\r\n  …";
  return lines;
}

}  // namespace

CWString BatchSummaryText(int32_t converted, const BatchTally& tally, int32_t unreadableFolders,
                          const CWString& elapsed, const CWString& folder) {
  CWString text = u"已转换 " + CWString::FromInt(converted) + u" 个！";
  if (tally.failed > 0) text += u"失败 " + CWString::FromInt(tally.failed) + u" 个！";
  if (unreadableFolders > 0) text += u"无法读取的文件夹 " + CWString::FromInt(unreadableFolders) + u" 个！";
  text += elapsed;
  if (!tally.stopReason.IsEmpty()) text += u"\r\n批量操作已停止：" + tally.stopReason;
  if (tally.replaced > 0)
    text += u"\r\n" + CWString::FromInt(tally.replaced) + u" 个文件含有无法用目标编码表示的字符（已替换为?）";
  if (tally.skipped > 0)
    text += u"\r\n跳过 " + CWString::FromInt(tally.skipped) + u" 个非文本文件：" +
            NameLines(tally.skippedNames, tally.skipped);
  if (tally.failed > 0) text += u"\r\n失败的文件：" + NameLines(tally.failedNames, tally.failed);
  if (!tally.unreadableNames.empty())
    text += u"\r\n无法读取的文件夹：" + NameLines(tally.unreadableNames, unreadableFolders);
  if (tally.stayed > 0)
    text += u"\r\n" + CWString::FromInt(tally.stayed) + u" 个原文件无法移入原文件备份，仍在原处：" +
            NameLines(tally.stayedNames, tally.stayed);
  if (folder.IsEmpty()) return text;
  return text + u"\r\n确定后可以打开转换结果所在目录：" + folder;
}

}  // namespace rg_Ombrine_app
