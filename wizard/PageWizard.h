#pragma once
/// The page wizard's rules: the areas it builds on a fresh page (title, sub-title, optional
/// horizontal rule, optional image, text), where each goes, and what every step does to them.
/// Each step changes the real areas of the document at once, so the canvas shows the page as it
/// grows; the wizard remembers the numbers of the areas it made and keeps them right when one
/// of them is deleted.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Area.h"
#include "core/Result.h"
#include "text/RichText.h"

namespace corvina::core {
class Document;
}

namespace corvina::wizard {

/// The numbers of the areas the wizard made; 0 = not made.
struct WizardAreas {
  int Title = 0;
  int SubTitle = 0;
  int Rule = 0;
  int Image = 0;
  int Text = 0;
  bool operator==(const WizardAreas&) const = default;
};

/// Horizontal placement of a heading's text or of the image.
enum class Justify : uint8_t { Left, Center, Right };

/// The two headings the wizard writes.
enum class Heading : uint8_t { Title, SubTitle };

/// The rule's appearance: "Full Width" and "3-D Shading".
struct RuleLook {
  bool FullWidth = true;
  bool Shading = true;
  bool operator==(const RuleLook&) const = default;
};

/// A picture's size in pixels.
using PictureSize = std::pair<int32_t, int32_t>;
/// The size of the picture image area n shows; nothing when it has none or it cannot be read.
using PictureSizeOf = std::function<std::optional<PictureSize>(int n)>;

// ---- layout ----------------------------------------------------------------------------------

inline constexpr core::Rect kTitleRect{11, 15, 640, 73};       // 73 = 36 * 96 / 72 + 25
inline constexpr core::Rect kSubTitleRect{11, 83, 640, 105};   // 105 = 13 * 96 / 72 + 83 + 5
inline constexpr int32_t kPageLeft = 11;
inline constexpr int32_t kPageRight = 640;
inline constexpr int32_t kShortRuleLeft = 160;
inline constexpr int32_t kShortRuleRight = 480;
inline constexpr int32_t kTextGap = 10;          ///< text below the sub-title
inline constexpr int32_t kTextHeight = 100;      ///< text without an image
inline constexpr int32_t kRuleGap = 5;           ///< rule below the sub-title
inline constexpr int32_t kRuleHeight = 3;
inline constexpr int32_t kRuleShift = 20;        ///< what a rule pushes the text and image down
inline constexpr int32_t kImageGap = 15;         ///< image below the rule or sub-title, text below the image
inline constexpr int32_t kImageHeight = 200;
inline constexpr int32_t kTextHeightUnderImage = 200;

inline constexpr int kTitlePoints = 36;
inline constexpr int kSubTitlePoints = 13;
inline constexpr int kTextPoints = 12;
inline constexpr int kTextBoxPoints = 10;

inline constexpr std::string_view kSubTitleText = "Sub-heading";
/// The wizard's text box starts with these four lines.
inline constexpr std::array<std::string_view, 4> kPresetLines = {
    "A brief description of what the page is ", "about. The properties for this area, ",
    "such as transparency, can be modified ", "later."};

/// The image's x range for a justification: 11..211, 220..420 or 440..640.
std::pair<int32_t, int32_t> ImageColumns(Justify justify);
/// `PageAlign` for a justification: left 0, centre 2, right 1.
uint8_t ImagePageAlign(Justify justify);
/// The paragraph alignment of a justification.
uint8_t TextAlignment(Justify justify);

/// The text box's preset content: the four lines, one paragraph each, in 10-point
/// "Times New Roman" of `colour`.
text::RichText PresetText(core::Color colour);

/// The offsets the strip passes through on its way from `from` to `to`: the distance covered
/// grows by (distance / 3 + 1) each frame, the last frame lands on `to`.  Empty when they are
/// equal.
std::vector<int> ScrollFrames(int from, int to);

/// Characters of `text` in colour `from` take colour `to` (the default text colour changed).
void Recolour(text::RichText& text, core::Color from, core::Color to);

// ---- the wizard ------------------------------------------------------------------------------

class PageWizard {
 public:
  /// Works on `doc`, which must outlive it; `pictureSize` tells the size of an image area's
  /// picture so it can be fitted (may be empty: nothing is fitted).
  PageWizard(core::Document& doc, PictureSizeOf pictureSize = {});

