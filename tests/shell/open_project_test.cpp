#include "app/shell/mdi_child.h"

#include "engine/base/document_lock.h"
#include "engine/base/file_access.h"
#include "engine/base/long_operation.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/files/bmp_files.h"
#include "engine/files/vector_layer_file.h"
#include "engine/files/jpeg_files.h"
#include "engine/files/psd_write.h"
#include "engine/files/zri_single_file.h"
#include "engine/files/zri_writer.h"
#include "engine/image/bmp_file.h"
#include "engine/image/png_writer.h"
#include "engine/image/tiff_file.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/brushlayer/form_layer.h"
#include "app/registry/window_registry.h"
#include "app/shell/export_rules.h"
#include "app/shell/main_form.h"
#include "app/shell/open_file_types.h"
#include "app/shell/single_instance.h"
#include "platform/os/file_dialogs.h"
#include "platform/qt/panel_widget.h"
#include "tests/shell/big_png_fixture.h"
#include "tests/files/psd_test_support.h"
#include "tests/files/zri_test_support.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/language_scope.h"
#include "tests/support/unread_tiff.h"

namespace open_project_test {

namespace fs = std::filesystem;

const fs::path kPng = fs::path(ZARNIP_TESTDATA) / "pngsuite";
const fs::path kBmp = fs::path(ZARNIP_TESTDATA) / "bmpsuite";

// Answers the open dialog with the files it is given.
class FakeFileDialogs : public platform::FileDialogService {
 public:
  FakeFileDialogs() { platform::InstallFileDialogs(this); }
  ~FakeFileDialogs() override { platform::InstallFileDialogs(nullptr); }
  bool OpenFiles(platform::WindowHandle, platform::FileOpenRequest& request,
                 std::vector<std::wstring>& files) override {
    seen = request;
    if (answer.empty()) return false;
    files = answer;
    request.filterIndex = chosenIndex;
    return true;
  }
  bool SaveFile(platform::WindowHandle, platform::FileSaveRequest&, std::wstring&) override { return false; }

  std::vector<std::wstring> answer;
  int chosenIndex = 1;
  platform::FileOpenRequest seen;
};

class OpenProjectTest : public MainWindowFixture {
 protected:
  // A small saved document and its companion; the path of the ".zri".
  std::wstring SaveZri(const char* name) {
    neet::CMangaEngine doc(form.SharedAlign(), &form.System());
    doc.Initialize(64, 48, neet::layerType32);
    const std::wstring path = Temp(name);
    EXPECT_TRUE(neet::SaveZRIProject(&doc, path, true, nullptr));
    return path;
  }
  // Opening must fail with exactly the read-failure message (or the one
  // given) and change nothing: no window, the active document and the
  // recent lists kept.
  void ExpectRefused(const std::wstring& path, const std::wstring& message = {}) {
    const size_t windows = Children().size();
    TMDIChild* active = Active();
    const int recent = form.MRUFiles.Count();
    services.messages.clear();
    EXPECT_FALSE(form.OpenProject(path, true, false));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], message.empty() ? L"Failed to read the file\n\n" + path : message);
    EXPECT_EQ(Children().size(), windows);
    EXPECT_EQ(Active(), active);
    EXPECT_EQ(form.MRUFiles.Count(), recent);
  }

};

TEST_F(OpenProjectTest, PicturesOpenAtTheirDepthAndResolution) {
  auto bmpDpi = [](const fs::path& p) {
    neet::CImageTile32 image;
    int dpi = 0;
    neet::OpenBitmap24(image, p.wstring(), &dpi, nullptr);
    return dpi;
  };
  struct Case {
    fs::path path;
    neet::TLayerType type;
    int dpi;
  };
  const Case cases[] = {
      {kPng / "basn0g04.png", neet::layerType8, 600},   {kPng / "basn3p08.png", neet::layerType32, 600},
      {kPng / "basn2c08.png", neet::layerType32, 600},  {kPng / "basn4a08.png", neet::layerType32, 600},
      {kBmp / "g/pal1.bmp", neet::layerType1, -1},      {kBmp / "g/pal8gs.bmp", neet::layerType8, -1},
      {kBmp / "g/pal8.bmp", neet::layerType32, -1},     {kBmp / "g/rgb24.bmp", neet::layerType32, -1},
  };
  const int rgb24Dpi = bmpDpi(kBmp / "g/rgb24.bmp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    services.messages.clear();
    const std::wstring path = c.path.wstring();
    ASSERT_TRUE(form.OpenProject(path, true, false));
    EXPECT_TRUE(services.messages.empty());
    TMDIChild* child = Active();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->Core()->Title(), path);
    EXPECT_EQ(child->Core()->ActiveLayer()->Type(), c.type);
    // BMP files keep the resolution they store (every file of the suite
    // stores the same one).
    EXPECT_EQ(child->Core()->Dpi(), c.dpi > 0 ? c.dpi : rgb24Dpi);
    EXPECT_EQ(form.MRUFiles.Entry(0), path);
    EXPECT_EQ(form.MainConfig.lastOpenFile, path);
  }
  EXPECT_EQ(Children().size(), std::size(cases));
  EXPECT_NE(rgb24Dpi, 600);
}

TEST_F(OpenProjectTest, DamagedFilesLeaveNoWindowAndNothingChanged) {
  ASSERT_NE(form.CreateDocument(50, 40, 600, neet::layerType32, false, neet::Bpp32(0), -1), nullptr);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kPng))
    if (e.path().filename().string()[0] == 'x') files.push_back(e.path());
  for (const auto& e : fs::directory_iterator(kBmp / "b")) files.push_back(e.path());
  ASSERT_GT(files.size(), 20u);
  // Neither a project (no project window here), a file without extension
  // nor an unknown kind opens.
  const std::wstring noExt = Temp("noext");
  std::ofstream(fs::path(noExt)) << "not a picture";
  const std::wstring zrps = Temp("book.zrps");
  std::ofstream(fs::path(zrps)) << "<Project/>";
  const std::wstring badRvl = Temp("bad.rvl");
  std::ofstream(fs::path(badRvl)) << "<VL><S";
  files.push_back(noExt);
  files.push_back(zrps);
  files.push_back(badRvl);
  for (const fs::path& p : files) {
    SCOPED_TRACE(p.string());
    // Its header is sound and promises more than a canvas holds.
    if (p.filename() == "reallybig.bmp")
      ExpectRefused(p.wstring(), L"This picture is 3000000 × 2000000 pixels; a canvas can be at most 32760 "
                                 L"pixels wide and high.\n\n" + p.wstring());
    else
      ExpectRefused(p.wstring());
  }
  EXPECT_EQ(form.MainConfig.lastOpenFile, L"");
}

