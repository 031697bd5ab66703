#include "platform/QtTextMeasurer.h"

#include <QFontMetrics>

#include "platform/Cp1252.h"

namespace corvina::platform {

int PointsToPixels(int pointSize) { return (pointSize * 96 + 36) / 72; }

QFont FontFor(const core::FontSpec& spec) {
  QFont font(QString::fromStdString(spec.Name));
  font.setPixelSize(std::max(1, PointsToPixels(spec.PointSize)));
  font.setBold(spec.Bold);
  font.setItalic(spec.Italic);
  font.setUnderline(spec.Underline);
  font.setStrikeOut(spec.StrikeOut);
  font.setKerning(false);  // page metrics add up character widths
  return font;
}

core::TextExtent QtTextMeasurer::Measure(std::string_view text, const core::FontSpec& spec) const {
  const QFontMetrics metrics(FontFor(spec));
  return {metrics.horizontalAdvance(FromCp1252(text)), metrics.height()};
}

int QtTextMeasurer::FontHeight(const core::FontSpec& spec) const { return QFontMetrics(FontFor(spec)).height(); }

}  // namespace corvina::platform
