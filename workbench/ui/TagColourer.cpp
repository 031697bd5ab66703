/*
 * Links Qt's text document to the marking rules in workbench/TagMarks.h. Remark and MarkAll call
 * back through Count, Line, State and Apply; Apply stores the runs as layout formats and the
 * line's end state as the block's user state. Repainting is put off: Apply widens one dirty range,
 * and MarkDirty hands it to the document once the pass is over.
 */
#include "workbench/ui/TagColourer.h"

#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace corvina::workbench::ui {

TagColourer::TagColourer(QTextDocument* document, QColor tag, QColor text, QObject* parent)
    : QObject(parent), m_doc(document), m_tag(tag) {
  m_tagFormat.setForeground(tag);
  m_textFormat.setForeground(text);
  connect(m_doc, &QTextDocument::contentsChange, this, &TagColourer::ContentsChanged);
}

void TagColourer::ContentsChanged(int pos, int removed, int added) {
  (void)removed;
  if (m_suspended) return;
  const QTextBlock first = m_doc->findBlock(pos);
  QTextBlock last = m_doc->findBlock(pos + added);
  if (!last.isValid()) last = m_doc->lastBlock();
  if (!first.isValid()) return;
  // An edit can add or remove blocks, so the remembered block and its number may no longer match.
  m_block = QTextBlock();
  const LineSpan span =
      Remark(*this, static_cast<size_t>(first.blockNumber()), static_cast<size_t>(last.blockNumber()));
  m_lastRecoloured = static_cast<int>(span.Last - span.First + 1);
  MarkDirty();
}

void TagColourer::ColourAll(const std::function<void(int)>& progress) {
  // Edits made while suspended return before the reset in ContentsChanged, so the remembered block
  // may be stale here too.
  m_block = QTextBlock();
  const size_t count = Count();
  MarkAll(
      *this, [&](size_t done) {
        if (progress) progress(count == 0 ? 100 : static_cast<int>(done * 100 / count));
      },
      std::max<size_t>(count / 100, 256));
  MarkDirty();
}

Mark TagColourer::MarkAt(int pos) const {
  const QTextBlock block = m_doc->findBlock(pos);
  if (!block.isValid() || block.userState() < 0) return Mark::Text;
  const int offset = pos - block.position();
  // A block's length counts its line break: "<b>" at position 10 has length 4, so position 13
  // gives offset 3, the break.
  if (offset >= block.length() - 1)  // the line break: marked by what follows it
    return StateFollowing(block.userState()) == Bracket::Close ? Mark::Tag : Mark::Text;
  for (const QTextLayout::FormatRange& f : block.layout()->formats())
    if (offset >= f.start && offset < f.start + f.length) return f.format.foreground().color() == m_tag ? Mark::Tag : Mark::Text;
  return Mark::Text;
}

QTextBlock TagColourer::BlockAt(size_t index) {
  if (m_block.isValid()) {
    if (index == m_blockIndex) return m_block;
    if (index + 1 == m_blockIndex) {
      m_block = m_block.previous();
      m_blockIndex = index;
      return m_block;
    }
    if (index == m_blockIndex + 1) {
      m_block = m_block.next();
      m_blockIndex = index;
      return m_block;
    }
  }
  m_block = m_doc->findBlockByNumber(static_cast<int>(index));
  m_blockIndex = index;
  return m_block;
}

size_t TagColourer::Count() const { return static_cast<size_t>(m_doc->blockCount()); }

// Latin-1 gives one byte per UTF-16 unit, so run offsets also fit the block's text.
std::string TagColourer::Line(size_t index) { return BlockAt(index).text().toLatin1().toStdString(); }

int TagColourer::State(size_t index) { return BlockAt(index).userState(); }

void TagColourer::Apply(size_t index, const std::vector<MarkRun>& runs, int state) {
  QTextBlock block = BlockAt(index);
  QList<QTextLayout::FormatRange> formats;
  formats.reserve(static_cast<qsizetype>(runs.size()));
  for (const MarkRun& run : runs) {
    QTextLayout::FormatRange f;
    f.start = static_cast<int>(run.Begin);
    f.length = static_cast<int>(run.End - run.Begin);
    f.format = run.Kind == Mark::Tag ? m_tagFormat : m_textFormat;
    formats.append(f);
  }
  // Layout formats lie outside the document's content, so colouring adds no undo step.
  block.layout()->setFormats(formats);
  block.setUserState(state);
  const int from = block.position();
  const int to = from + block.length();
  m_dirtyFrom = m_dirtyFrom < 0 ? from : std::min(m_dirtyFrom, from);
  m_dirtyTo = std::max(m_dirtyTo, to);
}

// A start of -1 means nothing is waiting. Blocks at 40 to 50 and 30 to 40 merge into one range, 30
// to 50.
void TagColourer::MarkDirty() {
  if (m_dirtyFrom < 0) return;
  const int from = m_dirtyFrom;
  const int length = std::min(m_dirtyTo, m_doc->characterCount()) - from;
  m_dirtyFrom = m_dirtyTo = -1;
  if (length > 0) m_doc->markContentsDirty(from, length);
}

}  // namespace corvina::workbench::ui
