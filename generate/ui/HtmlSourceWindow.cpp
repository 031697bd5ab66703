#include "generate/ui/HtmlSourceWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Cp1252.h"
#include "workbench/ColorRules.h"
#include "workbench/ui/ColorMemo.h"

namespace corvina::generate::ui {

HtmlSourceWindow::HtmlSourceWindow(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setWindowTitle("HTML Source");
  setObjectName("sourcewin");
  setSizeGripEnabled(true);
  resize(560, 380);
  auto* layout = new QVBoxLayout(this);
  m_memo = new workbench::ui::ColorMemo(this);
  m_memo->setObjectName("source");
  m_memo->setReadOnly(true);
  QFont font("Courier New", 10);
  font.setStyleHint(QFont::Monospace);
  m_memo->setFont(font);
  QPalette palette = m_memo->palette();
  palette.setColor(QPalette::Text, QColor(128, 128, 128));
  palette.setColor(QPalette::Base, Qt::white);
  m_memo->setPalette(palette);
  m_memo->SetRules(workbench::HtmlSourceRules());
  layout->addWidget(m_memo);
  auto* buttons = new QHBoxLayout;
  auto* copy = new QPushButton("Copy To Clipboard", this);
  copy->setObjectName("CopyButt");
  auto* close = new QPushButton("Close", this);
  close->setObjectName("CloseButt");
  buttons->addStretch();
  buttons->addWidget(copy);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(copy, &QPushButton::clicked, this, &HtmlSourceWindow::CopyToClipboard);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void HtmlSourceWindow::SetSource(const std::string& html, bool customHtml) {
  m_memo->setLineWrapMode(customHtml ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  m_memo->SetRulesEnabled(!customHtml);
  // The memo shows lines; CR LF pairs are one break.
  QString text = platform::FromCp1252(html);
  text.replace("\r\n", "\n");
  m_memo->setPlainText(text);
}

void HtmlSourceWindow::CopyToClipboard() {
  QTextCursor cursor = m_memo->textCursor();
  if (cursor.hasSelection()) {
    m_memo->copy();
    return;
  }
  m_memo->selectAll();
  m_memo->copy();
  cursor.clearSelection();
  m_memo->setTextCursor(cursor);
}

}  // namespace corvina::generate::ui
