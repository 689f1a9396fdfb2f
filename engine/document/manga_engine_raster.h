#pragma once
// CMangaEngineRaster: flattens a document's layer stack into images. The
// document only creates and destroys it; the flattening joins with the
// compositor.
namespace neet {

class CMangaEngine;

class CMangaEngineRaster {
 public:
  explicit CMangaEngineRaster(CMangaEngine* document) : m_document(document) {}
  CMangaEngineRaster(const CMangaEngineRaster&) = delete;
  CMangaEngineRaster& operator=(const CMangaEngineRaster&) = delete;

  CMangaEngine* Document() const noexcept { return m_document; }

 private:
  CMangaEngine* m_document;
};

}  // namespace neet
