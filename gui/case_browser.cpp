/*
 * Lets the user step through cases one number at a time, either from the workspace's case base or,
 * with "old" ticked, from the lines read out of a chosen case-base file. activate decides where to
 * start: with cases in the workspace it hides the file panel and sets the range to 1..CaseCount;
 * otherwise it shows the file panel with OK disabled until chooseFile stores a file. ok reads that
 * file, at once or on the runner, and showBrowsedLines then sets the range to the number of lines
 * read. first_, last_ and shown_ are shared by showNumber, plus, minus and the number edit, and
 * shown_ is the base that plus and minus step from.
 */
#include "case_browser.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <algorithm>

#include "command_runner.h"
#include "file_browser.h"
#include "form_style.h"
#include "load_domain.h"
#include "shell/casebase_commands.h"
#include "shell/status_panel.h"
#include "shell/working_dirs.h"
#include "shell/workspace.h"
#include "ui_case_browser.h"

namespace quorvel {

CaseBaseInvestigationWindow::CaseBaseInvestigationWindow(Workspace& ws,
                                                         const std::filesystem::path& programFolder,
                                                         QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::Tvercases>()), ws_(ws) {
  ui_->setupUi(this);
  scaleFont(ui_->filePanelTitle, 1.3, true);
  browser_ = placeBrowser(ui_->browserPlaceholder, programFolder);
  browser_->setMask(QStringLiteral("*.ccb"));
  // The starting folder comes from the program folder, the "casebases" name, the domain row's
  // caption and the browser's current folder; only the folder member of the result is used.
  browser_->setFolder(
      resolveWorkingDir(programFolder, "casebases", statusPanel(ws_).domainRow.caption, browser_->folder())
          .folder);
  // Digits only: a number typed in is a case number.
  ui_->numberEdit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), ui_->numberEdit));

  connect(browser_, &FileBrowser::fileChosen, this,
          [this](const QString& path) { chooseFile(std::filesystem::path(path.toStdString())); });
  connect(ui_->okButton, &QPushButton::clicked, this, &CaseBaseInvestigationWindow::ok);
  connect(ui_->plusButton, &QPushButton::clicked, this, &CaseBaseInvestigationWindow::plus);
  connect(ui_->minusButton, &QPushButton::clicked, this, &CaseBaseInvestigationWindow::minus);
  connect(ui_->detailsButton, &QPushButton::clicked, this, &CaseBaseInvestigationWindow::seeActionDetails);
  connect(ui_->closeButton, &QPushButton::clicked, this, &QDialog::close);
  connect(ui_->numberEdit, &QLineEdit::textEdited, this, &CaseBaseInvestigationWindow::onNumberEdited);
  // Ticking or unticking "old" redraws the number in the edit from the other source; with an empty
  // edit toInt fails and nothing is redrawn.
  connect(ui_->oldCheck, &QCheckBox::toggled, this, [this] {
    bool okNumber = false;
    const int n = ui_->numberEdit->text().toInt(&okNumber);
    if (okNumber) showNumber(n);
  });
}

CaseBaseInvestigationWindow::~CaseBaseInvestigationWindow() = default;

void CaseBaseInvestigationWindow::activate() {
  // Cases already in the workspace are browsed directly, from case 1.
  if (ws_.caseBase.CaseCount > 0) {
    ui_->filePanel->hide();
    first_ = 1;
    last_ = ws_.caseBase.CaseCount;
    showNumber(1);
    showRange();
  } else {
    ui_->filePanel->show();
    // OK stays disabled until chooseFile has stored a file.
    ui_->okButton->setEnabled(false);
    browser_->refresh();
  }
}

void CaseBaseInvestigationWindow::chooseFile(const std::filesystem::path& file) {
  file_ = file;
  ui_->okButton->setEnabled(true);
}

void CaseBaseInvestigationWindow::ok() {
  // No file chosen yet: nothing is read.
  if (file_.empty()) return;
  if (!runner_) {
    // Without a runner the file is read on the calling thread before ok returns.
    if (browseCaseBaseFile(ws_, file_)) showBrowsedLines();
    return;
  }
  // The file may be large: it is read on the runner, and the window shows it when read.
  runner_->startFor<bool>(
      tr("Reading the case base"),
      [this, file = file_](const CancelToken&) { return browseCaseBaseFile(ws_, file); },
      [this](bool read, bool) {
        // A failed read leaves the range and the memos as they were.
        if (read) showBrowsedLines();
      },
      false);
}

void CaseBaseInvestigationWindow::showBrowsedLines() {
  last_ = static_cast<int>(ws_.caseBase.browsedLines.size());
  // An empty file gives the range 0..0, and case 0 is shown.
  first_ = last_ == 0 ? 0 : 1;
  ui_->filePanel->hide();
  showNumber(first_);
  showRange();
}

void CaseBaseInvestigationWindow::showRange() {
  ui_->firstLabel->setText(QString::number(first_));
  ui_->lastLabel->setText(QString::number(last_));
}

void CaseBaseInvestigationWindow::showNumber(int n) {
  // In "old" mode only the wi, plan and wf memos are filled, and widMemo keeps its previous text;
  // when no view comes back, all memos keep their text, but shown_ and the edit still take n.
  if (ui_->oldCheck->isChecked()) {
    if (const std::optional<CaseView> v = fileCase(ws_.caseBase.browsedLines, n)) {
      setMemoLines(ui_->wiMemo, v->wi);
      setMemoLines(ui_->planMemo, v->plan);
      setMemoLines(ui_->wfMemo, v->wf);
    }
  } else if (const std::optional<CaseView> v = workspaceCase(ws_, n)) {
    setMemoLines(ui_->wiMemo, v->wi);
    setMemoLines(ui_->widMemo, v->wid);
    setMemoLines(ui_->planMemo, v->plan);
    setMemoLines(ui_->wfMemo, v->wf);
  }
  shown_ = n;
  // The edit's signals are blocked while the shown number is written back into it.
  const QSignalBlocker block(ui_->numberEdit);
  ui_->numberEdit->setText(QString::number(n));
}

// Clamped at last_: with shown_ 5 and last_ 5, case 5 is shown again.
void CaseBaseInvestigationWindow::plus() { showNumber(std::min(shown_ + 1, last_)); }

// Clamped at first_, so minus never goes below the start of the range.
void CaseBaseInvestigationWindow::minus() { showNumber(std::max(shown_ - 1, first_)); }

void CaseBaseInvestigationWindow::onNumberEdited(const QString& text) {
  if (text.isEmpty()) return;
  // Digits only, but possibly more of them than an int holds: that is beyond the last.
  bool fits = false;
  const long long typed = text.toLongLong(&fits);
  // With last_ 12, "7" shows 7, "40" shows 12, and a number too long for a long long fails to
  // convert and also shows 12; "0" is raised to 1 below.
  const int n = fits && typed <= last_ ? static_cast<int>(typed) : last_;
  showNumber(std::max(n, 1));
}

void CaseBaseInvestigationWindow::seeActionDetails() {
  bool okNumber = false;
  // The number is taken from the edit's text, not from shown_.
  const int n = ui_->numberEdit->text().toInt(&okNumber);
  if (!okNumber) return;
  for (const std::string& text : actionDetails(ws_, n)) ws_.ports.messages.show(text);
}

void CaseBaseInvestigationWindow::hideEvent(QHideEvent* e) {
  // The base class handles the hide first, and only then is the parent activated.
  QDialog::hideEvent(e);
  if (parentWidget()) parentWidget()->activateWindow();
}

}  // namespace quorvel
