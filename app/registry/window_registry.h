#pragma once
// The window registry: the one global instance of each window, through
// which the windows reach each other. The main window creates them at start
// in a fixed order; each pointer stays null until its window exists (and
// while its window is not built at all), and every caller skips a null one.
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
extern TFormDevBench* FormDevBench;
extern TFormDevTest* FormDevTest;

// The new-document and project dialogs.
extern TFormNew* FormNew;
extern TFormNewProject* FormNewProject;
extern TFormPageAdd* FormPageAdd;
extern TFormProjectDelete* FormProjectDelete;
extern TFormProjectInsert* FormProjectInsert;
class TFormProjectWeb;
extern TFormProjectWeb* FormProjectWeb;

// The object dialogs.
extern TFormObjectText* FormObjectText;
class TFormObjectAdd;
class TFormObjectAddPolygon;
class TFormObjectComic;
class TFormObjectImg;
class TFormObjectProperty;
extern TFormObjectAdd* FormObjectAdd;
extern TFormObjectAddPolygon* FormObjectAddPolygon;
extern TFormObjectComic* FormObjectComic;
extern TFormObjectImg* FormObjectImg;
extern TFormObjectProperty* FormObjectProperty;
extern TFormBgColor* FormBgColor;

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
extern TFormKomaDiv* FormKomaDiv;
extern TFormRot* FormRot;
extern TFormGridSet* FormGridSet;
extern TFormHomo* FormHomo;
extern TFormMove* FormMove;
extern TFormName* FormName;
extern TFormTab* FormTab;
extern TFormZoom* FormZoom;
extern TFormSelectExtend* FormSelectExtend;
extern TFormSelectBorder* FormSelectBorder;
extern TFormSelectMode* FormSelectMode;

// The export dialogs.
class TFormExport;
class TFormPSDOption;
class TFormRasterizeOption;
extern TFormExport* FormExport;
extern TFormPSDOption* FormPSDOption;
extern TFormRasterizeOption* FormRasterizeOption;
// The print options, before printing a document or project pages.
class TFormPrintOut;
extern TFormPrintOut* FormPrintOut;
// The shortcut dialogs.
class TFormShortcut;
class TFormShortcutInput;
extern TFormShortcut* FormShortcut;
extern TFormShortcutInput* FormShortcutInput;
// The layer dialogs.
class TFormLayerProperty;
class TFormLayerHalftone;
class TFormCustomLayer;
extern TFormLayerProperty* FormLayerProperty;
extern TFormLayerHalftone* FormLayerHalftone;
extern TFormCustomLayer* FormCustomLayer;
// The filter dialogs.
class TFormFilterGauss;
class TFormFilterConcent;
class TFormFilterRyusen;
class TFormFilterUni;
extern TFormFilterGauss* FormFilterGauss;
extern TFormFilterConcent* FormFilterConcent;
extern TFormFilterRyusen* FormFilterRyusen;
extern TFormFilterUni* FormFilterUni;
class TFormFilterBalance;
extern TFormFilterBalance* FormFilterBalance;
class TFormFilterChannel;
extern TFormFilterChannel* FormFilterChannel;
class TFormFilterHSV;
extern TFormFilterHSV* FormFilterHSV;
class TFormFilterLevel;
extern TFormFilterLevel* FormFilterLevel;
class TFormFilterTonecurve;
extern TFormFilterTonecurve* FormFilterTonecurve;
class TFormFilterPoster;
extern TFormFilterPoster* FormFilterPoster;
// The environment dialog and the about boxes.
class TFormEnv;
extern TFormEnv* FormEnv;
class TAboutBox;
extern TAboutBox* AboutBox;
class TAboutBox2;
extern TAboutBox2* AboutBox2;
class TFormFilterARGB;
extern TFormFilterARGB* FormFilterARGB;
class TFormFilterMotion;
class TFormFilterRadial;
class TFormFilterNoise;
class TFormFilterMosaic;
extern TFormFilterMotion* FormFilterMotion;
extern TFormFilterRadial* FormFilterRadial;
extern TFormFilterNoise* FormFilterNoise;
extern TFormFilterMosaic* FormFilterMosaic;
// The 3D scene editor and its object property dialog.
class TFormObject3D;
class TFormObject3DProperty;
extern TFormObject3D* FormObject3D;
extern TFormObject3DProperty* FormObject3DProperty;

// The object window's caption translator. The caption library reaches the
// windows' dialogs through the brush window's library, which links the
// object windows, so those cannot link it back: the program installs the
// translator here and the object window calls it at its first showing.
extern void (*ObjectWindowTranslator)();
// The image-size and canvas-size dialogs.
class TFormCanvasReso;
class TFormCanvasSize;
extern TFormCanvasReso* FormCanvasReso;
extern TFormCanvasSize* FormCanvasSize;
// The project's page-number style and a page's number shift.
class TFormProjectExport;
class TFormNombreAdjust;
extern TFormProjectExport* FormProjectExport;
extern TFormNombreAdjust* FormNombreAdjust;
