#pragma once
// What the pictures of a case base show: the competence and the type of every IN
// case with its footprint mark, and the ADG matrix; and the text that carries it
// from the command line to the plotting tool (quorvel-plot), which draws it.
//
//   competence-picture
//   limit 1
//   case 1 2 SPANNING footprint      case number, competence, type, mark (optional)
//   case 3 2 PIVOTAL
//   adg-size 3                       then one row per case i: the value of case i
//   adg 1 0 0 5                      for the problem of each case j
//   adg 2 3 0 4
//   adg 3 1 2 0
//
// Reading is strict: every line is one of these, numbers are whole, cases are
// ascending within 1 .. adg-size, rows come in order and are complete.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "casebase/case_base.h"

namespace quorvel {

enum class CaseKind { Pivotal, Auxiliary, Spanning };

// "PIVOTAL", "AUXILIARY", "SPANNING" (the texts of CaseType).
const char* caseKindText(CaseKind kind);

struct CasePicture {
  int number = 0;      // the case's number in the case base
  int competence = 0;  // CaseCompetenceValue with groups
  CaseKind kind = CaseKind::Pivotal;
  bool footprint = false;
};

struct CompetencePicture {
  int limit = 0;                   // the competence limit of the sets
  std::vector<CasePicture> cases;  // the IN cases, ascending
  int size = 0;                    // cases of the ADG matrix (IN and OUT)
  std::vector<std::int16_t> adg;   // entry (i, j) at (i - 1) * size + (j - 1)
  int adgAt(int i, int j) const {
    return adg[static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(size) +
               static_cast<std::size_t>(j - 1)];
  }
};

// The picture of a case base with competence data (an empty one without).
CompetencePicture competencePicture(const CaseBase& cb);

std::string competencePictureText(const CompetencePicture& picture);
// The picture from its text; nothing, and a message naming the line, when the text is
// not one. At most kMaxCases cases.
std::optional<CompetencePicture> readCompetencePicture(std::string_view text, std::string& error);

}  // namespace quorvel
