// Start and close of the main window with settings files it cannot read.
#include "app/shell/main_form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/base/config_file.h"
#include "engine/base/messages/messages_window.h"
#include "tests/shell/recording_services.h"
#include "tests/support/language_scope.h"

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

}  // namespace
