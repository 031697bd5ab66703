// The project manager in the main window, driven with the mouse and keyboard: making a project
// of three pages, adding and removing documents, opening a project from the main window,
// the question after a save, the structure and the reports, renaming with references and
// generating every page.

#include <QCheckBox>
#include <QDesktopServices>
#include <QUrl>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "core/DocumentFile.h"
#include "core/FileIO.h"
#include "project/Project.h"
#include "project/Structure.h"
#include "project/ui/ProjectManager.h"
#include "project/ui/ProjectWindows.h"
#include "tests/project/SiteFixture.h"
#include "tests/project/ui/OpenedFiles.h"
#include "tests/shell/ui/ServicesTestSupport.h"
#include "shell/ui/AreaEditors.h"
#include "shell/ui/SplashWindow.h"
#include "shell/ui/Startup.h"
#include "text/RichText.h"
#include "text/Rtf.h"
#include "text/ui/TextDialog.h"

using namespace corvina;
using corvina::testing::DialogAnswerer;

namespace {

// A check box as wide as its window takes clicks on its box and label only.
void ClickCheckBox(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

struct ManagerFixture : corvina::testing::ServicesFixture {
  project::ui::ProjectManager* manager = project::ui::InstallProjectManager(*window, services);

  QListWidget* Members() const { return manager->findChild<QListWidget*>("MemberList"); }
  QListWidget* Others() const { return manager->findChild<QListWidget*>("NonMemberList"); }
  QStringList Items(QListWidget* list) const {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }
  void ClickItem(QListWidget* list, int row, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualItemRect(list->item(row)).center());
  }
  void DoubleClickItem(QListWidget* list, int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }
  void Click(const char* button) {
    auto* b = manager->findChild<QPushButton*>(button);
    QVERIFY2(b && b->isEnabled(), button);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // A project file naming the documents in `folder`.
  std::string WriteProject(const std::string& path, const std::string& folder, const std::vector<std::string>& members) {
    project::ProjectFile file;
    file.Header.Name = "Three Pages";
    file.Header.Folder = folder + "/";
    for (const auto& m : members) file.Members.push_back({m, "OK"});
    (void)project::WriteProjectFile(path, file);
    return path;
  }
  std::vector<std::string> LinksOf(const std::string& path) {
    auto data = core::DecodeDocument(*core::ReadFile(path));
    std::vector<std::string> links;
    for (const auto& l : data->Contents.Links) links.push_back(l.Text);
    return links;
  }
};

class ProjectManagerTest : public QObject {
  Q_OBJECT
 private slots:
  void makeAProjectOfThreePagesAddAndRemove();
  void openingAProjectFromTheMainWindowLoadsItsFirstPage();
  void savingADocumentOfTheFolderOffersToAddIt();
  void structureAndFileReports();
  void renameFollowsEveryLink();
  void generateAllWritesEveryPage();
  void projectIndexGoesIntoTheTextEditor();
  void aSecondStartAndADropOpenTheProjectToo();
  void copyDeleteAndDoneAskFirst();
  void theFirstRunOpensTheSampleAsAProject();
  void spellCheckSelectedCorrectsTheDocumentsOnDisk();
  void structureDoubleClickOpensPagesAndFiles();
  void indexDialogKeepsItsMarksWhileTheProjectStays();
};

using corvina::testing::OpenedFiles;

void ProjectManagerTest::makeAProjectOfThreePagesAddAndRemove() {
  ManagerFixture f;
  f.WriteDocument("a.cvd", 1, "Alpha");
  f.WriteDocument("b.cvd", 1, "Beta");
  f.WriteDocument("c.cvd", 1, "Gamma");
  corvina::testing::ClickMenu(*f.window, {"&Project", "&New..."});
  QTRY_VERIFY(f.manager->isVisible());
  QCOMPARE(f.manager->windowTitle(), QString("Project Manager - Untitled.cvp [Untitled Project]"));

  // The folder typed into "Project Dir :" becomes the project's; the project is saved at once.
  const std::string cvp = f.Work("site.cvp");
  f.answers.Push(DialogAnswerer::ChooseFile(cvp));
  auto* folder = f.manager->findChild<QLineEdit*>("ProjectDir");
  QTest::mouseDClick(folder, Qt::LeftButton);
  folder->selectAll();
  QTest::keyClicks(folder, QString::fromStdString(f.dir.File("work")));
  QTest::keyClick(folder, Qt::Key_Return);
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(core::FileExists(cvp));
  QCOMPARE(f.manager->windowTitle(), QString("Project Manager - site.cvp [Untitled Project]"));
  QCOMPARE(f.Items(f.Others()), (QStringList{"Alpha.......................... [ a.cvd ]",
                                             "Beta........................... [ b.cvd ]",
                                             "Gamma.......................... [ c.cvd ]"}));
  QVERIFY(!f.manager->findChild<QPushButton*>("RemoveButt")->isEnabled());

  f.ClickItem(f.Others(), 0);
  f.Click("AddButt");
  QCOMPARE(f.Items(f.Members()), (QStringList{"Alpha"}));
  f.DoubleClickItem(f.Others(), 1);  // Gamma, now second of the two left
  QCOMPARE(f.Items(f.Members()), (QStringList{"Alpha", "Gamma"}));
  f.ClickItem(f.Others(), 0);
  f.Click("AddButt");
  QCOMPARE(f.Items(f.Members()), (QStringList{"Alpha", "Gamma", "Beta"}));
  QVERIFY(!f.manager->findChild<QPushButton*>("AddButt")->isEnabled());

  f.ClickItem(f.Members(), 1);
  f.Click("RemoveButt");
  QCOMPARE(f.Items(f.Members()), (QStringList{"Alpha", "Beta"}));
  QCOMPARE(f.Items(f.Others()), (QStringList{"Gamma.......................... [ c.cvd ]"}));
  QTest::mouseClick(f.manager->findChild<QCheckBox*>("ShowFileNames"), Qt::LeftButton);
  QCOMPARE(f.Items(f.Members()), (QStringList{"a.cvd", "b.cvd"}));

  if (const QByteArray shots = qgetenv("CORVINA_SHOTS"); !shots.isEmpty()) f.manager->grab().save(shots + "/manager.png");
  f.manager->Command("ProjectSave")->trigger();
  QCOMPARE(*core::ReadFile(cvp), "Corvina Project File v1.4 (do not edit manually)\r\nUntitled Project\r\n" +
                                     f.dir.File("work") + "/\r\na.cvd\r\nOK\r\nb.cvd\r\nOK\r\n");
  QVERIFY(!f.manager->Current().Changed);
  QVERIFY(f.answers.Unexpected().empty());
}

void ProjectManagerTest::openingAProjectFromTheMainWindowLoadsItsFirstPage() {
  ManagerFixture f;
  f.WriteDocument("a.cvd", 2, "Alpha");
  f.WriteDocument("b.cvd", 1, "Beta");
  const std::string cvp = f.WriteProject(f.Work("three.cvp"), f.dir.File("work"), {"b.cvd", "a.cvd", "gone.cvd"});
  // File > Open with the project filter, as a user picks a project.
  f.answers.Push(DialogAnswerer::ChooseFile(cvp, 2));
  corvina::testing::Trigger(*f.window, "Open");
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(f.manager->isVisible());
  QCOMPARE(f.manager->windowTitle(), QString("Project Manager - three.cvp [Three Pages]"));
  QCOMPARE(f.Items(f.Members()), (QStringList{"Beta", "Alpha", "* file not available *"}));
  QCOMPARE(f.doc.DocumentFileName(), f.Work("b.cvd"));
  QCOMPARE(f.doc.AreaCount(), 1);
  // The project joins the history, so Reopen offers it.
  QVERIFY(f.store.Get("History", "List").find(cvp) != std::string::npos);
  // Double-clicking a member loads it.
  f.DoubleClickItem(f.Members(), 1);
  QTRY_COMPARE(f.doc.DocumentFileName(), f.Work("a.cvd"));
  QVERIFY(f.answers.Unexpected().empty());
}

void ProjectManagerTest::savingADocumentOfTheFolderOffersToAddIt() {
  ManagerFixture f;
  f.WriteDocument("a.cvd", 1, "Alpha");
  f.WriteDocument("new.cvd", 1, "Newcomer");
  const std::string cvp = f.WriteProject(f.Work("p.cvp"), f.dir.File("work"), {"a.cvd"});
  QVERIFY(f.manager->OpenProject(cvp));
  f.window->LoadFile(f.Work("new.cvd"));
  f.doc.SetTitle("Newcomer");
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Yes));
  corvina::testing::Trigger(*f.window, "Save");
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(f.answers.Seen().back().text,
           QString("This file is not a part of the current project.\r\nDo you want to add this file to the project?"));
  QCOMPARE(f.Items(f.Members()), (QStringList{"Alpha", "Newcomer"}));
  QVERIFY(f.manager->Current().Changed);
  // A member saved again is not asked about.
  f.answers.Clear();
  f.doc.SetTitle("Newcomer again");
  corvina::testing::Trigger(*f.window, "Save");
  QTest::qWait(100);
  QVERIFY(f.answers.Seen().empty());
}

