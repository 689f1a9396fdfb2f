#include "app/shell/mdi_child.h"

#include "engine/base/document_lock.h"
#include "engine/base/file_access.h"
#include "engine/base/units.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/edit/clipboard.h"
#include "engine/files/zri_single_file.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QListWidget>
#include <string>
#include <vector>

#include "app/project/qt/form_new.h"
#include "app/project/qt/form_new_project.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "engine/base/config_file.h"
#include "platform/os/clipboard.h"
#include "platform/os/file_dialogs.h"
#include "tests/project/qt/dialog_driving.h"
#include "tests/shell/big_png_fixture.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/support/language_scope.h"

namespace {

using testing_support::TypeInto;

// Answers the save dialog with one path (none: cancelled).
class SaveAnswer : public platform::FileDialogService {
 public:
  SaveAnswer() { platform::InstallFileDialogs(this); }
  ~SaveAnswer() override { platform::InstallFileDialogs(nullptr); }
  bool OpenFiles(platform::WindowHandle, platform::FileOpenRequest&, std::vector<std::wstring>&) override {
    return false;
  }
  bool SaveFile(platform::WindowHandle, platform::FileSaveRequest& request, std::wstring& path) override {
    seen = request;
    if (answer.empty()) return false;
    path = answer;
    return true;
  }
  std::wstring answer;
  platform::FileSaveRequest seen;
};

class NewDocumentTest : public MainWindowFixture {
 protected:
  NewDocumentTest() {
    settings_ = (tmp_.path() + "/settings/").toStdWString();
    QDir().mkpath(tmp_.path() + "/settings/template");
    formNew_ = new TFormNew(&form);
    formNew_->FormCreate(config_, settings_);
    formNewProject_ = new TFormNewProject(&form);
    FormNew = formNew_;
    FormNewProject = formNewProject_;
    platform::InstallClipboard(&clipboard_);
  }
  ~NewDocumentTest() override {
    platform::ModalDialog::SetModalAnswer({});
    platform::InstallClipboard(nullptr);
    FormNew = nullptr;
    FormNewProject = nullptr;
  }
  void Trigger(const char* item) {
    QAction* action = form.MenuItem(item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
  }
  // File > New with the size page filled as a user types it, then OK.
  void NewCanvas(const QString& width, const QString& height, const QString& dpi, int layer) {
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      formNew_->PageControl->setCurrentWidget(formNew_->TabSheetSize);
      testing_support::Choose(formNew_->ComboBoxX, 0);
      testing_support::Choose(formNew_->ComboBoxY, 0);
      TypeInto(formNew_->ComboBoxDpi, dpi);
      TypeInto(formNew_->EditWidth, width);
      TypeInto(formNew_->EditHeight, height);
      formNew_->ComboBoxLayer->setCurrentIndex(layer);
      return platform::kModalOk;
    });
    Trigger("FileNewItem");
    platform::ModalDialog::SetModalAnswer({});
  }

  // A small template document, listed by the dialog.
  void WriteTemplate(const std::wstring& path) {
    neet::CMangaEngine doc(form.SharedAlign(), &form.System());
    doc.Initialize(64, 48, neet::layerType8);
    ASSERT_TRUE(neet::SaveZRPProject(&doc, path, true, nullptr));
    formNew_->UpdateTemplateList();
    ASSERT_GT(formNew_->ListBoxTemplate->count(), 0);
  }
  // File > New with the first template chosen, then OK.
  void NewFromFirstTemplate() {
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      formNew_->PageControl->setCurrentWidget(formNew_->TabSheetTemplate);
      formNew_->ListBoxTemplate->setCurrentRow(0);
      return platform::kModalOk;
    });
    Trigger("FileNewItem");
    platform::ModalDialog::SetModalAnswer({});
  }

  SaveAnswer saves;
  platform::MemoryClipboard clipboard_;
  neet::CConfigFile config_;
  std::wstring settings_;
  TFormNew* formNew_ = nullptr;
  TFormNewProject* formNewProject_ = nullptr;
};

