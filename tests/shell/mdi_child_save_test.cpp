// Saving and exporting a document window: the save dialog, the questions
// in front of a flat export, what a success and a failure change, and the
// files written beside a layered save.
#include "engine/base/document_lock.h"
#include "engine/base/file_access.h"
#include "engine/base/text_encoding.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_vector.h"
#include "engine/document/vector_prop.h"
#include "engine/files/load_image_auto.h"
#include "engine/files/zri_single_file.h"
#include "engine/input/manga_event_brush.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QStatusBar>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "app/shell/export_rules.h"
#include "app/windows/form_psd_option.h"
#include "platform/qt/action_list.h"
#include "platform/qt/image_display_widget.h"
#include "tests/shell/save_fixture.h"
#include "tests/files/tile_test_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/tile_pixels.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using test_support::Pixels;

size_t CountFiles(const std::string& folder) {
  if (!fs::exists(folder)) return 0;
  return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// A new vector layer holding one text object of these lines.
bool AddTextObject(neet::CMangaEngine& doc, std::initializer_list<const wchar_t*> lines) {
  if (!doc.AddLayerVector(nullptr, false)) return false;
  neet::CMangaVector* object = doc.ActiveLayer()->Vectors().add();
  if (!object) return false;
  object->prop.type = neet::vectorTypeText;
  for (const wchar_t* line : lines) object->balloon.AddLine(line);
  return true;
}

using SaveTest = SaveFixture;

// The journey a painter makes: draw, save, close, open again; the pixels
// come back byte for byte.
TEST_F(SaveTest, DrawSaveCloseAndReopenGivesTheSamePixels) {
  neet::MangaTool().SetBrushNormal();
  form.Control().brushMode = 0;
  form.Control().normalBrush.curR = 6;
  form.Control().stroke.SetInfo(&form.Control().normalBrush);
  form.Control().SetColor(neet::Bpp32(0xff000000u));
  TMDIChild* child = NewDocument(400, 300, neet::layerType32);
  ASSERT_NE(child, nullptr);
  child->Zoom(1.0);
  QApplication::processEvents();
  const std::vector<uint32_t> blank = Pixels(child->Core()->ActiveLayer()->Image32());

  QWidget* canvas = child->CanvasWidget;
  auto at = [child](double ix, double iy) {
    double cx = 0, cy = 0;
    child->ViewVcl().ImageToClient(ix, iy, cx, cy);
    return QPoint(int(cx), int(cy));
  };
  auto send = [canvas](QEvent::Type type, QPoint p) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(p), canvas->mapToGlobal(QPointF(p)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
  };
  send(QEvent::MouseButtonPress, at(50, 40));
  for (int i = 1; i <= 30; ++i) send(QEvent::MouseMove, at(50 + 8 * i, 40 + 6 * i));
  send(QEvent::MouseButtonRelease, at(290, 220));
  const neet::CMangaLayer& drawn = *child->Core()->ActiveLayer();
  const std::vector<uint32_t> before = Pixels(drawn.Image32());
  ASSERT_NE(before, blank);
  ASSERT_TRUE(child->Core()->Edited());

  const std::wstring path = Temp("journey.zri");
  ASSERT_TRUE(child->SaveProject(path.c_str(), true));
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(child->Core()->Title(), path);
  EXPECT_FALSE(child->Core()->Edited());
  EXPECT_FALSE(child->Undo()->Changed());
  EXPECT_EQ(form.MRUFiles.Entry(0), path);

  // Closing asks nothing now.
  child->parentWidget()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(services.messages.empty());
  ASSERT_TRUE(Children().empty());

  ASSERT_TRUE(form.OpenProject(path, true, false));
  ASSERT_EQ(Children().size(), 1u);
  neet::CMangaEngine& reopened = *Children()[0]->Core();
  EXPECT_EQ(reopened.Width(), 400);
  EXPECT_EQ(reopened.Height(), 300);
  ASSERT_EQ(reopened.LayerNum(), 1);
  EXPECT_EQ(Pixels(reopened.ActiveLayer()->Image32()), before);
}

TEST_F(SaveTest, SaveDialogProposesTheNameFilterAndFolder) {
  form.MainConfig.lastSaveFile = Temp("older/last.zrp");
  TMDIChild* child = NewDocument(64, 48, neet::layerType32);
  Touch(child);
  // A new document: "Untitled", entry 1, the folder of the last save; a
  // name typed without extension takes the chosen entry's (PNG).
  dialogs.answers.push_back({true, {Temp("picture")}, 4});
  ASSERT_TRUE(child->SaveProject());
  ASSERT_EQ(dialogs.saved.size(), 1u);
  const platform::FileSaveRequest& first = dialogs.saved[0];
  EXPECT_EQ(first.filter, export_rules::SaveFilter());
  EXPECT_EQ(first.fileName, L"Untitled");
  EXPECT_EQ(first.filterIndex, 1);
  EXPECT_EQ(first.defaultExt, L"zrp");
  EXPECT_TRUE(first.overwritePrompt);
  EXPECT_EQ(first.initialFolder, Temp("older/"));
  EXPECT_TRUE(fs::exists(TempUtf8("picture.png")));
  EXPECT_EQ(child->Core()->Title(), Temp("picture.png"));
  EXPECT_EQ(form.MainConfig.lastSaveFile, Temp("picture.png"));
  EXPECT_EQ(form.MRUFiles.Entry(0), Temp("picture.png"));
  EXPECT_EQ(form.MRUFolders.Entry(0), Temp(""));

  // Save As again: the document's own folder, name and format.
  dialogs.answers.push_back({false, {}, 0});
  bool cancelled = false;
  EXPECT_FALSE(child->SaveProject(&cancelled));
  EXPECT_TRUE(cancelled);
  ASSERT_EQ(dialogs.saved.size(), 2u);
  EXPECT_EQ(dialogs.saved[1].fileName, L"picture");
  EXPECT_EQ(dialogs.saved[1].filterIndex, 4);
  EXPECT_EQ(dialogs.saved[1].initialFolder, Temp(""));
  EXPECT_TRUE(services.messages.empty());
}

TEST_F(SaveTest, FilterIndexFollowsTheExtension) {
  const std::pair<const wchar_t*, int> cases[] = {{L".tiff", 7}, {L".tif", 7}, {L".jpeg", 6}, {L".jpg", 6},
                                                  {L".bmp", 5},  {L".png", 4}, {L".psd", 3},  {L".zri", 2},
                                                  {L".zrp", 1},  {L".gif", 1}, {L"", 1}};
  for (const auto& [ext, index] : cases) EXPECT_EQ(export_rules::FilterIndexOf(ext), index) << ext;
  for (int i = 1; i <= export_rules::kFilterCount; ++i)
    EXPECT_EQ(export_rules::FilterIndexOf(export_rules::ExtensionOfFilter(i)), i);
}

// A failed write changes nothing: path, modified state, save point,
// settings, lists and the old lock stay; the save dialog reports it.
TEST_F(SaveTest, FailedSaveKeepsEveryState) {
  form.LockInfo.SetEnabled(true);
  TMDIChild* child = NewDocument(64, 48, neet::layerType32);
  const std::wstring original = Temp("original.zrp");
  ASSERT_TRUE(child->SaveProject(original.c_str(), true));
  ASSERT_TRUE(neet::IsFileExists(neet::CLockInfo::LockPath(original)));
  Touch(child);
  form.MainConfig.lastSaveFile = L"/kept/last.zrp";
  form.MainConfig.jpegQuality = 77;
  const int recent = form.MRUFiles.Count();

  const std::wstring unwritable = Temp("missing-folder/page.zri");
  dialogs.answers.push_back({true, {unwritable}, 0});
  bool cancelled = true;
  EXPECT_FALSE(child->SaveProject(&cancelled));
  EXPECT_FALSE(cancelled);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].rfind(L"Failed to save.", 0), 0u);
  EXPECT_EQ(child->Core()->Title(), original);
  EXPECT_TRUE(child->Core()->Edited());
  EXPECT_TRUE(child->Undo()->PushedSinceSaved());
  EXPECT_EQ(form.MainConfig.lastSaveFile, L"/kept/last.zrp");
  EXPECT_EQ(form.MainConfig.jpegQuality, 77);
  EXPECT_EQ(form.MRUFiles.Count(), recent);
  EXPECT_TRUE(neet::IsFileExists(neet::CLockInfo::LockPath(original)));

  // A JPEG that cannot be written keeps the quality too.
  services.messages.clear();
  exportAnswer = [](TFormExport& f) { f.TrackBarJpeg->SetPosition(40); };
  EXPECT_FALSE(child->SaveProject(Temp("missing-folder/page.jpg").c_str(), true));
  EXPECT_EQ(form.MainConfig.jpegQuality, 77);
  EXPECT_EQ(child->Core()->Title(), original);
  form.LockInfo.SetEnabled(false);
}

