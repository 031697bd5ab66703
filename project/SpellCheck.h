#pragma once
/// "Spell-check selected": every text area of each chosen document, custom HTML left out, is
/// checked in turn; the corrections go into the area's rich text as the editor makes them
/// (links and list records follow), and a document with corrections is written back.

#include <functional>
#include <string>
#include <vector>

#include "core/Result.h"
#include "text/RichText.h"
#include "text/Spelling.h"

namespace corvina::core {
class Document;
}

namespace corvina::project {

/// The areas checked, in table order: the text areas other than custom HTML.
std::vector<int> SpellCheckedAreas(const core::Document& doc);

/// The rich text of area n as the editor receives it: an empty payload counts as one space.
text::RichText SpellCheckedText(const core::Document& doc, int n);

/// A confirmed correction in area n's text: the word replaces the range in the format of its
/// first character, and the links and numbered-list records of the area move with the text.
void ApplySpellChange(core::Document& doc, int n, text::RichText& text, const text::SpellRun::Change& change);

/// What the check of one area did.
struct AreaSpellResult {
  bool changed = false;  ///< corrections were made: the text is stored
  bool stop = false;     ///< the user ended the run
};
/// Checks area n of `doc`: shows each unknown word and applies the corrections to `text`.
using AreaSpellCheck = std::function<AreaSpellResult(core::Document& doc, int n, text::RichText& text)>;

struct SpellRunOptions {
  bool keepBackup = true;  ///< keep the previous file as ".bak"
  /// Told before each file: index (0-based), count, path.
  std::function<void(int index, int count, const std::string& path)> progress;
};

/// What a spell check over document files did.
struct SpellRunReport {
  std::vector<std::string> changed;  ///< the files written, in order
  std::vector<core::Error> failed;   ///< one per file that could not be read or written, naming it
  bool stopped = false;              ///< the user ended the run before the last file
};

/// Loads each document whole, checks its areas one after another and writes a document with
/// corrections back through a temporary file.  A document that cannot be read or written is
/// reported and left as it was; the others are still checked.  When the user stops, the
/// corrections already made (in the current document too) are kept.
SpellRunReport SpellCheckFiles(const std::vector<std::string>& paths, const AreaSpellCheck& check,
                               const SpellRunOptions& options = {});

/// The message after a run with failures: the documents not checked or not written, by name.
std::string SpellRunFailureText(const SpellRunReport& report);

}  // namespace corvina::project
