#pragma once
// A program folder for the window tests: DOMAINS, PROBLEMS/<DOMAIN> and HELP in a
// temporary folder, with small hand-written PDDL files.
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

#include "command_runner.h"
#include "main_form.h"

namespace quorvel::testing {

// Blocks world with four operators; untyped.
inline constexpr const char* kBlocksDomain = R"((define (domain blocks)
  (:requirements :strips)
  (:predicates (on ?x ?y) (ontable ?x) (clear ?x) (handempty) (holding ?x))
  (:action pick-up :parameters (?x)
    :precondition (and (clear ?x) (ontable ?x) (handempty))
    :effect (and (not (ontable ?x)) (not (clear ?x)) (not (handempty)) (holding ?x)))
  (:action put-down :parameters (?x)
    :precondition (holding ?x)
    :effect (and (not (holding ?x)) (clear ?x) (handempty) (ontable ?x)))
  (:action stack :parameters (?x ?y)
    :precondition (and (holding ?x) (clear ?y))
    :effect (and (not (holding ?x)) (not (clear ?y)) (clear ?x) (handempty) (on ?x ?y)))
  (:action unstack :parameters (?x ?y)
    :precondition (and (on ?x ?y) (clear ?x) (handempty))
    :effect (and (holding ?x) (clear ?y) (not (clear ?x)) (not (handempty)) (not (on ?x ?y)))))
)";

// Three blocks: c on a; goal a on b on c.
inline constexpr const char* kBlocksProblem = R"((define (problem blocks-3)
  (:domain blocks)
  (:objects a b c)
  (:init (clear c) (clear b) (ontable a) (ontable b) (on c a) (handempty))
  (:goal (and (on a b) (on b c))))
)";

// A typed domain whose name has a blank.
inline constexpr const char* kTypedDomain = R"((define (domain my world)
  (:requirements :strips :typing)
  (:types truck plane - vehicle package)
  (:predicates (at ?v - vehicle ?p - package))
  (:action unload :parameters (?v - vehicle ?p - package)
    :precondition (and (at ?v ?p)) :effect (and (not (at ?v ?p)))))
)";

// Long commands (preprocessing on activation, a planning run) go through the
// window's command runner: this waits until the last one has presented its result.
inline bool waitForCommands(TMainForm& form) { return form.commandRunner()->waitUntilIdle(); }

class ProgramFolder {
 public:
  ProgramFolder() {
    write("DOMAINS/blocks.pddl", kBlocksDomain);
    write("PROBLEMS/BLOCKS/blocks-3.pddl", kBlocksProblem);
    std::filesystem::create_directories(path() / "HELP");
  }
  std::filesystem::path path() const { return std::filesystem::path(dir_.path().toStdString()); }
  void write(const std::string& relative, const std::string& text) const {
    const auto p = path() / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // The help files of the source tree.
  void copyHelp() const {
    for (const char* name : {"General.rtf", "Plansetup.rtf", "Planning.rtf", "Seeding.rtf", "Relation.rtf",
                             "BatchTest.rtf", "Comparison.rtf", "BuildCaseBase.rtf"}) {
      std::filesystem::copy_file(std::filesystem::path(QUORVEL_SOURCE_DIR) / "help" / name,
                                 path() / "HELP" / name, std::filesystem::copy_options::overwrite_existing);
    }
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace quorvel::testing
