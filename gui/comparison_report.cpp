/*
 * Shows a comparison outcome's report table as formatted rich text in a top-level window, with
 * buttons to print, save to file, draw pictures and ask for help. The constructor wires the
 * buttons and leaves the window hidden until showReport is called. showReport keeps a copy of the
 * outcome, and save and showPictures work on that copy, so they act on whatever outcome was shown
 * last. Before any showReport, they see a default-constructed outcome.
 */
#include "comparison_report.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "comparison_chart.h"
#include "experiments/comparison_picture.h"
#include "panel_frame.h"
#include "picture_dialog.h"
#include "ports/messages.h"
#include "ui_comparison_report.h"

namespace quorvel {

namespace {

// Base font for every report line. The constructor adds bold and underline to make the default,
// and showReport sets weight and underline line by line.
QFont reportFont() {
  QFont f(QStringLiteral("Courier New"));
  // Where the font is missing another fixed-width one keeps the columns.
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setPointSize(10);
  return f;
}

}  // namespace

ComparisonReportWindow::ComparisonReportWindow(Messages& messages,
                                               std::function<std::filesystem::path()> outputFolder,
                                               QWidget* parent)
    : QWidget(parent, Qt::Window),
      ui_(std::make_unique<Ui::TForm1>()),
      messages_(messages),
      outputFolder_(std::move(outputFolder)) {
  // Must run before any ui_ widget is touched; it creates them all.
  ui_->setupUi(this);
  // The rich text's own style: Courier New, bold and underlined.
  QFont f = reportFont();
  f.setBold(true);
  f.setUnderline(true);
  ui_->richEdit->setFont(f);
  // The document default covers text typed or inserted without its own format; each line's format
  // in showReport overrides weight and underline.
  ui_->richEdit->document()->setDefaultFont(f);
  connect(ui_->printButton, &QPushButton::clicked, this, &ComparisonReportWindow::print);
  // The lambdas discard the values that save and showPictures return.
  connect(ui_->saveButton, &QPushButton::clicked, this, [this] { save(); });
  connect(ui_->picturesButton, &QPushButton::clicked, this, [this] { showPictures(); });
  connect(ui_->helpLabel, &ClickLabel::clicked, this,
          [this] { emit helpRequested(QStringLiteral("Comparison.rtf")); });
  // The window stays hidden until showReport.
  hide();
}

ComparisonReportWindow::~ComparisonReportWindow() = default;

QTextEdit* ComparisonReportWindow::richEdit() const { return ui_->richEdit; }

void ComparisonReportWindow::showReport(const ComparisonOutcome& outcome) {
  // This copy is what later save and showPictures calls read.
  outcome_ = outcome;
  QTextDocument* doc = ui_->richEdit->document();
  doc->clear();
  QTextCursor cursor(doc);
  bool first = true;
  // Each line becomes one block. insertBlock runs only between lines, so the first line reuses the
  // block that clear() leaves and no empty block trails. For example, three lines give two
  // insertBlock calls and three blocks.
  for (const ReportLine& line : outcome_.report.lines) {
    QTextCharFormat format;
    format.setFont(reportFont());
    format.setFontWeight(line.bold ? QFont::Bold : QFont::Normal);
    format.setFontUnderline(line.underline);
    if (!first) cursor.insertBlock();
    first = false;
    cursor.setCharFormat(format);
    cursor.insertText(QString::fromStdString(line.text), format);
  }
  // Puts the caret and scroll position back at the top after the text is filled.
  ui_->richEdit->moveCursor(QTextCursor::Start);
  show();
  raise();
  activateWindow();
}

void ComparisonReportWindow::print() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  // A cancelled dialog prints nothing.
  if (dialog.exec() == QDialog::Accepted) printReport(printer);
}

void ComparisonReportWindow::printReport(QPrinter& printer) {
  printer.setDocName(QString::fromLatin1(kPrintDocumentTitle));
  ui_->richEdit->document()->print(&printer);
}

ReportSave ComparisonReportWindow::save() {
  const ReportSave saved =
      saveComparisonReport(outcome_.report, outputFolder_ ? outputFolder_() : std::filesystem::path());
  // The outcome's message is shown whether or not the save succeeded.
  messages_.show(saved.message);
  return saved;
}

PictureDialog* ComparisonReportWindow::showPictures() {
  const ComparisonPicture picture = comparisonPicture(outcome_);
  // With no rows, nothing is drawn: a message is shown and nullptr is returned, so callers must
  // check the result.
  if (picture.rows.empty()) {
    messages_.show(
        "There is no comparison table to draw: run \"Generative X CBP\" or \"ADG x SNN x FP\" first");
    return nullptr;
  }
  PictureDialog* pictures = makeComparisonPictures(picture, this);
  pictures->setObjectName(QStringLiteral("comparisonPictures"));
  // The dialog deletes itself when closed, so the returned pointer is valid only while it is open.
  // Each click builds a new dialog.
  pictures->setAttribute(Qt::WA_DeleteOnClose);
  // Makes the dialog a separate top-level window even though this window is its parent.
  pictures->setWindowFlag(Qt::Window);
  pictures->show();
  return pictures;
}

}  // namespace quorvel