void ProjectManagerTest::structureAndFileReports() {
  ManagerFixture f;
  corvina::testing::SiteFixture site;
  QVERIFY(project::SaveProjectFile(site.project));
  QVERIFY(f.manager->OpenProject(site.project.FilePath));
  f.Click("InspectButt");
  auto* tree = f.manager->Structure()->Tree();
  QTRY_VERIFY(f.manager->Structure()->isVisible());
  QCOMPARE(tree->topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  QCOMPARE(root->text(0), QString("  Test Site"));
  QCOMPARE(root->childCount(), 2);
  QTreeWidgetItem* home = root->child(0);
  QCOMPARE(home->text(0), QString("  Home ( index.htm )   [ index.cvd ]  : 2000 bytes."));
  QTreeWidgetItem* missing = home->child(home->childCount() - 1);
  QCOMPARE(missing->data(0, Qt::UserRole).toInt(), int(project::IconImageMissing));
  // Selecting a node shows its size and download times.
  QTreeWidgetItem* logo = home->child(home->childCount() - 2);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(logo).center());
  QTRY_VERIFY(f.manager->Structure()->findChildren<QLabel*>().size() > 0);
  bool shown = false;
  for (auto* label : f.manager->Structure()->findChildren<QLabel*>())
    if (label->text() == "Size (bytes) : 1000") shown = true;
  QVERIFY(shown);
  if (const QByteArray shots = qgetenv("CORVINA_SHOTS"); !shots.isEmpty())
    f.manager->Structure()->grab().save(shots + "/structure.png");
  QTest::mouseClick(f.manager->Structure()->findChild<QPushButton*>("CloseButt"), Qt::LeftButton);
  QTRY_VERIFY(!f.manager->Structure()->isVisible());
  // Double-clicking a document of the tree makes it the current document.
  f.Click("InspectButt");
  QTreeWidgetItem* about = f.manager->Structure()->Tree()->topLevelItem(0)->child(1);
  const QPoint at = f.manager->Structure()->Tree()->visualItemRect(about).center();
  QTest::mouseClick(f.manager->Structure()->Tree()->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(f.manager->Structure()->Tree()->viewport(), Qt::LeftButton, {}, at);
  QTRY_COMPARE(f.doc.DocumentFileName(), site.Path("about.cvd"));

  f.manager->Command("ListUnused")->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(f.manager->Unused()));
  QVERIFY(f.manager->Unused()->Text().contains("  orphan.gif\n"));
  QVERIFY(!f.manager->Unused()->Text().contains("index.bak"));
  auto* backups = f.manager->Unused()->findChild<QCheckBox*>("FirstOption");
  ClickCheckBox(backups);
  QVERIFY(!backups->isChecked());
  QVERIFY2(f.manager->Unused()->Text().contains("  index.bak\n"), qPrintable(f.manager->Unused()->Text()));

  f.manager->Command("FindMissing")->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(f.manager->Missing()));
  QVERIFY(f.manager->Missing()->Text().contains("\nmissing.gif\n"));
  QVERIFY(f.manager->Missing()->Text().contains("about.htm  ** generate from about.cvd **"));
  ClickCheckBox(f.manager->Missing()->findChild<QCheckBox*>("SecondOption"));
  QVERIFY(!f.manager->Missing()->Text().contains("generate from"));

  // Printing goes to a PDF here, titled after the project.
  QCOMPARE(f.manager->Missing()->PrintTitle(), QString("Test Site - Missing files / external references"));
  QCOMPARE(f.manager->Unused()->PrintTitle(), QString("Test Site - Unused files in project directory"));
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(site.Path("missing.pdf")));
  f.manager->Missing()->PrintTo(printer);
  QVERIFY(core::FileSize(site.Path("missing.pdf")) > 500);
}

