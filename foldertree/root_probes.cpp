#include "foldertree/root_probes.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "foldertree/folder_tree_drives.h"
#include "textlib/folder_listing.h"
#include "textlib/path_helpers.h"

namespace rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu {

// The owner's end of the late answers, which the threads hold: their queued
// calls go to `context`, on the UI thread, while it is set. The owner clears
// it under the lock before the context goes, so that no call is queued to a
// context being destroyed, and Qt drops the calls already queued with it.
struct RootProbes::Receiver {
  std::mutex mutex;
  QObject* context = nullptr;
  RootProbes* owner = nullptr;  // used on the UI thread only, by a call of `context`

  void Tell(const RootQuestion& question, const RootAnswer& answer) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!context) return;
    RootProbes* const to = owner;
    QMetaObject::invokeMethod(
        context, [to, question, answer] { to->OnLateAnswer(question, answer); }, Qt::QueuedConnection);
  }
};

namespace {

using Clock = std::chrono::steady_clock;
using Receiver = RootProbes::Receiver;

// One question asked on a thread of its own.
struct Probe {
  RootQuestion question;  // set before the thread starts, then only read
  Clock::time_point started;
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  RootAnswer answer;  // unanswered when no thread could ask
  // Who is told of the answer once it comes, each with what it asked.
  std::vector<std::pair<std::shared_ptr<Receiver>, RootQuestion>> told;
};

using ProbeKey = std::pair<int, std::u16string>;

ProbeKey KeyOf(int ask, const CWString& path) { return {ask, path.Str()}; }

// The probes whose thread has not finished. Never destroyed: a thread may
// finish while the program ends.
struct RunningProbes {
  std::mutex mutex;
  std::map<ProbeKey, std::shared_ptr<Probe>> probes;
};

RunningProbes& Running() {
  static RunningProbes* const running = new RunningProbes;
  return *running;
}

RootAnswer AnswerOf(const RootQuestion& question) {
  RootAnswer answer;
  answer.answered = true;
  if (question.ask == kAskDrive) {
    const FolderTreeDriveState state = AskFolderTreeDrive(question.path);
    answer.answers = state.answers;
    answer.label = state.label;
    answer.hasSubFolder = state.answers && HasSubFolder(question.path) != 0;
  } else {
    answer.hasSubFolder = HasSubFolder(question.path) != 0;
  }
  return answer;
}

void Finish(const std::shared_ptr<Probe>& probe, const RootAnswer& answer) {
  {
    RunningProbes& running = Running();
    std::lock_guard<std::mutex> lock(running.mutex);
    running.probes.erase(KeyOf(probe->question.ask, probe->question.path));
  }
  std::vector<std::pair<std::shared_ptr<Receiver>, RootQuestion>> told;
  {
    std::lock_guard<std::mutex> lock(probe->mutex);
    probe->finished = true;
    probe->answer = answer;
    told.swap(probe->told);
  }
  probe->done.notify_all();
  for (const auto& [receiver, question] : told) receiver->Tell(question, answer);
}

// The probe that answers `question`: the one asking it already (for
// sub-folders also one asking the path as a drive), else a new one on a
// thread of its own.
std::shared_ptr<Probe> StartProbe(const RootQuestion& question) {
  RunningProbes& running = Running();
  auto probe = std::make_shared<Probe>();
  {
    std::lock_guard<std::mutex> lock(running.mutex);
    for (int ask : {question.ask, kAskDrive}) {
      const auto it = running.probes.find(KeyOf(ask, question.path));
      if (it != running.probes.end()) return it->second;
    }
    probe->question = question;
    probe->started = Clock::now();
    running.probes[KeyOf(question.ask, question.path)] = probe;
  }
  try {
    std::thread([probe] { Finish(probe, AnswerOf(probe->question)); }).detach();
  } catch (const std::system_error&) {
    // No thread to ask on (the system's limit): no answer, rather than a
    // wait on the UI thread.
    Finish(probe, RootAnswer());
  }
  return probe;
}

}  // namespace

RootProbes::RootProbes(LateAnswer late)
    : m_late(std::move(late)), m_context(std::make_unique<QObject>()), m_receiver(std::make_shared<Receiver>()) {
  m_receiver->context = m_context.get();
  m_receiver->owner = this;
}

RootProbes::~RootProbes() {
  {
    std::lock_guard<std::mutex> lock(m_receiver->mutex);
    m_receiver->context = nullptr;
  }
  m_context.reset();
}

std::vector<RootAnswer> RootProbes::Ask(const std::vector<RootQuestion>& questions) {
  std::vector<RootAnswer> answers(questions.size());
  std::vector<std::shared_ptr<Probe>> probes(questions.size());
  // All at once: the waits below then overlap.
  for (size_t i = 0; i < questions.size(); ++i) {
    if (questions[i].path.IsEmpty())
      answers[i].answered = true;
    else
      probes[i] = StartProbe(questions[i]);
  }
  for (size_t i = 0; i < questions.size(); ++i) {
    Probe* const probe = probes[i].get();
    if (!probe) continue;
    const RootQuestion& question = questions[i];
    std::unique_lock<std::mutex> lock(probe->mutex);
    // Each question's time counts from when it was first asked: one that
    // hangs since an earlier build is not waited for again.
    probe->done.wait_until(lock, probe->started + kRootAnswerTime, [probe] { return probe->finished; });
    if (probe->finished) {
      answers[i] = probe->answer;
      continue;
    }
    const bool told = std::any_of(probe->told.begin(), probe->told.end(), [&](const auto& entry) {
      return entry.first == m_receiver && entry.second.ask == question.ask && entry.second.path == question.path;
    });
    if (!told) probe->told.emplace_back(m_receiver, question);
    m_unanswered.insert({question.ask, question.path});
  }
  return answers;
}

bool RootProbes::LiesInUnanswered(const CWString& path) const {
  const CWString folder = AppendTrailingBackslash(path);
  for (const auto& [ask, asked] : m_unanswered)
    if (folder.StartsWith(AppendTrailingBackslash(asked))) return true;
  return false;
}

void RootProbes::OnLateAnswer(const RootQuestion& question, const RootAnswer& answer) {
  m_unanswered.erase({question.ask, question.path});
  if (m_late) m_late(question, answer);
}

}  // namespace rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu
