/*
 * Runs one command-line subcommand around a Session, which owns the ports, a cancellation token
 * and the workspace built on those ports. The constructor points the SIGINT handler at the
 * session's token, and the destructor records whether it was cancelled. exitStatus reads that
 * record to turn a Refused outcome into Cancelled. Load steps run in a fixed order: stage, commit,
 * check that the item loaded, then move on. runGuarded stores each subcommand's outcome in
 * exitCode and turns any std::exception into Internal.
 */
#include "cli/session.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <new>

#include "shell/casebase_commands.h"
#include "shell/load_commands.h"

namespace quorvel::cli {

ExitCode exitCode = ExitCode::Done;

namespace {

// The session Ctrl-C stops. A lock-free atomic store is safe in a signal handler.
CancelToken* interruptToken = nullptr;

// Whether a session of this run was cancelled: the run then exits with Cancelled.
bool sessionCancelled = false;

// Re-installing SIG_DFL after the first request means a second SIGINT gets the default action,
// which ends the process.
extern "C" void onInterrupt(int) {
  if (interruptToken != nullptr) interruptToken->request();
  // A second Ctrl-C ends the program at once.
  std::signal(SIGINT, SIG_DFL);
}

}  // namespace

// The workspace's Ports refer to the member ports, which are declared before ws and so already
// exist here. The most recent Session takes over the interrupt pointer.
Session::Session(QuestionPolicy policy)
    : random(static_cast<std::uint64_t>(SystemClock().msOfDay())),
      ws(Ports{messages, trace, progress, clock, random}) {
  messages.strict = policy.strict;
  progress.setCancelToken(&cancel);
  interruptToken = &cancel;
  std::signal(SIGINT, onInterrupt);
}

// The cancellation is saved before the token goes away, so exitStatus can still see it. The
// pointer is cleared only if it still points at this session, so a newer session's token is left
// alone.
Session::~Session() {
  if (cancel.requested()) sessionCancelled = true;
  std::signal(SIGINT, SIG_DFL);
  if (interruptToken == &cancel) interruptToken = nullptr;
}

// Each call heap-allocates one node that holds the five moved-out tables and links to the node
// before it. The static pointer keeps the whole chain reachable and nothing frees it. The
// workspace keeps only moved-from tables.
void Session::leaveTablesToExit() {
  struct Tables {
    DomainSlot domain;
    ProblemSlot problem;
    GroundingSlot grounding;
    CaseBaseSlot caseBase;
    ResultsSlot results;
    const Tables* previous;
  };
  // Held from static storage, so that leak checkers count them as in use.
  static const Tables* kept = nullptr;
  kept = new Tables{std::move(ws.domain),   std::move(ws.problem), std::move(ws.grounding),
                    std::move(ws.caseBase), std::move(ws.results), kept};
}

std::unique_ptr<Session> makeSession(QuestionPolicy policy) { return std::make_unique<Session>(policy); }

bool Session::loadAndPreprocess(const std::string& domainFile, const std::string& problemFile,
                                LoadFigures* figures) {
  StagedDomain domain = chooseDomainFile(ws, domainFile);
  if (!domain.loadEnabled) {
    // The refusal is printed only when no message has been shown yet, so it is not repeated after
    // one that was.
    if (!domain.refusal.empty() && messages.shownCount == 0) messages.show(domain.refusal);
    std::cerr << "The domain file was not accepted: " << domainFile << '\n';
    return false;
  }
  commitDomain(ws, domain, domain.nameEdit, domain.constantLines);
  if (!ws.domain.loaded()) {
    std::cerr << "The domain was not loaded: " << domainFile << '\n';
    return false;
  }
  StagedProblem problem = chooseProblemFile(ws, problemFile);
  if (!problem.accepted) {
    std::cerr << "The problem file was not accepted: " << problemFile << '\n';
    return false;
  }
  commitProblem(ws, problem, problem.initLines, problem.goalLines);
  if (!ws.problem.loaded()) {
    std::cerr << "The problem was not loaded: " << problemFile << '\n';
    return false;
  }
  runObjectPropagation(ws);
  // The first reading of the day's clock loads the time zone; take it here so that
  // the reported time covers the preprocessing only.
  std::int64_t t0 = ws.ports.clock.msOfDay();
  t0 = ws.ports.clock.msOfDay();
  PreprocessTimings timings;
  bool ok = runPreprocessing(ws, &timings);
  // The figures are filled in even when preprocessing then fails.
  if (figures) {
    figures->preprocessMs = elapsedOfDay(t0, ws.ports.clock.msOfDay());
    figures->timings = timings;
  }
  if (!ok || !ws.problem.loaded()) {
    std::cerr << "The problem could not be preprocessed: " << problemFile << '\n';
    return false;
  }
  return true;
}

bool Session::loadCaseBase(const std::string& file, bool* extensible, bool casesOnly) {
  const CaseBasePreview preview = previewCaseBase(ws, file);
  if (!preview.loadEnabled) {
    // When cancelled, this stays silent and stopped() prints the cancellation line.
    if (!cancel.requested()) std::cerr << "The case base was not accepted: " << file << '\n';
    return false;
  }
  CaseBaseLoadResult loaded = computeCaseBaseLoad(ws, file, nullptr, casesOnly);
  if (extensible) *extensible = loaded.extensible;
  // Checking the token before applying means a cancelled load never changes the workspace case
  // base.
  if (loaded.status == LoadStatus::Cancelled || cancel.requested()) return false;
  if (!applyCaseBaseLoad(ws, file, std::move(loaded))) {
    std::cerr << "The case base could not be loaded: " << file << '\n';
    return false;
  }
  return true;
}

ExitCode stopped(const Session& s) {
  if (!s.cancel.requested()) return ExitCode::Refused;
  std::cerr << "Cancelled: nothing was written\n";
  return ExitCode::Cancelled;
}

// sessionCancelled is set only in a Session's destructor, so the session must be destroyed before
// this call. Example: Refused (31) from a cancelled run returns 130.
int exitStatus(ExitCode outcome) {
  if (outcome == ExitCode::Refused && sessionCancelled) outcome = ExitCode::Cancelled;
  return static_cast<int>(outcome);
}

void runGuarded(const std::function<ExitCode()>& body) {
  try {
    exitCode = body();
  } catch (const std::bad_alloc&) {
    std::cerr << "internal error: out of memory\n";
    exitCode = ExitCode::Internal;
  } catch (const std::exception& e) {
    std::cerr << "internal error: " << e.what() << '\n';
    exitCode = ExitCode::Internal;
  }
}

}  // namespace quorvel::cli