void ProjectManagerTest::renameFollowsEveryLink() {
  ManagerFixture f;
  corvina::testing::SiteFixture site;
  QVERIFY(project::SaveProjectFile(site.project));
  QVERIFY(f.manager->OpenProject(site.project.FilePath));
  f.ClickItem(f.Members(), 0);
  f.answers.Push([](QWidget* dialog) {
    QCOMPARE(dialog->windowTitle(), QString("Rename file & references."));
    auto* newName = dialog->findChild<QLineEdit*>("NewName");
    QCOMPARE(dialog->findChild<QLineEdit*>("OldName")->text(), QString("index.cvd"));
    QVERIFY(!newName->isEnabled());
    QTest::mouseClick(dialog->findChild<QCheckBox*>("RenameFile"), Qt::LeftButton);
    QVERIFY(newName->isEnabled());
    newName->selectAll();
    QTest::keyClicks(newName, "home.cvd");
    QTest::mouseClick(dialog->findChild<QRadioButton*>("ScopeEntire"), Qt::LeftButton);
    corvina::testing::PressDialogOk(dialog);
  });
  f.manager->Command("DocRename")->trigger();
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(core::FileExists(site.Path("home.cvd")));
  QVERIFY(core::FileExists(site.Path("home.htm")));
  QVERIFY(!core::FileExists(site.Path("index.cvd")));
  QCOMPARE(f.LinksOf(site.Path("about.cvd")), (std::vector<std::string>{"home.htm"}));
  QCOMPARE(f.manager->Current().Members[0].FileName, std::string("home.cvd"));
  QVERIFY(f.doc.DocumentFileName().empty());  // the open copy of the renamed page was put away
  QVERIFY(f.answers.Unexpected().empty());
}

