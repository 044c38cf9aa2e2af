#pragma once
// A workspace with a small domain and problem loaded and preprocessed from PDDL texts,
// and a Random port that answers from a script, so that generation and seeding can be
// followed choice by choice.
//
// ROADS: at(X) and road(X,Y); go(X,Y) moves along a road. Objects a..e, grounded
// without equal arguments: at(a)..at(e) are fact codes 1..5 (pool positions 0..4 of
// a goal pool without roads), the 20 road facts follow. The loaded problem has the
// roads a-b, b-d, a-c, c-e.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "shell/load_commands.h"
#include "shell/preprocess.h"
#include "shell/workspace.h"
#include "support/test_ports.h"

namespace quorvel::testing {

inline constexpr const char* kRoadsDomain = R"((define (domain ROADS)
  (:requirements :strips)
  (:predicates (at ?x) (road ?x ?y))
  (:action go
     :parameters (?x ?y)
     :precondition (and (at ?x) (road ?x ?y))
     :effect (and (not (at ?x)) (at ?y))))
)";

inline constexpr const char* kRoadsProblem = R"((define (problem R1) (:domain ROADS)
  (:objects a b c d e)
  (:init (at a) (road a b) (road b d) (road a c) (road c e))
  (:goal (at d)))
)";

// The same objects without any road.
inline constexpr const char* kNoRoadsProblem = R"((define (problem R0) (:domain ROADS)
  (:objects a b c d e)
  (:init (at a))
  (:goal (at d)))
)";

// Blocks a, b, c.
inline constexpr const char* kThreeBlocksProblem = R"((define (problem THREE) (:domain BLOCKS)
  (:objects a b c)
  (:init (ontable a) (ontable b) (on c a) (clear c) (clear b) (handempty))
  (:goal (and (on a b) (on b c))))
)";

// Blocks a, b, c, d on the table.
inline constexpr const char* kFourBlocksProblem = R"((define (problem FOUR) (:domain BLOCKS)
  (:objects a b c d)
  (:init (ontable a) (ontable b) (ontable c) (ontable d) (clear a) (clear b) (clear c) (clear d) (handempty))
  (:goal (and (on a b))))
)";

// Answers below(n) from a script; once the script is used up, from a fixed generator.
class ScriptedRandom final : public Random {
 public:
  std::deque<int> script;
  std::vector<int> asked;  // the n of every call
  int below(int n) override {
    asked.push_back(n);
    if (script.empty()) return fallback_.below(n);
    const int v = script.front();
    script.pop_front();
    EXPECT_LT(v, n) << "a scripted choice beyond the candidates";
    return v < n ? v : 0;
  }
  void reseed(std::uint64_t s) override { fallback_.reseed(s); }
  std::uint64_t seed() const override { return fallback_.seed(); }

 private:
  MersenneRandom fallback_{5};
};

class LoadedWorkspace : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("quorvel_seeding_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::filesystem::path write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name, std::ios::binary) << text;
    return dir / name;
  }

  void load(const std::string& domainText, const std::string& problemText) {
    StagedDomain d = chooseDomainFile(ws, write("domain.pddl", domainText));
    ASSERT_TRUE(d.loadEnabled) << d.refusal;
    commitDomain(ws, d, d.nameEdit, d.constantLines);
    StagedProblem p = chooseProblemFile(ws, write("problem.pddl", problemText));
    ASSERT_TRUE(p.accepted) << p.refusal;
    commitProblem(ws, p, p.initLines, p.goalLines);
    runObjectPropagation(ws);
    ASSERT_TRUE(runPreprocessing(ws));
    ports.messages.shown.clear();
  }

  int fact(const std::string& text) const {
    const auto& t = ws.grounding.ground.factText;
    for (std::size_t f = 1; f < t.size(); ++f)
      if (t[f] == text) return static_cast<int>(f);
    return 0;
  }

  static std::set<std::string> asSet(const std::vector<std::string>& v) { return {v.begin(), v.end()}; }

  TestPorts ports;
  ScriptedRandom random;
  Workspace ws{Ports{ports.messages, ports.trace, ports.progress, ports.clock, random}};
  std::filesystem::path dir;
};

}  // namespace quorvel::testing
