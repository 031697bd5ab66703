#pragma once
/// What the property dialogs need from the program around them: the document, the settings,
/// the prompter for messages and questions, and the outside tools some buttons start.  The
/// optimizer, colour and font hooks default to the program's own windows when left empty;
/// without `runEditor` "Edit" does nothing, and without `acquire` "Acquire" reports that no
/// scanner was found.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Result.h"

class QWidget;

namespace corvina::core {
class Document;
class Prompter;
class Settings;
}  // namespace corvina::core

namespace corvina::design::ui {

/// The face and styles the font dialog hands back to the form elements dialog.
struct FontPick {
  std::string Face;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool KeepAttributes = false;  ///< "Keep existing attributes." was ticked
};

struct DialogServices {
  core::Document& doc;
  core::Settings& settings;
  core::Prompter& prompter;
  std::function<void(int)> card;                        ///< information cards
  std::function<void(const std::string&)> runEditor;    ///< "Edit": the file in its outside editor
  std::function<std::optional<std::string>(QWidget*)> acquire;  ///< "Acquire": a scanned picture
  /// "Convert / Optimize Graphics ...": the optimizer over a picture shown at w x h; the new
  /// picture's path.  Empty: the "Image Optimizer" window.
  std::function<std::optional<std::string>(QWidget*, const std::string&, int, int)> optimize;
  /// The colour selector from a colour.  Empty: the "Color Selector".
  std::function<std::optional<std::uint32_t>(QWidget*, std::uint32_t)> pickColour;
  /// The font dialog: sample text, face, colour, page colour, styles.  Empty: "Select Font".
  std::function<std::optional<FontPick>(QWidget*, const std::string&, const FontPick&, std::uint32_t, std::uint32_t)>
      selectFont;
  int canvasWidth = 640;   ///< the rule dialog's 100 %
  int averageCharWidth = 7;  ///< of 10-point "Courier", for select lists

  void Card(int n) const {
    if (card) card(n);
  }
};

/// cp1252 model text shown in a control.
QString Q(std::string_view cp1252);
/// A control's text for the model, or nothing (after telling the user) when it holds a
/// character the page's code page cannot hold.
std::optional<std::string> ModelText(const QString& text, core::Prompter& prompter);

}  // namespace corvina::design::ui
