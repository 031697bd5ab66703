#pragma once
// Runs the measuring script on a corpus in one browser and reads its boxes back.

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/Area.h"

namespace corvina::testing {

struct Box {
  double X = -1, Y = -1, W = -1, H = -1;
  bool Exists() const { return X >= 0 && W > 0 && H > 0; }
};

struct Measured {
  std::string Variant, Page;
  size_t Index = 0;  ///< the area's place in its page's cell order
  Box Element, Cell, Text;
  std::vector<Box> Lines;  ///< a text area's lines, top to bottom
};

struct Measurement {
  QString Skipped;  ///< why nothing was measured (a browser or node is missing)
  QString Failed;   ///< the script's complaint when it failed
  std::vector<Measured> Boxes;
};

inline std::vector<Measured> ParseBoxes(const QByteArray& output) {
  std::vector<Measured> out;
  std::istringstream in(output.toStdString());
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    Measured m;
    int kind = 0, sub = 0;
    f >> m.Variant >> m.Page >> m.Index >> kind >> sub;
    for (Box* b : {&m.Element, &m.Cell, &m.Text}) f >> b->X >> b->Y >> b->W >> b->H;
    size_t lines = 0;
    f >> lines;
    for (size_t l = 0; l < lines && f; ++l) {
      Box& b = m.Lines.emplace_back();
      f >> b.X >> b.Y >> b.W >> b.H;
    }
    if (f) out.push_back(m);
  }
  return out;
}

/// The browser's executable among `names`, found on the PATH.
inline QString FindBrowser(const QStringList& names) {
  for (const auto& name : names)
    if (const QString exe = QStandardPaths::findExecutable(name); !exe.isEmpty()) return exe;
  return {};
}

/// Measures the pages of `manifest` in the variants given ("on", "off").
inline Measurement MeasureCorpus(const QString& browser, const QStringList& executables, const QString& manifest,
                                 const QStringList& variants) {
  Measurement m;
  const QString exe = FindBrowser(executables);
  const QString node = QStandardPaths::findExecutable("node");
  if (exe.isEmpty()) m.Skipped = browser + " is not installed";
  if (node.isEmpty()) m.Skipped = "node is not installed";
  if (!m.Skipped.isEmpty()) return m;
  QStringList args{CORVINA_FIDELITY_SCRIPT, "--browser", browser, "--exe", exe, "--manifest", manifest,
                   "--modules", CORVINA_FIDELITY_MODULES};
  for (const auto& v : variants) args << "--variant" << v;
  QProcess measure;
  measure.start(node, args);
  if (!measure.waitForFinished(150000)) {
    m.Failed = "the measuring script did not finish";
    return m;
  }
  const QString errors = QString::fromUtf8(measure.readAllStandardError()).trimmed();
  if (measure.exitCode() == 77) m.Skipped = errors;
  else if (measure.exitCode() != 0) m.Failed = errors;
  else m.Boxes = ParseBoxes(measure.readAllStandardOutput());
  return m;
}

/// The largest distance of the box's edges from the rectangle's.
inline double Drift(const Box& b, const core::Rect& r) {
  return std::max({std::abs(b.X - r.Left), std::abs(b.Y - r.Top), std::abs(b.X + b.W - r.Right),
                   std::abs(b.Y + b.H - r.Bottom)});
}

/// How far the box reaches outside the rectangle (0 when inside).
inline double Outside(const Box& b, const core::Rect& r) {
  return std::max({0.0, r.Left - b.X, r.Top - b.Y, b.X + b.W - r.Right, b.Y + b.H - r.Bottom});
}

/// How far a text box reaches outside the rectangle, where a line may be `spill` pixels wider
/// than the rectangle (past its right edge, or its left edge when the line is right-aligned),
/// as the design lays lines out; top and bottom are held exactly.
inline double TextOutside(const Box& b, const core::Rect& r, double spill) {
  return std::max({0.0, r.Left - b.X - spill, r.Top - b.Y, b.X + b.W - r.Right - spill, b.Y + b.H - r.Bottom});
}

}  // namespace corvina::testing
