#pragma once
// A program folder for the window tests: DOMAINS, PROBLEMS/<DOMAIN> and HELP in a
// temporary folder, with small hand-written PDDL files.
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
inline bool waitForCommands(MainWindow& form) { return form.commandRunner()->waitUntilIdle(); }

// The controls that a user sees inside `root`, each with its rectangle in root's
// coordinates: labels with a text, buttons, edits, lists, gauges. The parts of a
// control (a combo box's edit, a list's viewport) are not counted apart.
inline bool isControl(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return !label->text().isEmpty();
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QProgressBar*>(w);
}

// Pairs of visible controls inside `root` that are drawn over each other, as
// "name1/name2" (objectNames, or the class where a control has none).
inline QStringList overlappingControls(QWidget* root) {
  struct Placed {
    QWidget* widget;
    QRect rect;
  };
  std::vector<Placed> placed;
  const auto insideControl = [root](const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != root; p = p->parentWidget())
      if (isControl(p)) return true;
    return false;
  };
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(root) || !isControl(w) || insideControl(w) || w->width() <= 0 || w->height() <= 0)
      continue;
    placed.push_back({w, QRect(w->mapTo(root, QPoint(0, 0)), w->size())});
  }
  const auto name = [](const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
  };
  QStringList pairs;
  for (std::size_t i = 0; i < placed.size(); ++i)
    for (std::size_t j = i + 1; j < placed.size(); ++j)
      if (placed[i].rect.intersects(placed[j].rect))
        pairs << name(placed[i].widget) + QLatin1Char('/') + name(placed[j].widget);
  return pairs;
}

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
