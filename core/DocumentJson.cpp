/*
 * Turns a decoded document file into one JSON text for showing what the file holds. DocumentToJson
 * walks the DocumentData in file order and ends with what the reader noticed. The helpers append
 * to the same JsonWriter, so the order of calls is the order of the output, and each Begin needs
 * its matching End. Document text is cp1252 and is converted to UTF-8 as it is written. Colours
 * and Real48 values appear both in a readable and in a raw form.
 */
#include "core/DocumentJson.h"

#include "core/Cp1252.h"
#include "core/Json.h"
#include "core/Strings.h"

namespace corvina::core {

namespace {

// Red comes first, two digits for each part: red 255, green 128, blue 0 gives "FF8000".
std::string Hex6(Color c) { return Format("%02X%02X%02X", RedOf(c), GreenOf(c), BlueOf(c)); }

// Adds two members to the open object: "linkColor" as a number and "linkColorHex" as its six
// digits.
void WriteColor(JsonWriter& j, std::string_view key, Color c) {
  j.Int(key, static_cast<int64_t>(c));
  j.String(std::string(key) + "Hex", Hex6(c));
}

void WriteReal(JsonWriter& j, std::string_view key, const Real48& r) {
  j.Double(key, r.Value());
  std::string bytes;
  // Bytes go out in stored order, and only those after the first get a leading space, as in "01 02
  // 0A". They keep the exact stored value beside the converted double.
  for (size_t i = 0; i < r.bytes.size(); ++i) bytes += Format(i ? " %02X" : "%02X", r.bytes[i]);
  j.String(std::string(key) + "Bytes", bytes);
}

const char* KindName(uint8_t kind) {
  switch (kind) {
    case KindText: return "text";
    case KindImage: return "image";
    case KindRule: return "rule";
    case KindEmbed: return "embed";
    case KindForm: return "form";
    case KindTarget: return "target";
    case KindPageRecord: return "page";
    // WriteArea puts the numeric Kind beside this name, so an unrecognised value can still be read
    // from the output.
    default: return "unknown";
  }
}

/// The stored fields of a 41-byte record with its payload.
void WriteRecordFields(JsonWriter& j, const area& a) {
  // Kind, the two flags and Payload are left out because the caller has already written them into
  // the same object; adding them here would repeat the names.
  j.Int("Left", a.Left).Int("Top", a.Top).Int("Right", a.Right).Int("Bottom", a.Bottom);
  WriteColor(j, "BackColor", a.BackColor);
  j.Int("SubKind", a.SubKind).Int("PageAlign", a.PageAlign);
  j.Int("payloadLength", static_cast<int64_t>(a.Payload.size()));
  WriteReal(j, "EditLock", a.EditLock);
  WriteReal(j, "Effects", a.Effects);
}

void WriteArea(JsonWriter& j, const area& a, int number) {
  j.BeginObject();
  if (number > 0) j.Int("number", number);
  j.Int("Left", a.Left).Int("Top", a.Top).Int("Right", a.Right).Int("Bottom", a.Bottom);
  WriteColor(j, "BackColor", a.BackColor);
  j.Int("Kind", a.Kind).String("kindName", KindName(a.Kind));
  j.Int("SubKind", a.SubKind).Int("PageAlign", a.PageAlign);
  // Counts the stored cp1252 bytes, which can be fewer than the bytes of the UTF-8 string below:
  // an accented letter is one byte here and two there.
  j.Int("payloadLength", static_cast<int64_t>(a.Payload.size()));
  j.String("Payload", Cp1252ToUtf8(a.Payload));
  j.Int("KindFlag1", a.KindFlag1).Int("KindFlag2", a.KindFlag2);
  WriteReal(j, "EditLock", a.EditLock);
  WriteReal(j, "Effects", a.Effects);
  j.Int("effectCode", a.EffectCodeValue());
  WriteColor(j, "borderColor", a.BorderColor());
  j.EndObject();
}

}  // namespace

std::string DocumentToJson(const DocumentData& d, std::string_view path) {
  const DocumentContents& c = d.Contents;
  JsonWriter j;
  j.BeginObject();
  j.String("file", path);
  j.BeginObject("header");
  // The magic can be a constant because DecodeDocument refuses a file with any other. areaCount is
  // what the header declares, so it can exceed the length of "areas" when the file was cut short
  // or areas were dropped.
  j.String("magic", "VQ").Int("version", d.Version).Int("areaCount", d.DeclaredAreas);
  j.String("titleString", Cp1252ToUtf8(d.TitleString));
  j.String("title", Cp1252ToUtf8(c.Page.Title));
  j.String("backgroundImage", Cp1252ToUtf8(c.Page.BackgroundImage));
  WriteColor(j, "backgroundColor", c.Page.BackgroundColor);
  WriteColor(j, "textColor", c.Page.TextColor);
  WriteColor(j, "activeLinkColor", c.Page.ActiveLinkColor);
  WriteColor(j, "visitedLinkColor", c.Page.VisitedLinkColor);
  WriteColor(j, "linkColor", c.Page.LinkColor);
  j.Int("pageHeight", c.Page.PageHeight).Int("pageWidth", c.Page.PageWidth);
  j.EndObject();

  j.BeginObject("pageRecord");
  j.Bool("present", d.HasPageRecord);
  j.Int("Kind", c.PageRecord.Kind);
  j.String("Payload", Cp1252ToUtf8(c.PageRecord.Payload));
  j.BeginObject("meta");
  const std::string& p = c.PageRecord.Payload;
  // Field 4 packs two values: the first three characters are the seconds, the rest is the address.
  // "005next.cvd" gives "005" and "next.cvd".
  const std::string refresh = BarField(p, 4);
  j.String("author", Cp1252ToUtf8(BarField(p, 1)));
  j.String("keywords", Cp1252ToUtf8(BarField(p, 2)));
  j.String("other", Cp1252ToUtf8(BarField(p, 3)));
  j.String("refreshSeconds", Cp1252ToUtf8(refresh.substr(0, 3)));
  // The length test is needed because substr(3) throws on a string shorter than three characters,
  // such as an empty field.
  j.String("refreshUrl", Cp1252ToUtf8(refresh.size() > 3 ? refresh.substr(3) : std::string()));
  j.String("description", Cp1252ToUtf8(BarField(p, 5)));
  j.EndObject();
  j.Bool("disableLevel2", c.PageRecord.KindFlag1 != 0);
  j.Bool("errorControl", c.PageRecord.KindFlag2 != 0);
  j.Int("KindFlag1", c.PageRecord.KindFlag1).Int("KindFlag2", c.PageRecord.KindFlag2);
  // The fields a page record does not use are shown too: another writer may fill them.
  WriteRecordFields(j, c.PageRecord);
  j.EndObject();

  j.BeginArray("areas");
  for (size_t i = 0; i < c.Areas.size(); ++i) WriteArea(j, c.Areas[i], static_cast<int>(i + 1));
  j.EndArray();

  j.BeginObject("formRecord");
  j.Bool("present", d.HasFormRecord);
  j.String("text", Cp1252ToUtf8(c.FormRecord.Text));
  j.String("method", Cp1252ToUtf8(BarField(c.FormRecord.Text, 1)));
  j.String("url", Cp1252ToUtf8(BarField(c.FormRecord.Text, 2)));
  j.String("name", Cp1252ToUtf8(BarField(c.FormRecord.Text, 3)));
  j.String("script", Cp1252ToUtf8(BarField(c.FormRecord.Text, 4)));
  // The declared count; "links" below lists only the records kept, so the two can differ.
  j.Int("linkCount", d.DeclaredLinks);
  // The bytes around the count, as stored (readers do not use them).
  j.Int("area", d.FormRecordAsStored.Area).Int("end", d.FormRecordAsStored.End);
  j.Int("prevStyle", d.FormRecordAsStored.PrevStyle);
  WriteColor(j, "prevColor", d.FormRecordAsStored.PrevColor);
  j.EndObject();

  j.BeginArray("links");
  for (size_t i = 0; i < c.Links.size(); ++i) {
    const link_type& l = c.Links[i];
    j.BeginObject();
    j.Int("number", static_cast<int64_t>(i + 1));
    j.String("text", Cp1252ToUtf8(l.Text));
    j.String("url", Cp1252ToUtf8(BarField(l.Text, 1)));
    j.String("event", Cp1252ToUtf8(BarField(l.Text, 2)));
    j.String("target", Cp1252ToUtf8(BarField(l.Text, 3)));
    j.Int("area", l.Area).Int("start", l.Start).Int("end", l.End);
    j.Int("prevStyle", l.PrevStyle);
    WriteColor(j, "prevColor", l.PrevColor);
    j.EndObject();
  }
  j.EndArray();

  j.BeginObject("paraHeader");
  j.Bool("present", d.HasParaHeader);
  j.Int("count", d.DeclaredParaInfo);
  j.Int("area", d.ParaHeaderAsStored.Area).Int("end", d.ParaHeaderAsStored.End);
  j.Int("style", d.ParaHeaderAsStored.Style);
  j.EndObject();
  j.BeginArray("paraInfo");
  for (size_t i = 0; i < c.ParaInfo.size(); ++i) {
    const parainfo_type& r = c.ParaInfo[i];
    j.BeginObject();
    j.Int("number", static_cast<int64_t>(i + 1));
    j.Int("area", r.Area).Int("start", r.Start).Int("end", r.End).Int("style", r.Style);
    j.EndObject();
  }
  j.EndArray();

  // These values help explain why a declared count above differs from the length of its array.
  j.BeginObject("reader");
  j.Bool("truncated", d.Truncated);
  j.Int("droppedAreas", d.DroppedAreas);
  j.Int("droppedLinks", d.DroppedLinks);
  j.Int("scrambleKey", d.ScrambleKey);
  j.EndObject();
  j.EndObject();
  return j.Take();
}

}  // namespace corvina::core