// A 32-bit process cannot address a 32760 × 32760 picture or canvas (4 GiB
// as one image): both are refused with the out-of-memory message before
// anything is read or made, and the open document is kept as it was. A
// 64-bit process reads the picture, whose data here does not decode.
TEST_F(OpenProjectTest, PictureOrCanvasBeyondTheAddressSpaceIsRefusedKeepingTheOpenDocument) {
  TMDIChild* open = form.CreateDocument(50, 40, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  ASSERT_NE(open, nullptr);
  open->Core()->ActiveLayer()->Image32().PixelSet(3, 4, neet::Bpp32(0xff102030u));
  open->Core()->SetEdited(true);
  const std::wstring big = Temp("big.png");
  test_fixture::WriteBigPngHeader(fs::path(big), 32760, 32760, 4300000);
  const bool narrow = sizeof(void*) == 4;
  const std::wstring noMemory = L"Insufficient memory to rasterize.\n\n4094 MB";
  const int recent = form.MRUFiles.Count();

  services.messages.clear();
  EXPECT_FALSE(form.OpenProject(big, true, false));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], narrow ? noMemory : L"Failed to read the file\n\n" + big);
  if (narrow) {
    services.messages.clear();
    EXPECT_EQ(form.CreateDocument(32760, 32760, 600, neet::layerType32, false, neet::Bpp32(0), -1), nullptr);
    EXPECT_EQ(services.messages, std::vector<std::wstring>{noMemory});
  }
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_EQ(Active(), open);
  EXPECT_TRUE(open->Core()->Edited());
  EXPECT_EQ(open->Core()->ActiveLayer()->Image32().PixelGet(3, 4).Value(), 0xff102030u);
  EXPECT_EQ(form.MRUFiles.Count(), recent);
}

// Layered documents are tiled: a canvas of the largest sides with a few
// painted tiles opens in either word size, while one whose tiles cannot be
// held is refused with the out-of-memory message in a 32-bit process,
// before its reader starts, keeping the open document. The 64-bit reader
// meets the missing records instead.
TEST_F(OpenProjectTest, LayeredDocumentIsRefusedOnlyWhenItsTilesCannotBeHeld) {
  TMDIChild* open = form.CreateDocument(50, 40, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  ASSERT_NE(open, nullptr);
  open->Core()->ActiveLayer()->Image32().PixelSet(3, 4, neet::Bpp32(0xff102030u));
  open->Core()->SetEdited(true);
  const bool narrow = sizeof(void*) == 4;

  const std::string big = "width=\"32760\" height=\"32760\"";
  const std::vector<uint8_t> everyTile = {0, 0, 1, 0, 128, 0, 0, 0};  // 65536 records, none there
  neet::testing_zri::Files crafted(
      neet::testing_zri::Doc(big, "<Layers><Layer " + big + " type=\"32bpp\" bin=\"p\" binType=\"2\"/></Layers>"),
      {{"p", everyTile}});
  const std::wstring zri = Temp("all.zri"), zrp = Temp("all.zrp");
  fs::copy_file(crafted.xmlPath, fs::path(zri));
  fs::copy_file(crafted.binPath, fs::path(Temp("all.zribin")));
  {
    const auto xml = testing_support::ReadFileBytes(crafted.xmlPath);
    const auto bin = testing_support::ReadFileBytes(crafted.binPath);
    std::vector<uint8_t> single = {'z', 'r', 'i', 'p', 'a', 'c', 'k', 0, 0, 0, 0, 0};
    for (uint32_t n : {uint32_t(xml.size()), uint32_t(bin.size())})
      for (int k = 0; k < 4; ++k) single.push_back(uint8_t(n >> (8 * k)));
    single.insert(single.end(), xml.begin(), xml.end());
    single.insert(single.end(), bin.begin(), bin.end());
    testing_support::WriteFileBytes(fs::path(zrp).string(), single);
  }
  for (const std::wstring& path : {zri, zrp}) {
    SCOPED_TRACE(fs::path(path).string());
    services.messages.clear();
    EXPECT_FALSE(form.OpenProject(path, true, false));
    EXPECT_EQ(services.messages, std::vector<std::wstring>{narrow ? L"Insufficient memory to rasterize.\n\n4096 MB"
                                                                  : L"Failed to read the file\n\n" + path});
    ASSERT_EQ(Children().size(), 1u);
    EXPECT_EQ(Active(), open);
  }
  EXPECT_TRUE(open->Core()->Edited());
  EXPECT_EQ(open->Core()->ActiveLayer()->Image32().PixelGet(3, 4).Value(), 0xff102030u);

  const std::wstring huge = Temp("huge.zri");
  {
    neet::CMangaEngine doc(form.SharedAlign(), &form.System());
    ASSERT_TRUE(doc.Initialize(32760, 32760, neet::layerType32));
    doc.ActiveLayer()->Image32().PixelSet(32000, 31000, neet::Bpp32(0xff405060u));
    ASSERT_TRUE(neet::SaveZRIProject(&doc, huge, true, nullptr));
  }
  services.messages.clear();
  ASSERT_TRUE(form.OpenProject(huge, true, false));
  EXPECT_TRUE(services.messages.empty());
  ASSERT_EQ(Children().size(), 2u);
  EXPECT_EQ(Active()->Core()->Width(), 32760);
  EXPECT_EQ(Active()->Core()->ActiveLayer()->Image32().PixelGet(32000, 31000).Value(), 0xff405060u);
}

TEST_F(OpenProjectTest, CompressedBmpOpensThroughTheFallbackOrFailsCleanly) {
  const std::wstring path = (kBmp / "g/pal8rle.bmp").wstring();
  if (form.OpenProject(path, true, false)) {
    EXPECT_EQ(Active()->Core()->ActiveLayer()->Type(), neet::layerType32);
    EXPECT_EQ(Active()->Core()->Dpi(), 600);
  } else {
    EXPECT_TRUE(Children().empty());
  }
}

// A sound TIFF of a kind the reader does not read is refused naming that,
// in every language; a damaged one is a failed read.
TEST_F(OpenProjectTest, TiffOfAKindNotReadIsRefusedSayingSo) {
  const std::wstring lzw = Temp("lzw.tif");
  ASSERT_TRUE(testing_support::WriteCompressedTiff(lzw));
  ExpectRefused(lzw, L"This kind of TIFF file is not supported (compressed, tiled, planar, with transparency, "
                     L"palette, CMYK or 16-bit). Uncompressed RGB, grey and black-and-white TIFF files can be "
                     L"read.\n\n" + lzw);
  for (int language : {0, 2}) {
    neet::LanguageScope scope(language);
    services.messages.clear();
    EXPECT_FALSE(form.OpenProject(lzw, true, false));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].find(L"TIFF"), std::wstring::npos);
    EXPECT_EQ(services.messages[0].find(L"kind"), std::wstring::npos);
  }
  const std::wstring cut = Temp("cut.tiff");
  std::ofstream(fs::path(cut)) << "II*";
  ExpectRefused(cut);
}