// A file marked read-only is not saved over, although its folder would let
// a new file take its name: Save says it failed, the file keeps its bytes
// and the document its unsaved work. For a document with a companion file
// either one being read-only refuses the save.
TEST_F(SaveTest, ReadOnlyFileIsNotSavedOver) {
  const struct {
    const char* document;
    const char* readOnly;
  } cases[] = {{"page.zrp", "page.zrp"},
               {"pair.zri", "pair.zri"},
               {"pair2.zri", "pair2.zribin"},
               {"flat.png", "flat.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    TMDIChild* child = NewDocument(64, 48, neet::layerType32);
    const std::wstring path = Temp(c.document);
    ASSERT_TRUE(child->SaveProject(path.c_str(), true));
    const std::string kept = ReadAll(TempUtf8(c.readOnly));
    fs::permissions(TempUtf8(c.readOnly), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    child->Core()->ActiveLayer()->Image32().PixelSet(5, 5, neet::TBpp32{10, 20, 30, 255});
    Touch(child);
    services.messages.clear();

    form.ActionFileSaveExecute(nullptr);
    EXPECT_TRUE(ReadAll(TempUtf8(c.readOnly)) == kept);
    EXPECT_EQ(services.messages, std::vector<std::wstring>{L"Failed to save the file"});
    EXPECT_TRUE(child->Core()->Edited());
    EXPECT_TRUE(child->Undo()->PushedSinceSaved());
    child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
  }
}

// A full disk while saving over a document, in every format: the message
// comes, the file keeps its old bytes, no half-written or temporary file is
// left in its folder, and the document keeps its unsaved work (so closing
// still asks). A layered save also tells that its backup copy failed.
TEST_F(SaveTest, FullDiskKeepsTheFileAndTheUnsavedWork) {
  form.MainConfig.autoBackup = true;
  form.MainConfig.autoBackupFolderName = L"_backup_";
  form.MainConfig.thumbSave = true;
  form.MainConfig.textSave = true;
  otherResult = platform::kModalOk;  // the PSD options
  const struct {
    const char* document;
    bool layered;
  } cases[] = {{"page.zrp", true}, {"pair.zri", true}, {"flat.png", false}, {"flat.bmp", false},
               {"flat.tif", false}, {"flat.jpg", false}, {"layers.psd", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document);
    const std::string folder = std::string("full-") + c.document;
    ASSERT_TRUE(fs::create_directory(TempUtf8(folder)));
    TMDIChild* child = NewDocument(256, 256, neet::layerType32);
    // Noise: every file written is far beyond the limit below.
    for (int r = 0; r < 2; ++r)
      for (int k = 0; k < 2; ++k)
        neet::testing_tiles::NoiseTile(child->Core()->LayerAt(0)->Image32(), k, r, uint32_t(1 + k + 2 * r));
    // The text file beside a layered document is tried too.
    if (c.layered) { ASSERT_TRUE(AddTextObject(*child->Core(), {L"line"})); }
    const std::wstring path = Temp(folder + "/" + c.document);
    ASSERT_TRUE(child->SaveProject(path.c_str(), true));
    const auto regularFiles = [&] {
      std::map<std::string, std::string> files;
      for (const auto& e : fs::recursive_directory_iterator(TempUtf8(folder)))
        if (e.is_regular_file()) files[e.path().string()] = ReadAll(e.path().string());
      return files;
    };
    const auto before = regularFiles();
    Touch(child);
    services.messages.clear();
    {
      testing_support::FileSizeLimit limit(4096);
      ASSERT_TRUE(limit.active());
      form.ActionFileSaveExecute(nullptr);
    }
    EXPECT_TRUE(regularFiles() == before);
    ASSERT_FALSE(services.messages.empty());
    EXPECT_EQ(services.messages.back(), L"Failed to save the file");
    if (c.layered) { EXPECT_EQ(services.messages.front().rfind(L"Failed to backup.", 0), 0u); }
    EXPECT_EQ(services.messages.size(), c.layered ? 2u : 1u);
    EXPECT_EQ(child->Core()->Title(), path);
    EXPECT_TRUE(child->Core()->Edited());
    EXPECT_TRUE(child->Undo()->PushedSinceSaved());
    child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
  }
}

// Save As onto the file of another open window is refused: replaced, that
// window's document would close without a question while its work exists
// nowhere. A file opened twice still saves from either window.
TEST_F(SaveTest, SaveAsOntoAnotherWindowsFileIsRefused) {
  TMDIChild* first = NewDocument(64, 48, neet::layerType32);
  const std::wstring path = Temp("first.zrp");
  ASSERT_TRUE(first->SaveProject(path.c_str(), true));
  const std::string kept = ReadAll(TempUtf8("first.zrp"));
  TMDIChild* second = NewDocument(32, 32, neet::layerType32);
  Touch(second);

  ExpectSaveAsRefusedAsAnotherWindowsFile(second, path);
  EXPECT_TRUE(ReadAll(TempUtf8("first.zrp")) == kept);
  EXPECT_TRUE(second->Core()->Edited());

  services.messages.clear();
  second->Core()->SetTitle(path);
  EXPECT_TRUE(second->SaveProject(path.c_str(), true));
  EXPECT_TRUE(first->SaveProject(path.c_str(), true));
  EXPECT_TRUE(services.messages.empty());
}

// The other window's file spelt otherwise, through a linked folder or with
// "..", is the same file and is refused alike; this window's own file
// spelt otherwise still saves while another window shows it too.
TEST_F(SaveTest, AnotherWindowsFileUnderAnotherSpellingIsRefused) {
  ASSERT_TRUE(fs::create_directory(TempUtf8("real")));
  fs::create_directory_symlink(TempUtf8("real"), TempUtf8("link"));
  TMDIChild* first = NewDocument(64, 48, neet::layerType32);
  const std::wstring path = Temp("real/first.zrp");
  ASSERT_TRUE(first->SaveProject(path.c_str(), true));
  const std::string kept = ReadAll(TempUtf8("real/first.zrp"));
  TMDIChild* second = NewDocument(32, 32, neet::layerType32);
  Touch(second);
  for (const std::wstring& other : {Temp("link/first.zrp"), Temp("real/../real/first.zrp")}) {
    SCOPED_TRACE(std::string(other.begin(), other.end()));
    ExpectSaveAsRefusedAsAnotherWindowsFile(second, other);
    EXPECT_TRUE(ReadAll(TempUtf8("real/first.zrp")) == kept);
  }

  services.messages.clear();
  second->Core()->SetTitle(Temp("link/first.zrp"));
  EXPECT_TRUE(second->SaveProject(path.c_str(), true));
  EXPECT_TRUE(services.messages.empty());
}

// Saving under a new name moves the lock to it.
TEST_F(SaveTest, SuccessMovesTheLockToTheNewPath) {
  form.LockInfo.SetEnabled(true);
  TMDIChild* child = NewDocument(32, 32, neet::layerType32);
  const std::wstring first = Temp("first.zrp");
  const std::wstring second = Temp("second.zrp");
  ASSERT_TRUE(child->SaveProject(first.c_str(), true));
  ASSERT_TRUE(child->SaveProject(second.c_str(), true));
  EXPECT_FALSE(neet::IsFileExists(neet::CLockInfo::LockPath(first)));
  EXPECT_TRUE(neet::IsFileExists(neet::CLockInfo::LockPath(second)));
  child->FormClose();
  form.LockInfo.SetEnabled(false);
}

// Saving onto a file another user has open asks first, as opening it does:
// Cancel leaves their file and the document as they were, with no failure
// message; OK writes it, and their lock stays theirs.
TEST_F(SaveTest, SaveAsOntoAFileAnotherUserHasLockedAsksFirst) {
  const std::wstring theirs = Temp("theirs.zrp");
  {
    neet::CMangaEngine doc(form.SharedAlign(), &form.System());
    doc.Initialize(8, 8, neet::layerType32);
    ASSERT_TRUE(neet::SaveZRPProject(&doc, theirs, true, nullptr));
  }
  const std::string before = ReadAll(TempUtf8("theirs.zrp"));
  QTemporaryDir otherSettings;
  const std::wstring otherFolder = otherSettings.path().toStdWString() + L"/";
  neet::CLockInfo other;
  other.SetEnabled(true);
  other.SetUserName(L"Someone Else");
  ASSERT_TRUE(other.LockAdd(otherFolder, theirs));
  form.LockInfo.SetEnabled(true);
  TMDIChild* child = NewDocument(32, 32, neet::layerType32);
  Touch(child);

  services.answer = platform::MessageResult::Cancel;
  dialogs.answers.push_back({true, {theirs}, 0});
  bool cancelled = false;
  EXPECT_FALSE(child->SaveProject(&cancelled));
  EXPECT_TRUE(cancelled);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"The file is locked by other user. \n Continue?\n\nSomeone Else");
  EXPECT_EQ(ReadAll(TempUtf8("theirs.zrp")), before);
  EXPECT_EQ(child->Core()->Title(), L"Untitled");
  EXPECT_TRUE(child->Core()->Edited());

  services.messages.clear();
  services.answer = platform::MessageResult::Ok;
  dialogs.answers.push_back({true, {theirs}, 0});
  EXPECT_TRUE(child->SaveProject(&cancelled));
  EXPECT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(child->Core()->Title(), theirs);
  std::wstring holder;
  ASSERT_TRUE(neet::CLockInfo::ReadLockUser(theirs, holder));
  EXPECT_EQ(holder, L"Someone Else");

  // Saving again under the document's own path asks nothing more.
  services.messages.clear();
  EXPECT_TRUE(child->SaveProject(theirs.c_str(), true));
  EXPECT_TRUE(services.messages.empty());
  child->FormClose();
  other.LockReleaseAll(otherFolder);
  form.LockInfo.SetEnabled(false);
}

TEST_F(SaveTest, CancelAtTheMergeQuestionWritesNothingAndReportsNothing) {
  TMDIChild* child = NewDocument(64, 48, neet::layerType32);
  ASSERT_NE(child->Core()->AddLayer32(nullptr, false), nullptr);
  services.answer = platform::MessageResult::Cancel;
  dialogs.answers.push_back({true, {Temp("merged.bmp")}, 0});
  bool cancelled = false;
  EXPECT_FALSE(child->SaveProject(&cancelled));
  EXPECT_TRUE(cancelled);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"Proceed to save a file with merged layers condition?");
  EXPECT_FALSE(fs::exists(TempUtf8("merged.bmp")));
  EXPECT_EQ(child->Core()->Title(), L"Untitled");

  // Cancel in the export dialog stops as quietly.
  services.messages.clear();
  services.answer = platform::MessageResult::Ok;
  exportResult = platform::kModalCancel;
  cancelled = false;
  EXPECT_FALSE(child->ExportProject(Temp("merged.jpg"), L".jpg", &cancelled, true));
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(exportShown, 1);
  EXPECT_FALSE(fs::exists(TempUtf8("merged.jpg")));
}

