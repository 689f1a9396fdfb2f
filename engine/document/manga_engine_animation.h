#pragma once
// CMangaEngineAnimation: a document seen as animation frames, one per
// top-level layer, with onion skins of the neighbouring frames. Only what
// the document itself calls is here so far: the mode flag and the two calls
// that follow every change of the active layer. Frames and onion images
// join with the compositor.
namespace neet {

class CMangaEngine;

class CMangaEngineAnimation {
 public:
  explicit CMangaEngineAnimation(CMangaEngine* document) : m_document(document) {}
  CMangaEngineAnimation(const CMangaEngineAnimation&) = delete;
  CMangaEngineAnimation& operator=(const CMangaEngineAnimation&) = delete;

  CMangaEngine* Document() const noexcept { return m_document; }
  // Animation mode with onion skin; off at construction.
  bool On() const noexcept { return m_on; }
  void SetOn(bool on) noexcept { m_on = on; }

  // The shown frame becomes the frame of top-level layer i.
  void SetActiveFromLayer(int) {}
  // Re-renders the onion skins around the frame of top-level layer i.
  void UpdateOnion(int) {}

 private:
  CMangaEngine* m_document;
  bool m_on = false;
};

}  // namespace neet
