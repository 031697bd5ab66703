// corvina make-sample DIR: writes the sample site (documents, a template, pictures and a
// sound) into DIR, built through the document model so that it is what the program itself
// would save.  The output is the same on every run.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/StatusSink.h"
#include "core/Strings.h"
#include "images/Gif.h"
#include "images/Image.h"
#include "images/Jpeg.h"
#include "project/ProjectFile.h"
#include "text/RichText.h"
#include "text/Rtf.h"
#include "core/Product.h"

namespace corvina::app {

namespace {

constexpr const char* kSampleProjectFile = "sample project.cvp";

using core::Color;
using core::RGB;

constexpr Color kNavy = RGB(0x12, 0x24, 0x54);
constexpr Color kGold = RGB(0xF0, 0xC8, 0x3C);
constexpr Color kPaper = RGB(0xFF, 0xFB, 0xEE);
constexpr Color kSky = RGB(0xDD, 0xE8, 0xF6);

// ---- rich text ----------------------------------------------------------------------------------

text::CharFormat Font(int points, Color color = 0, uint8_t style = 0, const char* face = "Times New Roman") {
  // Leaves the other fields of CharFormat at their defaults. Colour 0 is black, so a call such as
  // Font(12) gives plain black 12 point Times New Roman.
  text::CharFormat f;
  f.FontName = face;
  f.PointSize = points;
  f.TextColor = color;
  f.Style = style;
  return f;
}

// Builds a text area's rich text paragraph by paragraph and remembers the linked ranges.
class RichBuilder {
 public:
  // The range runs from start up to, but not including, end, counted in the builder's text.
  // prevStyle and prevColor hold the look the words had before the link look was put on them;
  // AddText hands them on to the document.
  struct Link {
    int start, end;
    std::string url;
    uint8_t prevStyle;
    Color prevColor;
  };

  /// A run of text in one format.
  RichBuilder& Run(const std::string& s, const text::CharFormat& f) {
    m_text.Append(s, f);
    return *this;
  }
  /// A run shown as a link: link colour, underlined; the format before is kept for the record.
  RichBuilder& LinkRun(const std::string& s, const text::CharFormat& f, const std::string& url, Color linkColor) {
    // The link look goes on a copy, because the unchanged f is still needed below for the record.
    text::CharFormat shown = f;
    shown.TextColor = linkColor;
    shown.Set(text::StyleUnderline, true);
    // Reading the length before and after the append makes the range cover exactly the link's own
    // words, whatever runs came earlier.
    const int start = m_text.Length();
    m_text.Append(s, shown);
    m_links.push_back({start, m_text.Length(), url, f.Style, f.TextColor});
    return *this;
  }
  /// Ends the paragraph with this alignment and numbering.
  RichBuilder& EndParagraph(uint8_t alignment = text::AlignLeft, uint8_t numbering = text::NumberingNone,
                            const text::CharFormat& breakFormat = Font(12)) {
    // The formatting has to come before the break, since Finish works on the last paragraph and
    // records m_paragraphStart. Once the break is in, the start moves on to the paragraph that
    // follows.
    Finish(alignment, numbering);
    m_text.Append("\r\n", breakFormat);
    m_paragraphStart = m_text.Length();
    return *this;
  }
  /// The last paragraph: no line break after it.
  RichBuilder& Finish(uint8_t alignment = text::AlignLeft, uint8_t numbering = text::NumberingNone) {
    text::ParaFormat& p = m_text.LastParagraph();
    p.Alignment = alignment;
    p.Numbering = numbering;
    // Numbered and bulleted paragraphs are indented to leave room for the marker; for others the
    // indent is left as it was.
    if (numbering != text::NumberingNone) p.LeftIndent = 18;
    // Finish records the start of the paragraph being closed, so it must be called once per
    // paragraph, either directly or through EndParagraph. A second call on the same paragraph
    // would enter its start twice.
    m_starts.push_back(m_paragraphStart);
    return *this;
  }

  std::string Rtf() const { return text::WriteRtf(m_text); }
  const std::vector<Link>& Links() const { return m_links; }
  /// Where each paragraph starts, and the text's end.
  const std::vector<int>& ParagraphStarts() const { return m_starts; }
  int Length() const { return m_text.Length(); }