TEST_F(NewDocumentTest, SizePageMakesTheRoundedCanvasAndRemembersTheSize) {
  NewCanvas("1023.5", "767.49", "350", -1);
  ASSERT_EQ(Children().size(), 1u);
  const neet::CMangaEngine& doc = *Active()->Core();
  EXPECT_EQ(doc.Width(), 1024);
  EXPECT_EQ(doc.Height(), 767);
  EXPECT_EQ(doc.Dpi(), 350);
  // No layer kind chosen: a monochrome layer.
  EXPECT_EQ(doc.ActiveLayer()->Type(), neet::layerType1);
  ASSERT_FALSE(formNew_->Styles().Styles().empty());
  EXPECT_EQ(formNew_->Styles().Styles().front().width, 1023.5);
  EXPECT_EQ(formNew_->Styles().Styles().front().dpi, 350);

  NewCanvas("20", "30", "600", 2);
  ASSERT_EQ(Children().size(), 2u);
  EXPECT_EQ(Active()->Core()->ActiveLayer()->Type(), neet::layerType32);
}

// Whatever the user types, File > New either makes nothing (the dialog
// says why, no size is stored) or a canvas the engine can hold, at a
// resolution in range.
TEST_F(NewDocumentTest, TextsTheCanvasCannotTakeGiveNoAbsurdCanvas) {
  struct Case {
    const char* width;
    const char* height;
    const char* dpi;
  };
  const Case cases[] = {
      {"100", "100", "abc"}, {"1e12", "100", "600"}, {"nan", "100", "600"},
      {"100", "100", "1000000"}, {"0.4", "100", "600"}, {"-5", "100", "600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width) + " " + c.dpi);
    services.messages.clear();
    const size_t windows = Children().size();
    const size_t styles = formNew_->Styles().Styles().size();
    NewCanvas(c.width, c.height, c.dpi, 1);
    if (Children().size() == windows) {
      EXPECT_FALSE(services.messages.empty());
      EXPECT_EQ(formNew_->Styles().Styles().size(), styles);
      continue;
    }
    const neet::CMangaEngine& doc = *Active()->Core();
    EXPECT_GE(doc.Width(), 1);
    EXPECT_LE(doc.Width(), 32760);
    EXPECT_GE(doc.Height(), 1);
    EXPECT_LE(doc.Height(), 32760);
    EXPECT_GE(doc.Dpi(), neet::kMinDpi);
    EXPECT_LE(doc.Dpi(), neet::kMaxDpi);
  }
  // A resolution of letters can never make a document.
  services.messages.clear();
  const size_t windows = Children().size();
  NewCanvas("100", "100", "abc", 1);
  EXPECT_EQ(Children().size(), windows);
}

TEST_F(NewDocumentTest, TemplateOpensUntitledAndStaysOutOfRecentFiles) {
  const std::wstring path = settings_ + L"template/page.zrp";
  ASSERT_NO_FATAL_FAILURE(WriteTemplate(path));
  const int recent = form.MRUFiles.Count();
  NewFromFirstTemplate();
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_EQ(Active()->Core()->Title(), neet::CMangaCore::kDefaultTitle);
  EXPECT_EQ(Active()->Core()->Width(), 64);
  EXPECT_EQ(form.MRUFiles.Count(), recent);
}

// With document locking on, a template is only read: it is left unlocked
// for others and for the next document made from it, which asks nothing.
// A template the user has open for editing keeps its lock.
TEST_F(NewDocumentTest, TemplateIsLeftUnlockedForTheNextUse) {
  const std::wstring path = settings_ + L"template/page.zrp";
  ASSERT_NO_FATAL_FAILURE(WriteTemplate(path));
  form.LockInfo.SetEnabled(true);
  const std::wstring lock = neet::CLockInfo::LockPath(path);
  for (size_t made = 1; made <= 2; ++made) {
    NewFromFirstTemplate();
    EXPECT_EQ(Children().size(), made);
    EXPECT_TRUE(services.messages.empty());
    EXPECT_FALSE(neet::IsFileExists(lock));
  }

  // Opened for editing, the template stays locked while a copy is made.
  ASSERT_TRUE(form.OpenProject(path, true, false));
  ASSERT_TRUE(neet::IsFileExists(lock));
  services.answer = platform::MessageResult::Ok;
  NewFromFirstTemplate();
  EXPECT_EQ(Children().size(), 4u);
  EXPECT_TRUE(neet::IsFileExists(lock));
}

TEST_F(NewDocumentTest, ClipboardPictureBecomesADocument) {
  neet::CImageTile32 picture;
  picture.Resize(5, 4);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 5; x++) picture.PixelSet(x, y, neet::TBpp32{10, 20, 30, 100});
  ASSERT_TRUE(neet::SetClipboard(picture));

  // This program's own picture keeps its transparency without a question.
  Trigger("FileNewClipItem");
  ASSERT_EQ(Children().size(), 1u);
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(Active()->Core()->Width(), 5);
  // Its transparency kept.
  EXPECT_EQ(Active()->Core()->ActiveLayer()->Image32().PixelGet(2, 2).a, 100);
  EXPECT_EQ(Active()->Core()->ActiveLayer()->Name(), L"From Clipboard");
  // The picture is in no file yet: closing asks to save it (Cancel keeps
  // the window).
  services.answer = platform::MessageResult::Cancel;
  bool canClose = true;
  Active()->FormCloseQuery(canClose);
  EXPECT_FALSE(canClose);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].rfind(L"Save before closing?", 0), 0u);
  services.messages.clear();

  // The same picture from another program: "No" makes it opaque.
  std::string png;
  ASSERT_TRUE(clipboard_.Read(neet::kMimePng, 1 << 20, png));
  clipboard_.Replace({{neet::kMimePng, png}});
  services.answer = platform::MessageResult::No;
  {
    neet::LanguageScope japanese(0);
    Trigger("FileNewClipItem");
    ASSERT_EQ(Children().size(), 2u);
    EXPECT_EQ(Active()->Core()->ActiveLayer()->Name(), L"クリップボードから作成");
  }
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"不透明度を維持しますか？");
  const neet::CMangaLayer* layer = Active()->Core()->ActiveLayer();
  ASSERT_EQ(layer->Type(), neet::layerType32);
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 5; x++) EXPECT_EQ(layer->Image32().PixelGet(x, y).a, 255);
}

