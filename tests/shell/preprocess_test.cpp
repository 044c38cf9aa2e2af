/*
 * Checks preprocessing: grounding a domain's schemas into numbered facts and actions, writing the
 * timed report, narrowing each fact's mask of usable actions, and copying objects from a subtype
 * into the type that names it. Tests either set the domain tables directly, with the blocks model
 * built by blocks(), or go from PDDL text through the load commands. ScriptedClock hands
 * runPreprocessing its start and end readings of the day, so the reported time is exact, and
 * Fixture records every call of the workspace's preprocessing sign, which a run turns on and then
 * off.
 */
#include "shell/preprocess.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "pddl/grounding.h"
#include "planner/usable_actions.h"
#include "shell/load_commands.h"
#include "shell/status_panel.h"
#include "support/pddl_fixtures.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

// Gives the readings of the day it was told, one a call.
class ScriptedClock final : public Clock {
 public:
  // Readings are taken front first; once they run out every call gives 0.
  std::deque<std::int64_t> readings;
  std::int64_t msOfDay() override {
    if (readings.empty()) return 0;
    std::int64_t r = readings.front();
    readings.pop_front();
    return r;
  }
  std::int64_t tickMs() override { return 0; }
};

struct Fixture {
  testing::TestPorts tp;
  ScriptedClock clock;
  // Ports made of the test ports with the scripted clock in place of the fake one; tp and clock
  // are declared before ws so they exist when it is built.
  Workspace ws{Ports{tp.messages, tp.trace, tp.progress, clock, tp.random}};
  std::vector<bool> sign;
  Fixture() {
    ws.preprocessingSign = [this](bool on) { sign.push_back(on); };
  }
};

// Every parameter is named "X"; the types are given by number.
Predicate pred(const std::string& name, std::vector<int> types) {
  Predicate p;
  p.name = name;
  p.paramNames.assign(types.size(), "X");
  p.paramTypes = std::move(types);
  return p;
}

// In the literals handed in, the numbers refer to the action's parameters: {1} is X and {2} is Y,
// as clearX and clearY below show.
ActionSchema action(const std::string& name, std::vector<int> types, std::vector<Literal> pre,
                    std::vector<Literal> del, std::vector<Literal> ins) {
  ActionSchema a;
  a.head = pred(name, std::move(types));
  a.precond = std::move(pre);
  a.del = std::move(del);
  a.ins = std::move(ins);
  return a;
}

// Blocks world over a, b, c: facts on 1..6, clear 7..9, ontable 10..12, handempty 13,
// holding 14..16; actions pick-up 1..3, put-down 4..6, stack 7..12, unstack 13..18.
DomainModel blocks() {
  DomainModel d;
  d.types = {DomainType{"OBJECTS", "", {"a", "b", "c"}}};
  d.predicates = {pred("on", {1, 1}), pred("clear", {1}), pred("ontable", {1}), pred("handempty", {}),
                  pred("holding", {1})};
  Literal clearX{"clear", {1}}, clearY{"clear", {2}}, ontableX{"ontable", {1}}, hand{"handempty", {}},
      holdingX{"holding", {1}}, onXY{"on", {1, 2}};
  d.actions = {action("PICK-UP", {1}, {clearX, ontableX, hand}, {ontableX, clearX, hand}, {holdingX}),
               action("PUT-DOWN", {1}, {holdingX}, {holdingX}, {clearX, hand, ontableX}),
               action("STACK", {1, 1}, {holdingX, clearY}, {holdingX, clearY}, {clearX, hand, onXY}),
               action("UNSTACK", {1, 1}, {onXY, clearX, hand}, {onXY, clearX, hand}, {holdingX, clearY})};
  return d;
}

