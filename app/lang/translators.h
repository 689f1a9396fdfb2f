#pragma once
// The translators: one free function per window that sets its texts in the
// interface language from its caption table. Each reaches its window through
// the window's global instance and does nothing while that is null.
//
// Tool windows call theirs once, from their first-showing hook, in every
// language (only the navigator's changes anything in Japanese). The main
// window calls ZarnipMenuTranslate once, at its first activation, when the
// language is not Japanese: the main menu and every dialog, shown or not.

void ZarnipMenuTranslate();
void TranslateMainMenu();

// Tool windows.
void TranslateColor();
void TranslatePalette();
void TranslateTool();
void TranslateNavi();
void TranslateControl();
void TranslateBrush();
void TranslateBrushControl();
void TranslateLayer();
void TranslateObject();
void TranslateProject();

// Dialogs, in the order ZarnipMenuTranslate runs them.
void TranslateBgColor();
void TranslateBrushDesign();
void TranslateBrushSizeList();
void TranslateCustomLayer();
void TranslateCanvasReso();
void TranslateCanvasSize();
void TranslateDither();
void TranslateEnv();
void TranslateExport();
void TranslateGridSet();
void TranslateHomo();
void TranslateKomaDiv();
void TranslateLayerHalftone();
void TranslateLayerProperty();
void TranslateMove();
void TranslateMoveItem();
void TranslateName();
void TranslateNew();
void TranslateNewProject();
void TranslateObject3D();
void TranslateObject3DProperty();
void TranslateObjectAdd();
void TranslateObjectAddPolygon();
void TranslateObjectComic();
void TranslateObjectImg();
void TranslateObjectProperty();
void TranslateObjectText();
void TranslatePageAdd();
void TranslatePaletteProp();
void TranslatePrintOut();
void TranslateProgress();
void TranslateProjectDelete();
void TranslateProjectExport();
void TranslateProjectInsert();
void TranslateProjectWeb();
// One page's number shift (opened from the project window's page menu).
void TranslateNombreAdjust();
void TranslatePSDOption();
void TranslateRasterizeOption();
void TranslateRot();
void TranslateSelectBorder();
void TranslateSelectExtend();
void TranslateSelectMode();
void TranslateShortcut();
void TranslateShortcutInput();
void TranslateTab();
void TranslateTextureName();
void TranslateTextureProperty();
void TranslateZoom();
void TranslateFilterARGB();
void TranslateFilterBalance();
void TranslateFilterChannel();
void TranslateFilterConcent();
void TranslateFilterGauss();
void TranslateFilterHSV();
void TranslateFilterLevel();
void TranslateFilterMosaic();
void TranslateFilterMotion();
void TranslateFilterNoise();
void TranslateFilterPoster();
void TranslateFilterRadial();
void TranslateFilterRyusen();
void TranslateFilterTonecurve();
void TranslateFilterUni();