// A page made from what was copied or cut prints at the size it had where
// it came from, whichever of the open pages was copied from before.
TEST_F(NewDocumentTest, ClipboardDocumentTakesTheResolutionOfWhereThePictureCameFrom) {
  TMDIChild* page350 = form.CreateDocument(64, 48, 350, neet::layerType32, false, neet::Bpp32(0), -1);
  TMDIChild* page1200 = form.CreateDocument(80, 60, 1200, neet::layerType8, false, neet::Bpp32(0), -1);
  const auto activate = [&](TMDIChild* child) {
    form.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(child->parentWidget()));
    ASSERT_EQ(form.AC(), child);
  };
  const struct {
    TMDIChild* page;
    const char* command;
    int dpi;
  } steps[] = {{page1200, "EditCopyItem", 1200}, {page350, "EditCutItem", 350},
               {page1200, "EditCopyItem", 1200}, {page350, "EditCopyItem", 350}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.command + std::to_string(step.dpi));
    ASSERT_NO_FATAL_FAILURE(activate(step.page));
    neet::CMangaEngine& engine = *step.page->Engine();
    neet::CMangaLayer& layer = *engine.ActiveLayer();
    if (layer.Type() == neet::layerType8)
      layer.Image8().PixelSet(5, 5, neet::TBpp8(200));
    else
      layer.Image32().PixelSet(5, 5, neet::TBpp32{1, 2, 3, 255});
    engine.ActiveSelect()->Mask().PixelSet(5, 5, neet::TBpp8(255));
    Trigger(step.command);
    const size_t before = Children().size();
    Trigger("FileNewClipItem");
    ASSERT_EQ(Children().size(), before + 1);
    EXPECT_EQ(Active()->Core()->Dpi(), step.dpi);
  }
  // Another program's picture came from none of the pages: it takes the
  // resolution a new page starts with, not that of the last copy here.
  ASSERT_NO_FATAL_FAILURE(activate(page1200));
  Trigger("EditCopyItem");
  std::string theirs;
  ASSERT_TRUE(clipboard_.Read(neet::kMimeBmp, 1 << 20, theirs));
  clipboard_.Replace({{neet::kMimeBmp, theirs}});
  Trigger("FileNewClipItem");
  EXPECT_EQ(Active()->Core()->Dpi(), 600);
}

