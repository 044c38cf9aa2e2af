/*
 * Runs a batch as child processes of this same program, each started as `batch <arguments> --shard
 * I/N --out <shard folder>` inside a scratch folder named after this process. Shard holds each
 * child's folder, log, pid and wait status: runBatchJobs fills the records in shard order,
 * spawnShard starts each child, and a polling loop reaps them with waitpid. While polling, the
 * loop counts the shards' solution files to show progress, and it passes a cancel request on to
 * the children once, as SIGINT. When every child has ended, their logs are copied to stderr in
 * shard order, and the folders are merged into the output folder only if no shard was stopped.
 */
#include "cli/batch_jobs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <iostream>
#include <thread>

#include "experiments/batch.h"
#include "experiments/batch_merge.h"
#include "ports/file_write.h"
#include "ports/text.h"

// posix_spawn takes the environment explicitly; passing environ lets every shard inherit this
// process's environment.
extern char** environ;

namespace quorvel::cli {

namespace {

namespace fs = std::filesystem;

// pid -1 marks a shard that was never started, and such shards are skipped when the logs are read.
// running is true from a successful spawn until waitpid reports the child ended or fails.
struct Shard {
  fs::path folder;
  fs::path log;
  pid_t pid = -1;
  bool running = false;
  int status = 0;  // waitpid's status once it ended
};

// This program, to run the shards with.
std::string selfPath() {
  std::error_code ec;
  // read_symlink reports failure through ec (for example where /proc is absent), and the bare
  // program name is used then.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("quorvel") : self.string();
}

bool spawnShard(const std::string& program, std::vector<std::string> args, Shard& shard, std::string& error) {
  std::vector<char*> argv;
  // args is taken by value so that data() yields writable char pointers that stay valid while argv
  // is used; argv must end with a null pointer.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's stdout is discarded, and its stderr truncates or creates the shard's log (mode
  // 0644), which is read back after the child ends.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string log = shard.log.string();
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A process group of its own: Ctrl-C reaches this process only, which passes it on
  // once to every shard, so that each stops after its test as a batch does.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  // posix_spawn returns the error number itself rather than setting errno, hence strerror(rc). The
  // attributes and actions are destroyed on both paths before rc is checked.
  const int rc = posix_spawn(&shard.pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    error = program + " could not be started: " + std::strerror(rc);
    return false;
  }
  shard.running = true;
  return true;
}

// Tests done so far: the solution files the shards have written.
int testsDone(const std::vector<Shard>& shards) {
  // Counts, across all shard folders, the files whose name starts with "solutfile" (rfind at 0 is
  // a prefix test). A folder a shard has not made yet stops the scan for that shard without error.
  int done = 0;
  for (const Shard& s : shards) {
    std::error_code ec;
    for (fs::directory_iterator it(s.folder, ec), end; !ec && it != end; it.increment(ec))
      if (it->path().filename().string().rfind("solutfile", 0) == 0) ++done;
  }
  return done;
}

bool stoppedByUser(const Shard& s) {
  // Ended by any signal, or exited with the Cancelled code, which a shard uses when it stopped
  // after SIGINT.
  return WIFSIGNALED(s.status) ||
         (WIFEXITED(s.status) && WEXITSTATUS(s.status) == static_cast<int>(ExitCode::Cancelled));
}

}  // namespace

ExitCode runBatchJobs(const BatchJobs& batch, Session& s) {
  // The process id in the name keeps two concurrent batches writing to the same output folder
  // apart.
  const fs::path scratch = batch.out / (".jobs-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(scratch, ec);
  // The result of create_directories is not used, since it is false when the folder already
  // exists; is_directory decides.
  if (!fs::is_directory(scratch, ec)) {
    std::cerr << "The folder " << scratch.string() << " for the batch's shards cannot be made\n";
    return ExitCode::Refused;
  }
  const std::string program = selfPath();
  // Every slot is made up front. Slots left unstarted after a failed spawn keep pid -1 and running
  // false.
  std::vector<Shard> shards(static_cast<std::size_t>(batch.jobs));
  std::string error;
  bool started = true;
  for (int i = 0; i < batch.jobs && started; ++i) {
    Shard& shard = shards[static_cast<std::size_t>(i)];
    shard.folder = scratch / ("shard-" + std::to_string(i));
    shard.log = scratch / ("shard-" + std::to_string(i) + ".log");
    std::vector<std::string> args{program, "batch"};
    args.insert(args.end(), batch.arguments.begin(), batch.arguments.end());
    // With jobs 3, the children get "0/3", "1/3" and "2/3", and each writes to its own shard-i
    // folder.
    args.insert(args.end(), {"--shard", std::to_string(i) + "/" + std::to_string(batch.jobs), "--out",
                             shard.folder.string()});
    started = spawnShard(program, std::move(args), shard, error);
  }
  if (!started) {
    std::cerr << error << '\n';
    // The cancel request makes the loop below send SIGINT to the shards already started, and marks
    // the batch as stopped.
    s.cancel.request();  // the shards already running stop after their test
  }

  // Wait for the shards; the progress follows their solution files; Ctrl-C is passed on.
  s.progress.setLabel("Batch tests (" + std::to_string(batch.jobs) + " jobs)");
  const bool lines = isatty(STDERR_FILENO) != 0;
  int shown = -1;
  bool passedOn = false;
  for (;;) {
    int running = 0;
    for (Shard& shard : shards) {
      if (!shard.running) continue;
      // WNOHANG keeps the poll from blocking: r equal to the pid means the child was reaped, 0
      // means it still runs, and an error other than EINTR also ends the wait for that shard.
      const pid_t r = ::waitpid(shard.pid, &shard.status, WNOHANG);
      if (r == shard.pid || (r < 0 && errno != EINTR)) shard.running = false;
      running += shard.running ? 1 : 0;
    }
    const int done = testsDone(shards);
    if (done != shown) {
      shown = done;
      // max(1, …) keeps the gauge's total at least 1 when the batch counts no tests.
      s.progress.setGauge(done, std::max(1, batch.tests));
      if (lines && done > 0) std::cerr << done << " of " << batch.tests << '\n';
    }
    // The loop leaves only after the last count has been shown, so the final progress reflects
    // every finished shard.
    if (running == 0) break;
    if (s.cancel.requested() && !passedOn) {
      // passedOn makes the SIGINT go out once. The children are in their own process groups, so a
      // terminal Ctrl-C reaches only this process.
      passedOn = true;
      for (const Shard& shard : shards)
        if (shard.running) ::kill(shard.pid, SIGINT);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  s.progress.setGauge(0, 1);

  // The shards' messages, in shard order.
  bool refused = false, failed = false, stopped = !started || s.cancel.requested();
  for (const Shard& shard : shards) {
    if (shard.pid < 0) continue;
    if (const auto text = readWholeFile(shard.log))
      for (const std::string& line : splitLines(*text))
        if (line != kBatchDone) std::cerr << line << '\n';
    stopped = stopped || stoppedByUser(shard);
    // A shard killed by a signal gets code -1, which counts as failed because it is neither 0 nor
    // Refused.
    const int code = WIFEXITED(shard.status) ? WEXITSTATUS(shard.status) : -1;
    refused = refused || code == static_cast<int>(ExitCode::Refused);
    failed = failed || (code != 0 && code != static_cast<int>(ExitCode::Refused));
  }
  if (stopped) {
    std::cerr << "The batch was stopped; the shards' folders are kept in " << scratch.string() << '\n';
    return started ? ExitCode::Cancelled : ExitCode::Internal;
  }

  std::vector<fs::path> folders;
  for (const Shard& shard : shards) folders.push_back(shard.folder);
  // The merge runs only when no shard was stopped, so a partial batch never reaches the output
  // folder.
  const MergeOutcome merged = mergeBatchFolders(folders, batch.out);
  if (!merged.ok) {
    std::cerr << "The shards were not merged: " << merged.error << "; their folders are kept in "
              << scratch.string() << '\n';
    return ExitCode::Refused;
  }
  // The scratch folder is removed only after a successful merge; a removal error is ignored
  // through ec.
  fs::remove_all(scratch, ec);
  s.messages.show(kBatchDone);
  if (const auto text = readWholeFile(batch.out / merged.manifest.resultName))
    std::cout << *text << std::flush;
  // A refused test outranks a failed plan check when the exit code is chosen.
  if (refused) return ExitCode::Refused;
  if (failed) return ExitCode::Internal;
  return ExitCode::Done;
}

}  // namespace quorvel::cli