TEST_F(OpenProjectTest, MissingFileIsReported) {
  const std::wstring path = Temp("gone.png");
  EXPECT_FALSE(form.OpenProject(path, true, false));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], path + L"\n\nFile does not exist");
  EXPECT_TRUE(Children().empty());
}

// A folder handed over or dropped is no file, whatever its name looks like.
TEST_F(OpenProjectTest, FolderIsReportedAsNoFile) {
  for (const char* name : {"pictures", "look.png", "look.zri", "look.zrps", "look.bs"}) {
    SCOPED_TRACE(name);
    const std::wstring path = Temp(name);
    ASSERT_TRUE(QDir().mkpath(QString::fromStdWString(path)));
    services.messages.clear();
    EXPECT_FALSE(form.OpenProject(path, true, false));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], path + L"\n\nFile does not exist");
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(form.MRUFiles.Count(), 0);
  }
}

// What is no regular file under a document's or picture's name (a pipe no
// one writes to, a socket, a link to an endless device, a link naming
// itself) is refused at once, naming it, for every kind of file the open
// command reads: nothing waits for a writer or reads without end, and no
// lock is left beside it.
TEST_F(OpenProjectTest, OddFilesUnderADocumentsNameAreRefusedAtOnce) {
  form.LockInfo.SetEnabled(true);
  // Names of what the readers refuse; a link naming only itself names no
  // file at all.
  std::vector<std::string> unread;
  for (const char* ext : {".png", ".jpg", ".bmp", ".tif", ".psd", ".zrp", ".zri", ".zribin", ".rvl"}) {
    unread.push_back(std::string("pipe") + ext);
    ASSERT_EQ(::mkfifo(fs::path(Temp(unread.back())).c_str(), 0600), 0);
  }
  fs::create_symlink("/dev/zero", fs::path(Temp("zero.png")));
  fs::create_symlink("/dev/urandom", fs::path(Temp("random.jpg")));
  unread.insert(unread.end(), {"zero.png", "random.jpg"});
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = fs::path(Temp("socket.zrp")).string();
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  if (socketPath.size() < sizeof address.sun_path) {
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    unread.push_back("socket.zrp");
  }
  for (const std::string& name : unread) {
    SCOPED_TRACE(name);
    const std::wstring path = Temp(name);
    ExpectRefused(path);
    EXPECT_FALSE(fs::exists(fs::path(neet::CLockInfo::LockPath(path))));
  }
  fs::create_symlink("loop.psd", fs::path(Temp("loop.psd")));
  ExpectRefused(Temp("loop.psd"), Temp("loop.psd") + L"\n\nFile does not exist");
  ::close(sock);
  EXPECT_EQ(form.MainConfig.lastOpenFile, L"");
}

// A pair whose parts were renamed apart in letter case where case is
// ignored ("A.ZRI" beside "a.zribin") opens from either part and saves
// into the same two files.
TEST_F(OpenProjectTest, PairRenamedApartInLetterCaseStaysAPair) {
  SaveZri("a.zri");
  SaveZri("b.zri");
  fs::rename(fs::path(Temp("a.zri")), fs::path(Temp("A.ZRI")));
  fs::rename(fs::path(Temp("b.zri")), fs::path(Temp("B.Zri")));
  ASSERT_TRUE(form.OpenProject(Temp("A.ZRI"), true, false));
  ASSERT_TRUE(form.OpenProject(Temp("b.zribin"), true, false));
  EXPECT_EQ(Active()->Core()->Title(), Temp("B.Zri"));
  EXPECT_TRUE(form.AlreadyOpened(Temp("b.zribin")));
  EXPECT_TRUE(services.messages.empty());
  const auto before = testing_support::ReadFileBytes(fs::path(Temp("a.zribin")).string());
  ASSERT_EQ(Children().size(), 2u);
  TMDIChild* first = Children()[0]->Core()->Title() == Temp("A.ZRI") ? Children()[0] : Children()[1];
  first->Core()->ActiveLayer()->Image32().PixelSet(1, 1, neet::Bpp32(0xff0000ffu));
  ASSERT_TRUE(first->SaveProject(Temp("A.ZRI").c_str(), true));
  EXPECT_FALSE(fs::exists(fs::path(Temp("A.zribin"))));
  EXPECT_NE(testing_support::ReadFileBytes(fs::path(Temp("a.zribin")).string()), before);
}