 private:
  text::RichText m_text;
  std::vector<Link> m_links;
  std::vector<int> m_starts;
  int m_paragraphStart = 0;
};

// ---- pictures and sound ---------------------------------------------------------------------------

// The banner: navy to blue with a gold band and a gold frame, few enough colours for a GIF.
images::Image Logo() {
  images::Image img = images::Image::Create(200, 80);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Integer division gives bands ten rows high: y = 9 is band 0, y = 10 is band 1 and y = 79
      // is band 7. In band 7 the colour reaches 60, 99, 175, so the sums stay within a byte.
      const int shade = y * 8 / img.height;  // 8 bands
      Color c = RGB(static_cast<uint8_t>(0x12 + shade * 6), static_cast<uint8_t>(0x24 + shade * 9),
                    static_cast<uint8_t>(0x54 + shade * 13));
      const bool frame = x < 3 || y < 3 || x >= img.width - 3 || y >= img.height - 3;
      const bool band = y >= 52 && y < 58 && x >= 20 && x < 180;
      // The ring is centred on (48, 34), with radii from 14 to 22. Squared distances avoid a
      // square root, and dx < 12 cuts off the right side so that the ring stays open there.
      const int dx = x - 48, dy = y - 34;
      const bool ring = dx * dx + dy * dy <= 22 * 22 && dx * dx + dy * dy >= 14 * 14 && dx < 12;
      // Gold replaces the shade instead of blending with it, so the picture has nine colours:
      // eight bands and the gold.
      if (frame || band || ring) c = kGold;
      img.SetPixel(x, y, c);
    }
  return img;
}

// A landscape: sky, sun, hills and a lake, in smooth colours (a photograph's kind of picture).
images::Image Photo() {
  images::Image img = images::Image::Create(320, 200);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // The two waves add up to at most 28 either way, so the skyline stays between rows 92 and
      // 148. The limits of the colour sums below rest on that.
      const double hill = 120 + 18 * std::sin(x / 37.0) + 10 * std::sin(x / 13.0);
      Color c;
      if (y < hill) {
        // t exceeds 255 where the sky reaches below row 130, but the divided values still fit a
        // byte: y = 147 gives t = 288, hence red 186 and green 222.
        const int t = y * 255 / 130;
        c = RGB(static_cast<uint8_t>(90 + t / 3), static_cast<uint8_t>(150 + t / 4), 235);
        // The sun has radius 18 around (250, 45), so it ends above row 63. The hills rise no
        // higher than row 92 and cannot cut into it.
        const int sx = x - 250, sy = y - 45;
        if (sx * sx + sy * sy < 18 * 18) c = RGB(255, 236, 150);
      } else if (y < 165) {
        // Red stays positive even on the highest hilltop: y = 92 would give 40 - 28 = 12. Green
        // repeats a ramp from 120 to 159 every 40 columns, which shows as vertical stripes.
        c = RGB(static_cast<uint8_t>(40 + (y - 120)), static_cast<uint8_t>(120 + (x % 40)), 50);
      } else {
        // The lake fills rows 165 to 199 and brightens downwards, ending at green 144 and blue
        // 204.
        c = RGB(60, static_cast<uint8_t>(110 + (y - 165)), static_cast<uint8_t>(170 + (y - 165)));
      }
      img.SetPixel(x, y, c);
    }
  return img;
}

