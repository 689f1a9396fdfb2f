/*
 * Registers, for each global dialog instance, a function that builds the dialog and usually one
 * that translates it, so constructing DialogMakers creates no dialog itself. When a maker runs, it
 * builds its dialog under the main window, records it in the owned list and returns a plain
 * pointer. The makers take no arguments, so they reach the main window and the list through two
 * file-level pointers, which must be set for as long as a maker may run. Teardown goes the other
 * way: the global instances are emptied first, then the dialogs are deleted, and the two pointers
 * are cleared last.
 */
#include "app/shell/dialog_makers.h"

// Window headers come first: some carry engine view headers, which go
// before any Qt header.
#include "app/brushlayer/form_custom_layer.h"
#include "app/brushlayer/form_layer_halftone.h"
#include "app/brushlayer/form_layer_property.h"
#include "app/dev/form_dev_bench.h"
#include "app/dev/form_dev_test.h"
#include "app/objects/form_object3d.h"
#include "app/objects/form_object3d_property.h"
#include "app/objects/form_object_add.h"
#include "app/objects/form_object_add_polygon.h"
#include "app/objects/form_object_comic.h"
#include "app/objects/form_object_img.h"
#include "app/objects/form_object_property.h"
#include "app/objects/form_object_text.h"
#include "app/project/qt/form_new.h"
#include "app/project/qt/form_new_project.h"
#include "app/project/qt/form_nombre_adjust.h"
#include "app/project/qt/form_page_add.h"
#include "app/project/qt/form_project_delete.h"
#include "app/project/qt/form_project_export.h"
#include "app/project/qt/form_project_insert.h"
#include "app/project/qt/form_project_web.h"
#include "app/windows/about_box.h"
#include "app/windows/filters/form_filter_argb.h"
#include "app/windows/filters/form_filter_balance.h"
#include "app/windows/filters/form_filter_channel.h"
#include "app/windows/filters/form_filter_concent.h"
#include "app/windows/filters/form_filter_gauss.h"
#include "app/windows/filters/form_filter_hsv.h"
#include "app/windows/filters/form_filter_level.h"
#include "app/windows/filters/form_filter_mosaic.h"
#include "app/windows/filters/form_filter_motion.h"
#include "app/windows/filters/form_filter_noise.h"
#include "app/windows/filters/form_filter_poster.h"
#include "app/windows/filters/form_filter_radial.h"
#include "app/windows/filters/form_filter_ryusen.h"
#include "app/windows/filters/form_filter_tonecurve.h"
#include "app/windows/filters/form_filter_uni.h"
#include "app/windows/form_bg_color.h"
#include "app/windows/form_canvas_reso.h"
#include "app/windows/form_canvas_size.h"
#include "app/windows/form_env.h"
#include "app/windows/form_export.h"
#include "app/windows/form_grid_set.h"
#include "app/windows/form_homo.h"
#include "app/windows/form_koma_div.h"
#include "app/windows/form_move.h"
#include "app/windows/form_name.h"
#include "app/windows/form_print_out.h"
#include "app/windows/form_psd_option.h"
#include "app/windows/form_rasterize_option.h"
#include "app/windows/form_rot.h"
#include "app/windows/form_select_border.h"
#include "app/windows/form_select_extend.h"
#include "app/windows/form_select_mode.h"
#include "app/windows/form_tab.h"
#include "app/windows/form_zoom.h"

#include "engine/base/messages/messages_engine.h"

#include "app/lang/translators.h"
#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"

