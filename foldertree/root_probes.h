#pragma once
// RootProbes: what the folder tree asks of the places it lists (whether a
// folder holds a sub-folder; of a mounted file system also whether it
// answers, and its label; of a folder being opened its sub-folders), asked
// off the UI thread, so that a file system that does not answer (a share
// whose server has gone away, a FUSE mount whose process is stuck, an NFS
// mount off its network) never holds the window.
//
// The questions are queued and answered off the UI thread by workers of the
// class's own: one while every question answers, another whenever each worker
// there is has been held by one question for kWorkerHeldAfter, so that a place
// that hangs holds one worker and delays the others' answers by that much. Ask
// waits for each answer until its question has been asked for kRootAnswerTime
// (or a shorter wait the caller gives); one still unanswered then is reported
// later through the owner's `late`, on the UI thread (by an event posted
// there), while the RootProbes lives. A question asked again while it is still
// being asked (through any RootProbes) joins that asking rather than being
// asked twice, and is not waited for once its time is up: a place that hangs
// holds one thread however often the tree is built, and later builds do not
// wait for it again. A whether-sub-folders question also joins a drive
// question of the same path. A question about a path that lies in (or is) the
// path of one unanswered kRootAnswerTime after it was asked is not asked until
// that one is answered, and not waited for: whatever is asked of a place that
// has stopped answering holds no further thread and no further wait, and is
// answered late, in turn, once the place answers. A worker ends when the queue
// has stayed empty for a while; one held for ever in a system call holds
// nothing the rest of the program needs: not its end, and not an owner that
// has gone (its late answers are then dropped, and none is posted to it once
// its destructor has begun).
//
// UI thread only (the threads are the class's own).
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "common/wstring.h"
#include "foldertree/tree_folder_listing.h"

class QObject;

namespace rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu {

// What is asked of a path (RootQuestion::ask).
inline constexpr int kAskSubFolders = 0;  // whether it holds a sub-folder (HasSubFolder)
inline constexpr int kAskDrive = 1;       // AskFolderTreeDrive, and whether it holds a sub-folder when it answers
inline constexpr int kAskListing = 2;     // ListTreeFolder, and whether it holds a sub-folder

// How long the UI thread waits for an answer.
inline constexpr std::chrono::milliseconds kRootAnswerTime{750};
// How long a worker may be held by one question before another takes the
// questions after it.
inline constexpr std::chrono::milliseconds kWorkerHeldAfter{50};

struct RootQuestion {
  CWString path;  // an empty path is answered at once: nothing there, no sub-folder
  int ask = kAskSubFolders;
  // kAskListing: the sub-folders where another file system is mounted, which
  // the listing does not look into (as ListTreeFolder takes them).
  std::vector<CWString> mountPoints;
};

struct RootAnswer {
  bool answered = false;  // false: no answer in time
  bool answers = false;   // kAskDrive: a folder that tells its free space
  CWString label;         // kAskDrive: the file system's label
  bool hasSubFolder = false;
  TreeFolderListing listing;  // kAskListing
};

class RootProbes {
 public:
  using LateAnswer = std::function<void(const RootQuestion& question, const RootAnswer& answer)>;

  // `late` runs on the UI thread with each question Ask returned unanswered,
  // once its answer comes.
  explicit RootProbes(LateAnswer late);
  // Drops the answers still to come.
  ~RootProbes();
  RootProbes(const RootProbes&) = delete;
  RootProbes& operator=(const RootProbes&) = delete;

  // Asks every question at once and waits as the file's opening says, each
  // at most until it has been asked for `wait`: an answer per question, in
  // their order.
  std::vector<RootAnswer> Ask(const std::vector<RootQuestion>& questions,
                              std::chrono::milliseconds wait = kRootAnswerTime);
  // Whether `path` is, or lies in, a path asked of here whose answer has not
  // come yet.
  bool LiesInUnanswered(const CWString& path) const;

  struct Receiver;

 private:
  void OnLateAnswer(const RootQuestion& question, const RootAnswer& answer);

  LateAnswer m_late;
  std::unique_ptr<QObject> m_context;  // receives the late answers' events; gone, they are dropped
  std::shared_ptr<Receiver> m_receiver;
  std::set<std::pair<int, CWString>> m_unanswered;  // (ask, path) of the questions whose answer is to come
};

// For tests: `waited` runs on the UI thread, once per Ask, with each of its
// questions whose answer Ask waited for (not in yet, its time not up), once
// Ask is done; null: nothing runs.
void SetAskWaitedForTests(std::function<void(const RootQuestion& question)> waited);

}  // namespace rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu
