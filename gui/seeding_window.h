#pragma once
// The seeding window (objectName "TIndicCB", "Seeding Process"), a borderless window: the cases
// created with their gauge (Gauge1, with the red footprint marker Shape1), the
// competence line, the reduction block (Gauge3, Gauge4), the generation step (Label1,
// Gauge2) and the report (Memo1). It runs the seeding command on the command runner:
// the command reports every change of the window's fields from its thread, and the
// window shows the newest through the window channel. Cancel stops the command at its next step and asks
// whether the cases created so far are kept; "close" makes the seeded case base the
// workspace's unsaved "Seeded (No Name)".
#include <QFrame>
#include <memory>

#include "shell/seeding_commands.h"
#include "window_channel.h"

class QPushButton;

namespace Ui {
class TIndicCB;
}

namespace quorvel {

class CommandRunner;
class Workspace;

class SeedingProgressWindow final : public QFrame {
  Q_OBJECT
 public:
  SeedingProgressWindow(Workspace& ws, QWidget* parent = nullptr);
  ~SeedingProgressWindow() override;

  // Without a runner the command runs at once on the calling thread.
  void setRunner(CommandRunner* runner);
  // Shows the window and starts seeding with the workspace's setup (the caller has
  // checked that the setup can seed). False when the command could not start.
  bool start();
  bool running() const { return running_; }
  // Paints the window's fields.
  void showWindow(const SeedingWindow& w);
  QPushButton* closeButton() const;
  QPushButton* cancelButton() const;
  // Where the footprint marker stands on Gauge1, in pixels from its left edge.
  int markerPosition() const;

 signals:
  // "close": the case-base row changed.
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* e) override;

 private:
  void finish(SeedingOutcome outcome);
  void placeMarker();
  void closeWindow();

  std::unique_ptr<Ui::TIndicCB> ui_;
  Workspace& ws_;
  CommandRunner* runner_ = nullptr;
  QFrame* shape1_;
  int markerPercent_ = 0;
  bool running_ = false;
  // The window's state as the command reports it, newest first (see setRunner).
  WindowChannel::Lane* lane_ = nullptr;
};

}  // namespace quorvel
