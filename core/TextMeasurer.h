#pragma once
/// Text metrics in pixels at 96 pixels per inch, so the canvas, the emitters and headless
/// generation agree.  The program uses the Qt measurer; unit tests use a fixed-width fake.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace corvina::core {

struct FontSpec {
  std::string Name = "Times New Roman";
  int PointSize = 12;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const FontSpec&) const = default;
};

struct TextExtent {
  int Width = 0;
  int Height = 0;
  bool operator==(const TextExtent&) const = default;
};

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  /// Width and height of a cp1252 string drawn in the font (Height is the line height).
  virtual TextExtent Measure(std::string_view text, const FontSpec& font) const = 0;
  /// The font's height in pixels (the line height of an empty string).
  virtual int FontHeight(const FontSpec& font) const { return Measure("", font).Height; }
  /// A measurer giving the same answers, to use on another thread while this one is in use;
  /// null when this one cannot be shared out (its user then measures on one thread).
  virtual std::unique_ptr<TextMeasurer> ForAnotherThread() const { return nullptr; }
};

/// Every character `charWidth` pixels wide, lines `PointSize * 4 / 3 + 2` high: a stable
/// measurer for tests and a last resort where no fonts exist.
class FixedWidthMeasurer final : public TextMeasurer {
 public:
  explicit FixedWidthMeasurer(int charWidth = 8) : m_charWidth(charWidth) {}
  TextExtent Measure(std::string_view text, const FontSpec& font) const override {
    return {static_cast<int>(text.size()) * m_charWidth, font.PointSize * 4 / 3 + 2};
  }
  std::unique_ptr<TextMeasurer> ForAnotherThread() const override {
    return std::make_unique<FixedWidthMeasurer>(m_charWidth);
  }

 private:
  int m_charWidth;
};

}  // namespace corvina::core
