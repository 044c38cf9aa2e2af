#pragma once
// The case-base file (.ccb): a text of CR LF lines holding the cases as fact and
// action names, so that it can be read against any grounding of the same domain.
//
//   ##Domain##<domain name>                           (optional on reading)
//   %;wi1;wi2;%;action1;action2;%;wf1;%               one line per case
//   ##Extensible##                                    only for an extensible case base:
//   <competence limit>
//   n:%D0:%fact%fact%%Goal:%fact%                     the problem of every case
//   ##ADG values##
//   i:;v1;v2;...;                                     ADG values of case i, -1 for none
//   ##Footprinted##                                   only with a footprint set:
//   ;k1;k2;                                           the footprint cases
//   ##RelatedSet##
//   n:0110                                            the related set of every case
//
// This is the only place where case sets exist as '0'/'1' texts.
//
// Reading builds a complete new case base or refuses the file; it never changes a
// case base the caller holds (the caller swaps on success). Messages are shown
// through ports.messages as they arise; the gauges go through ports.progress, each
// phase announced by its gauge's caption as the label (kGauge... below).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "casebase/competence.h"
#include "pddl/model.h"

namespace quorvel {

inline constexpr const char* kDomainMarker = "##Domain##";
inline constexpr const char* kExtensibleMarker = "##Extensible##";
inline constexpr const char* kAdgMarker = "##ADG values##";
inline constexpr const char* kFootprintedMarker = "##Footprinted##";
inline constexpr const char* kRelatedSetMarker = "##RelatedSet##";
inline constexpr const char* kDomainNotDefined = "Not defined";

inline constexpr const char* kTooManyCases = "This CaseBase has more than the allowed number of cases: ";
inline constexpr const char* kOtherCaseBaseDomainQuestion =
    "The casebase domain has a different specification of the loaded domain. Do you want to continue ?";
inline constexpr const char* kNoPredicatePrefix = "SYSTEM ERROR ! There is no predicate ";
inline constexpr const char* kNoActionPrefix = "SYSTEM ERROR ! There is no action ";
inline constexpr const char* kExtensibleCorrupted = "Extensible CB corrupted !";
inline constexpr const char* kNotAllRelatedSets = "SYSTEM ERROR ! Not all cases have RelatedSet";
inline constexpr const char* kFileNameWrong = "File name is wrong !";

// Gauge captions of the load dialog, sent as the progress label before each phase.
inline constexpr const char* kGaugeCases = "Loading Cases.....";
inline constexpr const char* kGaugeProblems = "Get Extensible Datas...";
inline constexpr const char* kGaugeAdg = "Get ADG values...";
inline constexpr const char* kGaugeCompetence = "Recomputing the competence...";
inline constexpr const char* kGaugeFootprint = "Getting Footprinted cases";
inline constexpr const char* kGaugeRelated = "Getting Related Set for each case:";

// What the load dialog shows for a chosen file before it is read.
struct CaseBasePreview {
  std::string domain = kDomainNotDefined;  // the domain named in the file
  int cases = 0;                           // the number of cases
  // An extensible case base: its note is shown and the gauges of problems, ADG
  // values and competence are used.
  bool extensible = false;
  int footprintCases = 0;    // the footprint and related-set gauges are used when > 0
  bool loadEnabled = false;  // "Load"
  bool unreadable = false;   // the file could not be read (its message was shown)
};

// The preview of a file's text. A domain that differs (ignoring case) from the loaded
// domain's name needs the answer to kOtherCaseBaseDomainQuestion: without one the
// preview stops with the question pending, and No stops it with "Load" off.
// maxCases: the most cases a case base may hold (5000; more only when the table
// size limits are lifted).
CaseBasePreview previewCaseBaseText(std::string_view text, const std::string& loadedDomainName,
                                    Messages& messages, std::optional<Answer> otherDomain,
                                    std::optional<PendingQuestion>& pending, int maxCases = kMaxCases);
CaseBasePreview previewCaseBaseFile(const std::filesystem::path& path, const std::string& loadedDomainName,
                                    Messages& messages, std::optional<Answer> otherDomain,
                                    std::optional<PendingQuestion>& pending, int maxCases = kMaxCases);
// The same, asking the question through messages.
CaseBasePreview previewCaseBaseText(std::string_view text, const std::string& loadedDomainName,
                                    Messages& messages);
CaseBasePreview previewCaseBaseFile(const std::filesystem::path& path, const std::string& loadedDomainName,
                                    Messages& messages);

struct CaseBaseLoadOptions {
  // The domain name shown in the status panel: the domain line of a rewritten file.
  std::string domainCaption;
  CompetenceOptions competence;
  // The most cases the file may hold: 5000, unless the table size limits are lifted.
  int maxCases = kMaxCases;
  // With the table size limits lifted, a case's plan (500 actions) and fact lists
  // (3000 facts) are bounded by memory only, as the planner that wrote them was.
  bool capacityLimits = true;
  // Only what planning from the cases needs: the cases and the footprint section. The
  // problems, the ADG values and the competence model are neither read nor computed,
  // and the file is never written back (a planning run that may not retrieve at all
  // should not pay for the competence of every case).
  bool casesOnly = false;
};

enum class LoadStatus { Loaded, Refused, Cancelled };

struct CaseBaseLoadResult {
  LoadStatus status = LoadStatus::Refused;
  std::unique_ptr<CaseBase> caseBase;      // the new case base when Loaded
  std::string domain = kDomainNotDefined;  // the domain the file names
  bool extensible = false;                 // the file has the extensible section
  bool adgValuesRead = false;              // ... with its ADG values
  bool mustRewrite = false;                // extensible without ADG values, values computed: to be saved
  bool rewritten = false;                  // loadCaseBaseFile wrote the file back
  bool ok() const { return status == LoadStatus::Loaded; }
};

// Reads a case base from the text of a file. Names are resolved against the ground
// tables (facts by their predicate's range, actions by their schema); a name that
// does not resolve is reported and left out. An extensible case base gets its
// competence model (from the file's ADG values, or computing them). Refused: more
// than options.maxCases cases (5000); while options.capacityLimits holds, a plan of
// more than 500 actions or a fact list of more than 3000 facts; a line that cannot
// be read (a number that is no integer, a line cut short). Each has a message that
// names the line.
CaseBaseLoadResult loadCaseBaseText(std::string_view text, const DomainModel& domain,
                                    const GroundModel& ground, Ports& ports,
                                    const CaseBaseLoadOptions& options = {});
// As loadCaseBaseText, reading the file; an extensible file without ADG values is
// written back at once (extensible) so that the computed values are kept.
CaseBaseLoadResult loadCaseBaseFile(const std::filesystem::path& path, const DomainModel& domain,
                                    const GroundModel& ground, Ports& ports,
                                    const CaseBaseLoadOptions& options = {});

enum class SaveStatus { Written, NothingToWrite, BadPath, WriteFailed };

// The text of the file, CR LF lines; empty for an empty case base. The extensible
// section is written when asked ("Save as Extensible Case-Base", which the save
// panel offers for an extensible case base only).
std::string caseBaseText(const CaseBase& cb, const GroundModel& ground, const std::string& domainCaption,
                         bool extensible);
// Writes the file: "File name is wrong !" for an empty path, nothing for an empty
// case base. The text goes to a temporary file in the same folder that then replaces
// the target, so a failed write never leaves half a file.
SaveStatus SaveCaseBase(const CaseBase& cb, const GroundModel& ground, const std::filesystem::path& path,
                        const std::string& domainCaption, bool extensible, Messages& messages);

}  // namespace quorvel
