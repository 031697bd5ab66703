#pragma once
/// The pictures of the main window's buttons, drawn at run time so that the program needs no
/// picture files for them.

#include <QIcon>

namespace corvina::shell::ui {

enum class IconId {
  Undo, Select, Clone, Text, Graphic, Embed, Rule, UList, OList, Radio, Check, Entry, Button,
  MultiLine, SelectList, Target, Custom, Boxes, Images, Configure, Author, Generate, Preview,
  EditHtml, Optimize, New, Open, Save, History, Wizard, XSave, XLoad, Program,
};

/// The picture of a button, 20 x 20 pixels.
QIcon ButtonIcon(IconId id);

}  // namespace corvina::shell::ui