// Half a second of a soft two-tone chime: 8-bit mono PCM at 8000 Hz.
std::string Chime() {
  // 8000 / 2 gives 4000 samples. At one byte each this is also the size of the data chunk, and
  // being even it needs no padding byte under the RIFF rules.
  const int rate = 8000, samples = rate / 2;
  std::string data;
  for (int i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The decay falls from 1 to about 0.05 at the end of the half second, so the sound fades out
    // instead of stopping with a click.
    const double envelope = std::exp(-6.0 * t);
    const double v = envelope * (0.6 * std::sin(2 * std::numbers::pi * 660 * t) + 0.4 * std::sin(2 * std::numbers::pi * 990 * t));
    // 8-bit WAV samples are unsigned, with silence at 128. The weights 0.6 and 0.4 add up to 1, so
    // v stays within -1 and 1 and the byte between 28 and 228, without clipping.
    data += static_cast<char>(static_cast<uint8_t>(std::lround(128 + 100 * v)));
  }
  std::string wav;
  // WAV numbers are little-endian. Shifting the bytes out one at a time gives that order on every
  // host: 4036, or 0x0FC4, becomes C4 0F 00 00.
  auto u32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) wav += static_cast<char>((v >> (8 * k)) & 0xFF);
  };
  auto u16 = [&](uint16_t v) {
    wav += static_cast<char>(v & 0xFF);
    wav += static_cast<char>(v >> 8);
  };
  wav += "RIFF";
  // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
  // the data chunk's header and then the samples. Here that is 36 + 4000 = 4036.
  u32(static_cast<uint32_t>(36 + data.size()));
  wav += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // This second value is bytes per second. It equals the sample rate because a mono 8-bit frame is
  // one byte, which is also the block size written next; another sample format would change all
  // three fields.
  u32(rate);
  u16(1);
  u16(8);
  wav += "data";
  u32(static_cast<uint32_t>(data.size()));
  return wav + data;
}

// ---- documents --------------------------------------------------------------------------------

// The settings of the run live in a folder of their own, removed afterwards: the sample is
// written without backups whatever the user's settings say.  The run holds a lock on a file
// in it, so a folder whose lock nobody holds was left by a run that was killed; each run
// removes those.
constexpr const char* kSettingsFolderPrefix = "corvina-sample-";
constexpr const char* kOwnerLock = "owner.lock";

// Goes through the temporary folder and tries to take the lock of each folder bearing the prefix.
// The kernel drops a flock when its holder's last descriptor closes, even if the process was
// killed, so getting the lock shows that the owner is gone.
void RemoveAbandonedSettingsFolders(const std::filesystem::path& temp) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
    const std::string name = entry.path().filename().string();
    if (!core::StartsWith(name, kSettingsFolderPrefix) || !entry.is_directory(ec)) continue;
    // O_NOFOLLOW refuses a lock file that is a symbolic link, and opening without O_CREAT means
    // that the test leaves nothing behind in a folder it does not recognise.
    const int fd = ::open((entry.path() / kOwnerLock).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;  // not a folder of this naming
    // LOCK_NB makes the call return at once when a running command holds the lock, instead of
    // waiting for that command to end.
    const bool abandoned = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    if (abandoned) std::filesystem::remove_all(entry.path(), ec);
  }
}

// Owns the temporary folder and its lock for the length of a run. The constructor first clears
// what killed runs left, then makes its own folder; if that fails, path stays empty and lock stays
// -1, and the destructor then does nothing.
struct SettingsFolder {
  std::string path;
  int lock = -1;

