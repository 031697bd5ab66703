/*
 * Runs a modal wizard whose steps lie side by side on one wide strip, seen through a scroll area
 * the size of a single step. Changes are applied to the open document at once, either through
 * m_wizard or through a hook that triggers a main window command, and the page is then repainted.
 * While m_filling is set, the handlers that write to the wizard ignore signals, so code can fill
 * controls without storing their values again. Open starts the wizard's areas before it resets the
 * controls, because the colours shown are read from those areas. Finish and Cancel both store the
 * payloads before closing. InstallPageWizard ties the hooks to the shell and the menu command to a
 * dialog that is built once and reused.
 */
#include "wizard/ui/PageWizardDialog.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/Prompter.h"
#include "design/AreaProperties.h"
#include "design/DesignState.h"
#include "design/ui/Canvas.h"
#include "platform/Cp1252.h"
#include "platform/QtColors.h"
#include "platform/RichTextBridge.h"
#include "shell/WindowState.h"
#include "shell/ui/HtmlCommands.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/PageView.h"
#include "shell/ui/Services.h"
#include "text/Rtf.h"
#include "util/ColourMaths.h"
#include "util/ui/ColorSelector.h"

namespace corvina::wizard::ui {

namespace {

const QString kTitle = QStringLiteral("Basic Page Wizard");
const QString kGeneratingTitle = QStringLiteral("Generating HTML ...");
const QString kPreviewTitle = QStringLiteral("Preview in browser...");
const char* const kRtfMime = "text/rtf";
constexpr int kFrameMs = 15;

// The slot of a heading in m_heading and m_lastHeading; both arrays must keep the title first.
int Index(Heading which) { return which == Heading::Title ? 0 : 1; }

QLabel* HeadingLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.15);
  label->setFont(f);
  return label;
}

// A colour button shows a background with text in a colour.
void Paint(QAbstractButton* button, core::Color back, core::Color ink) {
  // The style sheet replaces the native look so that the background colour really fills the
  // button. The native focus mark goes with it, hence the separate focus border for keyboard
  // users.
  button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid #808080;"
                                       " border-radius: 3px; padding: 4px 14px; }"
                                       "QPushButton:focus { border: 2px solid #3070c0; }")
                            .arg(platform::ToQColor(back).name(), platform::ToQColor(ink).name()));
}

// Returns the widget with its own type, so that naming can be wrapped around the "new" expression.
template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

QPushButton* NewButton(const QString& text, const char* name, QWidget* parent) {
  auto* b = Named(new QPushButton(text, parent), name);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the title box
  // would then press one of them.
  b->setAutoDefault(false);
  return b;
}

QToolButton* NewToolButton(const QString& text, const char* name, QWidget* parent, bool checkable = true) {
  auto* b = Named(new QToolButton(parent), name);
  b->setText(text);
  b->setCheckable(checkable);
  // Tab reaches the button, but a mouse click does not take the focus away from the text box.
  b->setFocusPolicy(Qt::TabFocus);
  b->setMinimumWidth(28);
  return b;
}

// The first widget of `page` that Tab would reach.
QWidget* FirstFocusable(QWidget* page) {
  // The focus chain is a ring through the whole window, so the walk ends when it is back at the
  // page, and widgets outside the page are passed over. Visibility is asked relative to the page
  // because Open calls this before the dialog is shown, when isVisible() would still be false. The
  // result is null when nothing qualifies.
  for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
    if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page))
      return w;
  return nullptr;
}

}  // namespace

// m_wizard is built from m_hooks.pictureSize, so m_hooks must be declared before m_wizard: members
// are initialised in the order of their declaration.
PageWizardDialog::PageWizardDialog(core::Document& doc, core::Prompter& prompter, PageWizardHooks hooks, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_prompter(prompter), m_hooks(std::move(hooks)), m_wizard(doc, m_hooks.pictureSize) {
  setObjectName("TWizardDialog");
  setWindowTitle(kTitle);
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);

  m_strip = Named(new QScrollArea(this), "Strip");
  m_strip->setFrameShape(QFrame::StyledPanel);
  // The bars are hidden but still hold the scroll position; GoTo, NextFrame and FollowFocus move
  // the strip through the horizontal one.
  m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_strip->setWidgetResizable(false);
  auto* strip = new QWidget;
  strip->setFixedSize(kSteps * kStepWidth, kStepHeight);
  BuildSteps(strip);
  m_strip->setWidget(strip);
  // The frame takes room on both sides, so it is added twice. The viewport is then exactly one
  // step wide, and no edge of a neighbouring step shows.
  const int frame = 2 * m_strip->frameWidth();
  m_strip->setFixedSize(kStepWidth + frame, kStepHeight + frame);
  layout->addWidget(m_strip);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  m_finish = NewButton(QStringLiteral("Finish"), "FinishButt", this);
  m_cancel = NewButton(QStringLiteral("Cancel"), "CancelButt", this);
  buttons->addWidget(m_finish);
  buttons->addWidget(m_cancel);
  layout->addLayout(buttons);
  // Ties the dialog to the size its contents ask for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(m_finish, &QPushButton::clicked, this, &PageWizardDialog::FinishClicked);
  connect(m_cancel, &QPushButton::clicked, this, &PageWizardDialog::reject);

  m_frameTimer.setInterval(kFrameMs);
  connect(&m_frameTimer, &QTimer::timeout, this, &PageWizardDialog::NextFrame);
  // This signal covers the whole application, so FollowFocus has to sort out widgets that are not
  // on the strip. Passing the dialog as context ends the connection when the dialog is destroyed.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FollowFocus(now); });
  // Must come after BuildSteps, since it writes to the controls made there.
  ResetControls();
}

