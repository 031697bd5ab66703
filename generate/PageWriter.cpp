/*
 * Turns a document into one HTML page of nested tables and saves it. GeneratePage drives the run:
 * it analyses the text areas, builds a grid from a copy of the area table, has the page built in
 * memory and writes the file last. WritePageHTML lets the text emitter prepare its cells, then
 * hands over to a PageWriter, which walks the grid and appends to a single string. The marks for
 * areas already written and for the opened form live in that writer, so each page needs a new one.
 */
#include "generate/PageWriter.h"

#include <algorithm>
#include <vector>

#include "core/Document.h"
#include "core/FileIO.h"
#include "core/Paths.h"
#include "core/StatusSink.h"
#include "core/Strings.h"
#include "generate/BrowserFit.h"
#include "generate/ObjectEmitters.h"
#include "generate/PageEnvelope.h"
#include "generate/PageOptions.h"
#include "generate/TextAreaEmitter.h"
#include "images/Effects.h"

namespace corvina::generate {

namespace {

std::string Num(int64_t v) { return std::to_string(v); }

bool IsRadioOrCheck(const core::area& a) {
  return a.Kind == core::KindForm && (a.SubKind == core::FormRadio || a.SubKind == core::FormCheck);
}

class PageWriter {
 public:
  PageWriter(const core::Document& doc, const LayoutGrid& grid, const PageOptions& options, TextAreaEmitter* emitter)
      : m_doc(doc),
        m_grid(grid),
        m_o(options),
        m_emitter(emitter),
        m_context{grid.Areas, doc, options},
        m_emitted(grid.Areas.size() + 1, false) {}

  // Call it once per object: the result is moved out of m_out, and m_emitted and m_formOpened keep
  // their marks.
  std::string Write() {
    m_out.reserve(4096 + static_cast<size_t>(m_grid.RowCount) * static_cast<size_t>(m_grid.MaxColumns) * 48);
    WriteHead(m_out, m_doc, m_o);
    WriteBodyOpen(m_out, m_doc, m_o);
    // A page whose top edge is at the browser's margin has no room for the top spacer row.
    const int first = m_grid.Cut.size() > 1 && m_grid.Cut[1] == 14 ? 2 : 1;
    for (int row = first; row <= m_grid.RowCount; ++row) WriteRow(row);
    m_out += "</TABLE>" + m_o.LineBreak;
    WriteBodyClose(m_out, m_o);
    return std::move(m_out);
  }

 private:
  // Widths relative to the page in the expanding layout, plain pixels otherwise.
  std::string Width(int64_t v, int64_t base) const { return m_grid.PercentMode ? PercentText(v, base) : Num(v); }
  // A band cell's width: with the option on, the expanding layout gives it its exact share of
  // the page (whole percents would not add up to the columns).
  std::string CellWidth(int64_t v) const {
    // Band 1's table width is the base for the cells of every band, so equal pixel widths get
    // equal shares wherever they stand on the page.
    if (m_o.BrowserFit && m_grid.PercentMode) return PageShare(v, BandTableWidth(m_grid, 1, true));
    return Width(v, m_grid.MaxRight);
  }
  // Inside an area's cell: with the option on, the border and shadow boxes keep the area's
  // size in pixels, as its content does.
  std::string BoxWidth(int64_t v, int64_t base) const { return m_o.BrowserFit ? Num(v) : Width(v, base); }

  void WriteRow(int row) {
    // A band is one table: its first row opens it and its last row closes it.
    if (m_grid.IsFirstRowOfBand(row)) {
      const int band = m_grid.RowBand[static_cast<size_t>(row)];
      const int64_t width = BandTableWidth(m_grid, band, m_o.BrowserFit);
      m_out += m_o.LineBreak + "<TABLE cellpadding=0 cellspacing=0 border=0 width=" +
               (m_grid.PercentMode ? std::string("100%") : Num(width)) + ">\r\n";
      if (m_o.BrowserFit) WriteColumnGroup(band);
    }
    m_out += m_o.IndentUnit + "<TR valign=top align=left>" + m_o.LineBreak;
    for (int column = 1; column <= m_grid.MaxColumns; ++column) {
      const GridCell& cell = m_grid.Cell(row, column);
      // An owner of -1 ends the row: the columns after it are not looked at.
      if (cell.Owner == -1) break;
      // An area can own several grid cells, but only the first one that qualifies is written; its
      // colspan and rowspan cover the rest. Owner 0 marks a spacer, which is never held back by
      // m_emitted.
      const bool written = (cell.Width > 0 || KeepsEmptyColumn(cell, m_o.BrowserFit)) && cell.Height > 0 &&
                           cell.ColSpan > 0 && cell.RowSpan > 0 &&
                           (cell.Owner == 0 || !m_emitted[static_cast<size_t>(cell.Owner)]);
      if (written) WriteCell(cell);
    }
    m_out += m_o.IndentUnit + "</TR>" + m_o.LineBreak;
    // The table of the page's last row is left open here because Write closes it before the
    // footer.
    if (m_grid.IsLastRowOfBand(row) && row < m_grid.RowCount) m_out += "</TABLE>";
  }

