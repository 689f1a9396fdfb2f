/*
 * Holds the storage of the window pointers and has no logic of its own. They are set to null
 * before the constructor of a global object can run, so early code reads null and not garbage. The
 * pointers are plain, so nothing here deletes a window.
 */
#include "app/registry/window_registry.h"

TFormProgress* FormProgress = nullptr;
TFormNavi* FormNavi = nullptr;
TFormLayer* FormLayer = nullptr;
TFormObject* FormObject = nullptr;
TFormColor* FormColor = nullptr;
TFormPalette* FormPalette = nullptr;
TFormToolbar* FormToolbar = nullptr;
TFormAlign* FormAlign = nullptr;
TFormDither* FormDither = nullptr;
TFormControl* FormControl = nullptr;
TFormBrush* FormBrush = nullptr;
TFormBrushControl* FormBrushControl = nullptr;
TFormProject* FormProject = nullptr;
TFormUndo* FormUndo = nullptr;
TFormDebugLog* FormDebugLog = nullptr;
TFormDevBench* FormDevBench = nullptr;
TFormDevTest* FormDevTest = nullptr;
TFormNew* FormNew = nullptr;
TFormNewProject* FormNewProject = nullptr;
TFormPageAdd* FormPageAdd = nullptr;
TFormProjectDelete* FormProjectDelete = nullptr;
TFormProjectInsert* FormProjectInsert = nullptr;
TFormObjectText* FormObjectText = nullptr;
TFormBgColor* FormBgColor = nullptr;
