#pragma once
// Turns the styled runs of the RTF reader into a Qt text document.
#include "shell/rtf_reader.h"

class QTextDocument;

namespace quorvel {

// Replaces the content of `target` with `doc`.
void fillTextDocument(const RtfDocument& doc, QTextDocument& target);

}  // namespace quorvel
