/*
 * Tests the load commands against a Workspace whose ports record messages and answers questions.
 * chooseDomainFile and chooseProblemFile read a file and stage it, saying whether it may load and
 * showing any messages at that point. commitDomain and commitProblem then apply the staged result,
 * together with a possibly edited name, constants, init or goal lines. The effects are checked
 * through statusPanel rows, the grounding type tables and the messages the ports recorded. The
 * file also loads every domain and problem in the examples and benchmark folders, and runs the
 * domain subcommand as a program to check its output and exit codes.
 */
#include "shell/load_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "shell/status_panel.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TestPorts;

// Typed domain with a two-level type tree and a type name longer than 15 characters. A problem
// group using that type is cut to A-VERY-LONG-TYP, which then matches no type.
const char* const kTypedDomain =
    "(define (domain transport) (:requirements :strips :typing)\n"
    " (:types truck - vehicle vehicle package - physobj a-very-long-type-name place)\n"
    " (:constants depot)\n"
    " (:predicates (at ?x - physobj ?p - place) (in ?x - package ?v - vehicle))\n"
    " (:action drive :parameters (?v - truck ?from ?to - place)\n"
    "  :precondition (at ?v ?from) :effect (and (not (at ?v ?from)) (at ?v ?to))))\n";

// Untyped domain with one action, used wherever a domain that loads cleanly is needed.
const char* const kUntypedDomain =
    "(define (domain blocks) (:requirements :strips)\n"
    " (:predicates (on ?x ?y) (clear ?x) (ontable ?x) (handempty) (holding ?x))\n"
    " (:action pick-up :parameters (?x) :precondition (and (clear ?x) (ontable ?x) (handempty))\n"
    "  :effect (and (not (ontable ?x)) (not (clear ?x)) (not (handempty)) (holding ?x))))\n";

class LoadCommands : public ::testing::Test {
 protected:
  TestPorts ports;
  // Built from ports, so every message shown and question asked lands in ports.messages.
  Workspace ws{ports.ports()};
  fs::path dir;