void ProjectManagerTest::generateAllWritesEveryPage() {
  ManagerFixture f;
  corvina::testing::SiteFixture site;
  (void)core::RemoveFile(site.Path("index.htm"));
  QVERIFY(project::SaveProjectFile(site.project));
  QVERIFY(f.manager->OpenProject(site.project.FilePath));
  f.manager->Command("GenerateAll")->trigger();
  QTRY_VERIFY(core::FileExists(site.Path("index.htm")));
  QTRY_VERIFY(core::FileExists(site.Path("about.htm")));
  QVERIFY(core::ReadFile(site.Path("about.htm"))->find("back home") != std::string::npos);
  // Update regenerates nothing now: every page is newer than its document.
  QVERIFY(project::MembersToUpdate(f.manager->Current()).empty());
}

void ProjectManagerTest::projectIndexGoesIntoTheTextEditor() {
  ManagerFixture f;
  f.WriteDocument("a.cvd", 1, "Alpha");
  f.WriteDocument("b.cvd", 1, "Beta");
  f.WriteDocument("c.cvd", 1, "Gamma");
  QVERIFY(f.manager->OpenProject(f.WriteProject(f.Work("p.cvp"), f.dir.File("work"), {"a.cvd", "b.cvd", "c.cvd"})));
  corvina::testing::DocumentBuilder build(f.doc);
  const int n = build.Text({20, 60, 400, 260}, text::WriteRtf(text::PlainRichText("Menu")));
  QString shown;
  f.answers.Push([&shown](QWidget* w) {
    auto* editor = qobject_cast<text::ui::TextDialog*>(w);
    QVERIFY2(editor, "the text editor was expected");
    QAction* index = editor->Action("Indexer");
    QVERIFY(index->isVisible() && index->isEnabled());
    editor->SelectModel({4, 0});
    index->trigger();  // the index dialog is answered below
    shown = editor->TextInput()->toPlainText();
    QTest::mouseClick(editor->findChild<QPushButton*>("OkButt"), Qt::LeftButton);
  });
  f.answers.Push([](QWidget* dialog) {
    QCOMPARE(dialog->windowTitle(), QString("Index Generator"));
    auto* list = dialog->findChild<QListWidget*>("IndexList");
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(1)->text(), QString("Beta"));
    QTest::mouseClick(dialog->findChild<QPushButton*>("CreateIndex"), Qt::LeftButton);
  });
  shell::ui::OpenAreaEditor(*f.window, f.services, n, design::EditorKind::Text, false);
  QTRY_VERIFY(f.answers.Done());
  QVERIFY2(shown.contains("[ Alpha | Beta | Gamma ]"), qPrintable(shown));
  std::vector<std::string> links;
  for (int i = 1; i <= f.doc.LinkCount(); ++i)
    if (f.doc.Link(i).Area == n) links.push_back(f.doc.Link(i).Text);
  QCOMPARE(links, (std::vector<std::string>{"a.htm||", "b.htm||", "c.htm||"}));
  QVERIFY(f.answers.Unexpected().empty());
}

