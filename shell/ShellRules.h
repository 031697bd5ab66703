#pragma once
/// Small rules of the main window: its title, the scrolling keys, the growth of the page by
/// "ADD SPACE", the choice of a drawing tool and the hint of the bounding-box button.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/Prompter.h"

namespace corvina::core {
class Document;
}  // namespace corvina::core

namespace corvina::shell {

/// The application title (the caption of the program's own message boxes too).
inline constexpr std::string_view kApplicationTitle = core::kAppTitle;

/// The window title for a document caption: the application title followed by the caption
/// (" - page.cvd", " - [untitled]"); a caption that names the program itself (the recovered
/// form " Corvina - page.cvd [RECOVERED VERSION]") stands alone.
std::string WindowTitle(std::string_view caption);

/// The caption after crash recovery.
std::string RecoveredCaption(std::string_view fileName);

enum class ScrollKey { PageUp, PageDown, Home, End };

/// The vertical scroll position after a key: Page Up goes up by the view's height, Page Down
/// makes the current bottom edge the top, Home goes to the top and End to the page bottom;
/// the result stays within 0 .. max(0, pageHeight - viewHeight).
int32_t ScrollPositionAfterKey(ScrollKey key, int32_t position, int32_t viewHeight, int32_t pageHeight);

/// "ADD SPACE": while the button is held every repeat lengthens the page by a step that grows
/// by one each time, starting at 5.
class AddSpaceStepper {
 public:
  void Press() { m_step = kFirstStep; }
  void Release() { m_step = kFirstStep; }
  /// The page height after one repeat; unchanged (and the step kept) when it would pass
  /// kMaxPageExtent.
  int32_t Repeat(int32_t pageHeight);
  int32_t Step() const { return m_step; }

  static constexpr int32_t kFirstStep = 5;

 private:
  int32_t m_step = kFirstStep;
};

/// The hint of the "Show Bounding Boxes" button.
std::string_view BoxesButtonHint(bool down);

/// The open dialog of the Document menu's "&Load Image" (the page background).
inline constexpr std::string_view kBackgroundImageTitle = "Load background image";
inline constexpr std::string_view kBackgroundImageFilter =
    "Images (*.gif;*.jpg;*.jpeg;*.jpe;*.bmp;*.pcx;*.tga)|*.gif;*.jpg;*.jpeg;*.jpe;*.bmp;*.pcx;*.tga|All files (*)|*";

/// The background image as the document keeps it: with Config/"Relative-CVD" "Yes" the chosen
/// file relative to the document (to `currentFolder` while it is untitled), otherwise as chosen.
std::string StoredBackgroundImage(std::string_view chosen, std::string_view documentPath,
                                  std::string_view currentFolder, bool relativeCvd);

}  // namespace corvina::shell
