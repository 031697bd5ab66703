/*
 * Works out the optimizer window's control states, texts and save dialog from plain values, and
 * carries out its saving, linking and reloading. The functions keep no state of their own: what
 * they need arrives as arguments, and failures come back as error values. Saving and reloading
 * both start from the working file named in the AnalyseResult, so its content on disk, not the
 * picture in memory, decides what is written or shown next. Linking touches the document only
 * after the user has agreed.
 */
#include "images/OptimizerControls.h"

#include <algorithm>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Strings.h"
#include "images/Gif.h"
#include "images/Jpeg.h"

namespace corvina::images {

std::string QualityText(int quality) { return "(" + std::to_string(quality) + "%)"; }

std::string AnalyzingCaption(std::string_view path) {
  return std::string(OptimizerCaption) + " - Analyzing " + std::string(path);
}

// Trims first, so blanks around the number do no harm. A number out of range is limited rather
// than refused: "0" gives 1 and "12000" gives 9999.
int32_t TargetSide(std::string_view text, int32_t previous) {
  const auto v = core::ParseInt32(core::Trim(text));
  if (!v) return previous;
  return std::clamp(*v, MinTargetSide, MaxTargetSide);
}

std::string PickedColorText(core::Color color) {
  return core::Format("[R:%d ,G:%d, B:%d]", core::RedOf(color), core::GreenOf(color), core::BlueOf(color));
}

PixelPoint PickedPixel(int32_t x, int32_t y, int32_t shownW, int32_t shownH, int32_t pictureW, int32_t pictureH) {
  if (pictureW <= 0 || pictureH <= 0) return {0, 0};
  // Multiplies before dividing, in 64 bits, to keep precision without overflow: x = 150 in a view
  // 300 wide over a picture 1000 wide gives pixel 500. A view side of zero or less leaves the
  // coordinate unscaled.
  const int64_t px = shownW > 0 ? int64_t{x} * pictureW / shownW : x;
  const int64_t py = shownH > 0 ? int64_t{y} * pictureH / shownH : y;
  return {static_cast<int32_t>(std::clamp<int64_t>(px, 0, pictureW - 1)),
          static_cast<int32_t>(std::clamp<int64_t>(py, 0, pictureH - 1))};
}

ControlEnabling EnablingOf(const OptimizerPhase& p) {
  ControlEnabling e;
  // A refusal outranks the chosen format: with Gif selected but refused, interlacing and
  // transparency stay off too.
  const bool gif = p.format == OutputFormat::Gif && !p.gifRefused;
  e.gif = !p.gifRefused;
  e.interlaced = gif;
  e.transparent = gif;
  e.save = p.converted && !p.busy;
  e.loRes = p.saved && p.canUseLoRes;
  e.useNewFile = p.saved;
  e.linkToOld = p.savedUnderNewName && p.canLink && !p.linked;
  e.editSource = p.canEdit;
  e.editConverted = p.canEdit && p.converted && !p.busy;
  return e;
}

core::FileRequest SaveRequest(std::string_view name, OutputFormat format) {
  const bool jpeg = format == OutputFormat::Jpeg;
  core::FileRequest r;
  r.title = SaveTitle;
  r.filter = jpeg ? JpegFilter : GifFilter;
  r.defaultExt = jpeg ? ".jpg" : ".gif";
  r.proposedName = core::ChangeFileExt(name, r.defaultExt);
  r.folder = core::ExtractFileDir(name);
  return r;
}

bool SavedUnderNewName(std::string_view saved, std::string_view source, std::string_view documentFileName,
                       std::string_view currentFolder) {
  return core::MakeRelativePath(saved, documentFileName, currentFolder) !=
         core::MakeRelativePath(source, documentFileName, currentFolder);
}

core::Result<bool> LinkToOldImage(core::Document& document, int area, std::string_view sourcePath,
                                  core::Prompter& prompter) {
  if (prompter.AskYesNo(LinkQuestionText, core::kAppTitle, core::MessageKind::Warning) != core::Answer::Yes)
    return false;
  const int existing = document.FindLink(area, 0);
  if (existing == 0) {
    auto added = document.AddLink(area, 0, 0, sourcePath, "", "", 1, 0);
    if (!added) return added.error();
    return true;
  }
  if (prompter.AskYesNo(ReplaceLinkQuestionText, core::kAppTitle, core::MessageKind::Confirmation) != core::Answer::Yes)
    return false;
  core::link_type link = document.Link(existing);
  // The second and third bar-separated fields are read from the old text before the assignment
  // replaces it; only the first, the path, changes.
  link.Text = std::string(sourcePath) + "|" + core::BarField(link.Text, 2) + "|" + core::BarField(link.Text, 3);
  // Cuts at 255 bytes from the end, so the path at the front is the last to suffer.
  if (link.Text.size() > 255) link.Text.resize(255);
  link.Area = static_cast<uint8_t>(area);
  link.Start = 0;
  link.End = 0;
  document.SetLink(existing, link);
  return true;
}

core::Status SaveResult(const AnalyseResult& result, std::string_view target) {
  // Reads the whole working file before the target is removed, so a failed read leaves the
  // existing target untouched.
  auto bytes = core::ReadFile(result.workingFile);
  if (!bytes) return bytes.error();
  if (auto st = core::RemoveFile(target); !st) return st;
  return core::WriteFileAtomic(target, *bytes);
}

core::Result<AnalyseResult> ReloadWorkingFile(const OptimizerSource& source, AnalyseResult result) {
  auto bytes = core::ReadFile(result.workingFile);
  if (!bytes) return bytes.error();
  if (result.format == OutputFormat::Jpeg) {
    auto picture = DecodeJpeg(*bytes);
    // The decoder sees only bytes, so its error is rebuilt with the file's name, keeping code and
    // detail.
    if (!picture) return core::MakeError(picture.error().code, result.workingFile, picture.error().detail);
    result.converted = std::move(picture).value();
  } else {
    auto gif = DecodeGif(*bytes);
    if (!gif) return core::MakeError(gif.error().code, result.workingFile, gif.error().detail);
    result.converted = FirstFrameImage(*gif);
  }
  result.newSize = static_cast<int64_t>(bytes->size());
  result.sizeText = NewSizeText(source.fileSize, result.newSize);
  result.time144 = DownloadTimeText(result.newSize, BytesPerSecond144);
  result.time288 = DownloadTimeText(result.newSize, BytesPerSecond288);
  return result;
}

}  // namespace corvina::images
