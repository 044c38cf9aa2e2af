// `quorvel states --near CCB --changes K`: a stored case's problem changed in K places
// that the relation allows.
//
// The fixture: packages p1, p2 and places a, b, c; move(p, from, to); the relation
// keeps one place a package ("at(Obj,_)" must not be inserted beside at(Obj,Loc)) and
// draws goals from at. The one case (a case base without stored problems) moves p1
// from a to b and p2 from a to c: Wi {at(p1,a), at(p2,a)}, Wf {at(p1,b), at(p2,c)}.
// Its problem is that Wi and that Wf. What can change: each package's initial place
// (2), each goal fact's place (2); no goal fact can be added (each package already has
// one), so at most 4 changes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string out, err;
};

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const char* kDomain = R"((define (domain shuttle)
  (:requirements :strips :typing)
  (:types pkg place)
  (:predicates (at ?obj - pkg ?loc - place))
  (:action move
    :parameters (?p - pkg ?from - place ?to - place)
    :precondition (at ?p ?from)
    :effect (and (not (at ?p ?from)) (at ?p ?to)))))";

const char* kProblem = R"((define (problem two)
  (:domain shuttle)
  (:objects p1 p2 - pkg a b c - place)
  (:init (at p1 a) (at p2 a))
  (:goal (and (at p1 b)))))";

const char* kRelation = "SHUTTLE\n\n;at(Obj,Loc):#at(Obj,_)#;\n\n\n\n\n\n;at(Obj,Loc):1;\n";
const char* kCases = "%;at(p1,a);at(p2,a);%;move(p1,a,b);move(p2,a,c);%;at(p1,b);at(p2,c);%\r\n";

// The facts listed under a section of a problem file, "(at p1 a)" and the like.
std::set<std::string> factsOf(const std::string& text, const std::string& section, const std::string& end) {
  std::set<std::string> facts;
  const std::size_t from = text.find(section);
  const std::size_t to = text.find(end, from);
  if (from == std::string::npos) return facts;
  std::istringstream in(text.substr(from + section.size(), to - from - section.size()));
  std::string line;
  while (std::getline(in, line)) {
    line.erase(0, line.find_first_not_of(' '));
    while (!line.empty() && line.back() == ')' &&
           std::count(line.begin(), line.end(), ')') > std::count(line.begin(), line.end(), '('))
      line.pop_back();
    if (!line.empty()) facts.insert(line);
  }
  return facts;
}
std::set<std::string> initOf(const std::string& t) { return factsOf(t, "(:init", "(:goal"); }
std::set<std::string> goalOf(const std::string& t) { return factsOf(t, "(:goal (and", "\n)"); }

int differences(const std::set<std::string>& a, const std::set<std::string>& b) {
  int n = 0;
  for (const std::string& f : a) n += b.count(f) ? 0 : 1;
  return n;
}

class NearStatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir =
        fs::temp_directory_path() /
        ("quorvel_cli_near_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    write("domain.pddl", kDomain);
    write("two.pddl", kProblem);
    write("rel.rsd", kRelation);
    write("cases.ccb", kCases);
    write("empty.ccb", "");
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(const char* name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
  }

  Result run(const std::string& args) {
    std::string cmd = "cd '" + dir.string() + "' && '" QUORVEL_CLI "' " + args + " >out.txt 2>err.txt";
    int status = std::system(cmd.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(dir / "out.txt");
    r.err = readFile(dir / "err.txt");
    return r;
  }
  Result near(const std::string& more) {
    return run("states domain.pddl two.pddl rel.rsd --near cases.ccb " + more);
  }

  fs::path dir;
};

TEST_F(NearStatesTest, NoChangeGivesTheCasesOwnProblem) {
  const Result r = near("--changes 0 --seed 5");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "(define (problem two-near-case1-0-5)\n"
            "  (:domain shuttle)\n"
            "  (:objects\n"
            "    p1 p2 - pkg\n"
            "    a b c - place)\n"
            "  (:init\n"
            "    (at p1 a)\n"
            "    (at p2 a))\n"
            "  (:goal (and\n"
            "    (at p1 b)\n"
            "    (at p2 c))))\n");
  EXPECT_NE(r.err.find("Near problem: case 1 of 1 (its Wi and the goal facts of its Wf), 0 changes"),
            std::string::npos)
      << r.err;
}

