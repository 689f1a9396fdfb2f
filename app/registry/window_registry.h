#pragma once
// The window registry: the one global instance of each window, through
// which the windows reach each other. The main window creates them at start
// in a fixed order; each pointer stays null until its window exists (and
// while its window is not built at all), and every caller skips a null one.
// The dialogs are made on first use instead (lazy_window.h).
#include "app/registry/lazy_window.h"

class TFormAlign;
class TFormBrush;
class TFormBrushControl;
class TFormColor;
class TFormControl;
class TFormDither;
class TFormLayer;
class TFormNavi;
class TFormObject;
class TFormPalette;
class TFormProgress;
class TFormProject;
class TFormToolbar;
class TFormUndo;
class TFormNew;
class TFormNewProject;
class TFormPageAdd;
class TFormProjectDelete;
class TFormProjectInsert;
class TFormObjectText;
class TFormBgColor;

extern TFormProgress* FormProgress;
extern TFormNavi* FormNavi;
extern TFormLayer* FormLayer;
extern TFormObject* FormObject;
extern TFormColor* FormColor;
extern TFormPalette* FormPalette;
extern TFormToolbar* FormToolbar;
extern TFormAlign* FormAlign;
extern TFormControl* FormControl;
extern TFormDither* FormDither;
extern TFormBrush* FormBrush;
extern TFormBrushControl* FormBrushControl;
extern TFormProject* FormProject;
extern TFormUndo* FormUndo;

// The developer windows.
class TFormDebugLog;
class TFormDevBench;
class TFormDevTest;
extern TFormDebugLog* FormDebugLog;
extern LazyWindow<TFormDevBench> FormDevBench;
extern LazyWindow<TFormDevTest> FormDevTest;

// The new-document and project dialogs.
extern LazyWindow<TFormNew> FormNew;
extern LazyWindow<TFormNewProject> FormNewProject;
extern LazyWindow<TFormPageAdd> FormPageAdd;
extern LazyWindow<TFormProjectDelete> FormProjectDelete;
extern LazyWindow<TFormProjectInsert> FormProjectInsert;
class TFormProjectWeb;
extern LazyWindow<TFormProjectWeb> FormProjectWeb;

// The object dialogs.
extern LazyWindow<TFormObjectText> FormObjectText;
class TFormObjectAdd;
class TFormObjectAddPolygon;
class TFormObjectComic;
class TFormObjectImg;
class TFormObjectProperty;
extern LazyWindow<TFormObjectAdd> FormObjectAdd;
extern LazyWindow<TFormObjectAddPolygon> FormObjectAddPolygon;
extern LazyWindow<TFormObjectComic> FormObjectComic;
extern LazyWindow<TFormObjectImg> FormObjectImg;
extern LazyWindow<TFormObjectProperty> FormObjectProperty;
extern LazyWindow<TFormBgColor> FormBgColor;

// The value dialogs.
class TFormKomaDiv;
class TFormRot;
class TFormGridSet;
class TFormHomo;
class TFormMove;
class TFormName;
class TFormTab;
class TFormZoom;
class TFormSelectExtend;
class TFormSelectBorder;
class TFormSelectMode;
extern LazyWindow<TFormKomaDiv> FormKomaDiv;
extern LazyWindow<TFormRot> FormRot;
extern LazyWindow<TFormGridSet> FormGridSet;
extern LazyWindow<TFormHomo> FormHomo;
extern LazyWindow<TFormMove> FormMove;
extern LazyWindow<TFormName> FormName;
extern LazyWindow<TFormTab> FormTab;
extern LazyWindow<TFormZoom> FormZoom;
extern LazyWindow<TFormSelectExtend> FormSelectExtend;
extern LazyWindow<TFormSelectBorder> FormSelectBorder;
extern LazyWindow<TFormSelectMode> FormSelectMode;

// The export dialogs.
class TFormExport;
class TFormPSDOption;
class TFormRasterizeOption;
extern LazyWindow<TFormExport> FormExport;
extern LazyWindow<TFormPSDOption> FormPSDOption;
extern LazyWindow<TFormRasterizeOption> FormRasterizeOption;
// The print options, before printing a document or project pages.
class TFormPrintOut;
extern LazyWindow<TFormPrintOut> FormPrintOut;
// The shortcut dialogs.
class TFormShortcut;
class TFormShortcutInput;
extern TFormShortcut* FormShortcut;
extern TFormShortcutInput* FormShortcutInput;
// The layer dialogs.
class TFormLayerProperty;
class TFormLayerHalftone;
class TFormCustomLayer;
extern LazyWindow<TFormLayerProperty> FormLayerProperty;
extern LazyWindow<TFormLayerHalftone> FormLayerHalftone;
extern LazyWindow<TFormCustomLayer> FormCustomLayer;
// The filter dialogs.
class TFormFilterGauss;
class TFormFilterConcent;
class TFormFilterRyusen;
class TFormFilterUni;
extern LazyWindow<TFormFilterGauss> FormFilterGauss;
extern LazyWindow<TFormFilterConcent> FormFilterConcent;
extern LazyWindow<TFormFilterRyusen> FormFilterRyusen;
extern LazyWindow<TFormFilterUni> FormFilterUni;
class TFormFilterBalance;
extern LazyWindow<TFormFilterBalance> FormFilterBalance;
class TFormFilterChannel;
extern LazyWindow<TFormFilterChannel> FormFilterChannel;
class TFormFilterHSV;
extern LazyWindow<TFormFilterHSV> FormFilterHSV;
class TFormFilterLevel;
extern LazyWindow<TFormFilterLevel> FormFilterLevel;
class TFormFilterTonecurve;
extern LazyWindow<TFormFilterTonecurve> FormFilterTonecurve;
class TFormFilterPoster;
extern LazyWindow<TFormFilterPoster> FormFilterPoster;
// The environment dialog and the about boxes.
class TFormEnv;
extern LazyWindow<TFormEnv> FormEnv;
class TAboutBox;
extern LazyWindow<TAboutBox> AboutBox;
class TAboutBox2;
extern LazyWindow<TAboutBox2> AboutBox2;
class TFormFilterARGB;
extern LazyWindow<TFormFilterARGB> FormFilterARGB;
class TFormFilterMotion;
class TFormFilterRadial;
class TFormFilterNoise;
class TFormFilterMosaic;
extern LazyWindow<TFormFilterMotion> FormFilterMotion;
extern LazyWindow<TFormFilterRadial> FormFilterRadial;
extern LazyWindow<TFormFilterNoise> FormFilterNoise;
extern LazyWindow<TFormFilterMosaic> FormFilterMosaic;
// The 3D scene editor and its object property dialog.
class TFormObject3D;
class TFormObject3DProperty;
extern LazyWindow<TFormObject3D> FormObject3D;
extern LazyWindow<TFormObject3DProperty> FormObject3DProperty;

// The object window's caption translator. The caption library reaches the
// windows' dialogs through the brush window's library, which links the
// object windows, so those cannot link it back: the program installs the
// translator here and the object window calls it at its first showing.
extern void (*ObjectWindowTranslator)();
// The image-size and canvas-size dialogs.
class TFormCanvasReso;
class TFormCanvasSize;
extern LazyWindow<TFormCanvasReso> FormCanvasReso;
extern LazyWindow<TFormCanvasSize> FormCanvasSize;
// The project's page-number style and a page's number shift.
class TFormProjectExport;
class TFormNombreAdjust;
extern LazyWindow<TFormProjectExport> FormProjectExport;
extern LazyWindow<TFormNombreAdjust> FormNombreAdjust;
