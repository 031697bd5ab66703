#pragma once
/// The 6-byte real of the document file: byte 0 the exponent biased by 129 (0 means zero),
/// bytes 1..5 a 39-bit fraction least significant byte first with an implied leading 1, and
/// the top bit of byte 5 the sign.  Held as its bytes so that any file round-trips exactly.

#include <array>
#include <cstdint>

namespace corvina::core {

struct Real48 {
  std::array<uint8_t, 6> bytes{};

  /// The exact value (every 6-byte real is representable as a double).
  double Value() const;
  /// The nearest 6-byte real; exact for integers up to 2^39 and for every value that came
  /// from a 6-byte real.  Values too small give 0; too large saturate.
  static Real48 FromDouble(double value);

  bool operator==(const Real48&) const = default;
};

inline constexpr Real48 kReal48One{{129, 0, 0, 0, 0, 0}};
inline constexpr Real48 kReal48MinusOne{{129, 0, 0, 0, 0, 128}};

}  // namespace corvina::core
