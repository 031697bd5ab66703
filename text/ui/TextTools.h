#pragma once
/// The editor's link, find, split and custom-HTML insertion commands: they connect to the
/// editor's waiting commands, show the dialogs and hand the answers to the text rules.

#include "design/ui/DialogServices.h"
#include "text/ui/SpellDialog.h"

namespace corvina::text::ui {

class TextDialog;

/// Spell checking with the installed Hunspell dictionaries and the personal word list in the
/// per-user data folder.
SpellServices HunspellSpelling();

/// Connects Link, Find and Link, Find, Split, Spell Check and the Java applet, image and
/// horizontal rule insertions to `editor`.  The link, applet, image and rule dialogs run on
/// `services` (the rule's 100 % is the page width); without a dictionary Spell Check stays
/// disabled.
void InstallTextTools(TextDialog& editor, const design::ui::DialogServices& services,
                      SpellServices spelling = HunspellSpelling());

}  // namespace corvina::text::ui
