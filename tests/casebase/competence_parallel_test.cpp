// The ADG values computed on several threads against the values of one thread: the
// same matrix, sets, trace and messages, on the example case bases, on a generated
// base of 1000 cases and case by case through InsertCaseIfCompetent; the ports are
// called from the calling thread only, and a cancelled computation changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "casebase/case_base_file.h"
#include "casebase/competence.h"
#include "shell/load_commands.h"
#include "shell/preprocess.h"
#include "shell/workspace.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Messages and trace lines in one log, so that their order against each other is
// checked too; and the threads that called any port.
class LogPorts {
 public:
  std::vector<std::string> log;
  std::set<std::thread::id> callers;

  class LogMessages final : public Messages {
   public:
    explicit LogMessages(LogPorts& o) : owner(o) {}
    void show(const std::string& text) override { owner.add("show " + text); }
    Answer ask(const std::string& text, Question) override {
      owner.add("ask " + text);
      return Answer::Yes;
    }
    void beep(int times) override { owner.add("beep " + std::to_string(times)); }
    LogPorts& owner;
  };
  class LogTrace final : public Trace {
   public:
    explicit LogTrace(LogPorts& o) : owner(o) {}
    void hist(const std::string& line) override { owner.add("hist " + line); }
    void minimal(const std::string& line) override { owner.add("minimal " + line); }
    LogPorts& owner;
  };
  class LogProgress final : public Progress {
   public:
    explicit LogProgress(LogPorts& o) : owner(o) {}
    void setGauge(int position, int maximum) override {
      owner.note();
      gauges.push_back(position * 100 / std::max(maximum, 1));
      if (cancelAt >= 0 && position >= cancelAt) token.request();
    }
    void setLabel(const std::string&) override { owner.note(); }
    LogPorts& owner;
    std::vector<int> gauges;
    int cancelAt = -1;  // the gauge position at which Cancel is pressed
    CancelToken token;
  };

  LogMessages messages{*this};
  LogTrace trace{*this};
  LogProgress progress{*this};
  FakeClock clock;
  MersenneRandom random{1};
  Ports ports{messages, trace, progress, clock, random};

  LogPorts() { progress.setCancelToken(&progress.token); }
  void note() {
    const std::lock_guard lock(mutex_);
    callers.insert(std::this_thread::get_id());
  }
  void add(std::string line) {
    note();
    const std::lock_guard lock(mutex_);
    log.push_back(std::move(line));
  }

 private:
  std::mutex mutex_;
};

// A domain and a problem loaded and preprocessed as the windows do.
struct Grounding {
  testing::TestPorts tp;
  Ports ports = tp.ports();
  Workspace ws{ports};
  State start;
  const GroundModel& g() const { return ws.grounding.ground; }
  const DomainModel& tables() const { return ws.grounding.tables; }
};

std::unique_ptr<Grounding> ground(const fs::path& domain, const fs::path& problem) {
  auto p = std::make_unique<Grounding>();
  StagedDomain d = chooseDomainFile(p->ws, domain);
  if (!d.loadEnabled) return nullptr;
  commitDomain(p->ws, d, d.nameEdit, d.constantLines);
  StagedProblem sp = chooseProblemFile(p->ws, problem);
  if (!sp.accepted) return nullptr;
  commitProblem(p->ws, sp, sp.initLines, sp.goalLines);
  runObjectPropagation(p->ws);
  if (!runPreprocessing(p->ws)) return nullptr;
  p->start = stateFromTexts(GroundView{p->tables(), p->g()}, p->ws.problem.data.initLines, p->tp.messages);
  return p;
}

const fs::path kExamples = fs::path(QUORVEL_SOURCE_DIR) / "examples";

CompetenceOptions withThreads(int threads, bool trace = false) {
  CompetenceOptions o;
  o.trace = trace;
  o.threads = threads;
  return o;
}

