/*
 * Tests activationRefresh, which maps the workspace's domain, problem, relation and case-base
 * states to button availability and label colours. On the same call it refreshes the caption and
 * domain lists, runs any pending propagation and preprocessing once, builds a memory report from
 * the supplied MemoryStatus source and reseeds the random port from the clock. The fixture builds
 * a tiny domain directly in the workspace instead of parsing a file, and problemPending marks a
 * loaded problem whose grounding still waits. objectGroup's per-type listing and
 * openPlanningExecution's choices are tested alongside.
 */
#include "shell/activation.h"

#include <gtest/gtest.h>

#include "shell/status_panel.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

const StatusRow kLoaded{"X", colour::kBlue, colour::kLime};

// A fixed memory source keeps the report stable. 4'000'000 total physical shows as "4000 Kb", and
// a load of 50 shows as "50%".
MemoryStatus fixedMemory() {
  MemoryStatus s;
  s.totalPhysical = 4'000'000;
  s.memoryLoad = 50;
  return s;
}

class ActivationTest : public ::testing::Test {
 protected:
  testing::TestPorts ports;
  Workspace ws{ports.ports()};

  ActivationView refresh() { return activationRefresh(ws, fixedMemory); }

  // An untyped domain: clear(X), handempty and one action pick(X), objects a and b.
  void tinyDomain(int objects = 2) {
    ws.domain.name = "TINY";
    ws.CurrentFilePath = "/work/DOMAINS/tiny.pddl";
    ws.domain.state = DomainState::Loaded;
    DomainModel d;
    d.name = "TINY";
    d.typed = false;
    d.types = {DomainType{"OBJECTS", "", {}}};
    for (int i = 0; i < objects; ++i) d.types[0].objects.push_back("o" + std::to_string(i));
    d.predicates = {Predicate{"clear", {"X"}, {1}}, Predicate{"handempty", {}, {}}};
    ActionSchema pick;
    pick.head = Predicate{"PICK", {"X"}, {1}};
    pick.precond = {Literal{"clear", {1}}, Literal{"handempty", {}}};
    pick.del = {Literal{"clear", {1}}};
    d.actions = {pick};
    ws.domain.model = d;
    // The workspace model keeps the types but loses their objects. Only grounding.tables still
    // holds o0, o1..., and preprocessing grounds the facts from those objects.
    for (auto& t : ws.domain.model.types) t.objects.clear();
    ws.grounding.tables = d;
  }
  // This is a loaded problem whose propagation is pending and whose preprocessing is not done, the
  // state that makes the next refresh run both.
  void problemPending() {
    ws.problem.state = ProblemState::Loaded;
    ws.problem.data.fileName = "tiny-1.pddl";
    ws.grounding.preprocessDone = false;
    ws.grounding.propagationPending = true;
  }
};

TEST_F(ActivationTest, AtStartNothingIsAvailable) {
  const ActivationView v = refresh();
  EXPECT_FALSE(v.domainListsRefreshed);
  EXPECT_FALSE(v.propagated);
  EXPECT_FALSE(v.preprocessed);
  EXPECT_FALSE(v.problemLoad);
  EXPECT_FALSE(v.caseBaseLoad);
  EXPECT_FALSE(v.caseBaseSave);
  EXPECT_FALSE(v.relationSave);
  for (const CommandPicture* p : {&v.planning, &v.seeding, &v.batchTest}) {
    EXPECT_FALSE(p->available);
    EXPECT_EQ(p->labelColour, "red");
  }
  EXPECT_FALSE(v.caseBaseView);
  ASSERT_EQ(v.memoryReport.size(), 9u);
  EXPECT_EQ(v.memoryReport[2], "Physical Memory  : 4000 Kb");
  EXPECT_EQ(v.memoryReport[8], "Memory Load : 50%");
}

