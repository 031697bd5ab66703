#include "platform/HunspellChecker.h"

#include <hunspell/hunspell.hxx>

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <filesystem>

#include "core/FileIO.h"
#include "platform/Cp1252.h"

namespace corvina::platform {

namespace fs = std::filesystem;

std::vector<std::string> DictionaryFolders() {
  std::vector<std::string> folders;
  if (const char* dicpath = std::getenv("DICPATH")) {
    std::string_view rest = dicpath;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      if (colon != 0) folders.emplace_back(rest.substr(0, colon));
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  folders.emplace_back("/usr/share/hunspell");
  folders.emplace_back("/usr/share/myspell/dicts");
  folders.emplace_back("/usr/share/myspell");
  return folders;
}

std::vector<std::string> InstalledDictionaries() {
  std::vector<std::string> names;
  for (const std::string& folder : DictionaryFolders()) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (entry.path().extension() != ".dic") continue;
      fs::path aff = entry.path();
      aff.replace_extension(".aff");
      if (fs::exists(aff, ec)) names.push_back(entry.path().stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string DefaultDictionary(const std::vector<std::string>& installed) {
  if (std::find(installed.begin(), installed.end(), "en_US") != installed.end()) return "en_US";
  return installed.empty() ? std::string() : installed.front();
}

HunspellChecker::~HunspellChecker() = default;

core::Result<std::unique_ptr<HunspellChecker>> HunspellChecker::Open(std::string_view dictionary, std::string wordListPath) {
  for (const std::string& folder : DictionaryFolders()) {
    const std::string base = folder + "/" + std::string(dictionary);
    std::error_code ec;
    if (!fs::exists(base + ".aff", ec) || !fs::exists(base + ".dic", ec)) continue;
    std::unique_ptr<HunspellChecker> checker(new HunspellChecker);
    checker->m_hunspell = std::make_unique<Hunspell>((base + ".aff").c_str(), (base + ".dic").c_str());
    checker->m_encoding = checker->m_hunspell->get_dict_encoding();
    checker->m_wordListPath = std::move(wordListPath);
    if (auto list = core::ReadFile(checker->m_wordListPath); list)
      for (const std::string& word : text::ReadWordList(*list)) checker->Accept(word);
    return checker;
  }
  return core::MakeError(core::ErrorCode::NotFound, std::string(dictionary) + ".dic",
                         "The spelling dictionary is not installed.");
}

std::string HunspellChecker::ToDictionary(std::string_view cp1252) const {
  const QString text = FromCp1252(cp1252);
  QStringEncoder encoder(m_encoding.c_str());
  if (!encoder.isValid()) return text.toUtf8().toStdString();
  const QByteArray bytes = encoder.encode(text);
  return bytes.toStdString();
}

std::string HunspellChecker::FromDictionary(const std::string& bytes) const {
  QStringDecoder decoder(m_encoding.c_str());
  const QString text = decoder.isValid() ? QString(decoder.decode(QByteArray::fromStdString(bytes)))
                                         : QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return ToCp1252(text).value_or(std::string());
}

bool HunspellChecker::Knows(std::string_view word) const { return m_hunspell->spell(ToDictionary(word)); }

std::vector<std::string> HunspellChecker::Suggest(std::string_view word) const {
  std::vector<std::string> out;
  for (const std::string& s : m_hunspell->suggest(ToDictionary(word))) {
    std::string cp = FromDictionary(s);
    if (!cp.empty()) out.push_back(std::move(cp));  // one the page's code page cannot hold is left out
  }
  return out;
}

void HunspellChecker::Accept(std::string_view word) { m_hunspell->add(ToDictionary(word)); }

core::Status HunspellChecker::AddToWordList(std::string_view word) {
  Accept(word);
  auto list = core::ReadFile(m_wordListPath);
  const std::string before = list ? *list : std::string();
  return core::WriteFileAtomic(m_wordListPath, text::AddToWordList(before, word));
}

}  // namespace corvina::platform
