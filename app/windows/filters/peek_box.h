#pragma once
// The peek box of the motion blur and noise dialogs on the window side: the
// 150 × 150 image widget with the hand cursor and mouse tracking, and the
// translation of its mouse events into pans and redraws.
#include "engine/document/layer_peek_preview.h"

class QEvent;
class QObject;
class QWidget;
namespace platform {
class ImageDisplayWidget;
}

// The box at (x, y) of parent; its events go to filter.
platform::ImageDisplayWidget* AddPeekBox(QWidget* parent, int x, int y, QObject* filter);

// What a mouse event of the box asks for.
enum class PeekRedraw { kNone, kPlain, kFull };
// A left press starts a drag where it is; a move with the left button held
// pans and asks for the plain peek; the left release asks for the full one.
PeekRedraw PeekBoxMouse(QEvent* event, neet::PeekPan& pan);
