/*
 * Carries text between Qt strings and cp1252 bytes, with UTF-8 as the step between on the way in.
 * The way out is strict: one character without a cp1252 byte refuses the whole text, and FieldText
 * turns that refusal into a warning for the user.
 */
#include "platform/Cp1252.h"

#include "core/Prompter.h"

#include <QList>

#include "core/Cp1252.h"

namespace corvina::platform {

QString FromCp1252(std::string_view text) {
  const std::string utf8 = core::Cp1252ToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString FromMessageText(std::string_view text) {
  const std::string utf8 = core::MessageToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<std::string> ToCp1252(const QString& text, QChar* bad) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (const char32_t c : text.toUcs4()) {
    const int b = core::UnicodeToCp1252(c);
    if (b < 0) {
      // A QChar holds 16 bits, so a character beyond U+FFFF is reported as U+FFFD.
      if (bad) *bad = QChar(c > 0xFFFF ? 0xFFFD : static_cast<char16_t>(c));
      return std::nullopt;
    }
    out += static_cast<char>(b);
  }
  return out;
}

QString Cp1252RefusalMessage(QChar bad) {
  return QString("The character \"%1\" (U+%2) cannot be stored in a Corvina document, "
                 "which holds Western European (Windows-1252) text only.")
      .arg(bad)
      .arg(QString::number(bad.unicode(), 16).toUpper().rightJustified(4, QChar('0')));
}

std::optional<std::string> FieldText(const QString& text, core::Prompter& prompter) {
  QChar bad;
  auto converted = ToCp1252(text, &bad);
  if (converted) return converted;
  // The message names the character by its code; the character itself cannot be shown here.
  QString message = Cp1252RefusalMessage(bad);
  // The message has to pass through ToCp1252 itself, which would refuse it for the same character.
  // For U+0416 the user reads "?" followed by (U+0416).
  message.replace(bad, '?');
  prompter.Tell(ToCp1252(message).value_or("The text cannot be stored."), core::kAppTitle,
                core::MessageKind::Warning);
  return std::nullopt;
}

}  // namespace corvina::platform
