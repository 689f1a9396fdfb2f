/*
 * Backs up a document's raster layers through repeated calls to Process: one call opens the
 * writer, each following call packs one layer, and a last one saves. The undo position and a hash
 * over the layers' edit ticks form the state, which is compared again at each step of a pass, so a
 * pass finishes only on the state it began with. With three layers, five calls return 0, 1, 1, 1,
 * 2.
 */
#include "engine/files/zri_auto_save.h"

#include "engine/base/chunk_container.h"
#include "engine/base/number_strings.h"
#include "engine/base/system_services.h"
#include "engine/document/manga_engine.h"
#include "engine/files/packed_tile.h"
#include "engine/image/bit_stream.h"

namespace neet {

namespace {

constexpr int kPackGrowth = 1 << 20;

template <class Tile>
bool PackLayer(const Tile& image, CBitStream& stream, bool zlib) {
  return GetPackedTile2(image, &stream, zlib);
}

}  // namespace

uint64_t DocumentEditStamp(const CMangaEngine& document) {
  // FNV-1a over the layer count and each layer's identity and edit tick.
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](uint64_t v) {
    for (int k = 0; k < 8; ++k) {
      h ^= (v >> (8 * k)) & 0xff;
      h *= 1099511628211ull;
    }
  };
  mix(uint64_t(document.LayerNum()));
  for (int i = 0; i < document.LayerNum(); ++i) {
    const CMangaLayer* layer = document.LayerAt(i);
    // Going through uint32_t keeps a negative ID from being sign-extended: -1 is mixed as
    // 0xFFFFFFFF.
    mix(uint64_t(uint32_t(layer->ID())));
    mix(layer->EditTime());
  }
  return h;
}

// Defaulted here, where CPackerEncode is complete, because destroying the unique_ptr member needs
// the full type.
CMangaAutoSave::CMangaAutoSave() = default;
CMangaAutoSave::~CMangaAutoSave() = default;

bool CMangaAutoSave::InitPacker(const std::wstring& path) {
  m_packer = std::make_unique<CPackerEncode>();
  if (m_packer->Open(path)) return true;
  m_packer.reset();
  return false;
}

CMangaAutoSave::TState CMangaAutoSave::StateOf(CMangaEngine& document, const IUndoPosition& undo) {
  return TState{undo.UndoPosition(), DocumentEditStamp(document)};
}

// The unsigned difference survives a tick wrap: from 0xFFFFFF00 to 0x00001300 it is 5120, which is
// due.
bool CMangaAutoSave::Due() const { return uint32_t(NTick() - m_lastTick) >= kIntervalMs; }

bool CMangaAutoSave::NeedProcess(CMangaEngine* document, const IUndoPosition* undo) const {
  if (!document || !undo || !Due() || !document->Edited()) return false;
  return !m_saved || !(StateOf(*document, *undo) == m_savedState);
}

int32_t CMangaAutoSave::Process(CMangaEngine* document, const IUndoPosition* undo, const std::wstring& path,
                                const std::wstring& /*secondPath*/, bool zlib) {
  // m_lastTick moves only when a pass ends or cannot start, so Due stays true while layers are
  // being packed.
  if (!document || !undo || !Due()) return kIdle;
  if (!document->Edited()) {
    m_inPass = false;
    return kIdle;
  }
  const TState now = StateOf(*document, *undo);
  if (m_saved && now == m_savedState) return kIdle;

  if (!m_inPass || !(now == m_passState)) {
    if (!InitPacker(path)) {
      // Nothing can be written: drop the pass and try again later.
      m_inPass = false;
      m_lastTick = NTick();
      return kIdle;
    }
    m_inPass = true;
    m_passState = now;
    // Clearing m_saved keeps the saved-state test above from halting this pass, and lets an
    // unsuccessful Save be retried after the interval.
    m_saved = false;
    m_nextLayer = 0;
    m_passTime = 0;
    return kStarted;
  }

  if (m_nextLayer < document->LayerNum()) {
    const uint32_t begin = NTick();
    CMangaLayer* layer = document->LayerAt(m_nextLayer);
    if (!layer->TypeVector()) {
      CBitStream stream(kPackGrowth);
      bool packed = true;
      switch (layer->Type()) {
        case layerType32: packed = PackLayer(layer->Image32(), stream, zlib); break;
        case layerType8: packed = PackLayer(layer->Image8(), stream, zlib); break;
        case layerType1: packed = PackLayer(layer->Image1(), stream, zlib); break;
        default: break;
      }
      // Numbered by position among all layers, so a vector layer leaves a gap: with one at index 1
      // of three, the chunks are layer0img and layer2img.
      const std::string name = "layer" + IntToString(m_nextLayer) + "img";
      const size_t length = stream.Position();
      // A layer that cannot be stored spoils the pass: its file is dropped
      // at the end instead of replacing the last good backup.
      if (!packed || length > size_t(INT32_MAX) ||
          !m_packer->AddData(stream.Buffer(), int32_t(length), name.c_str(), 0))
        m_packer->Discard();
    }
    ++m_nextLayer;
    m_passTime += NTick() - begin;
    return kLayerDone;
  }

  const bool saved = m_packer->Save();
  m_inPass = false;
  m_nextLayer = -1;
  m_lastTick = NTick();
  if (saved) {
    m_saved = true;
    m_savedState = m_passState;
  }
  return kFinished;
}

}  // namespace neet
