#include "app/dev/form_debug_log.h"
#include "app/dev/form_dev_bench.h"
#include "app/dev/form_dev_test.h"
#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_custom_layer.h"
#include "app/brushlayer/form_brush_control.h"
#include "app/brushlayer/form_layer.h"
#include "app/objects/form_object.h"
#include "app/objects/form_object_add.h"
#include "app/objects/form_object_add_polygon.h"
#include "app/objects/form_object_comic.h"
#include "app/objects/form_object_img.h"
#include "app/objects/form_object_property.h"
#include "app/brushlayer/form_layer_halftone.h"
#include "app/brushlayer/form_layer_property.h"
#include "app/objects/form_object_text.h"
#include "app/objects/form_object3d.h"
#include "app/objects/form_object3d_property.h"
#include "app/windows/form_align.h"
#include "app/windows/form_bg_color.h"
#include "app/windows/form_color.h"
#include "app/windows/form_palette.h"
#include "app/windows/form_dither.h"
#include "app/project/qt/form_new.h"
#include "app/project/qt/form_new_project.h"
#include "app/project/qt/form_page_add.h"
#include "app/project/qt/form_project_delete.h"
#include "app/project/qt/form_project_insert.h"
#include "app/project/qt/form_project_web.h"
#include "app/project/qt/form_project_export.h"
#include "app/project/qt/form_nombre_adjust.h"
#include "app/windows/form_control.h"
#include "app/windows/form_dither.h"
#include "app/windows/form_toolbar.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_undo.h"
#include "app/windows/about_box.h"
#include "app/windows/form_env.h"
#include "app/windows/form_grid_set.h"
#include "app/windows/form_homo.h"
#include "app/windows/form_koma_div.h"
#include "app/windows/form_move.h"
#include "app/windows/form_name.h"
#include "app/windows/form_rot.h"
#include "app/windows/form_select_border.h"
#include "app/windows/form_select_extend.h"
#include "app/windows/form_select_mode.h"
#include "app/windows/form_tab.h"
#include "app/windows/form_zoom.h"
#include "app/windows/form_export.h"
#include "app/windows/form_psd_option.h"
#include "app/windows/form_rasterize_option.h"
#include "app/windows/form_print_out.h"
#include "app/windows/form_canvas_reso.h"
#include "app/windows/form_canvas_size.h"
#include "app/windows/filters/form_filter_balance.h"
#include "app/windows/filters/form_filter_channel.h"
#include "app/windows/filters/form_filter_hsv.h"
#include "app/windows/filters/form_filter_level.h"
#include "app/windows/filters/form_filter_tonecurve.h"
#include "app/windows/filters/form_filter_poster.h"
#include "app/windows/filters/form_filter_concent.h"
#include "app/windows/filters/form_filter_gauss.h"
#include "app/windows/filters/form_filter_ryusen.h"
#include "app/windows/filters/form_filter_uni.h"
#include "app/windows/filters/form_filter_argb.h"
#include "app/windows/filters/form_filter_mosaic.h"
#include "app/windows/filters/form_filter_motion.h"
#include "app/windows/filters/form_filter_noise.h"
#include "app/windows/filters/form_filter_radial.h"

#include "engine/base/config_file.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include "app/lang/translators.h"
#include "app/registry/window_registry.h"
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
#include "platform/os/window_services.h"
#include "platform/qt/key_state_filter.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_file_dialogs.h"
#include "platform/qt/qt_window_services.h"

