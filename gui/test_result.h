#pragma once
// The batch test window (objectName "TTestResult", "BATCH TESTS"): two file panels, each with its
// pairing list (ListBox1 "Problems", ListBox2 "Case-Bases": test i pairs their i-th
// entries), the configuration of the tests, the output folder and the result file's
// name, and the commands "START", "THESIS TESTS", "Generative X CBP" and
// "ADG x SNN x FP".
//
// The window holds its lists and settings in its controls; a command reads them into
// a BatchSettings (experiments/batch.h) when it starts and runs on the command
// runner. While it runs the command reports the progress panel (Panel1) and the list
// selections through BatchHooks from the worker thread; the window paints them on
// the GUI thread in the order they came. Cancel stops the command after the test
// that is running. The comparison commands show their table in the report window
// ComparisonReportWindow.
#include <QWidget>
#include <filesystem>
#include <memory>

#include "experiments/comparison.h"
#include "window_channel.h"

class QListWidget;
class QPushButton;

namespace Ui {
class TTestResult;
}

namespace quorvel {

class CommandRunner;
class FileBrowser;
class RadioGroup;
class ComparisonReportWindow;
class Workspace;

class BatchTestWindow final : public QWidget {
  Q_OBJECT
 public:
  BatchTestWindow(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent = nullptr);
  ~BatchTestWindow() override;

  // Without a runner the commands run at once on the calling thread.
  void setRunner(CommandRunner* runner);
  // The window the comparison commands show their table in.
  void setReportWindow(ComparisonReportWindow* report) { report_ = report; }

  // Points the problem list at the loaded domain's problems and the case-base list at
  // its case bases (what every domain load does).
  void pointAtWorkingDirs();
  // The window's lists and settings as the commands read them.
  BatchSettings settings() const;

  void start();            // "START" (Button7)
  void thesisTests();      // "THESIS TESTS" (Button11)
  void generativeVsCbp();  // "Generative X CBP" (Button9)
  void ruleComparison();   // "ADG x SNN x FP" (Button10)
  bool running() const { return running_; }

  FileBrowser* problemBrowser() const { return problemBrowser_; }
  FileBrowser* caseBaseBrowser() const { return caseBaseBrowser_; }
  FileBrowser* outputBrowser() const { return outputBrowser_; }
  QListWidget* problemList() const;
  QListWidget* caseBaseList() const;
  // The controls that start a command or change what a command reads.
  QList<QWidget*> commandControls() const;

  // Paints the progress panel and the list selections (called for every report).
  void showPanel(const BatchPanel& panel);

 signals:
  void helpRequested(const QString& fileName);
  // A command ended: the workspace holds the last test's problem and case base.
  // `comparison` tells whether it was a comparison command.
  void commandFinished(bool comparison);

 private:
  enum class Command { Start, Thesis, GenerativeVsCbp, Rules };
  void runCommand(Command command);
  void finishBatch(const BatchOutcome& outcome, bool start);
  void finishComparison(ComparisonOutcome outcome);
  void beginRun(const QString& caption);
  void endRun();
  void appendSelected(FileBrowser* browser, QListWidget* list);
  void appendAll(FileBrowser* browser, QListWidget* list);
  BatchHooks hooks();

  std::unique_ptr<Ui::TTestResult> ui_;
  Workspace& ws_;
  std::filesystem::path programFolder_;
  FileBrowser* problemBrowser_;
  FileBrowser* caseBaseBrowser_;
  FileBrowser* outputBrowser_;
  RadioGroup* typeGroup_;
  RadioGroup* similarityGroup_;
  CommandRunner* runner_ = nullptr;
  // The progress panel's reports, newest first (see setRunner).
  WindowChannel::Lane* lane_ = nullptr;
  ComparisonReportWindow* report_ = nullptr;
  bool running_ = false;
  int tests_ = 0;
};

}  // namespace quorvel