// Everything the competence model derives, entry by entry.
void expectSameModel(const CaseBase& a, const CaseBase& b) {
  ASSERT_EQ(a.count(), b.count());
  const int n = a.count();
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= n; ++i)
      ASSERT_EQ(a.ADGMatrix.at(i, j), b.ADGMatrix.at(i, j)) << "entry (" << i << ", " << j << ")";
  for (int i = 1; i <= n; ++i) {
    const CaseCompetence& x = a.record(i);
    const CaseCompetence& y = b.record(i);
    EXPECT_EQ(x.reachSet.toText(), y.reachSet.toText()) << "case " << i;
    EXPECT_EQ(x.solveSet.toText(), y.solveSet.toText()) << "case " << i;
    EXPECT_EQ(x.injury, y.injury) << "case " << i;
    EXPECT_EQ(x.competence, y.competence) << "case " << i;
  }
}

// One random applicable step; false when none applies.
bool randomStep(const GroundModel& g, State& s, Random& random, Messages& messages, std::vector<int>* plan) {
  std::vector<int> actions;
  for (int a = 1; a <= g.actionCount(); ++a)
    if (applicable(g, a, s.trueFacts)) actions.push_back(a);
  if (actions.empty()) return false;
  const int a = actions[static_cast<std::size_t>(random.below(static_cast<int>(actions.size())))];
  apply(g, a, s, messages);
  if (plan) plan->push_back(a);
  return true;
}

struct MadeCase {
  Case c;
  State problemState;
  Goal problemGoal;
};

// Cases made cheaply by random walks from the problem's initial state: a walk gives
// the case's problem state, a further walk its plan, and some facts it leaves its goal.
std::vector<MadeCase> randomCases(const Grounding& p, int n, std::uint64_t seed) {
  const GroundModel& g = p.g();
  MersenneRandom random(seed);
  testing::RecordingMessages quiet;
  std::vector<MadeCase> out;
  for (int k = 0; k < n; ++k) {
    State s = p.start;
    for (int i = random.below(8); i > 0; --i) randomStep(g, s, random, quiet, nullptr);
    const State problemState = s;
    std::vector<int> walk;
    for (int i = 1 + random.below(6); i > 0; --i) randomStep(g, s, random, quiet, &walk);
    Case c = MakeCaseFromPlan(g, TPlanList::of(walk));
    ComputeDeletedFacts(g, c);
    std::vector<int> goal;
    for (int f : c.Wf.codes)
      if (goal.size() < 3 && random.below(2) == 0) goal.push_back(f);
    if (goal.empty() && !c.Wf.codes.empty()) goal.push_back(c.Wf.codes.front());
    out.push_back({std::move(c), problemState, goalFromCodes(g, goal)});
  }
  return out;
}

CaseBase caseBaseOf(const std::vector<MadeCase>& made) {
  CaseBase cb;
  cb.setNoCaseSetLength(static_cast<int>(made.size()));
  for (const MadeCase& m : made) {
    const int n = cb.append(m.c);
    cb.ResetCaseCompetence(n, m.problemState, m.problemGoal);
  }
  cb.CompetenceLimit = 1;
  return cb;
}

struct Computed {
  CaseBase cb;
  RecomputeResult result;
  LogPorts ports;
};

std::unique_ptr<Computed> recompute(const CaseBase& cb, const GroundModel& g, int L, int threads) {
  auto c = std::make_unique<Computed>();
  c->cb = cb;
  c->result = RecomputeCompetence(c->cb, g, L, true, false, c->ports.ports, withThreads(threads, true));
  return c;
}

void expectSameRun(const Computed& one, const Computed& many) {
  EXPECT_EQ(one.result.status, CaseBaseStatus::Done);
  EXPECT_EQ(many.result.status, CaseBaseStatus::Done);
  expectSameModel(one.cb, many.cb);
  EXPECT_EQ(one.ports.log, many.ports.log);
  // The ports were called from the test's thread only, and the gauge ran up to 100.
  EXPECT_EQ(many.ports.callers, std::set<std::thread::id>{std::this_thread::get_id()});
  ASSERT_FALSE(many.ports.progress.gauges.empty());
  EXPECT_TRUE(std::is_sorted(many.ports.progress.gauges.begin(), many.ports.progress.gauges.end()));
  EXPECT_EQ(many.ports.progress.gauges.back(), 100);
}

