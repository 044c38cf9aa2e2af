#pragma once
// The saves of the save panel (Panel18): a solution, a predicate relation or the
// case base, each written on the command runner so that a large file does not stop
// the window. The panel's data go into the workspace's save panel before the save
// starts; an overwrite question is asked through the workspace's messages while the
// save waits; a save that fails leaves the workspace's case base and relation as
// they were and the panel open.
#include <QObject>

#include "shell/save_panel.h"

namespace quorvel {

class CommandRunner;
class FileSavePanel;
class PanelFrame;
class Workspace;

class SaveController final : public QObject {
  Q_OBJECT
 public:
  SaveController(Workspace& ws, PanelFrame* frame, FileSavePanel* panel, QObject* parent);

  void setRunner(CommandRunner* runner) { runner_ = runner; }
  // "Save" of the relation or case-base row: the panel opened for that mode.
  void openFor(SaveMode mode);
  // Shows what the workspace's save panel holds.
  void showPanel();
  // "OK": saves what the panel says. Refused while another command runs.
  void save();

 signals:
  // A relation was saved: it is now the loaded one.
  void relationSaved();
  // A save ended (written, declined or refused): the status rows may have changed.
  void saveEnded();

 private:
  void finishSave(bool relationWritten);

  Workspace& ws_;
  PanelFrame* frame_;
  FileSavePanel* panel_;
  CommandRunner* runner_ = nullptr;
};

}  // namespace quorvel