// A flat picture of a layered document loses the layers: the document stays
// modified so closing still offers to save it. A layered save clears it.
TEST_F(SaveTest, FlatExportOfLayersKeepsTheDocumentModified) {
  TMDIChild* child = NewDocument(64, 48, neet::layerType32);
  ASSERT_NE(child->Core()->AddLayer32(nullptr, false), nullptr);
  Touch(child);
  ASSERT_TRUE(child->SaveProject(Temp("flat.png").c_str(), true));
  EXPECT_EQ(child->Core()->Title(), Temp("flat.png"));
  EXPECT_TRUE(child->Core()->Edited());
  EXPECT_TRUE(child->Undo()->PushedSinceSaved());
  ASSERT_TRUE(child->SaveProject(Temp("layers.zri").c_str(), true));
  EXPECT_FALSE(child->Core()->Edited());
  EXPECT_FALSE(child->Undo()->PushedSinceSaved());
}

// One colour layer over the transparent background: a picture without
// transparency loses what the layer leaves uncovered, so the document stays
// modified; one that keeps it, or a layer that covers the canvas, saves it.
// PNG and JPEG pictures hold no resolution and open again at 600 dpi: a
// document of another one stays modified after them too; BMP and TIFF keep
// it.
TEST_F(SaveTest, PictureWithoutTheLayersTransparencyOrResolutionKeepsTheDocumentModified) {
  const struct {
    const char* file;
    bool opaque;  // the layer covers the canvas
    bool alpha;   // transparency kept in the export settings
    int dpi;
    bool modified;
  } cases[] = {{"clear.bmp", false, false, 600, true}, {"clear.tif", false, false, 600, true},
               {"clear.jpg", false, false, 600, true}, {"clear.png", false, false, 600, true},
               {"kept.png", false, true, 600, false},  {"full.bmp", true, false, 600, false},
               {"full.jpg", true, false, 600, false},  {"full.png", true, false, 600, false},
               {"350.png", true, false, 350, true},    {"350.jpg", true, false, 350, true},
               {"350.bmp", true, false, 350, false},   {"350.tif", true, false, 350, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TMDIChild* child = NewDocument(40, 30, neet::layerType32);
    child->Core()->SetDpi(c.dpi);
    neet::CImageTile32& image = child->Core()->ActiveLayer()->Image32();
    const neet::CFillInfo<neet::TBpp32> paint{0, 255, neet::Bpp32(0xffc86432u)};
    if (c.opaque) {
      ASSERT_TRUE(image.Fill(&paint, 0, 0, 40, 30));
    }
    image.PixelSet(4, 4, neet::TBpp32{10, 20, 30, 255});
    Touch(child);
    exportAnswer = [&c](TFormExport& f) { f.CheckBoxAlpha->setChecked(c.alpha); };
    ASSERT_TRUE(child->SaveProject(Temp(c.file).c_str(), true));
    EXPECT_EQ(child->Core()->Edited(), c.modified);
    EXPECT_EQ(child->Undo()->PushedSinceSaved(), c.modified);
    child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
  }
}

// A lone grey layer over the transparent background goes out at its own
// depth; screen-toned, it goes out as the dots it shows (flattened or
// printed it gives them too), and the document keeps the grey the file
// lacks.
TEST_F(SaveTest, LoneScreenToneLayerIsWrittenAsItsDots) {
  const struct {
    const char* file;
    neet::THalftoneType tone;
  } cases[] = {{"dots.bmp", neet::halftoneCircle}, {"dots.tif", neet::halftoneCircle},
               {"lines.png", neet::halftoneXLine},  {"grey.tif", neet::halftoneNone},
               {"grey.png", neet::halftoneNone}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TMDIChild* child = NewDocument(64, 48, neet::layerType8);
    neet::CMangaLayer& layer = *child->Core()->ActiveLayer();
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) layer.Image8().PixelSet(x, y, neet::TBpp8{128});
    layer.SetHalftone(c.tone, 60, true);
    layer.UpdateHalftone();
    Touch(child);
    ASSERT_TRUE(child->SaveProject(Temp(c.file).c_str(), true));
    neet::CImage32 written;
    const std::string name = c.file;
    const std::wstring ext(name.begin() + long(name.rfind('.')), name.end());
    ASSERT_TRUE(neet::LoadImageAuto(&written, Temp(c.file), ext, nullptr));
    int black = 0, grey = 0;
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) {
        const uint8_t v = written.PixelGet(x, y).g;
        black += v == 0;
        grey += v > 0 && v < 255;
      }
    const bool toned = c.tone != neet::halftoneNone;
    EXPECT_EQ(grey == 0 && black > 0, toned) << black << " black, " << grey << " grey";
    EXPECT_EQ(child->Core()->Edited(), toned);
    child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
  }
}

