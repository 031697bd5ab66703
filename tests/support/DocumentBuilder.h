#pragma once
// Builds documents in code for tests: areas of every kind with their payloads, links and
// paragraph records, without going through the GUI.

#include <string>

#include "core/Document.h"

namespace corvina::testing {

class DocumentBuilder {
 public:
  explicit DocumentBuilder(core::Document& doc) : m_doc(doc) {}

  /// Adds an area with the creation defaults; returns its number.
  int Add(uint8_t kind, uint8_t subKind, core::Rect r, std::string payload = {}) {
    auto n = m_doc.AddArea(r, kind, subKind);
    if (!n) return 0;
    if (!payload.empty()) m_doc.SetAreaPayload(*n, std::move(payload));
    return *n;
  }
  int Text(core::Rect r, std::string rtf = {}) { return Add(core::KindText, core::SubFormatted, r, std::move(rtf)); }
  int Image(core::Rect r, std::string payload) { return Add(core::KindImage, 0, r, std::move(payload)); }
  int Rule(core::Rect r) { return Add(core::KindRule, 0, r); }
  int Embed(core::Rect r, std::string payload) { return Add(core::KindEmbed, 0, r, std::move(payload)); }
  int Form(uint8_t sub, core::Rect r, std::string payload) { return Add(core::KindForm, sub, r, std::move(payload)); }
  int Target(core::Rect r, std::string name) { return Add(core::KindTarget, 0, r, std::move(name)); }
  int Link(int areaNumber, int start, int end, std::string text) {
    core::link_type l;
    l.Text = std::move(text);
    l.Area = static_cast<uint8_t>(areaNumber);
    l.Start = start;
    l.End = end;
    auto i = m_doc.AppendLink(l);
    return i ? *i : 0;
  }
  int Para(int areaNumber, int start, int end, uint8_t style) {
    auto i = m_doc.AppendParaInfo({static_cast<uint8_t>(areaNumber), start, end, style});
    return i ? *i : 0;
  }

  core::Document& Doc() { return m_doc; }

 private:
  core::Document& m_doc;
};

}  // namespace corvina::testing
