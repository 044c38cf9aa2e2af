#pragma once
// The comparison report window (objectName "TForm1", "Form1"): the table of the last comparison
// command in a read-only rich text (RichEdit1, "Courier New"; the title and the
// first header line bold, the rest underlined), "PRINT" (Button2) through the print
// dialog under the document title "teste", "Save to File" (Button4) as
// CompResults_<n>.rtf in the batch window's output folder (never replacing a file),
// and "Pictures": the table's time and steps as grouped bars.
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "experiments/comparison.h"

class QPrinter;
class QTextEdit;

namespace Ui {
class TForm1;
}

namespace quorvel {

class Messages;
class PictureDialog;

class ComparisonReportWindow final : public QWidget {
  Q_OBJECT
 public:
  // `outputFolder` answers the batch window's output folder when the report is saved.
  ComparisonReportWindow(Messages& messages, std::function<std::filesystem::path()> outputFolder,
                         QWidget* parent = nullptr);
  ~ComparisonReportWindow() override;

  // Replaces the text with the outcome's table and shows the window in front.
  void showReport(const ComparisonOutcome& outcome);
  const ComparisonReport& report() const { return outcome_.report; }
  QTextEdit* richEdit() const;

  // "PRINT": the print dialog; on confirmation printReport.
  void print();
  // Prints the rich text on `printer` under the document title "teste".
  void printReport(QPrinter& printer);
  // "Save to File". Returns what was saved (the message has been shown).
  ReportSave save();
  // "Pictures": a window with the table's charts; nothing (after a message) when the
  // table has no rows.
  PictureDialog* showPictures();

 signals:
  void helpRequested(const QString& fileName);

 private:
  std::unique_ptr<Ui::TForm1> ui_;
  Messages& messages_;
  std::function<std::filesystem::path()> outputFolder_;
  ComparisonOutcome outcome_;
};

}  // namespace quorvel
