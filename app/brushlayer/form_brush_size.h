#pragma once
// TFormBrushSize: the size picker. The brush-control window shows it while
// the user holds the mouse on the brush preview; the picker shows the
// brush window's size candidates as dots with their sizes, follows the
// pointer with a 50 ms timer (the owner keeps the mouse, so no pointer
// events arrive here) and highlights the cell under it. The owner reads
// Hover() at its release. A press on the picker hides it; hiding forgets
// the hovered cell.
#include "engine/image/image_view.h"

#include <QTimer>
#include <functional>
#include <vector>

#include "platform/qt/hover_popup.h"

namespace platform {
class ImageDisplayWidget;
}

class TFormBrushSize : public platform::HoverPopup {
  Q_OBJECT
 public:
  // list: the candidates shown (not owned; null shows none).
  explicit TFormBrushSize(const std::vector<double>* list, QWidget* parent = nullptr);

  // Sizes the picker for the candidates: 200 × 50 a row, at most ten rows.
  void DoResize();
  void UpdateView();
  // One poll of the pointer; redraws when the hovered cell changed.
  void TimerTimer();
  // The hovered cell, −1 for none; not checked against the candidates.
  int Hover() const { return hover_; }
  void SetHover(int cell);
  const neet::CImageViewWin32& Image() const { return image_; }

  QTimer Timer;
  // The pointer on the screen; tests set their own.
  std::function<QPoint()> PointerPos;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  const std::vector<double>* list_;
  int hover_ = -1;
  neet::CImageViewWin32 image_;
  platform::ImageDisplayWidget* display_;
};
