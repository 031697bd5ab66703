// corvina optimize IN OUT [options]: the image optimizer's conversion without its window.

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "app/Commands.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/ProgramFolder.h"
#include "core/Strings.h"
#include "images/Optimizer.h"

namespace corvina::app {

namespace {

using images::OptimizerSettings;
using images::OutputFormat;

constexpr const char* kUsage =
    "IN OUT [--size WxH] [--quality Q] [--progressive] [--interlace] [--transparent RRGGBB] [--no-resample]";

// What the command line asked for. An empty optional means that the option was not given, which
// lets SettingsFor tell a default from a choice.
struct Options {
  std::string in, out;
  std::optional<images::TargetSize> size;
  std::optional<int> quality;
  bool progressive = false;
  bool interlace = false;
  std::optional<core::Color> transparent;
  bool noResample = false;
};

// Splits at the first x of either case, so "640x480" gives 640 wide and 480 high. Nothing comes
// back when there is no x, when either part is no number, or when a side lies outside
// MinTargetSide to MaxTargetSide.
std::optional<images::TargetSize> ParseSize(const std::string& text) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  const auto w = core::ParseInt32(text.substr(0, x)), h = core::ParseInt32(text.substr(x + 1));
  if (!w || !h || *w < images::MinTargetSide || *w > images::MaxTargetSide || *h < images::MinTargetSide ||
      *h > images::MaxTargetSide)
    return std::nullopt;
  return images::TargetSize{*w, *h};
}

// RRGGBB, red first, as colours are written in pages.
std::optional<core::Color> ParseHexColor(const std::string& text) {
  // This check must precede std::stoul, which throws on text without digits and by itself would
  // accept a sign, leading blanks or a 0x prefix. Six hexadecimal digits also fit 32 bits with
  // room to spare.
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
  const auto v = static_cast<uint32_t>(std::stoul(text, nullptr, 16));
  // Each cast keeps the low eight bits. For FF8000 the shift by 16 leaves FF, the shift by 8
  // leaves FF80, cut to 80, and the unshifted value is cut to 00.
  return core::RGB(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v));
}

// Returns the error text, or nothing when the arguments are sound.
std::optional<std::string> ParseArgs(const std::vector<std::string>& args, Options& o) {
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Options with a value read args[++i], which also makes the loop pass over the value. This
    // flag keeps that index inside the list when such an option comes last.
    const bool hasValue = i + 1 < args.size();
    if (optionsEnded) {
      files.push_back(a);
    } else if (a == "--") {
      optionsEnded = true;  // what follows are file names, whatever they look like
    } else if (a == "--progressive") {
      o.progressive = true;
    } else if (a == "--interlace") {
      o.interlace = true;
    } else if (a == "--no-resample") {
      o.noResample = true;
    } else if (a == "--size") {
      // The assignment inside the condition stores the parsed size and tests it at once, so a
      // missing value and a malformed one end in the same message.
      if (!hasValue || !(o.size = ParseSize(args[++i]))) return "--size wants WxH, each side 1..9999";
    } else if (a == "--quality") {
      // A missing value becomes an empty optional here, so the next line refuses it together with
      // text that is no number and with numbers out of range.
      const auto q = hasValue ? core::ParseInt32(args[++i]) : std::nullopt;
      if (!q || *q < 10 || *q > 100) return "--quality wants a number from 10 to 100";
      o.quality = *q;
    } else if (a == "--transparent") {
      if (!hasValue || !(o.transparent = ParseHexColor(args[++i]))) return "--transparent wants a colour as RRGGBB";
    } else if (core::StartsWith(a, "--")) {
      return "unknown option " + a;
    } else {
      // A single dash does not make an option: -a.jpg arrives here as a file name, while a name
      // that begins with two dashes has to follow "--".
      files.push_back(a);
    }
  }
  // Order decides the roles: the first name is the picture to read, the second the file to write.
  if (files.size() != 2) return std::string("usage: corvina optimize ") + kUsage;
  o.in = files[0];
  o.out = files[1];
  return std::nullopt;
}

