#include "images/Jpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace corvina::images {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to
// the setjmp in the calling function.  Only trivially destructible locals live between the
// setjmp and the jump, and the picture buffer is reached through a pointer.
struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

void OnMessage(j_common_ptr) {}  // warnings stay silent; the picture is still used

// Hostile progressive files can hold thousands of scans that each cost a full pass.
constexpr int kMaxScans = 1000;

void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "too many scans");
    std::longjmp(err->jump, 1);
  }
}

// The encoder's passes (one, or several for progressive output) reported as one stretch.
struct EncodeProgress {
  jpeg_progress_mgr pub;
  const Progress* progress;
  bool stopped;
};

void OnEncodeProgress(j_common_ptr cinfo) {
  auto* p = reinterpret_cast<EncodeProgress*>(cinfo->progress);
  const double passes = std::max(p->pub.total_passes, 1);
  const double inPass = p->pub.pass_limit > 0 ? static_cast<double>(p->pub.pass_counter) / static_cast<double>(p->pub.pass_limit) : 0.0;
  const auto done = static_cast<int64_t>(10000.0 * (p->pub.completed_passes + inPass) / passes);
  if (p->progress->Report(done, 10000)) return;
  p->stopped = true;
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::snprintf(err->message, sizeof err->message, "%s", StoppedText);
  std::longjmp(err->jump, 1);
}

ErrorManager* InitErrors(ErrorManager& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = &OnError;
  err.pub.output_message = &OnMessage;
  err.message[0] = '\0';
  return &err;
}

core::Error Bad(const char* detail) {
  return core::MakeError(core::ErrorCode::BadFormat, "", std::string("JPEG: ") + detail);
}

// CMYK as Adobe writes it (inverted): every channel times the black's complement.
void CmykRowToBgr(const uint8_t* cmyk, uint8_t* bgr, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    const unsigned k = cmyk[3];
    bgr[0] = static_cast<uint8_t>(cmyk[2] * k / 255);
    bgr[1] = static_cast<uint8_t>(cmyk[1] * k / 255);
    bgr[2] = static_cast<uint8_t>(cmyk[0] * k / 255);
  }
}

struct DecodeState {
  Image* image;
  std::vector<uint8_t>* cmykRow;
  jpeg_progress_mgr* progress;
};

