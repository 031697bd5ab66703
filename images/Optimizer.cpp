/*
 * Turns a source picture into a JPEG or GIF working file and builds the texts shown beside it.
 * OpenOptimizerSource loads the source, InitialSettings proposes settings, and the Analyse and
 * AnalyseForFile overloads all end in Convert, which resizes, encodes, writes and, for a view,
 * decodes the written bytes again. The result names the working file instead of holding its bytes,
 * so SaveConverted or OwnWorkingFiles::Save has to run before another conversion reuses that path.
 * AnalyseForFile empties its source's pictures, so that source must be opened again before it is
 * converted once more.
 */
#include "images/Optimizer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/Settings.h"
#include "core/Strings.h"
#include "images/ImageFile.h"
#include "images/Jpeg.h"
#include "images/Resample.h"

namespace corvina::images {

namespace {

// Halves go away from zero whatever the floating-point rounding mode: 2.5 gives 3 and -2.5 gives
// -3.
int64_t RoundHalfAway(double v) { return static_cast<int64_t>(std::llround(v)); }

// The other side of a proportional resize: the source side `side` becomes `value`, so the side
// `other` scales alike; limited to 1..9999 as the size fields are (`value` when `side` is empty).
int32_t OtherSide(int32_t side, int32_t other, int32_t value) {
  // Without this an empty source side would be divided by below.
  if (side <= 0) return std::clamp(value, MinTargetSide, MaxTargetSide);
  // For a 640 x 480 source and a new width of 320 this is 480 / 640 x 320 = 240. The value stays
  // 64-bit until it is clamped, so a large product is not cut by the cast.
  const int64_t v = RoundHalfAway(static_cast<double>(other) / side * value);
  return static_cast<int32_t>(std::clamp<int64_t>(v, MinTargetSide, MaxTargetSide));
}

// Shares of the whole conversion: resizing, encoding, and decoding the result again.
constexpr int kResizedAt = 55;
// Only JPEG encoding fills the range from 55 to 90; ConvertGif gets no progress and reports
// nothing between 55 and 100.
constexpr int kEncodedAt = 90;

// The target is clamped again because settings need not come from InitialSettings. Plain
// stretching takes no progress, so a stop is then first noticed by the report in Convert.
core::Result<Image> MakeWorking(const Image& picture, const OptimizerSettings& s, const Progress& progress) {
  const TargetSize t = ClampTarget(s.target.width, s.target.height);
  if (!s.resample) return Stretch(picture, t.width, t.height);
  Image working = Image::Create(t.width, t.height);
  if (auto st = Resample(picture, working, FilterOf(FilterKind::Lanczos3), progress); !st) return st.error();
  return working;
}

// The codecs see only bytes or pixels and cannot know a path, so the caller puts the file into a
// copy of their error.
core::Error NamedError(core::Error e, const std::string& file) {
  e.file = file;
  return e;
}

// The view shows the file as the codec reads it back, smoothed; the bytes just written are
// that file, so they are decoded without reading it again.
core::Status ConvertJpeg(const OptimizerSettings& s, const WorkingFilePaths& files, bool forView,
                         const Progress& progress, AnalyseResult& r) {
  r.format = OutputFormat::Jpeg;
  r.workingFile = files.jpeg;
  // The initializer is positional: quality, progressive, smoothing factor 0, progress. It must
  // follow the field order of JpegEncodeOptions.
  auto bytes = EncodeJpeg(r.working, {s.quality, s.progressive, 0, progress.Part(kResizedAt, kEncodedAt)});
  // A stop is passed on unchanged, since it is no failure of the working file.
  if (!bytes) return IsStopped(bytes.error()) ? bytes.error() : NamedError(bytes.error(), r.workingFile);
  if (auto st = core::WriteFileAtomic(r.workingFile, *bytes); !st) return st;
  r.newSize = static_cast<int64_t>(bytes->size());
  if (!forView) return {};
  auto decoded = DecodeJpeg(*bytes, {.smoothing = true});
  if (!decoded) return NamedError(decoded.error(), r.workingFile);
  r.converted = std::move(decoded).value();
  return {};
}

// Encoded, decoded and encoded once more from what was decoded, so that the transparent
// colour is matched against the GIF's own colour table; only the second encoding is written.
core::Status ConvertGif(const OptimizerSettings& s, const WorkingFilePaths& files, bool forView, AnalyseResult& r) {
  r.format = OutputFormat::Gif;
  r.workingFile = files.gif;
  GifEncodeOptions options{s.interlaced, std::nullopt};
  if (s.useTransparent) options.transparent = PlainColor(s.transparentColor);
  auto first = EncodeGif(r.working, options);
  // Nothing has been written yet, so when Convert recognises too many colours in this error it can
  // turn to JPEG without a GIF to clean up.
  if (!first) return first.error();
  auto firstBack = DecodeGif(*first);
  if (!firstBack) return NamedError(firstBack.error(), r.workingFile);
  auto second = EncodeGif(FirstFrameImage(*firstBack), options);
  if (!second) return second.error();
  if (auto st = core::WriteFileAtomic(r.workingFile, *second); !st) return st;
  r.newSize = static_cast<int64_t>(second->size());
  if (!forView) return {};
  auto secondBack = DecodeGif(*second);
  if (!secondBack) return NamedError(secondBack.error(), r.workingFile);
  r.converted = FirstFrameImage(*secondBack);
  // Taken from the decoded file and not from the settings, because encoding may have matched the
  // wish to another colour of the table. It stays empty when no view is asked for.
  if (!secondBack->frames.empty()) r.transparent = secondBack->frames.front().transparent;
  return {};
}

// The picture a conversion starts from, without copying it: frame 0 is the picture the source
// view shows (a GIF's first frame on its screen).
const Image& PictureToConvert(const OptimizerSource& source, int frame) {
  if (frame <= 0 || source.frames.empty()) return source.picture;
  // Frames count from 1, and a number past the end means the last: frame 7 of 5 reads index 4.
  return source.frames[std::clamp(frame, 1, static_cast<int>(source.frames.size())) - 1].image;
}

core::Result<AnalyseResult> Convert(const OptimizerSource& source, const OptimizerSettings& settings,
                                    const WorkingFilePaths& files, bool forView, OptimizerSource* release,
                                    const Progress& progress) {
  // This refers into the source, so it must not be used once the pictures are released below; the
  // resize text is therefore built before that.
  const Image& picture = PictureToConvert(source, settings.frame);
  auto working = MakeWorking(picture, settings, progress.Part(0, kResizedAt));
  if (!working) return IsStopped(working.error()) ? working.error() : NamedError(working.error(), source.path);
  if (!progress.Report(kResizedAt, 100)) return StoppedError();
  AnalyseResult r;
  r.working = std::move(working).value();
  r.resizeText = ResizeText(picture.width, picture.height, r.working.width, r.working.height);
  // The release pointer is the same object as the source. Only the pictures go, as the file size
  // is still read for the size text. Clearing a vector keeps its capacity, hence the request to
  // shrink it.
  if (release) {
    release->picture = Image{};
    release->frames.clear();
    release->frames.shrink_to_fit();
  }

  core::Status st;
  if (settings.format == OutputFormat::Gif) {
    st = ConvertGif(settings, files, forView, r);
    // The working picture in the result is kept and encoded again as JPEG, which also replaces the
    // format and file name ConvertGif had set. Other GIF errors end the conversion.
    if (!st && IsTooManyColors(st.error())) {
      r.gifRefused = true;
      r.statusText = GifRefusedStatusText;
      r.messageText = GifRefusedMessageText;
      st = ConvertJpeg(settings, files, forView, progress, r);
    }
  } else {
    st = ConvertJpeg(settings, files, forView, progress, r);
  }
  if (!st) return st.error();
  // The working file is already written here, so a stop at this point leaves it behind.
  if (!progress.Report(100, 100)) return StoppedError();
  r.sizeText = NewSizeText(source.fileSize, r.newSize);
  r.time144 = DownloadTimeText(r.newSize, BytesPerSecond144);
  r.time288 = DownloadTimeText(r.newSize, BytesPerSecond288);
  return r;
}

}  // namespace

// Splits off whole minutes and keeps the fraction with the seconds: 200000 bytes at 1638 per
// second take 122.1 seconds, shown as "2 min 2.1 secs.". A negative size counts as 0.
std::string DownloadTimeText(int64_t bytes, int bytesPerSecond) {
  const double t = static_cast<double>(std::max<int64_t>(bytes, 0)) / bytesPerSecond;
  const double whole = std::trunc(t);
  const auto seconds = static_cast<int64_t>(whole);
  const int64_t minutes = seconds / 60;
  std::string text = minutes > 0 ? core::Format("%lld min ", static_cast<long long>(minutes)) : std::string();
  return text + core::Format("%2.1f secs.", static_cast<double>(seconds % 60) + (t - whole));
}

SizeText NewSizeText(int64_t sourceBytes, int64_t newBytes) {
  SizeText s{std::to_string(newBytes), TextColor::Red};
  // An equal size is no gain and stays red. Beyond this line the source is the larger one, so with
  // a size that is not negative the division below never meets zero.
  if (newBytes >= sourceBytes) return s;
  // From 50000 to 12500 bytes gives 75. A tiny gain may round to 0 and is still shown, in black.
  const int64_t percent = RoundHalfAway(static_cast<double>(sourceBytes - newBytes) * 100.0 / static_cast<double>(sourceBytes));
  s.text += " (" + std::to_string(percent) + "% reduction)";
  s.color = TextColor::Black;
  return s;
}

std::string DimensionsText(int32_t width, int32_t height) { return core::Format("%d(w) x %d(h)", width, height); }

std::string ResizeText(int32_t sourceWidth, int32_t sourceHeight, int32_t width, int32_t height) {
  return core::Format("( %d x %d ) -> ( %d x %d )", sourceWidth, sourceHeight, width, height);
}

// The precision pads with zeros and does not cut: 7 becomes "0007", 12345 keeps its five digits.
std::string FrameText(int frame) { return core::Format("Frame:%.4d", frame); }

std::string FrameCountText(int count) { return core::Format("( %d frames )", count); }

// Takes 64-bit sides so that computed sizes are limited before they are narrowed.
TargetSize ClampTarget(int64_t width, int64_t height) {
  return {static_cast<int32_t>(std::clamp<int64_t>(width, MinTargetSide, MaxTargetSide)),
          static_cast<int32_t>(std::clamp<int64_t>(height, MinTargetSide, MaxTargetSide))};
}

int32_t ProportionalHeight(int32_t sourceWidth, int32_t sourceHeight, int32_t width) {
  return OtherSide(sourceWidth, sourceHeight, width);
}

int32_t ProportionalWidth(int32_t sourceWidth, int32_t sourceHeight, int32_t height) {
  // The sides swap roles: 640 x 480 at height 240 gives width 320.
  return OtherSide(sourceHeight, sourceWidth, height);
}

// An entry of 33 on 640 x 480 gives 211.2 and 158.4, so 211 x 158. A readable entry is returned as
// typed even when the size had to be clamped; 0 gives 1 x 1.
PresetResult PresetSize(int32_t sourceWidth, int32_t sourceHeight, std::string_view entry) {
  const auto parsed = core::ParseInt32(entry);
  const int32_t p = parsed.value_or(100);
  PresetResult r;
  r.entry = parsed ? std::string(entry) : std::string("100");
  r.size = ClampTarget(RoundHalfAway(static_cast<double>(p) * sourceWidth / 100.0),
                       RoundHalfAway(static_cast<double>(sourceHeight) * p / 100.0));
  return r;
}

TargetSize ThumbnailSize(const core::Settings& settings) {
  return ClampTarget(settings.ThumbnailWidth(), settings.ThumbnailHeight());
}

bool OffersThumbnailOptimizer(const core::Rect& area, int32_t pictureWidth, int32_t pictureHeight,
                              const core::Settings& settings) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || !settings.AutoThumb()) return false;
  // Starting with 100.0 makes the whole product floating point, so large areas cannot overflow an
  // int. An area of 200 x 150 on a 1000 x 800 picture shows 3.75 percent.
  const double shown = 100.0 * area.Width() * area.Height() / (static_cast<double>(pictureWidth) * pictureHeight);
  // The rounded share is compared strictly: with a threshold of 30, 29.5 rounds to 30 and offers
  // nothing.
  return RoundHalfAway(shown) < settings.ThumbThreshold();
}

