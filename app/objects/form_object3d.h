#pragma once
// TFormObject3D: the modal 3D scene editor. It edits working copies of a 3D
// vector object's object list and scene: the object window fills it
// (InitScene for a new object, GetStyle for an existing one), shows it, and
// on OK stores the edit back (SetStyle). Closing without OK after any edit
// (a drag in the view, a menu, a page, a key or a dialog) asks first.
//
// The client area is one picture (FormSurface) behind the controls: the 3D
// view left of the pages, the tool strip above the pages and the object list
// below them are drawn into it, and it takes the window's presses, moves,
// releases and double clicks. The wheel and the window's keys also arrive
// from the controls that hold the focus (window hooks).
//
// The window itself is in form_object3d.cpp (layout, drawing, menus and their
// commands, closing), its shape pages in object3d_pages.cpp, and the mouse,
// keys, status line, title and cursor in object3d_input.cpp.
#include "engine/3d/object3d.h"
#include "engine/3d/objects3d_list.h"
#include "engine/3d/scene3d.h"
#include "engine/3d/scene3d_view.h"
#include "engine/image/image32.h"
#include "engine/image/image_view.h"
#include "engine/panels/object3d_list_view.h"

#include <QCursor>
#include <memory>
#include <string>
#include <vector>

#include "platform/qt/form_input.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/mouse_order.h"

class CHookMessage;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTimer;
class QWidget;
namespace neet {
class CMangaVector;
}
namespace platform {
class ImageDisplayWidget;
class QtScrollBar;
class TrackBar;
class UpDown;
}  // namespace platform

class TFormObject3D : public platform::ModalDialog {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 681, kClientHeight = 486;

  explicit TFormObject3D(QWidget* parent = nullptr);
  ~TFormObject3D() override;

  // ---- Calls of the object window ----
  // A new scene: the stage alone, the camera reset, the aspect of
  // ObjectRect.
  void InitScene();
  // The object's list and scene into the working copies.
  void GetStyle(const neet::CMangaVector* object);
  // The working copies into the object.
  void SetStyle(neet::CMangaVector* object) const;
  // True when SetStyle would change the object's scene.
  bool Changes(const neet::CMangaVector* object) const;
  // True for a key press of Space meant for this window (itself or one of
  // its controls) while it is visible: the main window drops it, so that
  // Space only reads as a held key for the view. The dialogs it opens (the
  // object's name, a file name, a question) take Space as any window does.
  bool IgnoreKeyMessage(const QObject* receiver, int virtualKey) const;
  // Redraws the view and the panels when the window is visible.
  void UpdateView();

  static std::wstring Str(int id);

  // Where the 3D object lies on the canvas (canvas pixels).
  neet::NRECT ObjectRect;
  // The edited object's state before editing, kept by the object window.
  neet::CObjects3DList BackupList;
  neet::CScene3D BackupScene;
  // The colour of new objects.
  neet::TBpp32 NewColor = neet::CObject3D::ColorDefault();

  // ---- Object and camera commands ----
  void AddBox();
  void AddPlane();
  void AddRoof();
  void AddStairway();
  // Asks for a model file and adds it.
  void AddFromFile();
  // Reads a model file (".obj" or ".mqo", any case) as a new mesh at 30 cm
  // tall; false, with the "Unsupported file format." message and the list
  // unchanged, when it cannot.
  bool AddModelFile(const std::wstring& path);
  void Ground();
  void ToggleBillboard();
  void Duplicate();
  void ConvertToBox();
  void ConvertToPlane();
  void ConvertToRoof();
  void InvertNormals();
  void MirrorMesh(bool x, bool y, bool z);
  void RotateMesh(bool x, bool y, bool z);
  void DeleteActive();
  // The property dialog for object index; reverted on Cancel.
  void Prop(int index);
  void SaveCamera();
  void DefaultCamera();
  void LookAtActive();
  void ResetCamera();
  void ToggleCulling();
  void ToggleShadowing();
  void ToggleOverlay();
  // Menu state, as each menu sets it when it opens.
  void ObjectItemClick();
  void CameraItemClick();
  void SceneItemClick();

  // ---- Shape pages (object3d_pages.cpp) ----
  void UpdateControl();
  void EffectBox();
  void EffectPlane();
  void EffectRoof(bool refresh);
  void EffectStairway();
  void EffectObj();
  void EffectCamera();
  // Adds delta to the edit's integer, kept within 1..1024.
  static void UpDownEdit(QLineEdit* edit, int delta);
  void PlaneTemplateSelect(int index);
  // A key release in a mesh size box of axis 0, 1 or 2.
  void ObjSizeKeyUp(int axis);

