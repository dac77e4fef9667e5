// RootProbes and the late answers its workers hand to the UI thread: every
// RootProbes that lives gets each of its late answers, and none is ever
// delivered to one being destroyed, however the workers' answers and the
// destruction interleave.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foldertree/root_probes.h"
#include "platform/path_call_stand_in.h"
#include "qt_pump.h"
#include "test_support.h"

namespace {

using namespace qzu_test;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::kAskListing;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::kAskSubFolders;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::RootAnswer;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::RootProbes;
using rg_TavelkinMingLingJi_ChuangKouZuJian_MuLuShu::RootQuestion;

// Each call into the file system takes a while, so that the answers come in
// over the time the RootProbes are being destroyed.
class SlowCalls {
 public:
  SlowCalls() {
    SetPathCallStandInForTests([](std::string_view) { std::this_thread::sleep_for(std::chrono::microseconds(50)); });
  }
  ~SlowCalls() { SetPathCallStandInForTests(nullptr); }
  SlowCalls(const SlowCalls&) = delete;
  SlowCalls& operator=(const SlowCalls&) = delete;
};

// Rounds of RootProbes that ask the same folders without waiting, so that
// every answer comes late, to each of them; each round destroys all but one
// of them while the answers come in, the others living on until all of their
// answers are in. A late answer to one destroyed is a failure here, and a
// call into freed memory under AddressSanitizer.
TEST(RootProbes, LateAnswersReachEveryOneThatLivesAndNoneBeingDestroyed) {
  constexpr int kRounds = 100;
  constexpr int kPerRound = 40;
  constexpr int kFolders = 24;
  TempDir dir;
  std::vector<RootQuestion> questions;
  for (int i = 0; i < kFolders; ++i) {
    const std::filesystem::path folder = dir.path() / ("f" + std::to_string(i));
    std::filesystem::create_directories(folder / "sub");
    questions.push_back({CWString::FromSystemPath(folder.string()) + u"/", i % 2 ? kAskListing : kAskSubFolders, {}});
  }
  SlowCalls slow;

  struct Asker {
    bool destroyed = false;
    std::set<std::pair<int, std::u16string>> told;
    std::unique_ptr<RootProbes> probes;
  };
  std::vector<Asker> askers(kRounds * kPerRound);
  int toldAfterDestroyed = 0;
  std::mt19937 random(80);
  for (int round = 0; round < kRounds; ++round) {
    std::vector<int> round_askers;
    for (int k = 0; k < kPerRound; ++k) {
      const int id = round * kPerRound + k;
      Asker& asker = askers[static_cast<size_t>(id)];
      asker.probes = std::make_unique<RootProbes>(
          [&askers, &toldAfterDestroyed, id](const RootQuestion& question, const RootAnswer& answer) {
            Asker& to = askers[static_cast<size_t>(id)];
            if (to.destroyed) ++toldAfterDestroyed;
            EXPECT_TRUE(answer.answered);
            EXPECT_TRUE(answer.hasSubFolder) << question.path.ToUtf8();
            to.told.insert({question.ask, question.path.Str()});
          });
      for (const RootAnswer& answer : asker.probes->Ask(questions, std::chrono::milliseconds(0)))
        EXPECT_FALSE(answer.answered);
      round_askers.push_back(id);
    }
    // The last one asked lives on; the others go in a random order while the
    // answers arrive, now and then with the queued calls let in.
    std::shuffle(round_askers.begin(), round_askers.end() - 1, random);
    for (auto it = round_askers.begin(); it != round_askers.end() - 1; ++it) {
      Asker& asker = askers[static_cast<size_t>(*it)];
      asker.probes.reset();
      asker.destroyed = true;
      if (random() % 4 == 0) QCoreApplication::processEvents();
    }
  }
  const auto allTold = [&] {
    for (const Asker& asker : askers)
      if (!asker.destroyed && asker.told.size() != questions.size()) return false;
    return true;
  };
  EXPECT_TRUE(PumpUntil(allTold, 20000));
  PumpFor(50);
  EXPECT_EQ(toldAfterDestroyed, 0);
}

}  // namespace