// ---- building --------------------------------------------------------------------------------

QWidget* PageWizardDialog::NewStep(int index, QWidget* strip) {
  auto* page = new QWidget(strip);
  page->setObjectName(QStringLiteral("Step%1").arg(index + 1));
  // Pages must be made in index order: the position is worked out from the index, while later code
  // finds the page by its place in m_pages. Index 2 sits at x = 2 * kStepWidth and is named
  // "Step3".
  page->setGeometry(index * kStepWidth, 0, kStepWidth, kStepHeight);
  m_pages.push_back(page);
  return page;
}

void PageWizardDialog::BuildSteps(QWidget* strip) {
  // The pages exist before any is filled, because the builders below take them by index and two of
  // the builders take a pair.
  for (int i = 0; i < kSteps; ++i) NewStep(i, strip);
  BuildColourSteps(m_pages[0], m_pages[1]);
  BuildHeadingSteps(Heading::Title, m_pages[2], m_pages[3]);
  BuildHeadingSteps(Heading::SubTitle, m_pages[4], m_pages[5]);
  BuildRuleStep(m_pages[6]);
  BuildImageStep(m_pages[7]);
  BuildTextStep(m_pages[8]);
  // Every step ends with the arrows to its neighbours.
  for (int i = 0; i < kSteps; ++i) {
    // Relies on each builder having given its page a QVBoxLayout; with another kind of layout, or
    // none, the cast gives null and the next line would fail.
    auto* box = qobject_cast<QVBoxLayout*>(m_pages[i]->layout());
    box->addStretch();
    auto* row = new QHBoxLayout;
    if (i > 0) {
      auto* back = NewButton(QStringLiteral("<--"), "", m_pages[i]);
      // Object names count from 1 like the label between the arrows: at i = 3 the buttons are
      // "Prev4" and "Next4", leading to indexes 2 and 4.
      back->setObjectName(QStringLiteral("Prev%1").arg(i + 1));
      connect(back, &QPushButton::clicked, this, [this, i] { GoTo(i - 1); });
      row->addWidget(back);
    }
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("%1 / %2").arg(i + 1).arg(kSteps), m_pages[i]));
    row->addStretch();
    if (i + 1 < kSteps) {
      auto* next = NewButton(QStringLiteral("-->"), "", m_pages[i]);
      next->setObjectName(QStringLiteral("Next%1").arg(i + 1));
      connect(next, &QPushButton::clicked, this, [this, i] { GoTo(i + 1); });
      row->addWidget(next);
    }
    box->addLayout(row);
  }
}

// The buttons of these two steps work through page commands of the main window, not through
// m_wizard. The stretch at the end of each row keeps a button at its natural width.
void PageWizardDialog::BuildColourSteps(QWidget* page1, QWidget* page2) {
  auto* one = new QVBoxLayout(page1);
  one->addWidget(HeadingLabel(QStringLiteral("Select Page Color"), page1));
  m_pageColour = NewButton(QStringLiteral("Click here"), "PageColorButt", page1);
  auto* row = new QHBoxLayout;
  row->addWidget(m_pageColour);
  row->addStretch();
  one->addLayout(row);
  one->addSpacing(12);
  one->addWidget(HeadingLabel(QStringLiteral("Select Background Image"), page1));
  m_bgBrowse = NewButton(QStringLiteral("Browse"), "BgBrowseButt", page1);
  m_bgClear = NewButton(QStringLiteral("Clear"), "BgClearButt", page1);
  row = new QHBoxLayout;
  row->addWidget(m_bgBrowse);
  row->addWidget(m_bgClear);
  row->addStretch();
  one->addLayout(row);
  connect(m_pageColour, &QPushButton::clicked, this, &PageWizardDialog::PageColourClicked);
  connect(m_bgBrowse, &QPushButton::clicked, this, &PageWizardDialog::BackgroundBrowseClicked);
  connect(m_bgClear, &QPushButton::clicked, this, &PageWizardDialog::BackgroundClearClicked);

  auto* two = new QVBoxLayout(page2);
  two->addWidget(HeadingLabel(QStringLiteral("Select Default Text Color"), page2));
  m_textColour = NewButton(QStringLiteral("Click here"), "TextColorButt", page2);
  row = new QHBoxLayout;
  row->addWidget(m_textColour);
  row->addStretch();
  two->addLayout(row);
  two->addSpacing(12);
  two->addWidget(HeadingLabel(QStringLiteral("Select Color Of Links"), page2));
  m_linkColour = NewButton(QStringLiteral("Click here"), "LinkColorButt", page2);
  row = new QHBoxLayout;
  row->addWidget(m_linkColour);
  row->addStretch();
  two->addLayout(row);
  connect(m_textColour, &QPushButton::clicked, this, &PageWizardDialog::TextColourClicked);
  connect(m_linkColour, &QPushButton::clicked, this, &PageWizardDialog::LinkColourClicked);
}

