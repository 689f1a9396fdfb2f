// Start and close of the main window with settings files it cannot read.
#include "app/shell/main_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/brushlayer/brush_list_files.h"
#include "app/brushlayer/pattern_library.h"
#include "app/windows/palette_sets.h"
#include "engine/base/config_file.h"
#include "engine/base/file_access.h"
#include "engine/base/file_ops.h"
#include "engine/base/messages/messages_window.h"
#include "platform/qt/local_file_url.h"
#include "tests/shell/recording_services.h"
#include "tests/support/language_scope.h"
#include "tests/support/private_qt_settings.h"

namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SettingsStart, UnreadableFilesAreKeptNamedAndNotWrittenOver) {
  neet::LanguageScope english{1};
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
  const QString folder = home.path() + "/zarnip++";
  QDir().mkpath(folder);
  const QByteArray config = "<Config><MainWindow><LangIndex type=\"num\" value=\"2\"/><JpegQuality type=\"num\" va";
  const QByteArray shortcuts = "<Shortcut><Action id=\"FileNew\" key=\"Q\" ctrl=\"true\"/>";
  for (const auto& [name, bytes] : {std::pair{"/config.xml", config}, std::pair{"/shortcut.xml", shortcuts}}) {
    QFile file(folder + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  RecordingServices services;
  {
    TMainForm form;
    form.FormCreate(nullptr);
    // One message, naming where each file went.
    ASSERT_EQ(services.messages.size(), 1u);
    const QString message = QString::fromStdWString(services.messages[0]);
    EXPECT_TRUE(message.startsWith(QString::fromStdWString(MainStr(48)))) << message.toStdString();
    const QStringList configs = QDir(folder).entryList({"config.xml.broken-*"});
    const QStringList shortcutFiles = QDir(folder).entryList({"shortcut.xml.broken-*"});
    ASSERT_EQ(configs.size(), 1);
    ASSERT_EQ(shortcutFiles.size(), 1);
    EXPECT_TRUE(message.contains(folder + "/" + configs[0]));
    EXPECT_TRUE(message.contains(folder + "/" + shortcutFiles[0]));
    EXPECT_EQ(form.Shortcut.GetShortcut(L"FileNew"), L"Ctrl+N");
    form.show();
    form.close();
  }
  qunsetenv("XDG_CONFIG_HOME");
  // The close wrote fresh files; the unreadable ones are as they were.
  EXPECT_EQ(Bytes(folder + "/" + QDir(folder).entryList({"config.xml.broken-*"}).value(0)), config);
  EXPECT_EQ(Bytes(folder + "/" + QDir(folder).entryList({"shortcut.xml.broken-*"}).value(0)), shortcuts);
  neet::CConfigFile store;
  EXPECT_TRUE(store.Open((folder + "/config.xml").toStdWString()));
  int32_t quality = 0;
  EXPECT_TRUE(neet::ConfigGetNum(store, "MainWindow", "JpegQuality", quality));
  EXPECT_EQ(quality, 80);
  EXPECT_TRUE(QFile::exists(folder + "/shortcut.xml"));
}

// A home, or settings folder, named in another encoding than UTF-8 (made on
// an older system, or under another locale): the settings are read from it
// and written back into it, with its data folders, and no second folder of
// a look-alike name appears beside it.
TEST(SettingsStart, AHomeNamedInAnotherEncodingIsTheOneSettingsFolder) {
  namespace fs = std::filesystem;
  neet::LanguageScope english{1};
  testing_support::PrivateQtSettings qtSettings;
  QTemporaryDir base;
  for (const char* name : {"h\xE9me", "\xA4\xDB\xA1\xBC\xA5\xE0"}) {  // Latin-1 "héme", EUC-JP "ホーム"
    SCOPED_TRACE(name);
    const std::string home = base.path().toStdString() + "/" + name;
    const std::string folder = home + "/zarnip++/";
    ASSERT_TRUE(fs::create_directories(fs::path(folder)));
    std::ofstream(fs::path(folder + "config.xml"))
        << "<Config><MainWindow><JpegQuality type=\"num\" value=\"55\"/></MainWindow></Config>";
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home));
    RecordingServices services;
    {
      TMainForm form;
      ASSERT_TRUE(form.FormCreate(nullptr));
      EXPECT_EQ(form.MainConfig.jpegQuality, 55);
      // The windows' own files and folders under the same folder.
      BrushListFiles brushes(form.SettingsFolder);
      neet::BrushList list;
      std::vector<neet::CBrushListGroup> groups;
      int active = 0;
      brushes.LoadBrushList(list, groups, &active);
      EXPECT_TRUE(brushes.SaveBrushFile(list, groups, active));
      PaletteSets palettes(form.SettingsFolder);
      palettes.Load();
      palettes.Set(1).emplace_back();
      EXPECT_TRUE(palettes.Save());
      // As the brush window makes its pattern library.
      neet::NCreateFolder(form.SettingsFolder + L"pattern");
      PatternLibrary patterns(form.SettingsFolder + L"pattern/");
      patterns.ListUpTextureFolder(true);
      EXPECT_FALSE(patterns.Groups().empty());
      // The address the file browser is given names the same folder.
      const QUrl url = neet::LocalFileUrl(form.SettingsFolder);
      EXPECT_EQ(url.scheme(), "file");
      EXPECT_EQ(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString(), folder);
      // Qt's own dialogs write their settings into the real folder too.
      {
        QSettings qtProject(QSettings::UserScope, "QtProject");
        qtProject.setValue("FileDialog/probe", 1);
        qtProject.sync();
        EXPECT_EQ(qtProject.status(), QSettings::NoError);
      }
      EXPECT_TRUE(fs::exists(fs::path(home + "/QtProject.conf")));
      form.MainConfig.jpegQuality = 66;
      form.show();
      form.close();
      EXPECT_TRUE(services.messages.empty());
    }
    qunsetenv("XDG_CONFIG_HOME");
    for (const char* written : {"config.xml", "label.xml", "shortcut.xml", "brush.xml", "template", "brush_script",
                                "palette/A.xml", "pattern"}) {
      EXPECT_TRUE(fs::exists(fs::path(folder + written))) << written;
    }
    neet::CConfigFile store;
    ASSERT_TRUE(store.Open(neet::FromFileSystemPath(folder + "config.xml")));
    int32_t quality = 0;
    EXPECT_TRUE(neet::ConfigGetNum(store, "MainWindow", "JpegQuality", quality));
    EXPECT_EQ(quality, 66);
  }
  // Nothing beside the two homes.
  std::set<std::string> made;
  for (const auto& entry : fs::directory_iterator(fs::path(base.path().toStdString()))) {
    made.insert(entry.path().filename().string());
  }
  EXPECT_EQ(made, (std::set<std::string>{"h\xE9me", "\xA4\xDB\xA1\xBC\xA5\xE0"}));
}

}  // namespace
