/*
 * Lets the user pick the styles for an imported plain text's title, topics and remaining text, and
 * hands them back as one TextImportOptions. BuildGroup makes the controls for one style, SetGroup
 * writes a style into them and StyleOf reads it out again, so the widgets hold the state, apart
 * from the colour, which sits in the Group. Ask runs the dialog modally and goes by m_result,
 * which only the Apply button sets to -1. Colours and fonts are picked through hooks, with the
 * program's own choosers as the fallback.
 */
#include "text/ui/ImportTextDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Cp1252.h"
#include "platform/QtColors.h"
#include "util/FontChoice.h"
#include "util/ui/ColorSelector.h"
#include "util/ui/FontDialog.h"

namespace corvina::text::ui {

namespace {

QString Q(std::string_view s) { return platform::FromCp1252(s); }

void PaintSwatch(QToolButton* swatch, core::Color c) {
  swatch->setStyleSheet(QString("background-color: %1; border: 1px solid #606060;").arg(platform::ToQColor(c).name()));
}

}  // namespace

ImportTextDialog::ImportTextDialog(std::string_view fontName, ImportTextHooks hooks, QWidget* parent)
    : QDialog(parent), m_hooks(std::move(hooks)) {
  // Empty hooks are filled before any control exists that could call them, so ChooseColour and
  // eventFilter need no test.
  if (!m_hooks.pickColour)
    m_hooks.pickColour = [](QWidget* p, core::Color current) { return util::ui::PickColour(p, current); };
  if (!m_hooks.pickFace) m_hooks.pickFace = [](QWidget* p, const std::string& face) -> std::optional<std::string> {
    util::FontChoice current;
    current.face = face;
    const auto chosen = util::ui::SelectFont(p, current);
    if (!chosen) return std::nullopt;
    return chosen->face;
  };
  setObjectName("TImpTxtDialog");
  setWindowTitle("Import Text File");
  setModal(true);
  auto* top = new QVBoxLayout(this);
  top->addWidget(BuildGroup(m_title, " Apply this style to the title ", "",
                            {{"H1", "H1", 36}, {"H2", "H2", 24}, {"H3", "H3", 18}, {"H4", "H4", 13}, {"None", "Keep size", 0}},
                            24, true));
  top->addWidget(BuildGroup(m_topics, " Apply this style to the topics ", "o",
                            {{"oH2", "H2", 24}, {"oH3", "H3", 18}, {"oH4", "H4", 13}, {"oH5", "H5", 12}, {"oNone", "Keep size", 0}},
                            18, true));
  top->addWidget(BuildGroup(m_rest, " Apply this style to the rest of the text ", "r",
                            {{"rH4", "H4", 13}, {"rH5", "H5", 12}, {"rH6", "H6", 10}, {"rNone", "Keep size", 0}}, 0, false));
  top->addWidget(new QLabel("* The H1-H6 specified here correspond to font sizes from largest to small.", this));
  auto* buttons = new QHBoxLayout;
  auto* apply = new QPushButton("&Apply this format", this);
  apply->setObjectName("ApplyButt");
  auto* asIs = new QPushButton("&Import file as it is.", this);
  asIs->setObjectName("AsIsButt");
  buttons->addStretch();
  buttons->addWidget(apply);
  buttons->addWidget(asIs);
  top->addLayout(buttons);
  // Ask looks at m_result and not at the code exec returns, so -1 has to be set before the dialog
  // closes.
  connect(apply, &QPushButton::clicked, this, [this] {
    m_result = -1;
    accept();
  });
  connect(asIs, &QPushButton::clicked, this, [this] {
    m_result = 1;
    reject();
  });
  // SetGroup uses the controls through their pointers, so it can run only after the three
  // BuildGroup calls.
  const TextImportOptions defaults = DefaultTextImportOptions(fontName);
  SetGroup(m_title, defaults.Title);
  SetGroup(m_topics, defaults.Topics);
  SetGroup(m_rest, defaults.Rest);
}

// Fills g with the controls of one style. The colour button's handler keeps the address of g, so g
// must live as long as the dialog, as its three Group members do.
QWidget* ImportTextDialog::BuildGroup(Group& g, const QString& title, const char* prefix,
                                      const std::vector<std::tuple<const char*, const char*, int>>& sizes, int defaultSize,
                                      bool underline) {
  auto* box = new QGroupBox(title, this);
  auto* layout = new QGridLayout(box);
  int column = 0;
  for (const auto& [name, caption, points] : sizes) {
    auto* r = new QRadioButton(caption, box);
    r->setObjectName(name);
    r->setChecked(points == defaultSize);
    layout->addWidget(r, 0, column++);
    g.sizes.emplace_back(r, points);
  }
  // The object name is the prefix plus the base, so "r" and "Bold" give "rBold".
  const auto check = [&](const char* base, const char* caption, int col) {
    auto* c = new QCheckBox(caption, box);
    c->setObjectName(QString::fromLatin1(prefix) + base);
    layout->addWidget(c, 1, col);
    return c;
  };
  // The title's controls carry the plain names ("center", "Bold"); the others their prefix.
  const bool titleGroup = *prefix == '\0';
  g.center = check(titleGroup ? "center" : "Center", "Center line", 0);
  g.bold = check("Bold", "Bold", 1);
  g.italic = check("Ital", "Italic", 2);
  // Stays null in a group without underline; SetGroup and StyleOf test for that.
  if (underline) g.underline = check("ULine", "Underline", 3);
  auto* fontRow = new QHBoxLayout;
  g.colourButton = new QToolButton(box);
  g.colourButton->setObjectName(titleGroup ? QString("fColor") : QString::fromLatin1(prefix) + "Color");
  g.colourButton->setFixedSize(22, 18);
  g.colourButton->setToolTip("Colour of the text");
  g.font = new QLineEdit(box);
  g.font->setObjectName(titleGroup ? QString("fFont") : QString::fromLatin1(prefix) + "Font");
  // Nothing can be typed here. The event filter below turns a mouse click on the field into a font
  // choice.
  g.font->setReadOnly(true);
  g.font->setToolTip("Click to choose the font");
  g.font->installEventFilter(this);
  fontRow->addWidget(new QLabel("Color", box));
  fontRow->addWidget(g.colourButton);
  fontRow->addWidget(new QLabel("Font", box));
  fontRow->addWidget(g.font, 1);
  // The row spans the size buttons or the four check box columns, whichever is wider: five sizes
  // give 5, four give 4.
  layout->addLayout(fontRow, 2, 0, 1, std::max(column, 4));
  Group* group = &g;
  connect(g.colourButton, &QToolButton::clicked, this, [this, group] { ChooseColour(*group); });
  return box;
}

void ImportTextDialog::SetGroup(Group& g, const ImportStyle& s) {
  // Qt ignores setChecked(false) on the checked button of an exclusive set; checking the matching
  // button is what clears the old one. A size that no button has therefore leaves the earlier
  // choice standing.
  for (auto& [button, points] : g.sizes) button->setChecked(points == s.PointSize);
  g.center->setChecked(s.Center);
  g.bold->setChecked(s.Bold);
  g.italic->setChecked(s.Italic);
  if (g.underline) g.underline->setChecked(s.Underline);
  g.colour = s.Color;
  PaintSwatch(g.colourButton, g.colour);
  g.font->setText(Q(s.FontName));
}

// The reverse of SetGroup: reads the controls as they are now, whether or not the dialog was
// applied.
ImportStyle ImportTextDialog::StyleOf(const Group& g) const {
  ImportStyle s;
  for (const auto& [button, points] : g.sizes)
    if (button->isChecked()) s.PointSize = points;
  s.Center = g.center->isChecked();
  s.Bold = g.bold->isChecked();
  s.Italic = g.italic->isChecked();
  s.Underline = g.underline && g.underline->isChecked();
  s.Color = g.colour;
  // A name that cannot be converted to code page 1252 gives way to the default font.
  s.FontName = platform::ToCp1252(g.font->text()).value_or(std::string(kDefaultFontName));
  return s;
}

TextImportOptions ImportTextDialog::Options() const { return {StyleOf(m_title), StyleOf(m_topics), StyleOf(m_rest)}; }

void ImportTextDialog::ChooseColour(Group& g) {
  const auto chosen = m_hooks.pickColour(this, g.colour);
  if (!chosen) return;
  g.colour = *chosen;
  PaintSwatch(g.colourButton, g.colour);
}

// Handles the release of any mouse button over one of the three font fields. The event is consumed
// even when no face is chosen, and the field then keeps its text.
bool ImportTextDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    for (Group* g : {&m_title, &m_topics, &m_rest}) {
      if (watched != g->font) continue;
      const auto face = m_hooks.pickFace(this, platform::ToCp1252(g->font->text()).value_or(""));
      if (face) g->font->setText(Q(*face));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

std::optional<TextImportOptions> ImportTextDialog::Ask() {
  // Reset on each call, so that an earlier Apply cannot count when the dialog is now closed by Esc
  // or its frame.
  m_result = 1;
  exec();
  if (m_result != -1) return std::nullopt;
  return Options();
}

}  // namespace corvina::text::ui