// Builds the pair of steps for one heading, so title and sub-title share the same code and differ
// in captions, object names and the `which` held by the handlers. The widgets are kept in the
// heading's slot of m_heading, where ResetControls and ShowColours find them.
void PageWizardDialog::BuildHeadingSteps(Heading which, QWidget* textPage, QWidget* layoutPage) {
  const bool title = which == Heading::Title;
  const QString prefix = title ? QStringLiteral("Title") : QStringLiteral("Sub");
  // Gives names such as "TitleEdit" or "SubEdit". The byte array is a temporary that lives until
  // the end of the calling statement, which is long enough because Named makes a QString of it at
  // once.
  auto name = [&prefix](const char* what) { return (prefix + QString::fromLatin1(what)).toLatin1(); };
  HeadingControls& c = m_heading[Index(which)];

  auto* one = new QVBoxLayout(textPage);
  one->addWidget(HeadingLabel(title ? QStringLiteral("Enter Page Title") : QStringLiteral("Enter Sub-Title"), textPage));
  c.box = Named(new QLineEdit(textPage), name("Edit").constData());
  one->addWidget(c.box);
  one->addSpacing(12);
  one->addWidget(HeadingLabel(title ? QStringLiteral("Select Title Background")
                                    : QStringLiteral("Select Sub-Title Background"),
                              textPage));
  auto* row = new QHBoxLayout;
  c.transparent = Named(new QCheckBox(QStringLiteral("Transparent Background"), textPage), name("Transparent").constData());
  c.background = NewButton(QStringLiteral("Click here"), name("BackButt").constData(), textPage);
  row->addWidget(c.transparent);
  row->addSpacing(16);
  row->addWidget(c.background);
  row->addStretch();
  one->addLayout(row);

  auto* two = new QVBoxLayout(layoutPage);
  two->addWidget(HeadingLabel(title ? QStringLiteral("Title Attributes & Layout ")
                                    : QStringLiteral("Sub-Title Attributes & Layout"),
                              layoutPage));
  row = new QHBoxLayout;
  auto* justify = Named(new QGroupBox(QStringLiteral(" Justify "), layoutPage), name("Justify").constData());
  auto* radios = new QVBoxLayout(justify);
  auto* group = new QButtonGroup(justify);
  const char* captions[3] = {"Left", "Center", "Right"};
  for (int i = 0; i < 3; ++i) {
    c.justify[i] = Named(new QRadioButton(QString::fromLatin1(captions[i]), justify), name(captions[i]).constData());
    // The id is later cast straight to Justify, so the order of the buttons must match the order
    // of the enumerators.
    group->addButton(c.justify[i], i);
    radios->addWidget(c.justify[i]);
  }
  row->addWidget(justify);
  row->addSpacing(16);
  auto* styles = new QVBoxLayout;
  c.colour = NewButton(QStringLiteral("Select Color"), name("ColorButt").constData(), layoutPage);
  c.bold = Named(new QCheckBox(QStringLiteral("Bold"), layoutPage), name("Bold").constData());
  c.underline = Named(new QCheckBox(QStringLiteral("Underlined"), layoutPage), name("Underline").constData());
  c.italic = Named(new QCheckBox(QStringLiteral("Italic"), layoutPage), name("Italic").constData());
  styles->addWidget(c.colour);
  styles->addWidget(c.bold);
  styles->addWidget(c.underline);
  styles->addWidget(c.italic);
  row->addLayout(styles);
  row->addStretch();
  two->addLayout(row);

  connect(c.box, &QLineEdit::textChanged, this, [this, which](const QString& t) { HeadingEdited(which, t); });
  connect(c.transparent, &QCheckBox::toggled, this, [this, which](bool on) {
    if (m_filling) return;
    m_wizard.SetTransparent(which, on);
    StoreAndRepaint();
  });
  connect(c.background, &QPushButton::clicked, this, [this, which] { HeadingBackgroundClicked(which); });
  // Choosing another radio button sends two signals, one for the button going off and one for the
  // button going on. Skipping the first stores the change once.
  connect(group, &QButtonGroup::idToggled, this, [this, which](int id, bool on) {
    if (m_filling || !on) return;
    m_wizard.SetJustify(which, static_cast<Justify>(id));
    StoreAndRepaint();
  });
  connect(c.colour, &QPushButton::clicked, this, [this, which] { HeadingColourClicked(which); });
  const std::pair<QCheckBox*, text::StyleBit> styleBoxes[] = {
      {c.bold, text::StyleBold}, {c.underline, text::StyleUnderline}, {c.italic, text::StyleItalic}};
  for (const auto& [box, bit] : styleBoxes)
    connect(box, &QCheckBox::toggled, this, [this, which, bit = bit](bool on) {
      if (m_filling) return;
      m_wizard.SetStyle(which, bit, on);
      StoreAndRepaint();
    });
}

void PageWizardDialog::BuildRuleStep(QWidget* page) {
  auto* box = new QVBoxLayout(page);
  box->addWidget(HeadingLabel(QStringLiteral("Horizontal Rule below Sub?"), page));
  m_ruleYes = Named(new QCheckBox(QStringLiteral("Yes"), page), "RuleYes");
  box->addWidget(m_ruleYes);
  box->addSpacing(12);
  box->addWidget(HeadingLabel(QStringLiteral("H-Rule Appearance"), page));
  m_ruleFull = Named(new QCheckBox(QStringLiteral("Full Width"), page), "RuleFullWidth");
  m_rule3d = Named(new QCheckBox(QStringLiteral("3-D Shading"), page), "Rule3D");
  box->addWidget(m_ruleFull);
  box->addWidget(m_rule3d);
  // The three boxes share one handler that reads them together, so it does not matter which of
  // them was toggled.
  for (QCheckBox* b : {m_ruleYes, m_ruleFull, m_rule3d})
    connect(b, &QCheckBox::toggled, this, [this] {
      if (!m_filling) RuleChanged();
    });
}