TEST_F(OpenProjectTest, CompanionOpensItsDocumentUnderTheDocumentsName) {
  const std::wstring zri = SaveZri("a.zri");
  const std::wstring bin = Temp("a.zribin");
  form.LockInfo.SetEnabled(true);
  ASSERT_TRUE(form.OpenProject(bin, true, false));
  TMDIChild* child = Active();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->Core()->Width(), 64);
  EXPECT_EQ(child->Core()->Title(), zri);
  EXPECT_EQ(form.MRUFiles.Entry(0), zri);
  EXPECT_EQ(form.MainConfig.lastOpenFile, zri);
  EXPECT_TRUE(form.AlreadyOpened(bin));
  // The lock is the document's, so closing the window releases it.
  EXPECT_TRUE(neet::IsFileExists(zri + L".lock"));
  EXPECT_FALSE(neet::IsFileExists(bin + L".lock"));
  child->Core()->SetEdited(false);
  child->parentWidget()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(neet::IsFileExists(zri + L".lock"));

  // Without its companion only the missing part is named.
  fs::remove(fs::path(bin));
  services.messages.clear();
  EXPECT_FALSE(form.OpenProject(zri, true, false));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"BINARY part not found\n\n" + bin);
  EXPECT_TRUE(Children().empty());
  EXPECT_FALSE(neet::IsFileExists(zri + L".lock"));
}

TEST_F(OpenProjectTest, LockedAndAlreadyOpenQuestions) {
  const std::wstring zri = SaveZri("b.zri");
  // Another user holds the lock.
  QTemporaryDir otherSettings;
  neet::CLockInfo other;
  other.SetEnabled(true);
  other.SetUserName(L"Someone Else");
  ASSERT_TRUE(other.LockAdd(otherSettings.path().toStdWString() + L"/", zri));
  form.LockInfo.SetEnabled(true);
  services.answer = platform::MessageResult::Cancel;
  EXPECT_FALSE(form.OpenProject(zri, true, false));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"The file is locked by other user. \n Continue?\n\nSomeone Else");
  EXPECT_TRUE(Children().empty());
  EXPECT_EQ(form.MRUFiles.Count(), 0);
  other.LockReleaseAll(otherSettings.path().toStdWString() + L"/");

  // Our own lock, taken by the first open: a second open asks about opening
  // the document again, not about another user.
  services.answer = platform::MessageResult::Ok;
  services.messages.clear();
  ASSERT_TRUE(form.OpenProject(zri, true, false));
  ASSERT_TRUE(neet::IsFileExists(zri + L".lock"));
  EXPECT_TRUE(services.messages.empty());
  services.answer = platform::MessageResult::Cancel;
  EXPECT_FALSE(form.OpenProject(zri, true, false));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], zri + L"\n\nIt is alreay opened. Proceed?");
  EXPECT_EQ(Children().size(), 1u);
  Active()->parentWidget()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(Children().empty());

  // Locking off: a second open asks, Cancel keeps one window, OK makes two.
  form.LockInfo.SetEnabled(false);
  services.answer = platform::MessageResult::Ok;
  services.messages.clear();
  ASSERT_TRUE(form.OpenProject(zri, true, false));
  EXPECT_TRUE(services.messages.empty());
  services.answer = platform::MessageResult::Cancel;
  EXPECT_FALSE(form.OpenProject(zri, true, false));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], zri + L"\n\nIt is alreay opened. Proceed?");
  EXPECT_EQ(Children().size(), 1u);
  services.answer = platform::MessageResult::Ok;
  EXPECT_TRUE(form.OpenProject(zri, true, false));
  EXPECT_EQ(Children().size(), 2u);
  EXPECT_FALSE(neet::IsFileExists(zri + L".lock"));
}

// The same document spelt otherwise (through "..", through a link) is one
// document: a second open of it asks like any other.
TEST_F(OpenProjectTest, AnotherSpellingOfAnOpenDocumentIsAskedAbout) {
  const std::wstring zri = SaveZri("c.zri");
  const fs::path folder = fs::path(zri).parent_path();
  fs::create_directory(folder / "sub");
  fs::create_directory_symlink(folder, folder / "link");
  ASSERT_TRUE(form.OpenProject(zri, true, false));
  services.answer = platform::MessageResult::Cancel;
  for (const fs::path& other : {folder / "sub" / ".." / "c.zri", folder / "link" / "c.zri"}) {
    SCOPED_TRACE(other.string());
    EXPECT_TRUE(form.AlreadyOpened(other.wstring()));
    services.messages.clear();
    EXPECT_FALSE(form.OpenProject(other.wstring(), true, false));
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], other.wstring() + L"\n\nIt is alreay opened. Proceed?");
    EXPECT_EQ(Children().size(), 1u);
  }
}

// With locking on, a document opened in two windows (the user answered OK
// to the lock question) stays locked while either window has it open.
TEST_F(OpenProjectTest, ALockStaysWhileAnyWindowOnItsDocumentIsOpen) {
  const std::wstring zri = SaveZri("c.zri");
  const std::wstring lock = neet::CLockInfo::LockPath(zri);
  form.LockInfo.SetEnabled(true);
  services.answer = platform::MessageResult::Ok;
  for (const std::wstring& other : {zri, (fs::path(zri).parent_path() / "." / "c.zri").wstring()}) {
    SCOPED_TRACE(fs::path(other).string());
    ASSERT_TRUE(form.OpenProject(zri, true, false));
    ASSERT_TRUE(form.OpenProject(other, true, false));
    ASSERT_EQ(Children().size(), 2u);
    for (size_t left : {1u, 0u}) {
      Active()->parentWidget()->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      ASSERT_EQ(Children().size(), left);
      EXPECT_EQ(neet::IsFileExists(lock), left == 1);
    }
  }
}

