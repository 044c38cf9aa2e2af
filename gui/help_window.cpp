#include "help_window.h"

#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include "load_domain.h"
#include "ports/messages.h"
#include "rtf_document.h"
#include "shell/rtf_reader.h"

namespace quorvel {

std::filesystem::path helpFilePath(const std::filesystem::path& programFolder, const std::string& name) {
  return programFolder / "HELP" / name;
}

THW::THW(Messages& messages, QWidget* parent) : QWidget(parent, Qt::Window), messages_(messages) {
  setObjectName(QStringLiteral("THW"));
  setWindowTitle(QStringLiteral("Help Window"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 8);
  layout->addWidget(dialogHeading(QStringLiteral("Help Files"), this));
  view_ = new QTextEdit(this);
  view_->setObjectName(QStringLiteral("RichEdit1"));
  view_->setReadOnly(true);
  view_->document()->setDocumentMargin(18);
  layout->addWidget(view_);
  resize(640, 720);
  hide();
}

bool THW::showFile(const std::filesystem::path& path) {
  const RtfResult r = readRtfFile(path);
  if (!r.ok) {
    messages_.show(r.error);
    return false;
  }
  fillTextDocument(r.document, *view_->document());
  view_->moveCursor(QTextCursor::Start);
  show();
  raise();
  activateWindow();
  return true;
}

}  // namespace quorvel
