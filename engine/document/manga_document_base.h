#pragma once
// CMangaDocumentBase: what the layers and selections of a document, and the
// engine-wide settings, read of the document that owns them: the canvas
// size, the resolution, the engine-wide settings, the Shift and Ctrl key
// state sampled for the document window, and a serial number. The document
// core derives from it; layers and selections keep a pointer to it.
//
// The serial number is unique among the documents of a run (never reused),
// so that a record naming a document by serial cannot mistake a new document
// for a closed one that happened to live at the same address.
#include <cstdint>

#include "engine/document/canvas_frame.h"

namespace neet {

class CMangaAlign;
class CMangaSystem;

class CMangaDocumentBase {
 public:
  static constexpr int kDefaultSize = 10;
  static constexpr int kDefaultDpi = 600;

  // A 10 × 10 canvas at 600 dpi with a new serial number.
  explicit CMangaDocumentBase(CMangaSystem* system = nullptr);
  CMangaDocumentBase(const CMangaDocumentBase&) = delete;
  CMangaDocumentBase& operator=(const CMangaDocumentBase&) = delete;
  ~CMangaDocumentBase() = default;

  int Width() const noexcept { return m_width; }
  int Height() const noexcept { return m_height; }
  // Stores the canvas size; each side is limited to 1..32760.
  void SetCanvasSize(int width, int height);

  int Dpi() const noexcept { return m_dpi; }
  // Stores the resolution; 0 or less stores 600. Returns what was stored.
  int SetDpi(int dpi);

  // The engine-wide settings, or null.
  CMangaSystem* System() const noexcept { return m_system; }
  // The ruler and snap state the snap bar owns, or null.
  CMangaAlign* Align() const noexcept { return m_align; }
  void SetAlign(CMangaAlign* align) noexcept { m_align = align; }

  // Samples whether Shift and Ctrl are held; the document window calls it
  // on key down and key up.
  void UpdateKeyState();
  bool IsShiftKeyDown() const noexcept { return m_shiftDown; }
  bool IsCtrlKeyDown() const noexcept { return m_ctrlDown; }

  uint64_t Serial() const noexcept { return m_serial; }

  // Where the canvas the document started with lies on the current one.
  // The canvas-wide edits move it; being a document property it goes back
  // with the canvas when a whole-document undo step restores it.
  const TCanvasFrame& CanvasFrame() const noexcept { return m_frame; }
  void SetCanvasFrame(const TCanvasFrame& frame) noexcept { m_frame = frame; }
  void MoveCanvasFrame(const TCanvasFrame& step) noexcept { m_frame = m_frame.Then(step); }

 private:
  CMangaSystem* m_system;
  CMangaAlign* m_align = nullptr;
  int32_t m_width = kDefaultSize;
  int32_t m_height = kDefaultSize;
  int32_t m_dpi = kDefaultDpi;
  bool m_shiftDown = false;
  bool m_ctrlDown = false;
  uint64_t m_serial;
  TCanvasFrame m_frame;
};

}  // namespace neet
