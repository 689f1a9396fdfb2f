// The view header comes before any Qt header: it has a member named like
// Qt's "slots" keyword macro.
#include "engine/view/manga_view.h"

#include "app/dev/form_dev_bench.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <functional>

#include "app/dev/dev_bench_workloads.h"
#include "app/dev/dev_window_layout.h"
#include "app/dev/manga_mobile.h"
#include "app/dev/memory_probe.h"
#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "engine/base/system_services.h"
#include "engine/base/text_encoding.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_system.h"
#include "engine/edit/edit_scopes.h"
#include "engine/files/zri_single_file.h"
#include "platform/os/file_dialogs.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/qt_strings.h"

namespace {

// Three button rows start at 237, 268 and 299, each 25 high, so the last ends at 324, within the
// 331 of the client area. The size is fixed, so there is no resize handling.
constexpr int kBenchClientWidth = 428;
constexpr int kBenchClientHeight = 331;

// Runs the stored action when it goes, however the scope is left.
class OnExit {
 public:
  // The action runs in a destructor, so it must not throw. Whatever it captures by reference has
  // to be declared before the guard, since locals are destroyed in reverse order.
  explicit OnExit(std::function<void()> action) : action_(std::move(action)) {}
  ~OnExit() { action_(); }
  // A copy would run the action a second time.
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;

 private:
  std::function<void()> action_;
};

// The unsigned difference stays right when the tick wraps: from 0xFFFFFFF0 to 0x10 gives 32.
// UpdateView has to draw before it returns for the figure to mean anything.
int32_t TimedRedraw(DocumentWindow& child) {
  const uint32_t start = neet::NTick();
  child.UpdateView();
  return int32_t(uint32_t(neet::NTick() - start));
}

}  // namespace

