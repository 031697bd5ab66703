#pragma once
/// Information cards: small help windows offered at particular moments.  Each card can be
/// dismissed for good (Cards/n not empty) and all of them switched off at once (Config/"No
/// cards" = "Yes"); a forced card is shown whatever the switches say.

#include <cstdint>
#include <string_view>

#include "core/Area.h"
#include "core/Result.h"

namespace corvina::core {
class Settings;
}  // namespace corvina::core

namespace corvina::shell {


inline constexpr int kCardCount = 32;
inline constexpr std::string_view kCardWindowCaption = "Corvina Help";
inline constexpr std::string_view kCardHeading = "Corvina Information Cards";
inline constexpr std::string_view kCardDismissText = "Don't show this card again.";
/// The card keeps this distance from the right edge of the screen and its top this far above
/// the bottom of the main window.
inline constexpr int32_t kCardMargin = 20;

/// The text of card n (0..31); empty for any other number.
std::string_view CardText(int n);

enum class CardMode { Offered, Forced };

/// Whether `ShowCard` (Offered) or `ShowCardForced` (Forced) shows card n now.
bool CardOffered(const core::Settings& settings, int n, CardMode mode);

/// The "Don't show this card again." box: checked writes Cards/n = "x", unchecked empties it.
core::Status SetCardDismissed(core::Settings& settings, int n, bool dismissed);

/// The card window's rectangle on `screen` (the available area): 20 pixels from its right
/// edge, its top 20 pixels above the main window's bottom, moved up as far as needed to stay
/// on the screen (a main window filling the screen would otherwise hide it below the edge).
core::Rect CardPlacement(const core::Rect& screen, int32_t mainWindowBottom, int32_t width, int32_t height);

}  // namespace corvina::shell
