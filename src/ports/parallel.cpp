#include "ports/parallel.h"

#include <dlfcn.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "ports/tbb/parallel_module.h"

namespace quorvel {

namespace {

using ParallelForEntry = decltype(&quorvel_tbb_parallel_for_v1);

constexpr const char* kModuleName = "libquorvel_tbb.so";

ParallelForEntry openModule(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return nullptr;
  // Never closed: the scheduler's threads live as long as the process.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  void* entry = dlsym(handle, QUORVEL_TBB_PARALLEL_FOR_SYMBOL);
  if (entry == nullptr) {
    dlclose(handle);
    return nullptr;
  }
  return reinterpret_cast<ParallelForEntry>(entry);
}

// Beside the running program (a build folder, a copy taken elsewhere), then in
// ../lib/quorvel from it (where an installation puts it: P/bin and P/lib/quorvel),
// then in the build folder (the tests run from folders of their own).
ParallelForEntry findModule() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path folder = program.parent_path();
    if (ParallelForEntry entry = openModule(folder / kModuleName)) return entry;
    if (ParallelForEntry entry = openModule(folder / ".." / "lib" / "quorvel" / kModuleName)) return entry;
  }
#ifdef QUORVEL_TBB_MODULE
  if (ParallelForEntry entry = openModule(QUORVEL_TBB_MODULE)) return entry;
#endif
  return nullptr;
}

ParallelForEntry module() {
  static const ParallelForEntry entry = findModule();
  return entry;
}

// What the chunks of one loop share. The first exception of a chunk is kept for the
// caller; once there is one, the chunks still to come return at once.
struct Loop {
  const ParallelBody* body = nullptr;
  int threads = 0;
  std::atomic<bool> started{false};
  std::atomic<bool> failed{false};
  std::mutex mutex;
  std::exception_ptr error;

  void fail(std::exception_ptr e) {
    const std::lock_guard lock(mutex);
    if (!error) error = std::move(e);
    failed.store(true, std::memory_order_relaxed);
  }
};

void runChunk(void* context, int worker, int begin, int end) noexcept {
  Loop& loop = *static_cast<Loop*>(context);
  loop.started.store(true, std::memory_order_relaxed);
  if (loop.failed.load(std::memory_order_relaxed)) return;
  try {
    if (worker < 0 || worker >= loop.threads)
      throw std::logic_error("parallel loop: worker " + std::to_string(worker) + " out of range");
    (*loop.body)(worker, begin, end);
  } catch (...) {
    loop.fail(std::current_exception());
  }
}

}  // namespace

void parallelFor(int n, int grain, int threads, const ParallelBody& body) {
  if (n <= 0) return;
  const ParallelForEntry run = threads > 1 ? module() : nullptr;
  if (run == nullptr) {
    body(0, 0, n);
    return;
  }
  Loop loop;
  loop.body = &body;
  loop.threads = threads;
  char message[256] = "";
  const int status = run(n, std::max(grain, 1), threads, &runChunk, &loop, message, sizeof message);
  if (loop.error) std::rethrow_exception(loop.error);
  if (status != 0) {
    // The workers could not be had: before any item ran, the loop runs here instead.
    if (!loop.started.load()) {
      body(0, 0, n);
      return;
    }
    throw std::runtime_error(std::string("parallel loop failed: ") + message);
  }
}

int defaultConcurrency() {
  // The mask is read into a buffer that grows while the kernel finds it too small
  // (machines with more than 1024 CPUs).
  for (std::size_t words = 16; words <= 16384; words *= 4) {
    std::vector<unsigned long> mask(words, 0);
    const std::size_t bytes = words * sizeof(unsigned long);
    if (sched_getaffinity(0, bytes, reinterpret_cast<cpu_set_t*>(mask.data())) == 0)
      return std::max(1, CPU_COUNT_S(bytes, reinterpret_cast<cpu_set_t*>(mask.data())));
    if (errno != EINVAL) break;
  }
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool parallelWorkersAvailable() { return module() != nullptr; }

}  // namespace quorvel
