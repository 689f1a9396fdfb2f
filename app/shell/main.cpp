#include "app/dev/form_debug_log.h"
#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_brush_control.h"
#include "app/brushlayer/form_layer.h"
#include "app/objects/form_object.h"
#include "app/windows/form_align.h"
#include "app/windows/form_color.h"
#include "app/windows/form_palette.h"
#include "app/windows/form_dither.h"
#include "app/windows/form_control.h"
#include "app/windows/form_dither.h"
#include "app/windows/form_toolbar.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_undo.h"

#include "engine/base/config_file.h"
#include "engine/base/number_strings.h"
#include "engine/image/image32.h"
#include "engine/panels/text_stamp_cache.h"

#include <QApplication>
#include <clocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSessionManager>
#include <QTimer>

#include <thread>

#include "app/lang/translators.h"
#include "app/registry/window_registry.h"
#include "app/shell/dialog_makers.h"
#include "app/shell/form_last.h"
#include "app/shell/latency_probe.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_project.h"
#include "app/shell/progress_form.h"
#include "app/shell/screen_probe.h"
#include "app/shell/rotate_commands.h"
#include "app/shell/single_instance.h"
#include "app/shell/start_probe.h"
#include "app/settings/qt/form_shortcut.h"
#include "app/settings/qt/form_shortcut_input.h"
#include "platform/os/clipboard.h"
#include "platform/os/debug_log.h"
#include "platform/os/progress_window.h"
#include "platform/os/system_numbers.h"
#include "platform/os/window_services.h"
#include "platform/qt/combo_wheel.h"
#include "platform/qt/desktop_platform.h"
#include "platform/qt/end_signals.h"
#include "platform/qt/key_state_filter.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/qt_window_services.h"
#include "platform/qt/side_buttons.h"
#include "platform/qt/window_placement.h"

