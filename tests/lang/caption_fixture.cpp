// Window headers first: some carry engine view headers, which go before any
// Qt header.
#include "tests/lang/caption_fixture.h"

#include "app/brushlayer/form_brush.h"
#include "app/brushlayer/form_brush_control.h"
#include "app/brushlayer/form_brush_design.h"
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
#include "app/project/qt/form_page_add.h"
#include "app/project/qt/form_project_delete.h"
#include "app/project/qt/form_nombre_adjust.h"
#include "app/project/qt/form_project_export.h"
#include "app/project/qt/form_project_insert.h"
#include "app/project/qt/form_project_web.h"
#include "app/registry/window_registry.h"
#include "app/settings/qt/form_shortcut.h"
#include "app/settings/qt/form_shortcut_input.h"
#include "app/shell/main_form.h"
#include "app/shell/progress_form.h"
#include "app/windows/filters/form_filter_concent.h"
#include "app/windows/filters/form_filter_gauss.h"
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
#include "app/brushlayer/form_brush_size_list.h"
#include "app/project/qt/project_form.h"
#include "app/windows/filters/form_filter_argb.h"
#include "app/windows/filters/form_filter_balance.h"
#include "app/windows/filters/form_filter_channel.h"
#include "app/windows/filters/form_filter_hsv.h"
#include "app/windows/filters/form_filter_level.h"
#include "app/windows/filters/form_filter_poster.h"
#include "app/windows/filters/form_filter_tonecurve.h"

#include "app/lang/translators.h"