// A lone 1-bit or 8-bit layer goes out as its ink alone: a picture opened
// again gives back black ink at full opacity. A layer of another colour or
// opacity, a hidden one, or one moved so that ink lies off the canvas (the
// picture is the canvas's size) keeps the document modified, as does ink
// over the transparent background flattened onto white. Moved with all its
// ink still on the canvas, it is given back.
TEST_F(SaveTest, PictureOfALoneInkLayerLackingItsLookKeepsTheDocumentModified) {
  enum Change { none, red, halfOpaque, hidden, movedOff, movedOn };
  const struct {
    const char* file;
    neet::TLayerType type;
    Change change;
    bool modified;
  } cases[] = {{"plain1.bmp", neet::layerType1, none, false},  {"plain8.png", neet::layerType8, none, false},
               {"red1.bmp", neet::layerType1, red, true},      {"red8.png", neet::layerType8, red, true},
               {"red8.tif", neet::layerType8, red, true},      {"half1.png", neet::layerType1, halfOpaque, true},
               {"half8.bmp", neet::layerType8, halfOpaque, true}, {"hidden8.tif", neet::layerType8, hidden, true},
               {"ink8.jpg", neet::layerType8, none, true},     {"off1.bmp", neet::layerType1, movedOff, true},
               {"off8.png", neet::layerType8, movedOff, true},   {"off8.tif", neet::layerType8, movedOn, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TMDIChild* child = NewDocument(40, 30, c.type);
    neet::CMangaLayer& layer = *child->Core()->ActiveLayer();
    if (c.type == neet::layerType1)
      layer.Image1().PixelSet(4, 4, neet::TBpp1{1});
    else
      layer.Image8().PixelSet(4, 4, neet::TBpp8{200});
    if (c.change == red) layer.SetColor(neet::Bpp32(0xffff0000u));
    if (c.change == halfOpaque) layer.SetAlpha(128);
    if (c.change == hidden) layer.SetVisible(false);
    // The ink at (4, 4) lands at (-1, 4) or at (9, 4).
    if (c.change == movedOff) layer.SetOffset(-5, 0);
    if (c.change == movedOn) layer.SetOffset(5, 0);
    Touch(child);
    ASSERT_TRUE(child->SaveProject(Temp(c.file).c_str(), true));
    EXPECT_EQ(child->Core()->Edited(), c.modified);
    EXPECT_EQ(child->Undo()->PushedSinceSaved(), c.modified);
    child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
  }
}

TEST_F(SaveTest, NotSavableExtensionIsRefused) {
  TMDIChild* child = NewDocument(16, 16, neet::layerType32);
  EXPECT_FALSE(child->SaveProject(Temp("a.gif").c_str(), true));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"This file format cannot be overwritten.");
}

// A document read from a format that is not written back (a vector layer
// file) is refused with that one message, from the Save command and from
// the close question alike; nothing is written and its work stays.
TEST_F(SaveTest, NotSavableDocumentIsRefusedWithOneMessage) {
  TMDIChild* child = NewDocument(16, 16, neet::layerType32);
  const std::wstring path = Temp("shape.rvl");
  child->Core()->SetTitle(path);
  Touch(child);
  form.Action("ActionFileSave")->Execute(nullptr);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"This file format cannot be overwritten.");

  services.messages.clear();
  services.answer = platform::MessageResult::Yes;
  bool canClose = true;
  child->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  ASSERT_EQ(services.messages.size(), 2u);
  EXPECT_EQ(services.messages[0].rfind(L"Save before closing?", 0), 0u);
  EXPECT_EQ(services.messages[1], L"This file format cannot be overwritten.");
  EXPECT_EQ(child->Core()->Title(), path);
  EXPECT_TRUE(child->Core()->Edited());
  EXPECT_FALSE(fs::exists(TempUtf8("shape.rvl")));
}

// When the export settings are asked, and what they offer.
TEST_F(SaveTest, ExportSettingsAreAskedOnlyWhenThereIsAChoice) {
  struct Case {
    const char* name;
    const wchar_t* ext;
    bool opaqueBackground;
    bool fillLayer;     // every pixel opaque
    bool hideLayer;
    int shown;
    bool offered;
  };
  const Case cases[] = {
      {"opaque layer to png", L".png", false, true, false, 0, false},
      {"hidden opaque layer to png", L".png", false, true, true, 1, true},
      {"missing tiles to png", L".png", false, false, false, 1, true},
      {"opaque background to png", L".png", true, false, false, 0, false},
      {"jpeg", L".jpg", false, false, false, 1, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMDIChild* child = NewDocument(200, 150, neet::layerType32, c.opaqueBackground);
    neet::CMangaLayer* layer = child->Core()->ActiveLayer();
    if (c.fillLayer) {
      for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) layer->Image32().PixelSet(x, y, neet::Bpp32(0xff204060u));
    } else {
      layer->Image32().PixelSet(10, 10, neet::Bpp32(0xff204060u));
    }
    layer->SetVisible(!c.hideLayer);
    exportShown = 0;
    ASSERT_TRUE(child->SaveProject(Temp("ask" + std::to_string(n++) + std::string(c.ext, c.ext + 4)).c_str(), true));
    EXPECT_EQ(exportShown, c.shown);
    if (c.shown && std::wstring(c.ext) == L".png") {
      EXPECT_EQ(alphaOffered, c.offered);
    }
  }
}

// Closing the program asks about every modified document, the active one
// or not: the export settings show the size of the one being written.
TEST_F(SaveTest, ExportSettingsShowTheSizeOfTheDocumentWritten) {
  TMDIChild* written = NewDocument(300, 200, neet::layerType32);
  written->Core()->ActiveLayer()->Image32().PixelSet(4, 4, neet::Bpp32(0xff204060u));
  written->Core()->SetTitle(Temp("closing.png"));
  Touch(written);
  NewDocument(40, 30, neet::layerType32);
  ASSERT_NE(form.AC(), written);
  QString shownSize;
  exportAnswer = [&](TFormExport& f) { shownSize = f.StatusBar->currentMessage(); };
  services.answer = platform::MessageResult::Yes;
  EXPECT_TRUE(form.CloseQueryAll());
  EXPECT_EQ(exportShown, 1);
  EXPECT_EQ(shownSize, QStringLiteral("300 * 200 (32bpp)"));
  EXPECT_TRUE(fs::exists(TempUtf8("closing.png")));
}

TEST_F(SaveTest, JpegQualityComesFromAndGoesToTheSettings) {
  form.MainConfig.jpegQuality = 70;
  TMDIChild* child = NewDocument(40, 30, neet::layerType32);
  exportAnswer = [](TFormExport& f) { f.TrackBarJpeg->SetPosition(55); };
  ASSERT_TRUE(child->SaveProject(Temp("q.jpg").c_str(), true));
  EXPECT_EQ(qualityShown, 70);
  EXPECT_FALSE(alphaOffered);
  EXPECT_EQ(form.MainConfig.jpegQuality, 55);
  // An out-of-range setting reaches the dialog and the writer clamped.
  form.MainConfig.jpegQuality = 1000;
  exportAnswer = nullptr;
  ASSERT_TRUE(child->SaveProject(Temp("q2.jpg").c_str(), true));
  EXPECT_EQ(qualityShown, 95);
  EXPECT_EQ(form.MainConfig.jpegQuality, 95);
}

// A layer off the tile grid is placed pixel by pixel.
TEST_F(SaveTest, OffsetLayerIsWrittenAtItsPlaceOnTheCanvas) {
  for (int offset : {128, 50}) {
    SCOPED_TRACE(offset);
    TMDIChild* child = NewDocument(300, 200, neet::layerType32);
    neet::CMangaLayer* layer = child->Core()->ActiveLayer();
    layer->Image32().PixelSet(0, 0, neet::Bpp32(0xffff0000u));
    layer->Image32().PixelSet(3, 2, neet::Bpp32(0xff00ff00u));
    layer->SetOffset(offset, offset / 2);
    neet::CImageTile32 placed;
    child->TrimLayer32(placed);
    EXPECT_EQ(placed.Width(), 300);
    EXPECT_EQ(placed.Height(), 200);
    EXPECT_EQ(placed.PixelGet(offset, offset / 2).Value(), 0xffff0000u);
    EXPECT_EQ(placed.PixelGet(offset + 3, offset / 2 + 2).Value(), 0xff00ff00u);
    EXPECT_EQ(placed.PixelGet(0, 0).Value(), 0u);
  }
}

// ---- Beside a layered save ----