TEST_F(NearStatesTest, ChangesAreAsManyAsAskedRespectTheRelationAndRepeatWithTheSeed) {
  const std::string own = near("--changes 0 --seed 5").out;
  for (int k = 1; k <= 4; ++k) {
    SCOPED_TRACE("changes " + std::to_string(k));
    for (const char* seed : {"1", "2", "3"}) {
      const Result a = near("--changes " + std::to_string(k) + " --seed " + seed + " -o a.pddl");
      ASSERT_EQ(a.code, 0) << a.err;
      const std::string text = readFile(dir / "a.pddl");
      EXPECT_EQ(differences(initOf(own), initOf(text)) + differences(goalOf(own), goalOf(text)), k) << text;
      // One line a change on stderr.
      EXPECT_EQ(std::count(a.err.begin(), a.err.end(), '\n'), 2 + k) << a.err;
      // One place a package, initially and in the goal.
      for (const auto& facts : {initOf(text), goalOf(text)})
        for (const char* p : {"p1", "p2"})
          EXPECT_EQ(std::count_if(facts.begin(), facts.end(),
                                  [&](const std::string& f) {
                                    return f.find(std::string(" ") + p + " ") != std::string::npos;
                                  }),
                    1)
              << text;
      // The same seed, the same bytes.
      const Result b = near("--changes " + std::to_string(k) + " --seed " + seed + " -o b.pddl");
      ASSERT_EQ(b.code, 0) << b.err;
      EXPECT_EQ(readFile(dir / "b.pddl"), text);
    }
  }
  // Four changes move both packages and both goal places.
  const std::string all = readFile(dir / "a.pddl");
  EXPECT_EQ(initOf(all).count("(at p1 a)") + initOf(all).count("(at p2 a)"), 0u) << all;
  EXPECT_EQ(goalOf(all).count("(at p1 b)") + goalOf(all).count("(at p2 c)"), 0u) << all;
}

TEST_F(NearStatesTest, TheStoredProblemOfAnExtensibleCaseBase) {
  // Case 1 of the example logistics case base keeps its D0 and its goal in the file.
  const fs::path ex = fs::path(QUORVEL_SOURCE_DIR) / "examples" / "logistics";
  const Result r = run("states '" + (ex / "domain.pddl").string() + "' '" +
                       (ex / "logistics-03.pddl").string() + "' '" + (ex / "logistics.rsd").string() +
                       "' --near '" + (ex / "logistics.ccb").string() + "' --case 1 --changes 0 --seed 1");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(initOf(r.out),
            (std::set<std::string>{"(at pkg1 office1)", "(at truck1 port1)", "(at truck2 port2)",
                                   "(at plane1 port1)", "(in-city port1 city1)", "(in-city port2 city2)",
                                   "(in-city office1 city1)", "(in-city office2 city2)"}))
      << r.out;
  EXPECT_EQ(goalOf(r.out), (std::set<std::string>{"(at pkg1 port2)"})) << r.out;
  EXPECT_NE(r.err.find("(its stored problem)"), std::string::npos) << r.err;
}

TEST_F(NearStatesTest, BadInputIsRefusedAndWritesNothing) {
  struct Case {
    std::string args;
    int code;
    std::string message;
  };
  const std::string base = "states domain.pddl two.pddl rel.rsd ";
  const Case cases[] = {
      {base + "--near empty.ccb --changes 1", 31, "The case base holds no case"},
      {base + "--near cases.ccb --changes 1 --case 2", 31,
       "There is no case 2: the case base holds cases 1 to 1"},
      {base + "--near cases.ccb --changes 1 --case 0", 31, "There is no case 0"},
      {base + "--near cases.ccb --changes 5", 31,
       "The relation allows only 4 changes to case 1's problem, not 5"},
      {base + "--near cases.ccb --changes -1", 2, "--changes -1 is not accepted"},
      {base + "--near cases.ccb", 2, "--near needs --changes K"},
      {base + "--changes 1", 2, "--changes and --case go with --near CCB"},
      {base + "--near missing.ccb --changes 1", 31, "missing.ccb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Result r = run(c.args + " --seed 1 -o new.pddl");
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "new.pddl"));
  }
}

}  // namespace
