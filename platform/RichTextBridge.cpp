/*
 * Copies rich text into a QTextDocument and back, and converts positions between the two. Going
 * in, paragraphs become blocks and runs of equal format become inserted text; coming back, blocks
 * and their fragments are appended to a new model. Both directions use the small format converters
 * at the top, which work in opposite pairs, so a change to one usually needs the same change in
 * its partner. The format of a line break travels as the character format of the block it ends.
 */
#include "platform/RichTextBridge.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>

#include "core/Area.h"
#include "core/TextMeasurer.h"
#include "platform/Cp1252.h"
#include "platform/QtTextMeasurer.h"
#include "text/CharFormats.h"

namespace corvina::platform {

namespace {

QTextListFormat::Style ListStyle(uint8_t numbering) {
  switch (numbering) {
    case core::NumArabic: return QTextListFormat::ListDecimal;
    case core::NumLowerRoman: return QTextListFormat::ListLowerRoman;
    case core::NumUpperRoman: return QTextListFormat::ListUpperRoman;
    case core::NumLowerAlpha: return QTextListFormat::ListLowerAlpha;
    case core::NumUpperAlpha: return QTextListFormat::ListUpperAlpha;
    default: return QTextListFormat::ListDisc;
  }
}

// Styles that ListStyle does not produce, such as circles and squares, come back as plain bullets.
uint8_t NumberingOf(QTextListFormat::Style style) {
  switch (style) {
    case QTextListFormat::ListDecimal: return core::NumArabic;
    case QTextListFormat::ListLowerRoman: return core::NumLowerRoman;
    case QTextListFormat::ListUpperRoman: return core::NumUpperRoman;
    case QTextListFormat::ListLowerAlpha: return core::NumLowerAlpha;
    case QTextListFormat::ListUpperAlpha: return core::NumUpperAlpha;
    default: return text::NumberingBullet;
  }
}

QColor ColorOf(core::Color c) { return QColor(core::RedOf(c), core::GreenOf(c), core::BlueOf(c)); }

QTextCharFormat CharFormatOf(const text::CharFormat& f) {
  QTextCharFormat out;
  out.setFont(FontFor(text::FontSpecOf(f)));
  out.setForeground(ColorOf(f.TextColor));
  return out;
}

QTextBlockFormat BlockFormatOf(const text::ParaFormat& p) {
  QTextBlockFormat out;
  out.setAlignment(p.Alignment == text::AlignCenter  ? Qt::AlignHCenter
                   : p.Alignment == text::AlignRight ? Qt::AlignRight
                                                     : Qt::AlignLeft);
  // 10 points become 13 pixels, and ModelParagraphOf reads 13 * 0.75 = 9.75 back as 10. Numbering
  // is not set here, as it needs a list that spans blocks.
  out.setLeftMargin(PointsToPixels(p.LeftIndent));
  return out;
}

// The point size whose pixel size at 96 per inch is `pixels` (pixel sizes grow with every point).
int PointsForPixels(int pixels) {
  // The truncated estimate is corrected in steps to the smallest point size that reaches the
  // pixels. For 13 pixels it starts at 9, which gives 12, and moves to 10, which gives 13. No
  // point size gives 14 pixels, so 14 ends at 11 points (15 pixels).
  int points = std::max(1, pixels * 72 / 96);
  while (PointsToPixels(points) < pixels) ++points;
  while (points > 1 && PointsToPixels(points - 1) >= pixels) --points;
  return points;
}

text::CharFormat ModelFormatOf(const QTextCharFormat& f) {
  text::CharFormat out;
  const QFont font = f.font();
  out.FontName = font.family().toStdString();
  // FontFor sets pixel sizes, so these are read first; a font sized in points reports no pixel
  // size and takes the second branch. With neither, the model's default size stands.
  if (font.pixelSize() > 0)
    out.PointSize = PointsForPixels(font.pixelSize());
  else if (font.pointSizeF() > 0)
    out.PointSize = static_cast<int>(std::lround(font.pointSizeF()));
  // A format without a foreground has no brush, and its text counts as black.
  const QColor c = f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
  out.TextColor = core::RGB(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
  out.Set(text::StyleBold, font.bold());
  out.Set(text::StyleItalic, font.italic());
  out.Set(text::StyleUnderline, font.underline());
  out.Set(text::StyleStrikeOut, font.strikeOut());
  return out;
}

text::ParaFormat ModelParagraphOf(const QTextBlock& block) {
  text::ParaFormat out;
  const Qt::Alignment a = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
  // Justified text has no counterpart here and becomes left-aligned.
  out.Alignment = (a & Qt::AlignHCenter) ? text::AlignCenter : (a & Qt::AlignRight) ? text::AlignRight : text::AlignLeft;
  out.LeftIndent = static_cast<int>(std::lround(block.blockFormat().leftMargin() * 72.0 / 96.0));
  if (const QTextList* list = block.textList()) out.Numbering = NumberingOf(list->format().style());
  return out;
}

}  // namespace

void ToTextDocument(const text::RichText& rich, QTextDocument& document) {
  // A cleared document still holds one empty block, which the first paragraph takes over; only
  // later paragraphs insert a block.
  document.clear();
  QTextCursor cursor(&document);
  const std::vector<int> starts = rich.ParagraphStarts();
  QTextList* list = nullptr;
  uint8_t listNumbering = text::NumberingNone;
  for (size_t p = 0; p < starts.size(); ++p) {
    const text::ParaFormat& para = rich.Paragraph(static_cast<int>(p));
    if (p > 0)
      cursor.insertBlock(BlockFormatOf(para));
    else
      cursor.setBlockFormat(BlockFormatOf(para));
    if (para.Numbering == text::NumberingNone) {
      // Forgetting the list makes equal numbering after a plain paragraph start a new list,
      // counted from the beginning.
      list = nullptr;
    } else if (list && para.Numbering == listNumbering) {
      list->add(cursor.block());
    } else {
      QTextListFormat format;
      format.setStyle(ListStyle(para.Numbering));
      list = cursor.createList(format);
      listNumbering = para.Numbering;
    }
    // Leaves out the CR LF that ends the paragraph: in "ab\r\ncd" the starts are 0 and 4, so the
    // first paragraph ends at 2 and the last at the text's length, 6. An empty paragraph has end
    // equal to start and inserts no text.
    const int end = p + 1 < starts.size() ? starts[p + 1] - 2 : rich.Length();
    for (int i = starts[p]; i < end;) {
      const text::CharFormat& f = rich.Format(i);
      int j = i;
      while (j < end && rich.Format(j) == f) ++j;
      cursor.insertText(FromCp1252(std::string_view(rich.Text()).substr(static_cast<size_t>(i), static_cast<size_t>(j - i))),
                        CharFormatOf(f));
      i = j;
    }
    // The block's own character format stands for the line break that ends it.
    if (end < rich.Length()) cursor.setBlockCharFormat(CharFormatOf(rich.Format(end)));
  }
}

core::Result<text::RichText> FromTextDocument(const QTextDocument& document) {
  text::RichText rich;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // The break goes in before the paragraph format is set, so that LastParagraph means this
    // block's paragraph and not the one before it.
    if (block != document.begin()) rich.Append("\r\n", ModelFormatOf(block.previous().charFormat()));
    rich.LastParagraph() = ModelParagraphOf(block);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      QString t = fragment.text();
      t.replace(QChar::LineSeparator, QChar('\n'));
      QChar bad;
      const auto bytes = ToCp1252(t, &bad);
      // The first character refused ends the conversion, and the text gathered so far is dropped.
      if (!bytes) return core::MakeError(core::ErrorCode::InvalidArgument, "", Cp1252RefusalMessage(bad).toStdString());
      rich.Append(*bytes, ModelFormatOf(fragment.charFormat()));
    }
  }
  return rich;
}

