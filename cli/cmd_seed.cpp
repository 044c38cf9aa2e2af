// quorvel relation DOMAIN [RSD]: the predicate relation by signature, or the layout
// of an empty relation for the domain, so that a relation file can be started from it.
// quorvel states DOMAIN PROBLEM RSD: "Create New Random States" as a PDDL problem file
// over the loaded problem's objects. With --near CCB --changes K: the problem of a
// stored case (--case I, or one drawn) changed in K places that the relation allows.
// quorvel seed DOMAIN PROBLEM RSD -o OUT.ccb: case-base seeding as the setup panel
// runs it, with the panel's defaults; progress on stderr, the report on stdout.
//
// --seed N seeds the random generator: the same seed gives the same problems and the
// same case-base file on any machine. Without it the seed comes from the clock and is
// printed, so that any run can be repeated.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_ports.h"
#include "cli/commands.h"
#include "cli/input_options.h"
#include "cli/session.h"
#include "ports/file_write.h"
#include "ports/text.h"
#include "seeding/random_state.h"
#include "shell/casebase_commands.h"
#include "shell/load_commands.h"
#include "shell/near_problem_command.h"
#include "shell/relation_commands.h"
#include "shell/seeding_commands.h"
#include "shell/workspace.h"

namespace quorvel::cli {

namespace {

// One instance per subcommand. relation, states and seed each read their own subset of the fields.
struct SeedOptions {
  InputOptions input;  // relation: the domain only
  std::string relation, output;
  std::optional<std::uint64_t> seed;
  bool relevantOnly = false;  // states: goals from relevant predicates only
  std::string nearCaseBase;   // states --near
  std::optional<int> changes;
  std::optional<int> caseNumber;
  // seed:
  std::optional<int> cases;
  std::optional<int> footprintPercent;
  std::optional<int> limit;
  bool noCompetence = false;
  std::string reduce = "none";
  std::optional<int> maxCases;
  bool history = false;
  bool allGoals = false;
  bool completeSearch = false;  // seed: the planner's opt-in
};

// Stages the domain and commits it only if staging enabled the load. A staging refusal is shown
// only when no message has been shown yet, so the same refusal is not repeated. The result is
// whether the domain counts as loaded after the commit.
bool loadDomainOnly(Session& s, const std::string& file) {
  StagedDomain domain = chooseDomainFile(s.ws, file);
  if (!domain.loadEnabled) {
    if (!domain.refusal.empty() && s.messages.shownCount == 0) s.messages.show(domain.refusal);
    std::cerr << "The domain file was not accepted: " << file << '\n';
    return false;
  }
  commitDomain(s.ws, domain, domain.nameEdit, domain.constantLines);
  return s.ws.domain.loaded();
}

bool loadRelation(Session& s, const std::string& file) {
  if (loadRelationFile(s.ws, file)) return true;
  std::cerr << "The relation file was not accepted: " << file << '\n';
  return false;
}

// The generator takes 32 bits of seed: a larger one would repeat a smaller one's run.
bool seedAccepted(const SeedOptions& o) {
  // Seeds from 0 to 4294967295 are accepted; 4294967296 is refused.
  if (!o.seed || *o.seed <= 0xFFFFFFFFULL) return true;
  std::cerr << "--seed " << *o.seed << " is too large: give a whole number from 0 to 4294967295\n";
  return false;
}

void seedRandom(Session& s, const SeedOptions& o) {
  if (o.seed) s.ws.ports.random.reseed(*o.seed);
  // Printed after any reseed, so it shows the seed actually in use.
  std::cerr << "Seed: " << s.ws.ports.random.seed() << '\n';
}

// Needs no problem; the relation file is optional. The relation is written before the listing, so
// a failed write returns Refused without listing anything.
ExitCode runRelation(const SeedOptions& o) {
  auto session = makeSession();
  Session& s = *session;
  if (!loadDomainOnly(s, o.input.domain)) return ExitCode::Refused;
  if (!o.relation.empty() && !loadRelation(s, o.relation)) return ExitCode::Refused;
  if (!o.output.empty() && !saveRelation(s.ws, o.output)) {
    std::cerr << "The relation was not written to " << o.output << '\n';
    return ExitCode::Refused;
  }
  std::cout << "Domain: " << s.ws.domain.name << '\n';
  for (const std::string& line : relationListing(s.ws.domain.model, s.ws.predicateRelation))
    std::cout << line << '\n';
  std::cout.flush();
  return ExitCode::Done;
}

// Without -o the text goes to stdout; otherwise it is written through writeFileAtomically, and a
// failure is refused.
ExitCode writeProblem(const SeedOptions& o, const std::string& text) {
  if (o.output.empty()) {
    std::cout << text;
    std::cout.flush();
  } else if (!writeFileAtomically(o.output, text)) {
    std::cerr << "ERROR ! The problem file " << o.output << " cannot be written\n";
    return ExitCode::Refused;
  }
  return ExitCode::Done;
}

// Without --near, --changes or --case is refused. With --near, --changes is required and must be
// from 0. --case is not range-checked here.
bool nearOptionsAccepted(const SeedOptions& o) {
  if (o.nearCaseBase.empty()) {
    if (!o.changes && !o.caseNumber) return true;
    std::cerr << "--changes and --case go with --near CCB\n";
    return false;
  }
  if (!o.changes) {
    std::cerr << "--near needs --changes K: how many changes to make to the stored problem\n";
    return false;
  }
  if (*o.changes < 0) {
    std::cerr << "--changes " << *o.changes << " is not accepted: give a whole number from 0\n";
    return false;
  }
  return true;
}

ExitCode runNearStates(Session& s, const SeedOptions& o) {
  Workspace& ws = s.ws;
  // The case base is loaded before reseeding, so the draws in computeNearProblem all follow the
  // printed seed.
  if (!s.loadCaseBase(o.nearCaseBase)) return stopped(s);
  seedRandom(s, o);
  const NearProblemOutcome near = computeNearProblem(ws, NearProblemRequest{*o.changes, o.caseNumber});
  if (!near.ok()) {
    std::cerr << near.refusal << ": nothing was written\n";
    return ExitCode::Refused;
  }
  std::cerr << "Near problem: case " << near.caseNumber << " of " << ws.caseBase.base->count() << " ("
            << (near.storedProblem ? "its stored problem" : "its Wi and the goal facts of its Wf") << "), "
            << near.changeLines.size() << " change" << (near.changeLines.size() == 1 ? "" : "s") << '\n';
  for (const std::string& line : near.changeLines) std::cerr << "  " << line << '\n';
  // The name joins the problem's stem, the case, the change count and the seed; for example
  // p01.pddl, case 3, 2 changes and seed 7 give p01-near-case3-2-7.
  const std::string name = std::filesystem::path(ws.problem.data.fileName).stem().string() + "-near-case" +
                           std::to_string(near.caseNumber) + "-" + std::to_string(*o.changes) + "-" +
                           std::to_string(ws.ports.random.seed());
  return writeProblem(
      o, problemFileText(name, ws.domain.model, ws.problem.objectsByType, near.initial, near.goal));
}

// Option checks run before loading, and the relation is read after preprocessing. The --near
// branch returns before relevantOnly is set.
ExitCode runStates(const SeedOptions& o) {
  if (!seedAccepted(o) || !nearOptionsAccepted(o)) return ExitCode::Usage;
  auto session = makeSession(o.input);
  Session& s = *session;
  Workspace& ws = s.ws;
  if (!s.loadAndPreprocess(o.input.domain, o.input.problem)) return stopped(s);
  if (!loadRelation(s, o.relation)) return ExitCode::Refused;
  if (!o.nearCaseBase.empty()) return runNearStates(s, o);
  seedRandom(s, o);
  ws.seeding.relevantOnly = o.relevantOnly;
  RandomStatesResult states = computeRandomStates(ws, ws.ports.progress);
  if (states.status == CorrectStatesStatus::Cancelled) {
    std::cerr << "Cancelled: nothing was written\n";
    return ExitCode::Cancelled;
  }
  // applyRandomStates puts the drawn states into the problem's memos, which the file text below
  // reads.
  if (!applyRandomStates(ws, std::move(states))) return ExitCode::Refused;
  // For example, p01.pddl with seed 7 gives the name p01-random-7.
  const std::string name = std::filesystem::path(ws.problem.data.fileName).stem().string() + "-random-" +
                           std::to_string(ws.ports.random.seed());
  return writeProblem(o, problemFileText(name, ws.domain.model, ws.problem.objectsByType,
                                         ws.problem.initialMemo, ws.problem.goalMemo));
}

// Progress lines on stderr: the created cases, the competence line, the reduction.
SeedingObserver terminalObserver() {
  // The last window is kept in a shared_ptr, so the copyable observer keeps its state across
  // calls. Each call prints only the fields that changed and are non-empty. Of the step lines,
  // only those starting with "Applying" and the done marker are printed.
  auto last = std::make_shared<SeedingWindow>();
  return [last](const SeedingWindow& w) {
    if (w.casesCreated != last->casesCreated && !w.casesCreated.empty()) std::cerr << w.casesCreated << '\n';
    if (w.competence != last->competence && !w.competence.empty()) std::cerr << w.competence << '\n';
    // rfind with position 0 works as a prefix test.
    const bool step = w.step.rfind("Applying", 0) == 0 || w.step == kSeedingDone;
    if (w.step != last->step && step) std::cerr << w.step << '\n';
    *last = w;
  };
}

// The seed, the two mutually exclusive stopping rules and the --reduce word are all checked before
// any file is loaded.
ExitCode runSeed(const SeedOptions& o) {
  if (!seedAccepted(o)) return ExitCode::Usage;
  if (o.cases && o.footprintPercent) {
    std::cerr << "--cases and --footprint-percent choose the two stopping rules: give one of them\n";
    return ExitCode::Usage;
  }
  SeedingReduction reduction = SeedingReduction::None;
  if (o.reduce == "min-injury")
    reduction = SeedingReduction::MinInjury;
  else if (o.reduce == "footprint")
    reduction = SeedingReduction::Footprint;
  else if (o.reduce != "none") {
    std::cerr << "--reduce takes none, min-injury or footprint, not \"" << o.reduce << "\"\n";
    return ExitCode::Usage;
  }

  auto session = makeSession(o.input);
  Session& s = *session;
  Workspace& ws = s.ws;
  // Set before loading, as the setup is read from then on.
  ws.settings.setup.completeSearch = o.completeSearch;
  if (!s.loadAndPreprocess(o.input.domain, o.input.problem)) return stopped(s);
  if (!loadRelation(s, o.relation)) return ExitCode::Refused;

  // The setup panel, as a user would fill it.
  SeedingSetup& setup = ws.seeding.setup;
  if (o.footprintPercent) {
    // Choosing the percentage mode first makes the panel use footprintPercent as its stopping
    // rule.
    setup.chooseFootprintPercentage();
    setup.footprintPercent = std::to_string(*o.footprintPercent);
  } else if (o.cases) {
    setup.totalCases = std::to_string(*o.cases);
    // The panel's field holds at most the case-base capacity; without capacity limits
    // any total stands.
    if (!o.input.noCapacityLimits) setup.leaveTotalCases();
  }
  // --limit fills both withLimit and similarityLimit with the same text.
  if (o.limit) setup.withLimit = setup.similarityLimit = std::to_string(*o.limit);
  setup.reduction = reduction;
  setup.considerCompetence = !o.noCompetence;
  if (o.maxCases) setup.maxCases = std::to_string(*o.maxCases);
  setup.history = o.history;
  // The goals come from relevant predicates unless --all-goals is given.
  setup.relevantOnly = !o.allGoals;
  // Reseeded right before seeding, after everything that is loaded.
  seedRandom(s, o);

  SeedingOutcome outcome = computeSeeding(ws, terminalObserver());
  if (outcome.refused) return ExitCode::Refused;
  const bool cancelled = outcome.status == SeedingStatus::Cancelled;
  // The summary is taken before outcome is moved into applySeeding.
  const std::vector<std::string> summary = seedingSummary(outcome);
  std::optional<Answer> keep;
  if (outcome.keepQuestion) keep = s.messages.ask(outcome.keepQuestion->text, outcome.keepQuestion->kind);
  // A cancelled run can still be saved when applySeeding succeeds; it then exits with Cancelled
  // after the save.
  if (!applySeeding(ws, std::move(outcome), keep)) {
    std::cerr << (cancelled ? "Cancelled: nothing was written\n"
                            : "No case was created: nothing was written\n");
    return cancelled ? ExitCode::Cancelled : ExitCode::Refused;
  }
  closeSeedingWindow(ws);

  // The output is split into a directory and a file name for the save panel; a bare name gives an
  // empty parent path.
  const std::filesystem::path out(o.output);
  prepareCaseBaseSave(ws, out.parent_path().string());
  ws.savePanel.fileName = out.filename().string();
  // The extensible box follows the base that seeding produced.
  ws.savePanel.extensibleChecked = ws.caseBase.base->extensible();
  if (saveCaseBase(ws) != CaseBaseSaveOutcome::Saved) {
    std::cerr << "The case base was not written to " << o.output << '\n';
    return ExitCode::Refused;
  }
  // The summary is printed only after the save succeeded.
  for (const std::string& line : summary) std::cout << line << '\n';
  std::cout.flush();
  return cancelled ? ExitCode::Cancelled : ExitCode::Done;
}

void addSeedOption(CLI::App* cmd, SeedOptions& o) {
  cmd->add_option("--seed", o.seed,
                  "Seed of the random generator (default: the clock; the seed used is printed)");
}

}  // namespace

// Each subcommand gets its own shared SeedOptions, so the flags of one never reach another.
void addSeedCommands(CLI::App& app) {
  auto r = std::make_shared<SeedOptions>();
  CLI::App* relation = app.add_subcommand(
      "relation",
      "Print the predicate relation of a relation file by signature, or the empty layout for a domain");
  addDomainArgument(*relation, r->input.domain)->required();
  relation->add_option("RSD", r->relation, "Relation file (.rsd); without it the relation is empty");
  relation->add_option("-o,--output", r->output, "Also write the relation as a relation file");
  relation->callback([r] { runGuarded([&] { return runRelation(*r); }); });

  auto st = std::make_shared<SeedOptions>();
  CLI::App* states = app.add_subcommand(
      "states",
      "Create New Random States: a random problem that respects the relation, as a PDDL problem file");
  addInputFiles(*states, st->input, kProblemStateHelp);
  states->add_option("RSD", st->relation, "Relation file (.rsd)")->required();
  addSeedOption(states, *st);
  states->add_flag("--relevant-only", st->relevantOnly, "Draw the goal from relevant predicates only");
  states->add_option("-o,--output", st->output, "Write the problem file here instead of stdout");
  states->add_option("--near", st->nearCaseBase,
                     "Start from the problem of a stored case of this case base (.ccb) instead");
  states->add_option("--changes", st->changes,
                     "With --near: random changes that respect the relation (an initial fact moved, "
                     "a goal fact replaced or added); 0 gives the case's own problem");
  states->add_option("--case", st->caseNumber, "With --near: the case to start from (default: drawn)");
  addInputFlags(*states, st->input, CapacityScope::ProblemsAndCaseBases);
  states->callback([st] { runGuarded([&] { return runStates(*st); }); });

  auto sd = std::make_shared<SeedOptions>();
  CLI::App* seed = app.add_subcommand(
      "seed",
      "Seed a case base: solve random problems that respect the relation and keep the competent cases");
  addInputFiles(*seed, sd->input, kProblemStateHelp);
  seed->add_option("RSD", sd->relation, "Relation file (.rsd)")->required();
  seed->add_option("-o,--output", sd->output, "Case-base file to write (.ccb)")->required();
  addSeedOption(seed, *sd);
  seed->add_option("--cases", sd->cases,
                   "Limited number of cases: Total Number of Cases (default 50; at most 5000 unless "
                   "--no-capacity-limits)");
  seed->add_option("--footprint-percent", sd->footprintPercent,
                   "Limited % of footprint cases: stop at this percentage (at least 50 cases)");
  seed->add_option("--limit", sd->limit, "Similarity limit of the competence test (default 5)");
  seed->add_flag("--no-competence", sd->noCompetence,
                 "Do not consider case competence (number mode, no reduction)");
  seed->add_option("--reduce", sd->reduce,
                   "Reduction after seeding: none, min-injury or footprint (default none)");
  seed->add_option("--max-cases", sd->maxCases, "Max Number of Cases for min-injury (default 100)");
  seed->add_flag("--history", sd->history, "Seeding History: history lines and competence reports on stderr");
  seed->add_flag("--all-goals", sd->allGoals, "Draw goals from all predicates, not only the relevant ones");
  addStrictFlag(*seed, sd->input, "Answer No to the questions (overwrite, keep the cases after Ctrl-C)");
  seed->add_flag("--complete", sd->completeSearch, "Complete search when the hill-climbing fails");
  addStandardGroundingFlag(*seed, sd->input);
  addCapacityFlag(*seed, sd->input, CapacityScope::ProblemsAndCaseBases);
  seed->callback([sd] { runGuarded([&] { return runSeed(*sd); }); });
}

}  // namespace quorvel::cli
