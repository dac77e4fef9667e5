#include "foldertree/root_probes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <condition_variable>
#include <deque>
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

// The owner's end of the late answers, which the threads hold: an answer is
// kept in `come` and an event posted to `context`, on the UI thread, while it
// is set. The owner clears it under the lock before the context goes, so that
// nothing is posted to a context being destroyed, and Qt drops the events
// already posted with it. The answers travel beside the event, under this
// lock, rather than inside a queued call: ThreadSanitizer sees this lock, and
// not Qt's, which hand the event over.
struct RootProbes::Receiver {
  std::mutex mutex;
  QObject* context = nullptr;
  std::vector<std::pair<RootQuestion, RootAnswer>> come;  // not yet handed to the owner
  RootProbes* owner = nullptr;                            // used on the UI thread only, by an event of `context`

  void Tell(const RootQuestion& question, const RootAnswer& answer);
  // The answers come so far go to the owner. UI thread only.
  void HandOver();
};

namespace {

QEvent::Type LateAnswerEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// Where a RootProbes' late answers are posted; it lives on the UI thread.
class LateAnswerContext : public QObject {
 public:
  explicit LateAnswerContext(RootProbes::Receiver* receiver) : m_receiver(receiver) {}

 protected:
  // Only the late answers' events are custom ones here. The event itself is
  // not read: it carries nothing.
  void customEvent(QEvent*) override { m_receiver->HandOver(); }

 private:
  RootProbes::Receiver* m_receiver;
};

}  // namespace

void RootProbes::Receiver::Tell(const RootQuestion& question, const RootAnswer& answer) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!context) return;
  come.emplace_back(question, answer);
  QCoreApplication::postEvent(context, new QEvent(LateAnswerEvent()));
}

void RootProbes::Receiver::HandOver() {
  std::vector<std::pair<RootQuestion, RootAnswer>> answers;
  {
    std::lock_guard<std::mutex> lock(mutex);
    answers.swap(come);
  }
  for (const auto& [question, answer] : answers) owner->OnLateAnswer(question, answer);
}

namespace {

using Clock = std::chrono::steady_clock;
using Receiver = RootProbes::Receiver;
using Told = std::vector<std::pair<std::shared_ptr<Receiver>, RootQuestion>>;

// One question, from when it is asked until its answer is in; every field
// but `question` under the registry's lock.
struct Probe {
  RootQuestion question;  // set when it is made, then only read
  // When it was asked; for one asked inside a place that had not answered in
  // its time, when that place was asked: it is not waited for.
  Clock::time_point asked;
  bool finished = false;
  RootAnswer answer;
  // Who is told of the answer once it comes, each with what it asked.
  Told told;
  bool deferred = false;  // waits in another's `behind`, not in the queue
  // The questions inside this one's path that wait for its answer.
  std::vector<std::shared_ptr<Probe>> behind;
};

// A worker: whether it is on a question, and since when.
struct Worker {
  bool busy = false;
  Clock::time_point since;
};

using ProbeKey = std::pair<int, std::u16string>;

// How long a worker with nothing to do waits for a question before it ends.
constexpr std::chrono::seconds kWorkerStays{2};

ProbeKey KeyOf(int ask, const CWString& path) { return {ask, path.Str()}; }

// The questions not yet answered, the queue of those no worker has taken,
// and the workers. Never destroyed: a worker may finish while the program
// ends.
struct Registry {
  std::mutex mutex;
  std::condition_variable answered;  // an answer came in (see Work)
  std::condition_variable queued;    // a question was queued
  std::map<ProbeKey, std::shared_ptr<Probe>> probes;
  std::deque<std::shared_ptr<Probe>> queue;
  std::vector<std::shared_ptr<Worker>> workers;
};

std::function<void(const RootQuestion&)>& AskWaitedHook() {
  static std::function<void(const RootQuestion&)> hook;
  return hook;
}

Registry& TheRegistry() {
  static Registry* const registry = new Registry;
  return *registry;
}

RootAnswer AnswerOf(const RootQuestion& question) {
  RootAnswer answer;
  answer.answered = true;
  if (question.ask == kAskDrive) {
    const FolderTreeDriveState state = AskFolderTreeDrive(question.path);
    answer.answers = state.answers;
    answer.label = state.label;
    answer.hasSubFolder = state.answers && HasSubFolder(question.path) != 0;
  } else if (question.ask == kAskListing) {
    answer.listing = ListTreeFolder(question.path, question.mountPoints);
    answer.hasSubFolder = !answer.listing.subFolders.empty();
  } else {
    answer.hasSubFolder = HasSubFolder(question.path) != 0;
  }
  return answer;
}

// The question not deferred itself, unanswered kRootAnswerTime after it was
// asked, whose path `path` is or lies in; null when none. Under the lock.
std::shared_ptr<Probe> OverduePlaceOf(const Registry& registry, const CWString& path, Clock::time_point now) {
  const CWString folder = AppendTrailingBackslash(path);
  for (const auto& [key, probe] : registry.probes)
    if (!probe->deferred && !probe->finished && probe->asked + kRootAnswerTime <= now &&
        folder.StartsWith(AppendTrailingBackslash(probe->question.path)))
      return probe;
  return nullptr;
}

// Queues a question, or, when it lies in a place that has not answered in
// its time, puts it behind that place's question: asked now it would only
// hold one more worker. Under the lock.
void QueueOrDefer(Registry& registry, const std::shared_ptr<Probe>& probe, Clock::time_point now) {
  if (const std::shared_ptr<Probe> place = OverduePlaceOf(registry, probe->question.path, now)) {
    probe->asked = std::min(probe->asked, place->asked);
    probe->deferred = true;
    place->behind.push_back(probe);
    return;
  }
  probe->deferred = false;
  registry.queue.push_back(probe);
}

void Work(const std::shared_ptr<Worker>& me) {
  Registry& registry = TheRegistry();
  std::unique_lock<std::mutex> lock(registry.mutex);
  // A worker waits a while for more: the questions of one opening of the
  // tree come in a few rounds, and waking a worker costs less than making
  // one.
  while (registry.queued.wait_for(lock, kWorkerStays, [&] { return !registry.queue.empty(); })) {
    const std::shared_ptr<Probe> probe = registry.queue.front();
    registry.queue.pop_front();
    me->busy = true;
    me->since = Clock::now();
    lock.unlock();
    const RootAnswer answer = AnswerOf(probe->question);
    lock.lock();
    me->busy = false;
    registry.probes.erase(KeyOf(probe->question.ask, probe->question.path));
    probe->finished = true;
    probe->answer = answer;
    Told told;
    told.swap(probe->told);
    std::vector<std::shared_ptr<Probe>> behind;
    behind.swap(probe->behind);
    for (const std::shared_ptr<Probe>& next : behind) QueueOrDefer(registry, next, Clock::now());
    if (!behind.empty()) registry.queued.notify_all();
    // Ask looks again once the queue has run dry (at every answer then), so
    // that a round of questions wakes it about once rather than at each
    // answer, and when questions that waited behind this one join the queue,
    // which keeps it from running dry for a while.
    if (registry.queue.empty() || !behind.empty()) registry.answered.notify_all();
    if (told.empty()) continue;
    lock.unlock();
    for (const auto& [receiver, question] : told) receiver->Tell(question, answer);
    lock.lock();
  }
  std::erase(registry.workers, me);
}

// With questions in the queue and every worker held by one for
// kWorkerHeldAfter (or none there), one more worker. Under the lock.
void AddWorkerWhenHeld(Registry& registry) {
  if (registry.queue.empty()) return;
  const Clock::time_point now = Clock::now();
  for (const std::shared_ptr<Worker>& worker : registry.workers)
    if (!worker->busy || now - worker->since < kWorkerHeldAfter) return;
  auto worker = std::make_shared<Worker>();
  try {
    std::thread([worker] { Work(worker); }).detach();
    registry.workers.push_back(worker);
  } catch (const std::system_error&) {
    // No thread now (the system's limit): the questions wait for a worker
    // a later question brings, and go unanswered meanwhile.
  }
}

}  // namespace