TEST_F(SaveTest, TwoSavesInOneSecondMakeTwoBackups) {
  form.MainConfig.autoBackup = true;
  form.MainConfig.autoBackupFolderName = L"_backup_";
  TMDIChild* child = NewDocument(32, 32, neet::layerType32);
  const std::wstring path = Temp("page.zri");
  ASSERT_TRUE(child->SaveProject(path.c_str(), true));
  EXPECT_EQ(CountFiles(TempUtf8("_backup_")), 0u);  // nothing to back up yet
  ASSERT_TRUE(child->SaveProject(path.c_str(), true));
  ASSERT_TRUE(child->SaveProject(path.c_str(), true));
  // Two pairs (".zri" and ".zribin"), unless the clock turned a second.
  EXPECT_EQ(CountFiles(TempUtf8("_backup_")), 4u);
  EXPECT_TRUE(services.messages.empty());

  // A folder name that leaves the document's folder falls back to the
  // default.
  form.MainConfig.autoBackupFolderName = L"../escape";
  ASSERT_TRUE(child->SaveProject(path.c_str(), true));
  EXPECT_EQ(CountFiles(TempUtf8("_backup_")), 6u);
}

TEST_F(SaveTest, MissingCompanionReportsTheBackupAndStillSaves) {
  form.MainConfig.autoBackup = true;
  form.MainConfig.autoBackupFolderName = L"_backup_";
  TMDIChild* child = NewDocument(32, 32, neet::layerType32);
  const std::wstring path = Temp("page.zri");
  ASSERT_TRUE(child->SaveProject(path.c_str(), true));
  fs::remove(TempUtf8("page.zribin"));
  Touch(child);
  EXPECT_TRUE(child->SaveProject(path.c_str(), true));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].rfind(L"Failed to backup.", 0), 0u);
  EXPECT_TRUE(fs::exists(TempUtf8("page.zribin")));
  // No lone document copy is left to pass for a backup.
  EXPECT_EQ(CountFiles(TempUtf8("_backup_")), 0u);
}

// Saved through a link, the document's companion is where the link points;
// the backup takes it from there, as the save writes it there.
TEST_F(SaveTest, BackupThroughALinkTakesTheCompanionWhereTheLinkPoints) {
  form.MainConfig.autoBackup = true;
  form.MainConfig.autoBackupFolderName = L"_backup_";
  fs::create_directory(TempUtf8("real"));
  fs::create_symlink(TempUtf8("real/page.zri"), TempUtf8("page.zri"));
  TMDIChild* child = NewDocument(32, 32, neet::layerType32);
  for (int save = 0; save < 2; ++save) {
    Touch(child);
    ASSERT_TRUE(child->SaveProject(Temp("page.zri").c_str(), true)) << save;
  }
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(CountFiles(TempUtf8("_backup_")), 2u);
}

TEST_F(SaveTest, ThumbnailBesideOrInItsFolder) {
  form.MainConfig.thumbSave = true;
  form.MainConfig.thumbWidth = 256;
  struct Case {
    int w, h;
    bool folder;
    const char* file;
    int tw, th;
  };
  const Case cases[] = {{1000, 500, false, "wide_t.png", 256, 128},
                        {100, 50, false, "small_t.png", 100, 50},
                        {1, 4000, true, "_thumb_/thin.png", 1, 256}};
  const char* names[] = {"wide", "small", "thin"};
  for (size_t i = 0; i < 3; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.file);
    form.MainConfig.thumbFolder = c.folder;
    form.MainConfig.thumbFolderName = L"_thumb_";
    TMDIChild* child = NewDocument(c.w, c.h, neet::layerType32);
    ASSERT_TRUE(child->SaveProject(Temp(std::string(names[i]) + ".zrp").c_str(), true));
    neet::CImage32 thumb;
    ASSERT_TRUE(neet::LoadImageAuto(&thumb, Temp(c.file), L".png", nullptr));
    EXPECT_EQ(thumb.Width(), c.tw);
    EXPECT_EQ(thumb.Height(), c.th);
  }
}

// A name near the file system's limit: every layered save goes through,
// and its backups, thumbnail and text file get names that fit, begin like
// the document's and keep a backup and its companion a pair.
TEST_F(SaveTest, LongNamedLayeredDocumentKeepsItsBackupsThumbnailAndText) {
  form.MainConfig.autoBackup = true;
  form.MainConfig.autoBackupFolderName = L"_backup_";
  form.MainConfig.thumbSave = true;
  form.MainConfig.thumbFolder = false;
  form.MainConfig.textSave = true;
  std::wstring stem;
  for (int i = 0; i < 82; ++i) stem += L'\u6F2B';  // 246 bytes in UTF-8
  const std::string start = neet::unicode_to_utf8(stem.substr(0, 30));
  TMDIChild* child = NewDocument(40, 30, neet::layerType32);
  ASSERT_TRUE(AddTextObject(*child->Core(), {L"A"}));
  const std::wstring path = Temp("") + stem + L".zri";
  for (int save = 0; save < 3; ++save) {
    Touch(child);
    ASSERT_TRUE(child->SaveProject(path.c_str(), true)) << save;
  }
  // The longest single-file name leaves no room for "_t.png" either.
  Touch(child);
  ASSERT_TRUE(child->SaveProject((Temp("") + stem + L"wxyz.zrp").c_str(), true));
  EXPECT_TRUE(services.messages.empty());
  std::vector<std::string> beside, backups;
  for (const auto& e : fs::directory_iterator(tmp_.path().toStdString())) beside.push_back(e.path().filename());
  for (const auto& e : fs::directory_iterator(TempUtf8("_backup_"))) backups.push_back(e.path().filename());
  std::sort(beside.begin(), beside.end());
  std::sort(backups.begin(), backups.end());
  ASSERT_EQ(beside.size(), 8u);  // both documents, the backup folder, thumbnails, texts
  const auto endsWith = [](const std::string& name, const std::string& tail) {
    return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  for (const char* tail : {"_t.png", "_t.txt"})
    EXPECT_EQ(std::count_if(beside.begin(), beside.end(), [&](const std::string& n) { return endsWith(n, tail); }), 2);
  // Two pairs: the first save had nothing to back up.
  ASSERT_EQ(backups.size(), 4u);
  for (size_t i = 0; i < backups.size(); i += 2) {
    EXPECT_TRUE(endsWith(backups[i], ".zri")) << backups[i];
    EXPECT_EQ(backups[i] + "bin", backups[i + 1]);
  }
  for (const std::string& name : beside) {
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(name.rfind(start, 0), name[0] == '_' ? std::string::npos : 0u) << name;
  }
  for (const std::string& name : backups) {
    EXPECT_LE(name.size(), 255u);
    EXPECT_EQ(name.rfind(start, 0), 0u) << name;
  }
}

// A '\' is part of a Linux file name: what goes beside the document lands
// in the document's own folder, named after all of its name.
TEST_F(SaveTest, BackslashInADocumentsNameStaysInItsName) {
  form.MainConfig.autoBackup = true;
  form.MainConfig.autoBackupFolderName = L"_backup_";
  form.MainConfig.thumbSave = true;
  form.MainConfig.thumbFolder = true;
  form.MainConfig.thumbFolderName = L"_thumb_";
  form.MainConfig.textSave = true;
  TMDIChild* child = NewDocument(40, 30, neet::layerType32);
  ASSERT_TRUE(AddTextObject(*child->Core(), {L"A"}));
  const std::wstring path = Temp("ink\\page.zrp");
  for (int save = 0; save < 2; ++save) {
    Touch(child);
    ASSERT_TRUE(child->SaveProject(path.c_str(), true)) << save;
  }
  EXPECT_TRUE(services.messages.empty());
  EXPECT_TRUE(fs::exists(TempUtf8("_thumb_/ink\\page.png")));
  EXPECT_TRUE(fs::exists(TempUtf8("ink\\page_t.txt")));
  ASSERT_EQ(CountFiles(TempUtf8("_backup_")), 1u);
  EXPECT_EQ(fs::directory_iterator(TempUtf8("_backup_"))->path().filename().string().rfind("ink\\page_", 0), 0u);
  EXPECT_EQ(form.MRUFolders.Entry(0), Temp(""));
  // Nothing else beside the document: no folder named after a part of it.
  EXPECT_EQ(CountFiles(tmp_.path().toStdString()), 4u);

  // Save As proposes the whole name in the document's folder.
  dialogs.answers.push_back({false, {}, 0});
  EXPECT_FALSE(child->SaveProject());
  ASSERT_EQ(dialogs.saved.size(), 1u);
  EXPECT_EQ(dialogs.saved[0].fileName, L"ink\\page");
  EXPECT_EQ(dialogs.saved[0].initialFolder, Temp(""));

  // A new document's Save As starts in the folder of the file last saved.
  form.MainConfig.lastSaveFile = path;
  TMDIChild* fresh = NewDocument(20, 20, neet::layerType32);
  dialogs.answers.push_back({false, {}, 0});
  EXPECT_FALSE(fresh->SaveProject());
  ASSERT_EQ(dialogs.saved.size(), 2u);
  EXPECT_EQ(dialogs.saved[1].initialFolder, Temp(""));
}

TEST_F(SaveTest, TextFileHoldsEveryTextLineAsUtf16) {
  form.MainConfig.textSave = true;
  TMDIChild* child = NewDocument(64, 64, neet::layerType32);
  const std::wstring path = Temp("words.zrp");
  // No text: no file, and an older one stays.
  std::ofstream(TempUtf8("words_t.txt")) << "old";
  ASSERT_TRUE(child->SaveProject(path.c_str(), true));
  EXPECT_EQ(ReadAll(TempUtf8("words_t.txt")), "old");

  ASSERT_TRUE(AddTextObject(*child->Core(), {L"A", L"", L"B\U0001F600"}));
  ASSERT_TRUE(child->SaveProject(path.c_str(), true));
  const std::string bytes = ReadAll(TempUtf8("words_t.txt"));
  const std::string expected("\xFF\xFE"
                             "A\0\n\0B\0\x3D\xD8\x00\xDE\n\0\n\0",
                             16);
  EXPECT_EQ(bytes, expected);
}

// A file of the thumbnail's or the text's name marked read-only keeps its
// bytes, and the document is saved all the same.
TEST_F(SaveTest, ReadOnlyFilesBesideTheDocumentAreKept) {
  form.MainConfig.thumbSave = true;
  form.MainConfig.thumbFolder = false;
  form.MainConfig.textSave = true;
  TMDIChild* child = NewDocument(64, 64, neet::layerType32);
  ASSERT_TRUE(AddTextObject(*child->Core(), {L"A"}));
  for (const char* name : {"mine_t.png", "mine_t.txt"}) {
    std::ofstream(TempUtf8(name)) << "kept";
    fs::permissions(TempUtf8(name), fs::perms::owner_read);
  }
  Touch(child);
  ASSERT_TRUE(child->SaveProject(Temp("mine.zrp").c_str(), true));
  EXPECT_FALSE(child->Core()->Edited());
  EXPECT_EQ(ReadAll(TempUtf8("mine_t.png")), "kept");
  EXPECT_EQ(ReadAll(TempUtf8("mine_t.txt")), "kept");
}

TEST_F(SaveTest, DriveProbeNeverTouchesAFileOfItsName) {
  const std::string folder = tmp_.path().toStdString();
  std::ofstream(folder + "/4242.tmp") << "precious";
  EXPECT_TRUE(export_rules::ProbeFolderWritable(tmp_.path().toStdWString(), 4242));
  EXPECT_EQ(ReadAll(folder + "/4242.tmp"), "precious");
  EXPECT_FALSE(fs::exists(folder + "/4243.tmp"));
  EXPECT_FALSE(export_rules::ProbeFolderWritable(Temp("no-such-folder"), 4242));
  // Local folders are not probed at all.
  EXPECT_FALSE(export_rules::IsNetworkFolder(tmp_.path().toStdWString()));
}

}  // namespace

