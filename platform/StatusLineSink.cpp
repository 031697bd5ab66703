/*
 * Forwards status calls to two widgets held by guarded pointers, so calls for a widget that is
 * null or already destroyed do nothing.
 */
#include "platform/StatusLineSink.h"

#include <QLabel>
#include <QProgressBar>

#include <algorithm>

#include "platform/Cp1252.h"

namespace corvina::platform {

StatusLineSink::StatusLineSink(QLabel* panel, QProgressBar* progress) : m_panel(panel), m_progress(progress) {}

void StatusLineSink::SetStatus(std::string_view text) {
  if (!m_panel) return;
  m_panel->setText(FromCp1252(text));
  m_panel->repaint();
}

void StatusLineSink::SetProgress(int percent) {
  if (!m_progress) return;
  // Values out of range land on the ends: 130 shows 100, -1 shows 0.
  m_progress->setValue(std::clamp(percent, 0, 100));
  m_progress->show();
  m_progress->repaint();
}

void StatusLineSink::HideProgress() {
  if (m_progress) m_progress->hide();
}

}  // namespace corvina::platform
