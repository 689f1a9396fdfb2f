#pragma once
// ShellHost: what the windows ask of the main window. The main window
// implements it and installs itself as MainForm; every window reaches it
// through that one global instance, so windows depend on this interface
// and not on the shell that creates them.
#include <string>
#include <vector>

class CMainConfig;
class DocumentWindow;
namespace neet {
class CFontList;
class CMangaControl;
class CMangaLayer;
class CMangaSystem;
class CMangaUndo;
class CMangaView;
}  // namespace neet

class ShellHost {
 public:
  virtual ~ShellHost() = default;

  // The active document window: the frame's current child, also while a
  // tool window has the focus; null when no document is open.
  virtual DocumentWindow* AC() const = 0;
  // The same, but only once its view settings are applied.
  virtual DocumentWindow* ACI() const = 0;
  // The update broadcast: refreshes what the flag bits name (form_update.h).
  virtual void FormUpdate(int flags) = 0;
  // After wholesale changes of a document's size or layers.
  virtual void RefreshAll() = 0;

  // Text n of the main window's message table in the current language.
  virtual std::wstring Str(int n) const = 0;

  virtual neet::CMangaSystem& System() = 0;
  virtual neet::CMangaControl& Control() = 0;
  virtual CMainConfig& Config() = 0;

  // Settles a pending free transform of the active document (the user may
  // be asked); false when the user cancelled, so the caller drops the
  // press that asked. True when nothing was pending.
  virtual bool EndTransforming() { return true; }

  // The open document windows in the frame's order; empty without any.
  virtual std::vector<DocumentWindow*> Documents() const { return {}; }
  // The installed-font list the readers of text objects take; null when
  // there is none.
  virtual neet::CFontList* Fonts() { return nullptr; }
  // One undo (kind 0) or redo (1) step of the active document, as the
  // Edit menu runs it (nothing while it is not possible).
  virtual void UndoRedo(int kind) { (void)kind; }
  // The view commands of the View menu: 0 mirror, 2 reset rotation and
  // mirror, 3 and 4 turn back and forward.
  virtual void SetView(int kind) { (void)kind; }
};

// The main window; null before it exists and after it is gone.
extern ShellHost* MainForm;

// The active document window (MainForm's AC()); null before the main window
// exists, after it is gone, and without a document.
DocumentWindow* ActDocument();
// The active document window's view, undo history and active layer; null
// without a document window (and the layer also when the document's active
// index lies outside its layer table).
neet::CMangaView* ActView();
neet::CMangaUndo* ActUndo();
neet::CMangaLayer* ActLayer();
// True while the active document window draws a brush stroke.
bool ActStrokeRunning();
