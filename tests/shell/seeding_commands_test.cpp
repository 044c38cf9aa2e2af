// "Create New Random States" and the seeding command over a workspace: what they put
// in place, and that a refused or cancelled command leaves it as it was.
#include "shell/seeding_commands.h"

#include <gtest/gtest.h>

#include "seeding/seeding_fixture.h"
#include "shell/activation.h"
#include "shell/casebase_commands.h"
#include "shell/status_panel.h"
#include "support/pddl_fixtures.h"

namespace quorvel {
namespace {

using testing::kRoadsDomain;
using testing::kRoadsProblem;

class SeedingCommandsTest : public testing::LoadedWorkspace {
 protected:
  void SetUp() override {
    LoadedWorkspace::SetUp();
    load(kRoadsDomain, kRoadsProblem);
    ws.predicateRelation.setOccurrence("road(X,Y)", kFixedPredicate);
    ws.predicateRelation.setOccurrence("at(X)", kAtMostOne);
    ws.predicateRelation.setRelevant("at(X)", true);
  }
  void relationLoaded() {
    ws.relation.state = RelationState::Loaded;
    ws.relation.caption = "roads.rsd";
  }
};

TEST_F(SeedingCommandsTest, RandomStatesReplaceTheMemosAndKeepTheLoadedProblem) {
  const std::vector<std::string> loaded = ws.problem.data.initLines;
  // at(c), r = 1, goal from all predicates (the relevant-only flag is off): the pool
  // is at(a)..at(e) (roads fixed), at(e).
  random.script = {2, 1, 4};
  ASSERT_TRUE(createRandomStates(ws));
  EXPECT_EQ(ws.problem.initialMemo,
            (std::vector<std::string>{"road(a,b)", "road(b,d)", "road(a,c)", "road(c,e)", "at(c)"}));
  EXPECT_EQ(ws.problem.goalMemo, (std::vector<std::string>{"at(e)"}));
  EXPECT_EQ(ws.currentInitial, ws.problem.initialMemo);
  EXPECT_EQ(ws.currentGoal, ws.problem.goalMemo);
  EXPECT_EQ(ws.problem.data.initLines, loaded);
  // Only the caption changes: the light stays lime, so planning stays available.
  EXPECT_EQ(statusPanel(ws).problemRow, (StatusRow{kNoProblemLoaded, "blue", "lime"}));
  EXPECT_TRUE(ws.problem.loaded());
}

TEST_F(SeedingCommandsTest, AfterRandomStatesTheActivationKeepsPlanningAndSeedingAvailable) {
  relationLoaded();
  ASSERT_TRUE(createRandomStates(ws));
  ws.seeding.history = ws.seeding.seedingMode = true;
  const ActivationView v = activationRefresh(ws, [] { return MemoryStatus{}; });
  EXPECT_TRUE(v.planning.available);
  EXPECT_TRUE(v.seeding.available);
  EXPECT_FALSE(ws.seeding.history);
  EXPECT_FALSE(ws.seeding.seedingMode);
}

TEST_F(SeedingCommandsTest, RandomStatesNeedAGroundedProblem) {
  clearProblem(ws);
  const RandomStatesResult r = computeRandomStates(ws, ports.progress);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(ports.messages.shown,
            (std::vector<std::string>{"Create New Random States needs a loaded domain and problem"}));
  EXPECT_FALSE(applyRandomStates(ws, RandomStatesResult{r}));
  EXPECT_TRUE(ws.problem.initialMemo.empty());
}

TEST_F(SeedingCommandsTest, SeedingPutsTheCaseBaseInPlaceAndCloseMarksItSeeded) {
  EXPECT_FALSE(seedingAvailable(ws));
  relationLoaded();
  ASSERT_TRUE(seedingAvailable(ws));
  random.script = {0, 0, 3, 0, 0, 3, 0, 0, 4};
  ws.seeding.setup.totalCases = "2";
  std::vector<std::string> seen;
  ASSERT_TRUE(runSeeding(ws, [&](const SeedingWindow& w) { seen.push_back(w.step); }));
  ASSERT_TRUE(ws.caseBase.base);
  EXPECT_EQ(ws.caseBase.CaseCount, 2);
  EXPECT_EQ(ws.caseBase.base->CompetenceLimit, 5);
  EXPECT_EQ(ws.settings.execution.casesTotal, "Total: 2");
  EXPECT_FALSE(ws.seeding.seedingMode);
  EXPECT_FALSE(ws.seeding.relevantOnly);
  EXPECT_EQ(seen.back(), kSeedingDone);
  // D0 and MF show the last problem: a to e.
  EXPECT_EQ(ws.problem.goalMemo, (std::vector<std::string>{"at(e)"}));
  EXPECT_EQ(ws.problem.initialMemo.back(), "at(a)");
  closeSeedingWindow(ws);
  EXPECT_EQ(statusPanel(ws).caseBaseRow, (StatusRow{kSeededNoName, "red", "lime"}));
  // The save panel proposes the domain's name and offers the extensible file.
  prepareCaseBaseSave(ws, dir.string());
  EXPECT_EQ(ws.savePanel.fileName, ws.domain.name);
  EXPECT_TRUE(ws.savePanel.extensibleEnabled);
}

TEST_F(SeedingCommandsTest, ARefusedSetupChangesNothing) {
  relationLoaded();
  ws.seeding.setup.withLimit = "1";
  const SeedingOutcome o = computeSeeding(ws, {});
  EXPECT_TRUE(o.refused);
  ASSERT_EQ(ports.messages.shown.size(), 1u);
  EXPECT_NE(ports.messages.shown[0].find("similarity limit 1"), std::string::npos);
  EXPECT_FALSE(ws.caseBase.base);
  EXPECT_TRUE(random.asked.empty());
}

TEST_F(SeedingCommandsTest, CancelAsksWhetherToKeepTheCasesCreatedSoFar) {
  relationLoaded();
  ASSERT_TRUE(loadCaseBase(ws, write("old.ccb", "%;at(a);road(a,b);%;go(a,b);%;at(b);%\r\n")));
  ASSERT_EQ(ws.caseBase.CaseCount, 1);
  CancelToken token;
  ports.progress.setCancelToken(&token);
  // Stop once two cases are kept (a to d, a to e), in the middle of the third turn.
  random.script = {0, 0, 3, 0, 0, 4};
  ws.seeding.setup.totalCases = "10";
  auto observer = [&](const SeedingWindow& w) {
    if (w.casesCreated == "Creating Cases: 2 cases") token.request();
  };
  SeedingOutcome o = computeSeeding(ws, observer);
  EXPECT_EQ(o.status, SeedingStatus::Cancelled);
  ASSERT_TRUE(o.keepQuestion);
  EXPECT_EQ(o.keepQuestion->text, "Seeding was cancelled. Keep the 2 cases created so far ?");
  EXPECT_EQ(o.result.base.count(), 2);
  EXPECT_EQ(o.result.base.records().size(), 2u);
  // No: the case base loaded before stays.
  SeedingOutcome copy;
  copy.status = o.status;
  copy.keepQuestion = o.keepQuestion;
  copy.result.base = o.result.base;
  EXPECT_FALSE(applySeeding(ws, std::move(o), Answer::No));
  EXPECT_EQ(ws.caseBase.CaseCount, 1);
  closeSeedingWindow(ws);
  EXPECT_EQ(statusPanel(ws).caseBaseRow.caption, "old.ccb");
  // Yes: the two cases, with their competence data.
  EXPECT_TRUE(applySeeding(ws, std::move(copy), Answer::Yes));
  EXPECT_EQ(ws.caseBase.CaseCount, 2);
  EXPECT_EQ(ws.caseBase.base->record(1).reachCount, 1);
  ports.progress.setCancelToken(nullptr);
}

}  // namespace
}  // namespace quorvel