void PageWizardDialog::BuildImageStep(QWidget* page) {
  auto* box = new QVBoxLayout(page);
  box->addWidget(HeadingLabel(QStringLiteral("Add Image"), page));
  m_imageYes = Named(new QCheckBox(QStringLiteral("Yes"), page), "ImageYes");
  box->addWidget(m_imageYes);
  box->addSpacing(12);
  box->addWidget(HeadingLabel(QStringLiteral("Select Image & Layout"), page));
  auto* row = new QHBoxLayout;
  m_imageBrowse = NewButton(QStringLiteral("Browse"), "ImageBrowseButt", page);
  auto* justify = Named(new QGroupBox(QStringLiteral(" Justify "), page), "ImageJustify");
  auto* radios = new QHBoxLayout(justify);
  auto* group = new QButtonGroup(justify);
  const char* captions[3] = {"Left", "Center", "Right"};
  const char* names[3] = {"ImageLeft", "ImageCenter", "ImageRight"};
  for (int i = 0; i < 3; ++i) {
    m_imageJustify[i] = Named(new QRadioButton(QString::fromLatin1(captions[i]), justify), names[i]);
    group->addButton(m_imageJustify[i], i);
    radios->addWidget(m_imageJustify[i]);
  }
  row->addWidget(m_imageBrowse, 0, Qt::AlignTop);
  row->addSpacing(16);
  row->addWidget(justify);
  row->addStretch();
  box->addLayout(row);
  connect(m_imageYes, &QCheckBox::toggled, this, [this] {
    if (!m_filling) ImageChanged();
  });
  // Only the button going on counts; the id is not needed because ImageChanged asks the buttons
  // themselves through ImageJustify.
  connect(group, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (!m_filling && on) ImageChanged();
  });
  connect(m_imageBrowse, &QPushButton::clicked, this, &PageWizardDialog::ImageBrowseClicked);
}

void PageWizardDialog::BuildTextStep(QWidget* page) {
  auto* box = new QVBoxLayout(page);
  box->addWidget(HeadingLabel(QStringLiteral("Add Text"), page));
  auto* tools = new QHBoxLayout;
  tools->setSpacing(2);
  m_textBold = NewToolButton(QStringLiteral("B"), "TextBold", page);
  m_textItalic = NewToolButton(QStringLiteral("I"), "TextItalic", page);
  m_textUnderline = NewToolButton(QStringLiteral("U"), "TextUnderline", page);
  QFont f = m_textBold->font();
  f.setBold(true);
  m_textBold->setFont(f);
  f = m_textItalic->font();
  f.setItalic(true);
  m_textItalic->setFont(f);
  f = m_textUnderline->font();
  f.setUnderline(true);
  m_textUnderline->setFont(f);
  const char* captions[3] = {"Left", "Center", "Right"};
  const char* names[3] = {"TextLeft", "TextCenter", "TextRight"};
  // A button group is exclusive by default, so checking one alignment unchecks the one before.
  auto* align = new QButtonGroup(page);
  for (int i = 0; i < 3; ++i) {
    m_textAlign[i] = NewToolButton(QString::fromLatin1(captions[i]), names[i], page);
    align->addButton(m_textAlign[i], i);
  }
  m_textColourButt = NewToolButton(QStringLiteral("Color"), "TextColorTool", page, false);
  for (QToolButton* b : {m_textBold, m_textItalic, m_textUnderline}) tools->addWidget(b);
  tools->addSpacing(10);
  for (QToolButton* b : m_textAlign) tools->addWidget(b);
  tools->addSpacing(10);
  tools->addWidget(m_textColourButt);
  tools->addStretch();
  box->addLayout(tools);
  m_text = Named(new QTextEdit(page), "TextBox");
  m_text->setAcceptRichText(true);
  m_text->setFixedHeight(110);
  // Tab leaves the text box instead of typing a tab, which lets the keyboard reach the arrows of
  // this step.
  m_text->setTabChangesFocus(true);
  box->addWidget(m_text);

  // The signal is clicked, not toggled: FollowTextBoxSelection sets the check marks from the text,
  // and with toggled that would format the text again. The alignment group uses idClicked for the
  // same reason.
  for (QToolButton* b : {m_textBold, m_textItalic, m_textUnderline})
    connect(b, &QToolButton::clicked, this, &PageWizardDialog::TextBoxFormatClicked);
  connect(align, &QButtonGroup::idClicked, this, [this](int id) {
    // Indexed by button id. Without AlignAbsolute, Qt would swap left and right in a right-to-left
    // layout.
    const Qt::Alignment how[3] = {Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignHCenter, Qt::AlignRight | Qt::AlignAbsolute};
    m_text->setAlignment(how[id]);
    m_text->setFocus();
  });
  connect(m_textColourButt, &QToolButton::clicked, this, &PageWizardDialog::TextBoxColourClicked);
  connect(m_text, &QTextEdit::textChanged, this, &PageWizardDialog::TextBoxChanged);
  // Both signals are needed: alignment belongs to the paragraph, so moving to another paragraph
  // can change it while the character format stays the same.
  connect(m_text, &QTextEdit::currentCharFormatChanged, this, &PageWizardDialog::FollowTextBoxSelection);
  connect(m_text, &QTextEdit::cursorPositionChanged, this, &PageWizardDialog::FollowTextBoxSelection);
}

// ---- opening and moving ----------------------------------------------------------------------