// From the rows: problem load and batch test follow the domain light, and case-base load follows
// the problem light. Case-base save needs a case base and relation save needs the relation.
// Planning needs both domain and problem, and seeding needs domain, problem and relation. An
// available command's label is yellow and an unavailable one is red.
TEST_F(ActivationTest, AvailabilityFollowsTheLights) {
  struct Case {
    bool domain, problem, relation, caseBase;
    bool problemLoad, caseBaseLoad, caseBaseSave, relationSave, planning, seeding, batchTest;
  };
  const Case cases[] = {
      // domain problem relation casebase | Button26 Button19 Button48 Button41 Image4 Image1 Image3
      {false, false, false, false, false, false, false, false, false, false, false},
      {true, false, false, false, true, false, false, false, false, false, true},
      {true, true, false, false, true, true, false, false, true, false, true},
      {true, true, true, false, true, true, false, true, true, true, true},
      {true, false, true, false, true, false, false, true, false, false, true},
      {true, true, false, true, true, true, true, false, true, false, true},
      // A problem light without a domain light: planning needs both.
      {false, true, true, false, false, true, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    ws.domain.state = c.domain ? DomainState::Loaded : DomainState::None;
    ws.problem.state = c.problem ? ProblemState::Loaded : ProblemState::None;
    ws.relation.state = c.relation ? RelationState::Loaded : RelationState::None;
    ws.caseBase.state = c.caseBase ? CaseBaseState::Loaded : CaseBaseState::None;
    const ActivationView v = refresh();
    SCOPED_TRACE(::testing::Message() << c.domain << c.problem << c.relation << c.caseBase);
    EXPECT_EQ(v.problemLoad, c.problemLoad);
    EXPECT_EQ(v.caseBaseLoad, c.caseBaseLoad);
    EXPECT_EQ(v.caseBaseSave, c.caseBaseSave);
    EXPECT_EQ(v.relationSave, c.relationSave);
    EXPECT_EQ(v.planning.available, c.planning);
    EXPECT_EQ(v.planning.labelColour, c.planning ? "yellow" : "red");
    EXPECT_EQ(v.seeding.available, c.seeding);
    EXPECT_EQ(v.seeding.labelColour, c.seeding ? "yellow" : "red");
    EXPECT_EQ(v.batchTest.available, c.batchTest);
    EXPECT_EQ(v.batchTest.labelColour, c.batchTest ? "yellow" : "red");
  }
}

// The case-base view is on only for a positive CaseCount, so both 0 and -1 leave it off.
TEST_F(ActivationTest, CaseBaseViewNeedsCases) {
  for (auto [count, expected] : {std::pair{0, false}, {-1, false}, {1, true}, {250, true}}) {
    ws.caseBase.CaseCount = count;
    EXPECT_EQ(refresh().caseBaseView, expected) << count;
  }
}

// The caption prefixes the domain's file path. Predicates are listed as name/arity. An untyped
// domain heads the group list with "untyped", while a typed one uses "[none]" and numbers each
// type from G1.
TEST_F(ActivationTest, DomainListsAndCaption) {
  tinyDomain();
  ActivationView v = refresh();
  ASSERT_TRUE(v.domainListsRefreshed);
  EXPECT_EQ(v.caption, "Seeding Program : /work/DOMAINS/tiny.pddl");
  EXPECT_EQ(v.actList, std::vector<std::string>{"PICK"});
  EXPECT_EQ(v.groupList, (std::vector<std::string>{"untyped", "G1: OBJECTS"}));
  EXPECT_EQ(v.predList, (std::vector<std::string>{"clear/1", "handempty/0"}));

  ws.domain.model.typed = true;
  ws.domain.model.types = {DomainType{"VEHICLE", ";TRUCK;", {}}, DomainType{"TRUCK", "", {}}};
  v = refresh();
  EXPECT_EQ(v.groupList, (std::vector<std::string>{"[none]", "G1: VEHICLE", "G2: TRUCK"}));
}

TEST_F(ActivationTest, PendingWorkRunsOnceWithTheSign) {
  tinyDomain();
  problemPending();
  std::vector<bool> sign;
  ws.preprocessingSign = [&](bool on) { sign.push_back(on); };

  // The sign is switched on before the pending work and off after it. The report's counts are
  // ground ones: clear(o0), clear(o1) and handempty make 3 predicates, and pick(o0), pick(o1) make
  // 2 actions.
  ActivationView v = refresh();
  EXPECT_TRUE(v.propagated);
  EXPECT_TRUE(v.preprocessed);
  EXPECT_FALSE(v.abandoned);
  EXPECT_EQ(sign, (std::vector<bool>{true, false}));
  EXPECT_TRUE(ws.grounding.preprocessDone);
  EXPECT_FALSE(ws.grounding.propagationPending);
  // clear(o0), clear(o1), handempty; pick(o0), pick(o1).
  ASSERT_EQ(ws.grounding.report.size(), 8u);
  EXPECT_EQ(ws.grounding.report[0], "PreProcessing REPORT");
  EXPECT_EQ(ws.grounding.report[5], "Predicates: 3  -  Actions: 2");
  EXPECT_EQ(ws.grounding.report[7], "Predicates: 3  -  Actions: 2");
  EXPECT_TRUE(v.planning.available);

  // A later activation finds nothing pending.
  v = refresh();
  EXPECT_FALSE(v.propagated);
  EXPECT_FALSE(v.preprocessed);
  EXPECT_EQ(sign.size(), 2u);
  EXPECT_TRUE(v.planning.available);
}

TEST_F(ActivationTest, CapacityErrorLeavesPlanningUnavailable) {
  // on(X,Y) over 56 objects has 56 * 55 = 3080 facts with distinct arguments.
  tinyDomain(56);
  ws.grounding.tables.predicates.insert(ws.grounding.tables.predicates.begin(),
                                        Predicate{"on", {"X", "Y"}, {1, 1}});
  problemPending();
  const ActivationView v = refresh();
  EXPECT_TRUE(v.preprocessed);
  EXPECT_TRUE(v.abandoned);
  EXPECT_TRUE(ports.messages.saw("The predicates capacity ran out with 3000"));
  EXPECT_EQ(statusPanel(ws).problemRow, (StatusRow{"No Problem Loaded", "#909090", "green"}));
  EXPECT_TRUE(ws.grounding.preprocessDone);
  // The rest of the refresh still ran: the problem row's reset shows at once.
  EXPECT_FALSE(v.planning.available);
  EXPECT_FALSE(v.caseBaseLoad);
  // Batch test depends only on the domain light, so it stays available after the problem is reset.
  EXPECT_TRUE(v.batchTest.available);
  EXPECT_EQ(v.memoryReport.size(), 9u);
  // And it is not retried.
  EXPECT_FALSE(refresh().preprocessed);
}

// The refresh reseeds the random port with clock.now, so its draws match a fresh MersenneRandom
// seeded with 12'345'678.
TEST_F(ActivationTest, ReseedsTheRandomGeneratorFromTheClock) {
  ports.clock.now = 12'345'678;
  refresh();
  MersenneRandom expected(12'345'678);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ports.random.below(1000), expected.below(1000));
}

