#pragma once
/// The program's name, version and the addresses it names.

namespace corvina::core {

inline constexpr const char* kProductName = "Corvina";
inline constexpr const char* kProductVersion = "1.91";
/// The document format version this program writes.
inline constexpr int kDocumentVersion = 12;
inline constexpr const char* kUpgradeUrl = "https://www.lumoraworks.com/corvina/";
inline constexpr const char* kUpgradeMail = "upgrades@lumoraworks.com";

}  // namespace corvina::core
