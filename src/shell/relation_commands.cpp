/*
 * Carries out the commands that load, clear, save, edit and list the workspace's predicate
 * relation. Loading is split in two: computeRelationLoad reads the file without changing anything,
 * and applyRelationLoad installs the relation, sets the state and caption, sends notes to the
 * history and shows the warnings in one box. The editor functions turn a 0-based predicate index
 * into its signature through predicateAt and change the one entry of one section stored under that
 * signature. Both save paths write the relation with the domain's name. On success they mark the
 * relation Loaded and take the file name as its caption.
 */
#include "shell/relation_commands.h"

#include "shell/status_panel.h"

namespace quorvel {

namespace {

// Null when no domain is loaded or the index is outside the predicate table. The negative test
// comes before the unsigned cast.
const Predicate* predicateAt(const Workspace& ws, int index) {
  if (!ws.domain.loaded()) return nullptr;
  const auto& predicates = ws.domain.model.predicates;
  if (index < 0 || index >= static_cast<int>(predicates.size())) return nullptr;
  return &predicates[static_cast<std::size_t>(index)];
}

// Type numbers are 1-based, so type 1 is d.types[0]. Zero or an out-of-range number gives an empty
// name, and the line then ends with ": ".
std::string typeNameOf(const DomainModel& d, int type) {
  return type >= 1 && type <= static_cast<int>(d.types.size())
             ? d.types[static_cast<std::size_t>(type) - 1].name
             : std::string();
}

// The lines the variables memo shows first: "Name: TYPE" per parameter.
std::vector<std::string> parameterLines(const DomainModel& d, const Predicate& p) {
  // The lines follow parameter order and are rebuilt from the domain on each call.
  // leaveRelationMemo depends on that to recognise them and strip them.
  std::vector<std::string> lines;
  for (int k = 0; k < p.arity(); ++k)
    lines.push_back(p.paramNames[static_cast<std::size_t>(k)] + ": " +
                    typeNameOf(d, p.paramTypes[static_cast<std::size_t>(k)]));
  return lines;
}

const char* sectionTitle(RelationSection s) {
  switch (s) {
    case RelationSection::mustBeOnInsert:
      return "mustBeOnInsert";
    case RelationSection::mustNotBeOnInsert:
      return "mustNotBeOnInsert";
    case RelationSection::mustBeOnDelete:
      return "mustBeOnDelete";
    case RelationSection::mustNotBeOnDelete:
      return "mustNotBeOnDelete";
    case RelationSection::occurrence:
      return "occurrence";
    case RelationSection::variablesRelation:
      return "variablesRelation";
    case RelationSection::restricted:
      return "restricted";
    case RelationSection::relevant:
      break;
  }
  // relevant ends the switch and lands here, as does any value outside the enumerators.
  return "relevant";
}

bool isLineList(RelationSection s) {
  // occurrence and relevant each hold one value per predicate. Every other section holds a list of
  // lines.
  return s != RelationSection::occurrence && s != RelationSection::relevant;
}

std::string joinedLines(const std::vector<std::string>& lines) {
  std::string text;
  // Lines are separated by "\r" with none at the end; {"a","b"} becomes "a\rb" and an empty list
  // becomes "".
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\r" : "") + lines[i];
  return text;
}

}  // namespace

std::optional<std::string> relationDomainLine(Workspace& ws, const std::filesystem::path& file) {
  std::optional<std::string> line = relationFileDomainLine(file);
  if (!line) ws.ports.messages.show("The file " + file.string() + " cannot be read");
  return line;
}

RelationFileResult computeRelationLoad(const Workspace& ws, const std::filesystem::path& file) {
  // With no domain loaded the reader gets null and checks nothing against a domain.
  return readRelationFile(file, ws.domain.loaded() ? &ws.domain.model : nullptr);
}

bool applyRelationLoad(Workspace& ws, const std::filesystem::path& file, RelationFileResult&& result) {
  if (!result.read) {
    // A refusal from the reader is shown as it is. Only when the reader gave no refusal is the
    // generic unreadable-file message used.
    ws.ports.messages.show(result.refusal.empty() ? "The file " + file.string() + " cannot be read"
                                                  : result.refusal);
    return false;
  }
  // Reached only for a completely read file. A failed read returns above and leaves the relation,
  // its state and its caption as they were.
  ws.predicateRelation = std::move(result.relation);
  ws.relation.state = RelationState::Loaded;
  ws.relation.caption = file.filename().string();
  // A short file is no fault: what it lacks goes to the history, not into a box.
  for (const std::string& note : result.notes) ws.ports.trace.hist(note);
  // The warnings of one file in one box, one line each.
  if (!result.warnings.empty()) ws.ports.messages.show(joinedLines(result.warnings));
  return true;
}

bool loadRelationFile(Workspace& ws, const std::filesystem::path& file) {
  return applyRelationLoad(ws, file, computeRelationLoad(ws, file));
}

void clearRelation(Workspace& ws) {
  ws.predicateRelation.clear();
  // The slot is reset first and the state set after it, so the reset does not overwrite Cleared.
  ws.relation = RelationSlot{};
  ws.relation.state = RelationState::Cleared;
}

void prepareRelationSave(Workspace& ws, const std::string& folder) {
  SavePanel& panel = ws.savePanel;
  // A fresh panel drops any name or mode left over from an earlier save.
  panel = SavePanel{};
  panel.visible = true;
  panel.mode = SaveMode::Relation;
  panel.folder = folder;
  const std::string caption = statusPanel(ws).relationRow.caption;
  // The status panel's caption is used, and its "no relation" text falls back to the domain's
  // name.
  panel.fileName = caption == kNoRelationLoaded ? ws.domain.name : caption;
}

RelationSaveOutcome saveRelation(Workspace& ws) {
  SavePanel& panel = ws.savePanel;
  std::string name = panel.fileName;
  ws.CurrentFilePath = name;
  if (name.empty()) {
    ws.ports.messages.show("There is no file name");
    return RelationSaveOutcome::NoName;
  }
  // ".rsd" is added only when the name has no dot anywhere: "blocks" becomes "blocks.rsd", while
  // "blocks.txt" and "my.rel" stay as typed.
  if (name.find('.') == std::string::npos) name += ".rsd";
  // An empty folder leaves the name as a relative path.
  const std::filesystem::path path =
      panel.folder.empty() ? std::filesystem::path(name) : std::filesystem::path(panel.folder) / name;
  if (writeRelationFile(path, ws.predicateRelation, ws.domain.name, ws.ports.messages) !=
      RelationWriteStatus::Written)
    return RelationSaveOutcome::NotWritten;
  ws.relation.state = RelationState::Loaded;
  // The caption takes the name with any added extension.
  ws.relation.caption = name;
  ws.ports.messages.show(kRelationSaved);
  return RelationSaveOutcome::Saved;
}

bool saveRelation(Workspace& ws, const std::filesystem::path& path) {
  if (writeRelationFile(path, ws.predicateRelation, ws.domain.name, ws.ports.messages) !=
      RelationWriteStatus::Written)
    return false;
  ws.relation.state = RelationState::Loaded;
  // Unlike the panel version, this one shows no saved message.
  ws.relation.caption = path.filename().string();
  return true;
}

RelationSection memoSection(RelationMemo memo) {
  switch (memo) {
    case RelationMemo::mustBeOnInsert:
      return RelationSection::mustBeOnInsert;
    case RelationMemo::mustNotBeOnInsert:
      return RelationSection::mustNotBeOnInsert;
    case RelationMemo::mustBeOnDelete:
      return RelationSection::mustBeOnDelete;
    case RelationMemo::mustNotBeOnDelete:
      return RelationSection::mustNotBeOnDelete;
    case RelationMemo::restricted:
      return RelationSection::restricted;
    case RelationMemo::variables:
      break;
  }
  // variables ends the switch and lands here, so it maps to variablesRelation.
  return RelationSection::variablesRelation;
}

bool memoEditable(RelationMemo memo) {
  return memo == RelationMemo::mustNotBeOnInsert || memo == RelationMemo::restricted ||
         memo == RelationMemo::variables;
}

std::optional<RelationEditorView> relationEditorView(const Workspace& ws, int predicateIndex) {
  const Predicate* p = predicateAt(ws, predicateIndex);
  if (p == nullptr) return std::nullopt;
  const DomainModel& d = ws.domain.model;
  const PredicateRelation& rel = ws.predicateRelation;
  RelationEditorView v;
  v.signature = predicateSignature(*p);
  v.variables = parameterLines(d, *p);
  // The stored variablesRelation lines follow the parameter lines generated from the domain, which
  // is the layout leaveRelationMemo expects back.
  for (std::string& line : rel.lines(RelationSection::variablesRelation, v.signature))
    v.variables.push_back(std::move(line));
  v.mustBeOnInsert = rel.lines(RelationSection::mustBeOnInsert, v.signature);
  v.mustBeOnDelete = rel.lines(RelationSection::mustBeOnDelete, v.signature);
  v.mustNotBeOnDelete = rel.lines(RelationSection::mustNotBeOnDelete, v.signature);
  v.mustNotBeOnInsert = rel.lines(RelationSection::mustNotBeOnInsert, v.signature);
  v.restricted = rel.lines(RelationSection::restricted, v.signature);
  // Each box asks for one occurrence constant, in the order "At most one", "At least one", "Fixed
  // Predicate".
  v.occurrence = {rel.occurrenceFlag(v.signature, kAtMostOne), rel.occurrenceFlag(v.signature, kAtLeastOne),
                  rel.occurrenceFlag(v.signature, kFixedPredicate)};
  v.relevant = rel.isRelevant(v.signature);
  for (const DomainType& t : d.types) v.typeNames.push_back(t.name);
  return v;
}

bool leaveRelationMemo(Workspace& ws, int predicateIndex, RelationMemo memo,
                       const std::vector<std::string>& lines) {
  const Predicate* p = predicateAt(ws, predicateIndex);
  // A grey memo or an unknown predicate changes nothing and returns false.
  if (p == nullptr || !memoEditable(memo)) return false;
  // Every line is checked before anything is stored, so one bad line leaves the whole entry
  // unchanged.
  for (const std::string& line : lines)
    if (breaksRelationEntry(line)) {
      ws.ports.messages.show(kBadMemoLine + line);
      return false;
    }
  std::vector<std::string> stored = lines;
  if (memo == RelationMemo::variables) {
    // The parameter lines are made again at every display; storing them would repeat them.
    const std::vector<std::string> generated = parameterLines(ws.domain.model, *p);
    // The generated lines are stripped only when they are an exact prefix. With two generated
    // lines and {those two, "x"}, only {"x"} is stored. If the user edited a parameter line, every
    // line is stored.
    if (stored.size() >= generated.size() && std::equal(generated.begin(), generated.end(), stored.begin()))
      stored.erase(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(generated.size()));
  }
  // The whole entry is replaced by the given lines, not merged with the old ones.
  ws.predicateRelation.setLines(memoSection(memo), predicateSignature(*p), stored);
  return true;
}

void setOccurrence(Workspace& ws, int predicateIndex, const std::array<bool, 3>& ticked) {
  const Predicate* p = predicateAt(ws, predicateIndex);
  if (p == nullptr) return;
  // Each ticked box adds its constant. Ticking the first and third gives kAtMostOne +
  // kFixedPredicate, and ticking none gives 0.
  const int code =
      (ticked[0] ? kAtMostOne : 0) + (ticked[1] ? kAtLeastOne : 0) + (ticked[2] ? kFixedPredicate : 0);
  ws.predicateRelation.setOccurrence(predicateSignature(*p), code);
}

void setRelevant(Workspace& ws, int predicateIndex, bool relevant) {
  const Predicate* p = predicateAt(ws, predicateIndex);
  if (p == nullptr) return;
  ws.predicateRelation.setRelevant(predicateSignature(*p), relevant);
}

std::vector<std::string> relationListing(const DomainModel& domain, const PredicateRelation& relation) {
  std::vector<std::string> out;
  std::vector<std::string> signatures;
  // The signatures are built once and reused, both for the listing and for the foreign-entry
  // lookup below.
  for (const Predicate& p : domain.predicates) signatures.push_back(predicateSignature(p));
  for (const std::string& sig : signatures) {
    out.push_back(sig);
    for (int s = 0; s < kRelationSectionCount; ++s) {
      const auto section = static_cast<RelationSection>(s);
      const std::string title = std::string("  ") + sectionTitle(section) + ":";
      const std::optional<std::string> value = relation.value(section, sig);
      if (!isLineList(section)) {
        // A single-value section prints its title and, when it has a value, that value after a
        // space.
        out.push_back(title + (value ? " " + *value : std::string()));
        continue;
      }
      const std::vector<std::string> lines = relation.lines(section, sig);
      // An empty line list still prints its title, so every section appears for every predicate.
      if (lines.empty()) out.push_back(title);
      for (const std::string& line : lines) out.push_back(title + " " + line);
    }
  }
  // Entries whose signature the domain does not have: kept, never used.
  std::vector<std::string> foreign;
  for (int s = 0; s < kRelationSectionCount; ++s) {
    const std::string& text = relation.sections[static_cast<std::size_t>(s)];
    // The raw section text is scanned as a run of entries, each starting with ';', its signature
    // up to the next ':', and its value up to the next ';' or the end. For example, ";p:x;q:y"
    // gives sig "p" with value "x" and sig "q" with value "y".
    std::size_t pos = 0;
    while (pos < text.size()) {
      const std::size_t colon = text.find(':', pos + 1);
      // The scan of a section stops at the first place that does not start with ';' or has no ':'
      // after it.
      if (text[pos] != ';' || colon == std::string::npos) break;
      std::size_t close = text.find(';', colon + 1);
      if (close == std::string::npos) close = text.size();
      const std::string sig = text.substr(pos + 1, colon - pos - 1);
      // Only signatures that no domain predicate has are collected. The rest were already printed
      // above.
      if (std::find(signatures.begin(), signatures.end(), sig) == signatures.end())
        foreign.push_back(std::string("  ") + sectionTitle(static_cast<RelationSection>(s)) + ": " + sig +
                          " " + text.substr(colon + 1, close - colon - 1));
      // Past the end of the text the loop ends, which covers a last entry with no closing ';'.
      pos = close + 1;
    }
  }
  if (!foreign.empty()) {
    out.push_back("Entries for predicates the domain does not have (never used):");
    out.insert(out.end(), foreign.begin(), foreign.end());
  }
  return out;
}

}  // namespace quorvel
