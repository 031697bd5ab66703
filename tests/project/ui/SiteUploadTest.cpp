// The "Site Upload (FTP)" window driven with the mouse and keyboard: its list and the enabling
// of its buttons, an upload to a real FTP server on 127.0.0.1, publishing into a folder, and
// the project manager's Upload command.

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <filesystem>

#include "core/FileIO.h"
#include "project/Project.h"
#include "project/ui/ProjectManager.h"
#include "project/ui/SiteUpload.h"
#include "tests/project/FtpServerFixture.h"
#include "tests/project/SiteFixture.h"
#include "tests/project/TransferServers.h"
#include "shell/ui/CardHost.h"
#include "tests/shell/ui/ServicesTestSupport.h"

using namespace corvina;
namespace fs = std::filesystem;

namespace {

// The tests count on these five names: a full upload reports 5 files sent, and a run after one
// page was rewritten reports 1 sent and 4 unchanged.
const std::vector<std::string> kSiteFiles{"about.htm", "chime.wav", "logo.gif", "photo.jpg", "welcome.htm"};

// The shipped sample site in a fresh folder, its pages written as they would be generated.
struct SampleSite {
  // Declared first because members are initialised in declaration order and the paths below are
  // made by calling dir.File.
  corvina::testing::TempDir dir;
  // These are only paths. The constructor creates site and server, while a test that needs out has
  // to create it.
  std::string site = dir.File("site"), root = dir.File("server"), out = dir.File("out");
  project::Project project;
  SampleSite() {
    // Without a recursive option the copy takes the files directly in samples and leaves its
    // subfolders out. It also creates site, so only the server's folder needs making.
    fs::copy(std::string(CORVINA_SOURCE_DATA_DIR) + "/samples", site);
    fs::create_directories(root);
    (void)core::WriteFileAtomic(site + "/welcome.htm", "<HTML>welcome</HTML>\r\n");
    (void)core::WriteFileAtomic(site + "/about.htm", "<HTML>about</HTML>\r\n");
    // Opening the copied project, not the shipped one, keeps what an upload writes beside it, such
    // as ftp0.log, inside the temporary folder.
    project = *project::OpenProjectFile(site + "/sample project.cvp");
  }
};

// Records the cards the window shows.
struct Cards : shell::ui::CardHost {
  // Card numbers in the order they were shown, so comparing the whole vector also catches a
  // repeated or unexpected card.
  std::vector<int> shown;
  void ShowCard(int n) override { shown.push_back(n); }
};

// Shows the upload window for a project and works its widgets through simulated input. Widgets are
// found by object name, so the tests depend on those names.
struct Window {
  project::ui::SiteUploadWindow w;
  // A card host is optional. A test that passes one declares it before the Window, so that it
  // outlives the window holding the pointer.
  explicit Window(const project::Project& p, shell::ui::CardHost* cards = nullptr) : w(p, nullptr, cards) {
    w.show();
    (void)QTest::qWaitForWindowExposed(&w);
  }
  template <class T>
  T* Find(const char* name) const {
    // Type and object name must both match, otherwise findChild returns null. A widget renamed or
    // given another class in the window needs the same change in the tests.
    return w.findChild<T*>(name);
  }
  QPushButton* Button(const char* name) const { return Find<QPushButton>(name); }
  // Typing adds to the field and does not clear it first: typing three blanks and then
  // "ftp.example.com" leaves the blanks in front of the name.
  void Type(const char* field, const QString& text) const { QTest::keyClicks(Find<QLineEdit>(field), text); }
  QString State() const { return Find<QLabel>("State")->text(); }
  // Picks the protocol the way a user does: opens the box and moves down to it.
  void ChooseProtocol(int index) const {
    auto* box = Find<QComboBox>("Protocol");
    box->setFocus();
    // Home makes the result independent of the current entry. Index 0 is FTP, 1 is SFTP and 2 is
    // FTPS, so ChooseProtocol(2) presses Home and then Down twice.
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
  }
  // The point (8, 8) aims at the indicator on the left. The default is the widget's centre, which
  // can miss both indicator and label when the layout stretches the box.
  void Tick(const char* name) const { QTest::mouseClick(Find<QCheckBox>(name), Qt::LeftButton, {}, QPoint(8, 8)); }
  // Adds a line at the end of the file list by typing it.
  void AddListLine(const QString& line) const {
    auto* list = Find<QPlainTextEdit>("Files");
    list->setFocus();
    // Ctrl+End goes to the end of the whole text, so that Return opens a line after the last file
    // name and does not split an existing one.
    QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClicks(list, line);
  }
};

}  // namespace

