// quorvel-gui: the desktop workbench.
//
// Start options (for demonstrations and screenshots; not shown in --help):
//   --load DOMAIN PROBLEM  load a domain file and a problem file at start
//   --screenshot FILE      after start-up, save a picture of the main window and quit
//   --open PANEL           show the panel of that name before the picture is taken
//   --show-help FILE       open a help file; the picture is then of the help window
//   --run                  open the planning panel and run the loaded problem; with
//                          --screenshot the picture is taken while the result is shown,
//                          and every message box is closed by the program (No to questions)
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <cstdio>

#include "command_runner.h"
#include "gui_ports.h"
#include "help_window.h"
#include "main_form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvel"));
  QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION " (" QUORVEL_GIT_REVISION ")"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Quorvel: a workbench for case-based planning over PDDL."));
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption load(QStringLiteral("load"));
  load.setFlags(QCommandLineOption::HiddenFromHelp);
  QCommandLineOption screenshot(QStringLiteral("screenshot"), QString(), QStringLiteral("FILE"));
  screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
  QCommandLineOption open(QStringLiteral("open"), QString(), QStringLiteral("PANEL"));
  open.setFlags(QCommandLineOption::HiddenFromHelp);
  QCommandLineOption showHelp(QStringLiteral("show-help"), QString(), QStringLiteral("FILE"));
  showHelp.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(showHelp);
  parser.addOption(load);
  parser.addOption(screenshot);
  parser.addOption(open);
  QCommandLineOption run(QStringLiteral("run"));
  run.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(run);
  parser.process(app);

  quorvel::QtMessages messages;
  quorvel::TMainForm form(messages);
  if (parser.isSet(load)) {
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2) {
      std::fprintf(stderr, "--load needs a domain file and a problem file\n");
      return 2;
    }
    if (!form.loadFiles(files[0].toStdString(), files[1].toStdString())) {
      std::fprintf(stderr, "the files could not be loaded\n");
      return 31;
    }
  }
  form.show();
  form.activateWindow();

  if (parser.isSet(run)) {
    const QString file = parser.value(screenshot);
    QTimer::singleShot(300, &form, [&form, file] {
      form.refreshOnActivation();
      form.commandRunner()->waitUntilIdle();
      form.openPlanningPanel();
      bool saved = false;
      // Message boxes are answered from here: the result is pictured with the
      // window behind it, questions are answered No, the rest is closed.
      QTimer answer;
      answer.setInterval(100);
      QObject::connect(&answer, &QTimer::timeout, &form, [&form, &saved, file] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        if (!file.isEmpty() && !saved && box->text().contains(QStringLiteral("SOLUTION:"))) {
          QPixmap picture = form.grab();
          QPainter painter(&picture);
          // Without a window manager the box has no frame of its own: draw one.
          const QRect where(box->frameGeometry().topLeft() - form.geometry().topLeft(), box->size());
          painter.fillRect(where.translated(5, 5), QColor(0, 0, 0, 70));
          painter.drawPixmap(where.topLeft(), box->grab());
          painter.setPen(QColor(44, 74, 120));
          painter.drawRect(where.adjusted(0, 0, -1, -1));
          painter.end();
          saved = picture.save(file);
          if (!saved) std::fprintf(stderr, "could not save %s\n", qPrintable(file));
        }
        if (file.isEmpty()) return;  // without a picture to take, the user answers
        box->done(box->standardButtons().testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok);
      });
      answer.start();
      form.planningPanel()->run();
      form.commandRunner()->waitUntilIdle(24 * 3600 * 1000);
      answer.stop();
      if (file.isEmpty()) return;
      QApplication::exit(saved ? 0 : 1);
    });
  } else if (parser.isSet(screenshot)) {
    const QString file = parser.value(screenshot);
    const QString panel = parser.value(open);
    const QString helpFile = parser.value(showHelp);
    QTimer::singleShot(300, &form, [&form, file, panel, helpFile] {
      // The refresh a window manager's activation would run.
      form.refreshOnActivation();
      form.commandRunner()->waitUntilIdle();
      if (!panel.isEmpty()) {
        if (QWidget* w = form.findChild<QWidget*>(panel)) {
          w->show();
          w->raise();
        }
      }
      QWidget* target = &form;
      if (!helpFile.isEmpty()) {
        if (!form.showHelp(helpFile)) {
          QApplication::exit(1);
          return;
        }
        target = form.helpWindow();
      }
      QTimer::singleShot(300, &form, [target, file] {
        const bool saved = target->grab().save(file);
        if (!saved) std::fprintf(stderr, "could not save %s\n", qPrintable(file));
        QApplication::exit(saved ? 0 : 1);
      });
    });
  }
  return QApplication::exec();
}