  void SetUp() override {
    // The folder is named after the test, so files left by another test are never read here.
    dir = fs::temp_directory_path() /
          ("quorvel-load-commands-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path write(const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // Stages and commits the domain unchanged. A failing ASSERT here only returns from this helper;
  // the calling test goes on.
  void loadDomain(const std::string& text) {
    StagedDomain d = chooseDomainFile(ws, write("domain.pddl", text));
    ASSERT_TRUE(d.loadEnabled) << d.refusal;
    commitDomain(ws, d, d.nameEdit, d.constantLines);
  }
  // Commits without checking accepted, so tests that need the outcome check p.accepted themselves.
  StagedProblem loadProblem(const std::string& name, const std::string& text) {
    StagedProblem p = chooseProblemFile(ws, write(name, text));
    commitProblem(ws, p, p.initLines, p.goalLines);
    return p;
  }
};

TEST_F(LoadCommands, DomainLoadSetsNameRowsAndTables) {
  // A problem was loaded before: its memos stay, its row is emptied.
  ws.problem.initialMemo = {"on(a,b)"};
  ws.problem.state = ProblemState::Loaded;
  ws.problem.data.fileName = "old.pddl";
  ws.relation = RelationSlot{RelationState::Loaded, "rel.rsd"};
  ws.caseBase.state = CaseBaseState::Loaded;
  ws.caseBase.caption = "cb.ccb";
  ws.caseBase.CaseCount = 7;

  fs::path file = write("transport.pddl", kTypedDomain);
  StagedDomain d = chooseDomainFile(ws, file);
  // Staging alone already sets CurrentFilePath, before anything is committed.
  EXPECT_EQ(ws.CurrentFilePath, file.string());
  ASSERT_TRUE(d.loadEnabled);
  // The edited name and constants replace the file's; the second constant is kept to 30
  // characters, as shown further down.
  commitDomain(ws, d, "MY TRANSPORT", {"depot", "a-constant-name-longer-than-thirty-characters"});

  EXPECT_EQ(ws.domain.name, "MY TRANSPORT");
  EXPECT_EQ(statusPanel(ws).domainRow, (StatusRow{"MY TRANSPORT", colour::kBlue, colour::kLime}));
  // Committing a domain empties the problem, relation and case-base rows, while the problem's
  // initial memo stays as it was.
  EXPECT_EQ(statusPanel(ws).problemRow, (StatusRow{"No Problem loaded", colour::kGrey, colour::kGreen}));
  EXPECT_EQ(statusPanel(ws).relationRow, (StatusRow{"No Relation Loaded", colour::kGrey, colour::kGreen}));
  EXPECT_EQ(statusPanel(ws).caseBaseRow, (StatusRow{"No Case Base", colour::kGrey, colour::kGreen}));
  EXPECT_EQ(statusPanel(ws).ProbName.caption, "No Problem Loaded");
  EXPECT_EQ(statusPanel(ws).ProbName.colour, colour::kRed);
  EXPECT_EQ(ws.caseBase.CaseCount, 0);
  EXPECT_EQ(ws.problem.initialMemo, std::vector<std::string>{"on(a,b)"});

  EXPECT_TRUE(ws.domain.model.typed);
  EXPECT_EQ(ws.domain.name, "MY TRANSPORT");
  // VEHICLE, PHYSOBJ, then the leaves TRUCK, PACKAGE, A-VERY-LONG-TYPE-NAME, PLACE.
  ASSERT_EQ(ws.grounding.tables.types.size(), 6u);
  EXPECT_EQ(ws.grounding.tables.types[1].name, "PHYSOBJ");
  // Subtypes are joined with semicolons, including one at each end, and include the indirect
  // subtype TRUCK, which sits below VEHICLE.
  EXPECT_EQ(ws.grounding.tables.types[1].subtypes, ";PACKAGE;TRUCK;");
  EXPECT_EQ(ws.domain.model.predicates.size(), 2u);
  EXPECT_EQ(ws.domain.model.actions.size(), 1u);
  // "a-constant-name-longer-than-th" is the first 30 characters of the edited constant.
  EXPECT_EQ(ws.domain.model.constants, (std::vector<std::string>{"depot", "a-constant-name-longer-than-th"}));
  EXPECT_TRUE(ports.messages.shown.empty());
}

TEST_F(LoadCommands, RefusedDomainIsNeverCommitted) {
  loadDomain(kUntypedDomain);
  StagedDomain bad =
      chooseDomainFile(ws, write("bad.pddl",
                                 "(define (domain bad) (:predicates (p ?x)) (:action a :parameters (?x)"
                                 " :precondition (not (p ?x)) :effect (p ?x)))"));
  EXPECT_FALSE(bad.loadEnabled);
  // Committing a refused staging anyway must leave the BLOCKS domain and its action in place.
  commitDomain(ws, bad, bad.nameEdit, bad.constantLines);
  EXPECT_EQ(ws.domain.name, "BLOCKS");
  EXPECT_EQ(ws.domain.model.actions.size(), 1u);
  EXPECT_EQ(ws.domain.model.actions[0].head.name, "PICK-UP");
}

TEST_F(LoadCommands, UnreadableFilesGiveAClearMessage) {
  fs::path missing = dir / "missing.pddl";
  StagedDomain d = chooseDomainFile(ws, missing);
  EXPECT_FALSE(d.loadEnabled);
  EXPECT_EQ(d.nameEdit, "NO DOMAIN");
  const std::string text = "The file " + missing.string() + " cannot be read";
  EXPECT_EQ(d.refusal, text);
  // A directory passed as the problem is unreadable too. Both refusals appear in shown, in order,
  // so the domain's refusal was also shown through the ports.
  StagedProblem p = chooseProblemFile(ws, dir);
  EXPECT_FALSE(p.accepted);
  EXPECT_EQ(ports.messages.shown,
            (std::vector<std::string>{text, "The file " + dir.string() + " cannot be read"}));
}

TEST_F(LoadCommands, ProblemLoadInTypedDomain) {
  loadDomain(kTypedDomain);
  // The count is set so the test can see that accepting a problem resets it to 0.
  ws.caseBase.CaseCount = 3;
  StagedProblem p = loadProblem("trip.pddl",
                                "(define (problem trip) (:domain transport)\n"
                                " (:objects t1 t2 - truck p1 - package loose - place home - "
                                "a-very-long-type-name t3 - truck shop - place)\n"
                                " (:init (at t1 home) (at p1 shop)) (:goal (and (at p1 home))))");
  ASSERT_TRUE(p.accepted);
  // An accepted problem marks preprocessing as not done and propagation as pending.
  EXPECT_FALSE(ws.grounding.preprocessDone);
  EXPECT_TRUE(ws.grounding.propagationPending);
  EXPECT_EQ(statusPanel(ws).problemRow, (StatusRow{"trip.pddl", colour::kBlue, colour::kLime}));
  EXPECT_EQ(statusPanel(ws).ProbName.caption, "trip.pddl");
  EXPECT_EQ(statusPanel(ws).ProbName.colour, colour::kGreen);
  EXPECT_EQ(statusPanel(ws).caseBaseRow, (StatusRow{"No Case Base", colour::kGrey, colour::kGreen}));
  EXPECT_EQ(ws.caseBase.CaseCount, 0);
  EXPECT_EQ(ws.problem.initialMemo, (std::vector<std::string>{"at(t1,home)", "at(p1,shop)"}));
  EXPECT_EQ(ws.problem.goalMemo, std::vector<std::string>{"at(p1,home)"});
  EXPECT_EQ(ws.problem.data.fileName, "trip.pddl");
  // The init and goal lines passed to commitProblem are stored in the problem data and equal the
  // memos.
  EXPECT_EQ(ws.problem.data.initLines, ws.problem.initialMemo);
  EXPECT_EQ(ws.problem.data.goalLines, ws.problem.goalMemo);
  // Types: VEHICLE 1, PHYSOBJ 2, TRUCK 3, PACKAGE 4, A-VERY-LONG-TYPE-NAME 5, PLACE 6.
  // Two TRUCK groups both go to TRUCK; the cut group name A-VERY-LONG-TYP matches no type;
  // objects without a type (none here) would be stored nowhere.
  EXPECT_TRUE(ws.grounding.tables.types[0].objects.empty());
  EXPECT_EQ(ws.grounding.tables.types[2].objects, (std::vector<std::string>{"t1", "t2", "t3"}));
  EXPECT_EQ(ws.grounding.tables.types[3].objects, std::vector<std::string>{"p1"});
  EXPECT_TRUE(ws.grounding.tables.types[4].objects.empty());
  EXPECT_EQ(ws.grounding.tables.types[5].objects, (std::vector<std::string>{"loose", "shop"}));
  EXPECT_EQ(ports.messages.shown,
            std::vector<std::string>{"SYSTEM ERROR ! There is no type A-VERY-LONG-TYP"});

  // A second problem replaces the objects; objects without a type stay out of every type.
  ports.messages.shown.clear();
  // The untyped x and y land in no type, and TRUCK now holds only t9, so the earlier objects are
  // gone.
  loadProblem("two.pddl", "(define (problem two) (:domain transport) (:objects t9 - truck x y))");
  EXPECT_EQ(ws.grounding.tables.types[2].objects, std::vector<std::string>{"t9"});
  EXPECT_TRUE(ws.grounding.tables.types[5].objects.empty());
  EXPECT_TRUE(ports.messages.shown.empty());
}

TEST_F(LoadCommands, ProblemLoadInUntypedDomain) {
  loadDomain(kUntypedDomain);
  loadProblem("b.pddl", "(define (problem b) (:domain blocks) (:objects d - block a b c) (:init (clear a)))");
  // d is typed with BLOCK, which the untyped domain lacks, so only the untyped a, b and c go into
  // types[0], and one message names BLOCK.
  EXPECT_EQ(ws.grounding.tables.types[0].objects, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ports.messages.shown, std::vector<std::string>{"SYSTEM ERROR ! There is no type BLOCK"});
}

TEST_F(LoadCommands, DomainNameEditedBeforeLoadingAsksTheQuestion) {
  StagedDomain d = chooseDomainFile(ws, write("domain.pddl", kUntypedDomain));
  // The name is edited to BLOCKS2 while the problem says blocks, so staging the problem asks one
  // question, and the No answer refuses it.
  commitDomain(ws, d, "BLOCKS2", d.constantLines);
  ports.messages.answers = {Answer::No};
  StagedProblem p =
      chooseProblemFile(ws, write("b.pddl", "(define (problem b) (:domain blocks) (:objects a))"));
  EXPECT_EQ(ports.messages.asked.size(), 1u);
  EXPECT_FALSE(p.accepted);
  commitProblem(ws, p, p.initLines, p.goalLines);
  EXPECT_EQ(statusPanel(ws).problemRow.caption, "No Problem loaded");
  // Committing the refused problem leaves preprocessDone true, unlike the accepted load tested
  // above.
  EXPECT_TRUE(ws.grounding.preprocessDone);
}

TEST_F(LoadCommands, TooManyObjectsForOneTypeAcrossGroupsAreRefused) {
  loadDomain(kTypedDomain);
  std::string objects;
  for (int i = 0; i < 300; ++i) objects += " a" + std::to_string(i);
  objects += " - truck";
  for (int i = 0; i < 201; ++i) objects += " b" + std::to_string(i);
  objects += " - truck";
  StagedProblem p = chooseProblemFile(
      ws, write("many.pddl", "(define (problem m) (:domain transport) (:objects" + objects + "))"));
  EXPECT_FALSE(p.accepted);
  EXPECT_EQ(ports.messages.shown,
            std::vector<std::string>{"The objects capacity ran out with 500 in type TRUCK"});
  commitProblem(ws, p, p.initLines, p.goalLines);
  EXPECT_FALSE(ws.problem.loaded());
}

TEST_F(LoadCommands, NoneClearsTheProblemButKeepsObjectsAndGroundTables) {
  loadDomain(kUntypedDomain);
  loadProblem("b.pddl",
              "(define (problem b) (:domain blocks) (:objects a b) (:init (clear a)) (:goal (on a b)))");
  ws.grounding.preprocessDone = true;
  ws.grounding.propagationPending = false;
  ws.grounding.ground.factText.push_back("clear(a)");
  ws.caseBase.CaseCount = 4;

  clearProblem(ws);
  EXPECT_TRUE(ws.problem.initialMemo.empty());
  EXPECT_TRUE(ws.problem.goalMemo.empty());
  // Clearing uses its own caption with a capital L and dim grey, unlike the empty row left by a
  // domain commit.
  EXPECT_EQ(statusPanel(ws).problemRow, (StatusRow{"No Problem Loaded", colour::kDimGrey, colour::kGreen}));
  EXPECT_EQ(statusPanel(ws).ProbName.caption, "No Problem Loaded");
  EXPECT_EQ(statusPanel(ws).ProbName.colour, colour::kRed);
  EXPECT_EQ(statusPanel(ws).caseBaseRow, (StatusRow{"No Case Base", colour::kGrey, colour::kGreen}));
  EXPECT_EQ(ws.caseBase.CaseCount, 0);
  EXPECT_FALSE(ws.problem.loaded());
  // The grounding flags, the type objects and the ground facts survive clearProblem; only the
  // problem and the case count are reset.
  EXPECT_TRUE(ws.grounding.preprocessDone);
  EXPECT_FALSE(ws.grounding.propagationPending);
  EXPECT_EQ(ws.grounding.tables.types[0].objects, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ws.grounding.ground.factCount(), 1);
}

// Every domain and problem of a folder tree (domain.pddl beside its problems) loads
// without a message.
void expectFolderLoads(const fs::path& root, int minimumDomains) {
  // Only subfolders holding domain.pddl are counted. Each gets fresh ports and a fresh Workspace,
  // so messages are checked per domain.
  int domains = 0;
  for (const auto& entry : fs::directory_iterator(root)) {
    fs::path domainFile = entry.path() / "domain.pddl";
    if (!entry.is_directory() || !fs::exists(domainFile)) continue;
    ++domains;
    TestPorts ports;
    Workspace ws(ports.ports());
    StagedDomain d = chooseDomainFile(ws, domainFile);
    EXPECT_TRUE(d.loadEnabled) << domainFile << ": " << d.refusal;
    commitDomain(ws, d, d.nameEdit, d.constantLines);
    int problems = 0;
    for (const auto& f : fs::directory_iterator(entry.path())) {
      // Every other .pddl file in a domain's folder is taken as one of its problems.
      if (f.path().extension() != ".pddl" || f.path().filename() == "domain.pddl") continue;
      ++problems;
      StagedProblem p = chooseProblemFile(ws, f.path());
      EXPECT_TRUE(p.accepted) << f.path() << ": " << p.refusal;
      EXPECT_FALSE(p.initLines.empty()) << f.path();
      EXPECT_FALSE(p.goalLines.empty()) << f.path();
      commitProblem(ws, p, p.initLines, p.goalLines);
      EXPECT_EQ(statusPanel(ws).problemRow.caption, f.path().filename().string());
    }
    EXPECT_GT(problems, 0) << entry.path();
    // The streamed text is only built when the check fails, so front() is reached only when the
    // vector is not empty.
    EXPECT_TRUE(ports.messages.shown.empty()) << entry.path() << ": " << ports.messages.shown.front();
    EXPECT_TRUE(ports.messages.asked.empty()) << entry.path() << ": " << ports.messages.asked.front();
  }
  // A minimum count catches a root that exists but holds fewer domain folders than expected.
  EXPECT_GE(domains, minimumDomains) << root;
}

TEST(LoadFolders, EveryBenchmarkDomainAndProblemLoads) {
  fs::path root = fs::path(QUORVEL_SOURCE_DIR) / ".." / "shared" / "benchmarks";
  // The benchmarks live outside the source folder and may be absent, while the examples are
  // required.
  if (!fs::is_directory(root)) GTEST_SKIP() << "no benchmarks at " << root;
  expectFolderLoads(root, 9);
}

TEST(LoadFolders, EveryExampleDomainAndProblemLoads) {
  expectFolderLoads(fs::path(QUORVEL_SOURCE_DIR) / "examples", 2);
}

TEST(DomainCommand, PrintsTheDialogAndExitsByLoadability) {
  fs::path dir = fs::temp_directory_path() / "quorvel-domain-command";
  fs::create_directories(dir);
  std::ofstream(dir / "adl.pddl") << "(define (domain a) (:requirements :adl))";
  std::string cli = QUORVEL_CLI;
  auto run = [&](const fs::path& file) {
    std::string cmd =
        "\"" + cli + "\" domain \"" + file.string() + "\" > \"" + (dir / "out.txt").string() + "\" 2>&1";
    int rc = std::system(cmd.c_str());
    std::ifstream in(dir / "out.txt");
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // std::system returns a wait status here, so WEXITSTATUS extracts the program's exit code.
    return std::make_pair(WEXITSTATUS(rc), out);
  };
  auto [ok, text] = run(fs::path(QUORVEL_SOURCE_DIR) / "examples" / "blocksworld" / "domain.pddl");
  EXPECT_EQ(ok, 0);
  EXPECT_NE(text.find("Domain Name: BLOCKS\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PRECOND :|clear(1)|ontable(1)|handempty|\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Load: enabled"), std::string::npos);
  // A domain requiring :adl cannot be loaded and exits with 31, the same as a missing file.
  EXPECT_EQ(run(dir / "adl.pddl").first, 31);
  EXPECT_EQ(run(dir / "missing.pddl").first, 31);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace quorvel
