#pragma once
// TFormLayer: the layer window. The top panel edits the active layer's
// blend mode, opacity, alpha protection, clipping and lock; below it the
// layer list (CMangaViewLayer on a panel host) shows the active document's
// layers and takes the mouse (layer_form_list.cpp); the bar at the bottom
// adds and removes layers and the status line shows the undo memory.
//
// The window owns no document: every handler asks the main window for the
// active document window and does nothing without one. Undoable property
// changes record the layer's property record as it was before the change.
//
// Settings section "LayerWindow": Left, Top, Width, Height (outer frame),
// Visible, DetailView, and the ten keys of every named custom-layer slot.
#include "engine/document/manga_layer_prop.h"
#include "engine/image/image32.h"
#include "engine/panels/layer_list_view.h"
#include "engine/panels/track_bar.h"

#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/brushlayer/custom_layer_preset.h"
#include "platform/qt/form_input.h"
#include "platform/qt/mouse_order.h"
#include "platform/qt/tool_window.h"

class CHookMessage;
class DocumentWindow;
class QAction;
class QCheckBox;
class QDragEnterEvent;
class QDropEvent;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolButton;

namespace neet {
class CConfigFile;
class CFontList;
class CMangaLayer;
class CMangaUndo;
}  // namespace neet
namespace platform {
class ImageDisplayWidget;
class PanelWidget;
}  // namespace platform

class TFormLayer : public platform::ToolWindow {
  Q_OBJECT
 public:
  static constexpr int kCustomSlots = kCustomLayerSlots;
  // The widest a preset's name is shown in a menu, in logical pixels.
  static constexpr int kPresetNameRoom = 280;
  // Design client size and the default outer size.
  static constexpr int kClientWidth = 234;
  static constexpr int kClientHeight = 365;
  static constexpr int kDefaultWidth = 230;
  static constexpr int kDefaultHeight = 280;
  // The least outer height the default place shortens to: menu, top panel,
  // a few rows of the list and the bottom tool bar.
  static constexpr int kMinDefaultHeight = 200;
  static constexpr int kPanelHeight = 73;
  // A preview starts this long after the last press in the list.
  static constexpr uint32_t kPreviewDelay = 400;

  explicit TFormLayer(QWidget* mainWindow);
  ~TFormLayer() override;

  // Reads the settings (or takes the default place) and the custom slots,
  // loads the icons and lays the window out.
  void FormCreate(const neet::CConfigFile& store);
  void SaveConfig(neet::CConfigFile& store) const;
  void InitWindowPos();

  void FormResize();
  void UpdateView();
  void UpdateControl();
  void UpdateStatus();

  // Blend box: a folder offers "Through" first; the others start at
  // "Normal". Index2LayerMode maps back (anything out of range: normal).
  static void SetBlendCombo(QComboBox* box, const neet::CMangaLayer* layer);
  static int LayerMode2Index(const neet::CMangaLayer* layer);
  static int Index2LayerMode(int index, bool folder);
  // Opacity 0..255 as "N%", N = trunc(a / 255 · 100).
  static QString Per(int alpha);
  // The status line for undo and total sizes in bytes.
  static QString StatusText(uint64_t undoBytes, uint64_t totalBytes);

  // Flag commands. A false argument toggles the box first (the main
  // window's actions), true takes the box as it stands.
  void OnProtectAlpha(bool fromBox);
  void OnLock(bool fromBox);
  // Toggles clipping of the active layer when its check box would allow it.
  void OnClipping(bool unused);
  // Mask cycles; only for a layer that may be masked and is not clipped.
  void OnMask();
  void OnMaskInv();

