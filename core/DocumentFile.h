#pragma once
/// The document file (".cvd" documents, ".cvt" templates, ".cvz" scratch copies and the
/// "Area51.cvd" partial transfer): a 113-byte header, the page record and the areas each
/// followed by its payload, the form record, the link records and the paragraph records.
/// Little-endian, packed, cp1252 text.  Version 12 payloads are XOR-scrambled.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/Document.h"
#include "core/Result.h"

namespace corvina::core {

class Prompter;
class Settings;
class StatusSink;

inline constexpr uint8_t kScrambleKey = 0x55;
inline constexpr size_t kHeaderSize = 113;
inline constexpr size_t kAreaRecordSize = 41;
inline constexpr size_t kLinkRecordSize = 270;
inline constexpr size_t kParaRecordSize = 10;
/// XSave writes and XLoad reads this file in the current folder.
inline constexpr std::string_view kArea51File = "Area51.cvd";

/// A file as read, with what the reader noticed on the way.
struct DocumentData {
  int Version = 12;
  int DeclaredAreas = 0;       ///< n of the header
  std::string TitleString;     ///< title|background image, as stored
  bool HasPageRecord = false;
  bool HasFormRecord = false;
  int32_t DeclaredLinks = 0;   ///< m of the form record
  bool HasParaHeader = false;
  int32_t DeclaredParaInfo = 0;
  DocumentContents Contents;
  /// Record 0 of the links and the paragraph header as the file holds them (the reader uses
  /// only their string and counts; the rest is kept for showing the file).
  link_type FormRecordAsStored{};
  parainfo_type ParaHeaderAsStored{};
  bool Truncated = false;      ///< a section ended early
  int DroppedAreas = 0;        ///< beyond the 192-area capacity
  int DroppedLinks = 0;        ///< invalid or beyond capacity
  uint8_t ScrambleKey = kScrambleKey;
};

/// The largest document file read.  The format bounds only each payload (to 4 GB), not the
/// file; no page this program writes comes near this, and a file beyond it is refused
/// before it is read.
inline constexpr int64_t kMaxDocumentBytes = int64_t{256} << 20;

/// Reads a document file whole: a regular file of at most kMaxDocumentBytes.
Result<std::string> ReadDocumentFile(std::string_view path);

/// Decodes a file's bytes.  Fails with BadFormat (short header, wrong magic) or
/// HigherVersion; a truncated file yields what could be read.  Never reads past `bytes`.
Result<DocumentData> DecodeDocument(std::string_view bytes);

/// A document file read for a change that is written back to it: its contents, or an error
/// naming the file when it cannot be read, is no document, or could be read only in part
/// (writing back a file read in part would lose the rest of it).
Result<DocumentContents> ReadWholeDocument(std::string_view path);

/// Writes `contents` over the document file through a temporary file; with `keepBackup` the
/// file as it was is kept as ".bak" first.
Status RewriteDocument(std::string_view path, const DocumentContents& contents, bool keepBackup);

/// Encodes contents as a version 12 file.  `progress` receives records written and total.
std::string EncodeDocument(const DocumentContents& contents,
                           const std::function<void(int done, int total)>& progress = {});

/// Moves the areas from index `first` on right by max(0, 9 - smallest Left) and down by
/// max(0, 14 - smallest Top) when either minimum is too small; true when they moved.
bool RepairMargins(std::vector<area>& areas, size_t first = 0);

/// The `selected` areas (table order) as a document of their own: renumbered 1..n, with their links and
/// paragraph records renumbered, the page record and the form details.
DocumentContents SelectedContents(const Document& doc, const std::vector<int>& selected);

/// What the operations around a load or save do that belongs to other subsystems.
struct DocumentHooks {
  std::function<bool()> generationRunning;                       ///< load does nothing then
  std::function<void(const std::string& path)> openProject;      ///< a ".cvp" path
  std::function<void(const std::string& path, const std::string& title)> addHistory;
  /// After a save: the project question for a file in the project's folder.
  std::function<void(const std::string& path)> afterSave;
  /// A file that opens untitled (a template, a damaged file): the relative names in it count
  /// from the current folder, which this makes the file's own folder before the areas come.
  std::function<void(const std::string& folder)> enterFolder;
  /// Rename with references: rewrites each link URL while saving.
  std::function<std::string(const std::string& linkText)> rewriteLink;
};

/// The services a file operation uses.  Messages and questions go through the prompter
/// (the operation shows its own errors; the returned error is for flow control).
struct FileContext {
  Prompter& prompter;
  StatusSink& status;
  Settings& settings;
  DocumentHooks hooks{};
  std::string programFolder{};  ///< where scratch copies live; empty: ProgramFolder()
  std::string currentFolder{};  ///< for Area51.cvd and untitled documents; empty: the process's

