#pragma once
/// Model colours (0x00BBGGRR) as Qt colours and back.  The flag byte is ignored: a true-colour
/// screen shows palette-relative colours as they are.

#include <QColor>

#include "core/Area.h"

namespace corvina::platform {

inline QColor ToQColor(core::Color c) { return QColor(core::RedOf(c), core::GreenOf(c), core::BlueOf(c)); }
inline core::Color FromQColor(const QColor& c) {
  return core::RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

}  // namespace corvina::platform