void ProjectManagerTest::aSecondStartAndADropOpenTheProjectToo() {
  struct Route {
    const char* name;
    std::function<void(ManagerFixture&, const std::string&)> open;
  };
  const Route routes[] = {
      {"second start", [](ManagerFixture& f, const std::string& cvp) { f.window->ReceiveHandOff(cvp); }},
      {"drop", [](ManagerFixture& f, const std::string& cvp) { f.window->DropFiles({QString::fromStdString(cvp)}, {50, 50}); }},
  };
  for (const auto& route : routes) {
    ManagerFixture f;
    f.WriteDocument("a.cvd", 2, "Alpha");
    const std::string cvp = f.WriteProject(f.Work("r.cvp"), f.dir.File("work"), {"a.cvd"});
    route.open(f, cvp);
    QTRY_VERIFY2(f.manager->isVisible(), route.name);
    QCOMPARE(f.manager->Current().FilePath, cvp);
    QCOMPARE(f.doc.DocumentFileName(), f.Work("a.cvd"));
  }
}

void ProjectManagerTest::copyDeleteAndDoneAskFirst() {
  ManagerFixture f;
  f.WriteDocument("a.cvd", 1, "Alpha");
  f.WriteDocument("spare.cvd", 1, "Spare");
  const std::string cvp = f.WriteProject(f.Work("p.cvp"), f.dir.File("work"), {"a.cvd"});
  QVERIFY(f.manager->OpenProject(cvp));
  // Copy a document from elsewhere, then again over the copy: the second time asks first.
  corvina::testing::TempDir elsewhere;
  core::Document other;
  other.SetTitle("Visitor");
  (void)core::WriteFileAtomic(elsewhere.File("visitor.cvd"), core::EncodeDocument(other.Contents()));
  f.answers.Push(DialogAnswerer::ChooseFile(elsewhere.File("visitor.cvd")));
  f.manager->Command("DocCopy")->trigger();
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(core::FileExists(f.Work("visitor.cvd")));
  QVERIFY(f.Items(f.Others()).contains("Visitor........................ [ visitor.cvd ]"));
  f.answers.Clear();
  f.answers.Push(DialogAnswerer::ChooseFile(elsewhere.File("visitor.cvd")));
  f.answers.Push(DialogAnswerer::Click(QMessageBox::No));
  f.manager->Command("DocCopy")->trigger();
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(f.answers.Seen().back().text, QString("A file by that name already exists.\n\rDo you want to overwrite that file?"));

  // Deleting other documents asks; No keeps them, Yes removes them from the disk.
  f.ClickItem(f.Others(), 0);  // "Spare..." sorts before "Visitor..."
  f.answers.Clear();
  f.answers.Push(DialogAnswerer::Click(QMessageBox::No));
  f.manager->Command("DocDelete")->trigger();
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(f.answers.Seen().back().text, QString("This will actually (physically) delete files from your disk. Continue ?"));
  QVERIFY(core::FileExists(f.Work("spare.cvd")));
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Yes));
  f.manager->Command("DocDelete")->trigger();
  QTRY_VERIFY(f.answers.Done());
  QVERIFY(!core::FileExists(f.Work("spare.cvd")));
  QCOMPARE(f.Items(f.Others()), (QStringList{"Visitor........................ [ visitor.cvd ]"}));

  // A changed project is offered for saving when the manager is closed.
  f.ClickItem(f.Others(), 0);
  f.Click("AddButt");
  f.answers.Clear();
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Yes));
  f.Click("DoneButt");
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(f.answers.Seen().back().text, QString("Project has changed.\n\rDo you want to save changes?"));
  QVERIFY(!f.manager->isVisible());
  QVERIFY(core::ReadFile(cvp)->find("visitor.cvd\r\nOK") != std::string::npos);
  QVERIFY(f.answers.Unexpected().empty());
}

