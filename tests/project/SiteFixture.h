#pragma once
// A small site built in code: two pages linking to each other, images (one missing), an
// embedded sound, a form, a target, an orphan picture and a backup file, and its project.

#include <fstream>
#include <string>

#include "core/Document.h"
#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "project/Project.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

namespace corvina::testing {

struct SiteFixture {
  TempDir dir;
  project::Project project;

  std::string Path(const std::string& name) const { return dir.File(name); }
  void WriteBytes(const std::string& name, size_t size) {
    std::ofstream(dir.File(name), std::ios::binary) << std::string(size, 'x');
  }
  // Saves a document built by `fill` under `name` with `title`.
  template <class Fill>
  void SaveDocument(const std::string& name, const std::string& title, Fill&& fill) {
    core::Document doc;
    doc.SetTitle(title);
    DocumentBuilder build(doc);
    fill(build, doc);
    (void)core::WriteFileAtomic(dir.File(name), core::EncodeDocument(doc.Contents()));
  }

  // index.cvd "Home": logo.gif (present), missing.gif (missing, no alternative text), links
  // to about.htm, #top (a target of the page), #nowhere, http://example.com/ and gone.htm;
  // background back.gif; generated as index.htm.  about.cvd "About": a link to index.htm, the
  // sound clip.wav, a form with an entry field and a check box; not generated.  orphan.gif is
  // used by nobody; index.bak is a backup.
  SiteFixture() {
    WriteBytes("logo.gif", 1000);
    WriteBytes("back.gif", 300);
    WriteBytes("clip.wav", 5000);
    WriteBytes("orphan.gif", 42);
    WriteBytes("index.htm", 2000);
    WriteBytes("index.bak", 10);
    SaveDocument("index.cvd", "Home", [](DocumentBuilder& b, core::Document& doc) {
      doc.SetBackgroundImage("back.gif");
      const int logo = b.Image({20, 20, 120, 80}, "logo.gif|Logo");
      b.Image({20, 100, 120, 160}, "missing.gif|");
      b.Target({20, 200, 40, 220}, "#TOP");
      b.Link(logo, 0, 0, "about.htm");
      const int text = b.Add(core::KindText, core::SubCustomHTML, {200, 20, 400, 200}, "links here");
      b.Link(text, 0, 2, "#top");
      b.Link(text, 2, 4, "#nowhere");
      b.Link(text, 4, 6, "http://example.com/|");
      b.Link(text, 6, 8, "gone.htm");
    });
    SaveDocument("about.cvd", "About", [](DocumentBuilder& b, core::Document& doc) {
      const int text = b.Add(core::KindText, core::SubCustomHTML, {20, 20, 300, 200}, "back home");
      b.Link(text, 0, 4, "index.htm");
      b.Embed({20, 220, 100, 260}, "clip.wav|no sound");
      b.Form(core::FormEntry, {20, 300, 200, 320}, "Name|who|anon|");
      b.Form(core::FormCheck, {20, 330, 200, 350}, "Agree|agree|yes|");
      doc.SetFormDetails("POST|mailto:me@example.com|f|");
    });
    project.Name = "Test Site";
    project.Folder = dir.Path() + "/";
    project.FilePath = dir.File("site.cvp");
    project.Members = {{"index.cvd", "Home"}, {"about.cvd", "About"}};
  }
};

}  // namespace corvina::testing