TEST_F(NewDocumentTest, ClipboardWithoutUsablePictureIsRefused) {
  auto encoded = [](int width, int height, const char* format) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(picture.save(&buffer, format));
    return bytes.toStdString();
  };
  const std::wstring unsupported = L"Unsupported color mode";
  struct Case {
    const char* what;
    std::vector<platform::ClipboardItem> items;
    std::wstring message;
  };
  // A sound picture too large for any canvas is refused for its size, as
  // the same picture opened from a file is; what cannot be read at all
  // keeps the general message.
  const Case cases[] = {
      {"nothing", {}, unsupported},
      {"wide PNG", {{neet::kMimePng, encoded(40000, 1, "PNG")}},
       L"This picture is 40000 × 1 pixels; a canvas can be at most 32760 pixels wide and high."},
      {"tall BMP", {{neet::kMimeBmp, encoded(1, 33000, "BMP")}},
       L"This picture is 1 × 33000 pixels; a canvas can be at most 32760 pixels wide and high."},
      {"damaged PNG", {{neet::kMimePng, "\x89PNG not a picture"}}, unsupported},
      // Within the sides, but 2288 MB as one image: more than is read at once.
      {"huge PNG", {{neet::kMimePng, test_fixture::BigPng(30000, 20000, 2400000)}},
       std::wstring(L"Insufficient memory to rasterize.\n\n2288 MB")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    services.messages.clear();
    clipboard_.Replace(c.items);
    Trigger("FileNewClipItem");
    EXPECT_TRUE(Children().empty());
    EXPECT_EQ(services.messages, std::vector<std::wstring>{c.message});
  }
}

TEST_F(NewDocumentTest, NewProjectWritesOnlyIntoAFolderWithoutProject) {
  auto run = [&](const std::wstring& path) {
    saves.answer = path;
    services.messages.clear();
    platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
    Trigger("FileNewProjectItem");
    platform::ModalDialog::SetModalAnswer({});
  };
  QDir().mkpath(tmp_.path() + "/a");
  const std::wstring first = (tmp_.path() + "/a/book.zrps").toStdWString();
  run(first);
  EXPECT_EQ(saves.seen.defaultExt, L"zrps");
  EXPECT_TRUE(services.messages.empty());
  EXPECT_TRUE(neet::IsFileExists(first));
  EXPECT_EQ(form.MRUFiles.Entry(0), first);
  EXPECT_EQ(formNewProject_->windowTitle(), QStringLiteral("New Project"));

  // A second project in that folder, even under an upper-case extension.
  QDir().mkpath(tmp_.path() + "/b");
  QFile upper(tmp_.path() + "/b/OLD.ZRPS");
  ASSERT_TRUE(upper.open(QIODevice::WriteOnly));
  upper.close();
  for (const std::wstring& path : {first, (tmp_.path() + "/b/new.zrps").toStdWString()}) {
    const int recent = form.MRUFiles.Count();
    run(path);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], L"Cannot be created in a folder that contains an existed project.");
    EXPECT_EQ(form.MRUFiles.Count(), recent);
  }
  EXPECT_FALSE(neet::IsFileExists((tmp_.path() + "/b/new.zrps").toStdWString()));
}

TEST_F(NewDocumentTest, NewProjectThatCannotBeWrittenIsReportedAndNotRecent) {
  // A folder that does not exist cannot take the file.
  const std::wstring path = (tmp_.path() + "/missing/book.zrps").toStdWString();
  saves.answer = path;
  const int recent = form.MRUFiles.Count();
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  Trigger("FileNewProjectItem");
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"Failed to save the file\n\n" + path);
  EXPECT_EQ(form.MRUFiles.Count(), recent);
}

}  // namespace
