#pragma once
// The plain C interface between the programs and libquorvel_tbb.so, the module that
// runs parallel loops on oneTBB's workers (see ports/parallel.h). Only a function
// pointer, a context pointer, integers and a character buffer cross it, so the
// module and the program may each carry a C++ runtime of their own.

extern "C" {

// One chunk of a loop: the items begin .. end - 1, on the worker of that index in
// [0, threads). Must not throw.
typedef void (*QuorvelChunkFn)(void* context, int worker, int begin, int end);

// Runs chunk over the items 0 .. n - 1 in chunks of at most grain items on threads
// workers, the calling thread among them, and returns when every chunk has returned.
// Returns 0; or, when the workers could not be set up, -1 with a message in error
// (cut to errorSize bytes, terminated by a NUL).
int quorvel_tbb_parallel_for_v1(int n, int grain, int threads, QuorvelChunkFn chunk, void* context,
                                char* error, int errorSize);
}

// The name the program looks the entry point up by; a new version of the interface
// gets a new name, so that a stale module is refused rather than misused.
#define QUORVEL_TBB_PARALLEL_FOR_SYMBOL "quorvel_tbb_parallel_for_v1"
