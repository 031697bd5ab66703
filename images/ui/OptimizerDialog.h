#pragma once
/// The "Image Optimizer" window: one picture converted to a smaller JPEG or GIF, the source and
/// the result side by side with their sizes and download times, the result saved where the
/// user chooses.  Conversions run off the interface thread and can be cancelled.

#include <functional>
#include <optional>
#include <string>

#include "core/Area.h"

class QWidget;

namespace corvina::core {
class Document;
class Settings;
}  // namespace corvina::core

namespace corvina::images::ui {

/// What the caller knows about the picture's place.  Every member may stay empty: the window
/// then uses the picture's own size, the defaults of the settings, a white page and disables
/// the buttons whose effect it cannot carry out.
struct OptimizerContext {
  /// The image area's size on the page ("On Page -"), also the first target size; 0 takes
  /// the picture's own size.
  int pageWidth = 0;
  int pageHeight = 0;
  /// The open document's file (empty when untitled): the save dialog starts in its folder and
  /// "Link to old image" is offered when the saved file's name relative to it differs.
  std::string documentFileName;
  /// The settings ("Thumbnail width" / "Thumbnail height"); null: 32 x 32.
  const core::Settings* settings = nullptr;
  /// The page's background colour, shown behind the converted picture so that a transparent
  /// colour looks as it will on the page.
  core::Color pageColor = 0xFFFFFF;
  /// A line under the page size, e.g. "[This is the size of the custom area]".
  std::string note;
  /// Where the window's own working files go; empty: the program folder.
  std::string workingFolder;
  /// Information card n (27 before saving, 28 after a save under a new name); null: none.
  std::function<void(int)> showCard;
  /// Opens a file in the outside editor configured for its extension and returns once the
  /// editor is done (true when it ran); null disables both "Edit" buttons.
  std::function<bool(const std::string&)> runEditor;
  /// "Add as lo-res image": receives the saved file at once; null keeps the button disabled.
  std::function<void(const std::string&)> useAsLoRes;
  /// "Link to old image": the document and the image area being edited (1-based); without
  /// them the button stays disabled.
  core::Document* document = nullptr;
  int area = 0;
};

/// Shows the optimizer modally for the picture at `imagePath`.  Returns the file that "Use
/// new file on page." chose when the window is closed with "Ok"; nothing after "Cancel", after
/// "Ok" without that choice, and for a picture that cannot be read (the user is told why).
std::optional<std::string> RunOptimizer(QWidget* parent, const std::string& imagePath,
                                        const OptimizerContext& context = {});

}  // namespace corvina::images::ui
