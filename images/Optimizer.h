#pragma once
/// The image optimizer's conversion, without its window: a source picture (or a frame of an
/// animated GIF) resized to a target size, encoded as JPEG or GIF into the working file,
/// decoded again for the view, with every text the optimizer window shows.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Area.h"
#include "core/Result.h"
#include "images/Gif.h"
#include "images/Image.h"
#include "images/Progress.h"

namespace corvina::core {
class Settings;
}

namespace corvina::images {

enum class OutputFormat { Jpeg, Gif };
enum class TextColor { Black, Red };

/// Bytes per second at the two modem speeds the window shows.
inline constexpr int BytesPerSecond144 = 1638;  // "14.4 kbps"
inline constexpr int BytesPerSecond288 = 3480;  // "28.8 kbps"

/// "%d min " (only with at least one whole minute) + "%2.1f secs." for a file of `bytes`.
std::string DownloadTimeText(int64_t bytes, int bytesPerSecond);

struct SizeText {
  std::string text;
  TextColor color = TextColor::Black;
  bool operator==(const SizeText&) const = default;
};
/// The new file's size; when smaller than the source's, " (" + rounded percentage +
/// "% reduction)" is appended in black, otherwise the bare size in red.
SizeText NewSizeText(int64_t sourceBytes, int64_t newBytes);

/// "%d(w) x %d(h)"
std::string DimensionsText(int32_t width, int32_t height);
/// "( w x h ) -> ( w' x h' )"
std::string ResizeText(int32_t sourceWidth, int32_t sourceHeight, int32_t width, int32_t height);
/// "Frame:" + k as four digits.
std::string FrameText(int frame);
/// "( " + count + " frames )"
std::string FrameCountText(int count);

inline constexpr const char* GifRefusedStatusText = "Can't convert to GIF : more than 256 colors";
inline constexpr const char* GifRefusedMessageText = "Can't convert to GIF : more than 256 colors. Try converting to Jpeg";
inline constexpr const char* JpegWorkingFileName = "~$$$.jpg";
inline constexpr const char* GifWorkingFileName = "~$$$.gif";

// ---- Target size ----

struct TargetSize {
  int32_t width = 1;
  int32_t height = 1;
  bool operator==(const TargetSize&) const = default;
};
inline constexpr int32_t MinTargetSide = 1;
inline constexpr int32_t MaxTargetSide = 9999;
/// Both sides limited to 1..9999, as the size fields allow.
TargetSize ClampTarget(int64_t width, int64_t height);

/// Leaving the width field with "Proportional" checked: round(source h / source w x width).
int32_t ProportionalHeight(int32_t sourceWidth, int32_t sourceHeight, int32_t width);
/// Leaving the height field: round(source w / source h x height).
int32_t ProportionalWidth(int32_t sourceWidth, int32_t sourceHeight, int32_t height);

inline constexpr std::array<const char*, 9> PresetPercentages = {"300", "200", "150", "100", "75",
                                                                  "50",  "33",  "25",  "10"};
struct PresetResult {
  TargetSize size;
  std::string entry;  ///< the entry as the field shows it afterwards ("100" for an unreadable one)
};
/// A preset percentage p: width = round(p x source w / 100), height = round(source h x p / 100),
/// limited to 1..9999.  An unreadable entry counts as 100.
PresetResult PresetSize(int32_t sourceWidth, int32_t sourceHeight, std::string_view entry);
/// Config "Thumbnail width" x "Thumbnail height" (32 each when empty), limited to 1..9999.
TargetSize ThumbnailSize(const core::Settings& settings);

/// After an image area is resized: true when Config "Auto-Thumb" is on and the area shows
/// less than Config "Thumb threshold" percent (default 30) of the picture, the displayed size
/// being round(100 x (Right - Left) x (Bottom - Top) / (picture width x picture height)).
/// A picture without pixels never asks.
bool OffersThumbnailOptimizer(const core::Rect& area, int32_t pictureWidth, int32_t pictureHeight,
                              const core::Settings& settings);

// ---- Source and settings ----

struct OptimizerSource {
  std::string path;
  int64_t fileSize = 0;
  bool isGif = false;  ///< the extension is ".GIF" (in any case)
  Image picture;       ///< what the source view shows: the picture, or a GIF's first frame
  /// A GIF's frames with their transparent colours; empty for other files.
  std::vector<GifFrame> frames;