core::Result<OptimizerSource> OpenOptimizerSource(std::string_view path) {
  OptimizerSource s;
  s.path = std::string(path);
  // The extension alone picks the reader, not the content.
  s.isGif = core::EqualsIgnoreCase(core::ExtractFileExt(path), ".GIF");
  if (s.isGif) {
    auto bytes = ReadPictureFile(path);
    if (!bytes) return bytes.error();
    auto gif = DecodeGif(*bytes);
    if (!gif) return NamedError(gif.error(), s.path);
    // Must come before the frames are moved out of the decoded GIF on the next line.
    s.picture = FirstFrameImage(*gif);
    s.frames = std::move(gif->frames);
  } else {
    auto picture = ReadImageFile(path);
    if (!picture) return picture.error();
    s.picture = std::move(picture).value();
  }
  s.fileSize = core::FileSize(path);
  s.sizeText = std::to_string(s.fileSize);
  s.time144 = DownloadTimeText(s.fileSize, BytesPerSecond144);
  s.time288 = DownloadTimeText(s.fileSize, BytesPerSecond288);
  s.dimsText = DimensionsText(s.picture.width, s.picture.height);
  if (s.frames.size() >= 2) s.framesText = FrameCountText(static_cast<int>(s.frames.size()));
  return s;
}

