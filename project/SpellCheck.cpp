/*
 * Spell-checks document files one after another, leaving the checking itself to a callback. Each
 * file is loaded into its own core::Document, and the callback gets a rich-text copy of one area
 * at a time. Areas it reports as changed are committed to the document, and the file is rewritten
 * when at least one was. A failure is recorded for its file and the run goes on.
 */
#include "project/SpellCheck.h"

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "text/EditorRules.h"
#include "text/EditorSession.h"
#include "text/Rtf.h"

namespace corvina::project {

std::vector<int> SpellCheckedAreas(const core::Document& doc) {
  std::vector<int> areas;
  for (int n = 1; n <= doc.AreaCount(); ++n)
    if (doc.Area(n).IsRichText()) areas.push_back(n);
  return areas;
}

text::RichText SpellCheckedText(const core::Document& doc, int n) {
  const std::string& payload = doc.Area(n).Payload;
  return text::LoadRichText(payload.empty() ? std::string_view(" ") : std::string_view(payload));
}

void ApplySpellChange(core::Document& doc, int n, text::RichText& text, const text::SpellRun::Change& change) {
  const int before = text.Length();
  if (change.Position < 0 || change.Position > before) return;
  // Read before the erase. At the very end of the text there is no character to copy a format
  // from, so the word is appended in the default one.
  const text::CharFormat format = change.Position < before ? text.Format(change.Position) : text::CharFormat{};
  text.Erase(change.Position, change.Position + change.Length);
  text.Insert(change.Position, change.Word, format);
  // The editor sees the replacement as one change with the caret after the new word.
  const int caret = change.Position + static_cast<int>(change.Word.size());
  const bool numbered = doc.Area(n).SubKind == core::SubNumbered;
  // Replacing 3 characters at position 4 by "then" in a text of 11 passes the lengths 11 and 12
  // and caret 8.
  text::TrackEdit(doc, n, {before, text.Length(), caret, 0, caret}, numbered,
                  text::NumberingStyleIndexAt(doc, n, change.Position));
}

namespace {

struct FileOutcome {
  core::Status status;
  bool written = false;
  bool stop = false;
};

FileOutcome CheckFile(const std::string& path, const AreaSpellCheck& check, bool keepBackup) {
  auto contents = core::ReadWholeDocument(path);
  if (!contents) return {contents.error()};
  core::Document doc;
  doc.ReplaceContents(std::move(*contents));
  doc.SetDocumentFileName(path);
  FileOutcome outcome;
  bool changed = false;
  for (const int n : SpellCheckedAreas(doc)) {
    text::RichText text = SpellCheckedText(doc, n);
    const AreaSpellResult result = check(doc, n, text);
    // The callback has to report its edits: unreported text is dropped here, though
    // ApplySpellChange may already have moved the area's records in doc.
    if (result.changed) {
      const core::area& a = doc.Area(n);
      text::CommitEditor(doc, n, {std::move(text), a.KindFlag1 != 0, a.KindFlag2 != 0});
      changed = true;
    }
    // Tested after the commit, so corrections in the area where the user stopped are kept.
    if (result.stop) {
      outcome.stop = true;
      break;
    }
  }
  if (!changed) return outcome;
  outcome.status = core::RewriteDocument(path, doc.Contents(), keepBackup);
  outcome.written = static_cast<bool>(outcome.status);
  return outcome;
}

}  // namespace

SpellRunReport SpellCheckFiles(const std::vector<std::string>& paths, const AreaSpellCheck& check,
                               const SpellRunOptions& options) {
  SpellRunReport report;
  const int count = static_cast<int>(paths.size());
  for (int i = 0; i < count; ++i) {
    if (options.progress) options.progress(i, count, paths[static_cast<size_t>(i)]);
    const FileOutcome outcome = CheckFile(paths[static_cast<size_t>(i)], check, options.keepBackup);
    if (!outcome.status) report.failed.push_back(outcome.status.error());
    if (outcome.written) report.changed.push_back(paths[static_cast<size_t>(i)]);
    if (outcome.stop) {
      // Stopping in the last file counts as a complete run: with 3 files, i = 2 gives 3 < 3.
      report.stopped = i + 1 < count;
      break;
    }
  }
  return report;
}

std::string SpellRunFailureText(const SpellRunReport& report) {
  if (report.failed.empty()) return {};
  std::string text = "The spelling of these documents could not be checked:";
  for (const auto& e : report.failed) text += "\n" + e.Message();
  return text;
}

}  // namespace corvina::project
