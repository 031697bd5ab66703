#pragma once
/// Where the shell shows information cards.  The card window and its suppression rules belong
/// to the information cards; until they are installed every card is a no-op.

namespace corvina::shell::ui {

class CardHost {
 public:
  virtual ~CardHost() = default;
  /// Card n, unless the user switched it (or all cards) off.
  virtual void ShowCard(int /*n*/) {}
  /// Card n whatever the switches say.
  virtual void ShowCardForced(int /*n*/) {}
};

}  // namespace corvina::shell::ui