void PageWizardDialog::ResetControls() {
  m_filling = true;
  for (HeadingControls& c : m_heading) {
    c.transparent->setChecked(false);
    c.justify[0]->setChecked(true);
    for (QCheckBox* b : {c.bold, c.underline, c.italic}) b->setChecked(false);
  }
  m_heading[0].box->setText(platform::FromCp1252(m_doc.Page().Title));
  m_heading[1].box->setText(platform::FromCp1252(kSubTitleText));
  // Read back from the box, so that HeadingEdited can restore exactly what the box showed.
  m_lastHeading[0] = m_heading[0].box->text();
  m_lastHeading[1] = m_heading[1].box->text();
  m_ruleYes->setChecked(false);
  m_ruleFull->setChecked(true);
  m_rule3d->setChecked(true);
  m_imageYes->setChecked(false);
  m_imageJustify[1]->setChecked(true);
  platform::ToTextDocument(PresetText(m_doc.Page().TextColor), *m_text->document());
  // Undo must not lead back past the preset text, all the more because TextBoxChanged calls undo()
  // itself when it refuses a change.
  m_text->document()->clearUndoRedoStacks();
  m_text->moveCursor(QTextCursor::Start);
  m_filling = false;
  // Called directly, since a cursor that already stood at the start sends no signal.
  FollowTextBoxSelection();
  ShowColours();
  EnableControls();
}

// Shows the wizard for the document as it is now and returns the dialog's result. A declined save
// question or a failed start gives Rejected without showing anything; a hook that is not set is
// passed over.
int PageWizardDialog::Open() {
  if (m_hooks.askToSave && !m_hooks.askToSave()) return QDialog::Rejected;
  m_frameTimer.stop();
  m_step = 0;
  // The last run may have ended on another step, perhaps in the middle of a scroll.
  m_strip->horizontalScrollBar()->setValue(0);
  // The same preset goes to the wizard here and to the text box in ResetControls, so the page and
  // the box begin with the same text.
  if (const core::Status started = m_wizard.Start(PresetText(m_doc.Page().TextColor), core::SubFormatted); !started) {
    Report(started);
    return QDialog::Rejected;
  }
  // Has to wait for Start, because ShowColours asks the wizard for the heading areas, and has to
  // precede TextBoxChanged below, which sends on what the box then holds.
  ResetControls();
  if (m_hooks.prepareDesign) m_hooks.prepareDesign();
  TextBoxChanged();  // the text area takes the text box as the clipboard carries it
  if (m_hooks.repaint) m_hooks.repaint();
  setWindowTitle(kTitle);
  if (QWidget* first = FirstFocusable(m_pages[0])) first->setFocus();
  return exec();
}

// Starts the scroll to a step, counted from 0; an index outside the strip is ignored. The frames
// begin at the present scroll position, so an arrow pressed during a scroll carries on from there
// without a jump.
void PageWizardDialog::GoTo(int step) {
  if (step < 0 || step >= kSteps) return;
  if (step == 2) {
    // The title box shows the page's title as it is now.
    m_filling = true;
    m_heading[0].box->setText(platform::FromCp1252(m_doc.Page().Title));
    m_lastHeading[0] = m_heading[0].box->text();
    m_filling = false;
  }
  m_step = step;
  m_frames = ScrollFrames(m_strip->horizontalScrollBar()->value(), step * kStepWidth);
  m_frame = 0;
  // With no frames there is nothing to start. A timer still running from an earlier move is
  // stopped by the first test in NextFrame.
  if (m_frames.empty()) return;
  m_frameTimer.start();
}

// Moves the strip by one frame per timer tick. With three frames, the ticks set frames 0, 1 and 2;
// on the third, m_frame reaches 3, so the timer stops and the focus moves, about 45 ms after the
// start at 15 ms a tick.
void PageWizardDialog::NextFrame() {
  if (m_frame >= m_frames.size()) {
    m_frameTimer.stop();
    return;
  }
  m_strip->horizontalScrollBar()->setValue(m_frames[m_frame++]);
  m_strip->viewport()->update();
  if (m_frame < m_frames.size()) return;
  // Stopped before the focus moves, because FollowFocus does nothing while the timer runs. It now
  // sees the new focus and sets the strip exactly to the step.
  m_frameTimer.stop();
  // The keyboard goes on in the step now in view.
  if (QWidget* first = FirstFocusable(m_pages[static_cast<size_t>(m_step)])) first->setFocus(Qt::OtherFocusReason);
}

// Leaves a running scroll alone, since setting the bar here would fight with the frames. Focus
// going to another window, or to Finish or Cancel, is off the strip and changes nothing.
void PageWizardDialog::FollowFocus(QWidget* now) {
  // Tab reaching a control of another step brings that step into view.
  if (!now || m_frameTimer.isActive() || !m_strip->widget()->isAncestorOf(now)) return;
  for (int i = 0; i < kSteps; ++i) {
    if (!m_pages[static_cast<size_t>(i)]->isAncestorOf(now)) continue;
    m_step = i;
    // Jumps without frames, as the focused control should be in view at once.
    m_strip->horizontalScrollBar()->setValue(i * kStepWidth);
    return;
  }
}