TEST(Preprocessing, WritesTheReportAndRefinesTheMasks) {
  Fixture f;
  f.ws.grounding.tables = blocks();
  f.ws.grounding.preprocessDone = false;
  // 36000250 − 36000000 gives the 250 ms written in the report.
  f.clock.readings = {36000000, 36000250};
  ASSERT_TRUE(runPreprocessing(f.ws));
  // The maximal counts take every argument tuple: 9 on + 3 clear + 3 ontable + 1 handempty + 3
  // holding = 19 facts, and 3 + 3 + 9 + 9 = 24 actions; the relevant counts, 16 and 18, match the
  // numbering above, with six on facts and six stack and unstack actions each.
  EXPECT_EQ(f.ws.grounding.report,
            (std::vector<std::string>{"PreProcessing REPORT", "", "Time to compute : 250 miliseconds", "",
                                      "The maximal number of:", "Predicates: 19  -  Actions: 24",
                                      "The relevant number of:", "Predicates: 16  -  Actions: 18"}));
  EXPECT_EQ(f.sign, (std::vector<bool>{true, false}));
  EXPECT_TRUE(f.ws.grounding.preprocessDone);
  EXPECT_TRUE(f.tp.messages.shown.empty());

  // on(a,b): its only achiever stack(a,b) deletes holding(a) and clear(b). Neither can
  // come back without the actions that need them, so the mask loses unstack(a,b) (it
  // deletes on(a,b)) and every action that needs holding(a) or clear(b).
  BitSet expected(18);
  for (int a : {1, 3, 5, 6, 9, 10, 11, 14, 17, 18}) expected.set(a);
  // Fact 1 is on(a,b); the mask has one bit for each of the 18 relevant actions.
  EXPECT_EQ(usableMaskOf(f.ws.grounding.ground, 1), expected);
}

TEST(Preprocessing, ARunOverMidnightIsNotNegative) {
  // elapsedOfDay counts forward across midnight: 100 ms to the end of the day plus 50 gives 150,
  // and equal readings give 0.
  EXPECT_EQ(elapsedOfDay(1000, 1250), 250);
  EXPECT_EQ(elapsedOfDay(86399900, 50), 150);
  EXPECT_EQ(elapsedOfDay(5, 5), 0);

  Fixture f;
  f.ws.grounding.tables = blocks();
  // 10 ms before midnight plus 15 ms after gives the 25 ms of the report.
  f.clock.readings = {86399990, 15};
  ASSERT_TRUE(runPreprocessing(f.ws));
  EXPECT_EQ(f.ws.grounding.report[2], "Time to compute : 25 miliseconds");
}

// 56 objects give 56 × 55 = 3080 near facts, more than the capacity of 3000 named in the message.
TEST(Preprocessing, CapacityErrorAbandonsTheRun) {
  Fixture f;
  DomainModel d;
  d.types = {DomainType{"OBJECTS", "", {}}};
  for (int i = 0; i < 56; ++i) d.types[0].objects.push_back("o" + std::to_string(i));
  d.predicates = {pred("near", {1, 1})};  // 56 * 55 = 3080 facts
  f.ws.grounding.tables = d;
  f.ws.grounding.report = {"the report of the run before"};
  f.ws.problem.state = ProblemState::Loaded;
  f.ws.problem.data.fileName = "p01.pddl";
  f.ws.grounding.preprocessDone = false;

  // The failed run returns false, shows one box, still switches the sign on and off, unloads the
  // problem, marks preprocessing done, keeps the earlier report and leaves the 3000 facts grounded
  // before the stop.
  EXPECT_FALSE(runPreprocessing(f.ws));
  EXPECT_EQ(f.tp.messages.shown, (std::vector<std::string>{"The predicates capacity ran out with 3000"}));
  EXPECT_EQ(f.sign, (std::vector<bool>{true, false}));
  EXPECT_EQ(statusPanel(f.ws).problemRow, (StatusRow{"No Problem Loaded", "#909090", colour::kGreen}));
  EXPECT_FALSE(f.ws.problem.loaded());
  EXPECT_TRUE(f.ws.grounding.preprocessDone);
  EXPECT_EQ(f.ws.grounding.report, (std::vector<std::string>{"the report of the run before"}));
  EXPECT_EQ(f.ws.grounding.ground.factCount(), 3000);
}

// A null sign is allowed; the blocks model still grounds to its 18 relevant actions.
TEST(Preprocessing, WorksWithoutASign) {
  Fixture f;
  f.ws.preprocessingSign = nullptr;
  f.ws.grounding.tables = blocks();
  EXPECT_TRUE(runPreprocessing(f.ws));
  EXPECT_EQ(f.ws.grounding.ground.actionCount(), 18);
}

