#pragma once
// A page in "site/page.cvd" below a temporary folder with a "pics" folder beside it, for tests
// of the area property rules: the document, the file placement its dialogs use, and the HTML
// the object emitters write for one of its areas.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Document.h"
#include "core/ScriptedPrompter.h"
#include "core/TextMeasurer.h"
#include "design/AreaProperties.h"
#include "generate/ObjectEmitters.h"
#include "generate/PageOptions.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

namespace corvina::testing {

class SitePage : public ::testing::Test {
 protected:
  SitePage() : b(doc) {
    std::filesystem::create_directories(tmp.File("site"));
    std::filesystem::create_directories(tmp.File("pics"));
    doc.SetDocumentFileName(tmp.File("site/page.cvd"));
    placement.DocumentPath = doc.DocumentFileName();
    placement.CurrentFolder = tmp.Path();
  }

  // What the page generator writes for object or form element area n.
  std::string Html(int n) {
    generate::PageOptions options;
    options.Measurer = &measurer;
    options.SizeInAlt = false;
    std::vector<core::area> areas;
    for (int i = 1; i <= doc.AreaCount(); ++i) areas.push_back(doc.Area(i));
    const generate::EmitContext context{areas, doc, options};
    std::string html;
    const core::Rect r = doc.Area(n).Bounds();
    switch (doc.Area(n).Kind) {
      case core::KindImage: generate::EmitImage(context, r, html); break;
      case core::KindRule: generate::EmitRule(context, r, html); break;
      case core::KindEmbed: generate::EmitEmbed(context, r, html); break;
      case core::KindForm: generate::EmitFormElement(context, r, html); break;
      case core::KindTarget: generate::EmitTarget(context, r, html); break;
      default: break;
    }
    return html;
  }

  TempDir tmp;
  core::Document doc;
  DocumentBuilder b;
  core::ScriptedPrompter prompter;
  core::FixedWidthMeasurer measurer{7};
  design::FilePlacement placement;
};

}  // namespace corvina::testing
