/*
 * Describes the running copy, compares it with a published bulletin and fills the window's fields.
 * InitialView sets the starting texts, HideResults clears the way for a new exchange, ShowBulletin
 * fills in a reply, and ShowErrorUnlessDecided comes last to replace a missing verdict. Whether
 * the verdict is visible is the signal between the last two.
 */
#include "util/UpdateVerdict.h"

#include <filesystem>

#include "core/Product.h"
#include "core/Strings.h"

namespace corvina::util {

std::optional<int64_t> ExecutableSize(std::string_view path) {
  std::error_code ec;
  const std::filesystem::path file{std::string(path)};
  // The error_code overloads keep a missing or unreadable file from throwing; it gives no size
  // instead.
  if (path.empty() || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  return static_cast<int64_t>(size);
}

// An unknown size becomes 0, which the verdict and OwnSizeText both treat as not available.
OwnCopy OwnCopyAt(std::string_view path) { return {core::kProductVersion, ExecutableSize(path).value_or(0)}; }

std::string OwnSizeText(int64_t size) {
  if (size <= 0) return kSizeNotAvailable;
  return std::to_string(size) + " bytes";
}

InfoView InitialView(const OwnCopy& own) {
  InfoView view;
  view.ownCopy = own.version + ", file size " + OwnSizeText(own.size) + ".";
  return view;
}

// Only the flags change. The old texts stay in the view until the next bulletin overwrites them.
void HideResults(InfoView& view) {
  view.verdictVisible = false;
  view.titleVisible = false;
  view.dateVisible = false;
  view.newsVisible = false;
  view.sitesVisible = false;
  view.commentsVisible = false;
}

namespace {

// The verdict of a published version and size; nothing leaves it hidden.
std::optional<std::string> Verdict(const std::string& published, int64_t publishedSize, const OwnCopy& own) {
  // An empty string differs from nullopt here: the verdict becomes visible but blank, and that
  // keeps ShowErrorUnlessDecided from adding the error text.
  if (publishedSize <= 0) return std::string();
  // Without an own size, equal versions could not be told apart as latest or beta, so no verdict
  // is given even for a newer version.
  if (own.size <= 0) return std::nullopt;
  if (published < own.version) return std::nullopt;
  if (published != own.version) return std::string(kVerdictNewer);
  return std::string(publishedSize == own.size ? kVerdictLatest : kVerdictBeta);
}

}  // namespace

void ShowBulletin(InfoView& view, const Bulletin& bulletin, const OwnCopy& own) {
  const std::string published = core::Trim(bulletin.version);
  view.productName = bulletin.productName;
  view.lastVersion = bulletin.lastVersion;
  view.verdict.clear();
  if (const auto verdict = Verdict(published, bulletin.fileSize, own)) {
    view.verdict = *verdict;
    view.verdictVisible = true;
  }
  view.ownCopy = own.version + ", file size " + OwnSizeText(own.size) + ".";
  view.latest = published + ", file size " + bulletin.fileSizeText + ".";
  view.title = bulletin.title;
  view.titleVisible = !bulletin.title.empty();
  view.date = bulletin.date;
  view.dateVisible = !bulletin.date.empty();
  view.news = bulletin.news;
  // Trimming only decides visibility; the text itself is stored with its blanks.
  view.newsVisible = !core::Trim(bulletin.news).empty();
  view.sites = bulletin.sites;
  view.sitesVisible = !core::Trim(bulletin.sites).empty();
  view.comments = bulletin.comments;
  view.commentsVisible = !core::Trim(bulletin.comments).empty();
}

void ShowErrorUnlessDecided(InfoView& view) {
  if (view.verdictVisible) return;
  view.verdict = kVerdictError;
  view.verdictVisible = true;
}

}  // namespace corvina::util
