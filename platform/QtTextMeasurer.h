#pragma once
/// Text metrics from Qt's fonts at 96 pixels per inch, whatever the screen says, so the
/// canvas, the emitters and headless generation agree.  Needs a QGuiApplication.

#include <QFont>

#include "core/TextMeasurer.h"

namespace corvina::platform {

/// The font for a spec: the face asked for by name (fontconfig maps the Windows faces),
/// the em height in pixels as Windows computes it for 96 pixels per inch.
QFont FontFor(const core::FontSpec& spec);
/// Point size to pixel height at 96 pixels per inch, rounded as Windows rounds it.
int PointsToPixels(int pointSize);

class QtTextMeasurer final : public core::TextMeasurer {
 public:
  core::TextExtent Measure(std::string_view text, const core::FontSpec& font) const override;
  int FontHeight(const core::FontSpec& font) const override;
};

}  // namespace corvina::platform
