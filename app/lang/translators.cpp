#include "app/lang/translators.h"

// Window headers come first: some carry engine view headers, which go
// before any Qt header.
#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_layer.h"
#include "app/objects/form_object_text.h"
#include "app/project/qt/form_new.h"
#include "app/project/qt/form_new_project.h"
#include "app/project/qt/form_page_add.h"
#include "app/project/qt/form_project_delete.h"
#include "app/project/qt/form_project_insert.h"
#include "app/project/qt/project_form.h"
#include "app/settings/qt/form_shortcut.h"
#include "app/settings/qt/form_shortcut_input.h"
#include "app/shell/progress_form.h"
#include "app/windows/form_bg_color.h"
#include "app/windows/form_color.h"
#include "app/windows/form_control.h"
#include "app/windows/form_dither.h"
#include "app/windows/form_grid_set.h"
#include "app/windows/form_homo.h"
#include "app/windows/form_koma_div.h"
#include "app/windows/form_move.h"
#include "app/windows/form_name.h"
#include "app/windows/form_palette.h"
#include "app/windows/form_rot.h"
#include "app/windows/form_select_border.h"
#include "app/windows/form_select_extend.h"
#include "app/windows/form_select_mode.h"
#include "app/windows/form_tab.h"
#include "app/windows/form_toolbar.h"
#include "app/windows/form_zoom.h"

#include <QWidget>

#include "app/lang/caption_apply.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"

namespace {

template <class T>
concept Complete = requires { sizeof(T); };

// The window behind a global instance. A window class that is declared but
// not built has an incomplete type here and a null instance: nothing to do.
// A built window needs its header included above, or it stays untranslated
// (the caption binding tests catch that).
template <class T>
QWidget* WindowOf(T* instance) {
  if constexpr (Complete<T>)
    return instance;
  else
    return nullptr;
}

template <class T>
void Apply(T* instance, const char* translator) {
  if (QWidget* window = WindowOf(instance)) lang::ApplyCaptions(window, translator);
}

}  // namespace

// One line per translator. NOT_BUILT: the window has no global instance yet;
// its rows wait in the tables and the line becomes TRANSLATOR when it lands.
#define TRANSLATOR(fn, instance) \
  void fn() { Apply(instance, #fn); }
#define NOT_BUILT(fn) \
  void fn() {}

void TranslateMainMenu() {
  if (auto* window = dynamic_cast<QWidget*>(MainForm)) lang::ApplyCaptions(window, "TranslateMainMenu");
}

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
NOT_BUILT(TranslateBrushDesign)
NOT_BUILT(TranslateBrushSizeList)
NOT_BUILT(TranslateCustomLayer)
NOT_BUILT(TranslateCanvasReso)
NOT_BUILT(TranslateCanvasSize)
TRANSLATOR(TranslateDither, FormDither)
NOT_BUILT(TranslateEnv)
NOT_BUILT(TranslateExport)
TRANSLATOR(TranslateGridSet, FormGridSet)
TRANSLATOR(TranslateHomo, FormHomo)
TRANSLATOR(TranslateKomaDiv, FormKomaDiv)
NOT_BUILT(TranslateLayerHalftone)
NOT_BUILT(TranslateLayerProperty)
TRANSLATOR(TranslateMove, FormMove)
NOT_BUILT(TranslateMoveItem)
TRANSLATOR(TranslateName, FormName)
TRANSLATOR(TranslateNew, FormNew)
TRANSLATOR(TranslateNewProject, FormNewProject)
NOT_BUILT(TranslateObject3D)
NOT_BUILT(TranslateObject3DProperty)
NOT_BUILT(TranslateObjectAdd)
NOT_BUILT(TranslateObjectAddPolygon)
NOT_BUILT(TranslateObjectComic)
NOT_BUILT(TranslateObjectImg)
NOT_BUILT(TranslateObjectProperty)
TRANSLATOR(TranslateObjectText, FormObjectText)
TRANSLATOR(TranslatePageAdd, FormPageAdd)
NOT_BUILT(TranslatePaletteProp)
NOT_BUILT(TranslatePrintOut)
TRANSLATOR(TranslateProgress, FormProgress)
TRANSLATOR(TranslateProjectDelete, FormProjectDelete)
NOT_BUILT(TranslateProjectExport)
TRANSLATOR(TranslateProjectInsert, FormProjectInsert)
NOT_BUILT(TranslateProjectWeb)
NOT_BUILT(TranslatePSDOption)
NOT_BUILT(TranslateRasterizeOption)
TRANSLATOR(TranslateRot, FormRot)
TRANSLATOR(TranslateSelectBorder, FormSelectBorder)
TRANSLATOR(TranslateSelectExtend, FormSelectExtend)
TRANSLATOR(TranslateSelectMode, FormSelectMode)
TRANSLATOR(TranslateShortcut, FormShortcut)
TRANSLATOR(TranslateShortcutInput, FormShortcutInput)
TRANSLATOR(TranslateTab, FormTab)
NOT_BUILT(TranslateTextureName)
NOT_BUILT(TranslateTextureProperty)
TRANSLATOR(TranslateZoom, FormZoom)
NOT_BUILT(TranslateFilterARGB)
NOT_BUILT(TranslateFilterBalance)
NOT_BUILT(TranslateFilterChannel)
NOT_BUILT(TranslateFilterConcent)
NOT_BUILT(TranslateFilterGauss)
NOT_BUILT(TranslateFilterHSV)
NOT_BUILT(TranslateFilterLevel)
NOT_BUILT(TranslateFilterMosaic)
NOT_BUILT(TranslateFilterMotion)
NOT_BUILT(TranslateFilterNoise)
NOT_BUILT(TranslateFilterPoster)
NOT_BUILT(TranslateFilterRadial)
NOT_BUILT(TranslateFilterRyusen)
NOT_BUILT(TranslateFilterTonecurve)
NOT_BUILT(TranslateFilterUni)

void ZarnipMenuTranslate() {
  TranslateMainMenu();
  using Translator = void (*)();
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
      TranslateFilterTonecurve,  TranslateFilterUni};
  for (Translator translate : kDialogs) translate();
}
