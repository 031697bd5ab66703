#pragma once
/// Scanners and cameras through SANE: the devices it lists and one picture acquired from one
/// of them.  Availability is "a device is listed".  Everything runs on the caller's thread;
/// the progress callback is called between blocks and ends the scan when it returns false.

#include <functional>
#include <string>
#include <vector>

#include "core/Result.h"
#include "images/Image.h"

namespace corvina::platform {

struct ScannerDevice {
  std::string name;    ///< what SANE opens it by, e.g. "test:0"
  std::string vendor;
  std::string model;
  std::string type;    ///< "flatbed scanner", "virtual device" ...
  bool operator==(const ScannerDevice&) const = default;
};

/// Whether SANE was started in this process; it reads its configuration (the backends and
/// their settings) once, at the start.
bool ScannerInterfaceStarted();

/// "vendor model (name)" for a chooser.
std::string DeviceTitle(const ScannerDevice& device);

/// Percent done (0..100, or -1 while the size is unknown); false cancels.
using ScanProgress = std::function<bool(int percent)>;

/// The devices SANE finds now; empty when SANE cannot start or finds none.
std::vector<ScannerDevice> ListScanners();
/// One picture from the device with its current options.  A cancelled scan gives
/// ErrorCode::Cancelled; a device that delivers nothing, ReadFailed with SANE's reason.
core::Result<images::Image> AcquireImage(const std::string& deviceName, const ScanProgress& progress = {});

}  // namespace corvina::platform