// The file's page size becomes the canvas: frames drawn on a page exported
// from it open where they were drawn, not off a ten-pixel canvas.
TEST_F(OpenProjectTest, VectorLayerFileOpensAsOneVectorLayer) {
  neet::CMangaEngine doc(form.SharedAlign(), &form.System());
  doc.Initialize(1200, 1700, neet::layerTypeVector);
  const std::wstring path = Temp("v.rvl");
  ASSERT_TRUE(neet::SaveVectorLayer(1200, 1700, doc.ActiveLayer(), path, false));
  ASSERT_TRUE(form.OpenProject(path, false, false));
  neet::CMangaEngine& opened = *Active()->Core();
  EXPECT_EQ(opened.LayerNum(), 1);
  EXPECT_TRUE(opened.ActiveLayer()->TypeVector());
  EXPECT_EQ(opened.Width(), 1200);
  EXPECT_EQ(opened.Height(), 1700);
  EXPECT_EQ(opened.Dpi(), 300);
  EXPECT_EQ(opened.Title(), path);
  EXPECT_FALSE(Active()->CanUndo());
  // Not asked for the recent lists.
  EXPECT_EQ(form.MRUFiles.Count(), 0);
  EXPECT_EQ(form.MainConfig.lastOpenFile, L"");
}

// A document or layer file holding more than a document can is sound, and
// is refused saying why: opened without the rest, a save would write it
// over without them.
TEST_F(OpenProjectTest, FilesHoldingMoreThanADocumentCanAreRefusedSayingWhy) {
  using namespace neet::testing_zri;
  std::string layers;
  for (int i = 0; i < 1025; ++i) layers += Layer("type=\"folder\"");
  const Files zri(Doc("width=\"16\" height=\"16\"", Layers(layers)));
  std::string objects;
  for (int i = 0; i < 1025; ++i) objects += "<S type=\"rect\" x=\"1\" y=\"1\" w=\"2\" h=\"2\"/>";
  const std::wstring rvl = Temp("many.rvl");
  std::ofstream(fs::path(rvl)) << "<VL w=\"16\" h=\"16\">" << objects << "</VL>";
  const std::wstring psd = Temp("many.psd");
  {
    namespace p = psd_fixture;
    const std::vector<uint8_t> plane(600, 1);
    testing_support::WriteFileBytes(fs::path(psd).string(),
                                    p::File(p::Header(3, 20, 30, 8, 3), {}, {},
                                            p::LayerSection(std::vector<p::Layer>(1025, p::Layer{})),
                                            p::RawMerged({plane, plane, plane})));
  }
  for (const std::wstring& path : {W(zri.xmlPath), rvl, psd}) {
    SCOPED_TRACE(fs::path(path).string());
    ExpectRefused(path, L"This file holds more layers, or more objects in one layer, than a document can hold "
                        L"(1024 each): nothing was read from it.\n\n" + path);
  }
}

// A folder's end is a record of its own in a PSD file but no layer: a
// document of 1024 layers with folders among them, saved as PSD, opens
// again whole.
TEST_F(OpenProjectTest, AFullDocumentWithFoldersSavedAsPsdOpensWhole) {
  neet::CMangaEngine many(form.SharedAlign(), &form.System());
  many.Initialize(16, 16, neet::layerType32);
  for (int at = -1; many.LayerNum() < 1024;) ASSERT_TRUE(many.AddLayerFolder(&at, false));
  // The picture layer and 1022 folders inside the top folder, the last of
  // them holding the picture layer.
  for (int i = 1; i < 1023; ++i) many.LayerAt(i)->SetParentID(many.LayerAt(1023)->ID());
  many.LayerAt(0)->SetParentID(many.LayerAt(1)->ID());
  many.LayerAt(1023)->SetName(L"top");
  const std::wstring psd = Temp("full.psd");
  ASSERT_TRUE(neet::SavePSD(psd, &many, nullptr, nullptr, nullptr, nullptr));
  services.messages.clear();
  ASSERT_TRUE(form.OpenProject(psd, false, false));
  EXPECT_TRUE(services.messages.empty());
  const neet::CMangaEngine& opened = *Active()->Core();
  ASSERT_EQ(opened.LayerNum(), 1024);
  EXPECT_EQ(opened.LayerAt(1023)->Name(), L"top");
  EXPECT_EQ(opened.LayerAt(1023)->Type(), neet::layerTypeFolder);
  EXPECT_EQ(opened.LayerAt(1)->ParentID(), opened.LayerAt(1023)->ID());
  EXPECT_EQ(opened.LayerAt(0)->ParentID(), opened.LayerAt(1)->ID());
  EXPECT_NE(opened.LayerAt(0)->Type(), neet::layerTypeFolder);
}

TEST_F(OpenProjectTest, OpenDialogOpensEveryChosenFileInOrder) {
  FakeFileDialogs dialogs;
  form.MainConfig.lastOpenIndex = 3;
  dialogs.answer = {(kPng / "basn2c08.png").wstring(), (kBmp / "g/pal1.bmp").wstring()};
  dialogs.chosenIndex = 7;
  EXPECT_TRUE(form.OpenProjectDialog(L"/tmp"));
  EXPECT_EQ(dialogs.seen.filterIndex, 3);
  EXPECT_EQ(dialogs.seen.initialFolder, L"/tmp");
  EXPECT_TRUE(dialogs.seen.multiple);
  EXPECT_EQ(dialogs.seen.filter, OpenImageFilter());
  EXPECT_TRUE(bool(dialogs.seen.previewPicture));
  const std::vector<TMDIChild*> children = Children();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]->Core()->Title(), dialogs.answer[0]);
  EXPECT_EQ(children[1]->Core()->Title(), dialogs.answer[1]);
  EXPECT_EQ(form.MainConfig.lastOpenIndex, 7);

  // A failing last file keeps the index; the files before it still open.
  dialogs.answer = {(kPng / "basn0g04.png").wstring(), (kPng / "xs1n0g01.png").wstring()};
  dialogs.chosenIndex = 6;
  EXPECT_FALSE(form.OpenProjectDialog(L""));
  EXPECT_EQ(Children().size(), 3u);
  EXPECT_EQ(form.MainConfig.lastOpenIndex, 7);
  // Cancel.
  dialogs.answer.clear();
  EXPECT_FALSE(form.OpenProjectDialog(L""));
  EXPECT_EQ(Children().size(), 3u);
}

