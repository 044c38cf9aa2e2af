#pragma once
// The progress of the hill-climbing search, for its picture: the h of the node the
// search climbs with (the best state so far) against the nodes expanded, and the
// breadth-first escapes.
//
// A search records into a trace only when Planner::searchTrace points at one; the run
// driver points it at the run's trace for the first planning of a run and nothing
// else (not the repetitions that measure the time, not SQUIRE), so that planning
// without a trace pays one pointer test per improvement step.
//
// Nodes are counted by the trace itself, over all the searches it recorded, so that
// the counts keep growing where the caller resets the run statistics between the
// searches (case-based planning does, between finding a case and completing it).
#include <vector>

namespace quorvel {

struct SearchTrace {
  // The best h changed (or a search began) after `nodes` expanded nodes.
  struct Point {
    int nodes = 0;
    int h = 0;
    int search = 0;  // which search of the trace, from 0
    bool operator==(const Point&) const = default;
  };
  // An improvement step that needed more than the current node's own successors
  // (breadth-first levels beyond the first), or that fell back to all applicable
  // actions after the helpful actions failed. It expanded the nodes after firstNode
  // up to lastNode.
  struct Escape {
    int firstNode = 0;
    int lastNode = 0;
    bool allActions = false;  // the fallback to all applicable actions
    bool improved = false;    // it found a state of lower h
    bool operator==(const Escape&) const = default;
  };

  std::vector<Point> points;
  std::vector<Escape> escapes;
  int nodes = 0;     // nodes expanded by the recorded searches
  int searches = 0;  // searches recorded

  void clear() { *this = SearchTrace{}; }

  // A search starts from a node of value h.
  void searchBegun(int h) {
    points.push_back({nodes, h, searches});
    ++searches;
    lastH_ = h;
  }
  // An improvement step expanded `expanded` nodes and left the node at value h.
  void stepDone(int expanded, int h, bool allActions) {
    const int first = nodes;
    nodes += expanded;
    const bool improved = h != lastH_;
    if (allActions || expanded > 1) escapes.push_back({first, nodes, allActions, improved});
    if (improved) points.push_back({nodes, h, searches - 1});
    lastH_ = h;
  }

 private:
  int lastH_ = 0;
};

}  // namespace quorvel