  void WriteColumnGroup(int band) { m_out += m_o.IndentUnit + ColumnGroup(m_grid, band) + m_o.LineBreak; }

  void WriteCell(const GridCell& cell) {
    // Owner counts from 1 while Areas counts from 0, so owner 3 is Areas[2]. The areas are the
    // grid's own copies, not the document's.
    const core::area* a = cell.Owner > 0 ? &m_grid.Areas[static_cast<size_t>(cell.Owner - 1)] : nullptr;
    m_out += m_o.IndentUnit + m_o.IndentUnit + "<TD";
    if (m_grid.PercentMode && !(a && a->Kind == core::KindText)) m_out += " align=center";
    if (cell.ColSpan > 1) m_out += " colspan=" + Num(cell.ColSpan);
    if (cell.RowSpan > 1) m_out += " rowspan=" + Num(cell.RowSpan);
    if (!a) {
      m_out += " width=" + CellWidth(cell.Width) + " height=" + Num(cell.Height) + "></TD>" + m_o.LineBreak;
      return;
    }
    // An area's cell takes its size from the area; cell.Width and cell.Height are printed for
    // spacers only.
    m_out += " width=" + CellWidth(AreaCellWidth(*a, m_o.BrowserFit)) +
             " height=" + Num(AreaCellHeight(*a, m_o.BrowserFit));
    // With an effect the background colour goes on the box cells in WriteEffectBoxes instead of on
    // this cell.
    const bool plainBox = a->EffectCodeValue() == core::EffectNone;
    if (plainBox && (a->Kind == core::KindText || IsRadioOrCheck(*a)) && !a->KindFlag1)
      m_out += " bgcolor=\"#" + ColorHex(a->BackColor) + "\"";
    if (IsRadioOrCheck(*a)) m_out += " valign=center";
    m_out += ">";
    // A wrapper that is not empty has to open exactly one SPAN, since a single closing tag is
    // added after the content below.
    const std::string wrapper = ContentWrapper(*a, m_o.BrowserFit);
    // In the expanding layout a border or shadow box stays around its content, in the middle
    // of the cell like a picture, or at its left for text.
    const bool centredBox = m_o.BrowserFit && m_grid.PercentMode && a->EffectCodeValue() != core::EffectNone;
    if (centredBox)
      m_out += "<DIV style=\"width:" + Num(AreaCellWidth(*a, true)) + "px" +
               (a->Kind == core::KindText ? "" : ";margin:0 auto") + "\">";
    // Content must run only once for each area: for the first form element it also opens the
    // page's FORM, and a second call would return the element without it.
    WriteEffectBoxes(*a, wrapper.empty() ? Content(*a) : wrapper + Content(*a) + "</SPAN>");
    if (centredBox) m_out += "</DIV>";
    m_out += "</TD>" + m_o.LineBreak;
    m_emitted[static_cast<size_t>(cell.Owner)] = true;
  }