// Repaints the colour buttons and the text box from the document, so each button previews its
// colour on the background it will have.
void PageWizardDialog::ShowColours() {
  const core::PageProperties& page = m_doc.Page();
  Paint(m_pageColour, page.BackgroundColor, page.TextColor);
  Paint(m_textColour, page.BackgroundColor, page.TextColor);
  Paint(m_linkColour, page.BackgroundColor, page.LinkColor);
  for (const Heading which : {Heading::Title, Heading::SubTitle}) {
    const int n = m_wizard.HeadingArea(which);
    // Area numbers start at 1. A heading without a valid area, as may be the case before Start has
    // run, is shown on the page's own background.
    const core::Color back = n > 0 && n <= m_doc.AreaCount() ? m_doc.Area(n).BackColor : page.BackgroundColor;
    Paint(m_heading[Index(which)].background, back, m_wizard.HeadingFormat(which).TextColor);
  }
  QPalette p = m_text->palette();
  // The palette sets the background and the colour of text that has none of its own; text with its
  // own colour keeps it.
  p.setColor(QPalette::Base, platform::ToQColor(page.BackgroundColor));
  p.setColor(QPalette::Text, platform::ToQColor(page.TextColor));
  m_text->setPalette(p);
}

// Must follow each change to the background image or to the two "Yes" boxes, since the other
// controls depend on those.
void PageWizardDialog::EnableControls() {
  m_bgClear->setEnabled(!m_doc.Page().BackgroundImage.empty());
  m_ruleFull->setEnabled(m_ruleYes->isChecked());
  m_rule3d->setEnabled(m_ruleYes->isChecked());
  m_imageBrowse->setEnabled(m_imageYes->isChecked());
  for (QRadioButton* r : m_imageJustify) r->setEnabled(m_imageYes->isChecked());
  // The parent is the group box, so its caption is greyed together with the buttons.
  m_imageJustify[0]->parentWidget()->setEnabled(m_imageYes->isChecked());
}

// Stores nothing itself: the caller has already made the change, and this brings the button
// colours and the page up to date.
void PageWizardDialog::StoreAndRepaint() {
  ShowColours();
  if (m_hooks.repaint) m_hooks.repaint();
}

void PageWizardDialog::Report(const core::Status& status) {
  // A successful status is passed over silently, so callers may hand in any result.
  if (!status) core::TellError(m_prompter, status.error());
}

// ---- page colours and background --------------------------------------------------------------

void PageWizardDialog::PageColourClicked() {
  // The string is the name of a main window command. The hook does not tell whether the user chose
  // a colour, so the display is refreshed in either case.
  if (m_hooks.pageCommand) m_hooks.pageCommand("BackgroundColor");
  StoreAndRepaint();
}

void PageWizardDialog::BackgroundBrowseClicked() {
  if (m_hooks.pageCommand) m_hooks.pageCommand("BackgroundLoadImage");
  // Loading an image makes "Clear" available, and a cancelled choice leaves it as it was.
  EnableControls();
  StoreAndRepaint();
}

void PageWizardDialog::BackgroundClearClicked() {
  if (m_hooks.pageCommand) m_hooks.pageCommand("BackgroundClearImage");
  // With the image gone, "Clear" has nothing left to do and is disabled.
  EnableControls();
  StoreAndRepaint();
}

void PageWizardDialog::TextColourClicked() {
  // The command returns no result, so the colour is compared before and after; an equal colour
  // means there is nothing to recolour.
  const core::Color before = m_doc.Page().TextColor;
  if (m_hooks.pageCommand) m_hooks.pageCommand("TextColor");
  const core::Color after = m_doc.Page().TextColor;
  if (after != before) {
    // The text box's text in the old default colour takes the new one.
    if (auto rich = platform::FromTextDocument(*m_text->document())) {
      Recolour(*rich, before, after);
      // m_filling is not set here, so the rewritten text goes through TextBoxChanged like typed
      // text and reaches the page too.
      platform::ToTextDocument(*rich, *m_text->document());
    }
  }
  StoreAndRepaint();
}

void PageWizardDialog::LinkColourClicked() {
  if (m_hooks.pageCommand) m_hooks.pageCommand("LinkColor");
  StoreAndRepaint();
}

// ---- headings --------------------------------------------------------------------------------

void PageWizardDialog::HeadingEdited(Heading which, const QString& text) {
  // Passes a typed heading on to the wizard once FieldText has accepted it. Refused text is
  // replaced by the last accepted one: if the box held "Home" and a refused character is added, it
  // shows "Home" again.
  if (m_filling) return;
  QString& last = m_lastHeading[Index(which)];
  const auto cp = platform::FieldText(text, m_prompter);
  if (!cp) {
    // setText sends textChanged, which would otherwise run this handler again from within itself.
    m_filling = true;
    m_heading[Index(which)].box->setText(last);
    m_filling = false;
    return;
  }
  // `last` is a reference into m_lastHeading, so this becomes the text to return to at the next
  // refusal.
  last = text;
  if (which == Heading::Title) m_wizard.SetTitle(*cp);
  else m_wizard.SetSubTitle(*cp);
  StoreAndRepaint();
}

void PageWizardDialog::HeadingBackgroundClicked(Heading which) {
  const int n = m_wizard.HeadingArea(which);
  // Area 0 means that the heading has no area, and so no background to change.
  if (n == 0 || !m_hooks.pickColour) return;
  const auto chosen = m_hooks.pickColour(this, m_doc.Area(n).BackColor);
  if (!chosen) return;
  m_wizard.SetBackColour(which, *chosen);
  StoreAndRepaint();
}

void PageWizardDialog::HeadingColourClicked(Heading which) {
  if (!m_hooks.pickColour) return;
  // The text colour comes from the heading's format and not from an area, so no area number is
  // checked here.
  const auto chosen = m_hooks.pickColour(this, m_wizard.HeadingFormat(which).TextColor);
  if (!chosen) return;
  m_wizard.SetTextColour(which, *chosen);
  StoreAndRepaint();
}

