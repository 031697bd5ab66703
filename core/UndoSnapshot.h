#pragma once
/// The one-step undo: the caption of the step that can be undone and what it changed, either
/// every area's rectangle or the page colour with every area's background colour.

#include <array>
#include <string>
#include <string_view>

#include "core/Area.h"

namespace corvina::core {

inline constexpr std::string_view kNothingToUndo = "[Nothing to Undo]";

struct UndoSnapshot {
  std::string Caption{kNothingToUndo};
  bool IsColor = false;                      ///< colours, else rectangles
  std::array<Rect, MaxAreas + 1> Rects{};    ///< [n] area n
  std::array<Color, MaxAreas + 1> Colors{};  ///< [0] the page colour, [n] area n

  bool CanUndo() const { return Caption != kNothingToUndo; }
  /// Names the step; an empty caption means nothing can be undone.
  void Name(std::string_view caption, bool isColor) {
    IsColor = isColor;
    Caption = caption.empty() ? std::string(kNothingToUndo) : std::string(caption);
  }
  void Clear() { Name({}, false); }
  /// Area n was removed: the areas after it move down.
  void RemoveSlot(int n) {
    for (int i = n; i < MaxAreas; ++i) {
      Rects[static_cast<size_t>(i)] = Rects[static_cast<size_t>(i + 1)];
      Colors[static_cast<size_t>(i)] = Colors[static_cast<size_t>(i + 1)];
    }
  }
};

}  // namespace corvina::core
