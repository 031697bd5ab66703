/*
 * Checks the path of a picture through the optimizer: progress reports, resampling and encoding
 * that can be stopped, the working files that hold the result, and saving and linking it. A
 * Progress goes down through Resample, EncodeJpeg and Analyse, and a callback that returns false
 * must end each of them with the stopped error. OwnWorkingFiles has to be reserved before a
 * conversion and removes its files when its life ends, so block scopes matter in these tests. The
 * remaining tests cover plain rules for texts, input fields, enabled controls and the question
 * asked before a link is set.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <random>
#include <vector>

#include "core/Paths.h"
#include "core/Document.h"
#include "core/FileIO.h"
#include "core/ScriptedPrompter.h"
#include "images/Bmp.h"
#include "images/Gif.h"
#include "images/Jpeg.h"
#include "images/Optimizer.h"
#include "images/OptimizerControls.h"
#include "images/Progress.h"
#include "images/Resample.h"
#include "tests/support/DocumentBuilder.h"
#include "tests/support/TempDir.h"

namespace corvina::images {
namespace {

using core::Answer;
using core::RGB;

// The seed is fixed and the standard defines the sequence of mt19937, so every run gets the same
// bytes. Noise hardly compresses, which makes the encoded files large, and a change to any pixel
// shows up.
Image Noise(int w, int h, unsigned seed = 7) {
  Image image = Image::Create(w, h);
  std::mt19937 rng(seed);
  for (auto& b : image.pixels) b = static_cast<uint8_t>(rng());
  return image;
}

// ---- progress ----

TEST(Progress, PartsMapIntoTheWholeAndStoppingSticks) {
  std::vector<int> heard;
  bool keepGoing = true;
  const Progress whole([&](int p) {
    heard.push_back(p);
    return keepGoing;
  });
  // Half of the part 0 to 50 is 25. The nested part is the first half of 50 to 100, so its end is
  // 75. Zero of zero ends the part 20 to 40 at 40, and 7 of 5 is held at 100.
  EXPECT_TRUE(whole.Part(0, 50).Report(1, 2));
  EXPECT_TRUE(whole.Part(50, 100).Part(0, 50).Report(1, 1));
  EXPECT_TRUE(whole.Part(20, 40).Report(0, 0)) << "no work counts as done";
  EXPECT_TRUE(whole.Report(7, 5)) << "more than the total is the whole";
  EXPECT_EQ(heard, (std::vector<int>{25, 75, 40, 100}));

  keepGoing = false;
  EXPECT_FALSE(whole.Part(0, 10).Report(1, 2));
  EXPECT_TRUE(whole.Stopped());
  // The callback would now agree to go on, yet the stop is remembered and shared by parts made
  // later. The empty list shows that the callback is not even asked again.
  keepGoing = true;
  heard.clear();
  EXPECT_FALSE(whole.Part(90, 100).Report(1, 1)) << "a stopped piece of work stays stopped";
  EXPECT_TRUE(heard.empty());
}

TEST(Progress, WithoutCallbackNeverStops) {
  // A Progress made without a callback is valid, so code that does the work can report without
  // testing for one.
  const Progress none;
  EXPECT_TRUE(none.Part(0, 10).Report(3, 4));
  EXPECT_FALSE(none.Stopped());
}

TEST(ResampleProgress, ReportsUpToTheEndAndChangesNoPixel) {
  // Going from 97 x 61 to 40 x 90 shrinks the width and enlarges the height, so both directions of
  // scaling are covered in one run.
  const Image source = Noise(97, 61);
  Image plain = Image::Create(40, 90);
  Image watched = Image::Create(40, 90);
  ASSERT_TRUE(Resample(source, plain, FilterOf(FilterKind::Lanczos3)).ok());
  std::vector<int> heard;
  ResampleOptions options;
  options.progress = Progress([&](int p) {
    heard.push_back(p);
    return true;
  });
  ASSERT_TRUE(Resample(source, watched, FilterOf(FilterKind::Lanczos3), options).ok());
  EXPECT_EQ(watched, plain);
  ASSERT_FALSE(heard.empty());
  // Equal neighbours are allowed, falling numbers are not. The last report needs to reach 90, not
  // 100, as a resampler may finish without a closing report.
  EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
  EXPECT_GE(heard.back(), 90);
}

TEST(ResampleProgress, StopsWhenTold) {
  const Image source = Noise(200, 200);
  Image dest = Image::Create(100, 100);
  int calls = 0;
  // The first two reports return true and the third false, so exactly three calls are expected.
  auto st = Resample(source, dest, FilterOf(FilterKind::Lanczos3), Progress([&](int) { return ++calls < 3; }));
  ASSERT_FALSE(st.ok());
  EXPECT_TRUE(IsStopped(st.error()));
  EXPECT_EQ(calls, 3) << "no report after the one that said stop";
}

TEST(ResampleProgress, EveryPathStopsWhenTold) {
  const Image source = Noise(300, 300);
  struct Case {
    const char* name;
    ResamplePath path;
    int threads;
  };
  // Each way through the resampler has its own loops and so its own places where a stop must be
  // noticed.
  const Case cases[] = {
      {"plain passes", ResamplePath::Plain, 1},
      {"best passes", ResamplePath::Best, 1},
      {"vector passes over a whole picture", ResamplePath::VectorTwoPass, 1},
      {"plain passes on four threads", ResamplePath::Plain, 4},
  };
  for (const auto& c : cases) {
    Image dest = Image::Create(150, 150);
    // The counter is a plain int without a lock, so the exact count also relies on reports that do
    // not overlap, even with four threads at work.
    int calls = 0;
    ResampleOptions options;
    options.path = c.path;
    options.threads = c.threads;
    options.progress = Progress([&](int) { return ++calls < 2; });
    auto st = Resample(source, dest, FilterOf(FilterKind::Lanczos3), options);
    ASSERT_FALSE(st.ok()) << c.name;
    EXPECT_TRUE(IsStopped(st.error())) << c.name;
    EXPECT_EQ(calls, 2) << c.name << ": no report after the one that said stop";
  }
}

TEST(ResampleProgress, ThreadsFollowedGiveTheSamePicture) {
  // The rows do not divide evenly among four threads, so an error where their shares meet would
  // show. The run with four threads also has a callback, which must not affect the pixels either.
  const Image source = Noise(333, 211, 3);
  Image alone = Image::Create(120, 90);
  ResampleOptions one;
  one.threads = 1;
  ASSERT_TRUE(Resample(source, alone, FilterOf(FilterKind::Lanczos3), one).ok());
  Image shared = Image::Create(120, 90);
  ResampleOptions four;
  four.threads = 4;
  four.progress = Progress([](int) { return true; });
  ASSERT_TRUE(Resample(source, shared, FilterOf(FilterKind::Lanczos3), four).ok());
  EXPECT_EQ(shared, alone);
}

TEST(JpegProgress, EncodingStopsWhenToldAndIsUnchangedOtherwise) {
  const Image picture = Noise(64, 64);
  auto plain = EncodeJpeg(picture, {80, true, 0});
  ASSERT_TRUE(plain.ok());
  int reports = 0;
  // The callback counts first and then compares, so it returns true each time; it merely records
  // that reports arrive. Equal bytes show that watching does not alter the file.
  JpegEncodeOptions watched{80, true, 0, Progress([&](int) { return ++reports > 0; })};
  auto same = EncodeJpeg(picture, watched);
  ASSERT_TRUE(same.ok());
  EXPECT_EQ(*same, *plain);
  EXPECT_GT(reports, 0);

  // This one refuses at the first report, so the encoder has to give up early and return no bytes.
  JpegEncodeOptions stopping{80, true, 0, Progress([](int) { return false; })};
  auto stopped = EncodeJpeg(picture, stopping);
  ASSERT_FALSE(stopped.ok());
  EXPECT_TRUE(IsStopped(stopped.error()));
}

// Stopped near its end, the encoder has written far more than its first block: what it wrote
// so far is dropped once, not freed twice.
TEST(JpegProgress, StoppingLateAfterMuchOutputLeavesNoDamage) {
  const Image picture = Noise(400, 300, 11);
  // The three limits stop the encoder at different amounts of output already written. The full run
  // afterwards shows that the size was large enough and that encoding still works after the
  // stopped ones.
  for (int stopAt : {50, 90, 99}) {
    JpegEncodeOptions options{100, true, 0, Progress([stopAt](int p) { return p < stopAt; })};
    auto stopped = EncodeJpeg(picture, options);
    ASSERT_FALSE(stopped.ok()) << stopAt;
    EXPECT_TRUE(IsStopped(stopped.error())) << stopAt;
  }
  auto whole = EncodeJpeg(picture, {100, true, 0});
  ASSERT_TRUE(whole.ok());
  EXPECT_GT(whole->size(), size_t{100000}) << "large enough to have outgrown any first buffer";
  auto back = DecodeJpeg(*whole);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back->width, 400);
}

// ---- own working files and a stoppable conversion ----

class WorkingFilesTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = m_dir.File(name);
    EXPECT_TRUE(core::WriteFileAtomic(path, bytes).ok());
    return path;
  }
  corvina::testing::TempDir m_dir;
};

TEST_F(WorkingFilesTest, EachReservationOwnsItsFilesUntilItGoes) {
  // A foreign file occupies the first number, so the reservation has to go on to 2, and at the end
  // that file must be unchanged.
  Write("~$$$1.jpg", "someone else's");
  auto first = OwnWorkingFiles::Reserve(m_dir.Path());
  auto second = OwnWorkingFiles::Reserve(m_dir.Path());
  ASSERT_TRUE(first.ok() && second.ok());
  // The paths are copied now because first is moved from below, and they are still needed after
  // its files are gone.
  const WorkingFilePaths a = first->Paths(), b = second->Paths();
  EXPECT_EQ(a.jpeg, m_dir.File("~$$$2.jpg")) << "a name in use is skipped";
  EXPECT_EQ(a.gif, m_dir.File("~$$$2.gif"));
  EXPECT_NE(a.jpeg, b.jpeg);
  EXPECT_NE(a.jpeg, m_dir.File("~$$$.jpg")) << "never the shared working file";
  for (const auto& f : {a.jpeg, a.gif, b.jpeg, b.gif}) EXPECT_TRUE(core::FileExists(f)) << f;

  { OwnWorkingFiles moved = std::move(first).value(); }
  // Ownership passed to the moved object, whose block has ended, so its two files are removed
  // while those of second remain.
  EXPECT_FALSE(core::FileExists(a.jpeg));
  EXPECT_FALSE(core::FileExists(a.gif));
  EXPECT_TRUE(core::FileExists(b.jpeg)) << "the other window's files stay";
  EXPECT_EQ(*core::ReadFile(m_dir.File("~$$$1.jpg")), "someone else's");
}

// Runs side by side now and then failed with "no working file can be created": a name another
// run held when it was tried and had removed when it was looked at again counted as a folder that
// refuses files.  A dangling link is such a name for good: taken, though no file is there.
TEST_F(WorkingFilesTest, ANameTakenWithoutAFileIsSkippedNotTakenForARefusingFolder) {
  ASSERT_EQ(::symlink("gone-meanwhile", m_dir.File("~$$$1.jpg").c_str()), 0);
  auto files = OwnWorkingFiles::Reserve(m_dir.Path());
  ASSERT_TRUE(files.ok()) << files.error().Message();
  EXPECT_EQ(files->Paths().jpeg, m_dir.File("~$$$2.jpg"));
}

// The error names the folder and not one of the names tried in it, since the folder is what the
// user has to change.
TEST_F(WorkingFilesTest, AFolderThatCannotHoldThemIsNamed) {
  auto files = OwnWorkingFiles::Reserve(m_dir.File("missing"));
  ASSERT_FALSE(files.ok());
  EXPECT_EQ(files.error().file, m_dir.File("missing"));
}

TEST_F(WorkingFilesTest, ConversionWritesOnlyItsOwnFileAndCanBeStopped) {
  auto source = OpenOptimizerSource(Write("photo.bmp", EncodeBmp(Noise(300, 200))));
  ASSERT_TRUE(source.ok());
  auto files = OwnWorkingFiles::Reserve(m_dir.Path());
  ASSERT_TRUE(files.ok());
  // The target is half the source's 300 x 200, so the conversion really resizes before it encodes,
  // and progress covers both steps.
  OptimizerSettings s = InitialSettings(*source, {150, 100});
  s.quality = 50;

  std::vector<int> heard;
  auto done = Analyse(*source, s, files->Paths(), Progress([&](int p) {
                        heard.push_back(p);
                        return true;
                      }));
  ASSERT_TRUE(done.ok()) << done.error().Message();
  // The result points to the reserved file and its size is that of the file on disk. The shared
  // working file must not appear beside it.
  EXPECT_EQ(done->workingFile, files->Paths().jpeg);
  EXPECT_EQ(done->newSize, core::FileSize(files->Paths().jpeg));
  EXPECT_FALSE(core::FileExists(m_dir.File("~$$$.jpg")));
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), 100);
  EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));

  // A run at quality 90 would write different bytes than the one at 50, so an unchanged file
  // proves that the stop came before anything was written.
  const std::string before = *core::ReadFile(files->Paths().jpeg);
  s.quality = 90;
  auto stopped = Analyse(*source, s, files->Paths(), Progress([](int p) { return p < 20; }));
  ASSERT_FALSE(stopped.ok());
  EXPECT_TRUE(IsStopped(stopped.error()));
  EXPECT_EQ(*core::ReadFile(files->Paths().jpeg), before) << "stopped while resizing: the last result stays";
}

TEST_F(WorkingFilesTest, SavingKeepsTheWorkingFileAndReplacesTheTarget) {
  auto source = OpenOptimizerSource(Write("photo.bmp", EncodeBmp(Noise(40, 30))));
  ASSERT_TRUE(source.ok());
  auto files = OwnWorkingFiles::Reserve(m_dir.Path());
  ASSERT_TRUE(files.ok());
  auto result = Analyse(*source, InitialSettings(*source, {20, 15}), files->Paths());
  ASSERT_TRUE(result.ok());
  // The target exists already with other content, so saving has to replace it. The working file
  // stays, which lets the same result be saved again under another name.
  const std::string target = Write("out.jpg", "old content");
  ASSERT_TRUE(SaveResult(*result, target).ok());
  EXPECT_EQ(*core::ReadFile(target), *core::ReadFile(result->workingFile));
  EXPECT_TRUE(core::FileExists(result->workingFile));

  auto unwritable = SaveResult(*result, m_dir.File("no/such/folder/x.jpg"));
  ASSERT_FALSE(unwritable.ok());
  EXPECT_EQ(unwritable.error().file, m_dir.File("no/such/folder/x.jpg"));
}

TEST_F(WorkingFilesTest, AnEditedWorkingFileIsReadAgainWithItsSize) {
  auto source = OpenOptimizerSource(Write("photo.bmp", EncodeBmp(Noise(40, 30))));
  ASSERT_TRUE(source.ok());
  auto files = OwnWorkingFiles::Reserve(m_dir.Path());
  ASSERT_TRUE(files.ok());
  auto result = Analyse(*source, InitialSettings(*source, {20, 15}), files->Paths());
  ASSERT_TRUE(result.ok());
  // The outside editor made it a small flat picture.
  const std::string edited = *EncodeJpeg(Image::Create(8, 4, PixelFormat::Bgr24, RGB(0, 128, 0)), {50, false, 0});
  ASSERT_TRUE(core::WriteFileAtomic(result->workingFile, edited).ok());
  auto reloaded = ReloadWorkingFile(*source, *result);
  ASSERT_TRUE(reloaded.ok());
  EXPECT_EQ(reloaded->converted.width, 8);
  EXPECT_EQ(reloaded->newSize, static_cast<int64_t>(edited.size()));
  EXPECT_EQ(reloaded->sizeText, NewSizeText(source->fileSize, static_cast<int64_t>(edited.size())));

  // If the outside editor leaves something that cannot be decoded, reloading fails and names the
  // working file.
  ASSERT_TRUE(core::WriteFileAtomic(result->workingFile, "not a picture").ok());
  auto broken = ReloadWorkingFile(*source, *result);
  ASSERT_FALSE(broken.ok());
  EXPECT_EQ(broken.error().file, result->workingFile);
}

// ---- texts ----

TEST(OptimizerWindowTexts, CaptionsQualityAndPickedColour) {
  EXPECT_EQ(QualityText(100), "(100%)");
  EXPECT_EQ(QualityText(10), "(10%)");
  EXPECT_EQ(AnalyzingCaption("/pics/cat.jpg"), "Image Optimizer - Analyzing /pics/cat.jpg");
  // The uneven blanks around the commas belong to the expected text, so tidying them would change
  // what is shown.
  EXPECT_EQ(PickedColorText(RGB(255, 8, 0)), "[R:255 ,G:8, B:0]");
}

// The second argument is the side in use. A number is held between 1 and 9999, with blanks around
// it ignored; text that is no number, or empty, gives the current side back, here 42.
TEST(TargetSideField, NumbersAreLimitedAndOtherTextKeepsTheSide) {
  struct Case {
    const char* name;
    const char* text;
    int32_t expected;
  };
  const Case cases[] = {
      {"plain number", "150", 150},  {"blanks around", " 77 ", 77}, {"zero is one", "0", 1},
      {"negative is one", "-5", 1},  {"beyond 9999", "12000", 9999}, {"letters keep", "abc", 42},
      {"empty keeps", "", 42},
  };
  for (const auto& c : cases) EXPECT_EQ(TargetSide(c.text, 42), c.expected) << c.name;
}

// A point is scaled by picture size over shown size: (10, 20) in a 50 x 40 view of a 100 x 80
// picture is (20, 40). Results are held inside the picture, so 150 becomes 99 and -3 becomes 0. A
// view of size 0 cannot be divided by, so its point is used unscaled.
TEST(PickedPixelRule, ViewPointsScaleToThePicture) {
  struct Case {
    const char* name;
    int32_t x, y, shownW, shownH, picW, picH;
    PixelPoint expected;
  };
  const Case cases[] = {
      {"same size", 5, 6, 100, 100, 100, 100, {5, 6}},
      {"shown at half size", 10, 20, 50, 40, 100, 80, {20, 40}},
      {"beyond the edge", 150, -3, 100, 100, 100, 100, {99, 0}},
      {"view without size", 3, 4, 0, 0, 10, 10, {3, 4}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PickedPixel(c.x, c.y, c.shownW, c.shownH, c.picW, c.picH), c.expected) << c.name;
}

// ---- enabling ----

TEST(Enabling, ControlsFollowFormatConversionAndSaving) {
  struct Case {
    const char* name;
    OptimizerPhase phase;
    ControlEnabling expected;
  };
  // Each phase starts as a copy of an earlier one and changes a few flags, so a difference between
  // two rows of the table can be traced to those flags.
  OptimizerPhase gif;
  gif.format = OutputFormat::Gif;
  OptimizerPhase refused = gif;
  refused.gifRefused = true;
  // After a refusal the format is back to JPEG, and the GIF choice itself is switched off, unlike
  // in the phase where GIF is merely not chosen.
  refused.format = OutputFormat::Jpeg;
  OptimizerPhase converted;
  converted.converted = true;
  converted.canEdit = true;
  OptimizerPhase busy = converted;
  busy.busy = true;
  OptimizerPhase saved = converted;
  saved.saved = true;
  OptimizerPhase savedElsewhere = saved;
  savedElsewhere.savedUnderNewName = true;
  savedElsewhere.canLink = true;
  savedElsewhere.canUseLoRes = true;
  OptimizerPhase linked = savedElsewhere;
  linked.linked = true;
  // This is copied from the phase before linking, so the link is off here because of canLink alone
  // and not because of an earlier link.
  OptimizerPhase noDocument = savedElsewhere;
  noDocument.canLink = false;

  // The arguments follow the order of the fields in ControlEnabling. The second one fills two
  // neighbouring fields, as both GIF options are enabled together.
  const auto E = [](bool gifOn, bool gifOptions, bool save, bool loRes, bool useNew, bool link, bool editSource,
                    bool editConverted) {
    return ControlEnabling{gifOn, gifOptions, gifOptions, save, loRes, useNew, link, editSource, editConverted};
  };
  // While a conversion runs, saving and editing the result are off but the source can still be
  // edited. Using the new picture needs a save, while the low-resolution and link choices also
  // need the new name and their own flags.
  const Case cases[] = {
      {"opening on JPEG", OptimizerPhase{}, E(true, false, false, false, false, false, false, false)},
      {"GIF chosen", gif, E(true, true, false, false, false, false, false, false)},
      {"GIF refused", refused, E(false, false, false, false, false, false, false, false)},
      {"converted", converted, E(true, false, true, false, false, false, true, true)},
      {"converting again", busy, E(true, false, false, false, false, false, true, false)},
      {"saved under the source's name", saved, E(true, false, true, false, true, false, true, true)},
      {"saved under a new name", savedElsewhere, E(true, false, true, true, true, true, true, true)},
      {"linked once", linked, E(true, false, true, true, true, false, true, true)},
      {"no document to link in", noDocument, E(true, false, true, true, true, false, true, true)},
  };
  for (const auto& c : cases) EXPECT_EQ(EnablingOf(c.phase), c.expected) << c.name;
}

// ---- saving ----

TEST(SaveDialog, NameGetsTheFormatsExtension) {
  // The proposed name keeps the source's folder and base name and swaps the extension, so a GIF
  // made from "cat.jpg" is offered as "cat.gif".
  const core::FileRequest jpeg = SaveRequest("/pics/cat.bmp", OutputFormat::Jpeg);
  EXPECT_EQ(jpeg.title, "Save image as ...");
  EXPECT_EQ(jpeg.filter, "JPEG files|*.jpg");
  EXPECT_EQ(jpeg.proposedName, "/pics/cat.jpg");
  EXPECT_EQ(jpeg.folder, "/pics");
  const core::FileRequest gif = SaveRequest("/pics/cat.jpg", OutputFormat::Gif);
  EXPECT_EQ(gif.filter, "CompuServe GIF files|*.gif");
  EXPECT_EQ(gif.proposedName, "/pics/cat.gif");
  EXPECT_EQ(gif.defaultExt, ".gif");
}

TEST(SaveDialog, ANewNameIsJudgedRelativeToTheDocument) {
  struct Case {
    const char* name;
    const char* saved;
    const char* source;
    const char* document;
    bool expected;
  };
  // Paths are compared after they are resolved, not as text: "/web/./img/../a.jpg" is the same
  // file as "/web/a.jpg". The folder counts as well, so an equal file name elsewhere is a new
  // name.
  const Case cases[] = {
      {"same file", "/web/a.jpg", "/web/a.jpg", "/web/page.cvd", false},
      {"same name, other folder", "/web/img/a.jpg", "/web/a.jpg", "/web/page.cvd", true},
      {"other extension", "/web/a.gif", "/web/a.jpg", "/web/page.cvd", true},
      {"untitled document, same file", "/tmp/a.jpg", "/tmp/a.jpg", "", false},
      {"written another way", "/web/./img/../a.jpg", "/web/a.jpg", "/web/page.cvd", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SavedUnderNewName(c.saved, c.source, c.document, "/web"), c.expected) << c.name;
}

// ---- link to the old image ----

class LinkToOld : public ::testing::Test {
 protected:
  // The order of these members matters: the builder is initialised with the document and therefore
  // has to be declared after it.
  core::Document m_doc;
  corvina::testing::DocumentBuilder m_build{m_doc};
  core::ScriptedPrompter m_prompter;
};

TEST_F(LinkToOld, NewLinkAfterYes) {
  const int area = m_build.Image({10, 10, 50, 50}, "new.jpg|alt|||");
  m_prompter.QueueAnswer(Answer::Yes);
  auto linked = LinkToOldImage(m_doc, area, "/web/big.bmp", m_prompter);
  ASSERT_TRUE(linked.ok());
  EXPECT_TRUE(*linked);
  ASSERT_EQ(m_doc.LinkCount(), 1);
  // Links are numbered from 1. Their text has three fields split by bars: the address, an event
  // and a target. A new link leaves the last two empty, hence the closing "||".
  const core::link_type& l = m_doc.Link(1);
  EXPECT_EQ(l.Text, "/web/big.bmp||");
  EXPECT_EQ(l.Area, area);
  EXPECT_EQ(l.Start, 0);
  EXPECT_EQ(l.End, 0);
  EXPECT_EQ(l.PrevStyle, 1);
  EXPECT_EQ(l.PrevColor, 0u);
  ASSERT_EQ(m_prompter.Requests().size(), 1u);
  EXPECT_EQ(m_prompter.Requests()[0].text, "Create new image as a link to the old file?");
  EXPECT_EQ(m_prompter.Requests()[0].kind, core::MessageKind::Warning);
}

// A refusal counts as success with the value false, so callers must look at the value as well as
// at ok().
TEST_F(LinkToOld, NoChangesNothing) {
  const int area = m_build.Image({10, 10, 50, 50}, "new.jpg|alt|||");
  m_prompter.QueueAnswer(Answer::No);
  auto linked = LinkToOldImage(m_doc, area, "/web/big.bmp", m_prompter);
  ASSERT_TRUE(linked.ok());
  EXPECT_FALSE(*linked);
  EXPECT_EQ(m_doc.LinkCount(), 0);
}

TEST_F(LinkToOld, AnExistingLinkIsReplacedKeepingEventAndTarget) {
  // Another linked area is created first, so the link to replace is number 2; code that simply
  // took the first link would change the wrong one.
  const int other = m_build.Image({60, 10, 90, 50}, "b.jpg|alt|||");
  const int area = m_build.Image({10, 10, 50, 50}, "new.jpg|alt|||");
  m_build.Link(other, 0, 0, "other.htm||");
  m_build.Link(area, 0, 0, "old.htm|onClick=go()|_top");
  // The answers are used in the order queued: the first agrees to the link, the second to
  // replacing the existing one.
  m_prompter.QueueAnswer(Answer::Yes);
  m_prompter.QueueAnswer(Answer::Yes);
  auto linked = LinkToOldImage(m_doc, area, "/web/big.bmp", m_prompter);
  ASSERT_TRUE(linked.ok() && *linked);
  ASSERT_EQ(m_doc.LinkCount(), 2);
  EXPECT_EQ(m_doc.Link(2).Text, "/web/big.bmp|onClick=go()|_top");
  EXPECT_EQ(m_doc.Link(1).Text, "other.htm||") << "another area's link is not touched";
  EXPECT_EQ(m_prompter.Texts().back(), "Current image is already linked.\r\nReplace current link?");
}

TEST_F(LinkToOld, DecliningTheReplacementKeepsTheOldLink) {
  const int area = m_build.Image({10, 10, 50, 50}, "new.jpg|alt|||");
  m_build.Link(area, 0, 0, "old.htm|ev|_top");
  // Here the first question is accepted and the second declined; the old link must then keep all
  // three of its fields, not just its address.
  m_prompter.QueueAnswer(Answer::Yes);
  m_prompter.QueueAnswer(Answer::No);
  auto linked = LinkToOldImage(m_doc, area, "/web/big.bmp", m_prompter);
  ASSERT_TRUE(linked.ok());
  EXPECT_FALSE(*linked);
  EXPECT_EQ(m_doc.Link(1).Text, "old.htm|ev|_top");
}

// Runs of `corvina optimize` side by side now and then lost their picture ("cannot save
// ~$$$2.jpg"): a run whose saved working file had been moved to its target removed that name
// again at its end, when another run had already taken it.
TEST_F(WorkingFilesTest, ASavedWorkingFileIsNotRemovedAgainWhenAnotherRunTookItsName) {
  auto source = OpenOptimizerSource(Write("photo.bmp", EncodeBmp(Noise(40, 30))));
  ASSERT_TRUE(source.ok());
  // The name is kept outside the block, because it is checked after the reservation that supplied
  // it is gone.
  std::string gif;
  {
    auto files = OwnWorkingFiles::Reserve(m_dir.Path());
    ASSERT_TRUE(files.ok());
    auto result = AnalyseForFile(*source, InitialSettings(*source, {20, 15}), files->Paths());
    ASSERT_TRUE(result.ok()) << result.error().Message();
    // Unlike SaveResult, this moves the working file to the target, and the reservation must give
    // up its claim on that name from then on.
    ASSERT_TRUE(files->Save(*result, m_dir.File("out.jpg")).ok());
    EXPECT_FALSE(core::FileExists(result->workingFile)) << "moved to the target";
    gif = files->Paths().gif;
    // Another run takes the free name at once and writes its picture there.
    Write(core::ExtractFileName(result->workingFile), "another run's picture");
  }
  // No other working file was in the folder, so the reservation had number 1. Its end must leave
  // the foreign picture alone but still remove its own GIF file, which was not moved.
  EXPECT_EQ(core::ReadFile(m_dir.File("~$$$1.jpg")).value_or(""), "another run's picture");
  EXPECT_FALSE(core::FileExists(gif)) << "the run's other file went with it";
}

}  // namespace
}  // namespace corvina::images

