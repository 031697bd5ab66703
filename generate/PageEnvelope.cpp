/*
 * Appends the markup that surrounds a page's content to one output string, in three steps: the
 * head, the opening of the body and its close. The text appears in call order, so the steps must
 * run in that sequence, with the content appended between the last two. Opening and closing each
 * look up the placement wrapper from the layout option, so both need the same options for the tags
 * to pair.
 */
#include "generate/PageEnvelope.h"

#include "core/Document.h"
#include "core/Product.h"
#include "core/Strings.h"
#include "generate/BrowserFit.h"
#include "generate/ObjectEmitters.h"
#include "generate/PageOptions.h"

namespace corvina::generate {

namespace {

using core::BarField;

void MetaLine(std::string& out, const PageOptions& o, const std::string& attributes) {
  out += o.IndentUnit + "<META " + attributes + ">" + o.LineBreak;
}

// Lines "name=value"; each line (CR LF ended) gives one META line, an empty line one with
// empty name and content.
void WriteOtherLines(std::string& out, const PageOptions& o, std::string text) {
  // The added ending makes the search below succeed on every pass: each erase removes one whole
  // line, so what remains is empty or still ends in CR LF.
  if (!core::EndsWith(text, "\r\n")) text += "\r\n";
  while (!text.empty()) {
    const size_t end = text.find("\r\n");
    const std::string line = text.substr(0, end);
    // Only the first equals sign splits: a=b=c gives name a and content b=c. Without one, the
    // whole line becomes the name.
    const size_t eq = line.find('=');
    const std::string name = line.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
    MetaLine(out, o, "NAME=\"" + AttributeText(name) + "\" CONTENT=\"" + AttributeText(value) + "\"");
    text.erase(0, end + 2);
  }
}

void WriteMeta(std::string& out, const core::Document& doc, const PageOptions& o) {
  const std::string& meta = doc.PageRecord().Payload;
  if (!o.Footer.AuthorName.empty())
    MetaLine(out, o, "NAME=\"AUTHOR\" CONTENT=\"" + AttributeText(o.Footer.AuthorName) + "\"");
  // The product name is added only to keywords the record already has; without them there is no
  // KEYWORDS line.
  if (const std::string keywords = BarField(meta, 2); !keywords.empty())
    MetaLine(out, o, "HTTP-EQUIV=\"KEYWORDS\" CONTENT=\"" + AttributeText(keywords) + ", " + core::kProductName + "\"");
  if (const std::string other = BarField(meta, 3); !other.empty()) WriteOtherLines(out, o, other);
  // The first three characters are the time and the rest is the address: 010next.html becomes 010;
  // URL=next.html. A blank address leaves the time alone.
  const std::string refresh = BarField(meta, 4);
  if (!refresh.empty() && refresh.substr(0, 3) != "999") {
    const std::string url = refresh.size() > 3 ? refresh.substr(3) : std::string();
    std::string content = refresh.substr(0, 3);
    if (!core::Trim(url).empty()) content += "; URL=" + url;
    MetaLine(out, o, "HTTP-EQUIV=\"REFRESH\" CONTENT=\"" + AttributeText(content) + "\"");
  }
  if (const std::string description = BarField(meta, 5); !description.empty())
    MetaLine(out, o, "HTTP-EQUIV=\"DESCRIPTION\" CONTENT=\"" + AttributeText(description) + "\"");
}

// Any one switch gives a non-empty result, even when the name or address itself is empty, so
// WriteBodyClose can take an empty result to mean that the footer is off.
std::string Footer(const FooterOptions& f) {
  std::string text;
  if (f.InsName) text += "Author : " + f.AuthorName + " ";
  if (f.UseMailto) text += "<A href=\"mailto://" + AttributeText(f.MailTo) + "\">";
  if (f.InsMail) text += "(" + f.MailTo + ")";
  if (f.UseMailto) text += "</A>";
  return text;
}

}  // namespace

PlacementWrapper WrapperFor(int layout) {
  switch (layout) {
    case 1: return {"<DIV ALIGN=LEFT>", "</DIV>"};
    case 2: return {"<CENTER>", "</CENTER>"};
    case 3: return {"<DIV ALIGN=RIGHT>", "</DIV>"};
    case 4: return {"<CENTER>", "</CENTER>"};
    // Empty strings rather than null pointers, because WriteBodyOpen dereferences Open to test for
    // a tag and WriteBodyClose appends Close directly.
    default: return {"", ""};
  }
}

void WriteHead(std::string& out, const core::Document& doc, const PageOptions& o) {
  out += "<HTML>" + o.LineBreak + "<HEAD>" + o.LineBreak;
  if (o.BrowserFit) out += FitCharsetLine(o);
  out += o.IndentUnit + "<TITLE>" + doc.Page().Title + "</TITLE>" + o.LineBreak;
  MetaLine(out, o,
           std::string("NAME=\"GENERATOR\" CONTENT=\"Lumora Works's ") + core::kProductName + " " +
               core::kProductVersion + "\"");
  // The payload is split into meta fields only when Kind marks the record as carrying them.
  if (doc.PageRecord().Kind == core::KindPageRecord) WriteMeta(out, doc, o);
  if (o.BrowserFit) out += FitStyleSheet(o);
  out += "</HEAD>" + o.LineBreak;
}

void WriteBodyOpen(std::string& out, const core::Document& doc, const PageOptions& o) {
  const core::PageProperties& page = doc.Page();
  out += "<BODY BGCOLOR=\"#" + ColorHex(page.BackgroundColor) + "\" LINK=\"#" + ColorHex(page.LinkColor) + "\"" +
         " VLINK=\"#" + ColorHex(page.VisitedLinkColor) + "\"" + " ALINK=\"#" + ColorHex(page.ActiveLinkColor) + "\"";
  if (!page.BackgroundImage.empty()) out += " BACKGROUND=\"" + AttributeText(RewritePath(page.BackgroundImage, o.Paths)) + "\" ";
  out += ">";
  const PlacementWrapper wrapper = WrapperFor(o.Layout);
  if (*wrapper.Open) out += o.LineBreak + wrapper.Open + "\r\n";
}

void WriteBodyClose(std::string& out, const PageOptions& o) {
  // The wrapper ends before the footer, which brings its own centring and so looks the same under
  // every layout.
  out += WrapperFor(o.Layout).Close;
  if (const std::string footer = Footer(o.Footer); !footer.empty())
    out += "<CENTER><FONT size=3 color=\"#" + ColorHex(o.Footer.FooterColor) + "\">" + footer + "</FONT></CENTER>";
  out += "</BODY>" + o.LineBreak + "</HTML>" + o.LineBreak;
}

}  // namespace corvina::generate