  // ---- Mouse, keys and status (object3d_input.cpp) ----
  void FormMouseDown(int x, int y, neet::TButtonType button);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y, neet::TButtonType button);
  void FormMouseWheel(int steps);
  void FormDblClick();
  void FormKeyDown(uint16_t key);
  void UpdateStatus();
  void UpdateCaption();
  void UpdateCursor();
  void UpdateCameraButton();

  // ---- Layout and drawing ----
  void OnResize();
  void UpdateDisplay();

  // ---- State, for the tests ----
  neet::CObjects3DList& List() { return list_; }
  neet::CScene3D& Scene() { return scene_; }
  neet::CScene3DView& View() { return *view_; }
  neet::CMangaViewList3D& ListView() { return listView_; }
  const neet::CImageViewWin32& ToolStrip() const { return toolStrip_; }
  const neet::CImage32& Backdrop() const { return backdrop_; }
  int ViewWidth() const { return viewWidth_; }
  int ViewHeight() const { return viewHeight_; }
  // The side column's width: as designed, or wider where the pages' texts
  // need it under a larger desktop font.
  int PageWidth() const { return pageWidth_; }
  int PageHeight() const { return pageHeight_; }
  int StatusKind() const { return statusKind_; }
  bool Pressed() const { return pressed_; }
  QString StatusText() const;
  Qt::CursorShape CursorShape() const { return cursorShape_; }
  bool ZoomCursor() const { return zoomCursor_; }

  platform::ImageDisplayWidget* FormSurface() const { return formSurface_; }
  QWidget* Client() const { return client_; }
  QMenuBar* MainMenu() const { return menuBar_; }
  QAction* Item(const char* name) const;
  QTabWidget* PageControl() const { return pageControl_; }
  QWidget* Page(const char* name) const;
  QLineEdit* Edit(const char* name) const;
  QLabel* Label(const char* name) const;
  platform::UpDown* UpDown(const char* name) const;
  platform::TrackBar* TrackBarCameraAngle() const { return trackBarCameraAngle_; }
  platform::TrackBar* TrackBarCameraRot() const { return trackBarCameraRot_; }
  platform::TrackBar* TrackBarRoofCenter() const { return trackBarRoofCenter_; }
  QCheckBox* CheckBoxDefaultCamera() const { return checkBoxDefaultCamera_; }
  QCheckBox* CheckBoxObjAspect() const { return checkBoxObjAspect_; }
  QPushButton* ButtonCameraUpdate() const { return buttonCameraUpdate_; }
  QComboBox* ComboBoxPlaneTemplate() const { return comboBoxPlaneTemplate_; }
  QScrollBar* ScrollBar() const { return scrollBar_; }
  QPushButton* BitBtnOk() const { return bitBtnOk_; }

 protected:
  void OnShow() override;
  void OnCloseQuery(bool& canClose) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildPages();
  void BuildLabelImages();
  void InstallHooks();
  // Places the controls anchored to the right and bottom for the client size.
  void PlaceControls();
  // The value labels of the pages take the room of their widest value, so
  // that the caption fitting on show makes room for it.
  void ReserveValueLabels();
  // The page control grew for its texts: the side column takes its width.
  void WidenColumn();
  // A larger font makes the tabs taller and leaves the pages less height:
  // the pages grow down to keep their last row whole.
  void FitPageHeight();
  void DrawToolStrip();
  // The end of InitScene and GetStyle: the edit mode, the close question
  // and the status line start afresh, the pages and the layout follow.
  void BeginUse();
  // Name + counter of kind k (1..7), counters never going back.
  std::wstring NextName(int entry, int kind);
  // The end of every command that changed the list.
  void ListChanged();
  // The end of every command: the view redrawn when visible.
  void Redraw();
  neet::CObject3D* Active() const { return list_.Active(); }
  void SetCursorShape(Qt::CursorShape shape, bool zoom);
  // A key release in an edit box of the pages.
  void PageEditKeyUp(QLineEdit* edit, const QKeyEvent& key);
  void CameraTrackBarChange();

  neet::CObjects3DList list_;
  neet::CScene3D scene_;
  // The working copies as the window opened with them: closing without OK
  // asks when they differ.
  neet::CObjects3DList openedList_;
  neet::CScene3D openedScene_;
  std::unique_ptr<neet::CScene3DView> view_;
  neet::CMangaViewList3D listView_;
  neet::CImage32 axisLabels_[3];
  neet::CImage32 toolIcons_[3];
  neet::CImageViewWin32 toolStrip_;
  neet::CImage32 backdrop_;

  int pageWidth_ = 0;
  int pageHeight_ = 0;
  int viewWidth_ = 0;
  int viewHeight_ = 0;
  int pointerX_ = 0;
  int pointerY_ = 0;
  neet::TButtonType pressedButton_ = neet::btnLeft;
  bool pressed_ = false;
  int statusKind_ = 0;
  Qt::CursorShape cursorShape_ = Qt::ArrowCursor;
  bool zoomCursor_ = false;
  platform::MouseOrder mouse_;
  platform::WheelSteps wheel_;
  std::vector<std::unique_ptr<CHookMessage>> hooks_;

  QMenuBar* menuBar_;
  QWidget* client_;
  platform::ImageDisplayWidget* formSurface_;
  QTabWidget* pageControl_;
  QScrollBar* scrollBar_;
  std::unique_ptr<platform::QtScrollBar> scrollAdapter_;
  QWidget* panel_;
  QPushButton* bitBtnOk_;
  QLabel* statusBar_;
  QTimer* timer_;
  platform::TrackBar* trackBarCameraAngle_;
  platform::TrackBar* trackBarCameraRot_;
  platform::TrackBar* trackBarRoofCenter_;
  QCheckBox* checkBoxDefaultCamera_;
  QCheckBox* checkBoxObjAspect_;
  QPushButton* buttonCameraUpdate_;
  QComboBox* comboBoxPlaneTemplate_;
};
