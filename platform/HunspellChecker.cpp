/*
 * Finds installed dictionaries by looking through folders and checks words against one of them
 * through Hunspell's C functions, which are bound at run time. Open picks the dictionary, creates
 * the Hunspell handle, notes its encoding and then adds the personal words. After that, each word
 * going to Hunspell is converted from cp1252 to the dictionary's encoding, and suggestions are
 * converted back. The checker owns the handle and destroys it in its destructor.
 */
#include "platform/HunspellChecker.h"

#include <hunspell/hunspell.h>

#include <QByteArray>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <filesystem>

#include "core/FileIO.h"
#include "platform/Cp1252.h"
#include "platform/SystemLibrary.h"

namespace corvina::platform {

namespace fs = std::filesystem;

namespace {

// Hunspell's C interface, opened by the first checker: the designer only asks which
// dictionaries are installed when it starts, and that reads folders.
struct HunspellApi {
  decltype(&Hunspell_create) create = nullptr;
  decltype(&Hunspell_destroy) destroy = nullptr;
  decltype(&Hunspell_get_dic_encoding) encoding = nullptr;
  decltype(&Hunspell_spell) spell = nullptr;
  decltype(&Hunspell_suggest) suggest = nullptr;
  decltype(&Hunspell_free_list) freeList = nullptr;
  decltype(&Hunspell_add) add = nullptr;
  std::string failure;  ///< why the library cannot be used; empty when it can
};

HunspellApi LoadHunspell() {
  // Static, so the library object outlives this call: the function pointers bound from it are used
  // long afterwards.
  static SystemLibrary library(CORVINA_HUNSPELL_SONAME);
  HunspellApi api;
  library.Bind(api.create, "Hunspell_create");
  library.Bind(api.destroy, "Hunspell_destroy");
  library.Bind(api.encoding, "Hunspell_get_dic_encoding");
  library.Bind(api.spell, "Hunspell_spell");
  library.Bind(api.suggest, "Hunspell_suggest");
  library.Bind(api.freeList, "Hunspell_free_list");
  library.Bind(api.add, "Hunspell_add");
  api.failure = library.failure();
  return api;
}

const HunspellApi& Api() {
  // Loaded on the first call and kept for the whole run; a failure is kept too, so later checkers
  // get the same answer without another attempt.
  static const HunspellApi api = LoadHunspell();
  return api;
}

}  // namespace

std::vector<std::string> DictionaryFolders() {
  std::vector<std::string> folders;
  if (const char* dicpath = std::getenv("DICPATH")) {
    std::string_view rest = dicpath;
    while (!rest.empty()) {
      const size_t colon = rest.find(':');
      // Empty parts are skipped: "/a::/b" gives "/a" and "/b".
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
    // With an error code, a folder that does not exist yields an empty iteration instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (entry.path().extension() != ".dic") continue;
      fs::path aff = entry.path();
      aff.replace_extension(".aff");
      if (fs::exists(aff, ec)) names.push_back(entry.path().stem().string());
    }
  }
  // unique drops only neighbouring duplicates, so the names must be sorted first. A dictionary
  // present in two folders then appears once.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string DefaultDictionary(const std::vector<std::string>& installed) {
  if (std::find(installed.begin(), installed.end(), "en_US") != installed.end()) return "en_US";
  return installed.empty() ? std::string() : installed.front();
}

HunspellChecker::~HunspellChecker() {
  // The handle is still null when Open gave up because Hunspell could not create it.
  if (m_hunspell) Api().destroy(m_hunspell);
}

core::Result<std::unique_ptr<HunspellChecker>> HunspellChecker::Open(std::string_view dictionary, std::string wordListPath) {
  for (const std::string& folder : DictionaryFolders()) {
    const std::string base = folder + "/" + std::string(dictionary);
    std::error_code ec;
    // Folders are tried in search order and the first with both files wins, so a dictionary under
    // DICPATH hides the system's one of the same name.
    if (!fs::exists(base + ".aff", ec) || !fs::exists(base + ".dic", ec)) continue;
    const HunspellApi& api = Api();
    // The one place that checks for a failed load. The constructor is private and checkers come
    // from here, so the other methods can call through Api() without asking again.
    if (!api.failure.empty())
      return core::MakeError(core::ErrorCode::NotFound, CORVINA_HUNSPELL_SONAME,
                             "The spelling library cannot be loaded (" + api.failure + ").");
    std::unique_ptr<HunspellChecker> checker(new HunspellChecker);
    checker->m_hunspell = api.create((base + ".aff").c_str(), (base + ".dic").c_str());
    if (!checker->m_hunspell)
      return core::MakeError(core::ErrorCode::ReadFailed, base + ".aff", "The spelling dictionary cannot be read.");
    const char* encoding = api.encoding(checker->m_hunspell);
    // Must be set before the word list is read below, because Accept converts each word with this
    // encoding.
    checker->m_encoding = encoding ? encoding : "";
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
  // An encoding name that Qt does not know, or an empty one, falls back to UTF-8; FromDictionary
  // does the same, so both directions agree.
  if (!encoder.isValid()) return text.toUtf8().toStdString();
  const QByteArray bytes = encoder.encode(text);
  return bytes.toStdString();
}

std::string HunspellChecker::FromDictionary(const std::string& bytes) const {
  QStringDecoder decoder(m_encoding.c_str());
  const QString text = decoder.isValid() ? QString(decoder.decode(QByteArray::fromStdString(bytes)))
                                         : QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  // Text that cp1252 cannot hold comes back empty, which Suggest takes as the sign to leave it
  // out.
  return ToCp1252(text).value_or(std::string());
}

bool HunspellChecker::Knows(std::string_view word) const {
  return Api().spell(m_hunspell, ToDictionary(word).c_str()) != 0;
}

std::vector<std::string> HunspellChecker::Suggest(std::string_view word) const {
  char** list = nullptr;
  const int count = Api().suggest(m_hunspell, &list, ToDictionary(word).c_str());
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) {
    std::string cp = FromDictionary(list[i] ? list[i] : "");
    if (!cp.empty()) out.push_back(std::move(cp));  // one the page's code page cannot hold is left out
  }
  // The array and its strings belong to Hunspell and must go back through its own function, after
  // the loop has copied them.
  if (list) Api().freeList(m_hunspell, &list, count);
  return out;
}

void HunspellChecker::Accept(std::string_view word) { Api().add(m_hunspell, ToDictionary(word).c_str()); }

core::Status HunspellChecker::AddToWordList(std::string_view word) {
  // Accepted before the file is touched, so the word counts as known in this checker even when
  // saving the list fails.
  Accept(word);
  auto list = core::ReadFile(m_wordListPath);
  const std::string before = list ? *list : std::string();
  return core::WriteFileAtomic(m_wordListPath, text::AddToWordList(before, word));
}

}  // namespace corvina::platform
