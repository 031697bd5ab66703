/*
 * Takes over the painting of a plain-text editor so that rule matches show in colour. SetRules and
 * SetRulesEnabled only change the rules and ask for a repaint. paintEvent then finds the blocks in
 * view and has VisibleRuns match the rules over them. It draws each block with the runs that fall
 * inside it, then the selection and the caret. The runs and the line count stay in members after
 * the paint, where the accessors can read them.
 */
#include "workbench/ui/ColorMemo.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

#include "platform/QtColors.h"

namespace corvina::workbench::ui {

ColorMemo::ColorMemo(QWidget* parent) : QPlainTextEdit(parent) {}

// Parsing happens once here, so a paint works on ready rules. The new list replaces the old one
// whole, along with any Enabled flags SetRulesEnabled had set on it.
void ColorMemo::SetRules(std::vector<ColorRule> rules) {
  m_rules = ParseRules(rules);
  viewport()->update();
}

void ColorMemo::SetRulesEnabled(bool on) {
  for (ParsedRule& r : m_rules) r.Enabled = on;
  viewport()->update();
}

// Joins the lines into one byte string, matches the rules over it and shifts the hits to document
// positions. With a base of 120, a hit at 5 to 9 comes back as 125 to 129.
std::vector<Match> ColorMemo::VisibleRuns(const QTextBlock& first, const QTextBlock& last) {
  // Regions may open a few lines above the view: start there.
  const int above = m_rules.empty() ? 0 : std::max(0, m_rules.front().KeyMaxHeight - 1);
  // The look-back is taken from the first rule's KeyMaxHeight: 4 gives three extra lines, 0 or 1
  // gives none. The loop also stops at the start of the document.
  QTextBlock from = first;
  for (int i = 0; i < above && from.previous().isValid(); ++i) from = from.previous();
  std::string text;
  const int base = from.position();
  m_paintedLines = 0;
  for (QTextBlock b = from; b.isValid(); b = b.next()) {
    const QString line = b.text();
    // Exactly one byte goes in per UTF-16 unit, and the line feed stands for the block separator.
    // Offsets in the string therefore equal distances from base; a multi-byte encoding would shift
    // the colours.
    for (QChar c : line) text += c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?';
    text += '\n';
    ++m_paintedLines;
    if (b == last) break;
  }
  std::vector<Match> runs = ColourText(text, m_rules);
  for (Match& r : runs) {
    r.First += static_cast<size_t>(base);
    r.Last += static_cast<size_t>(base);
  }
  return runs;
}

void ColorMemo::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  QPointF offset = contentOffset();
  const QRect exposed = event->rect();
  const QRect view = viewport()->rect();
  painter.setBrushOrigin(offset);
  const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
  painter.setPen(context.palette.text().color());

  QTextBlock first = firstVisibleBlock();
  QTextBlock last = first;
  {
    qreal y = offset.y();
    // The end is measured against the whole viewport, not the exposed rectangle, so m_painted
    // describes the full view even when only a small strip is repainted.
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
      last = b;
      y += blockBoundingRect(b).height();
      if (y > view.height()) break;
    }
  }
  const bool colour = first.isValid() && std::any_of(m_rules.begin(), m_rules.end(), [](const ParsedRule& r) {
                        return r.Enabled && r.HasEntries();
                      });
  m_painted = colour ? VisibleRuns(first, last) : std::vector<Match>{};
  if (!colour) m_paintedLines = 0;

  const bool cursorShown = !isReadOnly() || (textInteractionFlags() & Qt::TextSelectableByKeyboard);
  // This index only moves forward as the blocks go down, which relies on the runs being in text
  // order. A run that spans several blocks is kept until a block starts after its Last.
  size_t run = 0;
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    const QRectF r = blockBoundingRect(block).translated(offset);
    if (!block.isVisible()) {
      offset.ry() += r.height();
      continue;
    }
    const int start = block.position();
    const int length = block.length();
    if (r.bottom() >= exposed.top() && r.top() <= exposed.bottom()) {
      QList<QTextLayout::FormatRange> formats;
      while (run < m_painted.size() && m_painted[run].Last < static_cast<size_t>(start)) ++run;
      for (size_t i = run; i < m_painted.size() && m_painted[i].First < static_cast<size_t>(start + length); ++i) {
        const Match& m = m_painted[i];
        if (m.ZOrder >= 254) continue;  // the selection is never painted over
        QTextLayout::FormatRange f;
        // The run is clipped to the block, and Last is inclusive, hence the + 1. For a block at
        // 100 of length 20, a run from 95 to 104 gives start 0 and length 5.
        f.start = std::max(0, static_cast<int>(m.First) - start);
        f.length = std::min(static_cast<int>(m.Last) - start + 1, length) - f.start;
        f.format.setForeground(platform::ToQColor(m.Colour));
        if (f.length > 0) formats.append(f);
      }
      QList<QTextLayout::FormatRange> selections;
      for (const auto& sel : context.selections) {
        const int from = sel.cursor.selectionStart() - start;
        const int to = sel.cursor.selectionEnd() - start;
        // Selection ends are exclusive. The test drops selections that are empty or lie wholly
        // outside this block.
        if (from < length && to > 0 && to > from) {
          QTextLayout::FormatRange f;
          f.start = std::max(0, from);
          f.length = std::min(to, length) - f.start;
          f.format = sel.format;
          selections.append(f);
        }
      }
      QTextLayout* shown = block.layout();
      if (formats.isEmpty()) {
        shown->draw(&painter, offset, selections, exposed);
      } else {
        // The block's own layout stays as the document laid it out; the colours go into a
        // copy broken into the same lines.
        QTextLayout coloured(block.text(), font());
        coloured.setTextOption(shown->textOption());
        coloured.setFormats(formats);
        coloured.beginLayout();
        for (int i = 0; i < shown->lineCount(); ++i) {
          QTextLine line = coloured.createLine();
          if (!line.isValid()) break;
          const QTextLine original = shown->lineAt(i);
          // Asking for the original line's character count makes the copy wrap at the same places,
          // so the caret and the selection still fit the text.
          line.setNumColumns(original.textLength());
          line.setPosition(original.position());
        }
        coloured.endLayout();
        coloured.setPosition(shown->position());
        coloured.draw(&painter, offset, selections, exposed);
      }
      const int caret = context.cursorPosition;
      if (cursorShown && caret >= start && caret < start + length)
        block.layout()->drawCursor(&painter, offset, caret - start, cursorWidth());
    }
    offset.ry() += r.height();
    if (offset.y() > view.height()) break;
  }
}

}  // namespace corvina::workbench::ui