QTextCharFormat ToQtCharFormat(const text::CharFormat& format) { return CharFormatOf(format); }
text::CharFormat FromQtCharFormat(const QTextCharFormat& format) { return ModelFormatOf(format); }

int ToDocumentPosition(const text::RichText& rich, int modelPosition) {
  modelPosition = std::clamp(modelPosition, 0, rich.Length());
  const std::string& s = rich.Text();
  // Each LF before the position is one character the document does not count. In "ab\r\ncd"
  // position 4, the "c", becomes 3, and so does 3, between CR and LF.
  return modelPosition - static_cast<int>(std::count(s.begin(), s.begin() + modelPosition, '\n'));
}

int ToModelPosition(const text::RichText& rich, int documentPosition) {
  const std::string& s = rich.Text();
  int doc = 0;
  for (int i = 0; i < rich.Length(); ++i) {
    // Tested before the CR is skipped, so the end of a line maps to its CR and never between CR
    // and LF. In "ab\r\ncd" document position 2 gives 2, and 3 gives 4. Positions past the end
    // give the text's length.
    if (doc >= documentPosition) return i;
    if (s[static_cast<size_t>(i)] == '\r') continue;  // CR LF is one document position
    ++doc;
  }
  return rich.Length();
}

}  // namespace corvina::platform
