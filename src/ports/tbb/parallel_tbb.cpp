// libquorvel_tbb.so: parallel loops on oneTBB, behind a plain C entry point. The
// programs load it when a loop first asks for more than one thread (ports/parallel.cpp).
#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <cstddef>
#include <cstring>
#include <exception>
#include <optional>

#include "ports/tbb/parallel_module.h"

namespace {

void copyMessage(const char* text, char* error, int errorSize) {
  if (error == nullptr || errorSize <= 0) return;
  std::strncpy(error, text, static_cast<std::size_t>(errorSize) - 1);
  error[errorSize - 1] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int quorvel_tbb_parallel_for_v1(
    int n, int grain, int threads, QuorvelChunkFn chunk, void* context, char* error, int errorSize) {
  try {
    // More threads than cores were asked for: the scheduler's limit is raised for the
    // time of the loop (it would otherwise keep to the cores, and say so).
    std::optional<tbb::global_control> allowance;
    if (threads > tbb::info::default_concurrency())
      allowance.emplace(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));
    // An arena of `threads` slots: the calling thread takes one, the workers the others,
    // and a thread's slot index is its worker number.
    tbb::task_arena arena(threads);
    arena.execute([&] {
      tbb::parallel_for(
          tbb::blocked_range<int>(0, n, static_cast<std::size_t>(grain > 0 ? grain : 1)),
          [&](const tbb::blocked_range<int>& range) {
            chunk(context, tbb::this_task_arena::current_thread_index(), range.begin(), range.end());
          },
          tbb::simple_partitioner());
    });
    return 0;
  } catch (const std::exception& e) {
    copyMessage(e.what(), error, errorSize);
  } catch (...) {
    copyMessage("unknown error", error, errorSize);
  }
  return -1;
}
