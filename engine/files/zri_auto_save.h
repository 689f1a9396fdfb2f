#pragma once
// CMangaAutoSave: the automatic backup of one document's pixels into a
// chunk file, one layer per call so that no timer tick takes long.
//
// The backup file holds one chunk per layer except vector layers, named
// "layer<i>img" as in the document's companion file (zri_writer.h), each
// the layer's tile stream (text and folder layers an empty one, container
// mode 0); no XML and no thumbnail.
//
// A pass runs from creating the chunk writer to its Save, which is the
// moment the file replaces the previous backup: until then the last good
// backup stays whole. A pass starts when the document is edited and has
// changed since the last recorded pass, at least 5000 ms after that pass
// finished (32-bit ticks, compared by unsigned difference); a change while
// it runs starts it over. The document has changed when the position of
// its undo history moved, or, since the ring of 128 undo records can come
// back to the same position (128 edits, or an undo and a new edit), when
// its edit stamp (every layer's edit tick) moved. Only a pass whose file
// was saved is recorded.
#include <cstdint>
#include <memory>
#include <string>

namespace neet {

class CMangaEngine;
class CPackerEncode;

// The undo history as the backup sees it.
class IUndoPosition {
 public:
  // The ring slot where the next record goes (0 … 127).
  virtual int32_t UndoPosition() const = 0;

 protected:
  ~IUndoPosition() = default;
};

class CMangaAutoSave {
 public:
  static constexpr uint32_t kIntervalMs = 5000;

  // Results of Process.
  enum : int32_t { kStarted = 0, kLayerDone = 1, kFinished = 2, kIdle = 3 };

  CMangaAutoSave();
  ~CMangaAutoSave();
  CMangaAutoSave(const CMangaAutoSave&) = delete;
  CMangaAutoSave& operator=(const CMangaAutoSave&) = delete;

  // Drops the current writer (its unfinished file never replaces the
  // backup) and opens a new one on path. False when it cannot be created.
  bool InitPacker(const std::wstring& path);
  // Whether Process has work now.
  bool NeedProcess(CMangaEngine* document, const IUndoPosition* undo) const;
  // One step: kStarted (a new pass, its file opened), kLayerDone (one layer
  // packed), kFinished (the pass ended: recorded when its file was saved),
  // kIdle (nothing to do, or the file could not be created: the pass is
  // dropped and tried again after the interval). path is the backup file;
  // secondPath is not used; zlib selects the tile codec.
  int32_t Process(CMangaEngine* document, const IUndoPosition* undo, const std::wstring& path,
                  const std::wstring& secondPath, bool zlib);

  // Milliseconds spent packing layers in the current or last pass.
  uint32_t PassTime() const { return m_passTime; }

 private:
  // The document's state a pass backs up.
  struct TState {
    int32_t position = -1;
    uint64_t stamp = 0;
    bool operator==(const TState&) const = default;
  };
  static TState StateOf(CMangaEngine& document, const IUndoPosition& undo);
  bool Due() const;

  bool m_inPass = false;
  TState m_passState;
  bool m_saved = false;
  TState m_savedState;
  uint32_t m_lastTick = 0;
  uint32_t m_passTime = 0;
  std::unique_ptr<CPackerEncode> m_packer;
  int32_t m_nextLayer = -1;
};

// A value that changes whenever a layer of the document is edited, added
// or removed.
uint64_t DocumentEditStamp(const CMangaEngine& document);

}  // namespace neet