OptimizerSettings InitialSettings(const OptimizerSource& source, TargetSize target) {
  OptimizerSettings s;
  s.target = ClampTarget(target.width, target.height);
  if (!source.isGif) return s;
  s.format = OutputFormat::Gif;
  s.resample = false;
  if (!source.frames.empty() && source.frames.front().transparent) {
    s.useTransparent = true;
    s.transparentColor = *source.frames.front().transparent;
  }
  return s;
}

// Unlike PictureToConvert, frame 0 of a GIF yields the first frame's own image here, not the
// source picture. Without frames the label and the transparent colour stay empty.
FrameView SelectFrame(const OptimizerSource& source, int frame) {
  FrameView v;
  if (source.frames.empty()) {
    v.picture = source.picture;
    return v;
  }
  const int k = std::clamp(frame, 1, static_cast<int>(source.frames.size()));
  v.picture = source.frames[k - 1].image;
  v.transparent = source.frames[k - 1].transparent;
  v.label = FrameText(k);
  return v;
}

WorkingFilePaths SharedWorkingFiles(std::string_view folder) {
  return {core::JoinPath(folder, JpegWorkingFileName), core::JoinPath(folder, GifWorkingFileName)};
}

namespace {

// Creates the file only when it does not exist yet: 0, or why not (EEXIST: it exists).
int CreateExclusive(const std::string& path) {
  // O_EXCL makes the existence check and the creation one step, so two runs cannot both win the
  // same name.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  ::close(fd);
  return 0;
}

constexpr int kMaxWorkingNumber = 100000;

}  // namespace