  /// The program folder in use: `programFolder`, or ProgramFolder() when it is empty.
  std::string ProgramFolderInUse() const;
  /// The current folder in use: `currentFolder`, or the process's when it is empty.
  std::string CurrentFolderInUse() const;
};

/// The save dialog of Save As, and of a save that has no name yet.
inline constexpr std::string_view kSaveAsTitle = "Save document as...";
inline constexpr std::string_view kSaveAsFilter =
    "Corvina HyperText Document (*.cvd)|*.cvd|Corvina HyperText Template (*.cvt)|*.cvt";

/// The caption of a document that has a file: " - " + the file's name.
std::string DocumentCaption(std::string_view path);

/// The scratch copy of a document: program folder + its file name (or "Untitled.cvd") with
/// extension ".cvz".
std::string ScratchCopyPath(const Document& doc, const FileContext& ctx);

/// The question before a load, New, Open or a plug-in: "Document has changed..." when
/// changed (Yes saves), then deletes the scratch copy.  Returns false when Yes was answered
/// but the document is still unsaved (the name was not given or the write failed): the
/// scratch copy is then kept, and the caller should not go on to replace the document.
bool AskToSave(Document& doc, FileContext& ctx);

/// Saves to `path` (asking for a name first when empty); the document takes that name.
/// Keeps a ".bak" unless Config/"Backup" is "No".  The write is atomic: a failure leaves
/// the previous file intact and names the file and the reason.  After a successful save the
/// scratch copy of the name the document had ("Untitled.cvz" while untitled) is deleted,
/// unless it is the file just written, and so is the scratch copy of a new ".cvd" name.
Status SaveDocument(Document& doc, std::string_view path, FileContext& ctx);

enum class LoadOutcome {
  Loaded,         ///< the document was replaced
  Nothing,        ///< empty path, missing file, a generation is running, or the changed
                  ///< document was to be saved first and was not
  NotADocument,   ///< short header or wrong magic: refused with a message naming the file
  Unreadable,     ///< the file cannot be read (permissions, I/O, not a regular file, too
                  ///< large): refused with a message naming the file and the reason
  HigherVersion,  ///< refused with the higher-version dialog
  Project,        ///< a ".cvp" handed to the project hook
};

struct LoadReport {
  LoadOutcome outcome = LoadOutcome::Nothing;
  bool truncated = false;
  bool marginsRepaired = false;
  int declaredAreas = 0;  ///< n of the header
  int readAreas = 0;      ///< the areas kept
  int droppedLinks = 0;
  /// Part of the file could not be read: saving it again would write less than it held.
  bool Damaged() const { return truncated || readAreas < declaredAreas || droppedLinks > 0; }
  /// Every area of the file was read (links or list styles may still be missing).
  bool AllAreasRead() const { return readAreas >= declaredAreas; }
};

/// The warning after a damaged file was read: how much of it could be read, and that it is
/// open untitled.
std::string DamagedDocumentText(std::string_view path, const LoadReport& report);
/// The message for a file that cannot be opened as a document: "PATH is not a Corvina
/// document.", "PATH cannot be read: Permission denied." and the like.
std::string RefusedDocumentText(const Error& error);

/// Replaces the document with the file's content; the document stays as it was unless the
/// outcome is Loaded.  Templates (".cvt") stay untitled, and so does a damaged file (with a
/// warning saying how much could be read), so that the next Save asks for a name instead of
/// replacing the file with less; areas moved clear of the margins are said on the status
/// line.  A file that is not a document or cannot be read is refused with a message naming it.
LoadReport LoadDocument(Document& doc, std::string_view path, FileContext& ctx, bool askToSave = true);

/// Writes the `selected` areas to "Area51.cvd" in the current folder.
Status SaveSelectedAreas(const Document& doc, const std::vector<int>& selected, FileContext& ctx);

struct MergeReport {
  LoadOutcome outcome = LoadOutcome::Nothing;
  int firstArea = 0;  ///< numbers of the appended areas
  int lastArea = 0;
};

/// Appends the areas of "Area51.cvd" in the current folder to the document (the report names
/// them, for the caller to select).  Refused as a whole, with a message, when they would not fit the tables.
MergeReport MergeAreas(Document& doc, FileContext& ctx);

/// The dialog texts of a higher-version file.
inline constexpr std::string_view kHigherVersionCaption = "File created using higher version of Corvina.";
std::string HigherVersionText();

}  // namespace corvina::core
