#pragma once
/// Double-click on a non-text area: the property dialog of its kind, filled from the area.
/// "Ok" writes the fields back (the document is marked changed) and the canvas repaints from
/// the change notifications; "Cancel" changes nothing (except where a dialog takes its fields
/// over either way: the selection list, the entry field's password and hidden flags).

#include "design/MouseTools.h"

class QWidget;

namespace corvina::design::ui {

class Canvas;
struct DialogServices;

/// Opens area n's property dialog for `kind`.  False when the kind is not one of these dialogs'
/// (text and custom HTML areas belong to the text editor).  `fromProgram`: the automatic
/// thumbnail offer, which runs the image dialog's optimizer and confirms it unseen.
bool OpenAreaDialog(int n, EditorKind kind, bool fromProgram, Canvas& canvas, DialogServices& services);

/// "Add Special Areas" (the "Add author name area." button and "&Made in Corvina !!!"): true
/// when a credit line was added; the canvas scrolls to it.
bool AddSpecialAreasFromDialog(Canvas& canvas, DialogServices& services);

}  // namespace corvina::design::ui
