/*
 * Keeps the smoothing switch in one process-wide flag and passes it to the application font
 * through its style strategy, leaving family and size alone.
 */
#include "platform/FontSmoothing.h"

#include <QApplication>
#include <QFont>

namespace corvina::platform {

namespace {
bool g_smooth = true;
}  // namespace

void SetScreenFontsSmooth(bool on) {
  g_smooth = on;
  QFont font = QApplication::font();
  font.setStyleStrategy(on ? QFont::PreferAntialias : QFont::NoAntialias);
  QApplication::setFont(font);
}

bool ScreenFontsSmooth() { return g_smooth; }

}  // namespace corvina::platform
