#pragma once
/// The document commands of the main window as flows over the model: New (after its dialog),
/// Open, Save As, Revert, Exit, deletion of the selection, and the fixed messages of the File
/// menu.  Questions and file choices go through the context's prompter.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/DocumentFile.h"
#include "core/Result.h"

#include "design/DesignState.h"

namespace corvina::core {
class Document;
class Prompter;
class Settings;
}  // namespace corvina::core

namespace corvina::shell {


inline constexpr std::string_view kOpenTitle = "Open Corvina document or template";
inline constexpr std::string_view kOpenFilter =
    "Corvina Hypertext Document (*.cvd)|*.cvd|Corvina HyperText Template (*.cvt)|*.cvt|"
    "Corvina Project (*.cvp)|*.cvp";
/// The filter of kSaveAsFilter that saves a template.
inline constexpr int kTemplateFilter = 1;
inline constexpr std::string_view kRevertQuestion =
    "This will loose all changes.\n\rAre you sure you want to revert to last saved version?";
/// Revert when the document's file is gone: the text after the file's path.
inline constexpr std::string_view kRevertVanished =
    " no longer exists, so there is no saved version to revert to.\r\nThe page stays as it is; save it to "
    "keep it.";
inline constexpr std::string_view kExitQuestion = "Save file before exiting ?";
inline constexpr std::string_view kImportHtmlMessage =
    "To import an HTML file, either drag and drop the file from the Explorer or some folder into the "
    "Design area in Corvina, or create a text area, double-click it, and choose 'Import text' from the "
    "menu that appears.";
inline constexpr std::string_view kImportTwainMessage =
    "Corvina supports TWAIN devices for acquiring images. To acquire an image, create an image area "
    "and double-click it. Click on the 'Acquire' button next to the 'Image file name' fields.";
inline constexpr std::string_view kDeleteQuestion =
    "This action will delete the area(s) permanently (can't undo).\n\rAre you sure you want to proceed "
    "with deletion?";

/// The confirmed "New Page" dialog.
struct NewPageValues {
  std::string title;
  std::string width;   ///< as typed; a non-number keeps the design window's width
  std::string height;  ///< as typed; a non-number keeps the design window's height
  std::optional<core::MetaInfo> meta;  ///< confirmed in the dialog's "Meta Information ..."
};

/// New after its dialog: resets the document, sets the canvas size from the dialog (numbers
/// are kept within 1..32766), the title under the 80-character rule and clears the "Disable
/// Level 2 generation" switch; meta information confirmed in the dialog is stored in the new
/// page record.  The new document is unchanged.
void ApplyNewPage(core::Document& doc, const NewPageValues& values, int32_t viewWidth, int32_t viewHeight);

/// Open: asks to save, then the open dialog starting at the current document; a chosen file
/// is loaded with the changed flag cleared.  Templates open untitled.
core::LoadReport RunOpen(core::Document& doc, core::FileContext& ctx);

/// Save As: the save dialog proposing the current name (or "Untitled"); on OK a name chosen
/// under the template filter gets ".cvt", and the document is saved (which deletes the
/// scratch copy of the current name; a failed save keeps it).  Cancelled:
/// ErrorCode::Cancelled, nothing written.
core::Status RunSaveAs(core::Document& doc, core::FileContext& ctx);

/// Save: saves under the document's name, asking for one first when it is untitled; the
/// scratch copy of the name it had goes too.
core::Status RunSave(core::Document& doc, core::FileContext& ctx);

/// Revert: asks, and on Yes reloads the document's file without asking to save.  Nothing is
/// asked or changed when the document has no file to go back to.
core::LoadReport RunRevert(core::Document& doc, core::FileContext& ctx);

enum class ExitDecision { Terminate, Stay };
/// Exit: a changed document asks "Save file before exiting ?"; Cancel, or a save that leaves
/// the document changed, stays.  Terminating clears the changed flag and deletes the scratch
/// copy.
ExitDecision RunExit(core::Document& doc, core::FileContext& ctx);

/// Deletes the selected areas (or `fallbackArea` when none is selected; 0 for none).  Asks
/// first unless at most one area goes and Config/"Confirm-Del" is "No".  Clears the undo
/// snapshot.  Returns the number of areas deleted.
int DeleteSelectedAreas(design::DesignState& surface, core::Document& doc, core::Prompter& prompter, const core::Settings& settings, int fallbackArea = 0);

/// "Mark all text areas transparent": every text area (custom HTML too) shows the page background.
void MarkTextAreasTransparent(core::Document& doc);

/// "Select &All": chooses the select tool first, then selects every area.
void SelectAllAreas(design::DesignState& surface);

}  // namespace corvina::shell
