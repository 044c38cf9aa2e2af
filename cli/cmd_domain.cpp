// quorvel domain FILE: what the domain dialog shows for a file, and whether it
// could be loaded.
#include <iostream>
#include <string>

#include "cli/cli_ports.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "shell/load_commands.h"

namespace quorvel::cli {

namespace {

// Renders a flag as "yes" or "no" for the Strips, ADL and Typed lines.
const char* yesNo(bool b) { return b ? "yes" : "no"; }

// The title, then each line indented by two spaces; an empty list prints the title alone.
void printSection(const char* title, const std::vector<std::string>& lines) {
  std::cout << title << ":\n";
  for (const auto& l : lines) std::cout << "  " << l << '\n';
}

// Everything the dialog shows is printed even when the domain cannot be loaded; only the last line
// and the exit code tell an enabled load (Done) from a disabled one (Refused).
ExitCode runDomain(const std::string& file) {
  auto session = makeSession();
  StagedDomain d = chooseDomainFile(session->ws, file);
  std::cout << "Domain Name: " << d.nameEdit << '\n';
  std::cout << "Strips Actions: " << yesNo(d.strips) << '\n';
  std::cout << "ADL Actions: " << yesNo(d.adl) << '\n';
  std::cout << "Typed Domain: " << yesNo(d.typedDomain) << '\n';
  printSection("Types", d.typeLines);
  printSection("Constants", d.constantLines);
  printSection("Predicates", d.predicateLines);
  std::cout << "Actions:\n";
  // Actions are numbered from 1, each text followed by a blank line.
  for (int a = 1; a <= static_cast<int>(d.model.actions.size()); ++a)
    std::cout << terminalText(stagedActionText(d, a)) << "\n\n";
  if (d.loadEnabled) {
    std::cout << "Load: enabled\n";
    return ExitCode::Done;
  }
  std::cout << "Load: disabled";
  // The reason appears in parentheses only when the staged domain gives one.
  if (!d.refusal.empty()) std::cout << " (" << d.refusal << ')';
  std::cout << '\n';
  return ExitCode::Refused;
}

}  // namespace

void addDomainCommand(CLI::App& app) {
  auto* cmd =
      app.add_subcommand("domain", "Read a PDDL domain file and show what the domain dialog would show");
  // The file name sits in a shared_ptr so that the callback, run after this function returns,
  // still has it.
  auto file = std::make_shared<std::string>();
  cmd->add_option("FILE", *file, "PDDL domain file")->required();
  cmd->callback([file] { runGuarded([&] { return runDomain(*file); }); });
}

}  // namespace quorvel::cli
