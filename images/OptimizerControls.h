#pragma once
/// The optimizer window's rules apart from the conversion itself: which controls are enabled
/// when, the texts it shows beside them, the save dialog it asks, and what its "Link to old
/// image" and "Edit" buttons do to the document and the result.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Area.h"
#include "core/Prompter.h"
#include "core/Result.h"
#include "images/Optimizer.h"

namespace corvina::core {
class Document;
}

namespace corvina::images {

inline constexpr int MinQuality = 10;
inline constexpr int MaxQuality = 100;
/// qpct: "(" + quality + "%)".
std::string QualityText(int quality);

/// The caption while a picture is open: "Image Optimizer - Analyzing " + its file.
std::string AnalyzingCaption(std::string_view path);
inline constexpr const char* OptimizerCaption = "Image Optimizer";

/// A target side typed into its field: the number limited to 1..9999, or `previous` when the
/// text is no number.
int32_t TargetSide(std::string_view text, int32_t previous);

/// The status line while picking the transparent colour: "[R:" r " ,G:" g ", B:" b "]".
std::string PickedColorText(core::Color color);
inline constexpr const char* PickHintText = "Click to select transparent color.";
inline constexpr const char* ConvertedHintText = "Image after conversion";

struct PixelPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const PixelPoint&) const = default;
};
/// The pixel of a picture of `pictureW` x `pictureH` under the point (x, y) of a view that
/// shows it at `shownW` x `shownH`; limited to the picture.
PixelPoint PickedPixel(int32_t x, int32_t y, int32_t shownW, int32_t shownH, int32_t pictureW, int32_t pictureH);

/// The window's state, from which the enabling of its controls follows.
struct OptimizerPhase {
  OutputFormat format = OutputFormat::Jpeg;
  bool gifRefused = false;  ///< this picture has more than 256 colours: GIF is off for good
  bool busy = false;        ///< a conversion is running
  bool converted = false;   ///< the working file holds a finished conversion
  bool saved = false;       ///< "Save As..." has saved a result
  bool savedUnderNewName = false;  ///< ... under a name other than the source's
  bool linked = false;             ///< "Link to old image" has been done
  bool canLink = false;            ///< the caller gave a document and an area
  bool canUseLoRes = false;        ///< the caller takes a low-resolution file
  bool canEdit = false;            ///< an outside editor can be run
};

struct ControlEnabling {
  bool gif = true;           ///< fGIF
  bool interlaced = false;   ///< Interlaced: GIF only
  bool transparent = false;  ///< UseXpar and the colour swatch: GIF only
  bool save = false;         ///< "Save As..."
  bool loRes = false;        ///< "Add as lo-res image"
  bool useNewFile = false;   ///< "Use new file on page."
  bool linkToOld = false;    ///< "Link to old image"
  bool editSource = false;
  bool editConverted = false;
  bool operator==(const ControlEnabling&) const = default;
};
ControlEnabling EnablingOf(const OptimizerPhase& phase);

inline constexpr const char* SaveTitle = "Save image as ...";
inline constexpr const char* JpegFilter = "JPEG files|*.jpg";
inline constexpr const char* GifFilter = "CompuServe GIF files|*.gif";
/// The save dialog for the result: `name` (the source, or the file saved last) with the
/// format's extension, in the name's folder.
core::FileRequest SaveRequest(std::string_view name, OutputFormat format);

/// True when the saved file, made relative to the document, differs from the source made
/// relative the same way (the page would then show another file).
bool SavedUnderNewName(std::string_view saved, std::string_view source, std::string_view documentFileName,
                       std::string_view currentFolder);

inline constexpr const char* LinkQuestionText = "Create new image as a link to the old file?";
inline constexpr const char* ReplaceLinkQuestionText = "Current image is already linked.\r\nReplace current link?";
/// "Link to old image": asks, then links image area `area` to the source file.  An area that
/// already has a link keeps its event code and target after a second question; otherwise a
/// link record is appended (saved style 1, saved colour 0).  True when the link was made;
/// false when the user declined; an error when the link table is full.
core::Result<bool> LinkToOldImage(core::Document& document, int area, std::string_view sourcePath,
                                  core::Prompter& prompter);

/// "Save As...": an existing target is deleted, then the working file's content written to
/// it.  The working file stays, still the window's own, so that it can be edited or saved
/// again.  Errors name the file.
core::Status SaveResult(const AnalyseResult& result, std::string_view target);

/// After the working file was changed in an outside editor: `result` with the file read again
/// (a JPEG as JPEG, a GIF as GIF) and its size texts measured against the source.
core::Result<AnalyseResult> ReloadWorkingFile(const OptimizerSource& source, AnalyseResult result);

}  // namespace corvina::images
