#pragma once
// One command-line run: the workspace with its ports, the question policy, the
// one path that loads a domain and a problem and preprocesses them as the dialogs
// and the main window do, and the one exception policy of every subcommand.
//
// A Session owns its ports and the workspace that refers to them, so it is made
// once (on the heap: the ports must not move) and lives for the whole subcommand.
// Ctrl-C requests the session's cancellation token: the running command stops at
// its next poll and the subcommand ends with ExitCode::Cancelled (exit code 130,
// whichever step noticed it); files are only ever replaced once completely written,
// so nothing is left half-written.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cli/cli_ports.h"
#include "cli/progress_bar.h"
#include "shell/preprocess.h"
#include "shell/workspace.h"

namespace quorvel::cli {

enum class ExitCode : int {
  Done = 0,        // for plan: a plan was found and checked
  Usage = 2,       // wrong usage
  NoPlan = 12,     // no plan found
  Refused = 31,    // an input was refused (missing, not accepted, beyond a capacity)
  Internal = 32,   // internal error
  Cancelled = 130  // stopped by Ctrl-C
};

// Subcommands set this to the outcome they end with (runGuarded does).
extern ExitCode exitCode;

// The process's exit code for the outcome a subcommand ended with: the outcome's own
// value, except that a run whose session Ctrl-C cancelled exits with Cancelled also
// when the step that noticed it reported itself refused (a step cut short is one
// that did not complete).
int exitStatus(ExitCode outcome);

// How the command line answers the questions the windows ask: "Do you want to
// continue ?" and the like are answered Yes unless strict; the answer is written
// after the question.
struct QuestionPolicy {
  bool strict = false;
};

struct LoadFigures {
  std::int64_t preprocessMs = 0;  // read on the day's clock, as the run reports it
  PreprocessTimings timings;      // steady clock, for benchmarks
};

class Session {
 public:
  explicit Session(QuestionPolicy policy = {});
  ~Session();
  // Hands the workspace's tables (domain, problem, grounding, case base, results) over
  // to the end of the process, which frees them at once: freeing them piece by piece
  // costs more than the rest of a small run's exit. For the end of a command only.
  void leaveTablesToExit();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  StderrMessages messages;
  StderrTrace trace;
  ProgressBar progress{std::cerr, ProgressBar::stderrIsTerminal()};
  SystemClock clock;
  MersenneRandom random;
  CancelToken cancel;
  Workspace ws;

  // Loads the domain and the problem and preprocesses them. False (with a line on
  // stderr saying which input) when one was refused.
  bool loadAndPreprocess(const std::string& domainFile, const std::string& problemFile,
                         LoadFigures* figures = nullptr);

  // Loads a case base as the load dialog does: the preview (its question answered by
  // the policy), then Load. False (with a line on stderr) when it was refused or
  // cancelled; extensible tells whether the file carries its cases' problems.
  // casesOnly: only the cases and the footprint section (a planning run's need).
  bool loadCaseBase(const std::string& file, bool* extensible = nullptr, bool casesOnly = false);
};

std::unique_ptr<Session> makeSession(QuestionPolicy policy = {});

// The outcome of a step that did not complete: Cancelled, with "Cancelled: nothing was
// written" on stderr, when Ctrl-C stopped it; otherwise Refused (its message is out).
ExitCode stopped(const Session& s);

// Runs a subcommand's body under the common policy: its exit code, or Internal with
// "internal error: ..." on stderr for anything thrown.
void runGuarded(const std::function<ExitCode()>& body);

}  // namespace quorvel::cli
