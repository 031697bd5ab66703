/*
 * Packs an area's border colour and effect code into one number, colour times 256 plus code, and
 * unpacks both.
 */
#include "core/Area.h"

#include <cmath>

namespace corvina::core {

int area::EffectCodeValue() const {
  const double v = Effects.Value();
  // The negated test also turns away NaN, so the cast below only sees values that fit 32 bits.
  if (!(v >= 0) || v >= 4294967296.0) return EffectNone;
  const auto whole = static_cast<uint64_t>(v);
  const int code = static_cast<int>(whole & 0xFF);
  if (code == 0) return EffectNone;
  return code;
}

Color area::BorderColor() const {
  const double v = Effects.Value();
  if (!(v >= 0) || v >= 4294967296.0) return 0;
  return static_cast<Color>((static_cast<uint64_t>(v) >> 8) & 0xFFFFFF);
}

void area::SetEffects(Color borderColor, int code) {
  // Red 0x0000FF with code 3 gives 255 * 256 + 3 = 65283; codes above 255 would spill into the
  // colour.
  const double v = static_cast<double>(borderColor & 0xFFFFFF) * 256.0 + code;
  Effects = Real48::FromDouble(v);
}

const char* KindLabel(uint8_t kind) {
  switch (kind) {
    case KindText: return "[Text]";
    case KindImage: return "[Image]";
    case KindRule: return "[Hz.Rule]";
    case KindEmbed: return "[Embed]";
    case KindForm: return "[Form Element]";
    case KindTarget: return "[Target]";
    default: return "";
  }
}

}  // namespace corvina::core
