/*
 * Shortens a plan where the relaxed distance from the initial state drops and then rises again,
 * replacing that stretch with a shorter sub-plan from a depth-limited search. hProfileScan
 * measures the state after each step on one fixpoint graph built from s0. squire picks a segment
 * from that profile, searches from the state before it to the state at its end, splices the
 * sub-plan in and rescans from the start. The planner's depth settings are set for each search and
 * reset when squire returns.
 */
#include "planner/squire.h"

#include <string>

namespace quorvel {

namespace {

constexpr const char* kIndent = "       --> ";

// Applies one plan step; false when the action cannot be applied (or is no action).
bool applyStep(Planner& planner, int action, State& s) {
  const GroundModel& g = planner.ground();
  // Codes outside 1..actionCount, 0 included, are refused without applying.
  if (action < 1 || action > g.actionCount()) return false;
  return apply(g, action, s, planner.ports().messages);
}

// The whole relaxed graph from s0: every later distance is an extraction on it.
void buildFixpointGraph(Planner& planner, const State& s0) {
  // An empty goal makes the build run to the fixpoint, so the facts of any later state can be
  // extracted as a goal from it.
  planner.buildGraph(s0, goalFromCodes(planner.ground(), {}));
}

}  // namespace

HProfileScan hProfileScan(Planner& planner, const TPlanList& plan, const State& s0, int start) {
  HProfileScan scan;
  buildFixpointGraph(planner, s0);
  State s = s0;
  int prev = 0;
  bool drop = false, rise = false;
  const int n = plan.count();
  // A drop is the first step past start whose distance is below the previous one; the scan ends at
  // the first later rise, so the profile's size is the rise's step. Example: distances 1,2,3,2,3
  // with start 0 give backStep 4 and stop at step 5.
  for (int i = 1; i <= n && !rise; ++i) {
    // A step that cannot be applied is reported and the scan goes on.
    if (!applyStep(planner, plan.actions[static_cast<std::size_t>(i - 1)], s))
      planner.ports().messages.show("ERROR in the plan steps !");
    int d = planner.extractResetOnly(stateToGoal(s));
    if (d < prev && i > start && !drop) {
      drop = true;
      scan.backStep = i;
    }
    if (d > prev && drop) rise = true;
    prev = d;
    scan.profile.push_back(d);
    scan.states.push_back(s);
  }
  // free means no rise followed a drop, and ends squire's loop.
  scan.free = !rise;
  return scan;
}

std::string squirePlanText(const Planner& planner, const TPlanList& plan) {
  // A plan of negative count gives a fixed marker text; every action, even one out of range, is
  // followed by ';'.
  if (plan.count() < 0) return "|falhou";
  std::string text;
  const GroundModel& g = planner.ground();
  for (int a : plan.actions) {
    if (a >= 1 && a <= g.actionCount()) text += planner.actionText(a);
    text += ";";
  }
  return text;
}

std::vector<int> hProfile(Planner& planner, const TPlanList& plan, const State& s0) {
  std::vector<int> profile;
  buildFixpointGraph(planner, s0);
  State s = s0;
  for (int i = 1; i <= plan.count(); ++i) {
    applyStep(planner, plan.actions[static_cast<std::size_t>(i - 1)], s);  // the scan reports bad steps
    profile.push_back(planner.extractResetOnly(stateToGoal(s)));
  }
  return profile;
}

std::string hProfileText(Planner& planner, const TPlanList& plan, const State& s0) {
  std::string text;
  for (int d : hProfile(planner, plan, s0)) text += std::to_string(d) + " - ";
  // The profile text ends with a bell and a carriage return.
  text += '\a';
  text += '\r';
  return text;
}

TPlanList squire(Planner& planner, const TPlanList& plan, const State& s0, int maxDepth, bool monitoring) {
  Trace& trace = planner.ports().trace;
  Messages& messages = planner.ports().messages;
  auto monitor = [&](const std::string& line) {
    if (monitoring) trace.minimal(line);
  };

  TPlanList p = plan;
  planner.depth.on = true;
  planner.depth.deepnessLine = monitoring;
  int k = 0;

  for (;;) {
    HProfileScan scan = hProfileScan(planner, p, s0, k);
    if (scan.free) break;
    if (monitoring) {
      if (k >= 1) monitor(kIndent + std::string("Trying next return after ") + std::to_string(k));
      monitor("-->" + std::to_string(p.count()) + " - " + squirePlanText(planner, p));
      monitor("-->" + hProfileText(planner, p, s0));
    }
    // t is the step where the rise was found, b the step of the drop.
    const int t = static_cast<int>(scan.profile.size());
    const int b = scan.backStep;
    if (b == 0) messages.show("ERROR ! BACK STATE IS 0");
    auto distance = [&](int step) { return scan.profile[static_cast<std::size_t>(step - 1)]; };

    // The segment starts at the first step before the drop that is one closer to the
    // start than the state where the rise was found.
    int sel = b;
    // For distances 1,2,3,2,3 (b 4, t 5) the wanted distance is 2, first met at step 2, so sel is
    // 2 and depth 3: steps 3 to 5 are to be replaced by at most two actions reaching the state
    // after step 5. With no such step sel stays at b.
    for (int g = 1; g <= b - 1; ++g) {
      if (distance(g) == distance(t) - 1) {
        sel = g;
        break;
      }
    }
    int depth = t - sel;
    const Goal target = stateToGoal(scan.states[static_cast<std::size_t>(t - 1)]);

    bool found = false;
    TPlanList sub;
    while (!found && sel >= 0) {
      monitor(kIndent + std::string("Substitute =>(") + std::to_string(sel) + ") with deepness " +
              std::to_string(depth));
      planner.depth.limit = depth;
      planner.depth.counter = 0;
      // The plan's own next action from the segment start is excluded at the search's first level.
      planner.depth.excludedFirstAction = sel + 1 <= p.count() ? p.actions[static_cast<std::size_t>(sel)] : 0;
      // sel 0 starts from s0, otherwise from the state after step sel.
      const State& start = sel < 1 ? s0 : scan.states[static_cast<std::size_t>(sel - 1)];
      if (monitoring)
        monitor(kIndent + std::to_string(planner.heuristic(start, target)) + ":" + std::to_string(depth));

      planner.buildGraph(start, target);
      int d = planner.extractResetOnly(target);
      // A search is tried only when the target's relaxed distance from the start is below the
      // depth.
      if (d < depth) {
        sub = planner.search(start, target, target);
        // The depth limit keeps a sub-plan below the segment's length; anything else
        // would not shorten the plan and is not taken.
        found = sub.count() >= 0 && sub.count() < t - sel;
      } else {
        monitor(kIndent + std::string("There is no actions misplaced"));
      }

      // On failure the segment start moves one step earlier and the depth grows by one, until the
      // depth passes maxDepth or sel goes below 0.
      if (!found) {
        --sel;
        ++depth;
        if (depth > maxDepth) {
          sel = -1;
          monitor(kIndent + std::string("STOP !! Plan to find has deepness > ") + std::to_string(maxDepth));
        }
      } else if (monitoring) {
        if (sub.count() == 0)
          monitor(kIndent + std::string("Found !! Plan with 0 actions"));
        else
          monitor(kIndent + std::string("Found !! Plan with ") + std::to_string(sub.count()) +
                  " actions: 1st action: " + planner.actionText(sub.actions.front()));
      }
    }

    if (found) {
      // The new plan keeps steps 1..sel, then the sub-plan, then the steps after t; k 0 rescans
      // from the start.
      std::vector<int> joined(p.actions.begin(), p.actions.begin() + sel);
      joined.insert(joined.end(), sub.actions.begin(), sub.actions.end());
      joined.insert(joined.end(), p.actions.begin() + t, p.actions.end());
      p = TPlanList::of(std::move(joined));
      k = 0;
    } else {
      // Without a replacement the next scan counts only drops after step t.
      k = t;
    }
    if (sel < 0) monitor("--> STOP ! It arrives at initial state and no plan was found");
  }

  // Depth-limited mode is switched off and its values reset once a scan is free.
  planner.depth.excludedFirstAction = 0;
  planner.depth.on = false;
  planner.depth.limit = 500;
  planner.depth.counter = 0;
  planner.depth.deepnessLine = false;
  return p;
}

}  // namespace quorvel
