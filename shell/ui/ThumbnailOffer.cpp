/*
 * Opens the image optimizer for one image area of the page and writes the user's choices back to
 * the document. A thumbnail request computed from the area decides whether there is anything to
 * offer. The optimizer gets its surroundings through a context of values, pointers and callbacks.
 * These refer to the services and the document, which must therefore outlive the run.
 */
#include "shell/ui/ThumbnailOffer.h"

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Settings.h"
#include "design/DesignState.h"
#include "design/ThumbnailOffer.h"
#include "images/ui/OptimizerDialog.h"
#include "shell/ui/CardHost.h"
#include "shell/ui/RunEditor.h"
#include "shell/ui/Services.h"

namespace corvina::shell::ui {

void OfferThumbnailOptimizer(Services& services, QWidget* parent, int n) {
  core::Document& doc = services.doc;
  const std::string current = core::CurrentFolder();
  const auto request = design::ThumbnailRequestFor(doc, n, doc.DocumentFileName(), current);
  if (!request) return;
  // The folder is copied before the optimizer opens, so both results are named against the same
  // starting folder.
  const auto stored = [&services, current](const std::string& file) {
    return design::StoredImageName(file, services.doc.DocumentFileName(), services.settings.RelativeCvd(), current);
  };
  images::ui::OptimizerContext context;
  context.pageWidth = request->width;
  context.pageHeight = request->height;
  context.documentFileName = doc.DocumentFileName();
  context.settings = &services.settings;
  context.pageColor = doc.Page().BackgroundColor;
  context.workingFolder = services.programFolder;
  context.showCard = [&services](int card) { services.cards.ShowCard(card); };
  context.runEditor = [&services, parent](const std::string& file) { return RunEditor(services, file, parent); };
  // This writes to the document while the optimizer runs, whatever it returns in the end.
  context.useAsLoRes = [&doc, n, stored](const std::string& file) {
    design::SetImageField(doc, n, design::LoResFileField, stored(file));
  };
  context.document = &doc;
  context.area = n;
  services.design.SetEditingArea(n);
  const auto chosen = images::ui::RunOptimizer(parent, request->picture, context);
  if (chosen) design::SetImageField(doc, n, design::ImageFileField, stored(*chosen));
}

}  // namespace corvina::shell::ui
