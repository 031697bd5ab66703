// corvina info FILE...: a document or template as JSON.

#include <cstdio>

#include "app/Commands.h"
#include "core/DocumentFile.h"
#include "core/DocumentJson.h"
#include "core/FileIO.h"

namespace corvina::app {

namespace {

// Handles each file by itself: one that cannot be read or decoded prints its error and sets the
// status to 1, and the loop goes on, so the JSON of the other files still comes out. No operands
// at all gives 2.
int RunInfo(const std::vector<std::string>& arguments) {
  const std::vector<std::string> args = Operands(arguments);
  if (args.empty()) {
    PrintError("info", "usage: corvina info FILE...");
    return 2;
  }
  int status = 0;
  for (const auto& path : args) {
    auto bytes = core::ReadDocumentFile(path);
    if (!bytes) {
      PrintError("info", bytes.error().Message());
      status = 1;
      continue;
    }
    auto data = core::DecodeDocument(*bytes);
    if (!data) {
      const bool higher = data.error().code == core::ErrorCode::HigherVersion;
      // The version shown is the third byte of the file. The cast keeps it from printing as a
      // negative number where char is signed: 0xC8 reads 200, not -56.
      PrintError("info", path + ": " +
                             (higher ? std::string("created using a higher version of Corvina (format version ") +
                                           std::to_string(static_cast<unsigned char>((*bytes)[2])) + ")"
                                     : std::string("not a Corvina document")));
      status = 1;
      continue;
    }
    const std::string json = core::DocumentToJson(*data, path);
    std::fwrite(json.data(), 1, json.size(), stdout);
  }
  return status;
}

const bool registered = RegisterCommand(
    {"info", "FILE...", "print a document or template as JSON", &RunInfo, false});

}  // namespace
}  // namespace corvina::app
