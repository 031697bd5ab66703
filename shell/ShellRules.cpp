/*
 * Holds calculations of the main window that need no widget: each function takes plain values and
 * returns the result for the caller to apply. The one piece of state is the step of
 * AddSpaceStepper, which Repeat advances and Press and Release set back.
 */
#include "shell/ShellRules.h"

#include <algorithm>

#include "core/Document.h"
#include "core/Paths.h"
#include "core/Strings.h"

namespace corvina::shell {

std::string WindowTitle(std::string_view caption) {
  // RecoveredCaption begins with a blank, so the test trims a copy while the caption is returned
  // as given.
  if (core::StartsWith(core::TrimLeft(caption), kApplicationTitle)) return std::string(caption);
  return std::string(kApplicationTitle) + std::string(caption);
}

std::string RecoveredCaption(std::string_view fileName) {
  return " Corvina - " + std::string(fileName) + " [RECOVERED VERSION]";
}

int32_t ScrollPositionAfterKey(ScrollKey key, int32_t position, int32_t viewHeight, int32_t pageHeight) {
  // Sums run in 64 bits so that extreme positions cannot overflow. Page 1000 and view 300 give
  // last 700; Page Down from 500 reaches 800 and is cut to 700.
  const int64_t last = std::max<int64_t>(0, int64_t{pageHeight} - viewHeight);
  int64_t next = position;
  switch (key) {
    case ScrollKey::PageUp: next = int64_t{position} - viewHeight; break;
    case ScrollKey::PageDown: next = int64_t{position} + viewHeight; break;
    case ScrollKey::Home: next = 0; break;
    case ScrollKey::End: next = last; break;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(next, 0, last));
}

int32_t AddSpaceStepper::Repeat(int32_t pageHeight) {
  // From height 100 the repeats give 105, 111, 118.
  if (int64_t{pageHeight} + m_step > core::kMaxPageExtent) return pageHeight;
  const int32_t grown = pageHeight + m_step;
  ++m_step;
  return grown;
}

std::string_view BoxesButtonHint(bool down) { return down ? "Hide bounding boxes" : "Show bounding boxes"; }

std::string StoredBackgroundImage(std::string_view chosen, std::string_view documentPath,
                                  std::string_view currentFolder, bool relativeCvd) {
  if (!relativeCvd) return std::string(chosen);
  return core::MakeRelativePath(chosen, documentPath, currentFolder);
}

}  // namespace corvina::shell