// Qt Test runs each private slot as a test of its own. Every slot builds its own fixture and
// window, so none relies on what another left behind.
class SiteUploadTest : public QObject {
  Q_OBJECT
 private slots:
  void listAndButtons() {
    corvina::testing::SiteFixture fixture;
    QVERIFY(project::SaveProjectFile(fixture.project));
    Window win(fixture.project);
    QCOMPARE(win.w.windowTitle(), QString("Site Upload (FTP)"));
    QCOMPARE(win.Find<QPlainTextEdit>("Files")->toPlainText(),
             QString(" index.htm\n back.gif\n logo.gif\n missing.gif\n about.htm\n clip.wav"));
    QCOMPARE(win.w.findChild<QLabel*>("State")->text(), QString());
    QCOMPARE(win.Find<QLabel>("Count")->text(), QString("6 file(s)."));
    // The buttons unlock in steps: a script needs a host and a user, and an upload needs a script.
    QVERIFY(!win.Button("CreateScript")->isEnabled());
    QVERIFY(!win.Button("UploadButton")->isEnabled());
    // A host of blanks counts as no host, so adding a user name is not yet enough to enable
    // "CreateScript".
    win.Type("Host", "   ");
    win.Type("User", "webmaster");
    QVERIFY(!win.Button("CreateScript")->isEnabled());
    win.Type("Host", "ftp.example.com");
    QVERIFY(win.Button("CreateScript")->isEnabled());
    QTest::mouseClick(win.Button("CreateScript"), Qt::LeftButton);
    QVERIFY(win.Button("UploadButton")->isEnabled());
    // The title gains the script's file name only once the script was created; before that it is
    // the bare window name checked above.
    QCOMPARE(win.w.windowTitle(), QString::fromStdString("Site Upload (FTP) - " + project::ScriptFileName(fixture.project)));
    // Any edit of the list calls for a new script.
    auto* list = win.Find<QPlainTextEdit>("Files");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClicks(list, " more.gif");
    QVERIFY(!win.Button("UploadButton")->isEnabled());
  }

  void uploadsToARealServerThenOnlyWhatChanged() {
    SampleSite s;
    // The server hands out s.root, so an uploaded file can be compared byte for byte on disk.
    corvina::testing::FtpServer server(s.root);
    QVERIFY(server.Port() > 0);
    Window win(s.project);
    // The host field takes the address and the port separated by a blank. The port comes from the
    // running server and can't be written as a constant.
    win.Type("Host", QString("127.0.0.1 %1").arg(server.Port()));
    win.Type("User", "web");
    win.Type("Password", corvina::testing::kFtpPassword);
    win.Type("Directory", "www");
    // The server's folder starts empty, so "www" does not exist yet and the window has to be told
    // to create it.
    QTest::mouseClick(win.Find<QCheckBox>("CreateBase"), Qt::LeftButton, {}, QPoint(8, 8));
    QVERIFY(win.Find<QCheckBox>("CreateBase")->isChecked());
    // Every upload needs a new script first, because "UploadButton" is disabled again once an
    // upload has ended.
    auto upload = [&] {
      QTest::mouseClick(win.Button("CreateScript"), Qt::LeftButton);
      QTest::mouseClick(win.Button("UploadButton"), Qt::LeftButton);
      // Checked right after the click and before any waiting, so "Close" has to be disabled by the
      // click itself.
      QVERIFY(!win.Button("Close")->isEnabled());
      // The macro keeps the event loop running while it polls and goes on as soon as the upload
      // ends; 30 seconds is only the limit.
      QTRY_VERIFY_WITH_TIMEOUT(!win.w.Uploading(), 30000);
    };
    upload();
    QCOMPARE(win.State(), QString("5 file(s) sent."));
    for (const auto& name : kSiteFiles)
      QCOMPARE(*core::ReadFile(s.root + "/www/" + name), *core::ReadFile(s.site + "/" + name));
    QVERIFY(win.Find<QPlainTextEdit>("Files")->toPlainText().endsWith("* Log in ftp0.log in the project directory *"));
    // No script file is left behind after the upload, which fits the upload button being off until
    // the next "CreateScript".
    QVERIFY(!core::FileExists(project::ScriptFileName(s.project)));
    QVERIFY(!win.Button("UploadButton")->isEnabled());

    (void)core::WriteFileAtomic(s.site + "/about.htm", "<HTML>about, changed</HTML>\r\n");
    upload();
    // One changed page and four unchanged ones make the five site files again, so the log line now
    // at the end of the list is not counted as a file.
    QCOMPARE(win.State(), QString("1 file(s) sent, 4 unchanged and not sent."));
    QCOMPARE(*core::ReadFile(s.root + "/www/about.htm"), *core::ReadFile(s.site + "/about.htm"));
  }