void ProjectManagerTest::theFirstRunOpensTheSampleAsAProject() {
  ManagerFixture f;
  QVERIFY(f.settings.SetSetupStatus("Ok"));  // the browser was found on an earlier run
  std::filesystem::copy(std::string(CORVINA_SOURCE_DATA_DIR) + "/samples", f.Home("samples"));
  std::filesystem::copy(std::string(CORVINA_SOURCE_DATA_DIR) + "/intlchar.dat", f.Home("intlchar.dat"));
  shell::ui::StartupOptions options;
  options.registerFileTypes = false;
  options.detectBrowser = [] { return std::string("firefox %1"); };
  shell::ui::Startup startup(*f.window, f.services, options);
  QSignalSpy ready(&startup, &shell::ui::Startup::Ready);
  startup.Begin();
  QTest::mouseClick(startup.Splash(), Qt::LeftButton, {}, QPoint(200, 100));
  QTRY_COMPARE(ready.count(), 1);
  QCOMPARE(f.manager->Current().Name, std::string("Sample Site"));
  QCOMPARE(f.manager->Current().Folder, f.Home("samples/"));
  QCOMPARE(f.Items(f.Members()), (QStringList{"Welcome to Corvina", "About this sample"}));
  QCOMPARE(f.doc.DocumentFileName(), f.Home("samples/welcome.cvd"));
  QCOMPARE(f.store.Get("Setup", "RunOne"), std::string("No"));
  QVERIFY(f.answers.Unexpected().empty());
}



// A document of text areas, each given as (sub kind, plain text); formatted text is stored as RTF.
std::string WriteTextDocument(const std::string& path, const std::string& title,
                              const std::vector<std::pair<uint8_t, std::string>>& areas) {
  core::Document doc;
  doc.SetTitle(title);
  corvina::testing::DocumentBuilder b(doc);
  int top = 20;
  for (const auto& [sub, plain] : areas) {
    const std::string payload = sub == core::SubCustomHTML ? plain : text::WriteRtf(text::PlainRichText(plain));
    b.Add(core::KindText, sub, {20, top, 400, top + 80}, payload);
    top += 100;
  }
  (void)core::WriteFileAtomic(path, core::EncodeDocument(doc.Contents()));
  return path;
}

std::string PlainTextOf(const core::Document& doc, int n) {
  const std::string plain = text::LoadRichText(doc.Area(n).Payload).Text();
  return plain.substr(0, plain.find_last_not_of(' ') + 1);
}

std::unique_ptr<core::Document> ReadBack(const std::string& path) {
  auto doc = std::make_unique<core::Document>();
  auto contents = core::ReadWholeDocument(path);
  if (contents) doc->ReplaceContents(std::move(*contents));
  return doc;
}

void ProjectManagerTest::spellCheckSelectedCorrectsTheDocumentsOnDisk() {
  ManagerFixture f;
  QAction* command = f.manager->Command("DocSpell");
  QVERIFY(command->isVisible());
  QVERIFY2(command->isEnabled(), "the en_US dictionary is installed");
  const std::string a = WriteTextDocument(f.Work("a.cvd"), "Alpha",
                                          {{core::SubFormatted, "the cat sat on teh mat"},
                                           {core::SubCustomHTML, "<p>teh html stays</p>"}});
  // b.cvd is no document: it is named in the report and the others are still checked.
  (void)core::WriteFileAtomic(f.Work("b.cvd"), "CVD but broken beyond repair");
  const std::string c = WriteTextDocument(f.Work("c.cvd"), "Gamma",
                                          {{core::SubFormatted, "a speling mistake"},
                                           {core::SubFormatted, "we recieve mail"}});
  QVERIFY(f.manager->OpenProject(f.WriteProject(f.Work("p.cvp"), f.dir.File("work"), {"a.cvd", "b.cvd", "c.cvd"})));
  QCOMPARE(f.doc.DocumentFileName(), a);  // the first member is open in the designer
  f.ClickItem(f.Members(), 0);
  f.ClickItem(f.Members(), 2, Qt::ShiftModifier);
  QCOMPARE(f.manager->SelectedDocumentPaths().size(), size_t(3));

  QStringList asked;
  const auto change = [&asked](const char* word) {
    return [&asked, word](QWidget* dialog) {
      QCOMPARE(dialog->objectName(), QString("SpellDialog"));
      asked << dialog->windowTitle().section(" - ", 1) + ": " + dialog->findChild<QLabel*>("CheckedWord")->text();
      if (const QByteArray shots = qgetenv("CORVINA_SHOTS"); !shots.isEmpty())
        dialog->grab().save(shots + "/project-spell-" + QString::number(asked.size()) + ".png");
      auto* replacement = dialog->findChild<QLineEdit*>("ReplacementWord");
      replacement->selectAll();
      QTest::keyClicks(replacement, word);
      corvina::testing::ClickButton(dialog, "ChangeButt");
    };
  };
  f.answers.Push(change("the"));
  f.answers.Push(change("spelling"));
  f.answers.Push([&asked](QWidget* dialog) {
    asked << dialog->windowTitle().section(" - ", 1) + ": " + dialog->findChild<QLabel*>("CheckedWord")->text();
    corvina::testing::ClickButton(dialog, "IgnoreButt");
  });
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
  corvina::testing::ClickMenu(*f.manager, {"Document", "Spell-check selected"});
  QTRY_VERIFY(f.answers.Done());
  QCOMPARE(asked, (QStringList{"a.cvd: teh", "c.cvd: speling", "c.cvd: recieve"}));
  const QString report = f.answers.Seen().back().text;
  QVERIFY2(report.contains(QString::fromStdString(f.Work("b.cvd"))), qPrintable(report));
  QVERIFY(!report.contains("a.cvd") && !report.contains("c.cvd"));

  const auto docA = ReadBack(a);
  QCOMPARE(PlainTextOf(*docA, 1), std::string("the cat sat on the mat"));
  QCOMPARE(docA->Area(2).Payload, std::string("<p>teh html stays</p>"));
  const auto docC = ReadBack(c);
  QCOMPARE(PlainTextOf(*docC, 1), std::string("a spelling mistake"));
  QCOMPARE(PlainTextOf(*docC, 2), std::string("we recieve mail"));
  QCOMPARE(*core::ReadFile(f.Work("b.cvd")), std::string("CVD but broken beyond repair"));
  // The open page was one of them: the designer shows the corrected text.
  QCOMPARE(f.doc.DocumentFileName(), a);
  QCOMPARE(PlainTextOf(f.doc, 1), std::string("the cat sat on the mat"));
  QVERIFY(!f.doc.DocumentChanged());
  QVERIFY(f.answers.Unexpected().empty());
}

