#include "util/ui/FontDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "platform/Cp1252.h"
#include "util/ui/ColourWidgets.h"

namespace corvina::util::ui {

namespace {

constexpr int kItemHeight = 24;
constexpr int kPreviewHeight = 73;
constexpr int kHelpContext = 200;

std::function<void(int)>& HelpHandler() {
  static std::function<void(int)> handler;
  return handler;
}

// What the dialog keeps between showings within a run.
struct FontMemory {
  std::string sample{kDefaultSampleText};
  bool onlyFont = true;
};
FontMemory& Memory() {
  static FontMemory memory;
  return memory;
}

// The families of the screen, filled once.
const std::vector<std::string>& Families() {
  static const std::vector<std::string> families = [] {
    std::vector<FontFamily> all;
    for (const QString& family : QFontDatabase::families()) {
      const auto name = platform::ToCp1252(family);
      if (name) all.push_back({*name, QFontDatabase::isScalable(family)});
    }
    return FontFamilyList(all);
  }();
  return families;
}

// Each name in its own typeface, framed as the list's items are.
class FontItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    const QRect item = option.rect;
    const QPalette& palette = option.palette;
    painter->fillRect(item, palette.button());
    QColor textColour = palette.buttonText().color();
    if (!(option.state & QStyle::State_Enabled)) {
      textColour = palette.color(QPalette::Disabled, QPalette::Text);
    } else {
      painter->setRenderHint(QPainter::Antialiasing);
      const QRect framed = item.adjusted(-1, 1, 1, -1);
      const qreal radius = item.height() / 2.0;
      if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) {
        painter->setPen(palette.color(QPalette::Dark));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(framed.adjusted(0, 0, 0, 1), radius, radius);
      }
      if (option.state & QStyle::State_HasFocus) {
        painter->setPen(palette.color(QPalette::Light));
        painter->setBrush(palette.button());
        painter->drawRoundedRect(framed.adjusted(0, 0, -1, 0), radius, radius);
      }
    }
    QFont font(index.data(Qt::DisplayRole).toString());
    font.setPixelSize(item.height() - 2);
    painter->setFont(font);
    painter->setPen(textColour);
    painter->setClipRect(item);
    painter->drawText(item.adjusted(5, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
  }
};

QCheckBox* StyleBox(const char* name, const char* caption, bool on, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(name);
  box->setChecked(on);
  return box;
}

}  // namespace

void LoadFontFamilies(const std::function<void(const char*)>& progress) {
  if (progress) progress("Initializing font dialog...");
  (void)Families();
}

void SetHelpHandler(std::function<void(int context)> handler) { HelpHandler() = std::move(handler); }

std::optional<FontChoice> SelectFont(QWidget* parent, const FontChoice& current) {
  TMyFontDialog dialog(current, parent);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (!ok) return std::nullopt;
  return dialog.Value();
}

