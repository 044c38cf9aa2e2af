/*
 * Holds what the load dialogs share plus helpers for their forms. setUpFileChoice must run after
 * the form is set up: it places the file browser, applies the mask and routes each file the
 * browser reports to the dialog's chooseFile, and browser() and pointAtWorkingDir need the browser
 * it builds.
 */
#include "load_file_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "file_browser.h"
#include "form_style.h"
#include "shell/status_panel.h"
#include "shell/working_dirs.h"
#include "shell/workspace.h"

namespace quorvel {

std::vector<std::string> memoLines(const QPlainTextEdit* memo) {
  std::vector<std::string> lines;
  const QString text = memo->toPlainText();
  // An empty memo gives no lines rather than one empty line; "a\nb\n" gives "a" and "b", while
  // "a\n\nb" gives three lines with an empty middle one.
  if (text.isEmpty()) return lines;
  QStringList parts = text.split(QLatin1Char('\n'));
  if (!parts.isEmpty() && parts.back().isEmpty()) parts.removeLast();
  lines.reserve(static_cast<std::size_t>(parts.size()));
  for (const QString& p : parts) lines.push_back(p.toStdString());
  return lines;
}

QLabel* dialogHeading(const QString& title, QWidget* parent) {
  auto* heading = new QLabel(title, parent);
  heading->setObjectName(QStringLiteral("Title"));
  QFont f = heading->font();
  f.setPointSizeF(f.pointSizeF() * 1.5);
  f.setBold(true);
  heading->setFont(f);
  heading->setStyleSheet(QStringLiteral("color: #16407a; padding: 2px 0 6px 0;"));
  return heading;
}

FileBrowser* placeBrowser(QWidget* placeholder, const std::filesystem::path& programFolder) {
  auto* l = new QVBoxLayout(placeholder);
  l->setContentsMargins(0, 0, 0, 0);
  // The layout and browser are children of the placeholder, so Qt deletes them with it.
  auto* browser = new FileBrowser(programFolder, true, placeholder);
  l->addWidget(browser);
  return browser;
}

LoadFileDialog::LoadFileDialog(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent)
    : QDialog(parent), ws_(ws), programFolder_(programFolder) {}

void LoadFileDialog::setUpFileChoice(const FileChoiceControls& controls) {
  scaleFont(controls.title, 1.5, true);
  browser_ = placeBrowser(controls.browserPlaceholder, programFolder_);
  QLineEdit* mask = controls.maskEdit;
  connect(controls.changeButton, &QPushButton::clicked, this,
          [this, mask] { browser_->setMask(mask->text()); });
  connect(browser_, &FileBrowser::fileChosen, this,
          [this](const QString& path) { chooseFile(std::filesystem::path(path.toStdString())); });
  connect(controls.cancelButton, &QPushButton::clicked, this, &QDialog::close);
  browser_->setMask(mask->text());
}

void LoadFileDialog::pointAtWorkingDir(const char* kind) {
  // The folder is resolved from the program folder, the kind, the caption of the status panel's
  // domain row and the browser's current folder.
  browser_->setFolder(
      resolveWorkingDir(programFolder_, kind, statusPanel(ws_).domainRow.caption, browser_->folder()).folder);
}

void LoadFileDialog::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  // Runs after the base handler; a dialog with no parent hands the activation to nothing.
  if (parentWidget()) parentWidget()->activateWindow();
}

}  // namespace quorvel
