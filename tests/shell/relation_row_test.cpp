// The relation row of the status panel and its "Save": the colours after "Clear
// Relation", and a relation typed into the editor without a file.
#include <gtest/gtest.h>

#include "shell/activation.h"
#include "shell/relation_commands.h"
#include "shell/status_panel.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

class RelationRowTest : public ::testing::Test {
 protected:
  testing::TestPorts ports;
  Workspace ws{ports.ports()};

  ActivationView availability() {
    ActivationView v;
    decideAvailability(ws, v);
    return v;
  }
  void domainAndProblem() {
    ws.domain.state = DomainState::Loaded;
    ws.domain.name = "TINY";
    ws.domain.model.predicates = {Predicate{"clear", {"X"}, {1}}, Predicate{"handempty", {}, {}}};
    ws.problem.state = ProblemState::Loaded;
  }
};

TEST_F(RelationRowTest, ClearRelationShowsTheFormsGrey) {
  // At start: the loaders' grey.
  EXPECT_EQ(statusPanel(ws).relationRow, (StatusRow{kNoRelationLoaded, colour::kGrey, colour::kGreen}));
  ws.relation = RelationSlot{RelationState::Loaded, "blocks.rsd"};
  ws.predicateRelation.setOccurrence("handempty", 1);
  clearRelation(ws);
  EXPECT_TRUE(ws.predicateRelation.empty());
  EXPECT_FALSE(ws.relation.loaded());
  EXPECT_EQ(statusPanel(ws).relationRow, (StatusRow{kNoRelationLoaded, colour::kDimGrey, colour::kGreen}));
}

TEST_F(RelationRowTest, AnEditedRelationCanBeSavedButDoesNotSeed) {
  domainAndProblem();
  EXPECT_FALSE(availability().relationSave);
  ASSERT_TRUE(leaveRelationMemo(ws, 0, RelationMemo::mustNotBeOnInsert, {"handempty"}));
  const ActivationView v = availability();
  EXPECT_TRUE(v.relationSave);
  EXPECT_FALSE(v.seeding.available);
  // Saving proposes the domain's name; the saved relation seeds.
  prepareRelationSave(ws, "");
  EXPECT_EQ(ws.savePanel.fileName, "TINY");
  ws.relation = RelationSlot{RelationState::Loaded, "TINY.rsd"};
  EXPECT_TRUE(availability().seeding.available);
  // Emptied again, it has nothing to save.
  ASSERT_TRUE(leaveRelationMemo(ws, 0, RelationMemo::mustNotBeOnInsert, {}));
  ws.relation = RelationSlot{};
  EXPECT_FALSE(availability().relationSave);
}

}  // namespace
}  // namespace quorvel
