/*
 * These tests check `parseProblemText`, which reads the text of a PDDL problem into a
 * `StagedProblem`. It also compares the file's domain name with the caption of the loaded domain.
 * Messages and questions go through `RecordingMessages`: `shown` records messages, `asked` records
 * questions, and queued `answers` supply the replies. Problem, domain, requirement and type names
 * come out upper-cased, while object names and atoms stay lower-case, with atoms written as
 * "name(args)". A nested construct, an overflowing capacity or a declined domain mismatch leaves
 * the problem not accepted.
 */
#include "pddl/problem_reader.h"

#include <gtest/gtest.h>

#include "support/test_ports.h"

namespace quorvel {
namespace {

using testing::RecordingMessages;

// Every test reads the file as "p1.pddl". The caption defaults to "BLOCKS", which matches the
// "(:domain blocks)" the test files use once it is upper-cased.
StagedProblem parse(const std::string& text, RecordingMessages& m, const std::string& caption = "BLOCKS") {
  return parseProblemText(text, "p1.pddl", caption, m);
}

TEST(ProblemReader, ReadsNameDomainObjectsInitAndGoal) {
  RecordingMessages m;
  StagedProblem p = parse(
      "(define (problem Three-Blocks)\n (:domain blocks)\n (:requirements :strips)\n"
      " (:objects a b\n c)\n"
      " (:init (clear a) (ontable a) (on b c)\n (handempty))\n"
      " (:goal (and (on a b) (on b c))))\n",
      m);
  // A well-formed file whose domain matches the caption shows no message and asks no question.
  EXPECT_TRUE(m.shown.empty());
  EXPECT_TRUE(m.asked.empty());
  EXPECT_TRUE(p.accepted);
  EXPECT_EQ(p.fileName, "p1.pddl");
  EXPECT_EQ(p.problemName, "THREE-BLOCKS");
  EXPECT_EQ(p.domainName, "BLOCKS");
  EXPECT_EQ(p.requirements, ":STRIPS");
  ASSERT_EQ(p.groups.size(), 1u);
  // Objects written without a type fall into the group "OBJECTS", even across a line break.
  EXPECT_EQ(p.groups[0].typeName, "OBJECTS");
  EXPECT_EQ(p.groups[0].objects, (std::vector<std::string>{"a", "b", "c"}));
  // Each group becomes one line, "TYPE: " followed by every object with a trailing semicolon.
  EXPECT_EQ(p.objLines, std::vector<std::string>{"OBJECTS: a;b;c;"});
  // An atom with arguments becomes "name(a,b)", and a bare name such as "handempty" stays as it
  // is. The atom split over two lines is still read.
  EXPECT_EQ(p.initLines, (std::vector<std::string>{"clear(a)", "ontable(a)", "on(b,c)", "handempty"}));
  EXPECT_EQ(p.goalLines, (std::vector<std::string>{"on(a,b)", "on(b,c)"}));
}

// Spacing around parentheses and "and" does not matter, but "and" must be a whole word. "(and)" or
// a missing goal section gives no goal lines.
TEST(ProblemReader, GoalForms) {
  struct Case {
    const char* goal;
    std::vector<std::string> lines;
  } cases[] = {
      {"(:goal (and (on a b) (on b c)))", {"on(a,b)", "on(b,c)"}},
      {"(:goal (on a b))", {"on(a,b)"}},
      {"(:goal(and(on a b)))", {"on(a,b)"}},
      {"(:goal ( and ( on a b ) ))", {"on(a,b)"}},
      {"(:goal (handempty))", {"handempty"}},
      // A predicate whose name begins with "and" is not a conjunction.
      {"(:goal (android-at a))", {"android-at(a)"}},
      {"(:goal (and))", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    RecordingMessages m;
    // Each goal is placed in the same minimal problem, so only the goal varies between cases.
    StagedProblem p =
        parse(std::string("(define (problem x) (:domain blocks) (:objects a b c) ") + c.goal + ")", m);
    EXPECT_TRUE(m.shown.empty()) << c.goal;
    EXPECT_EQ(p.goalLines, c.lines) << c.goal;
  }
}

TEST(ProblemReader, MissingSectionsReadAsEmpty) {
  RecordingMessages m;
  StagedProblem p = parse("(define (problem x) (:domain blocks))", m);
  EXPECT_TRUE(m.shown.empty());
  EXPECT_TRUE(p.accepted);
  // Missing requirements read as the text "NO REQUIREMENTS". Missing objects still leave one empty
  // OBJECTS group.
  EXPECT_EQ(p.requirements, "NO REQUIREMENTS");
  EXPECT_TRUE(p.objLines.empty());
  EXPECT_TRUE(p.initLines.empty());
  EXPECT_TRUE(p.goalLines.empty());
  ASSERT_EQ(p.groups.size(), 1u);
  EXPECT_TRUE(p.groups[0].objects.empty());
}

TEST(ProblemReader, NotAProblemFile) {
  RecordingMessages m;
  StagedProblem p = parse("(define (domain blocks) (:predicates (on ?x ?y)))", m);
  // A domain file shows one message, names the problem "NO PROBLEM", leaves the domain empty and
  // is not accepted.
  EXPECT_EQ(m.shown, std::vector<std::string>{"It is not a valid problem in .pddl language"});
  EXPECT_EQ(p.problemName, "NO PROBLEM");
  EXPECT_EQ(p.domainName, "");
  EXPECT_FALSE(p.accepted);
}

// The comparison is exact: "BLOCKS WORLD" and lower-case "blocks" both differ from the upper-cased
// "BLOCKS", so each one asks the question. The answer then decides whether reading goes on.
TEST(ProblemReader, DomainNameIsComparedExactlyWithTheLoadedDomain) {
  const std::string file =
      "(define (problem x) (:domain blocks) (:objects a) (:init (clear a)) (:goal (clear a)))";
  {
    RecordingMessages m;
    StagedProblem p = parse(file, m, "BLOCKS");
    EXPECT_TRUE(m.asked.empty());
    EXPECT_TRUE(p.accepted);
  }
  const std::string question =
      "The problem domain has a different specification of the loaded domain. Do you want to continue ?";
  {
    RecordingMessages m;
    m.answers = {Answer::No};
    StagedProblem p = parse(file, m, "BLOCKS WORLD");
    EXPECT_EQ(m.asked, std::vector<std::string>{question});
    EXPECT_FALSE(p.accepted);
    EXPECT_EQ(p.domainName, "BLOCKS");
    // After "No", the domain name has been read but the requirements stay empty rather than "NO
    // REQUIREMENTS", and the init list stays empty. Reading stops at the domain.
    EXPECT_EQ(p.requirements, "");
    EXPECT_TRUE(p.initLines.empty());
  }
  {
    RecordingMessages m;
    m.answers = {Answer::Yes};
    StagedProblem p = parse(file, m, "blocks");
    EXPECT_EQ(m.asked, std::vector<std::string>{question});
    EXPECT_TRUE(p.accepted);
    EXPECT_EQ(p.initLines, std::vector<std::string>{"clear(a)"});
  }
  {
    RecordingMessages m;
    m.answers = {Answer::No};
    // A file without a :domain section reads as "NO DOMAIN", which also differs from the caption
    // and asks the same question.
    StagedProblem p = parse("(define (problem x) (:objects a))", m, "BLOCKS");
    EXPECT_EQ(p.domainName, "NO DOMAIN");
    EXPECT_EQ(m.asked, std::vector<std::string>{question});
    EXPECT_FALSE(p.accepted);
  }
}

TEST(ProblemReader, ObjectGroups) {
  RecordingMessages m;
  // In this file, "pkg1 - package" ends a group, so "loose1" waits for the next dash and joins t3
  // in a second TRUCK group. Only "x y" at the end has no type.
  StagedProblem p = parse(
      "(define (problem x) (:domain blocks)\n"
      " (:objects Truck1 truck2 - truck\n"
      "   pkg1 - package loose1\n"
      "   t3 - truck p23456789012345678901234567890 - a-very-long-type-name x y)\n"
      " (:goal (and)))",
      m);
  EXPECT_TRUE(m.shown.empty());
  // The untyped OBJECTS group comes first, followed by the four typed groups in file order.
  ASSERT_EQ(p.groups.size(), 5u);
  EXPECT_EQ(p.groups[0].typeName, "OBJECTS");
  EXPECT_EQ(p.groups[0].objects, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(p.groups[1].typeName, "TRUCK");
  EXPECT_EQ(p.groups[1].objects, (std::vector<std::string>{"truck1", "truck2"}));
  EXPECT_EQ(p.groups[2].typeName, "PACKAGE");
  EXPECT_EQ(p.groups[2].objects, (std::vector<std::string>{"pkg1"}));
  // A type named in two groups gets two groups.
  EXPECT_EQ(p.groups[3].typeName, "TRUCK");
  EXPECT_EQ(p.groups[3].objects, (std::vector<std::string>{"loose1", "t3"}));
  // Type names are cut to 15 characters, objects to 25.
  EXPECT_EQ(p.groups[4].typeName, "A-VERY-LONG-TYP");
  // The object name has 31 characters and is cut to its first 25. The type name is cut to its
  // first 15.
  EXPECT_EQ(p.groups[4].objects, (std::vector<std::string>{"p234567890123456789012345"}));
  // `objLines` follows the order of `groups`, one line per group, and uses the cut names.
  EXPECT_EQ(p.objLines,
            (std::vector<std::string>{"OBJECTS: x;y;", "TRUCK: truck1;truck2;", "PACKAGE: pkg1;",
                                      "TRUCK: loose1;t3;", "A-VERY-LONG-TYP: p234567890123456789012345;"}));
}

// Keywords such as "define" and "problem" are found even with no space before the following
// parenthesis.
TEST(ProblemReader, KeywordsWrittenDirectlyBeforeAParenthesisAreFound) {
  RecordingMessages m;
  StagedProblem p =
      parse("(define(problem c)(:domain blocks)(:objects a b)(:init(on a b))(:goal(on b a)))", m);
  EXPECT_TRUE(m.shown.empty());
  EXPECT_EQ(p.problemName, "C");
  EXPECT_EQ(p.initLines, std::vector<std::string>{"on(a,b)"});
  EXPECT_EQ(p.goalLines, std::vector<std::string>{"on(b,a)"});
}

// Everything from ';' to the end of the line is dropped before parsing, including parentheses. The
// init's closing parenthesis on the next line still closes it.
TEST(ProblemReader, CommentsAreRemoved) {
  RecordingMessages m;
  StagedProblem p = parse(
      "; a problem (problem fake)\n(define (problem x) ; (:goal (on z z))\n (:domain blocks)\n"
      " (:objects a b) ; (:objects z)\n (:init (on a b) ; (on b a)\n) (:goal (on b a)))",
      m);
  EXPECT_TRUE(m.shown.empty());
  EXPECT_EQ(p.problemName, "X");
  EXPECT_EQ(p.groups[0].objects, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(p.initLines, std::vector<std::string>{"on(a,b)"});
  EXPECT_EQ(p.goalLines, std::vector<std::string>{"on(b,a)"});
}

// "not" and "or" in the goal, and "=" in the initial state, are refused. The same text is shown
// once and stored in `p.refusal`.
TEST(ProblemReader, NestedConstructsRefuseTheFile) {
  struct Case {
    const char* sections;
    const char* message;
  } cases[] = {
      {"(:init (on a b)) (:goal (and (not (on a b))))", "Unsupported construct in the goal: (not ...)"},
      {"(:init (on a b)) (:goal (or (on a b) (on b a)))", "Unsupported construct in the goal: (or ...)"},
      {"(:init (= (total-cost) 0)) (:goal (on a b))", "Unsupported construct in the initial state: (= ...)"},
  };
  for (const auto& c : cases) {
    RecordingMessages m;
    StagedProblem p =
        parse(std::string("(define (problem x) (:domain blocks) (:objects a b) ") + c.sections + ")", m);
    EXPECT_EQ(m.shown, std::vector<std::string>{c.message}) << c.sections;
    EXPECT_EQ(p.refusal, c.message);
    EXPECT_FALSE(p.accepted);
  }
}

// The limits are 500 objects per group, 100 typed groups and 3001 atoms each for the initial state
// and the goal. The first case fills the object limits exactly: 500 objects of type t, 99 more t
// groups making 100, and 500 untyped objects.
TEST(ProblemReader, CapacitiesAreFullAtTheLimitAndRefusedBeyond) {
  // Builds n names o0, o1, and so on, followed by the suffix. With " - t", all n belong to one
  // group of type t.
  auto objects = [](int n, const std::string& suffix) {
    std::string s;
    for (int i = 0; i < n; ++i) s += " o" + std::to_string(i);
    return s + suffix;
  };
  // Builds n groups of one object each. Every "- t" starts a new group, even though the type is
  // the same.
  auto groups = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += " g" + std::to_string(i) + " - t";
    return s;
  };
  // Builds n one-argument atoms "(p oi)".
  auto atoms = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += " (p o" + std::to_string(i) + ")";
    return s;
  };
  struct Case {
    std::string sections;
    std::string message;
  } cases[] = {
      {"(:objects" + objects(500, " - t") + groups(99) + objects(500, "") + ")", ""},
      {"(:objects" + objects(501, " - t") + ")", "The objects capacity ran out with 500 in a group of T"},
      {"(:objects" + objects(501, "") + ")", "The objects capacity ran out with 500 in a group of OBJECTS"},
      {"(:objects" + groups(101) + ")", "The object groups capacity ran out with 100"},
      {"(:init" + atoms(3001) + ") (:goal (and" + atoms(3001) + "))", ""},
      {"(:init" + atoms(3002) + ")", "The initial state capacity ran out with 3001"},
      {"(:goal (and" + atoms(3002) + "))", "The goal capacity ran out with 3001"},
  };
  for (const auto& c : cases) {
    RecordingMessages m;
    StagedProblem p = parse("(define (problem x) (:domain blocks) " + c.sections + ")", m);
    // An empty message marks a case that must be accepted silently. Any other case must show
    // exactly that one message and be refused.
    if (c.message.empty()) {
      EXPECT_TRUE(m.shown.empty());
      EXPECT_TRUE(p.accepted);
    } else {
      EXPECT_EQ(m.shown, std::vector<std::string>{c.message});
      EXPECT_FALSE(p.accepted);
    }
  }
}

TEST(ProblemReader, AtomText) {
  // `atomText` splits on any run of blanks, lower-cases the words and treats the first word as the
  // name. Blank input gives an empty string.
  EXPECT_EQ(atomText("on a b"), "on(a,b)");
  EXPECT_EQ(atomText(" ON  A   B "), "on(a,b)");
  EXPECT_EQ(atomText("handempty"), "handempty");
  EXPECT_EQ(atomText("  "), "");
}

}  // namespace
}  // namespace quorvel
