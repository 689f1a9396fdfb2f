#pragma once
// CMangaEngineMerged: the flattened image of a document in tiles with the
// rectangle that changed since the navigator last looked. Only what the
// document itself calls is here so far: being told the new canvas size. The
// tile cache joins with the compositor.
namespace neet {

class CMangaEngine;

class CMangaEngineMerged {
 public:
  explicit CMangaEngineMerged(CMangaEngine* document) : m_document(document) {}
  CMangaEngineMerged(const CMangaEngineMerged&) = delete;
  CMangaEngineMerged& operator=(const CMangaEngineMerged&) = delete;

  CMangaEngine* Document() const noexcept { return m_document; }
  // The canvas became w × h.
  void OnResize(int, int) {}

 private:
  CMangaEngine* m_document;
};

}  // namespace neet