  SettingsFolder() {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    RemoveAbandonedSettingsFolders(temp);
    // mkdtemp needs a name ending in six X characters and writes the unique name over them in
    // place, hence the modifiable string; path is set from it once the folder exists.
    std::string pattern = (temp / (std::string(kSettingsFolderPrefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return;
    path = pattern;
    // O_EXCL insists on creating the file anew, and mode 0600 keeps it to the current user.
    lock = ::open(core::JoinPath(path, kOwnerLock).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (lock >= 0) (void)::flock(lock, LOCK_EX);
  }
  ~SettingsFolder() {
    // The folder is deleted while the lock is still held, so another run cannot take it for
    // abandoned halfway through. Linux allows an open file to be unlinked, and closing the
    // descriptor afterwards releases the lock.
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
    if (lock >= 0) ::close(lock);
  }
  // A copy would remove the folder and close the descriptor a second time.
  SettingsFolder(const SettingsFolder&) = delete;
  SettingsFolder& operator=(const SettingsFolder&) = delete;
};

// What the saving steps share: the output folder, and the prompter, status sink and settings that
// a FileContext requires. folder is empty after construction, and RunMakeSample has to set it
// before the first step.
struct Site {
  std::string folder;
  SettingsFolder settingsFolder;
  core::ScriptedPrompter prompter;  // answers nothing: every name is given
  core::NullStatusSink status;
  // The order of the members matters. The settings folder must exist before the store is given a
  // path in it, and settings refers to store. Destruction runs the other way round, so the folder
  // goes after both of them.
  core::SettingsStore store{core::JoinPath(settingsFolder.path, "sample.ini")};
  core::Settings settings{store};

  Site() { (void)settings.SetBackup(false); }
  Site(const Site&) = delete;
  Site& operator=(const Site&) = delete;

  // Builds a fresh context for each save, with the output folder, closed by a slash, in place of
  // the program folder.
  core::Status Save(core::Document& doc, const std::string& name) {
    core::FileContext ctx{prompter, status, settings};
    ctx.programFolder = folder + "/";
    return core::SaveDocument(doc, core::JoinPath(folder, name), ctx);
  }
};

// Adds an area and fills it from the builder, returning the area's number, or 0 if the document
// refused it. Callers need the number for borders and paragraph records.
int AddText(core::Document& doc, core::Rect r, const RichBuilder& text, uint8_t subKind = core::SubFormatted,
            Color back = kPaper) {
  auto n = doc.AddArea(r, core::KindText, subKind);
  if (!n) return 0;
  // The RTF goes in before the links, whose offsets count positions in that same text.
  doc.ModifyArea(*n, [&](core::area& a) {
    a.Payload = text.Rtf();
    a.BackColor = back;
  });
  for (const auto& l : text.Links())
    (void)doc.AddLink(*n, l.start, l.end, l.url, "", "_self", l.prevStyle, l.prevColor);
  return *n;
}

void SetEffect(core::Document& doc, int n, Color border, int code) {
  doc.ModifyArea(n, [&](core::area& a) { a.SetEffects(border, code); }, core::ChangeEffects);
}

// The counterpart of AddText for areas whose payload is a ready-made string, stored as given. Many
// payloads pack several fields between bars, as in "Your name :|name||". Returns the area's
// number, or 0 if it could not be added.
int AddPlain(core::Document& doc, core::Rect r, uint8_t kind, uint8_t subKind, const std::string& payload) {
  auto n = doc.AddArea(r, kind, subKind);
  if (!n) return 0;
  doc.SetAreaPayload(*n, payload);
  return *n;
}

// Gives the three documents one width and one set of colours. It has to run before a page reads
// doc.Page().LinkColor, or the link runs would be built with another colour than the page's own.
void PageLook(core::Document& doc, const std::string& title, int height) {
  doc.SetPageSize(800, height);
  doc.SetBackgroundColor(kSky);
  doc.SetTextColor(RGB(0x20, 0x20, 0x30));
  doc.SetLinkColor(RGB(0x00, 0x33, 0xCC));
  doc.SetVisitedLinkColor(RGB(0x66, 0x00, 0x99));
  doc.SetActiveLinkColor(RGB(0xCC, 0x00, 0x00));
  doc.SetTitle(title);
}

void Meta(core::Document& doc, const std::string& description) {
  core::MetaInfo meta;
  meta.Author = "Lumora Works";
  meta.Keywords = "Corvina, sample, web page";
  meta.RefreshSeconds = "999";
  meta.Description = description;
  doc.SetMeta(meta);
}

// Builds the page in memory, area by area, and writes it with the Save at the end. A failure to
// name the target returns earlier, so no welcome.cvd is written in that case.
core::Status Welcome(Site& site) {
  core::Document doc;
  PageLook(doc, "Welcome to Corvina", 1180);
  Meta(doc, "A tour of what a Corvina page can hold.");
  const Color link = doc.Page().LinkColor;

  RichBuilder heading;
  // The break gets the heading's 36 points; with the default argument it would be a 12 point break
  // after a 36 point line.
  heading.Run("Welcome to Corvina", Font(36, kNavy, text::StyleBold)).EndParagraph(text::AlignCenter, 0, Font(36));
  heading.Run("Every part of this page is an area you can move, size and edit.", Font(13, RGB(0x40, 0x40, 0x60),
                                                                                        text::StyleItalic));
  heading.Finish(text::AlignCenter);
  const int head = AddText(doc, {20, 20, 560, 130}, heading, core::SubFormatted, RGB(0xFF, 0xF4, 0xD0));
  SetEffect(doc, head, kNavy, core::EffectShadow);

  // The box is 200 by 80, the logo's own size, so the picture is not scaled. Its link has the
  // range 0 to 0, as there is no text to mark.
  auto logo = AddPlain(doc, {590, 30, 790, 110}, core::KindImage, 0, "logo.gif|Corvina logo||");
  (void)doc.AddLink(logo, 0, 0, "about.htm", "", "_self", 0, 0);

  RichBuilder intro;
  intro.Run("This sample site was made with Corvina itself. Text areas like this one hold ", Font(12));
  intro.Run("formatted", Font(12, 0, text::StyleBold)).Run(" text in ", Font(12));
  intro.Run("several", Font(12, RGB(0xB0, 0x20, 0x20), text::StyleItalic)).Run(" styles and fonts, ", Font(12));
  intro.Run("Arial", Font(12, 0, 0, "Arial")).Run(" or ", Font(12)).Run("Courier New", Font(12, 0, 0, "Courier New"));
  intro.Run(" among them. Read ", Font(12));
  // The address is that of a web page, about.htm, while this command itself saves the document
  // about.cvd.
  intro.LinkRun("about this sample", Font(12), "about.htm", link);
  intro.Run(", or jump to the ", Font(12));
  intro.LinkRun("form at the bottom", Font(12), "#FORM", link);
  intro.Run(".", Font(12)).Finish();
  const int introArea = AddText(doc, {20, 150, 500, 250}, intro);
  SetEffect(doc, introArea, RGB(0x80, 0x80, 0xA0), core::EffectThinBorder);

  RichBuilder bullets;
  for (const char* item : {"Text, lists and custom HTML", "Images and horizontal rules", "Sound and video",
                           "Form elements and targets"})
    bullets.Run(item, Font(12)).EndParagraph(text::AlignLeft, text::NumberingBullet);
  // The last item uses Finish, because EndParagraph would add a break and leave an empty paragraph
  // after the list.
  bullets.Run("Borders and shadows on any area", Font(12)).Finish(text::AlignLeft, text::NumberingBullet);
  AddText(doc, {20, 270, 330, 400}, bullets, core::SubBulleted);

  RichBuilder steps;
  for (const char* item : {"Choose a tool", "Drag out an area", "Double-click it to edit"})
    steps.Run(item, Font(12)).EndParagraph(text::AlignLeft, core::NumUpperRoman);
  // The paragraphs carry the list's style, as the editor's style choice leaves them, so the
  // canvas counts I, II, III like the page does.
  steps.Run("Generate the page", Font(12)).Finish(text::AlignLeft, core::NumUpperRoman);
  // The number is kept because the paragraph record below must name its area.
  const int stepsArea = AddText(doc, {350, 270, 620, 400}, steps, core::SubNumbered);
  // One record is enough for the list, as its four paragraphs share one style: it runs from the
  // first start, which is 0, to the length of the text.
  const auto& starts = steps.ParagraphStarts();
  (void)doc.AppendParaInfo({static_cast<uint8_t>(stepsArea), starts.front(), steps.Length(), core::NumUpperRoman});

  // The box of 150 by 94 keeps the proportions of the 320 by 200 picture to within a pixel: 150 *
  // 200 / 320 is 93.75.
  auto photo = AddPlain(doc, {620, 150, 770, 244}, core::KindImage, 0, "photo.jpg|A lake below green hills||");
  SetEffect(doc, photo, RGB(0x30, 0x30, 0x30), core::EffectThickBorderShadow);

  AddPlain(doc, {20, 420, 780, 428}, core::KindRule, 0, "");

  auto sound = AddPlain(doc, {20, 450, 220, 490}, core::KindEmbed, 1, "chime.wav|Your browser cannot play the chime.");
  doc.ModifyArea(sound, [](core::area& a) { a.KindFlag2 = 0; });

  AddPlain(doc, {240, 450, 780, 510}, core::KindText, core::SubCustomHTML,
           "<CENTER><FONT FACE=\"Arial\" COLOR=\"#123454\"><B>This area is custom HTML: "
           "Corvina writes it into the page as it stands.</B></FONT></CENTER>");

  // The area is added without a payload and gets its name from the call that follows. That call
  // takes a prompter, but the name is already supplied, and an error ends the page.
  const int target = AddPlain(doc, {20, 530, 40, 545}, core::KindTarget, 0, "");
  if (auto named = doc.SetTargetName(target, "form", site.prompter); !named) return named;

  RichBuilder formTitle;
  formTitle.Run("Tell us what you think", Font(18, kNavy, text::StyleBold)).Finish();
  // The next line reaches this area through AreaCount(), which is its number only as long as no
  // other area is added in between.
  AddText(doc, {50, 530, 500, 570}, formTitle, core::SubFormatted, kSky);
  doc.SetTransparent(doc.AreaCount(), core::KindText, true);

  AddPlain(doc, {50, 590, 400, 614}, core::KindForm, core::FormEntry, "Your name :|name||");
  // This radio button and the next share the field name opinion and differ in value, like and
  // not-yet, so a browser lets the visitor choose one of the two.
  AddPlain(doc, {50, 630, 200, 650}, core::KindForm, core::FormRadio, "I like it|opinion|like||Arial");
  AddPlain(doc, {210, 630, 380, 650}, core::KindForm, core::FormRadio, "Not yet|opinion|not-yet||Arial");
  AddPlain(doc, {50, 670, 300, 690}, core::KindForm, core::FormCheck, "Send me news|news|yes||Arial");
  // The choices are separated by line breaks within the first field; the bar ends the list and the
  // field's name, topic, follows.
  AddPlain(doc, {50, 710, 260, 790}, core::KindForm, core::FormSelect, "Text\r\nImages\r\nForms\r\nProjects|topic|");
  AddPlain(doc, {280, 710, 600, 800}, core::KindForm, core::FormMultiLine, "Comments :|comments||");
  const int send = AddPlain(doc, {50, 820, 150, 845}, core::KindForm, core::FormButton, "Send|send||");
  doc.ModifyArea(send, [](core::area& a) { a.KindFlag1 = 1; });  // submits the form
  AddPlain(doc, {170, 820, 270, 845}, core::KindForm, core::FormButton, "Clear|clear||");
  // AreaCount() is the number of the Clear button just added, so this must stay directly after it.
  doc.ModifyArea(doc.AreaCount(), [](core::area& a) { a.KindFlag2 = 1; });  // resets the form
  doc.SetFormDetails("POST|mailto:feedback@lumoraworks.com|feedback|");

  RichBuilder footer;
  // The product's name and version become part of the text, so the saved page changes with the
  // version.
  footer.Run(std::string("Made in ") + core::kProductName + " " + core::kProductVersion + " - read ", Font(10, RGB(0x50, 0x50, 0x50), text::StyleItalic));
  footer.LinkRun("about this sample", Font(10, RGB(0x50, 0x50, 0x50), text::StyleItalic), "about.htm", link);
  footer.Finish(text::AlignCenter);
  AddText(doc, {20, 1100, 780, 1130}, footer, core::SubFormatted, kSky);
  return site.Save(doc, "welcome.cvd");
}

// Follows the same course as Welcome: look, meta data, areas, then one save, with an early return
// if the target cannot be named.
core::Status About(Site& site) {
  core::Document doc;
  PageLook(doc, "About this sample", 640);
  Meta(doc, "How the Corvina sample site was made.");
  const Color link = doc.Page().LinkColor;
  const int target = AddPlain(doc, {20, 14, 40, 28}, core::KindTarget, 0, "");
  if (auto named = doc.SetTargetName(target, "top", site.prompter); !named) return named;

  RichBuilder title;
  title.Run("About this sample", Font(24, kNavy, text::StyleBold)).Finish();
  const int head = AddText(doc, {60, 30, 600, 80}, title);
  SetEffect(doc, head, kNavy, core::EffectThickBorder);

  RichBuilder body;
  body.Run("The pages, the pictures and the sound of this site were all made by the program's own code, "
           "the way you would make them: areas on a page, saved as Corvina documents.",
           Font(12));
  body.EndParagraph();
  body.Run("Open ", Font(12)).Run("starter.cvt", Font(12, 0, text::StyleBold));
  body.Run(" for a page to start from, or go ", Font(12));
  body.LinkRun("back to the welcome page", Font(12), "welcome.htm", link);
  body.Run(".", Font(12)).Finish();
  AddText(doc, {60, 100, 460, 260}, body);

  // The same picture at twice the size it has on the welcome page, 300 by 188, again in its own
  // proportions.
  auto photo = AddPlain(doc, {480, 100, 780, 288}, core::KindImage, 0, "photo.jpg|A lake below green hills||");
  SetEffect(doc, photo, 0, core::EffectShadow);
  AddPlain(doc, {60, 320, 780, 326}, core::KindRule, 0, "");
  return site.Save(doc, "about.cvd");
}

// Works like the two pages but has no meta data, links or targets, so there is no early return. It
// goes through the same Save, under a .cvt name.
core::Status Starter(Site& site) {
  core::Document doc;
  PageLook(doc, "My new page", 800);
  RichBuilder heading;
  heading.Run("Your heading here", Font(24, kNavy, text::StyleBold)).Finish(text::AlignCenter);
  AddText(doc, {20, 20, 780, 70}, heading, core::SubFormatted, kPaper);
  RichBuilder body;
  body.Run("Double-click this area to write your text.", Font(12)).Finish();
  AddText(doc, {20, 90, 500, 300}, body);
  AddPlain(doc, {520, 90, 780, 190}, core::KindImage, 0, "logo.gif|Your picture||");
  return site.Save(doc, "starter.cvt");
}

// Takes a Result so that an encoder's error becomes the error of the step and nothing is written.
// Chime cannot fail and returns a plain string, which converts to a successful result.
core::Status WriteBytes(const std::string& folder, const char* name, const core::Result<std::string>& bytes) {
  if (!bytes) return bytes.error();
  return core::WriteFileAtomic(core::JoinPath(folder, name), *bytes);
}

// The sample as a project.  Its folder line is left empty: the project file's own folder is the
// project folder, so the sample works wherever it is copied.
core::Status SampleProject(const Site& site) {
  project::ProjectFile file;
  file.Header.Name = "Sample Site";
  file.Header.Folder = "";
  // Lists the two pages; the template is written to the folder but is not a member.
  file.Members = {{"welcome.cvd", "OK"}, {"about.cvd", "OK"}};
  return project::WriteProjectFile(core::JoinPath(site.folder, kSampleProjectFile), file);
}

// Returns 2 for wrong usage, 1 when a step fails and 0 on success.
int RunMakeSample(const std::vector<std::string>& arguments) {
  const std::vector<std::string> args = Operands(arguments);
  if (args.size() != 1) {
    PrintError("make-sample", "usage: corvina make-sample DIR");
    return 2;
  }
  // Made after the argument check, so a usage error creates no temporary folder. Its destructor
  // removes that folder on both ways out below.
  Site site;
  site.folder = core::LocalAbsolutePath(args[0], core::CurrentFolder());
  // The folder has to be created first, since the other steps write into it. The lambdas hold
  // references to site and do their work when called, so a picture is not drawn until its turn
  // comes.
  const std::vector<std::function<core::Status()>> steps = {
      [&] { return core::CreateDirectories(site.folder); },
      [&] { return WriteBytes(site.folder, "logo.gif", images::EncodeGif(Logo(), {false, {}})); },
      [&] { return WriteBytes(site.folder, "photo.jpg", images::EncodeJpeg(Photo(), {85, false, 0})); },
      [&] { return WriteBytes(site.folder, "chime.wav", Chime()); },
      [&] { return Welcome(site); },
      [&] { return About(site); },
      [&] { return Starter(site); },
      [&] { return SampleProject(site); },
  };
  // Stops at the first failure and prints its message. Files written by earlier steps stay in
  // place.
  for (const auto& step : steps)
    if (auto done = step(); !done) {
      PrintError("make-sample", done.error().Message());
      return 1;
    }
  std::printf("%s: welcome.cvd about.cvd starter.cvt logo.gif photo.jpg chime.wav, %s\n", site.folder.c_str(), kSampleProjectFile);
  return 0;
}

// Initialising this variable registers the command before main looks it up. The final false says
// that no GUI is needed, so main runs it directly.
const bool registered = RegisterCommand(
    {"make-sample", "DIR", "write the sample site (documents, template, pictures) into DIR", &RunMakeSample, false});

}  // namespace
}  // namespace corvina::app
