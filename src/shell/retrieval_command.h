#pragma once
// Retrieval on its own, over the workspace: the loaded problem's initial state and
// goal against the loaded case base, with the Planning Setup's flags ("Wi as goal")
// and the execution panel's monitor level. Used by the command line's `retrieve`.
#include <optional>

#include "casebase/retrieval.h"
#include "shell/workspace.h"

namespace quorvel {

struct RetrievalRequest {
  RetrievalRule rule = RetrievalRule::Adg;
  int k = 5;
  int n = 0;  // 0: all cases
  int bound = 100000;
  bool useFootprint = true;  // counts as off without footprint cases
  bool useRelatedSet = true;
  int threads = 0;  // the ADG pass over all cases: 0 one a core, 1 the calling thread
};

// Nothing (after a message) when no problem or no case base with cases is loaded, or
// the Planning Setup is refused; the result otherwise (cancelled when the Progress
// port's token stopped it).
std::optional<RetrievalResult> retrieveForProblem(Workspace& ws, const RetrievalRequest& request);

}  // namespace quorvel
