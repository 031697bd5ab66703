/*
 * Builds a page in the live document one step at a time, keeping five remembered area numbers in
 * which 0 means the area does not exist. Start must come first: it empties the document, makes the
 * title, sub-title and text areas, and fills in the heading state that later steps edit. A heading
 * change updates that state and then rewrites the area's whole payload from it. Geometry flows
 * downwards: the sub-title places the rule, both place the image, and the image's final bottom
 * edge places the text. Steps on a missing area leave the document's areas alone, and Delete
 * renumbers the rest.
 */
#include "wizard/PageWizard.h"

#include <algorithm>
#include <cstdlib>

#include "core/Document.h"
#include "core/Real48.h"
#include "design/PlacementRules.h"
#include "text/Rtf.h"
#include "util/ColourMaths.h"

namespace corvina::wizard {

namespace {

text::CharFormat WizardFormat(int points, core::Color colour) {
  text::CharFormat f;
  f.FontName = std::string(text::kDefaultFontName);
  f.PointSize = points;
  f.TextColor = colour;
  return f;
}

core::area NewArea(const core::Rect& r, uint8_t kind, uint8_t subKind, core::Color back) {
  core::area a;
  a.SetBounds(r);
  a.BackColor = back;
  a.Kind = kind;
  a.SubKind = subKind;
  a.EditLock = core::kReal48One;
  a.Effects = core::kReal48One;
  return a;
}

// Both edges move by the same amount, so the height is kept; a negative dy moves the rectangle up.
core::Rect Offset(core::Rect r, int32_t dy) {
  r.Top += dy;
  r.Bottom += dy;
  return r;
}

}  // namespace

// ---- layout ----------------------------------------------------------------------------------

std::pair<int32_t, int32_t> ImageColumns(Justify justify) {
  switch (justify) {
    case Justify::Left: return {11, 211};
    case Justify::Center: return {220, 420};
    case Justify::Right: return {440, 640};
  }
  // Reached only by a value outside the enumerators, which is then laid out as centred.
  return {220, 420};
}

uint8_t ImagePageAlign(Justify justify) {
  switch (justify) {
    case Justify::Left: return 0;
    case Justify::Center: return 2;
    case Justify::Right: return 1;
  }
  return 2;
}

uint8_t TextAlignment(Justify justify) {
  switch (justify) {
    case Justify::Left: return text::AlignLeft;
    case Justify::Center: return text::AlignCenter;
    case Justify::Right: return text::AlignRight;
  }
  return text::AlignLeft;
}

// The break goes before every line but the first, so four lines get three breaks and no empty
// paragraph follows the last.
text::RichText PresetText(core::Color colour) {
  text::RichText t;
  const text::CharFormat format = WizardFormat(kTextBoxPoints, colour);
  for (size_t i = 0; i < kPresetLines.size(); ++i) {
    if (i > 0) t.Append("\r\n", format);
    t.Append(kPresetLines[i], format);
  }
  return t;
}

// From 0 to 10 the frames are 1, 2, 3, 5, 7, 10; from 10 to 0 they are 9, 8, 7, 5, 3, 0. The start
// itself is not a frame.
std::vector<int> ScrollFrames(int from, int to) {
  std::vector<int> frames;
  const int distance = std::abs(to - from);
  const int sign = to > from ? 1 : -1;
  for (int covered = 0; covered < distance;) {
    // The + 1 keeps the loop moving while covered / 3 is still 0, and min stops the last step from
    // passing the target.
    covered = std::min(distance, covered + covered / 3 + 1);
    frames.push_back(from + sign * covered);
  }
  return frames;
}

// Only exact matches of the old colour change, so characters that were given another colour keep
// it.
void Recolour(text::RichText& text, core::Color from, core::Color to) {
  for (int i = 0; i < text.Length(); ++i)
    if (text.Format(i).TextColor == from) text.MutableFormat(i).TextColor = to;
}

// ---- the wizard ------------------------------------------------------------------------------

PageWizard::PageWizard(core::Document& doc, PictureSizeOf pictureSize)
    : m_doc(doc), m_pictureSize(std::move(pictureSize)) {}

core::Result<int> PageWizard::AddTextArea(const core::Rect& r, uint8_t subKind) {
  return m_doc.AppendArea(NewArea(r, core::KindText, subKind, m_doc.Page().BackgroundColor));
}

// An error returns at once, leaving the areas made so far in the document and remembered in
// m_areas.
core::Status PageWizard::Start(const text::RichText& textBox, uint8_t subKind) {
  m_doc.ResetDocument();
  m_areas = {};
  m_imageFile.clear();
  m_imageJustify = Justify::Center;
  // Read after the reset, so the colour and the title below are those of the emptied page.
  const core::Color ink = m_doc.Page().TextColor;
  m_title = {m_doc.Page().Title, WizardFormat(kTitlePoints, ink), text::AlignLeft};
  m_subTitle = {std::string(kSubTitleText), WizardFormat(kSubTitlePoints, ink), text::AlignLeft};

  auto title = AddTextArea(kTitleRect, subKind);
  if (!title) return title.error();
  // The number has to be stored before WriteHeading, which looks it up and does nothing for 0.
  m_areas.Title = *title;
  WriteHeading(Heading::Title);
  auto sub = AddTextArea(kSubTitleRect, subKind);
  if (!sub) return sub.error();
  m_areas.SubTitle = *sub;
  WriteHeading(Heading::SubTitle);
  // With the standard sub-title this is 105 + 10, so the text area runs from 115 to 215.
  const int32_t top = kSubTitleRect.Bottom + kTextGap;
  auto body = AddTextArea({kPageLeft, top, kPageRight, top + kTextHeight}, subKind);
  if (!body) return body.error();
  m_areas.Text = *body;
  SetText(textBox);
  return {};
}

// ---- headings --------------------------------------------------------------------------------

void PageWizard::WriteHeading(Heading which) {
  const int n = HeadingArea(which);
  // The setters store their change in the heading's state before calling this, so without an area
  // only the payload write is skipped.
  if (n == 0) return;
  const HeadingState& h = State(which);
  text::RichText t = text::PlainRichText(h.Text, h.Format);
  // Alignment belongs to paragraphs, not to the character format, and a heading with line breaks
  // may have several.
  for (int p = 0; p < t.ParagraphCount(); ++p) t.MutableParagraph(p).Alignment = h.Alignment;
  m_doc.SetAreaPayload(n, text::WriteRtf(t));
}

const text::CharFormat& PageWizard::HeadingFormat(Heading which) const {
  return which == Heading::Title ? m_title.Format : m_subTitle.Format;
}

void PageWizard::SetTitle(std::string_view title) {
  m_doc.SetTitle(title);
  m_title.Text = std::string(title);
  WriteHeading(Heading::Title);
}

void PageWizard::SetSubTitle(std::string_view subTitle) {
  m_subTitle.Text = std::string(subTitle);
  WriteHeading(Heading::SubTitle);
}

void PageWizard::SetTransparent(Heading which, bool on) {
  if (const int n = HeadingArea(which)) m_doc.SetTransparent(n, core::KindText, on);
}

void PageWizard::SetBackColour(Heading which, core::Color colour) {
  const int n = HeadingArea(which);
  if (n == 0) return;
  const core::Color solid = util::NearestSolidColour(colour);
  // The background is held by the area itself, not by HeadingState, so the payload needs no
  // rewriting.
  m_doc.ModifyArea(n, [solid](core::area& a) { a.BackColor = solid; }, core::ChangeColor);
}

void PageWizard::SetJustify(Heading which, Justify justify) {
  State(which).Alignment = TextAlignment(justify);
  WriteHeading(which);
}

void PageWizard::SetTextColour(Heading which, core::Color colour) {
  State(which).Format.TextColor = colour;
  WriteHeading(which);
}

void PageWizard::SetStyle(Heading which, text::StyleBit style, bool on) {
  State(which).Format.Set(style, on);
  WriteHeading(which);
}

// ---- moving and deleting ---------------------------------------------------------------------

void PageWizard::Delete(int& n) {
  // n refers to one of the members the loop rewrites, so its number is copied first. Comparing
  // with n itself would fail once it became 0: with the rule at 4 and the text at 3, the text
  // would wrongly drop to 2.
  const int gone = n;
  if (gone == 0) return;
  m_doc.DeleteArea(gone);
  // The areas after it moved down one place: the remembered numbers follow them.
  for (int* k : {&m_areas.Title, &m_areas.SubTitle, &m_areas.Rule, &m_areas.Image, &m_areas.Text}) {
    if (*k == gone) *k = 0;
    else if (*k > gone) --*k;
  }
}

void PageWizard::Shift(int n, int32_t dy) {
  if (n != 0) m_doc.SetAreaRect(n, Offset(m_doc.Area(n).Bounds(), dy));
}

void PageWizard::PlaceText() {
  if (m_areas.Text == 0) return;
  if (m_areas.Image != 0) {
    // The bottom is the fitted one, so a low picture draws the text up. An unfitted image at 120
    // to 320 puts the text at 335 to 535.
    const int32_t below = m_doc.Area(m_areas.Image).Bottom;
    m_doc.SetAreaRect(m_areas.Text, {kPageLeft, below + kImageGap, kPageRight, below + kImageGap + kTextHeightUnderImage});
    return;
  }
  const int32_t subBottom = m_areas.SubTitle ? m_doc.Area(m_areas.SubTitle).Bottom : kSubTitleRect.Bottom;
  // With the standard sub-title the text starts at 115, or at 135 when there is a rule. This
  // agrees with the 20 pixels SetRule shifts it by.
  const int32_t top = subBottom + kTextGap + (m_areas.Rule ? kRuleShift : 0);
  m_doc.SetAreaRect(m_areas.Text, {kPageLeft, top, kPageRight, top + kTextHeight});
}

// ---- rule ------------------------------------------------------------------------------------

core::Status PageWizard::SetRule(bool yes, const RuleLook& look) {
  if (yes) {
    const int32_t subBottom = m_areas.SubTitle ? m_doc.Area(m_areas.SubTitle).Bottom : kSubTitleRect.Bottom;
    // Below the standard sub-title the rule lies from 110 to 113; only its left and right ends
    // depend on the look.
    const core::Rect r{look.FullWidth ? kPageLeft : kShortRuleLeft, subBottom + kRuleGap,
                       look.FullWidth ? kPageRight : kShortRuleRight, subBottom + kRuleGap + kRuleHeight};
    const uint8_t shading = look.Shading ? 1 : 0;
    if (m_areas.Rule == 0) {
      core::area rule = NewArea(r, core::KindRule, 0, m_doc.Page().BackgroundColor);
      rule.KindFlag1 = shading;
      // Appending comes before the shifts, so when it fails the text and image have not moved.
      auto added = m_doc.AppendArea(rule);
      if (!added) return added.error();
      Shift(m_areas.Text, kRuleShift);
      Shift(m_areas.Image, kRuleShift);
      m_areas.Rule = *added;
    } else {
      // The text and image made room when the rule was added, so a change of look must not shift
      // them again.
      m_doc.ModifyArea(m_areas.Rule, [&](core::area& a) {
        a.SetBounds(r);
        a.KindFlag1 = shading;
      }, core::ChangeGeometry | core::ChangeFlags);
    }
  } else if (m_areas.Rule != 0) {
    Shift(m_areas.Text, -kRuleShift);
    Shift(m_areas.Image, -kRuleShift);
    // Passing the member itself lets Delete set it to 0, which PlaceText and ImageTop take as no
    // rule.
    Delete(m_areas.Rule);
  }
  // The image keeps the top it was just shifted to. Laying it out also places the text under it,
  // so the text's own shift lasts only when there is no image.
  if (m_areas.Image != 0) LayOutImage(m_imageJustify);
  return {};
}

// ---- image -----------------------------------------------------------------------------------

int32_t PageWizard::ImageTop() const {
  // For the standard sub-title the top is 113 + 15 = 128 with a rule and 105 + 15 = 120 without
  // one.
  if (m_areas.Rule != 0) return m_doc.Area(m_areas.Rule).Bottom + kImageGap;
  const int32_t subBottom = m_areas.SubTitle ? m_doc.Area(m_areas.SubTitle).Bottom : kSubTitleRect.Bottom;
  return subBottom + kImageGap;
}

void PageWizard::LayOutImage(Justify justify) {
  // Remembered so that SetRule can lay the image out again without being given a justification.
  m_imageJustify = justify;
  const int n = m_areas.Image;
  if (n == 0) return;
  const auto [left, right] = ImageColumns(justify);
  // The current top is kept, so a caller that wants another one sets it beforehand, as
  // SetImageFile does. The height goes back to 200, so each fit starts from the full box and not
  // from the last fitted size.
  const int32_t top = m_doc.Area(n).Top;
  core::Rect box{left, top, right, top + kImageHeight};
  const uint8_t align = ImagePageAlign(justify);
  m_doc.ModifyArea(n, [&](core::area& a) {
    a.SetBounds(box);
    a.PageAlign = align;
  }, core::ChangeGeometry | core::ChangeFlags);
  // The picture keeps its proportions inside the box and stays at the box's top.
  if (const auto size = m_pictureSize ? m_pictureSize(n) : std::nullopt) {
    const core::area& a = m_doc.Area(n);
    const design::AspectFitResult fit =
        design::AspectFit(a.KindFlag1 != 0, a.KindFlag2 != 0, size->first, size->second, box);
    // The fit may place the picture lower in the box; a result starting 50 pixels below the top is
    // moved up by 50.
    const core::Rect fitted = Offset(fit.Rectangle, top - fit.Rectangle.Top);
    if (fitted != box) m_doc.SetAreaRect(n, fitted);
  }
  // Must come last, since it reads the image's final bottom edge.
  PlaceText();
}

core::Status PageWizard::SetImage(bool yes, Justify justify) {
  m_imageJustify = justify;
  if (!yes) {
    if (m_areas.Image == 0) return {};
    // Delete sets the image number to 0, and only then does PlaceText take its branch for a page
    // without an image.
    Delete(m_areas.Image);
    PlaceText();
    return {};
  }
  if (m_areas.Image == 0) {
    const auto [left, right] = ImageColumns(justify);
    const int32_t top = ImageTop();
    core::area image = NewArea({left, top, right, top + kImageHeight}, core::KindImage, 0, m_doc.Page().BackgroundColor);
    image.KindFlag1 = 0;  // best fit
    image.KindFlag2 = 1;  // never enlarged
    image.PageAlign = ImagePageAlign(justify);
    // The file chosen last outlives the area, so unticking and ticking again shows the same
    // picture.
    image.Payload = m_imageFile;
    auto added = m_doc.AppendArea(image);
    if (!added) return added.error();
    m_areas.Image = *added;
  }
  // Also runs for an image that already exists, which is how a new justification takes effect.
  LayOutImage(justify);
  return {};
}

core::Status PageWizard::PrepareImageBrowse(Justify justify) {
  if (m_areas.Image == 0 || m_doc.Area(m_areas.Image).Payload.empty()) return {};
  // The image may come back under another number, so callers should read Areas() again afterwards.
  if (auto off = SetImage(false, justify); !off) return off;
  return SetImage(true, justify);
}

void PageWizard::SetImageFile(std::string file, Justify justify) {
  m_imageFile = std::move(file);
  const int n = m_areas.Image;
  // Without an image the file is only remembered; SetImage uses it when the image is added.
  if (n == 0) return;
  const auto [left, right] = ImageColumns(justify);
  const int32_t top = ImageTop();
  const std::string payload = m_imageFile;
  m_doc.ModifyArea(n, [&](core::area& a) {
    a.Payload = payload;
    a.SetBounds({left, top, right, top + kImageHeight});
  }, core::ChangeGeometry | core::ChangePayload);
  // The new payload has to be in place first, because the size callback is asked about the picture
  // this area shows.
  LayOutImage(justify);
}

// ---- text ------------------------------------------------------------------------------------

void PageWizard::SetText(const text::RichText& content) {
  if (m_areas.Text == 0) return;
  text::RichText t = content;
  // Only the size is overridden; font, colour and styles come from the text box as they are.
  for (int i = 0; i < t.Length(); ++i) t.MutableFormat(i).PointSize = kTextPoints;
  m_doc.SetAreaPayload(m_areas.Text, text::WriteRtf(t));
}

// ---- leaving ---------------------------------------------------------------------------------

void PageWizard::StorePayloads() {
  for (const int n : {m_areas.Text, m_areas.Title, m_areas.SubTitle}) {
    // Skips numbers that were never made or lie past the document's last area, and areas that do
    // not hold rich text.
    if (n == 0 || n > m_doc.AreaCount() || !m_doc.Area(n).IsRichText()) continue;
    const text::RichText t = text::LoadRichText(m_doc.Area(n).Payload);
    for (int i = 0; i < t.Length(); ++i) (void)m_doc.UsedFontIndex(t.Format(i).FontName);
    m_doc.Runtime(n).FormatStale = true;
    m_doc.SetAreaPayload(n, text::WriteRtf(t));
  }
}

}  // namespace corvina::wizard
