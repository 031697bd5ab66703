/*
 * Asks questions, shows notices and picks files through modal Qt dialogs, and turns what the user
 * did into the core's answer types. Questions and notices go through RunBox, which blocks until
 * the box closes. File requests go through RunFileDialog, and the public choosers pass on as much
 * of its result as their callers need. Leaving a dialog without a choice is a normal outcome: No,
 * Cancel or an empty optional.
 */
#include "platform/QtPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/Cp1252.h"

namespace corvina::platform {

namespace {

QMessageBox::Icon IconFor(core::MessageKind kind) {
  switch (kind) {
    case core::MessageKind::Information: return QMessageBox::Information;
    case core::MessageKind::Warning: return QMessageBox::Warning;
    case core::MessageKind::Error: return QMessageBox::Critical;
    case core::MessageKind::Confirmation: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QString CaptionOf(std::string_view caption) {
  return caption.empty() ? QString::fromLatin1(core::kAppTitle.data(), static_cast<int>(core::kAppTitle.size()))
                         : FromCp1252(caption);
}

QMessageBox::StandardButton RunBox(QWidget* parent, std::string_view text, std::string_view caption,
                                   core::MessageKind kind, QMessageBox::StandardButtons buttons) {
  QMessageBox box(IconFor(kind), CaptionOf(caption), QtPrompter::DisplayText(text), buttons, parent);
  box.setObjectName("CorvinaMessage");
  box.setProperty("corvinaText", FromMessageText(text));
  // Enter answers Yes in a question; a box with only OK is left to Qt's own default.
  if (buttons & QMessageBox::Yes) box.setDefaultButton(QMessageBox::Yes);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

QString QtPrompter::DisplayText(std::string_view text) {
  QString out;
  // Messages name files by their paths, which are the file system's bytes, not cp1252.
  const QString in = FromMessageText(text);
  for (qsizetype i = 0; i < in.size(); ++i) {
    const QChar c = in[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    out += '\n';
    const QChar pair = c == '\r' ? QChar('\n') : QChar('\r');
    // Only the opposite character is swallowed, so equal neighbours stay separate breaks: CR LF CR
    // LF gives two, LF LF two, LF CR one.
    if (i + 1 < in.size() && in[i + 1] == pair) ++i;
  }
  return out;
}

QStringList QtPrompter::NameFilters(std::string_view filter) {
  const QStringList parts = FromCp1252(filter).split('|');
  QStringList out;
  // Only complete pairs count: "Text|*.txt;*.log|Rest" gives the single entry "Text (*.txt
  // *.log)". Each pair makes one entry, in order, so an index into the result is also the pair's
  // index in the filter.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i];
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    out << (description.contains('(') ? description : description + " (" + patterns + ")");
  }
  if (out.isEmpty()) out << "All files (*)";
  return out;
}

// Escape activates the No button, so any way out but Yes is a No.
core::Answer QtPrompter::AskYesNo(std::string_view text, std::string_view caption, core::MessageKind kind) {
  return RunBox(m_parent, text, caption, kind, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes
             ? core::Answer::Yes
             : core::Answer::No;
}

core::Answer QtPrompter::AskYesNoCancel(std::string_view text, std::string_view caption, core::MessageKind kind) {
  switch (RunBox(m_parent, text, caption, kind, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return core::Answer::Yes;
    case QMessageBox::No: return core::Answer::No;
    default: return core::Answer::Cancel;
  }
}

void QtPrompter::Tell(std::string_view text, std::string_view caption, core::MessageKind kind) {
  RunBox(m_parent, text, caption, kind, QMessageBox::Ok);
}

std::optional<core::FileChoice> QtPrompter::RunFileDialog(const core::FileRequest& request, bool save) {
  QFileDialog dialog(m_parent, FromCp1252(request.title));
  dialog.setObjectName("CorvinaFileDialog");
  // Set before the other properties, because Qt wants this option chosen before the dialog is
  // configured.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = NameFilters(request.filter);
  dialog.setNameFilters(filters);
  // The folder comes before the name, so that a bare proposed name is taken as one in that folder.
  if (!request.folder.empty()) dialog.setDirectory(QString::fromLocal8Bit(request.folder));
  if (!request.proposedName.empty()) dialog.selectFile(QString::fromLocal8Bit(request.proposedName));
  // The first character is dropped (".txt" becomes "txt"), so an extension of one character or
  // none sets no suffix.
  if (request.defaultExt.size() > 1) dialog.setDefaultSuffix(QString::fromLocal8Bit(request.defaultExt.substr(1)));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The index refers to the list built above; a filter not found there (-1) is reported as the
  // first, 0.
  const int filter = static_cast<int>(filters.indexOf(dialog.selectedNameFilter()));
  return core::FileChoice{dialog.selectedFiles().first().toLocal8Bit().toStdString(), filter < 0 ? 0 : filter};
}

std::optional<std::string> QtPrompter::ChooseOpenFile(const core::FileRequest& request) {
  auto choice = RunFileDialog(request, false);
  if (!choice) return std::nullopt;
  return choice->path;
}

std::optional<std::string> QtPrompter::ChooseSaveFile(const core::FileRequest& request) {
  auto choice = RunFileDialog(request, true);
  if (!choice) return std::nullopt;
  return choice->path;
}

std::optional<core::FileChoice> QtPrompter::ChooseSaveFileAndFilter(const core::FileRequest& request) {
  return RunFileDialog(request, true);
}

}  // namespace corvina::platform