// A sound picture taller or wider than any canvas is refused from its
// header, saying why, in the interface language; the files chosen with it
// still open.
TEST_F(OpenProjectTest, PictureBeyondTheLargestCanvasIsRefusedNamingItsSize) {
  FakeFileDialogs dialogs;
  const std::wstring strip = Temp("strip.png");
  test_fixture::WriteBigPngHeader(fs::path(strip), 800, 40000, 16);
  dialogs.answer = {strip, (kPng / "basn2c08.png").wstring()};
  EXPECT_TRUE(form.OpenProjectDialog(L""));
  EXPECT_EQ(services.messages, std::vector<std::wstring>{L"This picture is 800 × 40000 pixels; a canvas can be at "
                                                         L"most 32760 pixels wide and high.\n\n" + strip});
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_EQ(Active()->Core()->Title(), dialogs.answer[1]);

  neet::LanguageScope japanese(neet::ML_JAPANESE);
  ExpectRefused(strip, L"この画像は 800 × 40000 ピクセルです。キャンバスの幅と高さは 32760 ピクセルまでです。\n\n" + strip);
}

// A double click on the bare workspace opens the dialog where the last
// file came from; one on a document window does not. Each click ends with
// its release, as a real one does: a button left held would hold back the
// files handed over in later tests.
TEST_F(OpenProjectTest, DoubleClickOnTheWorkspaceOpensTheDialogAtTheLastFile) {
  FakeFileDialogs dialogs;
  form.resize(800, 600);
  QWidget* workspace = form.MdiArea->viewport();
  QTest::mouseDClick(workspace, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(workspace, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(dialogs.seen.initialFolder, L"") << "nothing opened yet";
  EXPECT_EQ(dialogs.seen.filter, OpenImageFilter()) << "the dialog was shown";

  const std::wstring png = (kPng / "basn2c08.png").wstring();
  dialogs.answer = {png};
  QTest::mouseDClick(workspace, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(workspace, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_EQ(form.MainConfig.lastOpenFile, png);

  dialogs.seen = {};
  dialogs.answer.clear();
  QMdiSubWindow* frame = form.MdiArea->subWindowList().front();
  frame->showNormal();
  frame->setGeometry(200, 200, 300, 200);
  QTest::mouseDClick(workspace, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(workspace, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(dialogs.seen.initialFolder, kPng.wstring() + L"/");
  dialogs.seen = {};
  QTest::mouseDClick(workspace, Qt::LeftButton, {}, QPoint(250, 250));
  QTest::mouseRelease(workspace, Qt::LeftButton, {}, QPoint(250, 250));
  EXPECT_TRUE(dialogs.seen.filter.empty()) << "a click on a document window is its own";
}

// A '\' is part of a Linux file name: a picture named with one is recorded
// under the folder it lies in, and the open dialog starts there again.
TEST_F(OpenProjectTest, BackslashInAFileNameStaysInItsName) {
  FakeFileDialogs dialogs;
  const std::wstring path = Temp("ink\\page.png");
  fs::copy_file(kPng / "basn2c08.png", fs::path(path));
  ASSERT_TRUE(form.OpenProject(path, true, false));
  EXPECT_EQ(form.MRUFiles.Entry(0), path);
  EXPECT_EQ(form.MRUFolders.Entry(0), Temp(""));
  form.ActionFileOpenExecute(nullptr);
  EXPECT_EQ(dialogs.seen.initialFolder, Temp(""));
  dialogs.seen = {};
  form.resize(800, 600);
  QMdiSubWindow* frame = form.MdiArea->subWindowList().front();
  frame->showNormal();
  frame->setGeometry(200, 200, 300, 200);
  QTest::mouseDClick(form.MdiArea->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(form.MdiArea->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(dialogs.seen.initialFolder, Temp(""));
}

// A later start's file: while a save pumps events it waits and opens
// afterwards; the window comes back as it was before it was minimised.
TEST_F(OpenProjectTest, HandedOverFileWaitsForALongOperationAndTheWindowKeepsItsState) {
  const std::wstring png = (kPng / "basn2c08.png").wstring();
  {
    neet::LongOperationScope saving(false);
    form.OpenHandedOver(png);
    QTest::qWait(300);
    EXPECT_TRUE(Children().empty()) << "nothing opens during the operation";
  }
  QTest::qWait(500);
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_EQ(Active()->Core()->Title(), png);
  EXPECT_TRUE(services.messages.empty());

  form.showMaximized();
  form.showMinimized();
  form.RaiseHandedOver();
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(form.isMaximized());
}

// A later start's file waits while a dialog (a filter, the canvas size)
// works on the active document: opened under it, the new window would
// become the one the dialog's OK acts on.
TEST_F(OpenProjectTest, HandedOverFileWaitsForAnOpenDialog) {
  ASSERT_TRUE(form.OpenProject((kPng / "basn2c08.png").wstring(), true, false));
  TMDIChild* first = Active();
  ASSERT_NE(first, nullptr);
  QDialog dialog(&form);
  size_t windowsUnderDialog = 0;
  TMDIChild* activeUnderDialog = nullptr;
  QTimer::singleShot(0, &dialog, [&] {
    form.OpenHandedOver((kPng / "basn0g08.png").wstring());
    // Past one retry of the waiting file.
    QTest::qWait(250);
    windowsUnderDialog = Children().size();
    activeUnderDialog = Active();
    dialog.accept();
  });
  dialog.exec();
  EXPECT_EQ(windowsUnderDialog, 1u);
  EXPECT_EQ(activeUnderDialog, first);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Children().size() == 2u; }, 2000));
  EXPECT_TRUE(services.messages.empty());
}

// Nor under an open menu (the menu bar's, the canvas's click menu): its
// command is for the document that was active when it opened.
TEST_F(OpenProjectTest, HandedOverFileWaitsForAnOpenMenu) {
  ASSERT_TRUE(form.OpenProject((kPng / "basn2c08.png").wstring(), true, false));
  TMDIChild* first = Active();
  QMenu menu(&form);
  menu.addAction(QStringLiteral("Gauss"));
  menu.popup(form.mapToGlobal(QPoint(100, 100)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); }, 2000));
  form.OpenHandedOver((kPng / "basn0g08.png").wstring());
  QTest::qWait(2 * handover::kRetryMs);
  EXPECT_EQ(Children().size(), 1u) << "opened under the menu";
  EXPECT_EQ(Active(), first);
  menu.close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Children().size() == 2u; }, 2000));
  EXPECT_TRUE(services.messages.empty());
}