// The example case bases and the problem whose grounding their names come from.
struct Example {
  const char* folder;
  const char* caseBase;
  const char* problem;
};
const Example kExampleBases[] = {
    {"blocksworld", "blocks.ccb", "blocks-12.pddl"},
    {"logistics", "logistics.ccb", "logistics-03.pddl"},
};

TEST(CompetenceParallel, EveryExampleCaseBaseIsListedHere) {
  for (const auto& dir : fs::directory_iterator(kExamples))
    for (const auto& file : fs::directory_iterator(dir.path())) {
      if (file.path().extension() != ".ccb") continue;
      const bool listed =
          std::any_of(std::begin(kExampleBases), std::end(kExampleBases), [&](const Example& e) {
            return dir.path().filename() == e.folder && file.path().filename() == e.caseBase;
          });
      EXPECT_TRUE(listed) << file.path() << " is not checked by the parallel competence test";
    }
}

TEST(CompetenceParallel, ExampleCaseBasesGetTheValuesOfOneThread) {
  for (const Example& e : kExampleBases) {
    SCOPED_TRACE(e.caseBase);
    const fs::path folder = kExamples / e.folder;
    auto p = ground(folder / "domain.pddl", folder / e.problem);
    ASSERT_NE(p, nullptr);
    std::ifstream in(folder / e.caseBase, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    CaseBaseLoadResult loaded = loadCaseBaseText(text.str(), p->tables(), p->g(), p->ports);
    ASSERT_TRUE(loaded.ok());
    const CaseBase& cb = *loaded.caseBase;
    ASSERT_GE(cb.count(), 3);
    for (int L : {0, 1, 12}) {
      auto one = recompute(cb, p->g(), L, 1);
      EXPECT_EQ(one->result.threads, 1);
      for (int threads : {2, 3}) {
        auto many = recompute(cb, p->g(), L, threads);
        EXPECT_EQ(many->result.threads, threads);
        expectSameRun(*one, *many);
      }
    }
  }
}

TEST(CompetenceParallel, GeneratedThousandCasesGetTheValuesOfOneThread) {
  const fs::path folder = kExamples / "blocksworld";
  auto p = ground(folder / "domain.pddl", folder / "blocks-04.pddl");
  ASSERT_NE(p, nullptr);
  const CaseBase cb = caseBaseOf(randomCases(*p, 1000, 7));
  auto one = recompute(cb, p->g(), 1, 1);
  auto many = recompute(cb, p->g(), 1, 2);
  expectSameRun(*one, *many);
  // Not a degenerate base: some cases solve others, and most pairs do not.
  int solving = 0;
  for (int i = 1; i <= many->cb.count(); ++i) solving += many->cb.record(i).solveCount;
  EXPECT_GT(solving, 0);
  EXPECT_LT(solving, 1000 * 999 / 2);
}

// Messages that evaluations raise come out where one thread shows them: a problem
// state whose highest code lies beyond its fact set makes every graph built from it
// say so.
TEST(CompetenceParallel, MessagesOfEvaluationsKeepTheirPlaceAmongTheTraceLines) {
  const fs::path folder = kExamples / "blocksworld";
  auto p = ground(folder / "domain.pddl", folder / "blocks-04.pddl");
  ASSERT_NE(p, nullptr);
  std::vector<MadeCase> made = randomCases(*p, 40, 11);
  for (int k : {3, 17, 29})
    made[static_cast<std::size_t>(k)].problemState.highestFact = p->g().factCount() + 5;
  const CaseBase cb = caseBaseOf(made);

  auto one = recompute(cb, p->g(), 2, 1);
  auto many = recompute(cb, p->g(), 2, 2);
  expectSameRun(*one, *many);
  EXPECT_EQ(std::count(many->ports.log.begin(), many->ports.log.end(),
                       std::string("show ") + kHighestFactBeyondSet),
            3);

  // Case by case: the new case's column and row side by side, each graph of a
  // broken problem saying so between the trace lines of its neighbours.
  auto insertAll = [&](int threads) {
    auto c = std::make_unique<Computed>();
    c->cb.setNoCaseSetLength(static_cast<int>(made.size()));
    for (const MadeCase& m : made) {
      const int n = c->cb.append(m.c);
      const InsertOutcome outcome =
          InsertCaseIfCompetent(c->cb, p->g(), m.problemState, n, m.problemGoal, n % 2 == 0, 2,
                                c->ports.ports, withThreads(threads, true));
      c->ports.add(outcome == InsertOutcome::Kept ? "kept" : "not kept");
    }
    return c;
  };
  auto seq = insertAll(1);
  auto par = insertAll(2);
  expectSameModel(seq->cb, par->cb);
  EXPECT_EQ(seq->ports.log, par->ports.log);
  EXPECT_EQ(par->ports.callers, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_GT(
      std::count(par->ports.log.begin(), par->ports.log.end(), std::string("show ") + kHighestFactBeyondSet),
      3);
}

TEST(CompetenceParallel, CaseByCaseInsertionKeepsTheCasesOneThreadKeeps) {
  const fs::path folder = kExamples / "blocksworld";
  auto p = ground(folder / "domain.pddl", folder / "blocks-04.pddl");
  ASSERT_NE(p, nullptr);
  const std::vector<MadeCase> made = randomCases(*p, 150, 5);
  auto insertAll = [&](int threads) {
    auto c = std::make_unique<Computed>();
    c->cb.setNoCaseSetLength(static_cast<int>(made.size()));
    std::vector<int> kept;
    for (std::size_t k = 0; k < made.size(); ++k) {
      const MadeCase& m = made[k];
      const int n = c->cb.append(m.c);
      // Every tenth case is forced, so that the base grows and cases solve each other.
      if (InsertCaseIfCompetent(c->cb, p->g(), m.problemState, n, m.problemGoal, k % 10 == 0, 3,
                                c->ports.ports, withThreads(threads)) == InsertOutcome::Kept)
        kept.push_back(static_cast<int>(k));
    }
    return std::make_pair(std::move(c), kept);
  };
  auto [seq, seqKept] = insertAll(1);
  auto [par, parKept] = insertAll(2);
  EXPECT_EQ(seqKept, parKept);
  EXPECT_GT(seqKept.size(), 15u);
  expectSameModel(seq->cb, par->cb);
}

TEST(CompetenceParallel, CancelLeavesTheCaseBaseAsItWas) {
  const fs::path folder = kExamples / "blocksworld";
  auto p = ground(folder / "domain.pddl", folder / "blocks-04.pddl");
  ASSERT_NE(p, nullptr);
  CaseBase cb = caseBaseOf(randomCases(*p, 200, 3));
  cb.ADGMatrix.fill(77);
  LogPorts ports;
  ports.progress.cancelAt = 10;
  const RecomputeResult r = RecomputeCompetence(cb, p->g(), 1, true, false, ports.ports, withThreads(2));
  EXPECT_EQ(r.status, CaseBaseStatus::Cancelled);
  EXPECT_EQ(cb.ADGMatrix.at(2, 1), 77);
  EXPECT_EQ(cb.ADGMatrix.at(200, 199), 77);
  EXPECT_EQ(cb.record(1).reachCount, 0);
  // The calling thread saw Cancel before the last column was taken.
  EXPECT_LT(ports.progress.gauges.back(), 100);
}

TEST(CompetenceParallel, ThreadCounts) {
  EXPECT_EQ(competenceThreads(withThreads(1)), 1);
  EXPECT_EQ(competenceThreads(withThreads(3)), 3);
  EXPECT_GE(competenceThreads(withThreads(0)), 1);
  EXPECT_EQ(competenceThreads(withThreads(0)), competenceThreads(withThreads(-2)));

  // Never more threads than columns; stored values need none.
  const fs::path folder = kExamples / "blocksworld";
  auto p = ground(folder / "domain.pddl", folder / "blocks-04.pddl");
  ASSERT_NE(p, nullptr);
  CaseBase two = caseBaseOf(randomCases(*p, 2, 9));
  EXPECT_EQ(RecomputeCompetence(two, p->g(), 1, false, false, p->ports, withThreads(8)).threads, 2);
  EXPECT_EQ(RecomputeCompetence(two, p->g(), 1, false, true, p->ports, withThreads(8)).threads, 0);
}

}  // namespace
}  // namespace quorvel
