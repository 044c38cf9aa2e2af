#pragma once
// Small hand-written PDDL files shared by the tests of every front door.
namespace quorvel::testing {

// Blocks world with four operators and a predicate that no action adds (glued).
inline constexpr const char* kBlocksGluedDomain = R"((define (domain BLOCKS)
  (:requirements :strips)
  (:predicates (on ?x ?y) (ontable ?x) (clear ?x) (handempty) (holding ?x) (glued ?x))
  (:action pick-up
     :parameters (?x)
     :precondition (and (clear ?x) (ontable ?x) (handempty))
     :effect (and (not (ontable ?x)) (not (clear ?x)) (not (handempty)) (holding ?x)))
  (:action put-down
     :parameters (?x)
     :precondition (holding ?x)
     :effect (and (not (holding ?x)) (clear ?x) (handempty) (ontable ?x)))
  (:action stack
     :parameters (?x ?y)
     :precondition (and (holding ?x) (clear ?y))
     :effect (and (not (holding ?x)) (not (clear ?y)) (clear ?x) (handempty) (on ?x ?y)))
  (:action unstack
     :parameters (?x ?y)
     :precondition (and (on ?x ?y) (clear ?x) (handempty))
     :effect (and (holding ?x) (clear ?y) (not (clear ?x)) (not (handempty)) (not (on ?x ?y)))))
)";

// a and b on the table; a is to go on b: pick-up(a), stack(a,b).
inline constexpr const char* kTwoBlocksProblem = R"((define (problem TWO) (:domain BLOCKS)
  (:objects a b)
  (:init (ontable a) (ontable b) (clear a) (clear b) (handempty))
  (:goal (and (on a b))))
)";

// Nothing makes a block glued: no plan.
inline constexpr const char* kGluedProblem = R"((define (problem GLUED) (:domain BLOCKS)
  (:objects a b)
  (:init (ontable a) (ontable b) (clear a) (clear b) (handempty))
  (:goal (and (glued a))))
)";

// A small typed domain: a supertype, a constant in a literal.
inline constexpr const char* kMiniDomain = R"((define (domain mini)
  (:requirements :strips :typing)
  (:types truck package - physobj place)
  (:constants depot)
  (:predicates (at ?x - physobj ?p - place) (in ?k - package ?t - truck) (fuel ?t - truck))
  (:action drive
    :parameters (?t - truck ?from ?to - place)
    :precondition (and (at ?t ?from) (fuel ?t))
    :effect (and (not (at ?t ?from)) (at ?t ?to)))
  (:action refuel
    :parameters (?t - truck)
    :precondition (at ?t depot)
    :effect (and (fuel ?t))))
)";

// A package at a, to be at b (no action moves packages).
inline constexpr const char* kMiniProblem = R"((define (problem mini-1) (:domain mini)
  (:objects t1 - truck p1 p2 - package a b - place)
  (:init (at t1 a) (at p1 a) (fuel t1))
  (:goal (and (at p1 b))))
)";

// The truck drives from a to b.
inline constexpr const char* kMiniDriveProblem = R"((define (problem mini-1) (:domain mini)
  (:objects t1 - truck p1 p2 - package a b - place)
  (:init (at t1 a) (fuel t1))
  (:goal (and (at t1 b)))))";

// Only send(w1,w1) achieves the goal: the sender must stand where it sees. Without
// equal arguments ("Allow equal arguments" off) that action does not exist.
inline constexpr const char* kSendDomain = R"((define (domain SEND)
  (:requirements :strips)
  (:predicates (at ?w) (sees ?w) (sent))
  (:action send
     :parameters (?from ?to)
     :precondition (and (at ?from) (sees ?to))
     :effect (sent)))
)";

inline constexpr const char* kSendProblem = R"((define (problem SEND1) (:domain SEND)
  (:objects w1 w2)
  (:init (at w1) (sees w1))
  (:goal (sent)))
)";

}  // namespace quorvel::testing
