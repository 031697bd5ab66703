#pragma once
/// The syntax-colouring memo (`TColorMemo`): a plain-text editor whose text is coloured by
/// keyword and region rules.  The text stays plain; the colours are worked out at every paint
/// for the visible lines only (and the few lines above them where a region may start), so a
/// page of any length scrolls as quickly as a short one.

#include <QPlainTextEdit>
#include <vector>

#include "workbench/ColorRules.h"

namespace corvina::workbench::ui {

class ColorMemo : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit ColorMemo(QWidget* parent = nullptr);

  void SetRules(std::vector<ColorRule> rules);
  const std::vector<ParsedRule>& Rules() const { return m_rules; }
  /// Switches every rule on or off.
  void SetRulesEnabled(bool on);

  /// The runs of the last paint, in positions of the document, and the number of text lines
  /// they were worked out over.
  const std::vector<Match>& PaintedRuns() const { return m_painted; }
  int PaintedLines() const { return m_paintedLines; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Match> VisibleRuns(const QTextBlock& first, const QTextBlock& last);

  std::vector<ParsedRule> m_rules;
  std::vector<Match> m_painted;
  int m_paintedLines = 0;
};

}  // namespace corvina::workbench::ui