// A later start's file waits while a row of the layer list is held: opened
// under the drag, its window would become active and take the drop.
TEST_F(OpenProjectTest, HandedOverFileWaitsForADragInTheLayerList) {
  TFormLayer layers(&form);
  FormLayer = &layers;
  layers.ReleaseLostCheck = false;
  layers.FormCreate(neet::CConfigFile{});
  layers.resize(300, 400);
  layers.show();
  TMDIChild* first = form.CreateDocument(64, 48, 600, neet::layerType32, false, neet::Bpp32(0), -1);
  neet::CMangaEngine& engine = *first->Engine();
  for (int i = 0; i < 2; ++i) ASSERT_NE(engine.AddLayer32(nullptr, false), nullptr);
  const neet::CMangaLayer* top = engine.LayerAt(2);
  first->Undo()->Clear();
  QApplication::processEvents();
  layers.FormResize();
  layers.UpdateControl();
  // Through the window system, as the pointer does, so that the program
  // sees the button held.
  QWidget* list = layers.ListHost()->Display();
  QWindow* window = layers.windowHandle();
  ASSERT_NE(window, nullptr);
  auto at = [&](int y) { return list->mapTo(&layers, QPoint(120, y)); };
  // The top row picked up and carried down to the bottom row.
  QTest::mouseMove(window, at(20));
  QTest::mousePress(window, Qt::LeftButton, {}, at(20));
  ASSERT_NE(layers.ListView().DragSource(), -1);
  QTest::mouseMove(window, at(60));
  form.OpenHandedOver((kPng / "basn0g08.png").wstring());
  QTest::qWait(250);
  EXPECT_EQ(Children().size(), 1u) << "nothing opens under the held row";
  QTest::mouseMove(window, at(100));
  QTest::mouseRelease(window, Qt::LeftButton, {}, at(100));
  EXPECT_EQ(engine.LayerAt(0), top) << "the drop moved the row of the first document";
  EXPECT_EQ(first->Undo()->Count(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Children().size() == 2u; }, 2000));
  EXPECT_NE(Active(), first);
  EXPECT_EQ(Active()->Undo()->Count(), 0);
  EXPECT_EQ(Active()->Engine()->LayerNum(), 1);
  EXPECT_TRUE(services.messages.empty());
  FormLayer = nullptr;
}

// A file named on the command line relative to the shell's folder is kept
// under its full name: the recent list reopens it from anywhere. One whose
// name is not UTF-8 opens as itself, not as a missing look-alike.
TEST_F(OpenProjectTest, CommandLineFileIsKeptUnderItsFullName) {
  const QString folder = QString::fromStdWString(Temp("shell"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const std::filesystem::path folderBytes = QFile::encodeName(folder).toStdString();
  const std::string oddName = "\xff\xfe\x83y.png";
  for (const std::string& name : {std::string("pic.png"), oddName})
    std::filesystem::copy_file(kPng / "basn2c08.png", folderBytes / name);
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder));
  const bool opened = form.OpenCommandLineFile(handover::CommandLinePath("pic.png"));
  const bool oddOpened = form.OpenCommandLineFile(handover::CommandLinePath(oddName));
  EXPECT_FALSE(form.OpenCommandLineFile(handover::CommandLinePath("gone.png")));
  EXPECT_FALSE(form.OpenCommandLineFile(handover::CommandLinePath(".")));
  EXPECT_FALSE(form.OpenCommandLineFile(handover::CommandLinePath("")));
  QDir::setCurrent(before);
  // Qt could not name it when it removes the temporary folder.
  std::filesystem::remove(folderBytes / oddName);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(oddOpened);
  const std::wstring full = (folder + "/pic.png").toStdWString();
  const std::wstring oddFull = neet::FromFileSystemPath((folderBytes / oddName).string());
  ASSERT_EQ(Children().size(), 2u);
  EXPECT_EQ(form.MRUFiles.Entry(1), full);
  EXPECT_EQ(form.MRUFiles.Entry(0), oddFull);
  EXPECT_EQ(Active()->Core()->Title(), oddFull);
  EXPECT_TRUE(services.messages.empty()) << "a missing file or a folder is passed over silently";
}