  // ---- The list (layer_form_list.cpp); positions are list pixels ----
  void FormMouseDown(int x, int y, neet::TButtonType button);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y, neet::TButtonType button);
  void FormDblClick();
  void CheckCursorInside();
  bool CursorIsInsideView() const;
  void UpdateCursor();
  void ClearLayerPreview();
  bool LayerPreviewShowing() const { return previewIndex_ != -1; }
  int PreviewIndex() const { return previewIndex_; }
  void AutoScroll();
  // Sets the list's scroll bar to a document's remembered position and
  // redraws, when the bar is elsewhere.
  void RestoreListScroll(int position);
  void ShowActiveTop();
  // The cursor number for the keys held and the layer under the pointer
  // (0 default, −18 the "no" cursor, else a screen cursor number).
  // layerUnder is null when no row is under the pointer.
  static int CursorFor(bool ctrl, bool shift, bool alt, bool pastIndent, const neet::CMangaEngine* engine,
                       int layerUnder);
  int CursorNumber() const { return cursorNumber_; }

  // The property dialog for a layer index, installed once it exists.
  std::function<void(int index)> PopupProp;
  // A press checks whether the system still holds a button after
  // EndTransforming (a question there swallows the release); events made
  // up without the system's button state turn this off.
  bool ReleaseLostCheck = true;
  // The clock of the preview delay (milliseconds); tests set their own.
  std::function<uint32_t()> Tick;

  const std::array<TCustomLayerPreset, kCustomSlots>& CustomLayers() const { return custom_; }
  std::array<TCustomLayerPreset, kCustomSlots>& CustomLayers() { return custom_; }
  neet::CMangaViewLayer& ListView() { return list_; }
  platform::PanelWidget* ListHost() const { return listHost_; }
  QComboBox* ComboBoxMode() const { return comboBoxMode_; }
  platform::ImageDisplayWidget* PaintBoxAlpha() const { return paintBoxAlpha_; }
  QLabel* LabelAlphaValue() const { return labelAlphaValue_; }
  QCheckBox* CheckBoxProtect() const { return checkBoxProtect_; }
  QCheckBox* CheckBoxClipping() const { return checkBoxClipping_; }
  QCheckBox* CheckBoxLock() const { return checkBoxLock_; }
  QToolButton* SpeedButton(int i) const { return speedButtons_[size_t(i)]; }
  QToolButton* SpeedButtonRemove() const { return speedButtons_[6]; }
  QStatusBar* StatusBar() const { return statusBar_; }
  QMenu* PopupMenu() const { return popupMenu_; }
  QAction* PopupFore2Layer() const { return popupFore2Layer_; }
  QAction* PopupLayer2Fore() const { return popupLayer2Fore_; }
  QAction* EtcDetailViewItem() const { return etcDetailViewItem_; }
  QMenuBar* MainMenu() const { return mainMenu_; }
  const neet::CMultiTrackBar& AlphaBar() const { return alphaBar_; }

  // ---- Adding, removing and opening layers (layer_form_add.cpp) ----
  // Every structure change does nothing without a document or while a free
  // transform of the floating selection is pending.
  void AddLayer1();
  void AddLayer8();
  void AddLayer32();
  void AddLayerVector();
  void AddLayerFolder();
  // Removes the active layer; ask: after the question with its name.
  void RemoveLayer(bool ask);
  void OnDelete() { RemoveLayer(false); }
  void OnDuplicate();
  // The property dialog of the active layer.
  void OnProp();
  // A packed document (".zrp", by the file name's extension in any case)
  // imported as layers, any other file added as an image layer.
  void AddLayerFile(const std::wstring& path);
  void LayerAddFileItemClick();
  // Enables, checks and captions the Layer menu's items.
  void LayerItemClick();
  // The add, property and layer-colour items run the main window's actions,
  // so that they show the keys the user bound to those actions.
  void LinkMainActions();
  // The property dialog for the layer at index, made active first; the
  // default PopupProp.
  void PopupLayerProp(int index);
  // The halftone dialog for the layer at index, made active first.
  void PopupHalftone(int index);
  // A layer from preset slot 0..7.
  void AddCustomLayer(int slot);
  // Stores the active layer into a preset through the preset dialog.
  void LayerAddCustomCurrentItemClick();
  // Drops the preset pop-up down at the pointer.
  void SpeedButtonAddCustomClick();
  QMenu* LayerMenu() const { return layerItem_; }
  QMenu* LayerAddCustomItem() const { return layerAddCustomItem_; }
  QMenu* PopupMenuCustom() const { return popupMenuCustom_; }
  // The main window's font list, for packed documents with text layers.
  neet::CFontList* Fonts = nullptr;

  // The pop-up's two entries, acting on the row captured at the release.
  void PopupFore2LayerClick();
  void PopupLayer2ForeClick();
  void EtcDetailViewItemClick();

  // ---- The Edit and Convert menus (layer_form_commands.cpp) ----
  // Every command does nothing unless the rule that enables its menu item
  // holds now (layer_menu_rules.h): no document, a pending free transform
  // or a locked active layer stop them all, from a menu or a shortcut.
  void EditItemClick();
  void ConvertItemClick();
  void OnMergeDown();
  void OnMergeFolder();
  // A vector layer or folder flattened into a new colour layer beside it.
  void OnRasterize();
  void OnFore2Layer();
  void OnLayer2Fore();
  // The depth conversions without their questions.
  void To1bpp();
  void To8bpp(bool useColour);
  void To32bpp();
  void FixHalftone();
  // The menu items, with their questions and dialogs.
  void Convert1bppItemClick();
  void Convert8bppItemClick();
  void Convert32bppItemClick();
  void ConvertHalftoneItemClick();
  void ConvertAlphaItemClick();
  void ConvertBrightItemClick();
  void EditStretchItemClick();
  void EditRotateMirrorItemClick();
  void EditRotateUpsideItemClick();
  // kind 0 right, 1 left, 2 half turn, 3 by an angle from the dialog.
  void EditRotateItemClick(int kind);
  void EditExpandItemClick();
  void EditContractItemClick();
  void EditHomogenItemClick();
  QMenu* EditMenu() const { return editItem_; }
  QMenu* ConvertMenu() const { return convertItem_; }
  // The shell's layer turns (0 right, 1 left, 2 half turn, 3 by an angle
  // from the rotation dialog), installed once the shell exists.
  std::function<void(int kind)> RotateLayer;

 protected:
  void OnFirstShow() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void AddLayerKind(int kind);
  static bool Transforming(DocumentWindow* document);
  // The active document when structure changes are allowed, else null.
  static DocumentWindow* EditableDocument();
  neet::CMangaLayer* ActivateForDialog(DocumentWindow* document, int index);
  // A text layer's properties are its text, in the text editor.
  void PopupTextLayer(DocumentWindow* document, int index, neet::CMangaLayer* layer);
  // The preset entries of a menu: each slot's caption (its name cut to
  // kPresetNameRoom) and the enabled state given.
  void CaptionCustomItems(QMenu* menu, const char* pattern, const std::array<TPresetCaption, 8>& captions) const;
  void BuildPanel();
  void BuildMenus();
  void BuildButtons();
  void LoadIcons();
  void ComboBoxModeSelect(int index);
  void PaintBoxAlphaMouseDown(int x, int y);
  void PaintBoxAlphaMouseMove(int x, int y);
  void PaintBoxAlphaMouseUp(int x, int y);
  void DrawAlphaBar();
  void LayoutButtons();
  void CheckBoxProtectClick();
  void CheckBoxLockClick();
  // Sets the active layer's flag from the box (inverted first on request);
  // false without an active layer.
  bool SetFlagFromBox(QCheckBox* box, bool invertBox, void (neet::CMangaLayer::*set)(bool));
  void ShowListPopup();
  // The mask step of OnMask (kind 0) and OnMaskInv (kind 1).
  void MaskCommand(int kind);
  // The layer captured by the last right release, when its document is
  // still active and the index still in its table.
  neet::CMangaLayer* PopupLayer(DocumentWindow** document, int* index) const;
  // Ends a preview: the document window redrawn, index −1.
  void EndPreview();
  // Drawing colour into the layer's colour, one "LayerColor" step.
  static void ForeToLayerColour(DocumentWindow* document, int index, neet::CMangaLayer* layer);
  // The depth conversions' shared question and run: to 1, 8 or 32.
  void ConvertDepth(int depth);
  // Opaque (kind 0) or line art (1) of the active colour layer.
  void ConvertColour(int kind);
  void ExtendCommand(bool expand);
  // The Edit and Convert items and the rasterize item to their handlers.
  void ConnectLayerCommands();
  // The active document and its active layer; null when either is missing
  // or the active index lies outside the table.
  static DocumentWindow* Document();
  static neet::CMangaLayer* ActiveLayerOf(DocumentWindow* document, int* index);
  // The document's history for a step this window records itself. Taken
  // through the input hub, which first ends a stroke still being drawn (a
  // shortcut pressed under the pen), so that its step comes before ours
  // and undo takes the two back in the order they were made. Take it
  // before the edit changes the document.
  static neet::CMangaUndo* History(DocumentWindow* document);
  // The undo window's buttons after a command that may have recorded a
  // step: nothing else refreshes them for the layer window's controls,
  // menus and shortcuts.
  static void RefreshUndoWindow();
  // A clipping, mask or link request of a list press, under the rules of
  // the check box and the Layer menu; true when the layer changed.
  static bool ApplyListRequest(DocumentWindow* document, const neet::CMangaViewLayerEvent& event);
  // A layer's eye switched by a press or a sweep in the list.
  static void NoteEyeSwitched(DocumentWindow* document);

  neet::CMangaViewLayer list_;
  neet::CMultiTrackBar alphaBar_;
  platform::MouseOrder alphaMouse_;
  std::array<neet::CImage32, neet::CMangaViewLayer::kLayerIconCount> layerIcons_;
  std::array<neet::CImage32, neet::CMangaViewLayer::kPinIconCount> pinIcons_;
  TCustomLayerPresets custom_;
  platform::WheelSteps wheel_;
  std::vector<std::unique_ptr<CHookMessage>> hooks_;

  bool created_ = false;
  bool mainActionsLinked_ = false;
  bool updatingControls_ = false;
  // List state: the preview (with its document), the last press, the
  // pointer inside the list, the button of the last press.
  int previewIndex_ = -1;
  DocumentWindow* previewDocument_ = nullptr;
  uint32_t lastPress_ = 0;
  bool cursorInside_ = false;
  neet::TButtonType pressedButton_ = neet::btnLeft;
  int cursorNumber_ = 0;
  // The row the pop-up acts on, captured at the right release.
  DocumentWindow* popupDocument_ = nullptr;
  int popupIndex_ = -1;

  QMenuBar* mainMenu_;
  QWidget* panel_;
  QLabel* labelMode_;
  QComboBox* comboBoxMode_;
  QLabel* labelAlpha_;
  platform::ImageDisplayWidget* paintBoxAlpha_;
  QLabel* labelAlphaValue_;
  QCheckBox* checkBoxProtect_;
  QCheckBox* checkBoxClipping_;
  QCheckBox* checkBoxLock_;
  platform::PanelWidget* listHost_;
  QWidget* panelLayerOp_;
  std::array<QToolButton*, 7> speedButtons_{};
  QStatusBar* statusBar_;
  QMenu* layerItem_;
  QMenu* editItem_;
  QMenu* convertItem_;
  QMenu* popupMenu_;
  QMenu* popupMenuCustom_;
  QMenu* layerAddCustomItem_;
  QAction* popupFore2Layer_;
  QAction* popupLayer2Fore_;
  QAction* layerMaskItem_;
  QAction* layerMaskInverseItem_;
  QAction* etcDetailViewItem_;
};
