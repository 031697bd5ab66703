#include "platform/Sane.h"

#include <pthread.h>

#include <sane/sane.h>

#include <cstdio>
#include <vector>

#include "images/ScanFrame.h"
#include "platform/SystemLibrary.h"

namespace corvina::platform {
namespace {

// libsane is opened at the first request: linked, it and what it needs (libusb, libudev,
// libxml2) would be mapped by every start of the designer.
struct SaneApi {
  decltype(&sane_init) init = nullptr;
  decltype(&sane_exit) exit = nullptr;
  decltype(&sane_get_devices) getDevices = nullptr;
  decltype(&sane_open) open = nullptr;
  decltype(&sane_close) close = nullptr;
  decltype(&sane_start) start = nullptr;
  decltype(&sane_get_parameters) getParameters = nullptr;
  decltype(&sane_read) read = nullptr;
  decltype(&sane_cancel) cancel = nullptr;
  decltype(&sane_strstatus) strstatus = nullptr;
  std::string failure;  ///< why the library cannot be used; empty when it can
};

SaneApi LoadSane() {
  static SystemLibrary library(CORVINA_SANE_SONAME);
  SaneApi api;
  library.Bind(api.init, "sane_init");
  library.Bind(api.exit, "sane_exit");
  library.Bind(api.getDevices, "sane_get_devices");
  library.Bind(api.open, "sane_open");
  library.Bind(api.close, "sane_close");
  library.Bind(api.start, "sane_start");
  library.Bind(api.getParameters, "sane_get_parameters");
  library.Bind(api.read, "sane_read");
  library.Bind(api.cancel, "sane_cancel");
  library.Bind(api.strstatus, "sane_strstatus");
  if (!library.ok()) {
    api.failure = library.failure();
    std::fprintf(stderr, "corvina: cannot load %s, no scanner will be found: %s\n", CORVINA_SANE_SONAME,
                 api.failure.c_str());
  }
  return api;
}

const SaneApi& Sane() {
  static const SaneApi api = LoadSane();
  return api;
}

// SANE is started once for the run: some backends do not come back sound from an exit and a
// second start in the same process.  Devices are listed afresh on every request.
// Backends that read on a thread of their own stop it, when a scan is cancelled, by cancelling
// that thread.  The C library loads its unwinder the first time a thread of the process
// unwinds, and a thread cancelled while that load holds the loader's lock dies holding it:
// every later dlopen and dlclose of the process (SANE's own exit, a plug-in) then waits for
// ever.  A thread of ours that ends by unwinding loads it beforehand.
void LoadTheUnwinder() {
  pthread_t thread;
  if (::pthread_create(&thread, nullptr, [](void*) -> void* { ::pthread_exit(nullptr); }, nullptr) == 0)
    ::pthread_join(thread, nullptr);
}

class SaneSession {
 public:
  SaneSession() {
    LoadTheUnwinder();
    m_ok = Sane().failure.empty() && Sane().init(nullptr, nullptr) == SANE_STATUS_GOOD;
  }
  ~SaneSession() {
    if (m_ok) Sane().exit();
  }
  SaneSession(const SaneSession&) = delete;
  SaneSession& operator=(const SaneSession&) = delete;
  bool ok() const { return m_ok; }

 private:
  bool m_ok = false;
};

class OpenDevice {
 public:
  explicit OpenDevice(const std::string& name) { m_status = Sane().open(name.c_str(), &m_handle); }
  ~OpenDevice() {
    if (m_status == SANE_STATUS_GOOD) Sane().close(m_handle);
  }
  OpenDevice(const OpenDevice&) = delete;
  OpenDevice& operator=(const OpenDevice&) = delete;
  SANE_Status status() const { return m_status; }
  SANE_Handle handle() const { return m_handle; }

