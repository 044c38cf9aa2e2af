#pragma once
// Loops whose items are independent, run on several cores.
//
// The workers come from oneTBB, but oneTBB is not linked into the programs: it lives
// in a small module of its own (libquorvel_tbb.so, src/ports/tbb/), loaded on the
// first loop that asks for more than one thread. So a run that never computes in
// parallel (most planning runs) does not load oneTBB nor, with it, a shared C++
// runtime, and the command line can carry its runtime inside. The module is looked
// for beside the running program, then in the build folder it was built in. Only
// plain C crosses into it: a function pointer and a context pointer; no C++ object,
// exception or allocation.
//
// Every caller of parallelFor computes results that do not depend on which worker
// takes which items nor on how many workers there are (each worker owns its
// buffers, results go to places of their own and are combined afterwards in item
// order). So when the module cannot be loaded, the loop simply runs on the calling
// thread, with identical results, only slower.
#include <functional>

namespace quorvel {

// body(worker, begin, end) handles the items begin .. end - 1. worker is in
// [0, threads) and no two calls that run at the same time get the same worker, so it
// may index per-worker buffers. The calling thread is one of the workers.
using ParallelBody = std::function<void(int worker, int begin, int end)>;

// Runs body over the items 0 .. n - 1 in chunks of at most `grain` items on `threads`
// threads (more threads than cores are granted when asked for). threads <= 1, or no
// module to be found: one call body(0, 0, n) on the calling thread. An exception
// thrown by body stops the loop (chunks not yet started are skipped) and is
// rethrown here once every running chunk has returned.
void parallelFor(int n, int grain, int threads, const ParallelBody& body);

// The cores this process may run on (its affinity mask), at least 1: the number of
// threads that "one a core" means.
int defaultConcurrency();

// Whether the module with the workers was found and loaded (it is loaded here when
// it was not yet).
bool parallelWorkersAvailable();

}  // namespace quorvel