// ---- rule and image --------------------------------------------------------------------------

void PageWizardDialog::RuleChanged() {
  // The three boxes are sent together, so a change to one of them passes the others on as they
  // stand.
  const core::Status done = m_wizard.SetRule(m_ruleYes->isChecked(), {m_ruleFull->isChecked(), m_rule3d->isChecked()});
  if (!done) {
    m_filling = true;
    // After a failure the box follows what the page really holds: if "Yes" was ticked but Rule is
    // still 0, the tick goes away again. m_filling keeps this from calling RuleChanged once more.
    m_ruleYes->setChecked(m_wizard.Areas().Rule != 0);
    m_filling = false;
    Report(done);
  }
  EnableControls();
  StoreAndRepaint();
}

// Center is also the answer when no button is checked, matching the choice ResetControls makes.
Justify PageWizardDialog::ImageJustify() const {
  if (m_imageJustify[0]->isChecked()) return Justify::Left;
  if (m_imageJustify[2]->isChecked()) return Justify::Right;
  return Justify::Center;
}

void PageWizardDialog::ImageChanged() {
  // Runs for the "Yes" box as well as for a new justification, so SetImage must cope with an image
  // that is already there.
  const core::Status done = m_wizard.SetImage(m_imageYes->isChecked(), ImageJustify());
  if (!done) {
    m_filling = true;
    // As with the rule, a failed change puts the box back to whether the page has an image area.
    m_imageYes->setChecked(m_wizard.Areas().Image != 0);
    m_filling = false;
    Report(done);
  }
  EnableControls();
  StoreAndRepaint();
}

void PageWizardDialog::ImageBrowseClicked() {
  // The image area is prepared before the file is asked for, and the repaint shows it behind the
  // file dialog. If that fails, no file is asked for.
  if (const core::Status fresh = m_wizard.PrepareImageBrowse(ImageJustify()); !fresh) {
    Report(fresh);
    return;
  }
  StoreAndRepaint();
  core::FileRequest request;
  request.title = "Open";
  request.filter = std::string(design::kImageFileFilter);
  request.proposedName = m_wizard.ImageFile();
  const auto file = m_prompter.ChooseOpenFile(request);
  // A cancelled dialog or an empty name leaves the wizard's image file as it was.
  if (file && !file->empty()) m_wizard.SetImageFile(*file, ImageJustify());
  StoreAndRepaint();
}

// ---- text ------------------------------------------------------------------------------------

void PageWizardDialog::TextBoxChanged() {
  // Sends the whole content of the box to the page: it is converted to rich text, written as RTF
  // to the clipboard, read back from there and given to the wizard. It runs after each edit, so
  // the clipboard is replaced each time.
  if (m_filling) return;
  auto rich = platform::FromTextDocument(*m_text->document());
  if (!rich) {
    core::TellError(m_prompter, rich.error());
    // Undo waits until control is back in the event loop, because the document is still reporting
    // the very change that is to be undone. The undo sends textChanged again, which brings this
    // handler back with the earlier text. With m_text as context, the call is dropped if the box
    // is gone by then.
    QTimer::singleShot(0, m_text, [text = m_text] { text->undo(); });
    return;
  }
  // The whole content goes through the clipboard, which keeps it afterwards.
  auto* mime = new QMimeData;
  // The same text is offered in three forms, so that a program that does not read RTF can paste
  // the HTML or the plain text.
  mime->setData(kRtfMime, QByteArray::fromStdString(text::WriteRtf(*rich)));
  mime->setHtml(m_text->document()->toHtml());
  mime->setText(m_text->toPlainText());
  QClipboard* clipboard = QApplication::clipboard();
  // The clipboard takes ownership of the mime data, so it must not be deleted here.
  clipboard->setMimeData(mime);
  // The converted text is the fallback when the clipboard does not hold our RTF or the RTF cannot
  // be read, so the page gets the text either way.
  text::RichText pasted = *rich;
  if (const QMimeData* held = clipboard->mimeData(); held && held->hasFormat(kRtfMime))
    if (auto read = text::ReadRtf(held->data(kRtfMime).toStdString())) pasted = *read;
  m_wizard.SetText(pasted);
  // Typing does not change the colours on the buttons, so repainting the page is enough.
  if (m_hooks.repaint) m_hooks.repaint();
}

void PageWizardDialog::TextBoxFormatClicked() {
  // Only the property of the clicked button is set, and merging leaves the others alone: pressing
  // "B" on italic text makes it bold and keeps it italic. The button has already switched when
  // clicked arrives, so isChecked() is the new state.
  QTextCharFormat f;
  if (sender() == m_textBold) f.setFontWeight(m_textBold->isChecked() ? QFont::Bold : QFont::Normal);
  if (sender() == m_textItalic) f.setFontItalic(m_textItalic->isChecked());
  if (sender() == m_textUnderline) f.setFontUnderline(m_textUnderline->isChecked());
  m_text->mergeCurrentCharFormat(f);
  // Back to the text box, so that typing goes on with the new format.
  m_text->setFocus();
}

void PageWizardDialog::TextBoxColourClicked() {
  if (!m_hooks.pickColour) return;
  const auto chosen = m_hooks.pickColour(this, platform::FromQColor(m_text->textColor()));
  if (!chosen) return;
  // The colour goes through NearestSolidColour first, so the text may get a slightly different
  // colour from the one picked.
  m_text->setTextColor(platform::ToQColor(util::NearestSolidColour(*chosen)));
  m_text->setFocus();
}

