// Feeds arbitrary bytes to the reader of the case-base picture text (what the command
// line hands to quorvel-plot). A text that reads must write back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "casebase/competence_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto picture = quorvel::readCompetencePicture(text, error);
  if (!picture) return 0;
  const std::string written = quorvel::competencePictureText(*picture);
  std::string again;
  const auto back = quorvel::readCompetencePicture(written, again);
  if (!back || quorvel::competencePictureText(*back) != written) std::abort();
  return 0;
}