QTreeWidgetItem* FindNode(QTreeWidgetItem* item, const QString& text) {
  if (item->text(0) == text) return item;
  for (int i = 0; i < item->childCount(); ++i)
    if (QTreeWidgetItem* found = FindNode(item->child(i), text)) return found;
  return nullptr;
}

void DoubleClickNode(QTreeWidget* tree, const QString& text) {
  QTreeWidgetItem* item = FindNode(tree->topLevelItem(0), text);
  QVERIFY2(item, qPrintable(text));
  tree->scrollToItem(item);
  const QPoint at = tree->visualItemRect(item).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

void ProjectManagerTest::structureDoubleClickOpensPagesAndFiles() {
  ManagerFixture f;
  corvina::testing::SiteFixture site;
  QVERIFY(core::WriteFileAtomic(site.Path("index.htm"), "<HTML><BODY>The home page</BODY></HTML>"));
  QVERIFY(project::SaveProjectFile(site.project));
  QVERIFY(f.manager->OpenProject(site.project.FilePath));
  OpenedFiles desktop;
  f.Click("InspectButt");
  QTRY_VERIFY(f.manager->Structure()->isVisible());
  QTreeWidget* tree = f.manager->Structure()->Tree();
  tree->expandAll();

  // A picture is shown in the window itself: one that is no GIF at all is reported and the
  // tree stays; a missing one and an external link open nothing.
  f.answers.Push(DialogAnswerer::Click(QMessageBox::Ok));
  DoubleClickNode(tree, "  Logo   [ logo.gif ] : 1000 bytes.");
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QVERIFY2(f.answers.Seen().back().text.contains(QString::fromStdString(site.Path("logo.gif"))),
           qPrintable(f.answers.Seen().back().text));
  QVERIFY(tree->isVisible());
  DoubleClickNode(tree, "     [ missing.gif ] : 0 bytes.");
  DoubleClickNode(tree, "  http://example.com/");
  QTest::qWait(50);
  QCOMPARE(f.answers.Seen().size(), size_t{1});
  QVERIFY(desktop.files.isEmpty());
  QVERIFY(f.manager->Structure()->isVisible());

  // A link to a generated page opens the page in the HTML workbench.
  QString shown;
  f.answers.Push([&shown, &f](QWidget* dialog) {
    QCOMPARE(dialog->objectName(), QString("THTMLWin"));
    QVERIFY2(!f.manager->Structure()->isVisible(), "the workbench takes the place of the tree");
    shown = dialog->findChild<QPlainTextEdit*>("theHTML")->toPlainText();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  DoubleClickNode(tree, "  index.htm");
  QTRY_VERIFY(f.answers.Done());
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QVERIFY2(shown.contains("The home page"), qPrintable(shown));
  QTRY_VERIFY(f.manager->Structure()->isVisible());
  QVERIFY(desktop.files.isEmpty());
  QCOMPARE(*core::ReadFile(site.Path("index.htm")), std::string("<HTML><BODY>The home page</BODY></HTML>"));
  QVERIFY(f.answers.Unexpected().empty());
}

void ProjectManagerTest::indexDialogKeepsItsMarksWhileTheProjectStays() {
  ManagerFixture f;
  f.WriteDocument("a.cvd", 1, "Alpha");
  f.WriteDocument("b.cvd", 1, "Beta");
  f.WriteDocument("c.cvd", 1, "Gamma");
  f.WriteDocument("d.cvd", 1, "Delta");
  QVERIFY(f.manager->OpenProject(f.WriteProject(f.Work("p.cvp"), f.dir.File("work"), {"a.cvd", "b.cvd", "c.cvd"})));
  corvina::testing::DocumentBuilder build(f.doc);
  const int n = build.Text({20, 60, 400, 260}, text::WriteRtf(text::PlainRichText("Menu")));
  const auto checked = [](QWidget* dialog) {
    QStringList marks;
    auto* list = dialog->findChild<QListWidget*>("IndexList");
    for (int i = 0; i < list->count(); ++i)
      marks << list->item(i)->text() + (list->item(i)->checkState() == Qt::Checked ? "+" : "-");
    return marks;
  };
  // Runs the editor, opens the index from it and lets `answer` handle the index dialog.
  QString inserted;
  const auto runIndex = [&](std::function<void(QWidget*)> answer, bool textChanged) {
    inserted.clear();
    f.answers.Push([&inserted](QWidget* w) {
      auto* editor = qobject_cast<text::ui::TextDialog*>(w);
      QVERIFY2(editor, "the text editor was expected");
      editor->SelectModel({4, 0});
      editor->Action("Indexer")->trigger();
      inserted = editor->TextInput()->toPlainText();
      QTest::mouseClick(editor->findChild<QPushButton*>("CancelButt"), Qt::LeftButton);
    });
    f.answers.Push(std::move(answer));
    if (textChanged) f.answers.Push(DialogAnswerer::Click(QMessageBox::Yes));  // leave the editor without its changes
    shell::ui::OpenAreaEditor(*f.window, f.services, n, design::EditorKind::Text, false);
    QTRY_VERIFY(f.answers.Done());
  };

  QStringList first, second, third;
  runIndex([&](QWidget* dialog) {
    first = checked(dialog);
    // A click on Beta's text, well right of its box, takes it out of the index.
    auto* list = dialog->findChild<QListWidget*>("IndexList");
    const QRect beta = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(beta.left() + 60, beta.center().y()));
    QTest::mouseClick(dialog->findChild<QPushButton*>("CreateIndex"), Qt::LeftButton);
  }, true);
  QCOMPARE(first, (QStringList{"Alpha+", "Beta+", "Gamma+"}));
  QVERIFY2(inserted.contains("[ Alpha | Gamma ]"), qPrintable(inserted));

  // Opened again over the same project, the marks are as the user left them.
  runIndex([&](QWidget* dialog) {
    second = checked(dialog);
    // The file-name switch follows into the manager.
    auto* names = dialog->findChild<QCheckBox*>("UseFileNames");
    ClickCheckBox(names);
    QTest::mouseClick(dialog->findChild<QPushButton*>("CancelButt"), Qt::LeftButton);
  }, false);
  QCOMPARE(second, (QStringList{"Alpha+", "Beta-", "Gamma+"}));
  QVERIFY(f.manager->findChild<QCheckBox*>("ShowFileNames")->isChecked());

  // A member added to the project: the lists are built again, every entry checked.
  f.ClickItem(f.Others(), 0);
  f.Click("AddButt");
  runIndex([&](QWidget* dialog) {
    third = checked(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>("CancelButt"), Qt::LeftButton);
  }, false);
  QCOMPARE(third, (QStringList{"a.cvd+", "b.cvd+", "c.cvd+", "d.cvd+"}));
  QVERIFY(f.answers.Unexpected().empty());
}

}  // namespace

QTEST_MAIN(ProjectManagerTest)
#include "ProjectManagerTest.moc"