TEST(ObjectPropagation, RunsOnlyWhenPending) {
  Fixture f;
  f.ws.grounding.tables.typed = true;
  // THING's second field names BLOCK, so propagation copies a and b into THING's objects.
  f.ws.grounding.tables.types = {DomainType{"THING", ";BLOCK;", {}}, DomainType{"BLOCK", "", {"a", "b"}}};
  f.ws.grounding.propagationPending = true;
  runObjectPropagation(f.ws);
  EXPECT_FALSE(f.ws.grounding.propagationPending);
  EXPECT_EQ(f.ws.grounding.tables.types[0].objects, (std::vector<std::string>{"a", "b"}));
  runObjectPropagation(f.ws);  // nothing pending: the list is not extended again
  EXPECT_EQ(f.ws.grounding.tables.types[0].objects.size(), 2u);
}

using testing::kMiniDomain;
using testing::kMiniProblem;

// Copies the codes of entry i of a CodeLists into a vector so lists can be compared.
std::vector<int> list(const CodeLists& l, int i) { return {l.begin(i), l.end(i)}; }

TEST(Preprocessing, FromPddlTextToGroundTables) {
  Fixture f;
  // 1004 − 1000 gives the 4 ms of the report.
  f.clock.readings = {1000, 1004};
  Workspace& ws = f.ws;
  StagedDomain d = parseDomainText(kMiniDomain, f.tp.messages);
  ASSERT_TRUE(d.loadEnabled) << d.refusal;
  commitDomain(ws, d, d.nameEdit, d.constantLines);
  StagedProblem p =
      parseProblemText(kMiniProblem, "mini-1.pddl", statusPanel(ws).domainRow.caption, f.tp.messages);
  ASSERT_TRUE(p.accepted) << p.refusal;
  commitProblem(ws, p, p.initLines, p.goalLines);
  ASSERT_TRUE(ws.grounding.propagationPending);
  ASSERT_FALSE(ws.grounding.preprocessDone);

  runObjectPropagation(ws);
  ASSERT_TRUE(runPreprocessing(ws));
  EXPECT_TRUE(f.tp.messages.shown.empty());

  // at ranges over PHYSOBJ = t1 (its truck) then p1 p2 (its packages), times a b.
  const GroundModel& g = ws.grounding.ground;
  // Code 0 is an empty entry, so fact and action codes start at 1.
  EXPECT_EQ(g.factText,
            (std::vector<std::string>{"", "at(t1,a)", "at(t1,b)", "at(p1,a)", "at(p1,b)", "at(p2,a)",
                                      "at(p2,b)", "in(p1,t1)", "in(p2,t1)", "fuel(t1)", "at(t1,depot)"}));
  // 3 of the 5 possible actions remain after preprocessing.
  EXPECT_EQ(g.actionText, (std::vector<std::string>{"", "drive(t1,a,b)", "drive(t1,b,a)", "refuel(t1)"}));
  EXPECT_EQ(ws.grounding.report,
            (std::vector<std::string>{"PreProcessing REPORT", "", "Time to compute : 4 miliseconds", "",
                                      "The maximal number of:", "Predicates: 10  -  Actions: 5",
                                      "The relevant number of:", "Predicates: 10  -  Actions: 3"}));
  // drive(t1,a,b) needs at(t1,a) and fuel(t1), deletes at(t1,a) and adds at(t1,b); refuel(t1)
  // needs at(t1,depot) and adds fuel(t1).
  EXPECT_EQ(list(g.precond, 1), (std::vector<int>{1, 9}));
  EXPECT_EQ(list(g.del, 1), (std::vector<int>{1}));
  EXPECT_EQ(list(g.ins, 1), (std::vector<int>{2}));
  EXPECT_EQ(list(g.precond, 3), (std::vector<int>{10}));
  EXPECT_EQ(list(g.ins, 3), (std::vector<int>{9}));

  // The initial state's atoms are found by schema; the on-demand fact is not.
  EXPECT_EQ(factCodeBySchema(ws.grounding.tables, g, ws.problem.initialMemo[0], true, f.tp.messages), 1);
  EXPECT_EQ(factCodeBySchema(ws.grounding.tables, g, "at(t1,depot)", false, f.tp.messages), 0);

  // Once at(t1,b) holds: drive(t1,b,a) deletes it; at(t1,a), which its achiever
  // deletes, can only come back through drive(t1,b,a): so drive(t1,a,b) is out too.
  BitSet refuelOnly(3);
  refuelOnly.set(3);
  EXPECT_EQ(usableMaskOf(g, 2), refuelOnly);
}

}  // namespace
}  // namespace quorvel
