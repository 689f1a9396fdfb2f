/*
 * Sets the interface-language texts of the program's windows, reaching them through their global
 * instances. Macros stamp out one free function per window; each hands its instance and its own
 * name as text to Apply, which drops null instances and passes the rest to lang::ApplyCaptions. A
 * dialog owned by another window is reached through that owner, so the owner is tested first.
 * ZarnipMenuTranslate runs the main menu's function and then each dialog's, while the tool
 * windows' functions are left to be called one by one. No state is kept here: a call works on
 * whatever instances exist at that moment.
 */
#include "app/lang/translators.h"

// Window headers come first: some carry engine view headers, which go
// before any Qt header.
#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_brush_control.h"
#include "app/brushlayer/form_brush_design.h"
#include "app/brushlayer/form_brush_size_list.h"
#include "app/brushlayer/form_custom_layer.h"
#include "app/brushlayer/form_layer.h"
#include "app/brushlayer/form_layer_halftone.h"
#include "app/brushlayer/form_layer_property.h"
#include "app/objects/form_object3d.h"
#include "app/objects/form_object3d_property.h"
#include "app/objects/form_object.h"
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
#include "app/project/qt/project_form.h"
#include "app/settings/qt/form_shortcut.h"
#include "app/settings/qt/form_shortcut_input.h"
#include "app/shell/progress_form.h"
#include "app/windows/filters/form_filter_argb.h"
#include "app/windows/filters/form_filter_balance.h"
#include "app/windows/filters/form_filter_channel.h"
#include "app/windows/filters/form_filter_concent.h"
#include "app/windows/filters/form_filter_gauss.h"
#include "app/windows/filters/form_filter_hsv.h"
#include "app/windows/filters/form_filter_level.h"
#include "app/windows/filters/form_filter_poster.h"
#include "app/windows/filters/form_filter_tonecurve.h"
#include "app/windows/filters/form_filter_ryusen.h"
#include "app/windows/filters/form_filter_uni.h"
#include "app/windows/filters/form_filter_mosaic.h"
#include "app/windows/filters/form_filter_motion.h"
#include "app/windows/filters/form_filter_noise.h"
#include "app/windows/filters/form_filter_radial.h"
#include "app/windows/form_bg_color.h"
#include "app/windows/form_canvas_reso.h"
#include "app/windows/form_canvas_size.h"
#include "app/windows/form_color.h"
#include "app/windows/form_control.h"
#include "app/windows/form_dither.h"
#include "app/windows/form_export.h"
#include "app/windows/form_env.h"
#include "app/windows/form_grid_set.h"
#include "app/windows/form_homo.h"
#include "app/windows/form_koma_div.h"
#include "app/windows/form_move.h"
#include "app/windows/form_move_item.h"
#include "app/windows/form_name.h"
#include "app/windows/form_navi.h"
#include "app/windows/form_palette.h"
#include "app/windows/form_palette_prop.h"
#include "app/windows/form_print_out.h"
#include "app/windows/form_psd_option.h"
#include "app/windows/form_rasterize_option.h"
#include "app/windows/form_rot.h"
#include "app/windows/form_select_border.h"
#include "app/windows/form_select_extend.h"
#include "app/windows/form_select_mode.h"
#include "app/windows/form_tab.h"
#include "app/windows/form_texture_name.h"
#include "app/windows/form_texture_property.h"
#include "app/windows/form_toolbar.h"
#include "app/windows/form_zoom.h"

#include <QWidget>

#include "app/lang/caption_apply.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"

namespace {

// sizeof on a type that is only declared is ill-formed, and inside a requires expression that
// makes the concept false instead of stopping the build. The answer for a type must not change
// within the file, so a window's full definition has to come before the first use of its instance
// below; the includes at the top see to that.
template <class T>
concept Complete = requires { sizeof(T); };

// The window behind a global instance. A window class that is declared but
// not built has an incomplete type here and a null instance: nothing to do.
// A built window needs its header included above, or it stays untranslated
// (the caption binding tests catch that).
template <class T>
QWidget* WindowOf(T* instance) {
  // The test has to be if constexpr: the branch not taken is then not instantiated. With an
  // ordinary if, returning a pointer to an incomplete class as QWidget* would fail to compile,
  // because the compiler cannot know that the class derives from QWidget.
  if constexpr (Complete<T>)
    return instance;
  else
    return nullptr;
}

// The common end of the macro-made translators. It takes the instance by its real class so that
// WindowOf can check whether that class is complete; passing a QWidget* from the macros would need
// the conversion before the check.
template <class T>
void Apply(T* instance, const char* translator) {
  // The window is tested after the conversion, so one condition covers both a null instance and a
  // class that is not built. ApplyCaptions therefore gets a real window each time, together with
  // the translator's name that tells it which captions to use.
  if (QWidget* window = WindowOf(instance)) lang::ApplyCaptions(window, translator);
}

// A dialog made on first use is translated when it is made; until then
// there is nothing to translate.
template <class T>
void Apply(LazyWindow<T>& instance, const char* translator) {
  // Forwards to the pointer overload above, which does the null test. The macros need not know
  // which kind of instance they have: a LazyWindow object does not match T*, so overload
  // resolution comes here for it, and plain pointers go to the other one.
  Apply(instance.Made(), translator);
}

}  // namespace

