// Commands the executable lists but runs from a library (see Libraries.h): registered here
// without a function, with needsGui set.

#include "app/Commands.h"
#include "app/GenerateCommand.h"

namespace corvina::app {
namespace {

const bool registered = RegisterCommand({"generate", kGenerateUsage, kGenerateSummary, nullptr, true});

}  // namespace
}  // namespace corvina::app
