#pragma once
/// A document file as JSON, for `corvina info` and scripts: every header field, the page
/// record, every area with every field (payload as text), links and paragraph records.

#include <string>
#include <string_view>

#include "core/DocumentFile.h"

namespace corvina::core {

std::string DocumentToJson(const DocumentData& data, std::string_view path);

}  // namespace corvina::core
