/*
 * Builds the help window as a separate top-level window, hidden at start, whose view is filled
 * from an RTF file only when showFile reads that file.
 */
#include "help_window.h"

#include "form_style.h"
#include "ports/messages.h"
#include "rtf_document.h"
#include "shell/rtf_reader.h"
#include "ui_help_window.h"

namespace quorvel {

std::filesystem::path helpFilePath(const std::filesystem::path& programFolder, const std::string& name) {
  return programFolder / "HELP" / name;
}

HelpWindow::HelpWindow(Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::THW>()), messages_(messages) {
  ui_->setupUi(this);
  scaleFont(ui_->titleLabel, 1.5, true);
  ui_->helpView->document()->setDocumentMargin(18);
  hide();
}

HelpWindow::~HelpWindow() = default;

QTextEdit* HelpWindow::view() const { return ui_->helpView; }

// A failed read goes to the message port and leaves the shown text and window state as they were;
// on success the cursor moves to the top so each file opens at its start.
bool HelpWindow::showFile(const std::filesystem::path& path) {
  const RtfResult r = readRtfFile(path);
  if (!r.ok) {
    messages_.show(r.error);
    return false;
  }
  fillTextDocument(r.document, *ui_->helpView->document());
  ui_->helpView->moveCursor(QTextCursor::Start);
  show();
  raise();
  activateWindow();
  return true;
}

}  // namespace quorvel
