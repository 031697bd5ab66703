// Any bytes as a document, generated into a page under varying options: the grid, the
// writer and the optimizer must never crash or misbehave, and generating must leave the
// document as it was.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/StatusSink.h"
#include "core/TextMeasurer.h"
#include "generate/LayoutGrid.h"
#include "generate/Optimizer.h"
#include "generate/PageOptions.h"
#include "generate/PageWriter.h"

using namespace corvina;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto decoded = core::DecodeDocument(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!decoded) return 0;
  core::Document doc;
  doc.ReplaceContents(decoded->Contents);
  const core::DocumentContents before = doc.Contents();

  // The options come from the input's size, so the corpus reaches all of them.
  const core::FixedWidthMeasurer measurer(static_cast<int>(size % 9));
  generate::PageOptions o;
  o.Measurer = &measurer;
  o.Layout = static_cast<int>(size % 6);
  o.LineBreak = size % 3 == 0 ? "\r\n" : size % 3 == 1 ? "\n" : "";
  o.SizeInAlt = false;
  o.Paths.DocumentFileName = "/fuzz/page.cvd";
  o.Paths.CurrentFolder = "/fuzz/";
  o.Paths.UnPath = size & 8;
  o.Paths.UnixIze = size & 16;
  o.Paths.CapFile = size & 32;
  o.Shadows.NoInvert = size & 64;

  generate::AreaTable areas = generate::WorkingAreas(doc);
  for (const bool errorControl : {false, true}) {
    generate::LayoutInput in = generate::LayoutInputFor(doc, o);
    in.ErrorControl = in.ErrorControl || errorControl;
    const generate::LayoutGrid grid = generate::BuildLayoutGrid(areas, in);
    for (int r = 1; r <= grid.RowCount; ++r)
      for (int c = 1; c <= grid.MaxColumns; ++c)
        if (grid.Cell(r, c).Owner > static_cast<int>(grid.Areas.size())) std::abort();
    const std::string html = generate::WritePageHTML(doc, grid, o, nullptr);
    if (html.rfind("</HTML>") == std::string::npos) std::abort();
  }
  if (!(doc.Contents() == before)) std::abort();

  core::NullStatusSink status;
  generate::OptimizeAreas(areas, 1 + static_cast<int>(size % 30), doc.Page().PageHeight, status);
  return 0;
}