namespace {

// A layered PSD keeps its layers and the document's resolution.
TEST_F(SaveTest, PsdKeepsTheLayers) {
  TMDIChild* child = NewDocument(90, 60, neet::layerType32);
  child->Core()->SetDpi(300);
  ASSERT_NE(child->Core()->AddLayer8(nullptr, false), nullptr);
  child->Core()->ActiveLayer()->Image8().PixelSet(3, 4, neet::TBpp8{255});
  const std::wstring path = Temp("layers.psd");
  ASSERT_TRUE(child->SaveProject(path.c_str(), true));
  EXPECT_EQ(child->Core()->Title(), path);
  EXPECT_FALSE(child->Core()->Edited());
  ASSERT_TRUE(form.OpenProject(path, false, false));
  neet::CMangaEngine& reopened = *Children().back()->Core();
  EXPECT_EQ(reopened.LayerNum(), 2);
  EXPECT_EQ(reopened.Width(), 90);
  EXPECT_EQ(reopened.Dpi(), 300);

  // Objects and text go in as pixels: the document keeps its question, so
  // closing does not lose what only the document holds.
  for (const bool vector : {true, false}) {
    TMDIChild* drawn = NewDocument(90, 60, neet::layerType32);
    ASSERT_NE(vector ? drawn->Core()->AddLayerVector(nullptr, false) : drawn->Core()->AddLayerText(nullptr, false),
              nullptr);
    Touch(drawn);
    ASSERT_TRUE(drawn->SaveProject(Temp(vector ? "vector.psd" : "text.psd").c_str(), true));
    EXPECT_TRUE(drawn->Core()->Edited()) << vector;
  }
}

}  // namespace

namespace {

// The PSD options: Cancel stops quietly; a merged save writes one layer.
TEST_F(SaveTest, PsdOptionsDecideLayersOrOnePicture) {
  TFormPSDOption psd(&form);
  psd.FormCreate(form.MainConfig.config);
  FormPSDOption = &psd;
  TMDIChild* child = NewDocument(90, 60, neet::layerType32);
  ASSERT_NE(child->Core()->AddLayer32(nullptr, false), nullptr);
  bool cancelled = false;
  EXPECT_FALSE(child->ExportProject(Temp("stop.psd"), L".psd", &cancelled, true));
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(std::filesystem::exists(TempUtf8("stop.psd")));
  EXPECT_TRUE(services.messages.empty());

  otherResult = platform::kModalOk;
  psd.CheckBoxCombine->setChecked(true);
  Touch(child);
  ASSERT_TRUE(child->SaveProject(Temp("merged.psd").c_str(), true));
  // Merged layers are gone from the file: the document stays modified.
  EXPECT_TRUE(child->Core()->Edited());
  ASSERT_TRUE(form.OpenProject(Temp("merged.psd"), false, false));
  EXPECT_EQ(Children().back()->Core()->LayerNum(), 1);

  psd.CheckBoxCombine->setChecked(false);
  ASSERT_TRUE(child->SaveProject(Temp("layers.psd").c_str(), true));
  ASSERT_TRUE(form.OpenProject(Temp("layers.psd"), false, false));
  EXPECT_EQ(Children().back()->Core()->LayerNum(), 2);
  FormPSDOption = nullptr;
}

}  // namespace