// objectGroup takes a 1-based type index. A type with objects lists them in black. A type with
// subtypes lists them in silver, split from its ';'-separated field. Index 0, a negative index or
// one past the end gives an empty title and no lines.
TEST(ObjectGroup, ObjectsInBlackOrSubtypesInSilver) {
  DomainModel d;
  d.typed = true;
  d.types = {DomainType{"VEHICLE", ";TRUCK;AIRPLANE;", {}}, DomainType{"TRUCK", "", {"t1", "t2"}},
             DomainType{"AIRPLANE", "", {}}};

  ObjectGroupView g = objectGroup(d, 2);
  EXPECT_EQ(g.title, "TRUCK");
  EXPECT_EQ(g.lines, (std::vector<std::string>{"t1", "t2"}));
  EXPECT_EQ(g.colour, "black");

  g = objectGroup(d, 1);
  EXPECT_EQ(g.title, "VEHICLE");
  EXPECT_EQ(g.lines, (std::vector<std::string>{"TRUCK", "AIRPLANE"}));
  EXPECT_EQ(g.colour, "silver");

  // A leaf without objects has nothing to list.
  g = objectGroup(d, 3);
  EXPECT_TRUE(g.lines.empty());

  // "untyped" stands for type 0, which does not exist; nor does one past the end.
  for (int n : {0, 4, -1}) {
    g = objectGroup(d, n);
    EXPECT_TRUE(g.title.empty()) << n;
    EXPECT_TRUE(g.lines.empty()) << n;
  }
}

// With no cases, opening the dialog leaves batch mode, forces generative planning and disables
// both the type choice and the retrieval-time box. With 3 cases, both controls are enabled again.
TEST(PlanningExecution, WithoutCasesOnlyGenerativeIsOffered) {
  testing::TestPorts ports;
  Workspace ws{ports.ports()};
  ws.results.batchMode = true;
  ws.settings.execution.type = PlanningType::Quorvel;
  ws.settings.execution.showRetrievalTime = true;
  openPlanningExecution(ws);
  EXPECT_FALSE(ws.results.batchMode);
  EXPECT_EQ(ws.settings.execution.type, PlanningType::Generative);
  EXPECT_FALSE(ws.settings.execution.typeEnabled);
  EXPECT_FALSE(ws.settings.execution.showRetrievalTime);
  EXPECT_FALSE(ws.settings.execution.showRetrievalTimeEnabled);

  ws.caseBase.CaseCount = 3;
  openPlanningExecution(ws);
  EXPECT_TRUE(ws.settings.execution.typeEnabled);
  EXPECT_TRUE(ws.settings.execution.showRetrievalTimeEnabled);
}

}  // namespace
}  // namespace quorvel