// One line per translator. NOT_BUILT: the window has no global instance yet;
// its rows wait in the tables and the line becomes TRANSLATOR when it lands.
#define TRANSLATOR(fn, instance) \
  void fn() { Apply(instance, #fn); }
#define NOT_BUILT(fn) \
  void fn() {}
// A dialog its window owns; the window translates it when it makes it, and
// the start-up translation covers it if it is made by then.
#define OWNED(fn, owner, dialog) \
  void fn() {                 \
    if (owner) Apply(owner->dialog(), #fn); \
  }

// Written out by hand because MainForm's static type is not used as a widget directly: the
// dynamic_cast finds the QWidget side of the object at run time. It gives null both for a null
// MainForm and for a host that is no widget, and the menu is then left as it is.
void TranslateMainMenu() {
  if (auto* window = dynamic_cast<QWidget*>(MainForm)) lang::ApplyCaptions(window, "TranslateMainMenu");
}

// The first line expands to void TranslateColor() { Apply(FormColor, "TranslateColor"); }. An
// OWNED line such as TranslateBrushDesign becomes if (FormBrush)
// Apply(FormBrush->MadeBrushDesign(), "TranslateBrushDesign"). The function name is thus also the
// text handed to ApplyCaptions, so renaming a function changes the name its captions are asked
// for. The lines down to TranslateProject are the tool windows, which ZarnipMenuTranslate leaves
// out.
TRANSLATOR(TranslateColor, FormColor)
TRANSLATOR(TranslatePalette, FormPalette)
TRANSLATOR(TranslateTool, FormToolbar)
TRANSLATOR(TranslateNavi, FormNavi)
TRANSLATOR(TranslateControl, FormControl)
TRANSLATOR(TranslateBrush, FormBrush)
TRANSLATOR(TranslateBrushControl, FormBrushControl)
TRANSLATOR(TranslateLayer, FormLayer)
TRANSLATOR(TranslateObject, FormObject)
TRANSLATOR(TranslateProject, FormProject)

TRANSLATOR(TranslateBgColor, FormBgColor)
OWNED(TranslateBrushDesign, FormBrush, MadeBrushDesign)
OWNED(TranslateBrushSizeList, FormBrush, MadeSizeListEditor)
TRANSLATOR(TranslateCustomLayer, FormCustomLayer)
TRANSLATOR(TranslateCanvasReso, FormCanvasReso)
TRANSLATOR(TranslateCanvasSize, FormCanvasSize)
TRANSLATOR(TranslateDither, FormDither)
TRANSLATOR(TranslateExport, FormExport)
TRANSLATOR(TranslateEnv, FormEnv)
TRANSLATOR(TranslateGridSet, FormGridSet)
TRANSLATOR(TranslateHomo, FormHomo)
TRANSLATOR(TranslateKomaDiv, FormKomaDiv)
TRANSLATOR(TranslateLayerHalftone, FormLayerHalftone)
TRANSLATOR(TranslateLayerProperty, FormLayerProperty)
TRANSLATOR(TranslateMove, FormMove)
OWNED(TranslateMoveItem, FormBrush, MadeMoveItemDialog)
TRANSLATOR(TranslateName, FormName)
TRANSLATOR(TranslateNew, FormNew)
TRANSLATOR(TranslateNewProject, FormNewProject)
TRANSLATOR(TranslateObject3D, FormObject3D)
TRANSLATOR(TranslateObject3DProperty, FormObject3DProperty)
TRANSLATOR(TranslateObjectAdd, FormObjectAdd)
TRANSLATOR(TranslateObjectAddPolygon, FormObjectAddPolygon)
TRANSLATOR(TranslateObjectComic, FormObjectComic)
TRANSLATOR(TranslateObjectImg, FormObjectImg)
TRANSLATOR(TranslateObjectProperty, FormObjectProperty)
TRANSLATOR(TranslateObjectText, FormObjectText)
TRANSLATOR(TranslatePageAdd, FormPageAdd)
OWNED(TranslatePaletteProp, FormPalette, PropDialog)
TRANSLATOR(TranslatePrintOut, FormPrintOut)
TRANSLATOR(TranslateProgress, FormProgress)
TRANSLATOR(TranslateProjectDelete, FormProjectDelete)
TRANSLATOR(TranslateProjectExport, FormProjectExport)
TRANSLATOR(TranslateProjectInsert, FormProjectInsert)
TRANSLATOR(TranslateProjectWeb, FormProjectWeb)
TRANSLATOR(TranslateNombreAdjust, FormNombreAdjust)
TRANSLATOR(TranslatePSDOption, FormPSDOption)
TRANSLATOR(TranslateRasterizeOption, FormRasterizeOption)
TRANSLATOR(TranslateRot, FormRot)
TRANSLATOR(TranslateSelectBorder, FormSelectBorder)
TRANSLATOR(TranslateSelectExtend, FormSelectExtend)
TRANSLATOR(TranslateSelectMode, FormSelectMode)
TRANSLATOR(TranslateShortcut, FormShortcut)
TRANSLATOR(TranslateShortcutInput, FormShortcutInput)
TRANSLATOR(TranslateTab, FormTab)
OWNED(TranslateTextureName, FormBrush, MadeTextureNameDialog)
OWNED(TranslateTextureProperty, FormBrush, MadeTextureProperty)
TRANSLATOR(TranslateZoom, FormZoom)
TRANSLATOR(TranslateFilterARGB, FormFilterARGB)
TRANSLATOR(TranslateFilterBalance, FormFilterBalance)
TRANSLATOR(TranslateFilterChannel, FormFilterChannel)
TRANSLATOR(TranslateFilterConcent, FormFilterConcent)
TRANSLATOR(TranslateFilterGauss, FormFilterGauss)
TRANSLATOR(TranslateFilterHSV, FormFilterHSV)
TRANSLATOR(TranslateFilterLevel, FormFilterLevel)
TRANSLATOR(TranslateFilterMosaic, FormFilterMosaic)
TRANSLATOR(TranslateFilterMotion, FormFilterMotion)
TRANSLATOR(TranslateFilterNoise, FormFilterNoise)
TRANSLATOR(TranslateFilterPoster, FormFilterPoster)
TRANSLATOR(TranslateFilterRadial, FormFilterRadial)
TRANSLATOR(TranslateFilterRyusen, FormFilterRyusen)
TRANSLATOR(TranslateFilterTonecurve, FormFilterTonecurve)
TRANSLATOR(TranslateFilterUni, FormFilterUni)

void ZarnipMenuTranslate() {
  // The main menu is called apart from the table, so it is done before any dialog.
  TranslateMainMenu();
  using Translator = void (*)();
  // A new dialog needs its declaration in the header, a macro line above and an entry here.
  // Forgetting the entry still compiles, but this run then passes the dialog by and its texts stay
  // as they were built. The array takes its length from the list, so no count has to be kept in
  // step.
  static const Translator kDialogs[] = {
      TranslateBgColor,          TranslateBrushDesign,      TranslateBrushSizeList,  TranslateCustomLayer,
      TranslateCanvasReso,       TranslateCanvasSize,       TranslateDither,         TranslateEnv,
      TranslateExport,           TranslateGridSet,          TranslateHomo,           TranslateKomaDiv,
      TranslateLayerHalftone,    TranslateLayerProperty,    TranslateMove,           TranslateMoveItem,
      TranslateName,             TranslateNew,              TranslateNewProject,     TranslateObject3D,
      TranslateObject3DProperty, TranslateObjectAdd,        TranslateObjectAddPolygon, TranslateObjectComic,
      TranslateObjectImg,        TranslateObjectProperty,   TranslateObjectText,     TranslatePageAdd,
      TranslatePaletteProp,      TranslatePrintOut,         TranslateProgress,       TranslateProjectDelete,
      TranslateProjectExport,    TranslateProjectInsert,    TranslateProjectWeb,     TranslatePSDOption,
      TranslateRasterizeOption,  TranslateRot,              TranslateSelectBorder,   TranslateSelectExtend,
      TranslateSelectMode,       TranslateShortcut,         TranslateShortcutInput,  TranslateTab,
      TranslateTextureName,      TranslateTextureProperty,  TranslateZoom,           TranslateFilterARGB,
      TranslateFilterBalance,    TranslateFilterChannel,    TranslateFilterConcent,  TranslateFilterGauss,
      TranslateFilterHSV,        TranslateFilterLevel,      TranslateFilterMosaic,   TranslateFilterMotion,
      TranslateFilterNoise,      TranslateFilterPoster,     TranslateFilterRadial,   TranslateFilterRyusen,
      TranslateFilterTonecurve,  TranslateFilterUni,        TranslateNombreAdjust};
  // The loop needs no tests of its own, since each translator returns quietly when its window or
  // its owner is null. Nothing is reported back, so a skipped dialog looks the same as a
  // translated one to the caller.
  for (Translator translate : kDialogs) translate();
}
