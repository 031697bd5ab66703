/*
 * Runs the property dialogs of the non-text areas and the work that follows them. OpenAreaDialog
 * looks the kind up in a table and calls the matching Edit function, which builds its dialog on
 * the stack, runs it and then shows information cards or refits the picture. The functions share
 * the document through DialogServices and the live controls and animations through the Canvas.
 * Some values must be put into DialogServices before the dialog is built.
 */
#include "design/ui/AreaDialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <map>

#include "core/Document.h"
#include "design/PlacementRules.h"
#include "core/Strings.h"
#include "design/ui/AnimatedPicture.h"
#include "design/ui/Canvas.h"
#include "design/ui/DialogServices.h"
#include "design/ui/FormDialogs.h"
#include "design/ui/ObjectDialogs.h"
#include "platform/Cp1252.h"
#include "platform/QtTextMeasurer.h"

namespace corvina::design::ui {

namespace {

// A new picture fits the area as the mouse tools fit it after a resize.
void FitPicture(Canvas& canvas, DialogServices& services, int n) {
  // An area whose picture can't be loaded keeps its rectangle. KindFlag1 is passed on as the
  // stretch choice and KindFlag2 as the limit to the picture's size.
  const auto size = canvas.LoadPicture(n);
  if (!size) return;
  const core::area& a = services.doc.Area(n);
  const AspectFitResult fit =
      AspectFit(a.KindFlag1 != 0, a.KindFlag2 != 0, size->width(), size->height(), a.Bounds());
  if (fit.Limited) services.Card(30);
  // An unchanged rectangle is not written, so a picture that already fits causes no extra document
  // change.
  if (fit.Rectangle != a.Bounds()) services.doc.SetAreaRect(n, fit.Rectangle);
}

// An animation shows its first frame while its dialog is open and after it.
void FirstFrame(Canvas& canvas, int n) {
  // Running() is evaluated before Restart stops the timer, so a playing animation plays on from
  // frame 0 and a stopped one stays stopped.
  if (AnimatedPicture* animation = canvas.Animation(n)) animation->Restart(animation->Running());
}

bool EditImage(int n, bool fromProgram, Canvas& canvas, DialogServices& services) {
  FirstFrame(canvas, n);
  TImageDialog dialog(n, services, &canvas);
  bool confirmed = false;
  // No event loop runs here: the optimizer is started directly and "OkButt" clicked in code.
  // Unless that click accepts the dialog, the result is not Accepted and the edit counts as
  // cancelled.
  if (fromProgram) {
    dialog.show();
    dialog.JPGButtClick();
    if (QAbstractButton* ok = dialog.findChild<QAbstractButton*>("OkButt")) ok->click();
    confirmed = dialog.result() == QDialog::Accepted;
    dialog.hide();
  } else {
    confirmed = dialog.exec() == QDialog::Accepted;
  }
  FirstFrame(canvas, n);
  // The result says that the kind was handled, not that the user confirmed, so cancelling also
  // gives true.
  if (!confirmed) return true;
  const ImageValues v = dialog.Values();
  for (int card : ImageCards(v)) services.Card(card);
  // With a blank image file the area keeps its size, even if a low-resolution file is named.
  if (!core::Trim(v.ImageFile).empty()) FitPicture(canvas, services, n);
  return true;
}

bool EditRule(int n, bool, Canvas& canvas, DialogServices& services) {
  services.canvasWidth = canvas.CanvasWidth();
  TRuleDialog dialog(n, services, &canvas);
  dialog.exec();
  return true;
}

bool EditEmbed(int n, bool, Canvas& canvas, DialogServices& services) {
  TEmbedDialog dialog(n, services, &canvas);
  if (dialog.exec() == QDialog::Accepted) services.Card(16);
  return true;
}

bool EditTarget(int n, bool, Canvas& canvas, DialogServices& services) {
  TTargetDialog dialog(n, services, &canvas);
  dialog.exec();
  return true;
}

// The sample has 49 characters (I, i and l are absent), so the divisor must change with the text.
// The division truncates: a width of 440 gives 8.
int CourierAverageWidth() {
  const platform::QtTextMeasurer measurer;
  return measurer.Measure("QWERTYUOPASDFGHJKLZXCVBNMqwertyuopasdfghjkzxcvbnm", core::FontSpec{"Courier", 10}).Width / 49;
}

// Both functions look the control up at each call and so see its present state; a missing control
// reads as unchecked or empty. They hold a reference to the canvas, which must outlive the
// returned state.
FormControlState ControlsOf(Canvas& canvas) {
  FormControlState state;
  state.Checked = [&canvas](int i) {
    auto* b = qobject_cast<QAbstractButton*>(canvas.Control(i));
    return b && b->isChecked();
  };
  state.ShownText = [&canvas](int i) {
    auto* list = qobject_cast<QComboBox*>(canvas.Control(i));
    // Text that has no Cp1252 form is given as empty.
    return list ? platform::ToCp1252(list->currentText()).value_or(std::string()) : std::string();
  };
  return state;
}

bool EditFormElement(int n, bool, Canvas& canvas, DialogServices& services) {
  // Comes before any dialog opens, so the document counts as changed even after "Cancel".
  services.doc.MarkChanged();
  const core::area& a = services.doc.Area(n);
  switch (a.SubKind) {
    case core::FormButton: {
      TPushButtonDialog dialog(n, ControlsOf(canvas), services, &canvas);
      dialog.exec();
      return true;
    }
    case core::FormSelect: {
      services.averageCharWidth = CourierAverageWidth();
      TSelectListDialog dialog(n, services, &canvas);
      dialog.exec();
      return true;
    }
    default: break;
  }
  const bool typed = a.SubKind == core::FormEntry || a.SubKind == core::FormMultiLine;
  // The text now in the control wins over the payload's field 3. It is read before
  // PrepareTypedPayload gets the document, and the dialog receives the same text.
  const std::string shown = canvas.ControlText(n).value_or(core::BarField(a.Payload, 3));
  if (typed) PrepareTypedPayload(services.doc, n, shown);
  TFormElementsDialog dialog(n, shown, services, &canvas);
  dialog.exec();
  // The result of exec is not consulted, so the two ticks are applied after "Cancel" too.
  if (a.SubKind == core::FormEntry) ApplyEntryFlags(services.doc, n, dialog.PasswordTicked(), dialog.HiddenTicked());
  return true;
}

using AreaDialog = bool (*)(int, bool, Canvas&, DialogServices&);

// Text and custom HTML areas are not here: their editor is the text editor's.
const std::map<EditorKind, AreaDialog>& Dialogs() {
  static const std::map<EditorKind, AreaDialog> dialogs{
      {EditorKind::Image, EditImage},   {EditorKind::Rule, EditRule},
      {EditorKind::Embed, EditEmbed},   {EditorKind::Form, EditFormElement},
      {EditorKind::Target, EditTarget},
  };
  return dialogs;
}

}  // namespace

bool OpenAreaDialog(int n, EditorKind kind, bool fromProgram, Canvas& canvas, DialogServices& services) {
  const auto it = Dialogs().find(kind);
  if (it == Dialogs().end() || n < 1 || n > services.doc.AreaCount()) return false;
  return it->second(n, fromProgram, canvas, services);
}

bool AddSpecialAreasFromDialog(Canvas& canvas, DialogServices& services) {
  services.canvasWidth = canvas.CanvasWidth();
  TSpecialAreasDialog dialog(services, canvas.CanvasHeight(), &canvas);
  // A confirmed dialog that added no area also counts as nothing added.
  if (dialog.exec() != QDialog::Accepted || dialog.AddedArea() == 0) return false;
  const core::area& a = services.doc.Area(dialog.AddedArea());
  // The canvas only grows: a Bottom of 500 makes a 510-pixel canvas 520 high and leaves one of 600
  // alone.
  canvas.SetCanvasHeight(std::max(canvas.CanvasHeight(), a.Bottom + 20));
  // The scroll area is not the canvas's direct parent, as its viewport lies between, so the search
  // climbs to the nearest one. With zero margins only the area's top left corner is sure to be in
  // view.
  for (QWidget* w = canvas.parentWidget(); w; w = w->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
      scroll->ensureVisible(a.Left, a.Top, 0, 0);
      break;
    }
  }
  return true;
}

}  // namespace corvina::design::ui