namespace {

// Layer colours forced to black or white leave the PSD without them: the
// document stays modified, layered or merged. Kept, the file holds them.
TEST_F(SaveTest, PsdWithTheLayerColoursForcedKeepsTheDocumentModified) {
  TFormPSDOption psd(&form);
  psd.FormCreate(form.MainConfig.config);
  FormPSDOption = &psd;
  otherResult = platform::kModalOk;
  const struct {
    const char* file;
    bool merged;
    bool forced;
  } cases[] = {{"kept.psd", false, false}, {"forced.psd", false, true}, {"merged-forced.psd", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TMDIChild* child = NewDocument(40, 30, neet::layerType8);
    neet::CMangaLayer& layer = *child->Core()->ActiveLayer();
    layer.Image8().PixelSet(4, 4, neet::TBpp8{200});
    layer.SetColor(neet::Bpp32(0xffff0000u));
    psd.CheckBoxCombine->setChecked(c.merged);
    psd.CheckBoxColor->setChecked(c.forced);
    Touch(child);
    ASSERT_TRUE(child->SaveProject(Temp(c.file).c_str(), true));
    EXPECT_EQ(child->Core()->Edited(), c.forced);
    EXPECT_EQ(child->Undo()->PushedSinceSaved(), c.forced);
    child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
  }
  FormPSDOption = nullptr;
}

// A lone draft layer is never flattened, a lone clipped or masking layer
// has no layer below to act on, and one at opacity 0 is drawn as nothing, as
// a hidden one: a picture of one
// holds none of the drawing (or, written at its own depth, holds it as a
// plain layer), so the document stays modified and closing still offers to
// save it.
TEST_F(SaveTest, PictureOfALoneLayerLeftOutOfFlatteningKeepsTheDocumentModified) {
  enum Change { draft, clipped, masking, clear };
  const struct {
    const char* file;
    neet::TLayerType type;
    Change change;
    bool cover;  // the layer covers the canvas opaquely
    bool alpha;  // transparency kept in the export settings
  } cases[] = {{"draft32.png", neet::layerType32, draft, false, true},
               {"draftfull32.png", neet::layerType32, draft, true, false},
               {"draftfull32.jpg", neet::layerType32, draft, true, false},
               {"draft8.bmp", neet::layerType8, draft, false, false},
               {"clipped32.png", neet::layerType32, clipped, false, true},
               {"clipped8.tif", neet::layerType8, clipped, false, false},
               {"masking32.png", neet::layerType32, masking, false, true},
               {"clear32.png", neet::layerType32, clear, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TMDIChild* child = NewDocument(40, 30, c.type);
    neet::CMangaLayer& layer = *child->Core()->ActiveLayer();
    if (c.type == neet::layerType8) {
      layer.Image8().PixelSet(4, 4, neet::TBpp8{200});
    } else {
      const neet::CFillInfo<neet::TBpp32> paint{0, 255, neet::Bpp32(0xffc86432u)};
      ASSERT_TRUE(layer.Image32().Fill(&paint, 0, 0, c.cover ? 40 : 10, c.cover ? 30 : 10));
    }
    layer.SetDraft(c.change == draft);
    layer.SetClipping(c.change == clipped);
    layer.SetMasking(c.change == masking);
    if (c.change == clear) layer.SetAlpha(0);
    Touch(child);
    exportAnswer = [&c](TFormExport& f) { f.CheckBoxAlpha->setChecked(c.alpha); };
    ASSERT_TRUE(child->SaveProject(Temp(c.file).c_str(), true));
    EXPECT_TRUE(child->Core()->Edited());
    EXPECT_TRUE(child->Undo()->PushedSinceSaved());
    child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
  }
}

// A merged PSD is one picture: a lone layer is saved only when the picture
// gives it back. A hidden or draft layer merges into nothing, colour merged into grey
// is lost, and so is ink beyond the canvas; the document stays modified.
TEST_F(SaveTest, MergedPsdLackingWhatTheLayerHoldsKeepsTheDocumentModified) {
  TFormPSDOption psd(&form);
  psd.FormCreate(form.MainConfig.config);
  FormPSDOption = &psd;
  enum Change { none, hidden, movedOff, draft };
  const struct {
    const char* file;
    neet::TLayerType type;
    int depth;  // 0 colour, 1 grey
    Change change;
    bool modified;
  } cases[] = {{"colour32.psd", neet::layerType32, 0, none, false},  {"ink8-grey.psd", neet::layerType8, 1, none, false},
               {"ink1-grey.psd", neet::layerType1, 1, none, false},  {"hidden32.psd", neet::layerType32, 0, hidden, true},
               {"hidden8.psd", neet::layerType8, 1, hidden, true},    {"colour-grey.psd", neet::layerType32, 1, none, true},
               {"off8.psd", neet::layerType8, 0, movedOff, true},
               {"draft32.psd", neet::layerType32, 0, draft, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    TMDIChild* child = NewDocument(40, 30, c.type);
    neet::CMangaLayer& layer = *child->Core()->ActiveLayer();
    if (c.type == neet::layerType32)
      layer.Image32().PixelSet(4, 4, neet::TBpp32{200, 30, 30, 255});
    else if (c.type == neet::layerType8)
      layer.Image8().PixelSet(4, 4, neet::TBpp8{200});
    else
      layer.Image1().PixelSet(4, 4, neet::TBpp1{1});
    if (c.change == hidden) layer.SetVisible(false);
    if (c.change == movedOff) layer.SetOffset(-5, 0);
    if (c.change == draft) layer.SetDraft(true);
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      psd.CheckBoxCombine->setChecked(true);
      psd.ComboBoxBpp->setCurrentIndex(c.depth);
      return int(platform::kModalOk);
    });
    Touch(child);
    ASSERT_TRUE(child->SaveProject(Temp(c.file).c_str(), true));
    EXPECT_EQ(child->Core()->Edited(), c.modified);
    EXPECT_EQ(child->Undo()->PushedSinceSaved(), c.modified);
    child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
  }
  platform::ModalDialog::SetModalAnswer({});
  FormPSDOption = nullptr;
}

// A canvas larger than a PSD file may be is refused with a message that says
// why, before the options are asked; the old file and the unsaved work stay,
// and neither Save nor the save dialog adds a failure message of its own.
TEST_F(SaveTest, PsdOfACanvasBeyondTheFormatIsRefusedWithItsReason) {
  TFormPSDOption psd(&form);
  psd.FormCreate(form.MainConfig.config);
  FormPSDOption = &psd;
  otherResult = platform::kModalOk;
  int asked = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    ++asked;
    return platform::kModalOk;
  });
  TMDIChild* child = NewDocument(30001, 1, neet::layerType1);
  const std::wstring path = Temp("wide.psd");
  child->Core()->SetTitle(path);
  std::ofstream(TempUtf8("wide.psd")) << "old";
  Touch(child);
  form.Action("ActionFileSave")->Execute(nullptr);
  dialogs.answers.push_back({true, {path}, 0});
  EXPECT_FALSE(child->SaveProject());
  EXPECT_EQ(asked, 0);
  ASSERT_EQ(services.messages.size(), 2u);
  for (const std::wstring& message : services.messages)
    EXPECT_EQ(message, L"A PSD file holds at most 30000 pixels in width and height. Save in another format, or make "
                       L"the canvas smaller.\n\n30001 x 1");
  EXPECT_EQ(ReadAll(TempUtf8("wide.psd")), "old");
  EXPECT_TRUE(child->Core()->Edited());
  EXPECT_EQ(child->Core()->Title(), path);
  FormPSDOption = nullptr;
}

// A full document on an opaque background cannot go out as a layered PSD:
// the background would be one layer more than a document holds. The user
// is told why; the old file and the unsaved work stay. Merged, or on a
// transparent background, it is written.
TEST_F(SaveTest, LayeredPsdOfAFullDocumentOnAnOpaqueBackgroundIsRefusedWithItsReason) {
  TFormPSDOption psd(&form);
  psd.FormCreate(form.MainConfig.config);
  FormPSDOption = &psd;
  otherResult = platform::kModalOk;
  TMDIChild* child = NewDocument(32, 24, neet::layerType32);
  neet::CMangaEngine& doc = *child->Core();
  for (int at = -1; doc.LayerNum() < neet::CMangaEngine::kMaxLayers;) ASSERT_TRUE(doc.AddLayerFolder(&at, false));
  doc.SetCheckerBG(false);
  const std::wstring path = Temp("full.psd");
  std::ofstream(TempUtf8("full.psd")) << "old";
  Touch(child);
  psd.CheckBoxCombine->setChecked(false);
  services.messages.clear();
  EXPECT_FALSE(child->SaveProject(path.c_str(), true));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"A PSD file with layers takes the background as one more layer, past the most a "
                                  L"document can hold (1024). Save the layers merged, make the background "
                                  L"transparent, or remove a layer.");
  EXPECT_EQ(ReadAll(TempUtf8("full.psd")), "old");
  EXPECT_TRUE(doc.Edited());
  EXPECT_EQ(doc.LayerNum(), neet::CMangaEngine::kMaxLayers);

  services.messages.clear();
  doc.SetCheckerBG(true);
  EXPECT_TRUE(child->SaveProject(path.c_str(), true));
  EXPECT_TRUE(services.messages.empty());
  ASSERT_TRUE(form.OpenProject(path, false, false));
  EXPECT_EQ(Children().back()->Core()->LayerNum(), neet::CMangaEngine::kMaxLayers);
  FormPSDOption = nullptr;
}