  void aWrongPasswordIsShown() {
    SampleSite s;
    corvina::testing::FtpServer server(s.root);
    Window win(s.project);
    win.Type("Host", QString("127.0.0.1 %1").arg(server.Port()));
    win.Type("User", "web");
    win.Type("Password", "wrong");
    QTest::mouseClick(win.Button("CreateScript"), Qt::LeftButton);
    QTest::mouseClick(win.Button("UploadButton"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!win.w.Uploading(), 30000);
    QVERIFY2(win.State().startsWith("Upload failed: the server refused the login"), qPrintable(win.State()));
    // The refused login must come before any change on the server, so not even a folder may appear
    // there.
    QVERIFY(fs::is_empty(s.root));
  }

  void publishesIntoTheChosenFolder() {
    SampleSite s;
    // The dialog chooses among existing folders, and SampleSite only names this one.
    fs::create_directories(s.out);
    Window win(s.project);
    // Ticking "Sources" makes the page's own document, welcome.cvd, go along with the generated
    // files; the last check of this test looks for it.
    QTest::mouseClick(win.Find<QCheckBox>("Sources"), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseClick(win.Button("Publish"), Qt::LeftButton);
    QFileDialog* dialog = nullptr;
    // The dialog may appear only after the click has returned, so the lookup is part of the
    // retried condition and is repeated until a visible dialog is found.
    QTRY_VERIFY((dialog = win.w.findChild<QFileDialog*>("PublishFolder")) && dialog->isVisible());
    // The dialog opened in the site's parent folder; the folder is typed into its name field
    // and confirmed with its Choose button.
    dialog->setDirectory(QString::fromStdString(s.dir.Path()));
    // "fileNameEdit" and "buttonBox" are names inside Qt's own dialog. A native system dialog has
    // no such children, so this test needs the Qt one.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(name);
    name->setFocus();
    name->selectAll();
    // The relative name is resolved against the directory set above, which makes it s.out.
    QTest::keyClicks(name, "out");
    auto* box = dialog->findChild<QDialogButtonBox*>("buttonBox");
    QVERIFY(box);
    // When a folder is being chosen, the button labelled Choose is still the standard Open button.
    QPushButton* choose = box->button(QDialogButtonBox::Open);
    QVERIFY(choose && choose->isEnabled());
    QTest::mouseClick(choose, Qt::LeftButton);
    QTRY_VERIFY(win.State().startsWith("The project was successfully published in the "));
    for (const auto& name : kSiteFiles)
      QCOMPARE(*core::ReadFile(s.out + "/" + name), *core::ReadFile(s.site + "/" + name));
    QVERIFY(core::FileExists(s.out + "/welcome.cvd"));
  }

  void ftpsWithAnAcceptedCertificateShowsCardAndSendsOnlyWhatChanged() {
    SampleSite s;
    // The certificate folder lies beside the served folder and not in it, or the later check that
    // s.root is empty would fail.
    corvina::testing::FtpsServer server(s.root, s.dir.File("tls"), corvina::testing::kFtpPassword);
    QVERIFY(server.Port() > 0);
    Cards cards;
    Window win(s.project, &cards);
    // The box has a meaning only for FTPS: it is disabled under FTP and becomes usable, still
    // unticked, when FTPS is chosen.
    QVERIFY(!win.Find<QCheckBox>("AcceptSelfSigned")->isEnabled());
    win.ChooseProtocol(2);
    QCOMPARE(win.Button("UploadButton")->text(), QString("Upload using FTPS"));
    QVERIFY(win.Find<QCheckBox>("AcceptSelfSigned")->isEnabled());
    QVERIFY(!win.Find<QCheckBox>("AcceptSelfSigned")->isChecked());
    win.Type("Host", QString("127.0.0.1 %1").arg(server.Port()));
    win.Type("User", "web");
    win.Type("Password", corvina::testing::kFtpPassword);
    win.Type("Directory", "www");
    win.Tick("CreateBase");
    auto upload = [&] {
      QTest::mouseClick(win.Button("CreateScript"), Qt::LeftButton);
      QTest::mouseClick(win.Button("UploadButton"), Qt::LeftButton);
      QTRY_VERIFY_WITH_TIMEOUT(!win.w.Uploading(), 30000);
    };
    // Not accepted yet: the certificate nobody signed is refused and nothing lands.
    upload();
    QVERIFY2(win.State().startsWith("Upload failed: could not connect: the server's certificate is not trusted"),
             qPrintable(win.State()));
    QVERIFY(fs::is_empty(s.root));
    // By now exactly one card was shown, number 25, although the upload itself failed.
    QCOMPARE(cards.shown, std::vector<int>{25});
    // The other fields keep their values after the failure, so this tick is the only difference
    // between the refused upload and the one that succeeds.
    win.Tick("AcceptSelfSigned");
    upload();
    QCOMPARE(win.State(), QString("5 file(s) sent."));
    for (const auto& name : kSiteFiles)
      QCOMPARE(*core::ReadFile(s.root + "/www/" + name), *core::ReadFile(s.site + "/" + name));
    (void)core::WriteFileAtomic(s.site + "/welcome.htm", "<HTML>welcome, changed</HTML>\r\n");
    upload();
    QCOMPARE(win.State(), QString("1 file(s) sent, 4 unchanged and not sent."));
    QCOMPARE(*core::ReadFile(s.root + "/www/welcome.htm"), *core::ReadFile(s.site + "/welcome.htm"));
    // Back on FTP the choice for that server is gone.
    win.ChooseProtocol(0);
    QVERIFY(!win.Find<QCheckBox>("AcceptSelfSigned")->isChecked());
  }

  void sftpShowsTheLiveLogAndCancelKeepsOnlyConfirmedFiles() {
    SampleSite s;
    corvina::testing::SshServer server(s.dir.File("ssh"), true);
    QVERIFY(server.Port() > 0);
    // A file still on its way to the slow server when the cancel comes.
    (void)core::WriteFileAtomic(s.site + "/big.bin", std::string(12 << 20, 'z'));
    Window win(s.project);
    // A file of its own in the temporary folder keeps the test away from the known hosts of the
    // user running it.
    win.w.SetKnownHostsFile(s.dir.File("known_hosts"));
    win.ChooseProtocol(1);
    QCOMPARE(win.Button("UploadButton")->text(), QString("Upload using SFTP"));
    win.Type("Host", QString("127.0.0.1 %1").arg(server.Port()));
    win.Type("User", QString::fromStdString(corvina::testing::CurrentUser()));
    win.Type("KeyFile", QString::fromStdString(server.UserKey()));
    // SFTP gets the full path of the folder here, whereas the FTP tests name "www" relative to the
    // folder their server hands out.
    win.Type("Directory", QString::fromStdString(s.root));
    // Added last, so that the five site files go first. The count of 5 after the cancel depends on
    // this order.
    win.AddListLine(" big.bin");
    QTest::mouseClick(win.Button("CreateScript"), Qt::LeftButton);
    QTest::mouseClick(win.Button("UploadButton"), Qt::LeftButton);
    // The list has turned into the log, refreshed while the client runs.
    auto* list = win.Find<QPlainTextEdit>("Files");
    QVERIFY(list->isReadOnly());
    QVERIFY(list->font().bold());
    QVERIFY(win.Button("Cancel")->isVisible());
    QVERIFY(!win.Button("Close")->isVisible());
    QVERIFY(!win.Find<QLineEdit>("Host")->isVisible());
    QVERIFY(win.Find<QLabel>("Command")->text().startsWith("sftp < \""));
    // Once the log names big.bin, the smaller files before it are done and the cancel falls into
    // the long transfer.
    QTRY_VERIFY_WITH_TIMEOUT(list->toPlainText().contains("big.bin"), 20000);
    QVERIFY(list->toPlainText().startsWith("Logging to ftp0.log...\nStarting up SFTP...\n"));
    QTest::mouseClick(win.Button("Cancel"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!win.w.Uploading(), 30000);
    QVERIFY2(win.State().startsWith("Upload cancelled: 5 file(s) sent."), qPrintable(win.State()));
    QVERIFY(!list->isReadOnly());
    QVERIFY(win.Button("Close")->isVisible());
    QVERIFY(!win.Button("Cancel")->isVisible());
    QVERIFY(list->toPlainText().endsWith("* Log in ftp0.log in the project directory *"));
    const auto manifest = *project::ReadManifest(project::ManifestFileName(s.project));
    // The manifest must agree with the status line: one destination with the five confirmed files,
    // and no entry for the file that was cut off.
    QCOMPARE(manifest.destinations.size(), size_t(1));
    QCOMPARE(manifest.destinations[0].files.size(), size_t(5));
    for (const auto& f : manifest.destinations[0].files) QVERIFY(f.name != "big.bin");
  }

  void printsTheListTitledWithTheProject() {
    SampleSite s;
    Window win(s.project);
    QCOMPARE(win.w.PrintTitle(), QString::fromStdString(s.project.Name) + " - Files used in project.");
    QPrinter pdf;
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(QString::fromStdString(s.dir.File("list.pdf")));
    win.w.PrintTo(pdf);
    const auto bytes = core::ReadFile(s.dir.File("list.pdf"));
    // The signature shows that a PDF was written, and the minimum size rules out a file cut off
    // right after its header.
    QVERIFY(bytes && bytes->starts_with("%PDF") && bytes->size() > 500);
    // "Print" asks first; declining prints nothing.
    QTimer::singleShot(0, [&] {
      // Queued before the click on "Print", because a modal dialog can hold that click in its own
      // event loop until something closes it.
      QTRY_VERIFY(win.w.findChild<QPrintDialog*>());
      win.w.findChild<QPrintDialog*>()->reject();
    });
    QTest::mouseClick(win.Button("Print"), Qt::LeftButton);
    QVERIFY(win.Button("PrintSetup")->isVisible());
  }

  void theManagersUploadCommandOpensTheWindow() {
    corvina::testing::ServicesFixture f;
    auto* manager = project::ui::InstallProjectManager(*f.window, f.services);
    QAction* upload = manager->Command("Upload");
    QVERIFY(upload && upload->isVisible());
    // Triggering the action takes the same path as choosing the command. The window is then looked
    // for among the manager's children.
    upload->trigger();
    QTRY_VERIFY(manager->findChild<project::ui::SiteUploadWindow*>() &&
                manager->findChild<project::ui::SiteUploadWindow*>()->isVisible());
  }
};

// Supplies main with a QApplication. The moc file is included below because the Q_OBJECT class is
// defined in this source file and not in a header.
QTEST_MAIN(SiteUploadTest)
#include "SiteUploadTest.moc"
