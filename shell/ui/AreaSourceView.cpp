/*
 * Generates the HTML of one area and shows it in a modal window, with a status hint and a wait
 * cursor meanwhile. Options are read afresh from the settings at each call, and the measurer
 * serves both them and the emitter.
 */
#include "shell/ui/AreaSourceView.h"

#include <QApplication>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Settings.h"
#include "generate/AreaSource.h"
#include "generate/PageOptions.h"
#include "generate/TextEmitter.h"
#include "generate/ui/HtmlSourceWindow.h"
#include "platform/QtTextMeasurer.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/Services.h"
#include "shell/ui/StatusLine.h"
#include "text/EntityTable.h"

namespace corvina::shell::ui {

void ShowAreaSource(MainWindow& window, Services& s, int n) {
  // Areas are numbered from 1, so the count itself is a valid number.
  if (n < 1 || n > s.doc.AreaCount()) return;
  window.Status()->ShowHint(generate::kGeneratingAreaHtml);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  platform::QtTextMeasurer measurer;
  const generate::PageOptions options =
      generate::ReadPageOptions(s.settings, s.doc.DocumentFileName(), core::CurrentFolder(), measurer);
  generate::TextEmitter emitter(measurer, text::CharacterEntities(), s.settings.DefaultTextSize());
  const std::string html = generate::AreaSourceHtml(s.doc, n, &emitter, options);
  // Each override cursor needs its own restore, and it comes before exec so that the source window
  // opens with a normal pointer.
  QApplication::restoreOverrideCursor();
  generate::ui::HtmlSourceWindow source(&window);
  source.SetSource(html, s.doc.Area(n).IsCustomHTML());
  source.exec();
  window.Status()->ShowHint(" ");
}

}  // namespace corvina::shell::ui