core::Result<OwnWorkingFiles> OwnWorkingFiles::Reserve(std::string_view folder) {
  for (int n = 1; n <= kMaxWorkingNumber; ++n) {
    const std::string stem = core::JoinPath(folder, "~$$$" + std::to_string(n));
    WorkingFilePaths paths{stem + ".jpg", stem + ".gif"};
    // Another run's name, even when that run removes it at once; any other refusal is the folder's.
    if (const int failed = CreateExclusive(paths.jpeg); failed != 0) {
      if (failed != EEXIST) break;
      continue;
    }
    // A number counts only as a pair. When the GIF name is refused, the JPEG file just made is
    // removed again before the next number is tried or the search ends.
    const int gifFailed = CreateExclusive(paths.gif);
    if (gifFailed == 0) return OwnWorkingFiles(std::move(paths));
    (void)core::RemoveFile(paths.jpeg);
    if (gifFailed != EEXIST) break;
  }
  return core::MakeError(core::ErrorCode::WriteFailed, std::string(folder), "no working file can be created");
}

OwnWorkingFiles::OwnWorkingFiles(OwnWorkingFiles&& other) noexcept : m_paths(std::move(other.m_paths)) {
  // An empty path means that nothing is owned. A moved-from string need not be empty, so without
  // this the other destructor could remove files that now belong here.
  other.m_paths = {};
}