TMyFontDialog::TMyFontDialog(const FontChoice& value, QWidget* parent) : QDialog(parent), m_value(value) {
  setObjectName("TMyFontDialog");
  setWindowTitle(QString::fromLatin1("Select Font"));
  setModal(true);

  m_fontlist = new QListWidget(this);
  m_fontlist->setObjectName("fontlist");
  m_fontlist->setItemDelegate(new FontItemDelegate(m_fontlist));
  m_fontlist->setUniformItemSizes(true);
  m_fontlist->setMinimumSize(260, 8 * kItemHeight);
  QPalette listPalette = m_fontlist->palette();
  listPalette.setColor(QPalette::Base, listPalette.color(QPalette::Button));
  m_fontlist->setPalette(listPalette);
  for (const std::string& family : Families()) m_fontlist->addItem(platform::FromCp1252(family));

  m_fname = new QLabel(QString::fromLatin1("Font Face"), this);
  m_fname->setObjectName("fname");
  m_fname->setAlignment(Qt::AlignCenter);

  m_preview = new QLabel(this);
  m_preview->setObjectName("preview");
  m_preview->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_preview->setAutoFillBackground(true);
  m_preview->setFixedHeight(kPreviewHeight);
  m_preview->setMinimumWidth(300);
  m_preview->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  auto* sampleLabel = new QLabel(QString::fromLatin1("Sample Text : "), this);
  const std::string sample = ShownSample(value.sample.empty() ? Memory().sample : value.sample);
  m_sample = new QLineEdit(platform::FromCp1252(sample), this);
  m_sample->setObjectName("Sample");
  sampleLabel->setBuddy(m_sample);

  auto* attribSet = new QGroupBox(QString::fromLatin1(" Attributes "), this);
  attribSet->setObjectName("attribSet");
  m_bold = StyleBox("B", "Bold", value.bold, attribSet);
  m_italic = StyleBox("I", "Italic", value.italic, attribSet);
  m_underline = StyleBox("U", "Underline", value.underline, attribSet);
  m_strikeout = StyleBox("S", "Strikeout", value.strikeout, attribSet);
  m_onlyFont = StyleBox("onlyFont", "Keep existing attributes.", Memory().onlyFont, attribSet);
  auto* attributes = new QGridLayout(attribSet);
  attributes->addWidget(m_bold, 0, 0);
  attributes->addWidget(m_italic, 0, 1);
  attributes->addWidget(m_underline, 1, 0);
  attributes->addWidget(m_strikeout, 1, 1);
  attributes->addWidget(m_onlyFont, 2, 0, 1, 2);

  auto* ok = new QPushButton(QString::fromLatin1("&Ok"), this);
  ok->setObjectName("OkButt");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(QString::fromLatin1("&Cancel"), this);
  cancel->setObjectName("CancelButt");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  if (HelpHandler()) {
    auto* help = new QPushButton(QString::fromLatin1("&Help"), this);
    help->setObjectName("HelpButt");
    connect(help, &QPushButton::clicked, this, [] { HelpHandler()(kHelpContext); });
    buttons->addWidget(help);
  }

  auto* sampleRow = new QHBoxLayout;
  sampleRow->addWidget(sampleLabel);
  sampleRow->addWidget(m_sample);
  auto* right = new QVBoxLayout;
  right->addWidget(m_preview);
  right->addLayout(sampleRow);
  right->addWidget(attribSet);
  right->addStretch();
  right->addLayout(buttons);
  auto* left = new QVBoxLayout;
  left->addWidget(m_fontlist);
  left->addWidget(m_fname);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left);
  layout->addLayout(right, 1);

  connect(m_fontlist, &QListWidget::currentRowChanged, this, &TMyFontDialog::SelectFamily);
  connect(m_fontlist, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(m_sample, &QLineEdit::textChanged, this, &TMyFontDialog::ShowPreview);
  for (QCheckBox* box : {m_bold, m_italic, m_underline, m_strikeout})
    connect(box, &QCheckBox::toggled, this, &TMyFontDialog::ShowPreview);

  QPalette previewPalette = m_preview->palette();
  previewPalette.setColor(QPalette::Window, ToQColor(value.previewBackground));
  previewPalette.setColor(QPalette::WindowText, ToQColor(value.colour));
  m_preview->setPalette(previewPalette);

  const int row = FamilyIndexFor(Families(), value.face);
  if (row >= 0) m_fontlist->setCurrentRow(row);
  SelectFamily(row);
  m_fontlist->setFocus();
}

void TMyFontDialog::SelectFamily(int row) {
  if (row < 0 || static_cast<size_t>(row) >= Families().size()) return;
  m_value.face = Families()[static_cast<size_t>(row)];
  m_fname->setText(platform::FromCp1252(m_value.face));
  ShowPreview();
}

void TMyFontDialog::ShowPreview() {
  QFont font(platform::FromCp1252(m_value.face));
  font.setPixelSize(kPreviewHeight - 2 * m_preview->frameWidth() - 8);
  font.setBold(m_bold->isChecked());
  font.setItalic(m_italic->isChecked());
  font.setUnderline(m_underline->isChecked());
  font.setStrikeOut(m_strikeout->isChecked());
  m_preview->setFont(font);
  m_preview->setText(m_sample->text());
}

FontChoice TMyFontDialog::Value() const {
  FontChoice value = m_value;
  value.bold = m_bold->isChecked();
  value.italic = m_italic->isChecked();
  value.underline = m_underline->isChecked();
  value.strikeout = m_strikeout->isChecked();
  value.keepAttributes = m_onlyFont->isChecked();
  value.sample = platform::ToCp1252(m_sample->text()).value_or(value.sample);
  return value;
}

bool TMyFontDialog::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) m_fontlist->setFocus();
  return QDialog::event(event);
}

void TMyFontDialog::done(int result) {
  // Either button: the value takes the list's family and the preview's style, and the
  // preview's background is white again for the next caller.
  if (const int row = m_fontlist->currentRow(); row >= 0) m_value.face = Families()[static_cast<size_t>(row)];
  m_value.SetStyleBits(Value().StyleBits());
  QPalette palette = m_preview->palette();
  palette.setColor(QPalette::Window, Qt::white);
  m_preview->setPalette(palette);
  if (const auto sample = platform::ToCp1252(m_sample->text())) Memory().sample = *sample;
  Memory().onlyFont = m_onlyFont->isChecked();
  QDialog::done(result);
}

}  // namespace corvina::util::ui