// The extension of the output name alone chooses the format. It is compared in upper case, so
// photo.Jpg and photo.JPEG both mean JPEG; an empty result makes RunOptimize refuse the name.
std::optional<OutputFormat> FormatOf(const std::string& path) {
  const std::string ext = core::ToUpper(core::ExtractFileExt(path));
  if (ext == ".JPG" || ext == ".JPEG") return OutputFormat::Jpeg;
  if (ext == ".GIF") return OutputFormat::Gif;
  return std::nullopt;
}

// Starts from InitialSettings for the requested size, or the picture's own size without --size,
// and lays the options over it. Format, progressive and interlaced are overwritten on every run;
// quality, transparency and resampling keep their initial values unless their option was given.
OptimizerSettings SettingsFor(const images::OptimizerSource& source, const Options& o, OutputFormat format) {
  OptimizerSettings s = images::InitialSettings(source, o.size.value_or(images::TargetSize{source.picture.width, source.picture.height}));
  s.format = format;
  s.progressive = o.progressive;
  s.interlaced = o.interlace;
  if (o.quality) s.quality = *o.quality;
  if (o.transparent) {
    s.useTransparent = true;
    s.transparentColor = *o.transparent;
  }
  if (o.noResample) s.resample = false;
  return s;
}

void PrintReport(const images::OptimizerSource& source, const images::AnalyseResult& r) {
  // Colour codes go out only when stdout is a terminal, so a report sent to a file or a pipe holds
  // plain text.
  const bool red = r.sizeText.color == images::TextColor::Red && ::isatty(STDOUT_FILENO);
  std::printf("Original Image\n");
  std::printf("  %s\n", source.dimsText.c_str());
  std::printf("  Size      : %s\n", source.sizeText.c_str());
  std::printf("  14.4 kbps : %s\n", source.time144.c_str());
  std::printf("  28.8 kbps : %s\n", source.time288.c_str());
  std::printf("Converted Image.\n");
  std::printf("  %s\n", r.resizeText.c_str());
  std::printf("  Size      : %s%s%s\n", red ? "\033[31m" : "", r.sizeText.text.c_str(), red ? "\033[0m" : "");
  std::printf("  14.4 kbps : %s\n", r.time144.c_str());
  std::printf("  28.8 kbps : %s\n", r.time288.c_str());
}

// Returns 2 when the arguments or the output name are refused, 1 when reading, converting or
// saving fails, and 0 after the save. Both argument checks come before the picture is opened, so a
// mistyped command costs no conversion.
int RunOptimize(const std::vector<std::string>& args) {
  Options o;
  if (auto error = ParseArgs(args, o)) {
    PrintError("optimize", *error);
    return 2;
  }
  const auto format = FormatOf(o.out);
  if (!format) {
    PrintError("optimize", o.out + ": the output name must end in .jpg or .gif");
    return 2;
  }
  auto source = images::OpenOptimizerSource(o.in);
  if (!source) {
    PrintError("optimize", "cannot read the picture " + source.error().Message());
    return 1;
  }
  const std::string workingFolder = core::ProgramFolder();
  if (auto st = core::CreateDirectories(workingFolder); !st) {
    PrintError("optimize", st.error().Message());
    return 1;
  }
  // Working files of this run alone, removed when it ends, whatever the outcome.
  auto own = images::OwnWorkingFiles::Reserve(workingFolder);
  if (!own) {
    PrintError("optimize", own.error().Message());
    return 1;
  }
  // The conversion writes to the paths reserved by `own`, not to the output name, which is first
  // touched by Save below.
  auto result = images::AnalyseForFile(*source, SettingsFor(*source, o, *format), own->Paths());
  if (!result) {
    PrintError("optimize", result.error().Message());
    return 1;
  }
  // A working file that is not saved goes with the others when `own` does.
  if (result->gifRefused) {
    // A refused GIF arrives as a successful result with a flag, so it needs this test of its own;
    // leaving here means that Save is not reached.
    PrintError("optimize", o.in + ": " + result->messageText);
    return 1;
  }
  if (auto st = own->Save(*result, o.out); !st) {
    PrintError("optimize", "cannot save " + st.error().Message());
    return 1;
  }
  // The report follows the save: a run that fails prints no figures of a picture it did not write.
  PrintReport(*source, *result);
  return 0;
}

const bool registered = RegisterCommand({"optimize", kUsage,
                                         "convert a picture to a smaller JPEG or GIF as the image optimizer does",
                                         &RunOptimize, false});

}  // namespace
}  // namespace corvina::app
