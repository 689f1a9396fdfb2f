#pragma once
// TFormDevBench: the benchmark dialog. Each button empties the memo and
// runs one group of timed workloads (dev_bench_workloads.h), one line per
// measurement; the memo opens with the system report. The two view-update
// tests time redraws of the active document window with the main settings'
// multi-thread and scroll-cache switches set for each measurement, and put
// the switches back however the test ends.
//
// While a test runs every button is disabled, so the stroke test's
// pumping of messages (which shows its lines as they come) cannot start a
// second test inside the first.
#include <memory>
#include <string>

#include "platform/qt/modal_dialog.h"

class QPlainTextEdit;
class QPushButton;

namespace neet {
class CMangaEngine;
class CMangaMobile;
class ProbeMemory;
}  // namespace neet
namespace platform {
class ImageDisplayWidget;
}

class TFormDevBench : public platform::ModalDialog {
  Q_OBJECT
 public:
  explicit TFormDevBench(QWidget* parent = nullptr);
  ~TFormDevBench() override;

  // Writes the system report into the memo.
  void FormCreate();

  void ButtonFillTest1Click();
  void ButtonFillTest8Click();
  void ButtonMipmapClick();
  void ButtonLineClick();
  void ButtonCircleClick();
  void ButtonRotClick();
  void ButtonAllocClick();
  void ButtonStrokeClick();
  void ButtonMemoryClick();
  void ButtonUVClick();
  void ButtonUV2Click();

  // Appends a narrow (CP932) line and shows it at once.
  void AddMemo(const std::string& line);
  // Timed redraws of the active document window: "No SC: ", twice "SC: ",
  // "SC Disabled: " with the scroll cache off meanwhile.
  void UV();
  // Saves the document as a single-file document with zlib-packed tiles
  // where the user chooses; nothing when the dialog is cancelled. False
  // when the file could not be written.
  bool TestExport(neet::CMangaEngine* engine);

  // The side of the workloads' images (5000 unless a test shrinks them)
  // and the memory the "Memory" probes take (the system's by default).
  void SetBenchSize(int size) { benchSize_ = size; }
  void SetProbeMemory(neet::ProbeMemory* memory) { probeMemory_ = memory; }

  QPlainTextEdit* Memo;
  QPushButton* ButtonFillTest1;
  QPushButton* ButtonFillTest8;
  QPushButton* ButtonMipmap;
  QPushButton* ButtonLine;
  QPushButton* ButtonCircle;
  QPushButton* ButtonRot;
  QPushButton* ButtonAlloc;
  QPushButton* ButtonStroke;
  QPushButton* ButtonMemory;
  QPushButton* ButtonUV;
  QPushButton* ButtonUV2;

 protected:
  // Centred on the screen at each showing.
  void OnShow() override;

 private:
  // Empties the memo and runs work with every button disabled.
  template <class Work>
  void Run(Work&& work);
  // Appends a narrow line without pumping messages.
  void AppendLine(const std::string& line);

  int benchSize_;
  neet::ProbeMemory* probeMemory_;
  // The stroke test's canvas shows here, over the memo, while it runs.
  platform::ImageDisplayWidget* strokeView_;
};
