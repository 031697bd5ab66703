#pragma once
/// The spelling dictionaries through Hunspell: the dictionaries installed on the system and a
/// checker over one of them with the user's personal word list added.  Finding the dictionaries
/// reads folders only; the Hunspell library is opened by the first checker.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Result.h"
#include "text/Spelling.h"

struct Hunhandle;

namespace corvina::platform {

/// The folders searched for dictionaries: $DICPATH's folders, then the system's.
std::vector<std::string> DictionaryFolders();
/// The installed dictionaries ("en_US", ...): every name with both a .aff and a .dic file in
/// those folders, sorted, each once.
std::vector<std::string> InstalledDictionaries();
/// The dictionary to start with: "en_US" when installed, else the first, else nothing.
std::string DefaultDictionary(const std::vector<std::string>& installed);

class HunspellChecker final : public text::SpellChecker {
 public:
  ~HunspellChecker() override;
  /// Opens the named dictionary and adds the words of the personal list at `wordListPath`
  /// (a missing list is an empty one).  An unknown dictionary fails naming its file, a Hunspell
  /// library that cannot be loaded naming the library.
  static core::Result<std::unique_ptr<HunspellChecker>> Open(std::string_view dictionary, std::string wordListPath);

  bool Knows(std::string_view word) const override;
  std::vector<std::string> Suggest(std::string_view word) const override;
  void Accept(std::string_view word) override;
  /// Accepts the word and keeps it in the personal list for later runs.
  core::Status AddToWordList(std::string_view word);

 private:
  HunspellChecker() = default;
  HunspellChecker(const HunspellChecker&) = delete;
  HunspellChecker& operator=(const HunspellChecker&) = delete;
  std::string ToDictionary(std::string_view cp1252) const;
  std::string FromDictionary(const std::string& bytes) const;

  Hunhandle* m_hunspell = nullptr;
  std::string m_encoding;
  std::string m_wordListPath;
};

}  // namespace corvina::platform
