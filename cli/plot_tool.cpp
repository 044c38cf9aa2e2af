/*
 * Draws pictures by running the external plot tool as a child process: the picture kind and output
 * file go as arguments, and the data goes as text on its stdin through a pipe. Each plot function
 * builds its arguments and input text, calls runPlotTool, and on failure writes the reason on
 * stderr. runPlotTool spawns the tool, writes the input, closes the pipe so the tool sees end of
 * input, waits for it, and counts only a zero exit status as success.
 */
#include "cli/plot_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "casebase/competence_picture.h"
#include "experiments/comparison_picture.h"
#include "shell/plan_profile.h"
#include "shell/search_trace_text.h"

extern char** environ;

namespace quorvel::cli {

namespace {

constexpr const char* kTool = "quorvel-plot";

// Beside the running program, where the build and an installation put it; else the
// bare name, looked up on PATH.
std::string toolPath() {
  std::error_code ec;
  // Reading /proc/self/exe works only where procfs exists; on failure ec is set and the bare name
  // is used.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path beside = self.parent_path() / kTool;
    if (std::filesystem::exists(beside, ec)) return beside.string();
  }
  // A name without a slash lets posix_spawnp search PATH.
  return kTool;
}

bool writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    // A write interrupted by a signal is retried; any other error, or zero bytes written, gives
    // false.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Joins the values with commas, for example {3,2,0} gives "3,2,0"; an empty vector gives an empty
// string.
std::string joinedNumbers(const std::vector<int>& values) {
  std::string text;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k > 0) text += ',';
    text += std::to_string(values[k]);
  }
  return text;
}

}  // namespace

bool runPlotTool(const std::vector<std::string>& args, const std::string& input, std::string& error) {
  const std::string tool = toolPath();
  std::vector<std::string> argv{tool};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);

  int fds[2];
  // Close-on-exec keeps the write end out of the child, which would otherwise hold its own stdin
  // open and never see end of input; the dup2 onto stdin makes a copy without that flag.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error = "no pipe to " + std::string(kTool);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, tool.c_str(), &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[0]);
  if (spawned != 0) {
    ::close(fds[1]);
    error = std::string(kTool) +
            " was not found beside quorvel or on PATH: it is built with the workbench (Qt 6 with Qt Charts)";
    return false;
  }
  // A tool that stops reading early must not end this program.
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // With SIGPIPE ignored, writing to a tool that already exited fails with EPIPE instead of
  // killing this process; the exit status then decides the result.
  sigaction(SIGPIPE, &ignore, &before);
  writeAll(fds[1], input);
  ::close(fds[1]);
  sigaction(SIGPIPE, &before, nullptr);

  int status = 0;
  // waitpid is retried when a signal interrupts it.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = std::string(kTool) + " could not be waited for";
      return false;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  // A tool ended by a signal has no exit code, so none is appended.
  error = std::string(kTool) + " did not draw the picture" +
          (WIFEXITED(status) ? " (exit code " + std::to_string(WEXITSTATUS(status)) + ")" : std::string());
  return false;
}

bool plotCaseBase(const Workspace& ws, const std::string& file) {
  const CaseBase* cb = ws.caseBase.base.get();
  if (cb == nullptr || !cb->extensible()) {
    std::cerr
        << "The case base has no competence data (it is not extensible), so --plot has nothing to draw\n";
    return false;
  }
  std::string error;
  if (runPlotTool({"competence", "-o", file}, competencePictureText(competencePicture(*cb)), error))
    return true;
  std::cerr << error << ": " << file << " was not written\n";
  return false;
}

bool plotPlanProfile(const Workspace& ws, const std::string& file) {
  const PlanProfile profile = lastRunProfile(ws);
  // The profile travels in the arguments, so the tool's stdin gets empty input.
  std::vector<std::string> args{"profile", "-o", file, "--before", joinedNumbers(profile.before)};
  // --after is passed only when the last run has an after-SQUIRE profile.
  if (!profile.after.empty()) {
    args.push_back("--after");
    args.push_back(joinedNumbers(profile.after));
  }
  std::string error;
  if (runPlotTool(args, {}, error)) return true;
  std::cerr << error << ": " << file << " was not written\n";
  return false;
}

bool plotComparison(const ComparisonOutcome& outcome, const std::string& file) {
  std::string error;
  if (runPlotTool({"comparison", "-o", file}, comparisonPictureText(comparisonPicture(outcome)), error))
    return true;
  std::cerr << error << ": " << file << " was not written\n";
  return false;
}

bool plotSearchProgress(const Workspace& ws, const std::string& file) {
  std::string error;
  if (runPlotTool({"search", "-o", file}, searchTraceText(ws.results.planning.searchTrace), error))
    return true;
  std::cerr << error << ": " << file << " was not written\n";
  return false;
}

}  // namespace quorvel::cli
