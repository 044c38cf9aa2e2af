/*
 * Tests the domain reader: parseDomainText turns domain text into a StagedDomain, with each
 * message recorded by RecordingMessages rather than shown. The tests check the staged display
 * lines (names upper-cased, type hierarchies expanded, predicates with their parameter types) and
 * the literal codes in the action schemas, where parameters count from 1 and constants from 101.
 * They also cover the two action renderings, stagedActionText and loadedActionText. Errors that
 * only produce a message leave loadEnabled true, while refusals (unsupported constructs, exceeded
 * capacities) set refusal and disable loading. Each test parses with its own RecordingMessages, so
 * messages never carry over from one parse to the next.
 */
#include "pddl/domain_reader.h"

#include <gtest/gtest.h>

#include "support/test_ports.h"

namespace quorvel {
namespace {

using testing::RecordingMessages;

// The reference domain for several tests: untyped STRIPS with one action whose precondition has
// two atoms and whose effect yields one delete literal (the negated clear) and one insert literal
// (holding).
const char* const kPickUp =
    "(define (domain blocks) (:requirements :strips)\n"
    "(:predicates (clear ?x) (handempty) (holding ?x))\n"
    "(:action pick-up :parameters (?x) :precondition (and (clear ?x) (handempty)) "
    ":effect (and (not (clear ?x)) (holding ?x))))\n";

// Every parse goes through here so each test can inspect exactly the messages its own parse
// produced.
StagedDomain parse(const std::string& text, RecordingMessages& m) { return parseDomainText(text, m); }

// With no :typing the reader supplies one type OBJECTS with no subtypes, so its line ends right
// after the arrow. Predicate lines keep the predicate name as written, upper-case the variables,
// drop the '?', and end with a blank.
TEST(DomainReader, UntypedBlocksHeaderGivesNameAndSingleObjectsType) {
  RecordingMessages m;
  StagedDomain d = parse(kPickUp, m);
  EXPECT_TRUE(m.shown.empty());
  EXPECT_EQ(d.nameEdit, "BLOCKS");
  EXPECT_EQ(d.model.name, "BLOCKS");
  EXPECT_TRUE(d.strips);
  EXPECT_FALSE(d.adl);
  EXPECT_FALSE(d.typedDomain);
  EXPECT_FALSE(d.model.typed);
  ASSERT_EQ(d.model.types.size(), 1u);
  EXPECT_EQ(d.model.types[0].name, "OBJECTS");
  EXPECT_EQ(d.model.types[0].subtypes, "");
  EXPECT_EQ(d.typeLines, std::vector<std::string>{"OBJECTS --> "});
  EXPECT_EQ(d.predicateLines, (std::vector<std::string>{"clear(X) ", "handempty ", "holding(X) "}));
  EXPECT_EQ(d.actionNames, std::vector<std::string>{"PICK-UP"});
  EXPECT_TRUE(d.loadEnabled);
  EXPECT_TRUE(d.refusal.empty());
}

// The parameter ?x is coded 1 in every literal, and its type code 1 is OBJECTS, the only type.
// stagedActionText counts actions from 1, so index 0 and index 2 (past the single action) both
// give the empty string.
TEST(DomainReader, PickUpLiteralCodes) {
  RecordingMessages m;
  StagedDomain d = parse(kPickUp, m);
  ASSERT_EQ(d.model.actions.size(), 1u);
  const ActionSchema& a = d.model.actions[0];
  EXPECT_EQ(a.head.name, "PICK-UP");
  EXPECT_EQ(a.head.paramNames, std::vector<std::string>{"X"});
  EXPECT_EQ(a.head.paramTypes, std::vector<int>{1});
  ASSERT_EQ(a.precond.size(), 2u);
  EXPECT_EQ(a.precond[0].predicate, "clear");
  EXPECT_EQ(a.precond[0].args, std::vector<int>{1});
  EXPECT_EQ(a.precond[1].predicate, "handempty");
  EXPECT_TRUE(a.precond[1].args.empty());
  ASSERT_EQ(a.del.size(), 1u);
  EXPECT_EQ(a.del[0].predicate, "clear");
  EXPECT_EQ(a.del[0].args, std::vector<int>{1});
  ASSERT_EQ(a.ins.size(), 1u);
  EXPECT_EQ(a.ins[0].predicate, "holding");
  EXPECT_EQ(a.ins[0].args, std::vector<int>{1});
  // In the staged text, fields are separated by '\r', lists are bracketed by ',' or '|' on both
  // sides, and DEL and INS are separated by two blanks.
  EXPECT_EQ(stagedActionText(d, 1),
            "ACTION :PICK-UP\r"
            "PARAMETERS :,X, OBJECTS,\r"
            "PRECOND :|clear(1)|handempty|\r"
            "EFFECT :DEL: |clear(1)|  INS: |holding(1)|");
  EXPECT_EQ(stagedActionText(d, 0), "");
  EXPECT_EQ(stagedActionText(d, 2), "");
}

// loadedActionText renders from the model rather than the staged lines. It writes one "NAME -
// TYPE" line per parameter, shows constants by name (table) instead of by code, and separates
// preconditions with "; ". Index 2 is past the one action and gives "".
TEST(DomainReader, LoadedActionTextNamesParametersAndConstants) {
  RecordingMessages m;
  StagedDomain d = parse(
      "(define (domain t) (:requirements :strips :typing) (:types block)"
      "(:constants table)"
      "(:predicates (on ?x - block ?y - block) (free))"
      "(:action put :parameters (?b - block ?c - block)"
      " :precondition (and (on ?b ?c) (free)) :effect (and (not (on ?b ?c)) (on ?b table))))",
      m);
  EXPECT_TRUE(m.shown.empty()) << m.shown.front();
  EXPECT_EQ(loadedActionText(d.model, 1),
            "ACTION :PUT\r\r"
            "PARAMETERS : \r"
            "B - BLOCK\r"
            "C - BLOCK\r"
            " \r"
            "PRECOND :on(B,C); free\r\r"
            "EFFECT :\r"
            "      DEL: on(B,C)\r"
            "      INS: on(B,table)");
  EXPECT_EQ(loadedActionText(d.model, 2), "");
}

// A precondition or effect written as a bare atom, without (and ...), still gives exactly one
// literal. An effect that is a bare (not atom) gives one delete literal and no insert. In go, ?g
// is the second parameter, so its code is 2.
TEST(DomainReader, SingleAtomPreconditionAndEffectGiveOneLiteral) {
  RecordingMessages m;
  StagedDomain d = parse(
      "(define (domain lift) (:predicates (at ?f) (up ?f ?g))"
      "(:action go :parameters (?f ?g) :precondition (at ?f) :effect (at ?g))"
      "(:action drop :parameters (?f) :precondition (and (at ?f)) :effect (not (at ?f))))",
      m);
  EXPECT_TRUE(m.shown.empty());
  ASSERT_EQ(d.model.actions.size(), 2u);
  const ActionSchema& go = d.model.actions[0];
  ASSERT_EQ(go.precond.size(), 1u);
  EXPECT_EQ(go.precond[0].predicate, "at");
  EXPECT_EQ(go.precond[0].args, std::vector<int>{1});
  EXPECT_TRUE(go.del.empty());
  ASSERT_EQ(go.ins.size(), 1u);
  EXPECT_EQ(go.ins[0].args, std::vector<int>{2});
  const ActionSchema& drop = d.model.actions[1];
  EXPECT_EQ(drop.precond.size(), 1u);
  ASSERT_EQ(drop.del.size(), 1u);
  EXPECT_EQ(drop.del[0].predicate, "at");
  EXPECT_TRUE(drop.ins.empty());
}

// Comments run from ';' to the end of the line, even when they hold parentheses or non-ASCII
// bytes. Tabs, blank lines, CRLF endings and upper-case keywords, predicates or variables still
// give the same staged results as kPickUp.
TEST(DomainReader, CommentsTabsBlankLinesAndCaseDoNotChangeTheResult) {
  const std::string messy =
      "; a blocks world\r\n"
      "(define\t(domain   Blocks) ; the name\n"
      "\n\n"
      "  (:requirements :STRIPS)\t\n"
      " ( :predicates ( clear ?X )\t(handempty) ; no arguments\n"
      "   (holding ?x ) )\n"
      "(:action Pick-Up ; comment with an accent: caf\xc3\xa9 ) (\n"
      "   :parameters ( ?X )\n"
      "   :precondition\t(and (clear ?x)\n"
      "                  (HANDEMPTY))\n"
      "   :effect (and (not (clear ?X)) (holding ?x)) ) )\n";
  RecordingMessages m1, m2;
  StagedDomain clean = parse(kPickUp, m1);
  StagedDomain d = parse(messy, m2);
  EXPECT_TRUE(m2.shown.empty());
  EXPECT_EQ(d.nameEdit, clean.nameEdit);
  EXPECT_EQ(d.predicateLines, clean.predicateLines);
  EXPECT_EQ(d.actionNames, clean.actionNames);
  EXPECT_EQ(stagedActionText(d, 1), stagedActionText(clean, 1));
}

// Keywords and names are recognised even when a '(' follows them with no blank in between.
TEST(DomainReader, KeywordsWrittenDirectlyBeforeAParenthesisAreFound) {
  RecordingMessages m;
  StagedDomain d = parse(
      "(define(domain c)(:requirements :strips)(:predicates(p ?x)(q))"
      "(:action a :parameters(?x):precondition(and(p ?x)(q)):effect(and(not(p ?x))(q))))",
      m);
  EXPECT_TRUE(m.shown.empty());
  EXPECT_EQ(d.nameEdit, "C");
  EXPECT_EQ(d.predicateLines, (std::vector<std::string>{"p(X) ", "q "}));
  EXPECT_EQ(stagedActionText(d, 1),
            "ACTION :A\rPARAMETERS :,X, OBJECTS,\rPRECOND :|p(1)|q|\rEFFECT :DEL: |p(1)|  INS: |q|");
}

// A variable reference matches its parameter whatever its case (?OBJ and ?obj are both 1). The
// stored name upper-cases only the first letter and keeps the rest as declared, so ?Obj gives Obj
// and ?y gives Y.
TEST(DomainReader, VariablesAreCaseFolded) {
  RecordingMessages m;
  StagedDomain d = parse(
      "(define (domain v) (:predicates (on ?x ?y))"
      "(:action a :parameters (?Obj ?y) :precondition (on ?OBJ ?Y) :effect (on ?obj ?y)))",
      m);
  EXPECT_TRUE(m.shown.empty());
  ASSERT_EQ(d.model.actions.size(), 1u);
  EXPECT_EQ(d.model.actions[0].head.paramNames, (std::vector<std::string>{"Obj", "Y"}));
  EXPECT_EQ(d.model.actions[0].precond[0].args, (std::vector<int>{1, 2}));
  EXPECT_EQ(d.model.actions[0].ins[0].args, (std::vector<int>{1, 2}));
}

// Constants are stored lower-cased and coded from 101 in declaration order, so peg1 is 101 and
// peg2 is 102. A name that is neither gets the next free code plus a message, and loading stays
// enabled.
TEST(DomainReader, ConstantsAreCodedFrom101AndUnknownNamesAreReported) {
  RecordingMessages m;
  StagedDomain d = parse(
      "(define (domain h) (:constants Peg1 peg2)"
      "(:predicates (on ?x ?y))"
      "(:action mv :parameters (?d) :precondition (and (on ?d peg1) (on ?d peg2))"
      " :effect (and (on ?d peg3) (on ?e ?d))))",
      m);
  EXPECT_EQ(d.constantLines, (std::vector<std::string>{"peg1", "peg2"}));
  EXPECT_EQ(d.model.constants, d.constantLines);
  ASSERT_EQ(d.model.actions.size(), 1u);
  const ActionSchema& a = d.model.actions[0];
  EXPECT_EQ(a.precond[0].args, (std::vector<int>{1, 101}));
  EXPECT_EQ(a.precond[1].args, (std::vector<int>{1, 102}));
  // peg3 is past the two constants, E past the one parameter.
  EXPECT_EQ(a.ins[0].args, (std::vector<int>{1, 103}));
  EXPECT_EQ(a.ins[1].args, (std::vector<int>{2, 1}));
  EXPECT_EQ(m.shown,
            (std::vector<std::string>{"SYSTEM ERROR ! The constant peg3 is not in constant set !",
                                      "SYSTEM ERROR ! Variable E is not in variables of the action !"}));
  EXPECT_TRUE(d.loadEnabled);
}

// Each "names - super" group gives one record for the supertype that lists the leaf types below
// it, with any subtype that has its own record replaced by that record's leaves. In the first
// case, vehicle in the physobj group becomes TRUCK and AIRPLANE, giving ;PACKAGE;TRUCK;AIRPLANE;.
// Every name without its own record then follows as a leaf with an empty list, in order of first
// appearance.
TEST(DomainReader, TypeHierarchyIsExpandedToLeafTypes) {
  struct Case {
    const char* types;
    std::vector<std::string> lines;
  } cases[] = {
      {"truck airplane - vehicle package vehicle - physobj",
       {"VEHICLE --> ;TRUCK;AIRPLANE;", "PHYSOBJ --> ;PACKAGE;TRUCK;AIRPLANE;", "TRUCK --> ", "AIRPLANE --> ",
        "PACKAGE --> "}},
      // Four levels, the top declared first: its text is expanded through the lower records.
      {"physobj place - object vehicle package - physobj truck airplane - vehicle",
       {"OBJECT --> ;PLACE;PACKAGE;TRUCK;AIRPLANE;", "PHYSOBJ --> ;PACKAGE;TRUCK;AIRPLANE;",
        "VEHICLE --> ;TRUCK;AIRPLANE;", "PLACE --> ", "PACKAGE --> ", "TRUCK --> ", "AIRPLANE --> "}},
      // Names without a supertype become leaves after the records.
      {"rover waypoint store", {"ROVER --> ", "WAYPOINT --> ", "STORE --> "}},
      // A leaf reached along two ways is listed once.
      {"a - b a - c b c - d", {"B --> ;A;", "C --> ;A;", "D --> ;A;", "A --> "}},
      // A name repeated in one group counts once and is no loop.
      {"a - b b b - c", {"B --> ;A;", "C --> ;A;", "A --> "}},
  };
  // Each case parses a domain holding only the types section, and the types text is printed with
  // any failure to identify the case.
  for (const auto& c : cases) {
    RecordingMessages m;
    StagedDomain d =
        parse(std::string("(define (domain t) (:requirements :typing) (:types ") + c.types + "))", m);
    EXPECT_TRUE(m.shown.empty()) << c.types;
    EXPECT_EQ(d.typeLines, c.lines) << c.types;
    EXPECT_TRUE(d.loadEnabled);
  }
}

// Even without :typing, OBJECTS is kept as the first type line, ahead of the declared records and
// leaves.
TEST(DomainReader, UntypedDomainKeepsObjectsFirstBeforeDeclaredTypes) {
  RecordingMessages m;
  StagedDomain d = parse("(define (domain t) (:requirements :strips) (:types a b - c))", m);
  EXPECT_EQ(d.typeLines, (std::vector<std::string>{"OBJECTS --> ", "C --> ;A;B;", "A --> ", "B --> "}));
}

// A cycle a → b → a gives exactly one message, but the rest of the domain is still read and
// loading stays enabled. The predicate's "1:A" pairs parameter position 1 with type A.
TEST(DomainReader, TypeLoopIsReportedAndReadingGoesOn) {
  RecordingMessages m;
  StagedDomain d = parse(
      "(define (domain t) (:requirements :typing) (:types a - b b - a)"
      "(:predicates (p ?x - a)))",
      m);
  EXPECT_EQ(m.shown, std::vector<std::string>{"Process aborted ! Looping in types detected !"});
  // The expansion stopped at the first record: both keep their texts.
  EXPECT_EQ(d.typeLines, (std::vector<std::string>{"B --> ;A;", "A --> ;B;"}));
  EXPECT_EQ(d.predicateLines, std::vector<std::string>{"p(X) 1:A "});
  EXPECT_TRUE(d.loadEnabled);
}

// Type codes are 1-based positions in typeLines. VEHICLE appears twice (codes 1 and 2), and a
// lookup of vehicle takes the first record, so ?v gets 1. The leaves TRUCK, AIRPLANE and PLACE
// follow at 3, 4 and 5, so ?p gets 5.
TEST(DomainReader, SupertypeInSeveralGroupsHasOneRecordPerGroupAndLookupsFindTheFirst) {
  RecordingMessages m;
  StagedDomain d = parse(
      "(define (domain t) (:requirements :typing) (:types truck - vehicle airplane - vehicle place)"
      "(:predicates (at ?v - vehicle ?p - place)))",
      m);
  EXPECT_TRUE(m.shown.empty());
  EXPECT_EQ(d.typeLines, (std::vector<std::string>{"VEHICLE --> ;TRUCK;", "VEHICLE --> ;AIRPLANE;",
                                                   "TRUCK --> ", "AIRPLANE --> ", "PLACE --> "}));
  ASSERT_EQ(d.model.predicates.size(), 1u);
  EXPECT_EQ(d.model.predicates[0].paramTypes, (std::vector<int>{1, 5}));
  EXPECT_EQ(d.predicateLines, std::vector<std::string>{"at(V,P) 1:VEHICLE 2:PLACE "});
}

// A type after '-' applies to every variable before it back to the previous type, so ?x ?y - room
// and ?from ?to - room each type two parameters. The staged text lists the parameter types by
// name, after the parameter names.
TEST(DomainReader, TypedParameters) {
  RecordingMessages m;
  StagedDomain d = parse(
      "(define (domain t) (:requirements :strips :typing) (:types box room - object)"
      "(:predicates (in ?b - box ?r - room) (link ?x ?y - room) (near ?a ?b))"
      "(:action mv :parameters (?b - box ?from ?to - room) :precondition (in ?b ?from) :effect (in ?b ?to)))",
      m);
  EXPECT_TRUE(m.shown.empty());
  // Types: OBJECT (1), BOX (2), ROOM (3). Untyped variables get OBJECT.
  EXPECT_EQ(d.predicateLines, (std::vector<std::string>{"in(B,R) 1:BOX 2:ROOM ", "link(X,Y) 1:ROOM 2:ROOM ",
                                                        "near(A,B) 1:OBJECT 2:OBJECT "}));
  EXPECT_EQ(d.model.actions[0].head.paramTypes, (std::vector<int>{2, 3, 3}));
  EXPECT_EQ(stagedActionText(d, 1),
            "ACTION :MV\rPARAMETERS :,B,From,To, BOX,ROOM,ROOM,\rPRECOND :|in(1,2)|\rEFFECT :DEL: |  INS: "
            "|in(1,3)|");
}

// In a typed domain an untyped parameter needs a type OBJECTS to fall back on. Without one, the
// text is both shown and kept as refusal, and loading is disabled. The predicate read before the
// failure stays in predicateLines, but p is not added.
TEST(DomainReader, UntypedVariableWithoutObjectTypeRefusesTheFile) {
  RecordingMessages m;
  StagedDomain d = parse(
      "(define (domain t) (:requirements :typing) (:types box) (:predicates (in ?b ?c - box) (p ?z)))", m);
  const std::string text =
      "The parameter ?z of predicate p has no type, and the domain has no type OBJECT to give it";
  EXPECT_EQ(m.shown, std::vector<std::string>{text});
  EXPECT_EQ(d.refusal, text);
  EXPECT_FALSE(d.loadEnabled);
  EXPECT_EQ(d.predicateLines, std::vector<std::string>{"in(B,C) 1:BOX 2:BOX "});
}

// An unknown type gets code 0 and an empty name after "1:". A '-' with no variable before it gives
// a predicate of arity 0. Both only produce a message: all three predicates are kept and loading
// stays enabled. The exact message texts, including their spacing, are fixed by this test.
TEST(DomainReader, MissingTypeAndEmptyParameterAreReportedAndReadingGoesOn) {
  RecordingMessages m;
  StagedDomain d = parse(
      "(define (domain t) (:requirements :typing) (:types box)"
      "(:predicates (in ?b - crate) (p - box) (q ?x - box)))",
      m);
  EXPECT_EQ(m.shown, (std::vector<std::string>{"SYSTEM ERROR ! There is no type crate",
                                               "SYSTEM ERROR! There is a parameter = nothing"}));
  EXPECT_EQ(d.model.predicates.size(), 3u);
  EXPECT_EQ(d.model.predicates[0].paramTypes, std::vector<int>{0});
  EXPECT_EQ(d.model.predicates[1].arity(), 0);
  EXPECT_EQ(d.predicateLines[0], "in(B) 1: ");
  EXPECT_TRUE(d.loadEnabled);
}

// A problem file is rejected before anything is staged. The name becomes "NO DOMAIN" and no type
// is added, not even the default OBJECTS.
TEST(DomainReader, NotADomainFile) {
  RecordingMessages m;
  StagedDomain d = parse("(define (problem p) (:domain blocks))", m);
  EXPECT_EQ(m.shown, std::vector<std::string>{"This is not a valid domain file in .pddl language"});
  EXPECT_EQ(d.nameEdit, "NO DOMAIN");
  EXPECT_FALSE(d.loadEnabled);
  EXPECT_TRUE(d.model.types.empty());
  EXPECT_TRUE(d.typeLines.empty());
}

// An :adl requirement disables loading and sets a refusal without any message, yet types and
// predicates are still staged so the domain can be shown.
TEST(DomainReader, AdlDomainIsShownButCannotBeLoadedWithoutAMessageBox) {
  RecordingMessages m;
  StagedDomain d = parse(
      "(define (domain a) (:requirements :adl :typing) (:types t) (:predicates (p ?x - t))"
      "(:action x :parameters (?x - t) :precondition (p ?x) :effect (forall (?y - t) (p ?y))))",
      m);
  EXPECT_TRUE(m.shown.empty());
  EXPECT_TRUE(d.adl);
  EXPECT_TRUE(d.typedDomain);
  EXPECT_FALSE(d.loadEnabled);
  EXPECT_FALSE(d.refusal.empty());
  EXPECT_EQ(d.predicateLines, std::vector<std::string>{"p(X) 1:T "});
}

// A missing predicates section leaves the list empty. An action with no precondition and an empty
// (and) effect gives empty literal lists and does not stop loading.
TEST(DomainReader, FileWithoutPredicatesHasNone) {
  RecordingMessages m;
  StagedDomain d = parse("(define (domain e) (:action noop :parameters (?x) :effect (and)))", m);
  EXPECT_TRUE(m.shown.empty());
  EXPECT_TRUE(d.model.predicates.empty());
  ASSERT_EQ(d.model.actions.size(), 1u);
  EXPECT_TRUE(d.model.actions[0].precond.empty());
  EXPECT_TRUE(d.model.actions[0].ins.empty());
  EXPECT_TRUE(d.loadEnabled);
}

// "not" followed directly by '(' is still read as a negation, giving a delete literal.
TEST(DomainReader, NegationWithoutBlankIsADeleteLiteral) {
  RecordingMessages m;
  StagedDomain d = parse(
      "(define (domain n) (:predicates (p ?x)) (:action a :parameters (?x) :effect (and (not(p ?x)))))", m);
  EXPECT_TRUE(m.shown.empty());
  ASSERT_EQ(d.model.actions[0].del.size(), 1u);
  EXPECT_EQ(d.model.actions[0].del[0].predicate, "p");
  EXPECT_TRUE(d.model.actions[0].ins.empty());
}

// Each unsupported construct produces exactly one message, which is also the refusal. The message
// names where it was found, with the action name upper-cased (A). Negation is refused whether it
// sits at the top of the precondition or inside an and. An effect may be a top-level and, but an
// and nested inside one is refused.
TEST(DomainReader, UnsupportedConstructsRefuseTheFileNamingThem) {
  const std::string head = "(define (domain u) (:requirements :strips :typing) (:types t - object) ";
  struct Case {
    std::string body;
    std::string message;
  } cases[] = {
      {"(:predicates (p ?x - t)) (:action a :parameters (?x - t) :precondition (and (not (p ?x))) :effect (p "
       "?x)))",
       "Unsupported construct in the precondition of A: negation (not ...)"},
      {"(:predicates (p ?x - t)) (:action a :parameters (?x ?y - t) :precondition (not (= ?x ?y)) :effect (p "
       "?x)))",
       "Unsupported construct in the precondition of A: negation (not ...)"},
      {"(:predicates (p ?x - t)) (:action a :parameters (?x ?y - t) :precondition (and (= ?x ?y)) :effect (p "
       "?x)))",
       "Unsupported construct in the precondition of A: equality (= ...)"},
      {"(:predicates (p ?x - t)) (:action a :parameters (?x - t) :precondition (or (p ?x) (p ?x)) :effect (p "
       "?x)))",
       "Unsupported construct in the precondition of A: (or ...)"},
      {"(:predicates (p ?x - (either t object))))",
       "Unsupported construct in predicate p: either type (either ...)"},
      {"(:predicates (p ?x - t)) (:action a :parameters (?x - (either t object)) :effect (p ?x)))",
       "Unsupported construct in the parameters of A: either type (either ...)"},
      {"(:constants c1 c2 - t) (:predicates (p ?x - t)))",
       "Unsupported construct in the constants: typed constants (name - type)"},
      {"(:predicates (p ?x - t)) (:action a :parameters (?x - t) :effect (forall (?y - t) (p ?y))))",
       "Unsupported construct in the effect of A: (forall ...)"},
      {"(:predicates (p ?x - t)) (:action a :parameters (?x - t) :effect (and (when (p ?x) (p ?x)))))",
       "Unsupported construct in the effect of A: (when ...)"},
      {"(:predicates (p ?x - t)) (:action a :parameters (?x - t) :effect (and (p ?x) (and (p ?x)))))",
       "Unsupported construct in the effect of A: (and ...)"},
      {"(:predicates (p ?x - t)) (:action a :parameters (?x - t) :effect (and (increase (total-cost) 1))))",
       "Unsupported construct in the effect of A: (increase ...)"},
      {"(:predicates (p ?x - t)) (:derived (q ?x - t) (p ?x)))",
       "Unsupported construct in the domain: (:derived ...)"},
  };
  // Every body is appended to the same typed head, so t and object exist and only the construct
  // under test can cause the refusal.
  for (const auto& c : cases) {
    RecordingMessages m;
    StagedDomain d = parse(head + c.body, m);
    EXPECT_EQ(m.shown, std::vector<std::string>{c.message}) << c.body;
    EXPECT_EQ(d.refusal, c.message);
    EXPECT_FALSE(d.loadEnabled) << c.body;
  }
}

// Declaring types is not enough: a typed parameter in a domain without :typing is refused.
TEST(DomainReader, TypedParametersInAnUntypedDomainAreRefused) {
  RecordingMessages m;
  StagedDomain d =
      parse("(define (domain u) (:requirements :strips) (:types t) (:predicates (p ?x - t)))", m);
  EXPECT_EQ(d.refusal,
            "Unsupported construct in predicate p: typed parameters without the :typing requirement");
  EXPECT_FALSE(d.loadEnabled);
}

// Text of a domain with n predicates, m actions with p parameters and l preconditions,
// c constants and t types.
std::string sizedDomain(int predicates, int actions, int params, int literals, int constants, int types) {
  // The types section declares t1 .. t(types-1) under object, which makes types records in all.
  // Callers pass at least 2 so that t1, used by every predicate and parameter, exists.
  std::string s = "(define (domain big) (:requirements :strips :typing) (:types";
  for (int i = 1; i < types; ++i) s += " t" + std::to_string(i);
  s += " - object)";
  // With zero constants the section is left out entirely, rather than written empty.
  if (constants > 0) {
    s += " (:constants";
    for (int i = 0; i < constants; ++i) s += " c" + std::to_string(i);
    s += ")";
  }
  s += " (:predicates";
  for (int i = 0; i < predicates; ++i) s += " (p" + std::to_string(i) + " ?x - t1)";
  s += ")";
  // Every action declares its params variables as a single group typed t1. Its precondition
  // repeats the same literal (p0 ?v0) literals times, and its effect is that literal once.
  for (int a = 0; a < actions; ++a) {
    s += " (:action a" + std::to_string(a) + " :parameters (";
    for (int i = 0; i < params; ++i) s += " ?v" + std::to_string(i);
    s += " - t1) :precondition (and";
    for (int i = 0; i < literals; ++i) s += " (p0 ?v0)";
    s += ") :effect (p0 ?v0))";
  }
  return s + ")";
}

// The limits are 30 predicates, 20 actions, 10 parameters (for actions and predicates alike), 30
// precondition literals, 500 constants and 100 types. The first case sits exactly at every limit
// and must load. Each later case goes one past a single limit and must give that limit's refusal
// and nothing else.
TEST(DomainReader, CapacitiesAreFullAtTheLimitAndRefusedBeyond) {
  struct Case {
    std::string text;
    std::string message;  // empty: loads
  } cases[] = {
      {sizedDomain(30, 20, 10, 30, 500, 100), ""},
      {sizedDomain(31, 1, 1, 1, 0, 2), "The predicate schemas capacity ran out with 30"},
      {sizedDomain(1, 21, 1, 1, 0, 2), "The action schemas capacity ran out with 20"},
      {sizedDomain(1, 1, 11, 1, 0, 2), "The parameters capacity ran out with 10 in the parameters of A0"},
      {sizedDomain(1, 1, 1, 31, 0, 2), "The literals capacity ran out with 30 in the precondition of A0"},
      {sizedDomain(1, 1, 1, 1, 501, 2), "The constants capacity ran out with 500"},
      {sizedDomain(1, 1, 1, 1, 0, 101), "The types capacity ran out with 100"},
      {"(define (domain big) (:predicates (p ?a ?b ?c ?d ?e ?f ?g ?h ?i ?j ?k)))",
       "The parameters capacity ran out with 10 in predicate p"},
  };
  for (const auto& c : cases) {
    RecordingMessages m;
    StagedDomain d = parse(c.text, m);
    // An empty expected message marks the case that must load with every table filled to its
    // limit; the last action (index 19) is checked as representative.
    if (c.message.empty()) {
      EXPECT_TRUE(m.shown.empty()) << m.shown.front();
      EXPECT_TRUE(d.loadEnabled);
      EXPECT_EQ(d.model.predicates.size(), 30u);
      EXPECT_EQ(d.model.actions.size(), 20u);
      EXPECT_EQ(d.model.actions[19].head.arity(), 10);
      EXPECT_EQ(d.model.actions[19].precond.size(), 30u);
      EXPECT_EQ(d.model.constants.size(), 500u);
      EXPECT_EQ(d.model.types.size(), 100u);
    } else {
      EXPECT_EQ(m.shown, std::vector<std::string>{c.message});
      EXPECT_EQ(d.refusal, c.message);
      EXPECT_FALSE(d.loadEnabled) << c.message;
    }
  }
}

}  // namespace
}  // namespace quorvel
