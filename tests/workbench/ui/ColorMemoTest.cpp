// The syntax-colouring memo as it paints: colours of the characters on screen, and colouring
// of the visible lines only.

#include <QScrollBar>
#include <QTextBlock>
#include <QtTest>

#include "platform/QtColors.h"
#include "workbench/ui/ColorMemo.h"

using namespace corvina;
using workbench::ui::ColorMemo;

namespace {

// Without antialiasing the glyphs have no blended edge pixels, which ColoursOf needs to find
// exactly one colour per stretch.
QFont HardFont() {
  QFont f("Courier New", 14);
  f.setStyleHint(QFont::Monospace);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

// Sets grey text on a white base: white is what ColoursOf drops as background, and grey marks
// characters that no rule coloured. Without wrapping, one text line is one line on screen. The
// window has to be exposed before its painting can be examined.
void Prepare(ColorMemo& memo, const QString& text) {
  memo.setFont(HardFont());
  QPalette p = memo.palette();
  p.setColor(QPalette::Text, QColor(128, 128, 128));
  p.setColor(QPalette::Base, Qt::white);
  memo.setPalette(p);
  memo.setReadOnly(true);
  memo.setLineWrapMode(QPlainTextEdit::NoWrap);
  memo.SetRules(workbench::HtmlSourceRules());
  memo.setPlainText(text);
  memo.resize(600, 300);
  memo.show();
  QVERIFY(QTest::qWaitForWindowExposed(&memo));
}

/// The colours painted inside the character cells of [from, to) of the memo's text.
QSet<QRgb> ColoursOf(ColorMemo& memo, int from, int to) {
  // Both positions must be on the same visible line, because only the height of the first one's
  // caret is scanned.
  const QImage image = memo.viewport()->grab().toImage();
  QTextCursor c(memo.document());
  c.setPosition(from);
  const QRect a = memo.cursorRect(c);
  c.setPosition(to);
  const QRect b = memo.cursorRect(c);
  QSet<QRgb> colours;
  // Starts one pixel in and stops before the next cell, to keep the neighbours' pixels out.
  for (int x = a.left() + 1; x < b.left(); ++x)
    for (int y = a.top(); y <= a.bottom(); ++y) colours.insert(image.pixel(x, y) & 0xFFFFFF);
  colours.remove(0xFFFFFF);  // the background
  return colours;
}

}  // namespace

class ColorMemoTest : public QObject {
  Q_OBJECT
 private slots:
  void PaintsEachCharacterClassInItsColour() {
    ColorMemo memo;
    const QString text = "<FONT COLOR=\"red\">plain &nbsp; text</FONT>";
    Prepare(memo, text);
    struct Case {
      const char* what;
      QString needle;
      QRgb colour;
    };
    const Case cases[] = {
        {"tag", "<FONT", qRgb(255, 0, 0)},        {"attribute", "COLOR=", qRgb(255, 0, 255)},
        {"quoted", "\"red\"", qRgb(0, 128, 0)},    {"plain", "plain", qRgb(128, 128, 128)},
        {"nbsp", "&nbsp", qRgb(0, 128, 0)},       {"closing tag", "</FONT>", qRgb(255, 0, 0)},
    };
    for (const Case& c : cases) {
      const int at = text.indexOf(c.needle);
      const QSet<QRgb> colours = ColoursOf(memo, at, at + static_cast<int>(c.needle.size()));
      // The set must hold this one colour and no other, so a single character painted differently
      // fails the case.
      QVERIFY2(colours == QSet<QRgb>{c.colour & 0xFFFFFF}, c.what);
    }
    // Leaves a picture in the temporary folder to look at; nothing is compared with it.
    memo.grab().save(QDir::temp().filePath("corvina-color-memo.png"));
  }

  void SwitchedOffRulesLeaveThePlainColour() {
    ColorMemo memo;
    Prepare(memo, "<B>bold</B>");
    memo.SetRulesEnabled(false);
    QCOMPARE(ColoursOf(memo, 0, 3), (QSet<QRgb>{qRgb(128, 128, 128) & 0xFFFFFF}));
  }

  void WorksOutTheVisibleLinesOnly() {
    ColorMemo memo;
    QString page;
    for (int i = 0; i < 20000; ++i) page += QString("<TR><TD WIDTH=%1>cell %1</TD></TR>\n").arg(i);
    Prepare(memo, page);
    QVERIFY(memo.PaintedLines() > 0);
    // The view is 300 pixels high, so 60 lines is a generous limit against the 20000 in the page.
    QVERIFY(memo.PaintedLines() < 60);
    memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum() / 2);
    memo.viewport()->repaint();
    QVERIFY(memo.PaintedLines() < 60);
    // Without wrapping the scroll bar's value is the number of the top line, which gives that
    // line's position in the text.
    const int first = memo.document()->findBlockByLineNumber(memo.verticalScrollBar()->value()).position();
    QVERIFY(!memo.PaintedRuns().empty());
    // The first run may begin up to 2000 characters above the view, so some lines before it may be
    // read for context, but not the page from its start.
    QVERIFY(memo.PaintedRuns().front().First + 2000 > static_cast<size_t>(first));
  }

  void ACommentOpenedAboveTheViewColoursIt() {
    ColorMemo memo;
    QString page;
    for (int i = 0; i < 200; ++i) {
      if (i == 95) page += "<!-- opened here\n";
      else if (i == 104) page += "closed here -->\n";
      else page += QString("text line %1\n").arg(i);
    }
    Prepare(memo, page);
    memo.verticalScrollBar()->setValue(100);
    memo.viewport()->repaint();
    const int at = memo.document()->findBlockByNumber(101).position();
    bool grey = false;
    for (const workbench::Match& m : memo.PaintedRuns())
      if (m.First <= static_cast<size_t>(at) && static_cast<size_t>(at) <= m.Last) grey = m.Colour == 0x808080;
    // The comment's grey is also the plain text colour of this memo, so the pixels alone could not
    // tell them apart. The run found above proves that a rule coloured the line.
    QVERIFY(grey);
    QCOMPARE(ColoursOf(memo, at, at + 4), (QSet<QRgb>{qRgb(128, 128, 128) & 0xFFFFFF}));
  }

  void TheSelectionIsNotPaintedOver() {
    ColorMemo memo;
    Prepare(memo, "<B>bold</B>");
    QTextCursor c(memo.document());
    c.setPosition(0);
    c.setPosition(3, QTextCursor::KeepAnchor);
    memo.setTextCursor(c);
    memo.setFocus();
    const QSet<QRgb> colours = ColoursOf(memo, 0, 3);
    // The selected B tag would be red by the rules, so red here would mean that the colouring had
    // covered the selection.
    QVERIFY(!colours.contains(qRgb(255, 0, 0) & 0xFFFFFF));
  }
};

// Supplies main with an application object. The class is declared in a source file, so its
// generated meta-object code has to be included below.
QTEST_MAIN(ColorMemoTest)
#include "ColorMemoTest.moc"