 private:
  SANE_Handle m_handle = nullptr;
  SANE_Status m_status = SANE_STATUS_INVAL;
};

bool g_started = false;

const SaneSession& Session() {
  static const SaneSession session;
  g_started = true;
  return session;
}

std::string Text(const char* s) { return s ? s : ""; }

core::Error Failure(const std::string& device, SANE_Status status) {
  const auto code = status == SANE_STATUS_CANCELLED ? core::ErrorCode::Cancelled : core::ErrorCode::ReadFailed;
  return core::Error{code, device, Sane().strstatus(status)};
}

images::ScanChannel ChannelOf(SANE_Frame frame) {
  switch (frame) {
    case SANE_FRAME_RGB: return images::ScanChannel::Rgb;
    case SANE_FRAME_RED: return images::ScanChannel::Red;
    case SANE_FRAME_GREEN: return images::ScanChannel::Green;
    case SANE_FRAME_BLUE: return images::ScanChannel::Blue;
    default: return images::ScanChannel::Gray;
  }
}

// Reads one frame's bytes; the progress is the share of the expected bytes read so far.
core::Result<std::vector<uint8_t>> ReadFrame(SANE_Handle h, const std::string& device, const SANE_Parameters& p,
                                             const ScanProgress& progress) {
  std::vector<uint8_t> bytes;
  const int64_t expected = p.lines > 0 ? int64_t{p.lines} * p.bytes_per_line : -1;
  std::vector<SANE_Byte> block(64 * 1024);
  for (;;) {
    SANE_Int got = 0;
    const SANE_Status status = Sane().read(h, block.data(), static_cast<SANE_Int>(block.size()), &got);
    if (status == SANE_STATUS_EOF) break;
    if (status != SANE_STATUS_GOOD) return Failure(device, status);
    bytes.insert(bytes.end(), block.begin(), block.begin() + got);
    if (static_cast<int64_t>(bytes.size()) > images::MaxDecodedPixels * 6)
      return core::Error{core::ErrorCode::ReadFailed, device, "the scan is larger than any picture the program holds"};
    // Asked after a block has come: a backend whose reader thread is cancelled while it is
    // still setting up (allocating) can leave a lock held and hang the program.
    if (progress && !progress(expected > 0 ? static_cast<int>(bytes.size() * 100 / expected) : -1)) {
      Sane().cancel(h);
      return core::Error{core::ErrorCode::Cancelled, device, "the scan was cancelled"};
    }
  }
  return bytes;
}

}  // namespace

bool ScannerInterfaceStarted() { return g_started; }

std::string DeviceTitle(const ScannerDevice& d) { return d.vendor + " " + d.model + " (" + d.name + ")"; }

std::vector<ScannerDevice> ListScanners() {
  if (!Session().ok()) return {};
  const SANE_Device** list = nullptr;
  if (Sane().getDevices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list) return {};
  std::vector<ScannerDevice> devices;
  for (int i = 0; list[i]; ++i)
    devices.push_back({Text(list[i]->name), Text(list[i]->vendor), Text(list[i]->model), Text(list[i]->type)});
  return devices;
}

core::Result<images::Image> AcquireImage(const std::string& deviceName, const ScanProgress& progress) {
  if (!Sane().failure.empty())
    return core::Error{core::ErrorCode::NotFound, CORVINA_SANE_SONAME, "the scanner library cannot be loaded: " + Sane().failure};
  if (!Session().ok()) return core::Error{core::ErrorCode::NotFound, deviceName, "the scanner interface could not start"};
  OpenDevice device(deviceName);
  if (device.status() != SANE_STATUS_GOOD) return Failure(deviceName, device.status());
  images::Image picture;
  for (;;) {
    SANE_Status status = Sane().start(device.handle());
    if (status != SANE_STATUS_GOOD) return Failure(deviceName, status);
    SANE_Parameters p{};
    status = Sane().getParameters(device.handle(), &p);
    if (status != SANE_STATUS_GOOD) return Failure(deviceName, status);
    auto bytes = ReadFrame(device.handle(), deviceName, p, progress);
    if (!bytes) return bytes.error();
    const images::ScanFrameFormat format{ChannelOf(p.format), p.depth, p.pixels_per_line, p.bytes_per_line};
    if (auto stored = images::StoreScanFrame(format, *bytes, picture); !stored)
      return core::Error{stored.error().code, deviceName, stored.error().detail};
    if (p.last_frame) break;
  }
  Sane().cancel(device.handle());
  if (progress) progress(100);
  return picture;
}

}  // namespace corvina::platform