RootProbes::RootProbes(LateAnswer late) : m_late(std::move(late)), m_receiver(std::make_shared<Receiver>()) {
  m_context = std::make_unique<LateAnswerContext>(m_receiver.get());
  m_receiver->context = m_context.get();
  m_receiver->owner = this;
}

RootProbes::~RootProbes() {
  {
    std::lock_guard<std::mutex> lock(m_receiver->mutex);
    m_receiver->context = nullptr;
    m_receiver->come.clear();
  }
  m_context.reset();
}

std::vector<RootAnswer> RootProbes::Ask(const std::vector<RootQuestion>& questions, std::chrono::milliseconds wait) {
  std::vector<RootAnswer> answers(questions.size());
  std::vector<std::shared_ptr<Probe>> probes(questions.size());
  Registry& registry = TheRegistry();
  std::unique_lock<std::mutex> lock(registry.mutex);
  const Clock::time_point now = Clock::now();
  for (size_t i = 0; i < questions.size(); ++i) {
    const RootQuestion& question = questions[i];
    if (question.path.IsEmpty()) {
      answers[i].answered = true;
      continue;
    }
    const int joins[] = {question.ask, question.ask == kAskSubFolders ? kAskDrive : question.ask};
    for (int ask : joins) {
      const auto it = registry.probes.find(KeyOf(ask, question.path));
      if (it == registry.probes.end()) continue;
      probes[i] = it->second;
      break;
    }
    if (probes[i]) continue;
    probes[i] = std::make_shared<Probe>();
    probes[i]->question = question;
    probes[i]->asked = now;
    QueueOrDefer(registry, probes[i], now);
    registry.probes[KeyOf(question.ask, question.path)] = probes[i];
  }
  registry.queued.notify_all();
  // Each question's time counts from when it was first asked: one that
  // hangs since an earlier build is not waited for again.
  std::vector<bool> waited(questions.size(), false);
  for (;;) {
    AddWorkerWhenHeld(registry);
    Clock::time_point until = Clock::time_point::max();
    for (size_t i = 0; i < probes.size(); ++i) {
      const Probe* const probe = probes[i].get();
      if (!probe || probe->finished || probe->asked + wait <= Clock::now()) continue;
      until = std::min(until, probe->asked + wait);
      waited[i] = true;
    }
    if (until == Clock::time_point::max()) break;
    registry.answered.wait_until(lock, std::min(until, Clock::now() + kWorkerHeldAfter));
  }
  for (size_t i = 0; i < questions.size(); ++i) {
    Probe* const probe = probes[i].get();
    if (!probe) continue;
    if (probe->finished) {
      answers[i] = probe->answer;
      continue;
    }
    const RootQuestion& question = questions[i];
    const bool told = std::any_of(probe->told.begin(), probe->told.end(), [&](const auto& entry) {
      return entry.first == m_receiver && entry.second.ask == question.ask && entry.second.path == question.path;
    });
    if (!told) probe->told.emplace_back(m_receiver, question);
    m_unanswered.insert({question.ask, question.path});
  }
  lock.unlock();
  if (const auto& hook = AskWaitedHook())
    for (size_t i = 0; i < questions.size(); ++i)
      if (waited[i]) hook(questions[i]);
  return answers;
}

void SetAskWaitedForTests(std::function<void(const RootQuestion& question)> waited) {
  AskWaitedHook() = std::move(waited);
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
