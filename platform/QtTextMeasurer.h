#pragma once
/// Text metrics from Qt's fonts at 96 pixels per inch, whatever the screen says, so the
/// canvas, the emitters and headless generation agree.  Needs a QGuiApplication.

#include <QFont>
#include <memory>
#include <unordered_map>

#include "core/TextMeasurer.h"

namespace corvina::platform {

/// The font for a spec: the face asked for by name (fontconfig maps the Windows faces),
/// the em height in pixels as Windows computes it for 96 pixels per inch.
QFont FontFor(const core::FontSpec& spec);
/// Point size to pixel height at 96 pixels per inch, rounded as Windows rounds it.
int PointsToPixels(int pointSize);

/// Keeps one metrics object per font (face, size and style) for as long as it lives, and
/// measures each single character of a font once: pages measure text character by character,
/// and a font's metrics cost far more to make than to ask.  What is measured (a font's height,
/// its characters' widths, the widths of whole strings) is also shared by every measurer of
/// the process, so that measurers working side by side on several threads ask Qt once between
/// them: each question to Qt holds the lock of its font database, which lets one thread in at
/// a time.  Each measurer is used from one thread.
class QtTextMeasurer final : public core::TextMeasurer {
 public:
  QtTextMeasurer();
  ~QtTextMeasurer() override;
  QtTextMeasurer(const QtTextMeasurer&) = delete;
  QtTextMeasurer& operator=(const QtTextMeasurer&) = delete;

  core::TextExtent Measure(std::string_view text, const core::FontSpec& font) const override;
  int FontHeight(const core::FontSpec& font) const override;
  /// Another measurer of the process: it shares what this one measured.
  std::unique_ptr<core::TextMeasurer> ForAnotherThread() const override;
  /// Fonts this measurer holds metrics of so far.
  size_t FontsMade() const { return m_fonts.size(); }

 private:
  struct FontMetrics;
  struct SharedFont;
  class SharedFonts;
  struct SpecHash {
    size_t operator()(const core::FontSpec& s) const;
  };
  FontMetrics& MetricsOf(const core::FontSpec& spec) const;

  mutable std::unordered_map<core::FontSpec, std::unique_ptr<FontMetrics>, SpecHash> m_fonts;
  mutable const core::FontSpec* m_lastSpec = nullptr;  // key of the last font asked for
  mutable FontMetrics* m_last = nullptr;
};

}  // namespace corvina::platform
