#include "platform/QtTextMeasurer.h"

#include <QFontMetrics>
#include <array>
#include <functional>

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

struct QtTextMeasurer::FontMetrics {
  explicit FontMetrics(const core::FontSpec& spec) : metrics(FontFor(spec)), height(metrics.height()) {
    widths.fill(-1);
  }
  int CharWidth(char c) {
    int& w = widths[static_cast<uint8_t>(c)];
    if (w < 0) w = metrics.horizontalAdvance(FromCp1252(std::string_view(&c, 1)));
    return w;
  }

  QFontMetrics metrics;
  int height;
  std::array<int, 256> widths;  // -1 until measured
};

size_t QtTextMeasurer::SpecHash::operator()(const core::FontSpec& s) const {
  const size_t style = (s.Bold ? 1u : 0u) | (s.Italic ? 2u : 0u) | (s.Underline ? 4u : 0u) | (s.StrikeOut ? 8u : 0u);
  return std::hash<std::string>()(s.Name) ^ (static_cast<size_t>(s.PointSize) << 4 | style) * 0x9E3779B97F4A7C15ull;
}

QtTextMeasurer::QtTextMeasurer() = default;
QtTextMeasurer::~QtTextMeasurer() = default;

QtTextMeasurer::FontMetrics& QtTextMeasurer::MetricsOf(const core::FontSpec& spec) const {
  if (m_last && *m_lastSpec == spec) return *m_last;
  auto it = m_fonts.find(spec);
  if (it == m_fonts.end()) it = m_fonts.emplace(spec, std::make_unique<FontMetrics>(spec)).first;
  m_lastSpec = &it->first;  // keys of an unordered map stay where they are
  m_last = it->second.get();
  return *m_last;
}

core::TextExtent QtTextMeasurer::Measure(std::string_view text, const core::FontSpec& spec) const {
  FontMetrics& f = MetricsOf(spec);
  if (text.size() == 1) return {f.CharWidth(text[0]), f.height};
  return {f.metrics.horizontalAdvance(FromCp1252(text)), f.height};
}

int QtTextMeasurer::FontHeight(const core::FontSpec& spec) const { return MetricsOf(spec).height; }

}  // namespace corvina::platform
