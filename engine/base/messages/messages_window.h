#pragma once
// The windows' message tables: one function per window, named after it, that
// returns the text of a message number in the interface language
// neet::SLocale() (0 Japanese, 1 English, 2 Simplified Chinese).
//
// Every function returns a new wide string, and the empty string for a number
// without a text and for a language value other than 0-2: no table falls back
// to another language. The only exceptions are Object3DStr 12-17, the names of
// new scene objects, which are English whatever the language value.
//
// Texts are returned unchanged, parameter markers included, except that
// ProjectDeleteStr fills in "%0" and "%1" itself (neet::SReplace). A window
// whose texts carry markers (LayerStr) fills them in when it shows them.
//
// The language is set once at start-up, before any window is built, and a
// change takes effect at the next start; a text looked up once stays right.
#include <string>

// Application shell.
std::wstring MainStr(int id);   // main window
std::wstring ChildStr(int id);  // document window

// Tool windows, filter dialogs and small dialogs.
std::wstring ControlStr(int id);          // tool options
std::wstring ToolbarStr(int id);          // tool names
std::wstring PaletteStr(int id);          // palette caption
std::wstring AlignStr(int id);            // snap bar caption
std::wstring EnvStr(int id);              // environment settings
std::wstring FilterBalanceStr(int id);    // colour-balance filter
std::wstring FilterLevelStr(int id);      // levels filter
std::wstring FilterMosaicStr(int id);     // mosaic filter
std::wstring DitherStr(int id);           // binarisation
std::wstring PrintOutStr(int id);         // print options
std::wstring RasterizeOptionStr(int id);  // rasterise options
std::wstring PSDOptionStr(int id);        // PSD save options
std::wstring SelectBorderStr(int id);     // selection border
std::wstring TextureNameStr(int id);      // pattern rename

// Brush and layer windows.
std::wstring LayerStr(int id);            // layer window; ids 0, 1, 3-6, 8 hold "%0"
std::wstring LayerHalftoneStr(int id);    // layer halftone
std::wstring LayerPropertyStr(int id);    // layer properties
std::wstring BrushStr(int id);            // brush palette
std::wstring BrushControlStr(int id);     // brush control
std::wstring BrushDesignStr(int id);      // brush design

// Vector object and 3D windows.
std::wstring ObjectStr(int id);       // object window
std::wstring Object3DStr(int id);     // 3D scene editor
std::wstring ObjectComicStr(int id);  // comic-frame properties
std::wstring ObjectTextStr(int id);   // text-object editor

// Multi-page projects and new documents.
std::wstring ProjectStr(int id);        // project window
std::wstring NewStr(int id);            // new canvas
std::wstring NewProjectStr(int id);     // new project
std::wstring ProjectDeleteStr(int id);  // delete pages; "%0" "%1" filled in
std::wstring ProjectExportStr(int id);  // page-number settings
std::wstring ProjectWebStr(int id);     // export pages as images

// Keyboard shortcuts.
std::wstring ShortcutStr(int id);       // shortcut dialog
std::wstring ShortcutInputStr(int id);  // key capture
std::wstring ShortcutMenuStr(int id);   // command category names