// Returns false with err->message set when the codec gave up.
bool RunDecode(jpeg_decompress_struct* cinfo, ErrorManager* err, std::string_view bytes,
               const JpegDecodeOptions& options, DecodeState* state) {
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(cinfo);
  cinfo->progress = state->progress;
  jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(cinfo, TRUE);
  if (cinfo->image_width == 0 || cinfo->image_height == 0 ||
      int64_t{cinfo->image_width} * cinfo->image_height > MaxDecodedPixels) {
    std::snprintf(err->message, sizeof err->message, "picture too large");
    return false;
  }
  const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
  cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  cinfo->do_block_smoothing = options.smoothing ? TRUE : FALSE;
  jpeg_start_decompress(cinfo);
  *state->image = Image::Create(static_cast<int32_t>(cinfo->output_width), static_cast<int32_t>(cinfo->output_height));
  if (cmyk) state->cmykRow->resize(static_cast<size_t>(cinfo->output_width) * 4);
  while (cinfo->output_scanline < cinfo->output_height) {
    const JDIMENSION y = cinfo->output_scanline;
    JSAMPROW row = cmyk ? state->cmykRow->data() : state->image->Row(static_cast<int32_t>(y));
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) break;
    if (cmyk) CmykRowToBgr(state->cmykRow->data(), state->image->Row(static_cast<int32_t>(y)), cinfo->output_width);
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

// The encoder writes straight into the string it returns, grown by half each time it fills,
// so the file is never held twice.
struct EncodeState {
  jpeg_destination_mgr dest{};  // first, so that the library's pointer to it is one to the state
  std::string bytes;
};

// A first guess of an eighth of the pixel bytes holds most photographs at the usual
// qualities without growing.
void InitDestination(j_compress_ptr cinfo) {
  auto* s = reinterpret_cast<EncodeState*>(cinfo->dest);
  const size_t pixels = size_t{cinfo->image_width} * cinfo->image_height * static_cast<size_t>(cinfo->input_components);
  s->bytes.resize(std::max(size_t{1} << 16, pixels / 8));
  s->dest.next_output_byte = reinterpret_cast<JOCTET*>(s->bytes.data());
  s->dest.free_in_buffer = s->bytes.size();
}

boolean GrowDestination(j_compress_ptr cinfo) {
  auto* s = reinterpret_cast<EncodeState*>(cinfo->dest);
  const size_t used = s->bytes.size();
  s->bytes.resize(used + used / 2);
  s->dest.next_output_byte = reinterpret_cast<JOCTET*>(s->bytes.data()) + used;
  s->dest.free_in_buffer = s->bytes.size() - used;
  return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
  auto* s = reinterpret_cast<EncodeState*>(cinfo->dest);
  s->bytes.resize(s->bytes.size() - s->dest.free_in_buffer);
}

bool RunEncode(jpeg_compress_struct* cinfo, ErrorManager* err, const Image& image,
               const JpegEncodeOptions& options, EncodeState* out, EncodeProgress* progress) {
  if (setjmp(err->jump)) return false;
  jpeg_create_compress(cinfo);
  cinfo->progress = &progress->pub;
  out->dest.init_destination = &InitDestination;
  out->dest.empty_output_buffer = &GrowDestination;
  out->dest.term_destination = &TermDestination;
  cinfo->dest = &out->dest;
  cinfo->image_width = static_cast<JDIMENSION>(image.width);
  cinfo->image_height = static_cast<JDIMENSION>(image.height);
  cinfo->input_components = image.Bpp();
  cinfo->in_color_space = image.format == PixelFormat::Bgr24 ? JCS_EXT_BGR : JCS_EXT_BGRX;
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, std::clamp(options.quality, 10, 100), TRUE);
  cinfo->smoothing_factor = std::clamp(options.smoothingFactor, 0, 100);
  if (options.progressive) jpeg_simple_progression(cinfo);
  jpeg_start_compress(cinfo, TRUE);
  while (cinfo->next_scanline < cinfo->image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.Row(static_cast<int32_t>(cinfo->next_scanline)));
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

}  // namespace

core::Result<Image> DecodeJpeg(std::string_view bytes, const JpegDecodeOptions& options) {
  if (bytes.size() < 4) return Bad("not a JPEG file");
  jpeg_decompress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = &InitErrors(err)->pub;
  Image image;
  std::vector<uint8_t> cmykRow;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = &OnProgress;
  DecodeState state{&image, &cmykRow, &progress};
  const bool ok = RunDecode(&cinfo, &err, bytes, options, &state);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) return Bad(err.message[0] ? err.message : "corrupt data");
  return image;
}

core::Result<std::string> EncodeJpeg(const Image& image, const JpegEncodeOptions& options) {
  if (image.Empty()) return core::MakeError(core::ErrorCode::InvalidArgument, "", "JPEG: empty picture");
  jpeg_compress_struct cinfo{};
  ErrorManager err{};
  cinfo.err = &InitErrors(err)->pub;
  EncodeState out;
  EncodeProgress progress{};
  progress.pub.progress_monitor = &OnEncodeProgress;
  progress.progress = &options.progress;
  const bool ok = RunEncode(&cinfo, &err, image, options, &out, &progress);
  jpeg_destroy_compress(&cinfo);
  if (progress.stopped) return StoppedError();
  if (!ok) return core::MakeError(core::ErrorCode::WriteFailed, "", std::string("JPEG: ") + err.message);
  return std::move(out.bytes);
}

}  // namespace corvina::images