// The PSD choices made in the open dialog reach the file: the depth of a
// merged picture, the compression, layer colours forced to black or white.
TEST_F(SaveTest, PsdChoicesReachTheFile) {
  TFormPSDOption psd(&form);
  psd.FormCreate(form.MainConfig.config);
  FormPSDOption = &psd;
  // A red 8-bit layer over a white 32-bit ground: the document uses colour.
  TMDIChild* child = NewDocument(64, 48, neet::layerType32, true);
  ASSERT_NE(child->Core()->AddLayer8(nullptr, false), nullptr);
  neet::CMangaLayer& inked = *child->Core()->ActiveLayer();
  inked.SetColor(neet::Bpp32(0xffff0000));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 32; ++x) inked.Image8().PixelSet(x, y, neet::TBpp8{255});

  struct Case {
    const char* name;
    bool merged, compress, colour;
    int depth;
  };
  const Case cases[] = {
      {"m32.psd", true, true, false, 0},
      {"m8.psd", true, true, false, 1},
      {"raw.psd", true, false, false, 0},
      {"black.psd", true, true, true, 0},
      {"layers.psd", false, true, true, 0},
      {"red.psd", false, true, false, 0},
  };
  for (const Case& c : cases) {
    // The user makes the choices in the open dialog, after it prepared
    // itself for the document.
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      psd.CheckBoxCombine->setChecked(c.merged);
      psd.CheckBoxCompress->setChecked(c.compress);
      psd.CheckBoxColor->setChecked(c.colour);
      psd.ComboBoxBpp->setCurrentIndex(c.depth);
      return int(platform::kModalOk);
    });
    ASSERT_TRUE(child->SaveProject(Temp(c.name).c_str(), true)) << c.name;
  }
  platform::ModalDialog::SetModalAnswer({});
  auto reopen = [&](const char* name) -> neet::CMangaEngine& {
    EXPECT_TRUE(form.OpenProject(Temp(name), false, false)) << name;
    return *Children().back()->Core();
  };
  neet::CMangaEngine& m32 = reopen("m32.psd");
  ASSERT_EQ(m32.LayerNum(), 1);
  EXPECT_EQ(m32.LayerAt(0)->Type(), neet::layerType32);
  const neet::TBpp32 red = m32.LayerAt(0)->Image32().PixelGet(4, 4);
  EXPECT_GT(red.r, 200);
  EXPECT_LT(red.g, 60);
  neet::CMangaEngine& m8 = reopen("m8.psd");
  ASSERT_EQ(m8.LayerNum(), 1);
  EXPECT_EQ(m8.LayerAt(0)->Type(), neet::layerType8);
  neet::CMangaEngine& black = reopen("black.psd");
  const neet::TBpp32 forced = black.LayerAt(0)->Image32().PixelGet(4, 4);
  EXPECT_EQ(forced.r, forced.g);
  // Layered: the red layer keeps its colour unless forced to black.
  EXPECT_EQ(reopen("layers.psd").LayerAt(2)->Color(), neet::Bpp32(0xff000000));
  EXPECT_EQ(reopen("red.psd").LayerAt(2)->Color(), neet::Bpp32(0xffff0000));
  EXPECT_GT(fs::file_size(TempUtf8("raw.psd")), fs::file_size(TempUtf8("m32.psd")));

  // A mid-grey screen-tone layer merges as dots, or as plain grey when the
  // tone is ignored.
  TMDIChild* toned = NewDocument(64, 48, neet::layerType8, true);
  neet::CMangaLayer& tone = *toned->Core()->ActiveLayer();
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) tone.Image8().PixelSet(x, y, neet::TBpp8{128});
  tone.SetHalftone(neet::halftoneCircle, 60, true);
  tone.UpdateHalftone();
  for (const bool ignore : {false, true}) {
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      psd.CheckBoxCombine->setChecked(true);
      psd.ComboBoxBpp->setCurrentIndex(1);
      psd.CheckBoxHalftone->setChecked(ignore);
      return int(platform::kModalOk);
    });
    const char* name = ignore ? "grey.psd" : "dots.psd";
    ASSERT_TRUE(toned->SaveProject(Temp(name).c_str(), true)) << name;
    neet::CMangaLayer& merged = *reopen(name).LayerAt(0);
    bool mid = false;
    for (int x = 0; x < 16; ++x) {
      const uint8_t v = merged.Type() == neet::layerType8 ? merged.Image8().PixelGet(x, 8).v
                        : merged.Image1().PixelGet(x, 8).v ? 255 : 0;
      mid = mid || (v > 40 && v < 215);
    }
    EXPECT_EQ(mid, ignore) << name << " type " << int(merged.Type());
  }
  platform::ModalDialog::SetModalAnswer({});
  FormPSDOption = nullptr;
}

// A name near the file system's limit leaves no room for a work-file
// suffix: the save still goes through, and again over itself.
TEST_F(SaveTest, DocumentOfALongNameIsSaved) {
  std::wstring stem;
  for (int i = 0; i < 82; ++i) stem += L'\u6F2B';  // 246 bytes in UTF-8
  TMDIChild* child = NewDocument(40, 30, neet::layerType32);
  const std::wstring path = Temp("") + stem + L".zrp";
  for (int save = 0; save < 2; ++save) {
    Touch(child);
    ASSERT_TRUE(child->SaveProject(path.c_str(), true));
    EXPECT_FALSE(child->Core()->Edited());
  }
  EXPECT_TRUE(services.messages.empty());
  // The document, and nothing left beside it.
  ASSERT_EQ(CountFiles(tmp_.path().toStdString()), 1u);
  EXPECT_TRUE(neet::IsFileExists(path));
}

}  // namespace

namespace {

// A name that is a folder, not a file: Save says it failed, the folder and
// what it holds stay, and the document keeps its unsaved work; a layered
// save does not report a backup of what was never a document.
TEST_F(SaveTest, FolderOfTheTargetsNameIsLeftAlone) {
  form.MainConfig.autoBackup = true;
  form.MainConfig.autoBackupFolderName = L"_backup_";
  otherResult = platform::kModalOk;  // the PSD options
  for (const char* name : {"page.zrp", "pair.zri", "flat.png", "flat.bmp", "flat.tif", "flat.jpg", "layers.psd"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(fs::create_directory(TempUtf8(name)));
    std::ofstream(TempUtf8(std::string(name) + "/inside.txt")) << "kept";
    TMDIChild* child = NewDocument(64, 48, neet::layerType32);
    Touch(child);
    services.messages.clear();
    bool cancelled = true;
    EXPECT_FALSE(child->SaveProject(Temp(name).c_str(), true, &cancelled));
    EXPECT_FALSE(cancelled);
    // The callers say that the save failed; nothing comes before it.
    EXPECT_TRUE(services.messages.empty());
    EXPECT_TRUE(fs::is_directory(TempUtf8(name)));
    EXPECT_EQ(ReadAll(TempUtf8(std::string(name) + "/inside.txt")), "kept");
    EXPECT_TRUE(child->Core()->Edited());
    child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
  }
  EXPECT_FALSE(fs::exists(TempUtf8("_backup_")));
}

// A file where the backup folder would be: the backup is reported as
// failed and the document is still saved.
TEST_F(SaveTest, BackupFolderThatCannotBeMadeIsReportedAndTheSaveGoesOn) {
  form.MainConfig.autoBackup = true;
  form.MainConfig.autoBackupFolderName = L"_backup_";
  std::ofstream(TempUtf8("_backup_")) << "a file";
  TMDIChild* child = NewDocument(32, 32, neet::layerType32);
  const std::wstring path = Temp("page.zrp");
  ASSERT_TRUE(child->SaveProject(path.c_str(), true));
  Touch(child);
  services.messages.clear();
  EXPECT_TRUE(child->SaveProject(path.c_str(), true));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].rfind(L"Failed to backup.", 0), 0u);
  EXPECT_FALSE(child->Core()->Edited());
  EXPECT_EQ(ReadAll(TempUtf8("_backup_")), "a file");
}

}  // namespace

namespace {

// Where the thumbnail folder or the text file would go something else
// stands: it is left as it is, and the document still counts as saved.
TEST_F(SaveTest, ThumbnailAndTextBlockedByOtherEntriesKeepThemAndStillSave) {
  form.MainConfig.thumbSave = true;
  form.MainConfig.thumbFolder = true;
  form.MainConfig.thumbFolderName = L"_thumb_";
  form.MainConfig.textSave = true;
  std::ofstream(TempUtf8("_thumb_")) << "a file";
  ASSERT_TRUE(fs::create_directory(TempUtf8("page_t.txt")));
  TMDIChild* child = NewDocument(32, 32, neet::layerType32);
  ASSERT_TRUE(AddTextObject(*child->Core(), {L"line"}));
  Touch(child);
  services.messages.clear();
  EXPECT_TRUE(child->SaveProject(Temp("page.zrp").c_str(), true));
  EXPECT_TRUE(services.messages.empty());
  EXPECT_FALSE(child->Core()->Edited());
  EXPECT_EQ(ReadAll(TempUtf8("_thumb_")), "a file");
  EXPECT_TRUE(fs::is_directory(TempUtf8("page_t.txt")));
}

}  // namespace