TFormDevBench::TFormDevBench(QWidget* parent)
    : platform::ModalDialog(parent), benchSize_(neet::kBenchSize), probeMemory_(&neet::SystemProbeMemory()) {
  setObjectName(QStringLiteral("FormDevBench"));
  setWindowTitle(QStringLiteral("Dev Bench"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(kBenchClientWidth, kBenchClientHeight);

  Memo = new QPlainTextEdit(this);
  Memo->setObjectName(QStringLiteral("Memo"));
  Memo->setGeometry(0, 0, 425, 232);
  Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo->setLineWrapMode(QPlainTextEdit::NoWrap);

  // Shares the memo's exact rectangle and stays hidden, so the memo is what shows except during
  // the stroke test.
  strokeView_ = new platform::ImageDisplayWidget(this);
  strokeView_->setGeometry(0, 0, 425, 232);
  strokeView_->hide();

  const DevButtonPlace<TFormDevBench> places[] = {
      {&ButtonFillTest1, "ButtonFillTest1", "Fill 1", 8, 237, 97, &TFormDevBench::ButtonFillTest1Click},
      {&ButtonFillTest8, "ButtonFillTest8", "Fill 8", 111, 237, 90, &TFormDevBench::ButtonFillTest8Click},
      {&ButtonMipmap, "ButtonMipmap", "Mipmap", 207, 237, 97, &TFormDevBench::ButtonMipmapClick},
      {&ButtonLine, "ButtonLine", "Line", 310, 237, 91, &TFormDevBench::ButtonLineClick},
      {&ButtonCircle, "ButtonCircle", "Circle", 8, 268, 97, &TFormDevBench::ButtonCircleClick},
      {&ButtonRot, "ButtonRot", "Rot", 111, 268, 90, &TFormDevBench::ButtonRotClick},
      {&ButtonAlloc, "ButtonAlloc", "Alloc", 207, 268, 97, &TFormDevBench::ButtonAllocClick},
      {&ButtonStroke, "ButtonStroke", "Stroke", 310, 268, 91, &TFormDevBench::ButtonStrokeClick},
      {&ButtonMemory, "ButtonMemory", "Memory", 8, 299, 97, &TFormDevBench::ButtonMemoryClick},
      {&ButtonUV, "ButtonUV", "UpdateView M", 111, 299, 90, &TFormDevBench::ButtonUVClick},
      {&ButtonUV2, "ButtonUV2", "UpdateView SC", 207, 299, 97, &TFormDevBench::ButtonUV2Click},
  };
  // The form type is spelled out because template deduction does not see through the conversion
  // from an array to a span. Each table row holds the address of a member, which this call fills
  // in.
  PlaceDevButtons<TFormDevBench>(this, places);
}

TFormDevBench::~TFormDevBench() = default;

void TFormDevBench::OnShow() { CentreOnScreen(this); }

// The constructor does not call this, so the owner has to, once the dialog exists.
void TFormDevBench::FormCreate() {
  neet::MemoryStatus memory;
  const bool haveMemory = neet::ReadMemoryStatus(memory);
  const QScreen* shown = screen();
  // Rounds to the nearest whole number, so 119.7 becomes 120; without a screen, 96 is assumed.
  const int ppi = shown ? int(shown->logicalDotsPerInch() + 0.5) : 96;
  // A failed memory query is passed on as a null pointer, so the unfilled structure is not
  // reported.
  neet::SystemReport(neet::NProcessorNum(), ppi, haveMemory ? &memory : nullptr,
                     [this](const std::string& line) { AddMemo(line); });
}

// Does not pump events, so a line appended here is painted when the event loop next runs. That
// keeps event handling out of the timed tests that report through it.
void TFormDevBench::AppendLine(const std::string& line) {
  Memo->appendPlainText(neet::ToQString(neet::sjis_to_unicode(line)));
}

void TFormDevBench::AddMemo(const std::string& line) {
  AppendLine(line);
  // Shows the line now; clicks and keys wait until the test is over.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Wraps each button's test. The work runs synchronously, and the guard enables the buttons again
// on a normal end, an early return or an exception. It enables every button without remembering
// earlier states, so a button meant to stay disabled would need handling here.
template <class Work>
void TFormDevBench::Run(Work&& work) {
  const QList<QPushButton*> buttons = findChildren<QPushButton*>();
  for (QPushButton* button : buttons) button->setEnabled(false);
  // Declared after the list it refers to, so the list is still alive when the guard runs.
  const OnExit enable([&buttons] {
    for (QPushButton* button : buttons) button->setEnabled(true);
  });
  Memo->clear();
  work();
}

void TFormDevBench::ButtonFillTest1Click() {
  // benchSize_ is read at the click, so SetBenchSize takes effect from the next test on.
  Run([this] { neet::BenchFill(1, benchSize_, [this](const std::string& l) { AppendLine(l); }); });
}

void TFormDevBench::ButtonFillTest8Click() {
  Run([this] { neet::BenchFill(8, benchSize_, [this](const std::string& l) { AppendLine(l); }); });
}

void TFormDevBench::ButtonMipmapClick() {
  Run([this] { neet::BenchMipmap(benchSize_, [this](const std::string& l) { AppendLine(l); }); });
}

void TFormDevBench::ButtonLineClick() {
  Run([this] { neet::BenchLine(benchSize_, [this](const std::string& l) { AppendLine(l); }); });
}

void TFormDevBench::ButtonCircleClick() {
  Run([this] { neet::BenchCircle(benchSize_, [this](const std::string& l) { AppendLine(l); }); });
}

void TFormDevBench::ButtonRotClick() {
  Run([this] { neet::BenchRot(benchSize_, [this](const std::string& l) { AppendLine(l); }); });
}

void TFormDevBench::ButtonAllocClick() {
  Run([this] { neet::BenchAlloc(benchSize_, [this](const std::string& l) { AppendLine(l); }); });
}

void TFormDevBench::ButtonMemoryClick() {
  // The pointer is used unchecked: it must be non-null, and the object must outlive its use here.
  Run([this] { neet::BenchMemory(*probeMemory_, [this](const std::string& l) { AppendLine(l); }); });
}

void TFormDevBench::ButtonStrokeClick() {
  Run([this] {
    // One facade for the run, released with it (a 3000² document with its
    // mipmaps and undo is well over 100 MB).
    auto mobile = std::make_unique<neet::CMangaMobile>();
    strokeView_->show();
    // Puts the canvas above its siblings, whatever the stacking order was.
    strokeView_->raise();
    // Declared after the facade, so the canvas is hidden first and the facade freed afterwards.
    const OnExit hide([this] { strokeView_->hide(); });
    // Reports through AddMemo rather than AppendLine: the events it pumps let the canvas repaint
    // during the run. User input stays excluded.
    neet::BenchStroke(*mobile, strokeView_, benchSize_, [this](const std::string& l) { AddMemo(l); });
  });
}

void TFormDevBench::ButtonUVClick() {
  Run([this] {
    DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
    // An early return is enough here: Run's guard still enables the buttons, and nothing has been
    // changed yet.
    if (!child || !child->Engine()) {
      AppendLine("No Active Child");
      return;
    }
    neet::CMangaSystem& system = MainForm->System();
    neet::CMangaEngineMerged& merged = child->Engine()->Merged();
    const bool multiThread = system.multiThread;
    const bool cache = merged.Enabled();
    // Set up after both switches are saved and before either changes, so each way out restores
    // them. The closing UpdateView redraws the window under the user's own settings, replacing the
    // picture left by the last measurement.
    const OnExit restore([&] {
      // A cache that is off follows no edit: the image built here would be
      // taken as current the next time it is switched on.
      if (!cache) merged.OnResize(merged.Image().Width(), merged.Image().Height());
      merged.SetEnabled(cache);
      system.multiThread = multiThread;
      child->UpdateView();
    });

    // The merged image is built completely before the redraws, so its cost is reported on its own
    // line and does not fall into the first cached redraw.
    merged.SetEnabled(true);
    const uint32_t start = neet::NTick();
    int percent = 0;
    // BuildMerged works in portions and returns true when it is done; all the work happens in the
    // condition. The percentage is required by the call but not shown.
    while (!merged.BuildMerged(&percent)) {
    }
    AppendLine(neet::BenchLine("merged: ", int32_t(uint32_t(neet::NTick() - start))));
    struct Step {
      const char* label;
      bool multiThread;
      bool cache;
    };
    // Both switches are set on each pass because nothing resets them in between. The four rows
    // cover each combination, so cached and uncached can be compared at the same threading.
    for (const Step& step : {Step{"no cache: ", false, false}, Step{"cached: ", false, true},
                             Step{"no cache (MT): ", true, false}, Step{"cached (MT): ", true, true}}) {
      system.multiThread = step.multiThread;
      merged.SetEnabled(step.cache);
      AppendLine(neet::BenchLine(step.label, TimedRedraw(*child)));
    }
  });
}

void TFormDevBench::UV() {
  DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
  // Checked again although ButtonUV2Click has looked already: UV is public and can be called on
  // its own. It also needs a view, which the button handler does not check.
  if (!child || !child->View()) return;
  neet::CMangaSystem& system = MainForm->System();
  const bool scrollCache = system.scrollCache;
  // The user's choice (Help > Developer can turn the cache off) comes back,
  // not a fixed "on".
  const OnExit restore([&] { system.scrollCache = scrollCache; });
  // Only the first redraw follows an AddDirty. The next two are timed with nothing newly marked
  // here, and the last with the cache switched off.
  child->View()->AddDirty();
  AppendLine(neet::BenchLine("No SC: ", TimedRedraw(*child)));
  AppendLine(neet::BenchLine("SC: ", TimedRedraw(*child)));
  AppendLine(neet::BenchLine("SC: ", TimedRedraw(*child)));
  system.scrollCache = false;
  AppendLine(neet::BenchLine("SC Disabled: ", TimedRedraw(*child)));
}

void TFormDevBench::ButtonUV2Click() {
  Run([this] {
    DocumentWindow* child = MainForm ? MainForm->AC() : nullptr;
    if (!child || !child->Engine()) {
      AppendLine("No Active Child");
      return;
    }
    // Documents with visible vector objects are refused before any setting is touched.
    if (child->Engine()->VisibleVectorObjectNum() > 0) {
      AppendLine("Bad Test Data");
      return;
    }
    neet::CMangaSystem& system = MainForm->System();
    const bool multiThread = system.multiThread;
    // Covers only the threading switch; UV saves and restores the scroll cache by itself on each
    // call.
    const OnExit restore([&] { system.multiThread = multiThread; });
    AppendLine("Single Thread");
    system.multiThread = false;
    // Each UV call adds four lines, so a full run leaves eleven: two headings, eight timings and
    // the empty line between the groups.
    UV();
    AppendLine("");
    AppendLine("Multi Thread");
    system.multiThread = true;
    UV();
  });
}

bool TFormDevBench::TestExport(neet::CMangaEngine* engine) {
  if (!engine) return false;
  platform::FileSaveRequest request;
  request.filter = L"test export (*.zrp)|*.zrp";
  request.defaultExt = L"zrp";
  request.overwritePrompt = true;
  std::wstring path;
  // Cancelling counts as success, so false is left for a missing engine or a failed save.
  if (!platform::FileDialogs().SaveFile(this, request, path)) return true;
  // Begins after the dialog has closed, so it covers only the writing.
  neet::CWaitCursorScope wait;
  return neet::SaveZRPProject(engine, path, true, nullptr);
}
