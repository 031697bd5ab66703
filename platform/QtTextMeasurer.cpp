#include "platform/QtTextMeasurer.h"

#include <QFontMetrics>
#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>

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

namespace {

// Strings longer than this, or beyond this many per font, are measured each time they come.
constexpr size_t kStringMaxLength = 256;
constexpr size_t kStringsPerFont = 4096;

}  // namespace

// What the process knows of one font; Qt answers the same whichever thread asks it.
struct QtTextMeasurer::SharedFont {
  explicit SharedFont(int h) : height(h) {
    for (auto& w : widths) w.store(-1, std::memory_order_relaxed);
  }
  const int height;
  std::array<std::atomic<int>, 256> widths;  // -1 until measured
  // Held while a width is asked of Qt, so that measurers wanting the same width wait for
  // one answer instead of each waiting for Qt's lock to ask again.
  std::mutex askingQt;
  std::shared_mutex stringsMutex;
  std::unordered_map<std::string, int> strings;

  int StringWidth(const std::string& text) {
    std::shared_lock lock(stringsMutex);
    const auto it = strings.find(text);
    return it == strings.end() ? -1 : it->second;
  }
  void KeepStringWidth(const std::string& text, int width) {
    std::unique_lock lock(stringsMutex);
    if (strings.size() < kStringsPerFont) strings.emplace(text, width);
  }
};

class QtTextMeasurer::SharedFonts {
 public:
  static SharedFonts& Instance() {
    static SharedFonts fonts;
    return fonts;
  }
  SharedFont* Find(const core::FontSpec& spec) {
    std::shared_lock lock(m_mutex);
    const auto it = m_fonts.find(spec);
    return it == m_fonts.end() ? nullptr : it->second.get();
  }
  // The font, measured by `height` (which asks Qt) only when no measurer has published it:
  // measurers starting together wait for the first one's answer.
  template <class HeightFn>
  SharedFont* Publish(const core::FontSpec& spec, HeightFn&& height) {
    std::unique_lock lock(m_mutex);
    auto& font = m_fonts[spec];
    if (!font) font = std::make_unique<SharedFont>(height());
    return font.get();
  }

 private:
  std::shared_mutex m_mutex;
  std::unordered_map<core::FontSpec, std::unique_ptr<SharedFont>, SpecHash> m_fonts;
};

struct QtTextMeasurer::FontMetrics {
  explicit FontMetrics(const core::FontSpec& s) : spec(s) {
    widths.fill(-1);
    shared = SharedFonts::Instance().Find(spec);
    if (!shared) shared = SharedFonts::Instance().Publish(spec, [this] { return Qt().height(); });
    height = shared->height;
  }
  // Qt's metrics of the font, made the first time this measurer has to ask Qt itself.
  QFontMetrics& Qt() {
    if (!metrics) metrics = std::make_unique<QFontMetrics>(FontFor(spec));
    return *metrics;
  }
  int CharWidth(char c) {
    const uint8_t code = static_cast<uint8_t>(c);
    int& w = widths[code];
    if (w >= 0) return w;
    w = shared->widths[code].load(std::memory_order_relaxed);
    if (w >= 0) return w;
    std::lock_guard lock(shared->askingQt);
    w = shared->widths[code].load(std::memory_order_relaxed);
    if (w >= 0) return w;
    w = Qt().horizontalAdvance(FromCp1252(std::string_view(&c, 1)));
    shared->widths[code].store(w, std::memory_order_relaxed);
    return w;
  }
  int StringWidth(std::string_view text) {
    if (text.size() > kStringMaxLength) return Qt().horizontalAdvance(FromCp1252(text));
    std::string key(text);
    if (const auto it = strings.find(key); it != strings.end()) return it->second;
    int w = shared->StringWidth(key);
    if (w < 0) {
      w = Qt().horizontalAdvance(FromCp1252(text));
      shared->KeepStringWidth(key, w);
    }
    if (strings.size() < kStringsPerFont) strings.emplace(std::move(key), w);
    return w;
  }

  const core::FontSpec spec;
  SharedFont* shared = nullptr;
  std::unique_ptr<QFontMetrics> metrics;
  int height = 0;
  std::array<int, 256> widths;  // -1 until known
  std::unordered_map<std::string, int> strings;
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
  if (text.empty()) return {0, f.height};
  return {f.StringWidth(text), f.height};
}

int QtTextMeasurer::FontHeight(const core::FontSpec& spec) const { return MetricsOf(spec).height; }

std::unique_ptr<core::TextMeasurer> QtTextMeasurer::ForAnotherThread() const {
  return std::make_unique<QtTextMeasurer>();
}

}  // namespace corvina::platform