// Every kind of file the open command reads, emptied, cut short or
// carrying another kind's bytes under its name: each is refused naming it,
// and no lock is left beside it.
TEST_F(OpenProjectTest, EmptyCutShortOrMislabelledFilesAreRefusedWithoutLock) {
  neet::CMangaEngine doc(form.SharedAlign(), &form.System());
  ASSERT_TRUE(doc.Initialize(64, 48, neet::layerType32));
  neet::CImageTile32& tiles = doc.ActiveLayer()->Image32();
  neet::CImage32 flat;
  ASSERT_TRUE(flat.Resize(64, 48));
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      tiles.PixelSet(x, y, neet::Bpp32(0xff000000u | uint32_t(x * 997 + y * 131)));
      *flat.PixelAddressNC(x, y) = tiles.PixelGet(x, y);
    }
  const std::wstring zri = Temp("whole.zri"), zrp = Temp("whole.zrp"), psd = Temp("whole.psd"),
                     png = Temp("whole.png"), jpg = Temp("whole.jpg"), bmp = Temp("whole.bmp"),
                     tif = Temp("whole.tif");
  ASSERT_TRUE(neet::SaveZRIProject(&doc, zri, true, nullptr));
  ASSERT_TRUE(neet::SaveZRPProject(&doc, zrp, true, nullptr));
  ASSERT_TRUE(neet::SavePSD(psd, &doc, nullptr, nullptr, nullptr, nullptr));
  ASSERT_TRUE(neet::SavePng32(png, &flat, nullptr));
  ASSERT_TRUE(neet::SaveJpeg(&flat, jpg, 90));
  ASSERT_TRUE(neet::SaveBitmap24(tiles, bmp, 600, nullptr));
  ASSERT_TRUE(neet::SaveTiff24(&tiles, 600, tif, nullptr));
  const std::wstring bin = Temp("whole.zribin");

  // The first `keep` bytes of `from` as a file of the extension; either
  // part of a document comes with the other part whole.
  int made = 0;
  auto variant = [&](const std::wstring& from, const std::string& ext, size_t keep) {
    auto bytes = testing_support::ReadFileBytes(fs::path(from).string());
    bytes.resize(std::min(keep, bytes.size()));
    const std::string name = "v" + std::to_string(made++);
    const std::wstring path = Temp(name + ext);
    EXPECT_TRUE(testing_support::WriteFileBytes(fs::path(path).string(), bytes));
    if (ext == ".zri") fs::copy_file(fs::path(bin), fs::path(Temp(name + ".zribin")));
    if (ext == ".zribin") fs::copy_file(fs::path(zri), fs::path(Temp(name + ".zri")));
    return path;
  };
  std::vector<std::wstring> bad;
  for (const std::wstring& w : {zri, bin, zrp, psd, png, jpg, bmp, tif}) {
    const size_t size = fs::file_size(fs::path(w));
    for (size_t keep : {size_t(0), size_t(10), size / 2}) bad.push_back(variant(w, fs::path(w).extension().string(), keep));
  }
  for (const char* ext : {".jpg", ".zrp", ".psd", ".tif", ".bmp", ".zri"}) bad.push_back(variant(png, ext, SIZE_MAX));
  bad.push_back(variant(jpg, ".png", SIZE_MAX));
  bad.push_back(variant(zrp, ".psd", SIZE_MAX));

  form.LockInfo.SetEnabled(true);
  for (const std::wstring& path : bad) {
    SCOPED_TRACE(fs::path(path).string());
    ExpectRefused(path);
    EXPECT_FALSE(neet::IsFileExists(neet::CLockInfo::LockPath(path)));
  }
  EXPECT_EQ(form.MainConfig.lastOpenFile, L"");
}

// Files dropped on the workspace open one by one like any open: one that
// fails is reported and the rest still open, each into the recent list.
// Dropped while a save pumps events, they wait for it, as a handed-over
// file does.
TEST_F(OpenProjectTest, FilesDroppedOnTheWorkspaceOpenInOrder) {
  const std::wstring bad = Temp("bad.png");
  std::ofstream(fs::path(bad)) << "not a picture";
  const std::vector<std::wstring> files = {(kPng / "basn2c08.png").wstring(), bad, (kBmp / "g/rgb24.bmp").wstring()};
  QList<QUrl> urls;
  for (const std::wstring& f : files) urls << QUrl::fromLocalFile(QString::fromStdWString(f));
  QMimeData data;
  data.setUrls(urls);
  QWidget* workspace = form.MdiArea->viewport();
  const QPoint at = workspace->mapTo(&form, workspace->rect().center());
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &enter);
  ASSERT_TRUE(enter.isAccepted());
  {
    neet::LongOperationScope saving(false);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&form, &drop);
    EXPECT_TRUE(drop.isAccepted());
    QTest::qWait(300);
    EXPECT_TRUE(Children().empty()) << "nothing opens during the operation";
  }
  for (int waited = 0; waited < 30 && Children().size() < 2; ++waited) QTest::qWait(100);
  EXPECT_EQ(services.messages, std::vector<std::wstring>{L"Failed to read the file\n\n" + bad});
  ASSERT_EQ(Children().size(), 2u);
  EXPECT_EQ(Active()->Core()->Title(), files[2]);
  ASSERT_EQ(form.MRUFiles.Count(), 2);
  EXPECT_EQ(form.MRUFiles.Entry(0), files[2]);
  EXPECT_EQ(form.MRUFiles.Entry(1), files[0]);
}

TEST(OpenFileTypes, ExtensionListsAndFilter) {
  struct Case {
    const wchar_t* ext;
    bool loadable;
    bool savable;
  };
  const Case cases[] = {{L".png", true, true},    {L".PNG", false, false},  {L".jpg", true, true},
                        {L".jpeg", true, true},   {L".tif", true, true},    {L".tiff", true, true},
                        {L".bmp", true, true},    {L".rvl", true, false},   {L".zrp", true, true},
                        {L".zri", true, true},    {L".zrps", true, false},  {L".psd", true, true},
                        {L".zribin", false, false}, {L".bs", false, false}, {L"", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(IsLoadableExt(c.ext), c.loadable) << std::wstring(c.ext).size();
    EXPECT_EQ(export_rules::IsSavableExt(c.ext), c.savable);
  }
  neet::LanguageScope english(1);
  EXPECT_EQ(OpenImageFilter(),
            L"Image File|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff;*.zrp;*.zri;*.zribin;*.rvl;*.psd"
            L"|zarnip+ (*.zrp)|*.zrp|zarnip+ (*.zri+.zribin)|*.zri;*.zribin|zarnip+Project (*.zrps)|*.zrps"
            L"|PSD (*.psd)|*.psd|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg;*.jpeg|TIFF (*.tif)|*.tif;*.tiff");
  EXPECT_EQ(ImportImageFilter(), L"Image File|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff|PNG (*.png)|*.png|BMP (*.bmp)"
                                 L"|*.bmp|JPEG (*.jpg)|*.jpg;*.jpeg|TIFF (*.tif)|*.tif;*.tiff");
}

}  // namespace
