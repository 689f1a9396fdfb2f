#pragma once
// CMangaCore: what a document is apart from its layers. It extends the
// canvas facts of CMangaDocumentBase (size, resolution, settings, key state)
// with the shared ruler state, the comic page guide, title, background,
// creation time and save counter, the edited flag, the scratch images brush
// strokes draw through, the backup copies of the active layer and selection,
// and the two preview images. The document (CMangaEngine) derives from it.
//
// Scratch images (tiled, empty until sized):
//   brush density A, B   8-bit, canvas size: stroke coverage and the edge
//                        pen's inner coverage
//   brush colour A       32-bit, canvas size: colour buffer of the airbrush
//                        and water colour
//   brush colour B       32-bit, active layer's size: blur cache
//   brush density C      8-bit, active layer's size: blur cache
// Backup copies: one per bitmap kind, the active layer's image as it was
// before the current stroke (only the copy of the active kind is filled),
// and the active selection's mask.
//
// The edit lock is one process-wide flag of the user-interface thread. Long
// operations that pump messages while they run hold it, so that a message
// handled meanwhile cannot change the document underneath them; edit events
// and timers return at once while it is set. Hold it through CEventLockScope
// so that every way out of the operation releases it.
#include <cstdint>
#include <string>

#include "engine/document/comic_guide.h"
#include "engine/document/manga_document_base.h"
#include "engine/image/image32.h"
#include "engine/image/pixel.h"
#include "engine/image/tiled_image.h"

namespace neet {

class CMangaAlign;
class CMangaSystem;

bool EventLocked();
void SetEventLocked(bool locked);

// Takes the edit lock for its lifetime when it was free; a lock already held
// (by an enclosing operation) is left alone and not released here.
class CEventLockScope {
 public:
  CEventLockScope();
  ~CEventLockScope();
  CEventLockScope(const CEventLockScope&) = delete;
  CEventLockScope& operator=(const CEventLockScope&) = delete;
  // False when the lock was already set: the operation must not start.
  bool Held() const noexcept { return m_held; }

 private:
  bool m_held;
};

class CMangaCore : public CMangaDocumentBase {
 public:
  static constexpr const wchar_t* kDefaultTitle = L"Untitled";
  static constexpr double kDefaultPreviewScale = 0.25;

  // Title "Untitled", a 10 × 10 canvas at 600 dpi, checkerboard over opaque
  // white, comic guide at its defaults, every image empty. Neither pointer is
  // owned; either may be null.
  CMangaCore(CMangaAlign* align, CMangaSystem* system);
  CMangaCore(const CMangaCore&) = delete;
  CMangaCore& operator=(const CMangaCore&) = delete;
  ~CMangaCore();

  // Takes the edited flag, title, comic guide, create time, revision, canvas
  // size, resolution and background of the source; images, key state and
  // the shared pointers stay.
  void Copy(const CMangaCore& source);

  // Releases every tile of the five brush scratch images; sizes stay.
  void ClearBrushTmp();

  CMangaAlign* Align() const noexcept { return m_align; }
  CMangaComicGuide& ComicGuide() noexcept { return m_comicGuide; }
  const CMangaComicGuide& ComicGuide() const noexcept { return m_comicGuide; }

  bool Edited() const noexcept { return m_edited; }
  void SetEdited(bool edited) noexcept { m_edited = edited; }
  const std::wstring& Title() const noexcept { return m_title; }
  void SetTitle(const std::wstring& title) { m_title = title; }
  // Seconds since the epoch of the first save; 0 before it.
  int64_t CreateTime() const noexcept { return m_createTime; }
  void SetCreateTime(int64_t seconds) noexcept { m_createTime = seconds; }
  // Number of saves.
  uint64_t Revision() const noexcept { return m_revision; }
  void SetRevision(uint64_t revision) noexcept { m_revision = revision; }
  bool CheckerBG() const noexcept { return m_checkerBG; }
  void SetCheckerBG(bool checker) noexcept { m_checkerBG = checker; }
  TBpp32 BGColor() const noexcept { return m_bgColor; }
  void SetBGColor(TBpp32 color) noexcept { m_bgColor = color; }

  CImage32& NaviPreview() noexcept { return m_naviPreview; }
  CImage32& CanvasPreview() noexcept { return m_canvasPreview; }
  // Scale of the canvas preview against the canvas.
  double PreviewScale() const noexcept { return m_previewScale; }
  void SetPreviewScale(double scale) noexcept { m_previewScale = scale; }

  CImageTile8& BrushDensityA() noexcept { return m_brushDensityA; }
  CImageTile8& BrushDensityB() noexcept { return m_brushDensityB; }
  CImageTile32& BrushColorA() noexcept { return m_brushColorA; }
  CImageTile32& BrushColorB() noexcept { return m_brushColorB; }
  CImageTile8& BrushDensityC() noexcept { return m_brushDensityC; }
  CImageTile32& LayerCopy32() noexcept { return m_layerCopy32; }
  CImageTile8& LayerCopy8() noexcept { return m_layerCopy8; }
  CImageTile1& LayerCopy1() noexcept { return m_layerCopy1; }
  CImageTile8& SelectCopy() noexcept { return m_selectCopy; }

 private:
  CMangaAlign* m_align;
  CMangaComicGuide m_comicGuide;
  bool m_edited = false;
  std::wstring m_title = kDefaultTitle;
  int64_t m_createTime = 0;
  uint64_t m_revision = 0;
  bool m_checkerBG = true;
  TBpp32 m_bgColor = Bpp32(0xffffffffu);
  CImage32 m_naviPreview;
  CImage32 m_canvasPreview;
  double m_previewScale = kDefaultPreviewScale;
  CImageTile8 m_brushDensityA;
  CImageTile8 m_brushDensityB;
  CImageTile32 m_brushColorA;
  CImageTile32 m_brushColorB;
  CImageTile8 m_brushDensityC;
  CImageTile32 m_layerCopy32;
  CImageTile8 m_layerCopy8;
  CImageTile1 m_layerCopy1;
  CImageTile8 m_selectCopy;
};

}  // namespace neet
