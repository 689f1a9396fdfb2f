// The print command: the options dialog before the job, the copies and the
// position it passes on, and the refusal without anywhere to print.
#include "tests/shell/save_fixture.h"

#include "engine/base/messages/messages_window.h"
#include "engine/document/manga_core.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "app/shell/main_printer.h"
#include "app/shell/print_document.h"
#include "app/windows/form_print_out.h"
#include "platform/qt/up_down.h"
#include "tests/shell/pdf_pages.h"

namespace {

class PrintCommand : public SaveFixture {
 protected:
  PrintCommand() {
    FormPrintOut = &printOut;
    saved = MainPrinter().outputFileName();
  }
  ~PrintCommand() override {
    FormPrintOut = nullptr;
    MainPrinter().setOutputFileName(saved);
  }
  TFormPrintOut printOut{&form};
  QString saved;
};

TEST_F(PrintCommand, DialogThenJobWithItsCopiesAndPosition) {
  TMDIChild* child = NewDocument(600, 600, neet::layerType8);
  ASSERT_NE(child, nullptr);
  child->Core()->ActiveLayer()->Image8().PixelSet(5, 5, neet::TBpp8{255});
  const QString pdf = QString::fromStdWString(Temp("print.pdf"));
  QPrinter& printer = MainPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(pdf);
  bool editable = false;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog& dialog) {
    if (&dialog != &printOut) return platform::kModalCancel;
    editable = printOut.EditNum->isEnabled();
    printOut.EditNum->setText(QStringLiteral("3"));
    printOut.ComboBoxPos->setCurrentIndex(1);
    return platform::kModalOk;
  });
  form.PrintDocument();
  EXPECT_TRUE(editable);
  EXPECT_EQ(printOut.LabelPrinterName->text(), pdf);
  EXPECT_EQ(printer.copyCount(), 3);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5).startsWith("%PDF"));
  // A PDF file makes no copies of its own: each copy is a page of it.
  ASSERT_FALSE(printer.supportsMultipleCopies());
  EXPECT_EQ(PdfPageCount(pdf), 3);
  EXPECT_TRUE(services.messages.empty());

  // Cancel prints nothing.
  file.close();
  QFile::remove(pdf);
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalCancel; });
  form.PrintDocument();
  EXPECT_FALSE(QFile::exists(pdf));
  printer.setCopyCount(1);
}

TEST_F(PrintCommand, PdfWithoutAFileIsNoPrinter) {
  ASSERT_NE(NewDocument(100, 100, neet::layerType8), nullptr);
  QPrinter& printer = MainPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString());
  int shown = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    ++shown;
    return platform::kModalOk;
  });
  form.PrintDocument();
  EXPECT_EQ(shown, 0);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find(PrintOutStr(0)), std::wstring::npos);
}

// The printer is there but the picture cannot be made (another edit holds
// the document): the job is abandoned, and the user is told so rather than
// left waiting for a page, without the message about the printer. The file
// printed to keeps what it held.
TEST_F(PrintCommand, AnAbandonedJobIsReported) {
  ASSERT_NE(NewDocument(300, 300, neet::layerType8), nullptr);
  QPrinter& printer = MainPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QString::fromStdWString(Temp("abandoned.pdf"));
  printer.setOutputFileName(pdf);
  {
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier print");
  }
  ASSERT_NE(printer.resolution(), 600) << "the document must go through the flattening path";
  platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
  {
    neet::CEventLockScope edit;
    ASSERT_TRUE(edit.Held());
    form.PrintDocument();
  }
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0], L"Printing was abandoned: the picture could not be prepared.");
  QFile kept(pdf);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("earlier print"));
  kept.close();

  // Printed once the document is free again, without a word.
  services.messages.clear();
  form.PrintDocument();
  EXPECT_TRUE(services.messages.empty());
}

// The disk fills up while the PDF is written: the print is reported, the
// file printed to keeps what it held, and once there is room again the
// next print writes the whole file (Qt's own writer, once failed, went on
// writing every later file empty without a word). A device printed to is
// written to, never replaced by a file.
TEST_F(PrintCommand, AFailedWriteIsReportedAndKeepsTheEarlierFile) {
  TMDIChild* child = NewDocument(600, 600, neet::layerType8);
  ASSERT_NE(child, nullptr);
  for (int y = 0; y < 600; y += 3)
    for (int x = (y / 3) % 2; x < 600; x += 2) child->Core()->ActiveLayer()->Image8().PixelSet(x, y, neet::TBpp8{255});
  QPrinter& printer = MainPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = QString::fromStdWString(Temp("full.pdf"));
  printer.setOutputFileName(pdf);
  {
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier print");
  }
  platform::ModalDialog::SetModalAnswer([this](platform::ModalDialog& dialog) {
    if (&dialog == &printOut) printOut.EditNum->setText(QStringLiteral("2"));
    return platform::kModalOk;
  });
  {
    // No file of this process may grow past 4 KB meanwhile.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    void (*signalBefore)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    form.PrintDocument();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, signalBefore);
  }
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].find(PrintOutStr(0)), std::wstring::npos);
  {
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier print"));
  }

  services.messages.clear();
  form.PrintDocument();
  EXPECT_TRUE(services.messages.empty());
  EXPECT_EQ(PdfPageCount(pdf), 2);

  // Only where /dev takes no new files: run as root, a fault that put a
  // file in the device's place would break the machine's /dev/full.
  if (geteuid() != 0 && QFileInfo::exists(QStringLiteral("/dev/full"))) {
    printer.setOutputFileName(QStringLiteral("/dev/full"));
    form.PrintDocument();
    EXPECT_EQ(services.messages.size(), 1u);
    EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/full")).isFile());
  }
}

}  // namespace