  // Border and shadow are nested tables around the content: shadow outside, border inside.
  void WriteEffectBoxes(const core::area& a, const std::string& content) {
    // Codes 2 and 5 give a border, 3 a shadow, 4 and 6 both; other codes write the bare content. t
    // is what the border adds to each dimension, and p is the width the shadow goes round. For w =
    // 100, code 4 gives t = 2 and p = 102, so a border table of 102 inside a shadow table of 120;
    // code 6 gives 4 and 104, so 104 inside 122.
    const int code = a.EffectCodeValue();
    const bool shadow = code == 3 || code == 4 || code == 6;
    const bool border = code == 2 || code == 4 || code == 5 || code == 6;
    const bool image = a.Kind == core::KindImage;
    const int64_t t = code == 2 || code == 4 ? 2 : 4;
    const bool fit = m_o.BrowserFit;
    const int64_t w = AreaCellWidth(a, fit);
    const int64_t h = AreaCellHeight(a, fit);
    const int64_t p = w + (code > 3 ? 2 : 0) + (code > 4 ? 2 : 0);
    if (!shadow && !border) {
      m_out += content;
      return;
    }
    const std::string v = IsRadioOrCheck(a) ? " valign=center" : " valign=top";
    const std::string back = ColorHex(a.BackColor);
    const std::string s = ColorHex(images::ShadowColor(
        m_doc.Page().BackgroundColor, !m_o.Shadows.NoAutoShadows, m_o.Shadows.ShadowColor,
        m_o.Shadows.NoInvert ? images::DarkShadows::Wrap : images::DarkShadows::Invert));

    // This style belongs on the outermost table only: the shadow's when there is one, otherwise
    // the border's.
    const std::string outerStyle = EffectBoxStyle(code, h, fit);
    if (shadow)
      m_out += "<TABLE" + outerStyle + " cellpadding=0 cellspacing=0 border=0 width=" + (image ? Num(p + 18) : BoxWidth(p + 18, p)) +
               " height=" + Num(h) + "><TR><TD align=left height=" + Num(h) + " colspan=2 rowspan=2 bgcolor=\"#" +
               back + "\"" + v + ">";
    // The border is no line but the outer cell's colour showing round a smaller centred table:
    // with t = 2, one pixel on each side.
    if (border)
      m_out += "<TABLE" + (shadow ? std::string() : outerStyle) + " cellpadding=0 cellspacing=0 border=0 width=" +
               BoxWidth(t + w, t + w) + " height=" + Num(t + h) +
               "><TR align=center valign=center><TD bgcolor=\"" + ColorHex(a.BorderColor()) + "\">" +
               "<TABLE border=0 cellpadding=0 cellspacing=0 width=" + BoxWidth(w, t + w) + " height=" + Num(h) + "><TR>" +
               "<TD align=left bgcolor=\"#" + back + "\"" + v + ">";
    m_out += content;
    // The border's two tables lie inside the shadow's content cell, so they must be closed before
    // the shadow's remaining cells are written.
    if (border) m_out += "</TD></TR></TABLE></TD></TR></TABLE>";
    if (!shadow) return;
    // Text in the shadow's filler cells would make them taller than the shadow.
    const std::string nbsp = fit ? "" : "&nbsp;";
    // The content cell spans two rows and two columns. What follows is the third column, an
    // uncoloured gap at the top and the right-hand shadow under it, then a third row with an
    // uncoloured corner and the bottom shadow.
    m_out += "</TD><TD height=8 width=18>" + std::string(fit ? "" : "&nbsp") + "</TD></TR><TR><TD width=18 height=" +
             Num(h - 20) + " bgcolor=\"#" + s + "\">" + nbsp + "</TD></TR>";
    // Images keep pixel widths even in the expanding layout; for other kinds BoxWidth may turn
    // these into percentages.
    const std::string side = image ? Num(18) : BoxWidth(18, w);
    const std::string bottom = image ? Num(p - 36) : BoxWidth(p - 36, w);
    m_out += "<TR><TD height=8 width=" + side + ">" + nbsp + "</TD><TD width=" + bottom + " height=8 bgcolor=\"#" + s +
             "\">" + nbsp + "</TD><TD bgcolor=\"#" + s + "\" height=8 width=" + side + ">" + nbsp + "</TD></TR></TABLE>";
  }