namespace caption_test {

namespace {

// The shortcut table the shortcut dialogs of a test edit.
CZarnipShortcut& TestShortcuts() {
  // Made on the first call and kept until the process ends, so a dialog may hold a reference to it
  // for its whole life. Both shortcut entries in Makers share this one table, so an edit made
  // through one dialog is still there when the next is built.
  static CZarnipShortcut table;
  return table;
}

// A window made by make, installed in its global instance (a plain pointer
// or a dialog made on first use) while it lives.
template <class T, class Instance>
std::unique_ptr<BuiltWindow> Install(Instance& instance, std::function<T*()> make) {
  // The instance must outlive the returned BuiltWindow, because the release callback keeps a
  // reference to it. Callers pass the window globals, which last for the whole process; a local
  // pointer would dangle once its scope ended.
  auto built = std::make_unique<BuiltWindow>();
  // The constructor runs before the instance is assigned, so code inside it that reads the global
  // still sees the earlier value. The pointer is kept as T* so that the release deletes the window
  // through its own type.
  T* window = make();
  // The earlier value is overwritten and not saved, and the release leaves null behind. Two builds
  // that use the same instance must therefore not overlap: the first to be released would clear
  // the pointer while the second window still exists.
  instance = window;
  built->window = window;
  // The instance is captured by reference and the window by value. The release therefore frees
  // exactly this window, even if built->window is later pointed at something else, which Owned
  // depends on.
  built->release = [&instance, window] {
    // Cleared before the delete, so that code reached from the window's destructor doesn't find
    // the global still pointing at a window that is half destroyed.
    instance = nullptr;
    delete window;
  };
  return built;
}

// A dialog its window owns: the window is made and installed, and the
// dialog taken from it.
template <class T, class D>
std::unique_ptr<BuiltWindow> Owned(T*& owner, std::function<T*()> make, std::function<D*(T*)> dialog) {
  // Install sets the release to delete the owner and clear its global. The dialog gets no release
  // of its own, since it belongs to the owner and must not be deleted separately.
  auto built = Install<T>(owner, std::move(make));
  // The cast is valid because Install has just stored a T* here. The dialog is fetched first and
  // then replaces the owner as the window under test, while the release still holds the owner. For
  // TranslateMoveItem, window ends up as the move item dialog and the release deletes the
  // TFormBrush.
  built->window = dialog(static_cast<T*>(built->window));
  return built;
}

// The dialog type is fixed to QWidget, so the five brush entries can each return a different
// dialog class through one signature. Each call makes a new brush window, so no state of the
// window object carries over from one dialog's test to another's.
std::unique_ptr<BuiltWindow> BrushOwned(std::function<QWidget*(TFormBrush*)> dialog) {
  return Owned<TFormBrush, QWidget>(FormBrush, [] { return new TFormBrush(nullptr); }, std::move(dialog));
}

// A dialog built with its parent only.
template <class T>
std::unique_ptr<BuiltWindow> Dialog(T*& instance) {
  // T is deduced from the declared type of the global, so an entry names only the variable. This
  // works for classes whose constructor can be called with a parent alone; windows that need more
  // arguments call Install directly.
  return Install<T>(instance, [] { return new T(nullptr); });
}
// The same helper for globals held in a LazyWindow, with T taken from the wrapper. Overload
// resolution picks between the two, so an entry in Makers reads the same whichever way its global
// is declared. Install then relies on the wrapper accepting assignment from a T* and from nullptr.
template <class T>
std::unique_ptr<BuiltWindow> Dialog(LazyWindow<T>& instance) {
  return Install<T>(instance, [] { return new T(nullptr); });
}

using Maker = std::function<std::unique_ptr<BuiltWindow>()>;

// One entry per built window: a window that lands gets its line here and its
// binding test runs instead of being skipped.
const std::map<std::string, Maker>& Makers() {
  // Filling the map creates no windows: each value is a callable that runs only when Build invokes
  // it. The keys are plain strings that have to match those in Translators exactly. The compiler
  // can't check this, and a misspelt key makes Buildable return false for that translator.
  static const std::map<std::string, Maker> makers = {
      {"TranslateMainMenu",
       [] {
         // Install isn't used here because MainForm is a ShellHost pointer whose earlier value has
         // to come back afterwards, whereas Install would leave null.
         auto built = std::make_unique<BuiltWindow>();
         // Read before the form is constructed, so the value put back at release is the one from
         // before the build, whatever construction or FormCreate does to MainForm.
         ShellHost* saved = MainForm;
         auto* form = new TMainForm;
         // The main form needs this second step after its constructor; the other entries are ready
         // once constructed.
         form->FormCreate(nullptr);
         built->window = form;
         built->release = [form, saved] {
           // The form goes first and MainForm is restored last, so nothing the destructor does to
           // the global can override the restored value. This is the reverse of the order in
           // Install.
           delete form;
           MainForm = saved;
         };
         return built;
       }},
      {"TranslateColor", [] { return Install<TFormColor>(FormColor, [] { return new TFormColor(nullptr); }); }},
      {"TranslatePalette",
       [] {
         // The palette constructor takes a string as well as the parent, so the Dialog helper
         // can't build it.
         return Install<TFormPalette>(FormPalette, [] { return new TFormPalette(nullptr, std::wstring()); });
       }},
      {"TranslateTool", [] { return Install<TFormToolbar>(FormToolbar, [] { return new TFormToolbar(nullptr); }); }},
      {"TranslateControl",
       [] { return Install<TFormControl>(FormControl, [] { return new TFormControl(nullptr); }); }},
      {"TranslateBrush", [] { return Install<TFormBrush>(FormBrush, [] { return new TFormBrush(nullptr); }); }},
      {"TranslateLayer", [] { return Install<TFormLayer>(FormLayer, [] { return new TFormLayer(nullptr); }); }},
      {"TranslateNavi", [] { return Install<TFormNavi>(FormNavi, [] { return new TFormNavi(nullptr); }); }},
      {"TranslateBrushControl",
       [] {
         // Static because the window is given the address of this list, not a copy, so the list
         // must still exist after the maker returns. It also lets the inner lambda use the list
         // without capturing it.
         static const std::vector<double> sizes = {1, 2, 3};
         return Install<TFormBrushControl>(FormBrushControl, [] { return new TFormBrushControl(nullptr, &sizes); });
       }},
      {"TranslateObject", [] { return Install<TFormObject>(FormObject, [] { return new TFormObject(nullptr); }); }},
      {"TranslateProject", [] { return Install<TFormProject>(FormProject, [] { return new TFormProject(nullptr); }); }},
      {"TranslateBgColor", [] { return Dialog(FormBgColor); }},
      {"TranslateDither", [] { return Dialog(FormDither); }},
      {"TranslateCanvasReso", [] { return Dialog(FormCanvasReso); }},
      {"TranslateCanvasSize", [] { return Dialog(FormCanvasSize); }},
      {"TranslateEnv", [] { return Dialog(FormEnv); }},
      {"TranslateGridSet", [] { return Dialog(FormGridSet); }},
      {"TranslateHomo", [] { return Dialog(FormHomo); }},
      {"TranslateKomaDiv", [] { return Dialog(FormKomaDiv); }},
      {"TranslateMove", [] { return Dialog(FormMove); }},
      {"TranslateRot", [] { return Dialog(FormRot); }},
      {"TranslateSelectBorder", [] { return Dialog(FormSelectBorder); }},
      {"TranslateSelectExtend", [] { return Dialog(FormSelectExtend); }},
      {"TranslateSelectMode", [] { return Dialog(FormSelectMode); }},
      {"TranslateTab", [] { return Dialog(FormTab); }},
      {"TranslateZoom", [] { return Dialog(FormZoom); }},
      {"TranslateObjectText", [] { return Dialog(FormObjectText); }},
      {"TranslateName", [] { return Dialog(FormName); }},
      {"TranslateProgress", [] { return Dialog(FormProgress); }},
      {"TranslateNew", [] { return Dialog(FormNew); }},
      {"TranslateNewProject", [] { return Dialog(FormNewProject); }},
      {"TranslatePageAdd", [] { return Dialog(FormPageAdd); }},
      {"TranslateProjectDelete", [] { return Dialog(FormProjectDelete); }},
      {"TranslateProjectInsert", [] { return Dialog(FormProjectInsert); }},
      {"TranslateProjectWeb", [] { return Dialog(FormProjectWeb); }},
      {"TranslateProjectExport", [] { return Dialog(FormProjectExport); }},
      {"TranslateNombreAdjust", [] { return Dialog(FormNombreAdjust); }},
      {"TranslateBrushDesign", [] { return BrushOwned([](TFormBrush* b) { return b->BrushDesign(); }); }},
      {"TranslateMoveItem", [] { return BrushOwned([](TFormBrush* b) { return b->MoveItemDialog(); }); }},
      {"TranslateTextureName", [] { return BrushOwned([](TFormBrush* b) { return b->TextureNameDialog(); }); }},
      {"TranslateBrushSizeList", [] { return BrushOwned([](TFormBrush* b) { return b->SizeListEditor(); }); }},
      {"TranslateTextureProperty", [] { return BrushOwned([](TFormBrush* b) { return b->TextureProperty(); }); }},
      {"TranslatePaletteProp",
       [] {
         // Builds the same palette window as the TranslatePalette entry, but hands out its
         // property dialog as the window. Releasing it deletes the palette and clears FormPalette.
         return Owned<TFormPalette, QWidget>(
             FormPalette, [] { return new TFormPalette(nullptr, std::wstring()); },
             [](TFormPalette* p) { return p->PropDialog(); });
       }},
      {"TranslateLayerProperty", [] { return Dialog(FormLayerProperty); }},
      {"TranslateLayerHalftone", [] { return Dialog(FormLayerHalftone); }},
      {"TranslateCustomLayer", [] { return Dialog(FormCustomLayer); }},
      {"TranslateObjectAdd", [] { return Dialog(FormObjectAdd); }},
      {"TranslateObjectAddPolygon", [] { return Dialog(FormObjectAddPolygon); }},
      {"TranslateObjectComic", [] { return Dialog(FormObjectComic); }},
      {"TranslateObject3D", [] { return Dialog(FormObject3D); }},
      {"TranslateObject3DProperty", [] { return Dialog(FormObject3DProperty); }},
      {"TranslateObjectImg", [] { return Dialog(FormObjectImg); }},
      {"TranslateObjectProperty", [] { return Dialog(FormObjectProperty); }},
      {"TranslateExport", [] { return Dialog(FormExport); }},
      {"TranslatePSDOption", [] { return Dialog(FormPSDOption); }},
      {"TranslateRasterizeOption", [] { return Dialog(FormRasterizeOption); }},
      {"TranslatePrintOut", [] { return Dialog(FormPrintOut); }},
      {"TranslateFilterGauss", [] { return Dialog(FormFilterGauss); }},
      {"TranslateFilterConcent", [] { return Dialog(FormFilterConcent); }},
      {"TranslateFilterRyusen", [] { return Dialog(FormFilterRyusen); }},
      {"TranslateFilterUni", [] { return Dialog(FormFilterUni); }},
      {"TranslateFilterARGB", [] { return Dialog(FormFilterARGB); }},
      {"TranslateFilterBalance", [] { return Dialog(FormFilterBalance); }},
      {"TranslateFilterChannel", [] { return Dialog(FormFilterChannel); }},
      {"TranslateFilterHSV", [] { return Dialog(FormFilterHSV); }},
      {"TranslateFilterLevel", [] { return Dialog(FormFilterLevel); }},
      {"TranslateFilterPoster", [] { return Dialog(FormFilterPoster); }},
      {"TranslateFilterTonecurve", [] { return Dialog(FormFilterTonecurve); }},
      {"TranslateFilterMotion", [] { return Dialog(FormFilterMotion); }},
      {"TranslateFilterRadial", [] { return Dialog(FormFilterRadial); }},
      {"TranslateFilterNoise", [] { return Dialog(FormFilterNoise); }},
      {"TranslateFilterMosaic", [] { return Dialog(FormFilterMosaic); }},
      {"TranslateShortcutInput",
       [] {
         // Here the capture dialog is the window under test, so it is installed in its global. In
         // the next entry it is only a helper for the settings dialog and FormShortcutInput is
         // left alone.
         return Install<TFormShortcutInput>(FormShortcutInput,
                                            [] { return new TFormShortcutInput(TestShortcuts(), nullptr); });
       }},
      {"TranslateShortcut",
       [] {
         // The capture dialog lives as long as the settings dialog.
         auto* input = new TFormShortcutInput(TestShortcuts());
         // The settings dialog receives the capture dialog by reference, so the capture dialog has
         // to be made first and stay alive longer.
         auto built = Install<TFormShortcut>(
             FormShortcut, [input] { return new TFormShortcut(TestShortcuts(), *input, nullptr); });
         // This replaces the release set by Install instead of adding to it, so it has to repeat
         // the clearing and the delete before freeing the extra dialog. The form is read back from
         // built->window because the pointer inside Install is out of reach here.
         built->release = [form = static_cast<TFormShortcut*>(built->window), input] {
           FormShortcut = nullptr;
           // The settings dialog is deleted before the capture dialog because it was given a
           // reference to it; the other order would leave that reference dangling during its
           // destructor.
           delete form;
           delete input;
         };
         return built;
       }},
  };
  return makers;
}

}  // namespace

// Pairs each translator function with its own name, which is the key that Buildable,
// NotYetInWindow and Build take. A new translator needs a line here and one in Makers; with only
// this one, Buildable returns false and Build returns null.
const std::map<std::string, Translator>& Translators() {
  static const std::map<std::string, Translator> translators = {
      {"TranslateMainMenu", TranslateMainMenu},
      {"TranslateColor", TranslateColor},
      {"TranslatePalette", TranslatePalette},
      {"TranslateTool", TranslateTool},
      {"TranslateNavi", TranslateNavi},
      {"TranslateControl", TranslateControl},
      {"TranslateBrush", TranslateBrush},
      {"TranslateBrushControl", TranslateBrushControl},
      {"TranslateLayer", TranslateLayer},
      {"TranslateObject", TranslateObject},
      {"TranslateProject", TranslateProject},
      {"TranslateBgColor", TranslateBgColor},
      {"TranslateBrushDesign", TranslateBrushDesign},
      {"TranslateBrushSizeList", TranslateBrushSizeList},
      {"TranslateCustomLayer", TranslateCustomLayer},
      {"TranslateCanvasReso", TranslateCanvasReso},
      {"TranslateCanvasSize", TranslateCanvasSize},
      {"TranslateDither", TranslateDither},
      {"TranslateEnv", TranslateEnv},
      {"TranslateExport", TranslateExport},
      {"TranslateGridSet", TranslateGridSet},
      {"TranslateHomo", TranslateHomo},
      {"TranslateKomaDiv", TranslateKomaDiv},
      {"TranslateLayerHalftone", TranslateLayerHalftone},
      {"TranslateLayerProperty", TranslateLayerProperty},
      {"TranslateMove", TranslateMove},
      {"TranslateMoveItem", TranslateMoveItem},
      {"TranslateName", TranslateName},
      {"TranslateNew", TranslateNew},
      {"TranslateNewProject", TranslateNewProject},
      {"TranslateObject3D", TranslateObject3D},
      {"TranslateObject3DProperty", TranslateObject3DProperty},
      {"TranslateObjectAdd", TranslateObjectAdd},
      {"TranslateObjectAddPolygon", TranslateObjectAddPolygon},
      {"TranslateObjectComic", TranslateObjectComic},
      {"TranslateObjectImg", TranslateObjectImg},
      {"TranslateObjectProperty", TranslateObjectProperty},
      {"TranslateObjectText", TranslateObjectText},
      {"TranslatePageAdd", TranslatePageAdd},
      {"TranslatePaletteProp", TranslatePaletteProp},
      {"TranslatePrintOut", TranslatePrintOut},
      {"TranslateProgress", TranslateProgress},
      {"TranslateProjectDelete", TranslateProjectDelete},
      {"TranslateProjectExport", TranslateProjectExport},
      {"TranslateNombreAdjust", TranslateNombreAdjust},
      {"TranslateProjectInsert", TranslateProjectInsert},
      {"TranslateProjectWeb", TranslateProjectWeb},
      {"TranslatePSDOption", TranslatePSDOption},
      {"TranslateRasterizeOption", TranslateRasterizeOption},
      {"TranslateRot", TranslateRot},
      {"TranslateSelectBorder", TranslateSelectBorder},
      {"TranslateSelectExtend", TranslateSelectExtend},
      {"TranslateSelectMode", TranslateSelectMode},
      {"TranslateShortcut", TranslateShortcut},
      {"TranslateShortcutInput", TranslateShortcutInput},
      {"TranslateTab", TranslateTab},
      {"TranslateTextureName", TranslateTextureName},
      {"TranslateTextureProperty", TranslateTextureProperty},
      {"TranslateZoom", TranslateZoom},
      {"TranslateFilterARGB", TranslateFilterARGB},
      {"TranslateFilterBalance", TranslateFilterBalance},
      {"TranslateFilterChannel", TranslateFilterChannel},
      {"TranslateFilterConcent", TranslateFilterConcent},
      {"TranslateFilterGauss", TranslateFilterGauss},
      {"TranslateFilterHSV", TranslateFilterHSV},
      {"TranslateFilterLevel", TranslateFilterLevel},
      {"TranslateFilterMosaic", TranslateFilterMosaic},
      {"TranslateFilterMotion", TranslateFilterMotion},
      {"TranslateFilterNoise", TranslateFilterNoise},
      {"TranslateFilterPoster", TranslateFilterPoster},
      {"TranslateFilterRadial", TranslateFilterRadial},
      {"TranslateFilterRyusen", TranslateFilterRyusen},
      {"TranslateFilterTonecurve", TranslateFilterTonecurve},
      {"TranslateFilterUni", TranslateFilterUni},
  };
  return translators;
}

// Only looks the name up, so asking is cheap and constructs no window. An unknown name gives
// false.
bool Buildable(const std::string& translator) { return Makers().count(translator) != 0; }

// The result is a reference to static data, so callers may keep it. For example,
// TranslateObjectAdd gives the set holding TabSheet, while TranslateColor, which has no entry,
// gives an empty set.
const std::set<std::string>& NotYetInWindow(const std::string& translator) {
  static const std::map<std::string, std::set<std::string>> gaps = {
      // These dialogs take their titles from the commands that open them.
      {"TranslateZoom", {"FormZoom"}},
      {"TranslateObjectText", {"FormObjectText"}},
      // The add-object dialog names its page after the shape being added.
      {"TranslateObjectAdd", {"TabSheet"}},
      // The brush window names itself after its page from its message
      // table.
      {"TranslateBrush", {"FormBrush"}},
  };
  // Static because it is returned by reference; an ordinary local would be gone by the time the
  // caller read it.
  static const std::set<std::string> none;
  auto found = gaps.find(translator);
  // Both branches are lvalues of the same const type, so the conditional yields the stored set
  // itself and not a temporary copy.
  return found == gaps.end() ? none : found->second;
}

// Each call makes a new window and passes its ownership to the caller. A name without a maker
// gives null, so check Buildable or the result before using it.
std::unique_ptr<BuiltWindow> Build(const std::string& translator) {
  auto found = Makers().find(translator);
  return found == Makers().end() ? nullptr : found->second();
}

// The variable must be set before Installed is created, so that anything which looks up the
// configuration directory from then on finds the one under home_ and not the user's own. Qt's
// standard paths follow XDG_CONFIG_HOME on Linux.
Environment::Environment() {
  qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
  installed_ = std::make_unique<window_test::Installed>(shell, services);
}

Environment::~Environment() {
  // Reset by hand because members are otherwise destroyed after the destructor body, which would
  // tear down the installed services once the variable was already gone. This way their teardown
  // still sees the test directory.
  installed_.reset();
  // The variable is removed, not put back to an earlier value. Environments should therefore not
  // overlap, since destroying one takes the setting away from the other.
  qunsetenv("XDG_CONFIG_HOME");
}

}  // namespace caption_test