namespace {

// The window that becomes parent of the dialogs and supplies their settings. Not owned; it is null
// outside the life of a DialogMakers, and a maker run then would dereference null.
TMainForm* g_main = nullptr;
// Points at the made_ list of the living DialogMakers, so the free functions here can hand dialogs
// to it. It holds no dialogs itself.
std::vector<std::unique_ptr<QWidget>>* g_made = nullptr;

// Builds one dialog and records it as the newest entry of the list. The unique_ptr in the list
// owns the dialog and the returned pointer only refers to it, so a caller must not delete it. The
// dialog is also a Qt child of the main window; deleting a child takes it off its parent, so there
// is no double deletion as long as DialogMakers goes before the main window does.
template <class T>
T* Make() {
  // T needs a constructor that accepts the main window, and must derive from QWidget to fit the
  // list.
  auto* window = new T(g_main);
  g_made->emplace_back(window);
  return window;
}

// A dialog made after the main window translated every dialog gets its
// texts in the interface language now; Japanese is what it is built with.
template <void (*Translate)()>
void TranslateMade() {
  // Locale 0 is the built-in Japanese, so the translator is skipped there. The translator is a
  // template argument, which makes each use a separate function without parameters. It is
  // registered beside the maker instead of being called within it, because Translate receives no
  // pointer to the new dialog and the maker has not yet returned one.
  if (neet::SLocale() != 0) Translate();
}

// Each entry pairs a global instance with its maker. A dialog that needs nothing beyond its
// constructor uses Make directly; one with a FormCreate step, or other data to receive, uses a
// lambda that finishes this setup before returning. A dialog added here also needs a line in
// DropInstances.
void InstallMakers() {
  FormNew.SetMaker([] {
    auto* form = Make<TFormNew>();
    // The settings are read through g_main when the maker runs, not when it is installed, so the
    // dialog starts from the configuration as it stands at that moment.
    form->FormCreate(g_main->MainConfig.config, g_main->SettingsFolder);
    return form;
  }, &TranslateMade<TranslateNew>);
  FormNewProject.SetMaker(&Make<TFormNewProject>, &TranslateMade<TranslateNewProject>);
  FormPageAdd.SetMaker([] {
    auto* form = Make<TFormPageAdd>();
    form->FormCreate(g_main->SettingsFolder);
    return form;
  }, &TranslateMade<TranslatePageAdd>);
  FormProjectDelete.SetMaker(&Make<TFormProjectDelete>, &TranslateMade<TranslateProjectDelete>);
  FormProjectInsert.SetMaker(&Make<TFormProjectInsert>, &TranslateMade<TranslateProjectInsert>);
  FormProjectWeb.SetMaker([] {
    auto* form = Make<TFormProjectWeb>();
    form->FormCreate(g_main->MainConfig.config);
    return form;
  }, &TranslateMade<TranslateProjectWeb>);
  FormProjectExport.SetMaker(&Make<TFormProjectExport>, &TranslateMade<TranslateProjectExport>);
  FormNombreAdjust.SetMaker(&Make<TFormNombreAdjust>, &TranslateMade<TranslateNombreAdjust>);
  // The two development dialogs are registered without a translator, so they keep the texts they
  // are built with.
  FormDevBench.SetMaker([] {
    auto* form = Make<TFormDevBench>();
    form->FormCreate();
    return form;
  });
  FormDevTest.SetMaker(&Make<TFormDevTest>);
  FormBgColor.SetMaker(&Make<TFormBgColor>, &TranslateMade<TranslateBgColor>);
  // The text editor of text objects and text layers, with the main window's
  // font list.
  FormObjectText.SetMaker([] {
    auto* form = Make<TFormObjectText>();
    // The dialog gets the address of the main window's list, so that list has to outlive it. It is
    // handed over before FormCreate, which therefore runs with the list already in place.
    form->SetFontList(&g_main->FontList);
    form->FormCreate(g_main->MainConfig.config);
    return form;
  }, &TranslateMade<TranslateObjectText>);
  FormObjectAdd.SetMaker(&Make<TFormObjectAdd>, &TranslateMade<TranslateObjectAdd>);
  FormObjectAddPolygon.SetMaker(&Make<TFormObjectAddPolygon>, &TranslateMade<TranslateObjectAddPolygon>);
  FormObjectComic.SetMaker(&Make<TFormObjectComic>, &TranslateMade<TranslateObjectComic>);
  FormObjectImg.SetMaker(&Make<TFormObjectImg>, &TranslateMade<TranslateObjectImg>);
  FormObjectProperty.SetMaker(&Make<TFormObjectProperty>, &TranslateMade<TranslateObjectProperty>);
  FormObject3DProperty.SetMaker(&Make<TFormObject3DProperty>, &TranslateMade<TranslateObject3DProperty>);
  FormObject3D.SetMaker(&Make<TFormObject3D>, &TranslateMade<TranslateObject3D>);
  FormKomaDiv.SetMaker(&Make<TFormKomaDiv>, &TranslateMade<TranslateKomaDiv>);
  FormRot.SetMaker(&Make<TFormRot>, &TranslateMade<TranslateRot>);
  FormGridSet.SetMaker(&Make<TFormGridSet>, &TranslateMade<TranslateGridSet>);
  FormHomo.SetMaker(&Make<TFormHomo>, &TranslateMade<TranslateHomo>);
  FormMove.SetMaker(&Make<TFormMove>, &TranslateMade<TranslateMove>);
  FormName.SetMaker(&Make<TFormName>, &TranslateMade<TranslateName>);
  FormTab.SetMaker(&Make<TFormTab>, &TranslateMade<TranslateTab>);
  FormZoom.SetMaker(&Make<TFormZoom>, &TranslateMade<TranslateZoom>);
  FormSelectExtend.SetMaker(&Make<TFormSelectExtend>, &TranslateMade<TranslateSelectExtend>);
  FormSelectBorder.SetMaker(&Make<TFormSelectBorder>, &TranslateMade<TranslateSelectBorder>);
  FormSelectMode.SetMaker(&Make<TFormSelectMode>, &TranslateMade<TranslateSelectMode>);
  FormEnv.SetMaker(&Make<TFormEnv>, &TranslateMade<TranslateEnv>);
  // Both about boxes are registered without a translator too.
  AboutBox.SetMaker(&Make<TAboutBox>);
  AboutBox2.SetMaker(&Make<TAboutBox2>);
  FormExport.SetMaker(&Make<TFormExport>, &TranslateMade<TranslateExport>);
  FormPSDOption.SetMaker([] {
    auto* form = Make<TFormPSDOption>();
    form->FormCreate(g_main->MainConfig.config);
    return form;
  }, &TranslateMade<TranslatePSDOption>);
  FormRasterizeOption.SetMaker([] {
    auto* form = Make<TFormRasterizeOption>();
    // This form takes the address of the configuration, unlike the other FormCreate calls here, so
    // the main window that holds it must stay alive while the form may use it.
    form->FormCreate(&g_main->MainConfig.config);
    return form;
  }, &TranslateMade<TranslateRasterizeOption>);
  // Its printer is handed over when a print begins: making the printer asks
  // the print system for its queues, which opening the dialog need not wait
  // for.
  FormPrintOut.SetMaker(&Make<TFormPrintOut>, &TranslateMade<TranslatePrintOut>);
  FormLayerProperty.SetMaker(&Make<TFormLayerProperty>, &TranslateMade<TranslateLayerProperty>);
  FormLayerHalftone.SetMaker(&Make<TFormLayerHalftone>, &TranslateMade<TranslateLayerHalftone>);
  FormCustomLayer.SetMaker(&Make<TFormCustomLayer>, &TranslateMade<TranslateCustomLayer>);
  FormFilterGauss.SetMaker(&Make<TFormFilterGauss>, &TranslateMade<TranslateFilterGauss>);
  FormFilterConcent.SetMaker(&Make<TFormFilterConcent>, &TranslateMade<TranslateFilterConcent>);
  FormFilterRyusen.SetMaker(&Make<TFormFilterRyusen>, &TranslateMade<TranslateFilterRyusen>);
  FormFilterUni.SetMaker(&Make<TFormFilterUni>, &TranslateMade<TranslateFilterUni>);
  FormFilterBalance.SetMaker(&Make<TFormFilterBalance>, &TranslateMade<TranslateFilterBalance>);
  FormFilterChannel.SetMaker(&Make<TFormFilterChannel>, &TranslateMade<TranslateFilterChannel>);
  FormFilterHSV.SetMaker(&Make<TFormFilterHSV>, &TranslateMade<TranslateFilterHSV>);
  FormFilterLevel.SetMaker(&Make<TFormFilterLevel>, &TranslateMade<TranslateFilterLevel>);
  FormFilterTonecurve.SetMaker(&Make<TFormFilterTonecurve>, &TranslateMade<TranslateFilterTonecurve>);
  FormFilterPoster.SetMaker(&Make<TFormFilterPoster>, &TranslateMade<TranslateFilterPoster>);
  FormFilterARGB.SetMaker(&Make<TFormFilterARGB>, &TranslateMade<TranslateFilterARGB>);
  FormFilterMotion.SetMaker(&Make<TFormFilterMotion>, &TranslateMade<TranslateFilterMotion>);
  FormFilterRadial.SetMaker(&Make<TFormFilterRadial>, &TranslateMade<TranslateFilterRadial>);
  FormFilterNoise.SetMaker(&Make<TFormFilterNoise>, &TranslateMade<TranslateFilterNoise>);
  FormFilterMosaic.SetMaker(&Make<TFormFilterMosaic>, &TranslateMade<TranslateFilterMosaic>);
  FormCanvasReso.SetMaker(&Make<TFormCanvasReso>, &TranslateMade<TranslateCanvasReso>);
  FormCanvasSize.SetMaker(&Make<TFormCanvasSize>, &TranslateMade<TranslateCanvasSize>);
}

// Clears every instance that InstallMakers gave a maker, whether or not its dialog was made. The
// two lists must match: an instance left out here would still point at its dialog after the
// destructor deleted it.
void DropInstances() {
  FormNew = nullptr;
  FormNewProject = nullptr;
  FormPageAdd = nullptr;
  FormProjectDelete = nullptr;
  FormProjectInsert = nullptr;
  FormProjectWeb = nullptr;
  FormProjectExport = nullptr;
  FormNombreAdjust = nullptr;
  FormDevBench = nullptr;
  FormDevTest = nullptr;
  FormBgColor = nullptr;
  FormObjectText = nullptr;
  FormObjectAdd = nullptr;
  FormObjectAddPolygon = nullptr;
  FormObjectComic = nullptr;
  FormObjectImg = nullptr;
  FormObjectProperty = nullptr;
  FormObject3DProperty = nullptr;
  FormObject3D = nullptr;
  FormKomaDiv = nullptr;
  FormRot = nullptr;
  FormGridSet = nullptr;
  FormHomo = nullptr;
  FormMove = nullptr;
  FormName = nullptr;
  FormTab = nullptr;
  FormZoom = nullptr;
  FormSelectExtend = nullptr;
  FormSelectBorder = nullptr;
  FormSelectMode = nullptr;
  FormEnv = nullptr;
  AboutBox = nullptr;
  AboutBox2 = nullptr;
  FormExport = nullptr;
  FormPSDOption = nullptr;
  FormRasterizeOption = nullptr;
  FormPrintOut = nullptr;
  FormLayerProperty = nullptr;
  FormLayerHalftone = nullptr;
  FormCustomLayer = nullptr;
  FormFilterGauss = nullptr;
  FormFilterConcent = nullptr;
  FormFilterRyusen = nullptr;
  FormFilterUni = nullptr;
  FormFilterBalance = nullptr;
  FormFilterChannel = nullptr;
  FormFilterHSV = nullptr;
  FormFilterLevel = nullptr;
  FormFilterTonecurve = nullptr;
  FormFilterPoster = nullptr;
  FormFilterARGB = nullptr;
  FormFilterMotion = nullptr;
  FormFilterRadial = nullptr;
  FormFilterNoise = nullptr;
  FormFilterMosaic = nullptr;
  FormCanvasReso = nullptr;
  FormCanvasSize = nullptr;
}

}  // namespace

// The two pointers are set before the makers are installed, so no maker can be reached while they
// are null. A second object alive at the same time would redirect both pointers, and its
// destructor would null them under the first.
DialogMakers::DialogMakers(TMainForm& main) {
  g_main = &main;
  g_made = &made_;
  InstallMakers();
}

// The main window must still exist here, since the dialogs are its children and would otherwise
// have been deleted with it already.
DialogMakers::~DialogMakers() {
  // Emptied before the deletion starts, so code that runs while a dialog is being destroyed finds
  // a null instance and not a dialog that has already gone. The loop then pops from the back
  // because a vector does not promise to destroy its elements newest first.
  DropInstances();
  while (!made_.empty()) made_.pop_back();
  // Cleared only after the last dialog is gone, so both pointers stay valid while the dialogs'
  // destructors run.
  g_made = nullptr;
  g_main = nullptr;
}