  // The emitters receive the area's rectangle rather than the area itself, so what they write
  // depends on finding the object by its position.
  std::string Content(const core::area& a) {
    std::string html;
    const core::Rect rect = a.Bounds();
    switch (a.Kind) {
      case core::KindText: TextContent(rect, html); break;
      case core::KindImage: EmitImage(m_context, rect, html); break;
      case core::KindRule: EmitRule(m_context, rect, html); break;
      case core::KindEmbed: EmitEmbed(m_context, rect, html); break;
      case core::KindForm:
        // The element is built in a string of its own and then appended, so whatever the emitter
        // does to its output cannot disturb the opening tag.
        html = FormOpening();
        {
          std::string element;
          EmitFormElement(m_context, rect, element);
          html += element;
        }
        break;
      case core::KindTarget: EmitTarget(m_context, rect, html); break;
      default:
        // Widening to 64 bits before the subtraction keeps extreme coordinates from overflowing.
        html = "<IMG SRC=\"file:///d:/error.gif\" width=" + Num(int64_t{a.Right} - a.Left) +
               " Height=" + Num(int64_t{a.Bottom} - a.Top) + " ALT=\"" + AttributeText(a.Payload) + "\">";
        break;
    }
    return html;
  }

  void TextContent(const core::Rect& rect, std::string& html) {
    if (!m_emitter) {
      // Without the rich-text library only custom HTML has content of its own.
      for (const auto& t : m_grid.Areas)
        if (t.Kind == core::KindText && OverlapsInterior(t, rect)) html = t.IsCustomHTML() ? t.Payload : std::string();
      return;
    }
    try {
      m_emitter->EmitText(m_doc, rect, m_o, html);
    } catch (...) {
      // A fault in one text area costs that cell only: it keeps what was produced.
    }
  }

  // The one FORM element of the page opens before its first form element and is never
  // closed, so it encloses every later cell.
  std::string FormOpening() {
    if (m_formOpened) return {};
    m_formOpened = true;
    // Fields 1 to 3 are the form's method, action and name. Field 4 holds further attributes,
    // written outside any quotes after Sanitise, and adds nothing when empty.
    const std::string& details = m_doc.FormDetails();
    std::string out = m_o.LineBreak + "<FORM method=" + core::BarField(details, 1) + " action=\"" +
                      AttributeText(RewritePath(core::BarField(details, 2), m_o.Paths)) + "\" " + " name=\"" +
                      AttributeText(core::BarField(details, 3)) + "\"";
    if (const std::string script = core::BarField(details, 4); !script.empty())
      out += " " + core::Trim(Sanitise(script));
    return out + ">" + m_o.LineBreak;
  }

