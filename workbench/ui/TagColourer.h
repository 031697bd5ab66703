#pragma once
/// Keeps the colour marks of a page source in its document: every block's layout formats
/// colour its tags red and its text blue.  An edit recolours only the blocks it touched and the
/// blocks before them whose marks it changed (workbench/TagMarks.h decides which); a whole
/// colouring walks the document once, reporting progress.

#include <QColor>
#include <QObject>
#include <QTextBlock>
#include <QTextCharFormat>
#include <functional>

#include "workbench/TagMarks.h"

class QTextDocument;

namespace corvina::workbench::ui {

class TagColourer final : public QObject, private MarkedLines {
  Q_OBJECT
 public:
  TagColourer(QTextDocument* document, QColor tag, QColor text, QObject* parent = nullptr);

  /// While suspended, edits are not followed (the next ColourAll puts everything right).
  void SetSuspended(bool on) { m_suspended = on; }
  /// Colours every block; `progress` is told the share done, 0 to 100.
  void ColourAll(const std::function<void(int percent)>& progress = {});
  /// The mark of the character at `pos` (text for a block never coloured).
  Mark MarkAt(int pos) const;
  /// How many blocks the last edit recoloured.
  int LastRecoloured() const { return m_lastRecoloured; }

 private:
  void ContentsChanged(int pos, int removed, int added);
  QTextBlock BlockAt(size_t index);
  size_t Count() const override;
  std::string Line(size_t index) override;
  int State(size_t index) override;
  void Apply(size_t index, const std::vector<MarkRun>& runs, int state) override;
  void MarkDirty();

  QTextDocument* m_doc;
  QColor m_tag;
  QTextCharFormat m_tagFormat;  // built once: runs share them
  QTextCharFormat m_textFormat;
  bool m_suspended = false;
  QTextBlock m_block;  // the block last visited, so neighbouring lines are found in one step
  size_t m_blockIndex = 0;
  int m_dirtyFrom = -1;
  int m_dirtyTo = -1;
  int m_lastRecoloured = 0;
};

}  // namespace corvina::workbench::ui