  const WizardAreas& Areas() const { return m_areas; }

  /// Opening: empties the document and makes the title (the page title), the sub-title
  /// ("Sub-heading") and the text area (the text box's content, at 12 points), all text areas
  /// of `subKind` on the page colour in the text colour.  Forgets every area made before.
  core::Status Start(const text::RichText& textBox, uint8_t subKind = core::SubFormatted);

  // ---- headings ------------------------------------------------------------------------------
  /// The title box changed: the page title and the title area's text.
  void SetTitle(std::string_view title);
  /// The sub-title box changed: the sub-title area's text.
  void SetSubTitle(std::string_view subTitle);
  /// "Transparent Background": the heading area's `KindFlag1`.
  void SetTransparent(Heading which, bool on);
  /// The heading area's background: the nearest solid colour of `colour`.
  void SetBackColour(Heading which, core::Color colour);
  /// The alignment of every paragraph of the heading.
  void SetJustify(Heading which, Justify justify);
  /// The colour of the heading's whole text.
  void SetTextColour(Heading which, core::Color colour);
  /// Adds or removes a style over the heading's whole text.
  void SetStyle(Heading which, text::StyleBit style, bool on);
  /// The look a heading's text is written in (for the dialog's controls).
  const text::CharFormat& HeadingFormat(Heading which) const;
  int HeadingArea(Heading which) const { return which == Heading::Title ? m_areas.Title : m_areas.SubTitle; }

  // ---- rule ----------------------------------------------------------------------------------
  /// "Yes" of the rule step, and its look.  Ticked without a rule: the text and image move
  /// down 20 pixels and the rule is added below the sub-title; ticked with one: its rectangle
  /// and 3-D flag follow `look`.  Unticked: the rule goes and the text and image move up 20.
  /// Then the image, when there is one, is laid out again.  Fails only on a full page.
  core::Status SetRule(bool yes, const RuleLook& look);

  // ---- image ---------------------------------------------------------------------------------
  /// "Yes" of the image step and every change of its justification.  Ticked: the image is
  /// added when missing (200 high, 15 pixels below the rule or sub-title, showing the file
  /// chosen last), placed by `justify`, the text put 15 pixels below it, the picture fitted.
  /// Unticked: the image goes and the text returns below the sub-title (and rule).
  core::Status SetImage(bool yes, Justify justify);
  /// The image step's file dialog is about to open: an image that already shows a file is
  /// made afresh (removed and added again), as unticking and ticking "Yes" does.
  core::Status PrepareImageBrowse(Justify justify);
  /// A file was chosen for the image: it becomes the image's payload and the image is placed
  /// 15 pixels below the rule or sub-title, 200 high, then laid out.
  void SetImageFile(std::string file, Justify justify);
  const std::string& ImageFile() const { return m_imageFile; }

  // ---- text ----------------------------------------------------------------------------------
  /// The text box changed: its whole content, at 12 points, becomes the text area's.
  void SetText(const text::RichText& content);

  // ---- leaving -------------------------------------------------------------------------------
  /// Finish and Cancel: the text, title and sub-title areas store their rich text afresh as
  /// their payload and their character format tables are marked stale.
  void StorePayloads();

 private:
  struct HeadingState {
    std::string Text;
    text::CharFormat Format;
    uint8_t Alignment = text::AlignLeft;
  };
  HeadingState& State(Heading which) { return which == Heading::Title ? m_title : m_subTitle; }
  core::Result<int> AddTextArea(const core::Rect& r, uint8_t subKind);
  void WriteHeading(Heading which);
  void Delete(int& n);
  void Shift(int n, int32_t dy);
  void PlaceText();
  void LayOutImage(Justify justify);
  int32_t ImageTop() const;

  core::Document& m_doc;
  PictureSizeOf m_pictureSize;
  WizardAreas m_areas;
  HeadingState m_title;
  HeadingState m_subTitle;
  std::string m_imageFile;
  Justify m_imageJustify = Justify::Center;
};

}  // namespace corvina::wizard