  // The document, grid and options are held by reference and must outlive the writer;
  // WritePageHTML uses it as a temporary within one expression.
  const core::Document& m_doc;
  const LayoutGrid& m_grid;
  const PageOptions& m_o;
  TextAreaEmitter* m_emitter;
  EmitContext m_context;
  // Indexed by a cell's Owner, which counts from 1, hence the extra element; the one for owner 0
  // stays false.
  std::vector<bool> m_emitted;
  bool m_formOpened = false;
  std::string m_out;
};

}  // namespace

AreaTable WorkingAreas(const core::Document& doc) {
  AreaTable areas;
  areas.reserve(static_cast<size_t>(doc.AreaCount()) + 8);
  for (int n = 1; n <= doc.AreaCount(); ++n) areas.push_back(doc.Area(n));
  return areas;
}

// Ties go to the even neighbour: 5/2 gives 2, 7/2 gives 4. For -5/2 the division yields -2
// remainder -1, which is adjusted to -3 remainder 1; that is a tie on an odd quotient, so the
// result is -2.
int64_t RoundHalfEven(int64_t num, int64_t den) {
  int64_t q = num / den;
  int64_t r = num % den;
  if (r < 0) {  // floor division, so the remainder is never negative
    --q;
    r += den;
  }
  if (2 * r > den || (2 * r == den && (q & 1))) ++q;
  return q;
}

std::string PercentText(int64_t v, int64_t t) {
  // A base of zero or less gives "1%" instead of a division by zero. Small shares are raised too:
  // 1 of 800 rounds to 0 and comes out as "1%".
  const int64_t pct = t > 0 ? RoundHalfEven(v * 100, t) : 1;
  return std::to_string(std::max<int64_t>(1, pct)) + "%";
}

std::string HtmlFileNameFor(std::string_view documentFileName) { return core::GeneratedPageName(documentFileName); }

LayoutInput LayoutInputFor(const core::Document& doc, const PageOptions& options) {
  LayoutInput in;
  in.DisableLevel2 = doc.DisableLevel2();
  in.ErrorControl = doc.ErrorControl();
  in.Layout = options.Layout;
  in.PageBackground = doc.Page().BackgroundColor;
  return in;
}

std::string WritePageHTML(const core::Document& doc, const LayoutGrid& grid, const PageOptions& options,
                          TextAreaEmitter* textEmitter) {
  if (!textEmitter) return PageWriter(doc, grid, options, textEmitter).Write();
  // These rectangles come from the same grid areas that Content later passes to EmitText.
  // TextEmitter finds a prepared cell by comparing rectangles and the addresses of doc and
  // options, so both calls need the same objects.
  std::vector<core::Rect> textCells;
  for (const core::area& a : grid.Areas)
    if (a.Kind == core::KindText) textCells.push_back(a.Bounds());
  textEmitter->EmitAhead(doc, textCells, options);
  // What was laid out ahead holds for this page only, however the writing ends.
  struct DropAhead {
    TextAreaEmitter& emitter;
    const core::Document& doc;
    const PageOptions& options;
    // Runs after the page string is built, or while an exception unwinds. As this is a destructor,
    // an emitter must not throw when given an empty list.
    ~DropAhead() { emitter.EmitAhead(doc, {}, options); }
  } drop{*textEmitter, doc, options};
  return PageWriter(doc, grid, options, textEmitter).Write();
}

void AnalyseTextAreas(core::Document& doc, TextAreaEmitter* textEmitter, core::StatusSink& status,
                      GenerationState& state) {
  state.Analysing = true;
  // This has to precede the TextLength calls, which can then take their lengths from the work done
  // ahead.
  if (textEmitter) textEmitter->AnalyseAhead(doc);
  status.SetStatus(" Analysing...");
  status.SetProgress(0);
  // The lengths are taken before any area is analysed, so the total and the running sum agree.
  std::vector<int64_t> lengths(static_cast<size_t>(doc.AreaCount()) + 1, 0);
  // Starting at 1 avoids dividing by zero when all texts are empty. Lengths 300 and 100 make 401,
  // reported as 75% and then 100%; a lone text of 10 characters ends at 91%.
  int64_t total = 1;
  for (int n = 1; n <= doc.AreaCount(); ++n) {
    if (!doc.Area(n).IsText()) continue;
    const int length = textEmitter ? textEmitter->TextLength(doc, n) : StoredTextLength(doc, n);
    lengths[static_cast<size_t>(n)] = std::max(0, length);
    total += lengths[static_cast<size_t>(n)];
  }
  int64_t done = 0;
  for (int n = 1; n <= doc.AreaCount(); ++n) {
    if (!doc.Area(n).IsText()) continue;
    if (textEmitter) textEmitter->Analyse(doc, n);
    done += lengths[static_cast<size_t>(n)];
    const int64_t percent = RoundHalfEven(done * 100, total);
    status.SetStatus(" Analysing..." + Num(percent) + "%   ");
    status.SetProgress(static_cast<int>(percent));
  }
  state.Analysing = false;
}

core::Result<std::string> GeneratePage(core::Document& doc, const PageOptions& options, TextAreaEmitter* textEmitter,
                                       core::StatusSink& status, GenerationState& state) {
  const std::string htmlFile = HtmlFileNameFor(doc.DocumentFileName());
  // Refused before state is touched, so the result of the previous run still stands.
  if (htmlFile.empty())
    return core::MakeError(core::ErrorCode::InvalidArgument, "", "The document has no name yet; save it first.");
  state.HTMLFileName = htmlFile;
  // Cleared before any work starts, so a run that fails or throws cannot leave an old page marked
  // as ready.
  state.HTMLReady = false;
  // Analysis comes first because it brings up to date the character format tables from which the
  // text emitter lays out its lines.
  AnalyseTextAreas(doc, textEmitter, status, state);
  status.SetStatus(" Generating HTML...");
  const LayoutGrid grid = BuildLayoutGrid(WorkingAreas(doc), LayoutInputFor(doc, options));
  const std::string html = WritePageHTML(doc, grid, options, textEmitter);
  const core::Status written = core::WriteFileAtomic(htmlFile, html);
  // Hidden before the outcome is tested, so a failed write does not leave the bar showing.
  status.HideProgress();
  // On this path HTMLReady stays false, although HTMLFileName already names the page.
  if (!written) return written.error();
  status.SetStatus(" Done.");
  state.HTMLReady = true;
  return htmlFile;
}

}  // namespace corvina::generate
