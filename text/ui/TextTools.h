#pragma once
/// The editor's link, find, split and custom-HTML insertion commands: they connect to the
/// editor's waiting commands, show the dialogs and hand the answers to the text rules.

#include "design/ui/DialogServices.h"

namespace corvina::text::ui {

class TextDialog;

/// Connects Link, Find and Link, Find, Split and the Java applet insertion to `editor`.  The
/// link and applet dialogs run on `services`.
void InstallTextTools(TextDialog& editor, const design::ui::DialogServices& services);

}  // namespace corvina::text::ui