  std::string sizeText;    ///< osize
  std::string time144;     ///< o144
  std::string time288;     ///< o288
  std::string dimsText;    ///< oDims
  std::string framesText;  ///< totframes: empty unless the GIF has two or more frames
};

/// Reads the source file: a ".GIF" file through the GIF reader (every frame), any other
/// through ReadImageFile.  Errors name the file.
core::Result<OptimizerSource> OpenOptimizerSource(std::string_view path);

struct OptimizerSettings {
  OutputFormat format = OutputFormat::Jpeg;
  int quality = 100;  ///< 10..100
  bool progressive = true;
  bool interlaced = true;
  bool useTransparent = false;
  core::Color transparentColor = 0xFFFFFF;
  bool resample = true;  ///< Lanczos3 resampling; otherwise plain stretching
  TargetSize target;
  int frame = 0;  ///< 1-based frame of an animated GIF to convert; 0 converts the first
};

/// The state the window opens with: GIF without resampling for a ".GIF" file (transparent
/// colour on when its first frame has one), JPEG otherwise; quality 100, progressive,
/// interlaced; the target clamped to 1..9999.
OptimizerSettings InitialSettings(const OptimizerSource& source, TargetSize target);

struct FrameView {
  Image picture;
  std::optional<core::Color> transparent;
  std::string label;  ///< FrameText(k)
};
/// Frame k (1-based, limited to the frames there are) of a GIF source; the source picture for
/// other files.
FrameView SelectFrame(const OptimizerSource& source, int frame);

// ---- Working files ----

/// Where a conversion writes its result, one file per format.
struct WorkingFilePaths {
  std::string jpeg;
  std::string gif;
  const std::string& For(OutputFormat format) const { return format == OutputFormat::Jpeg ? jpeg : gif; }
};
/// "~$$$.jpg" and "~$$$.gif" in `folder`: the files one optimizer at a time may use.
WorkingFilePaths SharedWorkingFiles(std::string_view folder);

struct AnalyseResult;

/// Working files that belong to one optimizer window alone: "~$$$" + a number + ".jpg" and
/// ".gif", both created exclusively in the folder (so that no other window or program uses
/// them) and removed when the value goes.
class OwnWorkingFiles {
 public:
  /// Reserves the first free number; fails (naming the folder) when none can be created.
  static core::Result<OwnWorkingFiles> Reserve(std::string_view folder);
  OwnWorkingFiles(OwnWorkingFiles&& other) noexcept;
  OwnWorkingFiles& operator=(OwnWorkingFiles&& other) noexcept;
  OwnWorkingFiles(const OwnWorkingFiles&) = delete;
  OwnWorkingFiles& operator=(const OwnWorkingFiles&) = delete;
  ~OwnWorkingFiles();

  const WorkingFilePaths& Paths() const { return m_paths; }
  /// SaveConverted of an analysis into these files.  The working file is gone afterwards, so
  /// its name may be taken by another run at once: it is not removed again with the rest.
  core::Status Save(const AnalyseResult& result, std::string_view target);

 private:
  explicit OwnWorkingFiles(WorkingFilePaths paths) : m_paths(std::move(paths)) {}
  void Remove();
  WorkingFilePaths m_paths;
};

// ---- Analysis ----

struct AnalyseResult {
  OutputFormat format = OutputFormat::Jpeg;  ///< JPEG after a refused GIF
  std::string workingFile;                   ///< this analysis's own "~$$$NNNNNN.jpg" or ".gif"
  int64_t newSize = 0;
  Image working;    ///< the picture at the target size before encoding
  Image converted;  ///< the working file decoded again (empty after AnalyseForFile)
  /// The colour the GIF written marks transparent (matched to its colour table), if any.
  std::optional<core::Color> transparent;

  std::string resizeText;  ///< newsize
  SizeText sizeText;       ///< nsize
  std::string time144;     ///< n144
  std::string time288;     ///< n288

  /// GIF was asked for and the picture has more than 256 colours: the result is the JPEG
  /// conversion, and the window shows the two texts below and disables the GIF controls.
  bool gifRefused = false;
  std::string statusText;
  std::string messageText;
};

/// Converts the source (or the chosen frame) with the settings, writes the working file into
/// `workingFolder` (atomically) and decodes it again.  Fails when the source has no picture,
/// when encoding fails for another reason than the colour count, or when the working file
/// cannot be written or read (the error names it).
core::Result<AnalyseResult> Analyse(const OptimizerSource& source, const OptimizerSettings& settings,
                                    std::string_view workingFolder);
/// The same into the given working files, telling `progress` how far it is (resizing, then
/// encoding, then reading back).  When told to stop it ends with StoppedError; the working
/// file may then hold an earlier or a partial result.
core::Result<AnalyseResult> Analyse(const OptimizerSource& source, const OptimizerSettings& settings,
                                    const WorkingFilePaths& files, const Progress& progress = {});

/// Analyse for a conversion that only writes its file (the command line): `converted` stays
/// empty, nothing is decoded after the last encoding, and the new size is that of the bytes
/// written.  The working file holds the same bytes as Analyse writes.
/// The source's pictures are released as soon as the working picture is made, so that the
/// encoding does not hold both (its texts stay).
core::Result<AnalyseResult> AnalyseForFile(OptimizerSource& source, const OptimizerSettings& settings,
                                           std::string_view workingFolder);
/// The same into working files of the caller's own (OwnWorkingFiles), so that runs side by
/// side never read or move each other's picture.
core::Result<AnalyseResult> AnalyseForFile(OptimizerSource& source, const OptimizerSettings& settings,
                                           const WorkingFilePaths& files);

/// Save As: an existing target is deleted, then the working file renamed to it (copied and
/// removed when they lie on different file systems).
core::Status SaveConverted(const AnalyseResult& result, std::string_view target);

}  // namespace corvina::images