int main(int argc, char* argv[]) {
  StartProbe::Mark("main");
  // On a Wayland desktop the windows go through XWayland where it is there.
  platform::PlatformRequest platformRequest(argc, argv);
  QApplication app(argc, argv);
  platformRequest.Restore();
  // The application object takes the user's locale for the C library too;
  // numbers written and read with it would then use a decimal comma under
  // many European locales, and files and typed values hold decimal points.
  std::setlocale(LC_NUMERIC, "C");
  // The number boxes show decimal points; a user whose locale writes a
  // decimal comma may still type one.
  neet::SetTypedDecimalComma(platform::UserDecimalComma());
  // The brush window's list is the first text drawn with the engine's text
  // renderer, whose default face is a large file to open and read: that is
  // done on another core while the windows are made (joined on leaving
  // main). Only now: the C library's locale may not change while another
  // thread uses it, and the font library reads it.
  std::jthread faceWarmUp([] {
    neet::CImage32 image;
    if (image.Resize(32, 16)) neet::TextStampCache().Draw(&image, L"ペン", 0, 0, 12, false, neet::TBpp32{});
  });
  StartProbe::Mark("qapplication");
  QApplication::setApplicationName(QStringLiteral("zarnip+"));
  QApplication::setDesktopFileName(QStringLiteral("zarnip"));
  // The file named first, from the bytes of the command line (the
  // application object has taken its own options out): a name that is not
  // UTF-8 would read back as a look-alike.
  const std::wstring commandLineFile = argc > 1 ? handover::CommandLinePath(argv[1]) : std::wstring();

  // A later start hands its file to the running program and ends, unless
  // that one was just ending.
  handover::InstanceLock lock;
  if (!lock.Acquire() && handover::HandOverOrTakeOver(lock, commandLineFile) != handover::HandOverResult::kTookOver)
    return 0;
  // Listening before the windows exist: records that come during start-up
  // wait until it is through.
  handover::Server handoverServer;
  handoverServer.Listen();

  platform::QtWindowServices services;
  platform::InstallWindowServices(&services);
  platform::QtClipboard clipboard;
  platform::InstallClipboard(&clipboard);
  // Without it every open and save dialog answered "cancelled" at once.
  platform::QtFileDialogs fileDialogs;
  platform::InstallFileDialogs(&fileDialogs);
  platform::KeyStateFilter keyFilter;
  app.installEventFilter(&keyFilter);
  // Combo boxes step once per notch, not once per small wheel event.
  platform::ComboWheelFilter comboWheel;
  app.installEventFilter(&comboWheel);
  // Side buttons (back, forward) press, release and click nothing.
  platform::SideButtonFilter sideButtons;
  app.installEventFilter(&sideButtons);

  // The windows, in their start-up order: the main window first, TFormLast
  // last.
  TMainForm mainForm;
  mainForm.CommandLineFile = commandLineFile;
  const bool haveSettings = mainForm.FormCreate(&keyFilter);
  // A first start: no tool window has a place of its own yet.
  bool firstStart = true;
  for (const char* section : {"NaviWindow", "AlignWindow", "ControlWindow", "UndoWindow", "LayerWindow", "ObjectWindow",
                              "BrushWindow", "BrushControlWindow", "ColorWindow", "PaletteWindow", "ToolWindow"}) {
    int32_t left = 0;
    if (neet::ConfigGetNum(mainForm.MainConfig.config, section, "Left", left)) firstStart = false;
  }
  TFormProgress progressForm(&mainForm);
  FormProgress = &progressForm;
  platform::InstallProgressWindow(&progressForm);
  // The snap bar comes before any document: every document engine is given
  // its snap state at creation.
  TFormAlign formAlign(&mainForm);
  FormAlign = &formAlign;
  formAlign.FormCreate(mainForm.MainConfig.config);
  TFormDither formDither(&mainForm);
  FormDither = &formDither;
  // The project window, hidden until a project is made or opened.
  TFormProject formProject(&mainForm);
  MainProjectHost projectHost(mainForm);
  ConnectProjectWindow(mainForm, formProject, projectHost);
  TFormToolbar formToolbar(&mainForm);
  FormToolbar = &formToolbar;
  formToolbar.FormCreate(mainForm.MainConfig.config);
  // The tool options after the snap bar, under which they take their place.
  TFormControl formControl(&mainForm);
  FormControl = &formControl;
  formControl.FormCreate(mainForm.MainConfig.config);
  // The undo buttons take their default place under the tool options.
  TFormUndo formUndo(&mainForm);
  FormUndo = &formUndo;
  formUndo.FormCreate(mainForm.MainConfig.config);
  // The navigator follows the active document window; the watch timer
  // brings in the document's changes once an edit has rested.
  TFormNavi formNavi(&mainForm);
  FormNavi = &formNavi;
  formNavi.FormCreate(mainForm.MainConfig.config);
  // The developer windows: the log hidden until Help shows it.
  TFormDebugLog formDebugLog(&mainForm);
  FormDebugLog = &formDebugLog;
  platform::InstallDebugLog(&formDebugLog);
  TFormBrush formBrush(&mainForm);
  FormBrush = &formBrush;
  formBrush.FormCreate(mainForm.MainConfig.config, mainForm.SettingsFolder);
  // The pattern stamp of the tool options takes the brush window's pattern.
  formBrush.ConnectStamp(formControl);
  // The brush window shows its brush or pattern page for each tool chosen.
  formToolbar.ChangeBrushPage = [&formBrush] { formBrush.ChangeMode(); };
  TFormColor formColor(&mainForm);
  FormColor = &formColor;
  formColor.FormCreate(mainForm.MainConfig.config);
  // The tool window's default place is left of the colour window, which did
  // not exist when the tool window was made.
  int32_t toolLeft = 0;
  if (!neet::ConfigGetNum(mainForm.MainConfig.config, "ToolWindow", "Left", toolLeft)) formToolbar.InitWindowPos();
  // Placed from the colour window's place.
  TFormPalette formPalette(&mainForm, mainForm.SettingsFolder);
  FormPalette = &formPalette;
  formPalette.FormCreate(mainForm.MainConfig.config);
  TFormLayer formLayer(&mainForm);
  FormLayer = &formLayer;
  formLayer.FormCreate(mainForm.MainConfig.config);
  formLayer.Fonts = &mainForm.FontList;
  formLayer.RotateLayer = [](int kind) {
    if (kind == 3)
      RotateLayerRad();
    else
      ::RotateLayer(kind);
  };
  // Left of the layer window by default.
  TFormObject formObject(&mainForm);
  FormObject = &formObject;
  ObjectWindowTranslator = TranslateObject;
  formObject.FormCreate(mainForm.MainConfig.config);
  // The brush window's default place is above the object window's.
  int32_t brushLeft = 0;
  if (!neet::ConfigGetNum(mainForm.MainConfig.config, "BrushWindow", "Left", brushLeft)) formBrush.InitWindowPos();
  // Above the brush window, whose size candidates its picker offers.
  TFormBrushControl formBrushControl(&mainForm, &formBrush.SizeList());
  FormBrushControl = &formBrushControl;
  formBrushControl.FormCreate(mainForm.MainConfig.config);
  // The dialogs, made on first use and kept for the run with their last
  // values. They are deleted before the windows above.
  DialogMakers dialogMakers(mainForm);
  // The shortcut dialogs, after the tool windows whose names they show.
  TFormShortcutInput formShortcutInput(mainForm.Shortcut, &mainForm);
  FormShortcutInput = &formShortcutInput;
  TFormShortcut formShortcut(mainForm.Shortcut, formShortcutInput, &mainForm);
  FormShortcut = &formShortcut;
  formShortcut.FormCreate();
  TFormLast formLast(&mainForm);
  formLast.FormCreate();
  // The brush control window takes its final height only with the current
  // brush: its default place sits on the brush window by that height, the
  // brush window giving up height where the screen is too low for both.
  int32_t brushControlLeft = 0;
  if (!neet::ConfigGetNum(mainForm.MainConfig.config, "BrushControlWindow", "Left", brushControlLeft)) {
    if (!neet::ConfigGetNum(mainForm.MainConfig.config, "BrushWindow", "Left", brushLeft)) formBrush.InitWindowPos();
    formBrushControl.InitWindowPos();
  }
  // Every window has read its settings: what the close compares with when
  // a settings file was not there to read.
  mainForm.TakeSettingsBaseline();

  handoverServer.SetHandlers([&mainForm](const std::wstring& path) { mainForm.OpenHandedOver(path); },
                             [&mainForm] { mainForm.RaiseHandedOver(); });
  handoverServer.SetWaitWhile([&mainForm] { return mainForm.HandOverMustWait(); });
  // Ends that do not come through Quit take its road: a kill, the terminal
  // closed or Ctrl+C asks about modified documents as Quit does; a log-out
  // asks too and is cancelled by Cancel, and so does its last word; a lost
  // display still writes the settings and gives back the locks.
  platform::EndSignals endSignals([&mainForm](int) { mainForm.RequestEnd(); });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &mainForm, [&mainForm](QSessionManager& manager) {
    if (!mainForm.SessionEnding(manager.allowsInteraction())) manager.cancel();
  });
  mainForm.TakeQuitRequests();
  TMainForm::KeepAtExit(&mainForm);
  StartProbe::Mark("windows");
  StartProbe startProbe(&mainForm);
  mainForm.show();
  if (firstStart) formLast.LayOutOnceFramed();
  handoverServer.SetReady();
  // Without a home no settings folder can be named: end once started.
  if (!haveSettings) QMetaObject::invokeMethod(&app, &QApplication::quit, Qt::QueuedConnection);
  // A screen that shrinks or goes while the program runs leaves no window
  // beyond the screens.
  platform::ScreenChangeKeeper screenKeeper;
  ScreenProbe probe;
  LatencyProbe latency;
  const int result = app.exec();
  TMainForm::KeepAtExit(nullptr);

  platform::InstallDebugLog(nullptr);
  FormPrintOut = nullptr;
  FormCanvasSize = nullptr;
  FormCanvasReso = nullptr;
  FormRasterizeOption = nullptr;
  FormPSDOption = nullptr;
  FormExport = nullptr;
  FormShortcut = nullptr;
  FormShortcutInput = nullptr;
  FormCustomLayer = nullptr;
  FormLayerHalftone = nullptr;
  FormLayerProperty = nullptr;
  FormFilterPoster = nullptr;
  FormFilterTonecurve = nullptr;
  FormFilterLevel = nullptr;
  FormFilterHSV = nullptr;
  FormFilterChannel = nullptr;
  FormFilterBalance = nullptr;
  FormFilterARGB = nullptr;
  FormFilterUni = nullptr;
  FormFilterRyusen = nullptr;
  FormFilterConcent = nullptr;
  FormFilterGauss = nullptr;
  AboutBox2 = nullptr;
  AboutBox = nullptr;
  FormEnv = nullptr;
  FormSelectMode = nullptr;
  FormSelectBorder = nullptr;
  FormSelectExtend = nullptr;
  FormZoom = nullptr;
  FormTab = nullptr;
  FormName = nullptr;
  FormMove = nullptr;
  FormHomo = nullptr;
  FormGridSet = nullptr;
  FormRot = nullptr;
  FormKomaDiv = nullptr;
  FormDevTest = nullptr;
  FormDevBench = nullptr;
  FormDebugLog = nullptr;
  FormProjectInsert = nullptr;
  FormProjectWeb = nullptr;
  FormProjectExport = nullptr;
  FormNombreAdjust = nullptr;
  FormProject = nullptr;
  FormProjectDelete = nullptr;
  FormPageAdd = nullptr;
  FormNewProject = nullptr;
  FormNew = nullptr;
  FormBrushControl = nullptr;
  FormBrush = nullptr;
  FormLayer = nullptr;
  FormObject = nullptr;
  FormObjectProperty = nullptr;
  FormObject3D = nullptr;
  FormObject3DProperty = nullptr;
  FormObjectImg = nullptr;
  FormObjectComic = nullptr;
  FormObjectAddPolygon = nullptr;
  FormObjectAdd = nullptr;
  FormObjectText = nullptr;
  FormBgColor = nullptr;
  FormPalette = nullptr;
  FormColor = nullptr;
  FormControl = nullptr;
  FormUndo = nullptr;
  FormNavi = nullptr;
  FormToolbar = nullptr;
  FormDither = nullptr;
  FormAlign = nullptr;
  FormProgress = nullptr;
  platform::InstallProgressWindow(nullptr);
  platform::InstallClipboard(nullptr);
  platform::InstallFileDialogs(nullptr);
  platform::InstallWindowServices(nullptr);
  return result;
}
