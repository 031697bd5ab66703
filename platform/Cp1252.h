#pragma once
/// The edge between Qt's Unicode strings and the model's cp1252 bytes.

#include <QString>
#include <optional>
#include <string>
#include <string_view>

namespace corvina::core {
class Prompter;
}

namespace corvina::platform {

QString FromCp1252(std::string_view text);
/// A message that may name files: their paths read as the file system's UTF-8, the rest as
/// cp1252 (core::MessageToUtf8).
QString FromMessageText(std::string_view text);
/// Nothing when the text holds a character that cp1252 cannot hold; `bad` receives it.
std::optional<std::string> ToCp1252(const QString& text, QChar* bad = nullptr);
/// The message shown when a text cannot be stored.
QString Cp1252RefusalMessage(QChar bad);
/// The cp1252 text of a field; nothing, after the refusal message, when it cannot be held.
std::optional<std::string> FieldText(const QString& text, core::Prompter& prompter);

}  // namespace corvina::platform
