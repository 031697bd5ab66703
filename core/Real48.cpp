/*
 * Converts between doubles and the six-byte real, one direction per function and with no state in
 * between. Both go through one integer whose low 39 bits hold the fraction; the sign is bit 39,
 * the top bit of byte 5.
 */
#include "core/Real48.h"

#include <cmath>

namespace corvina::core {

double Real48::Value() const {
  if (bytes[0] == 0) return 0.0;
  uint64_t fraction = 0;
  for (int i = 5; i >= 1; --i) fraction = (fraction << 8) | bytes[i];
  const bool negative = (fraction >> 39) & 1;
  fraction &= (uint64_t{1} << 39) - 1;
  const double mantissa = 1.0 + std::ldexp(static_cast<double>(fraction), -39);
  const double magnitude = std::ldexp(mantissa, static_cast<int>(bytes[0]) - 129);
  return negative ? -magnitude : magnitude;
}

Real48 Real48::FromDouble(double value) {
  Real48 r;
  if (value == 0.0 || std::isnan(value)) return r;
  const bool negative = value < 0;
  double magnitude = std::fabs(value);
  int exponent = 0;
  double m = std::frexp(magnitude, &exponent);  // magnitude = m * 2^exponent, m in [0.5, 1)
  // Normalise to 1.f * 2^(exponent - 1).
  int e = exponent - 1;
  double f = m * 2.0 - 1.0;
  uint64_t fraction = static_cast<uint64_t>(std::llround(std::ldexp(f, 39)));
  // For 2 - 2^-50 the scaled fraction rounds up to 2^39, which no longer fits, so it becomes 0 and
  // e goes from 0 to 1, giving exactly 2.
  if (fraction >> 39) {  // rounding carried into the implied bit
    fraction = 0;
    ++e;
  }
  const int biased = e + 129;
  if (biased <= 0) return r;
  if (biased > 255) {
    r.bytes = {255, 255, 255, 255, 255, 127};
  } else {
    r.bytes[0] = static_cast<uint8_t>(biased);
    for (int i = 1; i <= 5; ++i) {
      r.bytes[i] = static_cast<uint8_t>(fraction & 0xFF);
      fraction >>= 8;
    }
  }
  if (negative) r.bytes[5] |= 0x80;
  return r;
}

}  // namespace corvina::core
