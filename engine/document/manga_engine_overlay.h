#pragma once
// CMangaEngineOverlay: up to eight pictures laid over the whole canvas, above
// every layer (page numbers of project pages); not saved with the document.
// Only what copying a document calls is here so far, over an empty list:
// the pictures (COverlayImage) join with the compositor.
namespace neet {

class CMangaEngine;

class COverlayImage {
 public:
  // Becomes a copy of the other picture with its position.
  void Copy(const COverlayImage*) {}
};

class CMangaEngineOverlay {
 public:
  explicit CMangaEngineOverlay(CMangaEngine* document) : m_document(document) {}
  CMangaEngineOverlay(const CMangaEngineOverlay&) = delete;
  CMangaEngineOverlay& operator=(const CMangaEngineOverlay&) = delete;

  CMangaEngine* Document() const noexcept { return m_document; }
  // Deletes every overlay; returns how many there were.
  int ClearOverlay() { return 0; }
  // A new empty overlay at the end; null when eight exist.
  COverlayImage* AddOverlay() { return nullptr; }
  // Overlay i; null outside 0..OverlayNum() − 1.
  COverlayImage* Overlay(int) const { return nullptr; }
  int OverlayNum() const { return 0; }

 private:
  CMangaEngine* m_document;
};

}  // namespace neet