// Shows the format at the cursor on the tool buttons. Setting the check marks sends no clicked
// signal, so the text itself is not touched.
void PageWizardDialog::FollowTextBoxSelection() {
  const QTextCharFormat f = m_text->currentCharFormat();
  // Weights above bold count as bold too.
  m_textBold->setChecked(f.fontWeight() >= QFont::Bold);
  m_textItalic->setChecked(f.fontItalic());
  m_textUnderline->setChecked(f.fontUnderline());
  const Qt::Alignment a = m_text->alignment();
  // Anything neither centred nor right-aligned, such as justified text, shows as Left.
  const int which = (a & Qt::AlignHCenter) ? 1 : (a & Qt::AlignRight) ? 2 : 0;
  m_textAlign[which]->setChecked(true);
}

// ---- leaving ---------------------------------------------------------------------------------

void PageWizardDialog::FinishClicked() {
  m_frameTimer.stop();
  // Comes before generate, so that the HTML is made from a document that already has the payloads.
  m_wizard.StorePayloads();
  setWindowTitle(kGeneratingTitle);
  // Without a generate hook this is false, so there is no preview either, and Finish just closes
  // the dialog.
  const bool written = m_hooks.generate && m_hooks.generate();
  // A page that could not be written is not previewed in an old state.
  if (written && m_hooks.preview) {
    setWindowTitle(kPreviewTitle);
    m_hooks.preview();
  }
  // The dialog is reused, so the progress title must not remain. It closes as accepted even if the
  // page could not be written.
  setWindowTitle(kTitle);
  accept();
}

// Also reached by Esc and the window's close button, which QDialog routes here. The payloads are
// stored as for Finish, and changes already made to the page are not taken back.
void PageWizardDialog::reject() {
  m_frameTimer.stop();
  m_wizard.StorePayloads();
  QDialog::reject();
}

// ---- installing ------------------------------------------------------------------------------

PageWizardCommand::PageWizardCommand(core::Document& doc, core::Prompter& prompter, PageWizardHooks hooks,
                                     QWidget* window)
    : QObject(window), m_doc(doc), m_prompter(prompter), m_hooks(std::move(hooks)), m_window(window) {}

// Made at the first opening: its nine steps take a noticeable part of the program's start.
PageWizardDialog& PageWizardCommand::Dialog() {
  // The hooks are copied and not moved, so the command keeps its own set. The dialog is a child of
  // the window, which deletes it.
  if (!m_dialog) m_dialog = new PageWizardDialog(m_doc, m_prompter, m_hooks, m_window);
  return *m_dialog;
}

// Fills the hooks from the shell and connects the menu command. The hooks keep plain pointers to
// the window, the services and the HTML commands, so these must live as long as the wizard. The
// returned object is a child of the window and must not be deleted by the caller as well.
PageWizardCommand* InstallPageWizard(shell::ui::MainWindow& window, shell::ui::Services& services,
                                     shell::ui::HtmlCommands* html) {
  shell::ui::MainWindow* w = &window;
  shell::ui::Services* s = &services;
  PageWizardHooks hooks;
  hooks.askToSave = [w, s] {
    auto ctx = w->FileContext();
    return core::AskToSave(s->doc, ctx);
  };
  hooks.prepareDesign = [s] {
    s->design.ChooseTool(core::KindText, core::SubFormatted);
    s->design.SetShowBoxes(false);
    // The command state is copied, changed in one field and written back whole, so the other
    // fields keep their values.
    shell::CommandState commands = s->window.Commands();
    commands.Optimize = true;
    s->window.SetCommands(commands);
  };
  hooks.pageCommand = [w](const char* name) {
    // An unknown name is ignored. trigger() runs directly connected slots before it returns, which
    // TextColourClicked needs in order to compare the colours before and after.
    if (QAction* command = w->Command(QString::fromLatin1(name))) command->trigger();
  };
  hooks.pickColour = [s](QWidget* parent, core::Color current) {
    return util::ui::PickColour(parent, current, util::ui::DocumentColourContext(s->doc, &s->settings));
  };
  hooks.pictureSize = [w](int n) -> std::optional<PictureSize> {
    auto* canvas = qobject_cast<design::ui::Canvas*>(w->Design()->widget());
    // No size is given when the design widget is not a Canvas, or when the picture cannot be
    // loaded or is empty; the wizard has to manage without one.
    if (!canvas) return std::nullopt;
    const auto size = canvas->LoadPicture(n);
    if (!size || size->isEmpty()) return std::nullopt;
    return PictureSize{size->width(), size->height()};
  };
  // Without HTML commands both hooks stay empty, which FinishClicked allows for.
  if (html) {
    hooks.generate = [html] { return html->Generate(); };
    hooks.preview = [html] { html->Preview(); };
  }
  // update() only schedules a repaint, so several changes in a row are drawn together.
  hooks.repaint = [w] { w->Design()->widget()->update(); };
  auto* wizard = new PageWizardCommand(services.doc, services.prompter, std::move(hooks), &window);
  // Without such a command the wizard is still made and returned, and its Dialog() can be opened
  // from code.
  if (QAction* command = window.Command("PageWizard")) {
    QObject::connect(command, &QAction::triggered, wizard, [wizard] { wizard->Dialog().Open(); });
    command->setVisible(true);
  }
  return wizard;
}

}  // namespace corvina::wizard::ui
