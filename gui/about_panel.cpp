/*
 * Builds the About panel from its designer form: an enlarged, bold, dark-blue program name and a
 * line of version text.
 */
#include "about_panel.h"

#include "form_style.h"
#include "ports/version.h"
#include "ui_about_panel.h"

namespace quorvel {

AboutPanel::AboutPanel(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::AboutPanel>()) {
  ui_->setupUi(this);
  scaleFont(ui_->nameLabel, 3, true);
  setTextColour(ui_->nameLabel, QColor(22, 64, 122));
  // The text reads "Version V (R)", with V from programVersion() and R from gitRevision(), both
  // read as Latin-1.
  ui_->versionLabel->setText(
      QStringLiteral("Version %1 (%2)")
          .arg(QString::fromLatin1(programVersion()), QString::fromLatin1(gitRevision())));
}

AboutPanel::~AboutPanel() = default;

}  // namespace quorvel