int main(int argc, char* argv[]) {
  StartProbe::Mark("main");
  QApplication app(argc, argv);
  StartProbe::Mark("qapplication");
  QApplication::setApplicationName(QStringLiteral("zarnip+"));
  QApplication::setDesktopFileName(QStringLiteral("zarnip"));
  const QStringList args = QApplication::arguments().mid(1);

  // A later start hands its file to the running program and ends.
  handover::InstanceLock lock;
  if (!lock.Acquire()) {
    handover::HandOver(args);
    return 0;
  }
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

  // The windows, in their start-up order: the main window first, TFormLast
  // last.
  TMainForm mainForm;
  const bool haveSettings = mainForm.FormCreate(&keyFilter);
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
  // The new-document and project dialogs, kept between uses.
  TFormNew formNew(&mainForm);
  FormNew = &formNew;
  formNew.FormCreate(mainForm.MainConfig.config, mainForm.SettingsFolder);
  TFormNewProject formNewProject(&mainForm);
  FormNewProject = &formNewProject;
  TFormPageAdd formPageAdd(&mainForm);
  FormPageAdd = &formPageAdd;
  formPageAdd.FormCreate(mainForm.SettingsFolder);
  TFormProjectDelete formProjectDelete(&mainForm);
  FormProjectDelete = &formProjectDelete;
  TFormProjectInsert formProjectInsert(&mainForm);
  FormProjectInsert = &formProjectInsert;
  TFormProjectWeb formProjectWeb(&mainForm);
  FormProjectWeb = &formProjectWeb;
  formProjectWeb.FormCreate(mainForm.MainConfig.config);
  TFormProjectExport formProjectExport(&mainForm);
  FormProjectExport = &formProjectExport;
  TFormNombreAdjust formNombreAdjust(&mainForm);
  FormNombreAdjust = &formNombreAdjust;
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
  // The navigator follows the active document window and, on the watch
  // timer, the document's changes.
  TFormNavi formNavi(&mainForm);
  FormNavi = &formNavi;
  formNavi.FormCreate(mainForm.MainConfig.config);
  QObject::connect(mainForm.MdiArea, &QMdiArea::subWindowActivated, &formNavi, [&formNavi] {
    formNavi.UpdateToolbar();
    formNavi.FormResize();
  });
  QObject::connect(&mainForm.TimerWatch, &QTimer::timeout, &formNavi, [&formNavi] { formNavi.CheckDirty(); });
  // The developer windows: the log hidden until Help shows it.
  TFormDebugLog formDebugLog(&mainForm);
  FormDebugLog = &formDebugLog;
  platform::InstallDebugLog(&formDebugLog);
  TFormDevBench formDevBench(&mainForm);
  FormDevBench = &formDevBench;
  formDevBench.FormCreate();
  TFormDevTest formDevTest(&mainForm);
  FormDevTest = &formDevTest;
  TFormBrush formBrush(&mainForm);
  FormBrush = &formBrush;
  formBrush.FormCreate(mainForm.MainConfig.config, mainForm.SettingsFolder);
  // The pattern stamp of the tool options takes the brush window's pattern.
  formBrush.ConnectStamp(formControl);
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
  TFormBgColor formBgColor(&mainForm);
  FormBgColor = &formBgColor;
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
  // The text editor of text objects and text layers, with the main window's
  // font list.
  TFormObjectText formObjectText(&mainForm);
  FormObjectText = &formObjectText;
  formObjectText.SetFontList(&mainForm.FontList);
  formObjectText.FormCreate(mainForm.MainConfig.config);
  // The object dialogs, kept for the run with their last values.
  TFormObjectAdd formObjectAdd(&mainForm);
  FormObjectAdd = &formObjectAdd;
  TFormObjectAddPolygon formObjectAddPolygon(&mainForm);
  FormObjectAddPolygon = &formObjectAddPolygon;
  TFormObjectComic formObjectComic(&mainForm);
  FormObjectComic = &formObjectComic;
  TFormObjectImg formObjectImg(&mainForm);
  FormObjectImg = &formObjectImg;
  TFormObjectProperty formObjectProperty(&mainForm);
  FormObjectProperty = &formObjectProperty;
  // The 3D scene editor and its property dialog.
  TFormObject3DProperty formObject3DProperty(&mainForm);
  FormObject3DProperty = &formObject3DProperty;
  TFormObject3D formObject3D(&mainForm);
  FormObject3D = &formObject3D;
  // The value dialogs: created once and kept, so they remember their last
  // values for the run.
  TFormKomaDiv formKomaDiv(&mainForm);
  FormKomaDiv = &formKomaDiv;
  TFormRot formRot(&mainForm);
  FormRot = &formRot;
  TFormGridSet formGridSet(&mainForm);
  FormGridSet = &formGridSet;
  TFormHomo formHomo(&mainForm);
  FormHomo = &formHomo;
  TFormMove formMove(&mainForm);
  FormMove = &formMove;
  TFormName formName(&mainForm);
  FormName = &formName;
  TFormTab formTab(&mainForm);
  FormTab = &formTab;
  TFormZoom formZoom(&mainForm);
  FormZoom = &formZoom;
  TFormSelectExtend formSelectExtend(&mainForm);
  FormSelectExtend = &formSelectExtend;
  TFormSelectBorder formSelectBorder(&mainForm);
  FormSelectBorder = &formSelectBorder;
  TFormSelectMode formSelectMode(&mainForm);
  FormSelectMode = &formSelectMode;
  TFormEnv formEnv(&mainForm);
  FormEnv = &formEnv;
  TAboutBox aboutBox(&mainForm);
  AboutBox = &aboutBox;
  TAboutBox2 aboutBox2(&mainForm);
  AboutBox2 = &aboutBox2;
  TFormExport formExport(&mainForm);
  FormExport = &formExport;
  TFormPSDOption formPSDOption(&mainForm);
  FormPSDOption = &formPSDOption;
  formPSDOption.FormCreate(mainForm.MainConfig.config);
  TFormRasterizeOption formRasterizeOption(&mainForm);
  FormRasterizeOption = &formRasterizeOption;
  formRasterizeOption.FormCreate(&mainForm.MainConfig.config);
  // Its printer is handed over when a print begins: making the printer asks
  // the print system for its queues, which start-up need not wait for.
  TFormPrintOut formPrintOut(&mainForm);
  FormPrintOut = &formPrintOut;
  // The shortcut dialogs, after the tool windows whose names they show.
  TFormShortcutInput formShortcutInput(mainForm.Shortcut, &mainForm);
  FormShortcutInput = &formShortcutInput;
  TFormShortcut formShortcut(mainForm.Shortcut, formShortcutInput, &mainForm);
  FormShortcut = &formShortcut;
  formShortcut.FormCreate();
  // The layer window's property and halftone dialogs.
  TFormLayerProperty formLayerProperty(&mainForm);
  FormLayerProperty = &formLayerProperty;
  TFormLayerHalftone formLayerHalftone(&mainForm);
  FormLayerHalftone = &formLayerHalftone;
  TFormCustomLayer formCustomLayer(&mainForm);
  FormCustomLayer = &formCustomLayer;
  // The filter dialogs, kept hidden between uses.
  TFormFilterGauss formFilterGauss(&mainForm);
  FormFilterGauss = &formFilterGauss;
  TFormFilterConcent formFilterConcent(&mainForm);
  FormFilterConcent = &formFilterConcent;
  TFormFilterRyusen formFilterRyusen(&mainForm);
  FormFilterRyusen = &formFilterRyusen;
  TFormFilterUni formFilterUni(&mainForm);
  FormFilterUni = &formFilterUni;
  TFormFilterBalance formFilterBalance(&mainForm);
  FormFilterBalance = &formFilterBalance;
  TFormFilterChannel formFilterChannel(&mainForm);
  FormFilterChannel = &formFilterChannel;
  TFormFilterHSV formFilterHSV(&mainForm);
  FormFilterHSV = &formFilterHSV;
  TFormFilterLevel formFilterLevel(&mainForm);
  FormFilterLevel = &formFilterLevel;
  TFormFilterTonecurve formFilterTonecurve(&mainForm);
  FormFilterTonecurve = &formFilterTonecurve;
  TFormFilterPoster formFilterPoster(&mainForm);
  FormFilterPoster = &formFilterPoster;
  TFormFilterARGB formFilterARGB(&mainForm);
  FormFilterARGB = &formFilterARGB;
  TFormFilterMotion formFilterMotion(&mainForm);
  FormFilterMotion = &formFilterMotion;
  TFormFilterRadial formFilterRadial(&mainForm);
  FormFilterRadial = &formFilterRadial;
  TFormFilterNoise formFilterNoise(&mainForm);
  FormFilterNoise = &formFilterNoise;
  TFormFilterMosaic formFilterMosaic(&mainForm);
  FormFilterMosaic = &formFilterMosaic;
  TFormCanvasReso formCanvasReso(&mainForm);
  FormCanvasReso = &formCanvasReso;
  TFormCanvasSize formCanvasSize(&mainForm);
  FormCanvasSize = &formCanvasSize;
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

  handoverServer.SetHandlers(
      [&mainForm](const QString& path) { mainForm.OpenProject(path.toStdWString(), true, false); },
      [&mainForm] {
        mainForm.showNormal();
        mainForm.raise();
        mainForm.activateWindow();
      });
  StartProbe::Mark("windows");
  StartProbe startProbe(&mainForm);
  mainForm.show();
  handoverServer.SetReady();
  // Without a settings folder nothing could be kept: end once started.
  if (!haveSettings) QMetaObject::invokeMethod(&app, &QApplication::quit, Qt::QueuedConnection);
  ScreenProbe probe;
  LatencyProbe latency;
  const int result = app.exec();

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
