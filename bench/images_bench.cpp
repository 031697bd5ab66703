// The resampler and the JPEG encoder against the programs people compare them with, measured
// in the same run on the same 4000 x 3000 photograph:
//   Lanczos3 4000x3000 -> 1000x750 against `vips resize --kernel lanczos3 --gap 0` (the same
//   kernel, no pre-shrink), on one thread (VIPS_CONCURRENCY=1) and on all of them, and
//   against ImageMagick's `convert -filter Lanczos -resize` on one thread;
//   Lanczos3 4000x3000 -> 8000x6000 against both, one thread and all threads;
//   both sizes against Pillow's Image.resize with its Lanczos filter (one thread, no
//   pre-shrink), its interpreter start-up and file reading measured apart;
//   JPEG encoding against libjpeg-turbo's cjpeg.
// The peers run as processes on files in a scratch folder; their start-up and file reading
// are measured separately ("load only") so that the ratios can be read both ways.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "images/Jpeg.h"
#include "images/Resample.h"

namespace {

using corvina::images::Image;

constexpr int kWidth = 4000, kHeight = 3000;

// A synthetic photograph: smooth light falloff, soft shapes, fine texture and sensor noise,
// so that neither the resampler nor the encoder meets flat areas only.
const Image& Photograph() {
  static const Image photo = [] {
    Image p = Image::Create(kWidth, kHeight);
    std::mt19937 rng(1234);
    std::normal_distribution<float> noise(0.0f, 6.0f);
    for (int y = 0; y < kHeight; ++y) {
      uint8_t* row = p.Row(y);
      for (int x = 0; x < kWidth; ++x) {
        const float fx = static_cast<float>(x) / kWidth, fy = static_cast<float>(y) / kHeight;
        const float vignette = 1.0f - 0.6f * ((fx - 0.5f) * (fx - 0.5f) + (fy - 0.5f) * (fy - 0.5f));
        const float sky = 90.0f + 120.0f * (1.0f - fy);
        const float hill = std::sin(fx * 9.0f + std::sin(fy * 5.0f)) * 40.0f;
        const float texture = std::sin(x * 0.31f) * std::cos(y * 0.27f) * 18.0f;
        const float disc = ((fx - 0.7f) * (fx - 0.7f) + (fy - 0.3f) * (fy - 0.3f) < 0.01f) ? 70.0f : 0.0f;
        const float v[3] = {sky * 0.8f + hill + texture, sky * 0.9f - hill * 0.5f + texture + disc, sky + disc * 1.5f - texture};
        for (int c = 0; c < 3; ++c)
          row[3 * x + c] = static_cast<uint8_t>(std::clamp(v[c] * vignette + noise(rng), 0.0f, 255.0f));
      }
    }
    return p;
  }();
  return photo;
}

// In memory where the system has a memory file system, so that the peers' file writing
// measures the copy and not the disk.
std::filesystem::path Scratch() {
  static const std::filesystem::path dir = [] {
    std::error_code ec;
    const auto base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path();
    auto d = base / ("corvina-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::string Quote(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

std::string FindProgram(const char* envName, std::initializer_list<const char*> candidates) {
  if (const char* v = std::getenv(envName); v && *v) return v;
  for (const char* c : candidates)
    if (::access(c, X_OK) == 0) return c;
  return {};
}

// The photograph as binary PPM (read by both peers) and as ImageMagick's memory-mapped
// cache, so that its reading costs the peer next to nothing.
const std::filesystem::path& PhotoPpm() {
  static const std::filesystem::path path = [] {
    const Image& p = Photograph();
    auto file = Scratch() / "photo.ppm";
    FILE* f = std::fopen(file.c_str(), "wb");
    std::fprintf(f, "P6\n%d %d\n255\n", p.width, p.height);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const uint8_t* px = p.Row(y) + 3 * x;
        const uint8_t rgb[3] = {px[2], px[1], px[0]};
        std::fwrite(rgb, 1, 3, f);
      }
    std::fclose(f);
    return file;
  }();
  return path;
}

const std::string& Convert() {
  static const std::string path = FindProgram("CORVINA_BENCH_CONVERT", {"/usr/bin/convert-im6.q16", "/usr/bin/convert"});
  return path;
}

const std::filesystem::path& PhotoMpc() {
  static const std::filesystem::path path = [] {
    auto file = Scratch() / "photo.mpc";
    const std::string cmd = Convert() + " " + Quote(PhotoPpm()) + " " + Quote(file);
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not make %s\n", file.c_str());
    return file;
  }();
  return path;
}

const std::string& Vips() {
  static const std::string path = FindProgram("CORVINA_BENCH_VIPS", {"/usr/bin/vips"});
  return path;
}

// vips's own uncompressed format, memory-mapped on reading.
const std::filesystem::path& PhotoV() {
  static const std::filesystem::path path = [] {
    auto file = Scratch() / "photo.v";
    const std::string cmd = Vips() + " copy " + Quote(PhotoPpm()) + " " + Quote(file);
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not make %s\n", file.c_str());
    return file;
  }();
  return path;
}

std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> s;
  return s;
}

template <class F>
void Timed(benchmark::State& state, const std::string& name, F&& body) {
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    body();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Seconds()[name] = total / static_cast<double>(state.iterations());
}

void RunPeer(benchmark::State& state, const std::string& name, const std::string& command) {
  if (command.empty()) {
    state.SkipWithError("peer program not installed");
    return;
  }
  Timed(state, name, [&] {
    if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
  });
}

void Ours(benchmark::State& state, const std::string& name, int w, int h, int threads) {
  const Image& photo = Photograph();
  Timed(state, name, [&] {
    Image out = Image::Create(w, h);
    const auto st = corvina::images::Resample(photo, out, corvina::images::FilterOf(corvina::images::FilterKind::Lanczos3),
                                              {corvina::images::ResamplePath::Best, threads});
    benchmark::DoNotOptimize(out.pixels.data());
    if (!st.ok()) state.SkipWithError("resample failed");
  });
}

std::string MagickResize(int w, int h) {
  if (Convert().empty()) return {};
  // One thread, like the resampler; the result goes nowhere so no encoder is timed.
  return "MAGICK_THREAD_LIMIT=1 " + Convert() + " -limit thread 1 " + Quote(PhotoMpc()) + " -filter Lanczos -resize " +
         std::to_string(w) + "x" + std::to_string(h) + "! null:";
}

// `threads` 0 leaves vips its own count (one per core).
std::string VipsResize(const char* scale, int threads) {
  if (Vips().empty()) return {};
  const std::string env = threads > 0 ? "VIPS_CONCURRENCY=" + std::to_string(threads) + " " : "";
  return env + Vips() + " resize " + Quote(PhotoV()) + " " + Quote(Scratch() / "out.v") + " " + scale +
         " --kernel lanczos3 --gap 0";
}

const std::string& Python() {
  static const std::string path = FindProgram("CORVINA_BENCH_PYTHON", {"/usr/bin/python3"});
  return path;
}

// `resize` false: the same script without the resize, for its start-up and file reading.
std::string PillowResize(int w, int h, bool resize = true) {
  if (Python().empty() || std::system((Python() + " -c 'import PIL' 2>/dev/null").c_str()) != 0) return {};
  std::string script = "from PIL import Image; im = Image.open(\"" + PhotoPpm().string() + "\"); im.load()";
  if (resize)
    script += "; im.resize((" + std::to_string(w) + ", " + std::to_string(h) + "), Image.Resampling.LANCZOS)";
  return Python() + " -c '" + script + "'";
}

int AllThreads() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void BM_Reduce_Corvina(benchmark::State& s) { Ours(s, "reduce corvina", 1000, 750, 1); }
void BM_Reduce_Corvina_AllThreads(benchmark::State& s) { Ours(s, "reduce corvina all", 1000, 750, AllThreads()); }
void BM_Reduce_Vips(benchmark::State& s) { RunPeer(s, "reduce vips", VipsResize("0.25", 1)); }
void BM_Reduce_Vips_AllThreads(benchmark::State& s) { RunPeer(s, "reduce vips all", VipsResize("0.25", 0)); }
void BM_Reduce_ImageMagick(benchmark::State& s) { RunPeer(s, "reduce magick", MagickResize(1000, 750)); }
void BM_Reduce_Pillow(benchmark::State& s) { RunPeer(s, "reduce pillow", PillowResize(1000, 750)); }
void BM_Enlarge_Pillow(benchmark::State& s) { RunPeer(s, "enlarge pillow", PillowResize(8000, 6000)); }
void BM_Pillow_LoadOnly(benchmark::State& s) { RunPeer(s, "pillow load", PillowResize(0, 0, false)); }
void BM_Enlarge_Corvina(benchmark::State& s) { Ours(s, "enlarge corvina", 8000, 6000, 1); }
void BM_Enlarge_Corvina_AllThreads(benchmark::State& s) { Ours(s, "enlarge corvina all", 8000, 6000, AllThreads()); }
void BM_Enlarge_Vips(benchmark::State& s) { RunPeer(s, "enlarge vips", VipsResize("2", 1)); }
void BM_Enlarge_Vips_AllThreads(benchmark::State& s) { RunPeer(s, "enlarge vips all", VipsResize("2", 0)); }
void BM_Enlarge_ImageMagick(benchmark::State& s) { RunPeer(s, "enlarge magick", MagickResize(8000, 6000)); }
// vips start-up, mapping the photograph and writing a picture of the reduction's size (a crop
// of it): what its reduction pays besides the filtering.
void BM_Vips_LoadOnly(benchmark::State& s) {
  RunPeer(s, "vips load", Vips().empty() ? "" : "VIPS_CONCURRENCY=1 " + Vips() + " crop " + Quote(PhotoV()) + " " +
                                                    Quote(Scratch() / "crop.v") + " 0 0 1000 750");
}
void BM_ImageMagick_LoadOnly(benchmark::State& s) {
  RunPeer(s, "magick load", Convert().empty() ? "" : "MAGICK_THREAD_LIMIT=1 " + Convert() + " -limit thread 1 " + Quote(PhotoMpc()) + " null:");
}

void BM_JpegEncode_Corvina(benchmark::State& s) {
  const Image& photo = Photograph();
  const bool progressive = s.range(0) != 0;
  Timed(s, progressive ? "jpeg progressive corvina" : "jpeg corvina", [&] {
    auto bytes = corvina::images::EncodeJpeg(photo, {90, progressive, 0});
    benchmark::DoNotOptimize(bytes.ok());
  });
}

void BM_JpegEncode_Cjpeg(benchmark::State& s) {
  static const std::string cjpeg = FindProgram("CORVINA_BENCH_CJPEG", {"/usr/bin/cjpeg"});
  const bool progressive = s.range(0) != 0;
  const std::string cmd = cjpeg.empty() ? "" : cjpeg + " -quality 90" + (progressive ? " -progressive" : "") +
                                                   " -outfile /dev/null " + Quote(PhotoPpm());
  RunPeer(s, progressive ? "jpeg progressive cjpeg" : "jpeg cjpeg", cmd);
}

void BM_Cjpeg_LoadOnly(benchmark::State& s) {
  // cjpeg cannot skip encoding; reading the same file with cat gives its input cost.
  RunPeer(s, "cjpeg load", "cat " + Quote(PhotoPpm()) + " > /dev/null");
}

#define CORVINA_SLOW(b) BENCHMARK(b)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5)
CORVINA_SLOW(BM_Reduce_Corvina);
CORVINA_SLOW(BM_Reduce_Vips);
CORVINA_SLOW(BM_Reduce_Corvina_AllThreads);
CORVINA_SLOW(BM_Reduce_Vips_AllThreads);
CORVINA_SLOW(BM_Reduce_ImageMagick);
CORVINA_SLOW(BM_Reduce_Pillow);
CORVINA_SLOW(BM_Vips_LoadOnly);
CORVINA_SLOW(BM_Enlarge_Corvina);
CORVINA_SLOW(BM_Enlarge_Vips);
CORVINA_SLOW(BM_Enlarge_Corvina_AllThreads);
CORVINA_SLOW(BM_Enlarge_Vips_AllThreads);
CORVINA_SLOW(BM_Enlarge_ImageMagick);
CORVINA_SLOW(BM_Enlarge_Pillow);
CORVINA_SLOW(BM_Pillow_LoadOnly);
CORVINA_SLOW(BM_ImageMagick_LoadOnly);
CORVINA_SLOW(BM_JpegEncode_Corvina)->Arg(0)->Arg(1);
CORVINA_SLOW(BM_JpegEncode_Cjpeg)->Arg(0)->Arg(1);
CORVINA_SLOW(BM_Cjpeg_LoadOnly);

void Ratio(const char* what, const std::string& ours, const std::string& peer, const std::string& load) {
  const auto& s = Seconds();
  if (!s.count(ours) || !s.count(peer)) return;
  const double o = s.at(ours), p = s.at(peer);
  std::printf("%-32s corvina %8.1f ms  peer %8.1f ms  peer/corvina %.2f", what, o * 1e3, p * 1e3, p / o);
  if (s.count(load)) std::printf("  (peer less its load %.1f ms: %.2f)", s.at(load) * 1e3, (p - s.at(load)) / o);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nRatios (above 1: Corvina is faster); %d processor threads\n", AllThreads());
  Ratio("Lanczos3 -> 1000x750 vips 1 thread", "reduce corvina", "reduce vips", "vips load");
  Ratio("Lanczos3 -> 1000x750 vips all", "reduce corvina all", "reduce vips all", "");
  Ratio("Lanczos3 -> 1000x750 magick 1 thr", "reduce corvina", "reduce magick", "magick load");
  Ratio("Lanczos3 -> 1000x750 pillow 1 thr", "reduce corvina", "reduce pillow", "pillow load");
  Ratio("Lanczos3 -> 8000x6000 vips 1 thread", "enlarge corvina", "enlarge vips", "");
  Ratio("Lanczos3 -> 8000x6000 vips all", "enlarge corvina all", "enlarge vips all", "");
  Ratio("Lanczos3 -> 8000x6000 magick 1 thr", "enlarge corvina", "enlarge magick", "magick load");
  Ratio("Lanczos3 -> 8000x6000 pillow 1 thr", "enlarge corvina", "enlarge pillow", "pillow load");
  Ratio("JPEG q90 baseline 4000x3000", "jpeg corvina", "jpeg cjpeg", "cjpeg load");
  Ratio("JPEG q90 progressive 4000x3000", "jpeg progressive corvina", "jpeg progressive cjpeg", "cjpeg load");
  std::error_code ec;
  std::filesystem::remove_all(Scratch(), ec);
  return 0;
}
