#pragma once
// "Build from problems…": a case base from problem files the user already has, with
// plans of any planner for some of them (paired with the problems by position, as the
// batch window pairs problems and case bases), the competence limit and whether the
// competence insertion test and the footprint set are wanted. The build runs on the
// command runner (progress and Cancel on the progress panel); its KEEP, DROP and SKIP
// lines come into the report as they are known, and the result becomes the workspace
// case base, grounded against the loaded problem.
#include <QDialog>
#include <QStringList>
#include <memory>

#include "window_channel.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace quorvel {

class CommandRunner;
class Workspace;
struct CaseBaseBuildOutcome;

class BuildCaseBaseDialog final : public QDialog {
  Q_OBJECT
 public:
  BuildCaseBaseDialog(Workspace& ws, QWidget* parent = nullptr);
  ~BuildCaseBaseDialog() override;

  // Without a runner the build runs at once on the calling thread.
  void setRunner(CommandRunner* runner);
  // The folders the file choosers open first.
  void setFolders(const QString& problems, const QString& plans);

  // What "Add…" appends after the file chooser (also for tests and scripts).
  void addProblems(const QStringList& files);
  void addPlans(const QStringList& files);

  // "Build": false when it did not start (a message said why, or a command runs).
  bool startBuild();
  bool running() const { return running_; }

  QPushButton* buildButton() const { return build_; }

 signals:
  // The built case base is now the workspace's.
  void caseBaseBuilt();
  void helpRequested(const QString& fileName);

 private:
  void finish(CaseBaseBuildOutcome outcome, bool cancelled);
  void appendReport(const QString& line);

  Workspace& ws_;
  CommandRunner* runner_ = nullptr;
  // The report lines as the command makes them (see setRunner).
  WindowChannel::Lane* lane_ = nullptr;
  bool running_ = false;
  QString problemFolder_, planFolder_;
  QListWidget* problems_;
  QListWidget* plans_;
  QLineEdit* limit_;
  QCheckBox* competence_;
  QCheckBox* footprint_;
  QPlainTextEdit* report_;
  QPushButton* build_;
  QPushButton* close_;
};

}  // namespace quorvel
