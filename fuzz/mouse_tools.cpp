// The mouse tools of the design canvas over any page and any sequence of presses, moves,
// releases, clicks, double-clicks and tool changes: nothing may crash, the tables keep their
// capacities, and every area the tools place lies inside the page margins and meets no other
// area, whatever the grid, the pictures, the answers or the fixed heights do.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "design/CanvasRules.h"
#include "design/DesignState.h"
#include "core/Document.h"
#include "design/MouseTools.h"
#include "core/ScriptedPrompter.h"
#include "core/Settings.h"
#include "core/SettingsStore.h"
#include "core/TextMeasurer.h"

using namespace corvina::core;
using namespace corvina::design;

namespace {

// A forward-only cursor over the fuzzer's buffer, which it does not own. Reading past the end
// gives 0, so a short input still completes the page and its last step.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool Empty() const { return m_pos >= m_size; }
  uint8_t U8() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  int32_t U16() { return U8() | (U8() << 8); }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

// Answers depend only on the area number, so a run replays exactly. Being asked about a number
// that is no area aborts.
class FuzzHost final : public CanvasHost {
 public:
  explicit FuzzHost(DesignState& surface) : m_surface(surface), m_doc(surface.Doc()) {}
  GridState Grid() const override { return grid; }
  int32_t CanvasWidth() const override { return width; }
  int32_t CanvasHeight() const override { return height; }
  void SetCanvasHeight(int32_t h) override {
    if (h > kMaxCanvasExtent) std::abort();
    height = h;
  }
  void SetCanvasWidth(int32_t w) override {
    if (w > kMaxCanvasExtent) std::abort();
    width = w;
  }
  std::optional<std::pair<int32_t, int32_t>> PictureSize(int n) const override {
    if (n < 1 || n > m_doc.AreaCount()) std::abort();
    // Every third number has no size even when it is a picture. Otherwise area 4 gives 1 + 28 %
    // 300 = 29 by 1 + 52 % 200 = 53, and neither side is ever 0.
    if (m_doc.Area(n).Kind != KindImage || n % 3 == 0) return std::nullopt;
    return std::make_pair(1 + n * 7 % 300, 1 + n * 13 % 200);
  }
  std::optional<std::string> ControlText(int n) const override {
    if (n < 1 || n > m_doc.AreaCount()) std::abort();
    return n % 2 ? std::optional<std::string>("typed|text") : std::nullopt;
  }
  bool OffersThumbnail(int n, const Rect&) const override { return n % 2 == 0; }
  std::optional<std::string> AskFormDetails(std::string_view) override { return std::string(300, 'u'); }
  // Changes the tool on the same surface the tools work on, possibly while one of their calls is
  // still running.
  void PressSelectTool() override { m_surface.ChooseTool(0, 0); }

  GridState grid{false, 10};
  int32_t width = 1024;
  int32_t height = 600;

 private:
  DesignState& m_surface;
  Document& m_doc;
};

// The page: up to 40 areas of any kind and geometry, margins and overlaps included.
void BuildPage(Document& doc, Bytes& in) {
  const int count = in.U8() % 41;
  for (int i = 0; i < count; ++i) {
    area a;
    a.Kind = static_cast<uint8_t>(1 + in.U8() % 6);
    a.SubKind = static_cast<uint8_t>(in.U8() % 7);
    a.Left = in.U8() * 4;
    a.Top = in.U8() * 4;
    // The width runs from -20 to 490, so a byte below 10 puts the right edge left of the left one;
    // heights do the same.
    a.Right = a.Left + in.U8() * 2 - 20;
    a.Bottom = a.Top + in.U8() * 2 - 20;
    a.KindFlag1 = in.U8() & 1;
    a.KindFlag2 = in.U8() & 1;
    a.Payload = std::string(in.U8() % 40, 'x') + "\r\n" + std::string(in.U8() % 4, 'y') + "|id|v|";
    a.EditLock = in.U8() % 5 == 0 ? kReal48MinusOne : kReal48One;
    a.SetEffects(0, 1 + in.U8() % 6);
    (void)doc.AppendArea(a);
  }
}

// Only the left and top margins are tested; the right and bottom edges have no limit here.
bool Placed(const Document& doc, int n) {
  const Rect r = doc.Area(n).Bounds();
  return r.Left >= kMarginLeft && r.Top >= kMarginTop && AreaAt(doc, r, n) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  Document doc;
  BuildPage(doc, in);
  // Built areas may overlap or lie in the margins, so the placement check starts after them. The
  // count comes from the document because the result of each append is ignored.
  const int built = doc.AreaCount();
  SettingsStore store("/nonexistent/corvina-fuzz.ini");
  Settings settings(store);
  ScriptedPrompter prompter;
  prompter.defaultYesNo = Answer::Yes;
  FixedWidthMeasurer measurer(7);
  // Declaration order matters: the surface refers to the document, the host to the surface and the
  // tools to both, and destruction runs in reverse.
  DesignState surface(doc);
  FuzzHost host(surface);
  MouseTools tools(surface, settings, prompter, measurer, host);

  // A step takes five bytes: the operation, then two for each coordinate. A lone last byte still
  // makes a step, at (-100, -100).
  while (!in.Empty()) {
    const uint8_t op = in.U8();
    // Each coordinate lies in -100 to 1299, so points fall on both sides of the initial 1024 by
    // 600 canvas.
    const Point p{in.U16() % 1400 - 100, in.U16() % 1400 - 100};
    const KeyState keys{(op & 0x10) != 0, (op & 0x20) != 0};
    // The remainder and the flag bits share one byte: 4 and 64 both release the left button, but
    // 64 also has bit 0x40 set and passes 1.
    switch (op % 12) {
      case 0: tools.Press(MouseButton::Left, p, keys); break;
      case 1: tools.Press(MouseButton::Right, p, keys, op & 0x40 ? 1 : 0); break;
      case 2: tools.Move(p, true, keys); break;
      case 3: tools.Move(p, false, keys); break;
      case 4: tools.Release(MouseButton::Left, p, keys, op & 0x40 ? 1 : 0); break;
      case 5: tools.Release(MouseButton::Right, p, keys); break;
      case 6: tools.Click(); break;
      case 7: tools.DoubleClick(); break;
      // The remainder keeps the sign of a negative coordinate, so -100 % 7 = -2 becomes 0 before
      // the cast; both arguments stay within 0 to 6.
      case 8: surface.ChooseTool(static_cast<uint8_t>(p.X % 7 < 0 ? 0 : p.X % 7), static_cast<uint8_t>(p.Y % 7 < 0 ? 0 : p.Y % 7)); break;
      // The second grid value ranges from -24 to 24, zero included.
      case 9: host.grid = {(op & 0x40) != 0, p.X % 25}; break;
      case 10: tools.SetSuspended((op & 0x40) != 0); break;
      // Remainder 11 lands here, with numbers from -49 to 49 that may name no area.
      default: tools.EditArea(p.X % 50, (op & 0x40) != 0); break;
    }
    // Checked after each step, so an abort points at the operation that broke the limit.
    if (doc.AreaCount() > MaxAreas || doc.LinkCount() > MaxLinks || doc.ParaInfoCount() > MaxParaInfo) std::abort();
    if (surface.CurrentArea() > doc.AreaCount() || surface.EditingArea() > doc.AreaCount()) std::abort();
    for (int n = built + 1; n <= doc.AreaCount(); ++n)
      if (!Placed(doc, n)) std::abort();
  }
  return 0;
}