OwnWorkingFiles& OwnWorkingFiles::operator=(OwnWorkingFiles&& other) noexcept {
  // Without this check a self-assignment would remove the very files it should keep.
  if (this == &other) return *this;
  Remove();
  m_paths = std::move(other.m_paths);
  other.m_paths = {};
  return *this;
}

OwnWorkingFiles::~OwnWorkingFiles() { Remove(); }

// Failures are ignored because the destructor has no way to report them. The paths are not
// cleared, so a caller must replace them or be going away.
void OwnWorkingFiles::Remove() {
  if (!m_paths.jpeg.empty()) (void)core::RemoveFile(m_paths.jpeg);
  if (!m_paths.gif.empty()) (void)core::RemoveFile(m_paths.gif);
}

core::Result<AnalyseResult> Analyse(const OptimizerSource& source, const OptimizerSettings& settings,
                                    std::string_view workingFolder) {
  return Convert(source, settings, SharedWorkingFiles(workingFolder), true, nullptr, Progress());
}

core::Result<AnalyseResult> Analyse(const OptimizerSource& source, const OptimizerSettings& settings,
                                    const WorkingFilePaths& files, const Progress& progress) {
  return Convert(source, settings, files, true, nullptr, progress);
}

core::Result<AnalyseResult> AnalyseForFile(OptimizerSource& source, const OptimizerSettings& settings,
                                           std::string_view workingFolder) {
  // The source is passed both to be read and to be released; its pictures are gone even when
  // encoding then fails.
  return Convert(source, settings, SharedWorkingFiles(workingFolder), false, &source, Progress());
}

core::Result<AnalyseResult> AnalyseForFile(OptimizerSource& source, const OptimizerSettings& settings,
                                           const WorkingFilePaths& files) {
  return Convert(source, settings, files, false, &source, Progress());
}

core::Status SaveConverted(const AnalyseResult& result, std::string_view target) {
  if (auto st = core::RemoveFile(target); !st) return st;
  if (core::RenameFile(result.workingFile, target)) return {};
  // A failed rename for whatever reason leads to this copy. The working file is removed only after
  // the target has been written.
  auto bytes = core::ReadFile(result.workingFile);
  if (!bytes) return bytes.error();
  if (auto st = core::WriteFileAtomic(target, *bytes); !st) return st;
  return core::RemoveFile(result.workingFile);
}

core::Status OwnWorkingFiles::Save(const AnalyseResult& result, std::string_view target) {
  core::Status saved = SaveConverted(result, target);
  // Removing the name now could remove the file of a run that took it meanwhile.
  if (saved) {
    // Only the saved file is given up; the other format's reserved file is still removed by the
    // destructor. After a failed save both stay owned.
    if (result.workingFile == m_paths.jpeg) m_paths.jpeg.clear();
    if (result.workingFile == m_paths.gif) m_paths.gif.clear();
  }
  return saved;
}

}  // namespace corvina::images
