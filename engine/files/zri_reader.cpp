#include "engine/files/zri_reader.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include <tinyxml2.h>

#include "engine/base/arith.h"
#include "engine/base/chunk_container.h"
#include "engine/base/file_access.h"
#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/files/layer_mode_names.h"
#include "engine/files/packed_tile.h"
#include "engine/files/tile_pipeline.h"
#include "engine/files/vector_layer_file.h"
#include "engine/files/zri_attributes.h"
#include "engine/files/zri_layer_overlay.h"
#include "engine/files/zri_save_token.h"
#include "engine/image/mipmap.h"

namespace neet {

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

constexpr int kMaxSnaps = 10;
constexpr int kMaxVanishPoints = 4;

// What the root holds, read completely before the document changes.
struct TCanvasRead {
  int32_t width = 0;
  int32_t height = 0;
  int32_t dpi = 0;
  bool checker = true;
  int32_t bg[3] = {0, 0, 0};
  bool bgPresent[3] = {false, false, false};
  bool hasCreate = false;
  int32_t createTime = 0;
  bool hasRev = false;
  int32_t rev = 0;
  std::vector<CSnapData> snaps;
  bool hasGuide = false;
  CMangaComicGuide guide;
};

bool ReadPoint(const XMLElement* p, CVector2<double>& point) {
  return ReadRealOr(p, "x", point.x) && ReadRealOr(p, "y", point.y);
}

bool ReadSnap(const XMLElement* e, CSnapData& s) {
  s.name = AttributeNstring(e, "name");
  const std::string type = Attribute(e, "type");
  if (type == "para") {
    s.kind = CSnapData::kindParallel;
    return ReadRealOr(e, "rad", s.angle);
  }
  if (type == "radial" || type == "circle") {
    s.kind = type == "radial" ? CSnapData::kindRadial : CSnapData::kindCircle;
    double x = s.centerX, y = s.centerY;
    if (!ReadRealOr(e, "x", x) || !ReadRealOr(e, "y", y)) return false;
    s.centerX = TruncToInt32(x);
    s.centerY = TruncToInt32(y);
    return true;
  }
  if (type == "curve") {
    s.kind = CSnapData::kindCurve;
    s.ellipse = ToBool(Attribute(e, "ellipse"));
    for (const XMLElement* p = e->FirstChildElement("point"); p; p = p->NextSiblingElement("point")) {
      CVector2<double> point(0, 0);
      if (!ReadPoint(p, point)) return false;
      s.curve.push_back(point);
    }
    return true;
  }
  if (type == "vanish") {
    s.kind = CSnapData::kindVanish;
    int n = 0;
    for (const XMLElement* p = e->FirstChildElement("point"); p && n < kMaxVanishPoints;
         p = p->NextSiblingElement("point"), ++n)
      if (!ReadPoint(p, s.vanish[n])) return false;
    s.vanishCount = n;
  }
  return true;
}

bool ReadGuide(const XMLElement* e, CMangaComicGuide& g) {
  g.present = true;
  g.visible = false;
  g.spread = false;
  ReadBoolAttr(e, "visible", g.visible);
  ReadBoolAttr(e, "spread", g.spread);
  g.outerWidth = 2.0;
  g.outerHeight = 2.0;
  g.innerWidth = 1.0;
  g.innerHeight = 1.0;
  g.nuritashi = 0.3;
  g.spineWidth = 0.0;
  return ReadRealOr(e, "outerWidth", g.outerWidth) && ReadRealOr(e, "outerHeight", g.outerHeight) &&
         ReadRealOr(e, "innerWidth", g.innerWidth) && ReadRealOr(e, "innerHeight", g.innerHeight) &&
         ReadRealOr(e, "nuritashi", g.nuritashi) && ReadRealOr(e, "spineWidth", g.spineWidth);
}

bool ReadCanvas(const XMLElement* root, TCanvasRead& c, const CMangaComicGuide& current) {
  if (!ReadIntOr(root, "width", c.width) || !ReadIntOr(root, "height", c.height) || !ReadIntOr(root, "dpi", c.dpi)) return false;
  ReadBoolAttr(root, "checkerBG", c.checker);
  const char* channels[3] = {"bgColorR", "bgColorG", "bgColorB"};
  for (int k = 0; k < 3; ++k) {
    const TAttrRead r = ReadIntAttr(root, channels[k], c.bg[k]);
    if (r == TAttrRead::bad) return false;
    c.bgPresent[k] = r == TAttrRead::ok;
  }
  if (const XMLElement* e = root->FirstChildElement("CreateTime")) {
    const TAttrRead r = ReadIntAttr(e, "time", c.createTime);
    if (r == TAttrRead::bad) return false;
    c.hasCreate = true;
  }
  if (const XMLElement* e = root->FirstChildElement("UpdateTime")) {
    const TAttrRead r = ReadIntAttr(e, "rev", c.rev);
    if (r == TAttrRead::bad) return false;
    c.hasRev = true;
  }
  if (const XMLElement* snaps = root->FirstChildElement("Snaps")) {
    for (const XMLElement* e = snaps->FirstChildElement("Snap"); e && int(c.snaps.size()) < kMaxSnaps;
         e = e->NextSiblingElement("Snap")) {
      CSnapData s;
      if (!ReadSnap(e, s)) return false;
      c.snaps.push_back(std::move(s));
    }
  }
  c.guide = current;
  if (const XMLElement* e = root->FirstChildElement("ComicGuide")) {
    c.hasGuide = true;
    if (!ReadGuide(e, c.guide)) return false;
  }
  return true;
}

void ApplyCanvas(CMangaEngine& doc, const TCanvasRead& c) {
  doc.Initialize(c.width, c.height);
  doc.SetDpi(c.dpi);
  doc.SetCheckerBG(c.checker);
  TBpp32 bg = doc.BGColor();
  if (c.bgPresent[0]) bg.r = uint8_t(c.bg[0]);
  if (c.bgPresent[1]) bg.g = uint8_t(c.bg[1]);
  if (c.bgPresent[2]) bg.b = uint8_t(c.bg[2]);
  doc.SetBGColor(bg);
  if (c.hasCreate) doc.SetCreateTime(c.createTime);
  if (c.hasRev) doc.SetRevision(uint64_t(uint32_t(c.rev)));
  for (const CSnapData& s : c.snaps) doc.Snaps().push_back(s);
  if (c.hasGuide) doc.ComicGuide() = c.guide;
}

enum class TLayerRead { added, skipped, full, stop };

// Fills a bitmap image from the chunk the element names: a tile stream for
// "binType" 2, else the older row stream. A chunk backs one layer only (a
// later layer naming it stays empty), and a tile stream, which is stored as
// it is, is not read from a compressed chunk: a small file cannot make the
// reader decode more than it holds. False when the chunk is there but its
// pixels cannot be had whole (a tile that does not decode, memory running
// out): the image keeps the tiles before the damage, and reading stops.
template <class Tile>
bool ReadPixels(Tile& image, const XMLElement* e, const CPackerDecode& chunks, std::set<std::string>& used,
                const TTileStreamVisit<Tile>* visit, const std::function<std::optional<bool>()>& ahead) {
  TPackerHeader header{};
  std::unique_ptr<uint8_t[]> payload;
  const std::string bin = Attribute(e, "bin");
  const bool tiles = Attribute(e, "binType") == "2";
  if (bin.empty() || !used.insert(bin).second || !chunks.Find(bin.c_str(), header)) return true;
  if (tiles && header.mode != 0) return true;
  if (tiles) {
    if (const std::optional<bool> read = ahead()) return *read;
    // Stored as it is: decoded where it lies in the loaded file.
    const uint8_t* stored = nullptr;
    return chunks.View(bin.c_str(), header, &stored) && ExtractPackedTile2(image, stored, header.decodedSize, visit);
  }
  if (!chunks.Get(bin.c_str(), header, payload)) return false;
  const size_t n = header.decodedSize;
  if (n > 0) ExtractRowStream(image, image.Width(), image.Height(), payload.get(), n);
  return true;
}

bool ReadHalftoneWord(const std::string& word, THalftoneType& type) {
  static const char* const kWords[] = {"none", "circle", "xline", "yline"};
  for (int k = 0; k < 4; ++k)
    if (word == kWords[k]) {
      type = THalftoneType(k);
      return true;
    }
  return false;
}

bool ReadFlag(const XMLElement* e, const char* name, bool fallback) {
  ReadBoolAttr(e, name, fallback);
  return fallback;
}

// A bitmap layer whose derived images wait for the end of the read.
struct TPendingRefresh {
  CMangaLayer* layer;
  bool histogram;      // 32-bit and 8-bit layers keep one
  int firstLevel = 1;  // the mip levels above it are built already
};

// Reduces each tile of image into level 1 of its mipmap as the tile is
// decoded, while it is in the cache, so that the levels are built from
// level 2 on afterwards (TPendingRefresh::firstLevel); built tells whether
// the decode took it. Whatever changes the pixels after the decode (moving
// the layer to an aligned offset, fitting it to the canvas) rebuilds every
// level itself.
template <class Tile, class Mip>
TTileStreamVisit<Tile> LevelOneVisit(Tile& image, Mip& mip, bool& built) {
  TTileStreamVisit<Tile> visit;
  visit.begin = [&image, &mip, &built](const std::vector<std::pair<int32_t, int32_t>>& places) {
    auto* level = mip.LevelAsIs(1);
    if (mip.Source() != &image || !level || !mip.IsSized()) return false;
    mip.DropStale();
    built = mipmap_detail::BeginLevelQuarters(*level, image, places);
    return built;
  };
  visit.tile = [&mip](int32_t column, int32_t row, const typename Tile::ImageType& tile) {
    auto* level = mip.LevelAsIs(1);
    mipmap_detail::AddLevelQuarter<std::remove_pointer_t<decltype(level)>, Tile>(*level, tile, column, row);
  };
  return visit;
}

bool InSide(int32_t v) { return v >= 1 && v <= kZRIMaxLayerSide; }
bool InOffset(const XMLElement* e, const char* name) {
  int32_t v = 0;
  return ReadIntAttr(e, name, v) != TAttrRead::ok || (v >= -kZRIMaxLayerSide && v <= kZRIMaxLayerSide);
}

// The tile stream of a bitmap layer decoded ahead of the layer, into an
// image and mip levels of its own, so that the streams of all layers share
// one pass over the workers instead of each ending on its slowest tile.
class CDecodedAhead {
 public:
  virtual ~CDecodedAhead() = default;
  virtual size_t Count() const = 0;
  // Any thread; the record's level 1 quarter is reduced with it.
  virtual void DecodeRecord(size_t i) = 0;
  // After the last record: the damage is cut off as the layer's own read
  // cuts it, and an undamaged image gets the rest of its levels.
  virtual void Complete() noexcept = 0;

  std::atomic<size_t> left{0};  // records not decoded yet
};

template <class Tile, class Mip>
class CDecodedAheadOf final : public CDecodedAhead {
 public:
  CDecodedAheadOf() : m_visit(LevelOneVisit(m_image, m_mip, m_levelOne)) {}
  // False when the stream is not one that decodes into new tiles alone:
  // the layer's own read then reads it.
  bool Prepare(int width, int height, const uint8_t* stored, size_t length) {
    if (!m_image.Resize(width, height)) return false;
    m_mip.SetSource(&m_image);
    if (!m_mip.Resize()) return false;
    if (m_decode.Prepare(m_image, stored, length, &m_visit) != CTileStreamDecode<Tile>::TReady::records) return false;
    left.store(m_decode.Count());
    return true;
  }
  size_t Count() const override { return m_decode.Count(); }
  void DecodeRecord(size_t i) override { m_decode.DecodeRecord(i); }
  void Complete() noexcept override {
    m_read = m_decode.Finish();
    if (!m_read) return;
    const mipmap_detail::CLevelBuildsOnThisThread alone;
    try {
      UpdateMipmapFastFrom(m_mip, m_levelOne ? 2 : 1);
      m_levels = true;
    } catch (...) {
      // Memory ran out: the layer's refresh builds the levels.
    }
  }
  // Hands the pixels to the layer's image, which must be as the layer's
  // read finds it (sized alike, no tile), and the levels along with them
  // when they are built (levels); what the layer's own read of the stream
  // gives. Nothing when the image is not so.
  std::optional<bool> MoveInto(Tile& image, Mip& mip, bool& levels) {
    if (image.Width() != m_image.Width() || image.Height() != m_image.Height()) return std::nullopt;
    for (int r = 0; r < image.TilesDown(); ++r)
      for (int c = 0; c < image.TilesAcross(); ++c)
        if (image.TileGet(c, r)) return std::nullopt;
    image = std::move(m_image);
    levels = m_levels && mip.Source() == &image && mip.IsSized();
    for (int k = 1; levels && k <= Mip::kLevels; ++k) levels = mip.LevelAsIs(k) && m_mip.LevelAsIs(k);
    if (levels) {
      mip.DropStale();
      for (int k = 1; k <= Mip::kLevels; ++k) *mip.LevelAsIs(k) = std::move(*m_mip.LevelAsIs(k));
    }
    return m_read;
  }

 private:
  Tile m_image;
  Mip m_mip;
  bool m_levelOne = false;
  bool m_read = false;
  bool m_levels = false;
  CTileStreamDecode<Tile> m_decode;
  const TTileStreamVisit<Tile> m_visit;
};

// Decodes, before the layers are read one by one, the tile streams that
// their reads would decode straight into new tiles: every record of every
// layer in one pass over the workers, in file order, each layer's levels
// built by the worker that decodes its last record. The layers' reads then
// take them (ReadPixels), and what no layer takes is dropped: a read that
// stops early keeps exactly what it kept before.
class CReadAhead {
 public:
  // Layers of the known kinds beyond room are not looked at: the document
  // cannot take them.
  void Run(const XMLElement* layers, const CPackerDecode& chunks, int room) {
    try {
      Prepare(layers, chunks, room);
      Decode();
    } catch (const std::bad_alloc&) {
      m_layers.clear();  // the layers' reads decode their streams
    }
  }
  // The decoded stream of the layer e, or null.
  template <class Tile, class Mip>
  CDecodedAheadOf<Tile, Mip>* Find(const XMLElement* e) const {
    for (const auto& [element, decoded] : m_layers)
      if (element == e) return dynamic_cast<CDecodedAheadOf<Tile, Mip>*>(decoded.get());
    return nullptr;
  }

 private:
  struct TStream {
    const XMLElement* e;
    std::string type;
    int width, height;
    const uint8_t* stored;
    size_t length;
  };

  // Walks the layers as the read does up to their pixels (the same checks
  // of sizes and offsets, a chunk backing the first layer that names it),
  // then checks and lays out the streams found side by side.
  void Prepare(const XMLElement* layers, const CPackerDecode& chunks, int room) {
    std::vector<TStream> streams;
    std::set<std::string> used;
    for (const XMLElement* e = layers->FirstChildElement("Layer"); e && room > 0; e = e->NextSiblingElement("Layer")) {
      int32_t width = 0, height = 0;
      if (ReadIntAttr(e, "width", width) != TAttrRead::ok || ReadIntAttr(e, "height", height) != TAttrRead::ok ||
          !InSide(width) || !InSide(height) || !InOffset(e, "ofsx") || !InOffset(e, "ofsy"))
        continue;
      std::string type = Attribute(e, "type");
      const bool raster = type == "32bpp" || type == "8bpp" || type == "1bpp" || type == "text";
      if (!raster && type != "vector" && type != "folder") continue;
      --room;
      if (!raster) continue;
      const std::string bin = Attribute(e, "bin");
      TPackerHeader header{};
      const uint8_t* stored = nullptr;
      if (bin.empty() || !used.insert(bin).second || Attribute(e, "binType") != "2" ||
          !chunks.Find(bin.c_str(), header) || header.mode != 0 || !chunks.View(bin.c_str(), header, &stored))
        continue;
      streams.push_back({e, std::move(type), width, height, stored, header.decodedSize});
    }
    std::vector<std::unique_ptr<CDecodedAhead>> made(streams.size());
    RunItems(streams.size(), 1, [&](size_t i) {
      const TStream& s = streams[i];
      const mipmap_detail::CLevelBuildsOnThisThread alone;
      try {
        if (s.type == "8bpp") made[i] = PrepareOf<CImageTile8, CMangaLayer::Mipmap8>(s);
        else if (s.type == "1bpp") made[i] = PrepareOf<CImageTile1, CMangaLayer::Mipmap1>(s);
        else made[i] = PrepareOf<CImageTile32, CMangaLayer::Mipmap32>(s);
      } catch (...) {
        made[i].reset();  // memory ran out: the layer's read decodes the stream
      }
    });
    for (size_t i = 0; i < streams.size(); ++i)
      if (made[i]) m_layers.emplace_back(streams[i].e, std::move(made[i]));
  }

  template <class Tile, class Mip>
  static std::unique_ptr<CDecodedAhead> PrepareOf(const TStream& s) {
    auto decoded = std::make_unique<CDecodedAheadOf<Tile, Mip>>();
    if (!decoded->Prepare(s.width, s.height, s.stored, s.length)) return nullptr;
    return decoded;
  }

  void Decode() {
    std::vector<std::pair<uint32_t, uint32_t>> records;  // layer, record
    for (size_t k = 0; k < m_layers.size(); ++k)
      for (size_t i = 0; i < m_layers[k].second->Count(); ++i) records.emplace_back(uint32_t(k), uint32_t(i));
    RunItems(records.size(), 8, [&](size_t n) {
      CDecodedAhead& layer = *m_layers[records[n].first].second;
      layer.DecodeRecord(records[n].second);
      if (layer.left.fetch_sub(1, std::memory_order_acq_rel) == 1) layer.Complete();
    });
  }

  std::vector<std::pair<const XMLElement*, std::unique_ptr<CDecodedAhead>>> m_layers;
};

struct TReadContext {
  CMangaEngine& doc;
  CPackerDecode& chunks;
  CFontList* fonts;
  bool import;
  int idBase;
  // The file holds more layers, or a layer more objects, than fit.
  bool overLimit = false;
  std::set<std::string> usedChunks = {};
  std::vector<TPendingRefresh> pending = {};
  CReadAhead ahead = {};
};

// Reads the pixels of a bitmap layer's image, its mip level 1 along with
// them; false as ReadPixels. The layer's refresh is queued with the first
// level it still needs.
template <class Tile, class Mip>
bool ReadLayerPixels(TReadContext& ctx, CMangaLayer* layer, Tile& image, Mip& mip, const XMLElement* e,
                     bool histogram) {
  bool levelOne = false, levels = false;
  const TTileStreamVisit<Tile> visit = LevelOneVisit(image, mip, levelOne);
  const auto ahead = [&]() -> std::optional<bool> {
    auto* decoded = ctx.ahead.Find<Tile, Mip>(e);
    return decoded ? decoded->MoveInto(image, mip, levels) : std::nullopt;
  };
  const bool read = ReadPixels(image, e, ctx.chunks, ctx.usedChunks, &visit, ahead);
  ctx.pending.push_back({layer, histogram, levels ? Mip::kLevels + 1 : read && levelOne ? 2 : 1});
  return read;
}

// The mip levels of one layer read, built whole, then its thumbnail, which
// is reduced from a level: the part of the whole-layer refresh that reads
// nothing but the layer's pixels and writes nothing but its levels and
// thumbnails.
void BuildLevels(const TPendingRefresh& p) {
  CMangaLayer& layer = *p.layer;
  switch (layer.Type()) {
    case layerType32:
    case layerTypeText: UpdateMipmapFastFrom(layer.Mip32(), p.firstLevel); break;
    case layerType8: UpdateMipmapFastFrom(layer.Mip8(), p.firstLevel); break;
    case layerType1: UpdateMipmapFastFrom(layer.Mip1(), p.firstLevel); break;
    default: break;
  }
  layer.UpdateThumb();
}

// The rest of the whole-layer refresh (OnUpdate, then the histogram) of one
// layer read, once its levels are built.
void RefreshLayer(const TPendingRefresh& p) {
  p.layer->UpdateWcEdge(nullptr);
  p.layer->UpdateHalftone();
  if (p.histogram) p.layer->UpdateHistogram();
}

// Builds the levels and thumbnails of the layers handed to it (BuildLevels)
// on a thread of its own, one layer after another, while the reader goes on
// decoding the next layers: nothing else reads or writes them before
// Finish. Without that thread (it could not be started) a layer's levels
// are built as it is handed over.
class CLevelBuilder {
 public:
  CLevelBuilder() {
    try {
      m_thread = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
    }
  }
  // Without Finish (the read ended by an exception), the layers handed over
  // still get their levels.
  ~CLevelBuilder() {
    Stop();
    const auto build = [](const TPendingRefresh& p) {
      try {
        BuildLevels(p);
      } catch (...) {
      }
    };
    for (const TPendingRefresh& p : m_queue) build(p);
    for (const TPendingRefresh& p : m_later) build(p);
  }
  CLevelBuilder(const CLevelBuilder&) = delete;
  CLevelBuilder& operator=(const CLevelBuilder&) = delete;

  void Add(const TPendingRefresh& layer) {
    // Levels built already (decoded ahead): the thumbnail alone is left,
    // which Finish makes side by side with the others.
    if (layer.firstLevel > CMangaLayer::Mipmap32::kLevels) {
      try {
        m_later.push_back(layer);
      } catch (const std::bad_alloc&) {
        BuildLevels(layer);
      }
      return;
    }
    if (m_thread.joinable()) {
      try {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(layer);
        m_wake.notify_one();
        return;
      } catch (const std::bad_alloc&) {
      }
    }
    BuildLevels(layer);
  }
  // Finishes the refresh of every layer read (pending holds every layer
  // handed over): the layers still waiting for their levels get them, and
  // every layer the rest of its refresh, side by side on the workers, each
  // layer touching only its own images.
  void Finish(const std::vector<TPendingRefresh>& pending) {
    Stop();
    std::set<const CMangaLayer*> waiting;
    for (const TPendingRefresh& p : m_later) waiting.insert(p.layer);
    for (const TPendingRefresh& p : m_queue) waiting.insert(p.layer);
    m_queue.clear();
    m_later.clear();
    // Colour layers first, the cheapest last, so that the workers end
    // together.
    std::vector<size_t> order(pending.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return Weight(pending[a]) > Weight(pending[b]); });
    RunItems(order.size(), 1, [&](size_t k) {
      const size_t i = order[k];
      try {
        if (waiting.count(pending[i].layer)) BuildLevels(pending[i]);
        RefreshLayer(pending[i]);
      } catch (...) {
        // Memory ran out: the layer keeps what was made so far.
      }
    });
  }

 private:
  static int Weight(const TPendingRefresh& p) {
    switch (p.layer->Type()) {
      case layerType32:
      case layerTypeText: return 3;
      case layerType8: return 2;
      default: return 1;
    }
  }
  // Ends the thread once it is done with its layer; the layers whose
  // levels it did not start stay queued.
  void Stop() noexcept {
    if (!m_thread.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_done = true;
    }
    m_wake.notify_one();
    m_thread.join();
  }

  void Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_done || !m_queue.empty(); });
      if (m_done || m_queue.empty()) return;
      const TPendingRefresh layer = m_queue.front();
      m_queue.pop_front();
      lock.unlock();
      try {
        BuildLevels(layer);
      } catch (...) {
        // Memory ran out: the layer keeps the levels made so far, as on
        // the reading thread, and the thread must not end the program.
      }
      lock.lock();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<TPendingRefresh> m_queue;
  std::vector<TPendingRefresh> m_later;  // handed over, left for Finish
  bool m_done = false;
  std::thread m_thread;
};

// The properties shared by every kind, in the file's order; false at the
// first value that is not a number (what was set stays; ID and parent stay
// those adding gave).
bool ReadProperties(const TReadContext& ctx, CMangaLayer& layer, const XMLElement* e) {
  int32_t ofsx = 0, ofsy = 0;
  if (!ReadIntOr(e, "ofsx", ofsx) || !ReadIntOr(e, "ofsy", ofsy)) return false;
  layer.SetOffset(ofsx, ofsy);
  if (!layer.IsOffsetAligned()) layer.Move(0, 0);
  if (ctx.import) layer.AdjustSize(ctx.doc.Width(), ctx.doc.Height());
  layer.SetName(AttributeNstring(e, "name"));
  const std::string mode = Attribute(e, "mode");
  layer.SetMode(mode.empty() ? layerModeNormal : StringMode(mode));
  int32_t alpha = 255;
  if (!ReadIntOr(e, "alpha", alpha)) return false;
  layer.SetAlpha(uint8_t(alpha));
  layer.SetVisible(ReadFlag(e, "visible", true));
  layer.SetProtectAlpha(ReadFlag(e, "protectAlpha", false));
  layer.SetLocked(ReadFlag(e, "locked", false));
  layer.SetAA(StringAA(Attribute(e, "aa")));
  layer.SetClipping(ReadFlag(e, "clipping", false));
  layer.SetMasking(ReadFlag(e, "masking", false));
  int32_t maskingType = 0, group = -1;
  if (!ReadIntOr(e, "maskingType", maskingType)) return false;
  layer.SetMaskingType(maskingType);
  if (!ReadIntOr(e, "group", group)) return false;
  layer.SetGroup(group);
  layer.SetDraft(ReadFlag(e, "draft", false));
  if (layer.Type() == layerTypeText) {
    // The balloon's settings and lines; the colour below, from the layer's
    // own attribute. The pixels stay as stored: no rendering again.
    GetTextProperty(e, layer.Text(), ctx.fonts);
    int32_t tx = 0, ty = 0;
    if (!ReadIntOr(e, "tofsx", tx) || !ReadIntOr(e, "tofsy", ty)) return false;
    layer.SetTextOffset(tx, ty);
    layer.Text().aa = ReadFlag(e, "taa", true);
    layer.Text().color = ReadColorAttr(e, "color");
  }
  int32_t id = 0, parent = -1;
  if (!ReadIntOr(e, "id", id) || !ReadIntOr(e, "parentId", parent)) return false;
  if (ctx.import) {
    // Shifted past every ID the document holds, so that no imported layer
    // takes an existing one's and imported folders keep their members.
    id = int32_t(std::min<int64_t>(INT32_MAX, int64_t(id) + ctx.idBase));
    if (parent != -1) parent = int32_t(std::min<int64_t>(INT32_MAX, int64_t(parent) + ctx.idBase));
  }
  layer.SetID(id);
  layer.SetParentID(parent);
  return true;
}

TLayerRead ReadLayer(TReadContext& ctx, const XMLElement* e, int index) {
  int32_t width = 0, height = 0;
  if (ReadIntAttr(e, "width", width) != TAttrRead::ok || ReadIntAttr(e, "height", height) != TAttrRead::ok)
    return TLayerRead::skipped;
  if (!InSide(width) || !InSide(height) || !InOffset(e, "ofsx") || !InOffset(e, "ofsy")) return TLayerRead::skipped;

  const std::string type = Attribute(e, "type");
  CMangaEngine& doc = ctx.doc;
  int at = -1;
  CMangaLayer* layer = nullptr;
  if (type == "32bpp") layer = doc.AddLayer32(&at, false, false);
  else if (type == "8bpp") layer = doc.AddLayer8(&at, false);
  else if (type == "1bpp") layer = doc.AddLayer1(&at, false);
  else if (type == "text") layer = doc.AddLayerText(&at, false);
  else if (type == "vector") layer = doc.AddLayerVector(&at, false);
  else if (type == "folder") layer = doc.AddLayerFolder(&at, false);
  else return TLayerRead::skipped;
  if (!layer) return TLayerRead::full;

  const bool raster = layer->TypeBitmap() || layer->Type() == layerTypeText;
  // Sides and offsets are checked above: a layer that still cannot be sized
  // met memory running out, and the document cannot be held.
  if (raster && !layer->Initialize(width, height)) {
    doc.RemoveLayer(at);
    return TLayerRead::stop;
  }
  const std::string stem = "layer" + IntToString(index);
  bool stop = false;
  switch (layer->Type()) {
    case layerType32: {
      if (!ReadLayerPixels(ctx, layer, layer->Image32(), layer->Mip32(), e, true)) stop = true;
      const std::string effect = Attribute(e, "effect");
      if (effect == "wcEdge" || effect == "wcEdge2") {
        layer->SetEffectType(effect == "wcEdge" ? layerEffectWcEdge : layerEffectWcEdge2);
        int32_t v = 0;
        if (ReadIntAttr(e, "wcEdgePx", v) == TAttrRead::ok) layer->SetEffectWcPixel(v);
        if (ReadIntAttr(e, "wcEdgeAlpha", v) == TAttrRead::ok) layer->SetEffectWcAlpha(v);
      }
      layer->ResizeThumb();
      break;
    }
    case layerType8: {
      if (!ReadLayerPixels(ctx, layer, layer->Image8(), layer->Mip8(), e, true)) stop = true;
      layer->ResizeThumb();
      layer->SetColor(ReadColorAttr(e, "color"));
      int32_t lines = 0;
      if (ReadIntAttr(e, "halftoneLine", lines) == TAttrRead::bad) lines = 60;
      THalftoneType tone = halftoneNone;
      if (ReadHalftoneWord(Attribute(e, "halftoneType"), tone)) layer->SetHalftone(tone, lines, true);
      int32_t ox = 0, oy = 0;
      if (ReadIntOr(e, "ofsx", ox) && ReadIntOr(e, "ofsy", oy)) layer->SetOffset(ox, oy);
      layer->UpdateHalftone();
      break;
    }
    case layerType1:
      if (!ReadLayerPixels(ctx, layer, layer->Image1(), layer->Mip1(), e, false)) stop = true;
      layer->ResizeThumb();
      layer->SetColor(ReadColorAttr(e, "color"));
      break;
    case layerTypeText:
      if (!ReadLayerPixels(ctx, layer, layer->Image32(), layer->Mip32(), e, false)) stop = true;
      layer->ResizeThumb();
      break;
    case layerTypeVector: {
      // An object that does not read ends the layer's objects there: the
      // document is refused, as for pixels that do not read, instead of
      // opening without it and every later object of the layer.
      bool full = false;
      if (!OpenVectorLayer(layer, e, &ctx.chunks, stem + "vector", ctx.fonts, nullptr, &full)) stop = true;
      if (full) ctx.overLimit = true;
      int32_t count = layer->Vectors().count();
      if (ReadIntAttr(e, "vectorCount", count) == TAttrRead::bad) stop = true;
      layer->SetVectorCount(count);
      layer->OnUpdate();
      break;
    }
    case layerTypeFolder: {
      bool open = true;
      ReadBoolAttr(e, "folderOpen", open);
      layer->SetOpenFolder(open);
      break;
    }
  }
  if (layer->TypeBitmap()) {
    bool full = false;
    if (!OpenLayerOverlay(layer, e, &ctx.chunks, stem + "overlay", &full)) stop = true;
    if (full) ctx.overLimit = true;
  }
  if (!stop) ReadProperties(ctx, *layer, e);
  return stop ? TLayerRead::stop : TLayerRead::added;
}

// Reads the whole tree; false as OpenZRIProject says.
bool ReadDocument(CMangaEngine& doc, const XMLDocument& xml, CPackerDecode& chunks, CFontList* fonts,
                  CZRIOpenInfo* info, ProgressCallback callback) {
  const bool import = info && info->import;
  const XMLElement* root = xml.FirstChildElement("Zarnip");
  TCanvasRead canvas;
  if (root && !import && !ReadCanvas(root, canvas, doc.ComicGuide())) return false;

  TReadContext ctx{doc, chunks, fonts, import, doc.NextLayerID()};
  int32_t active = doc.LayerNum() - 1;
  if (import) doc.SetActive(doc.LayerNum() - 1);
  else doc.Snaps().clear();

  bool complete = true;
  CLevelBuilder levels;
  if (root) {
    if (!import) ApplyCanvas(doc, canvas);
    if (const XMLElement* layers = root->FirstChildElement("Layers")) {
      int32_t stored = active;
      if (ReadIntAttr(layers, "active", stored) == TAttrRead::ok) active = stored;
      ctx.ahead.Run(layers, chunks, CMangaEngine::kMaxLayers - doc.LayerNum());
      const int32_t count = TiChildNum(layers, "Layer");
      int index = 0;
      for (const XMLElement* e = layers->FirstChildElement("Layer"); e;
           e = e->NextSiblingElement("Layer"), ++index) {
        CallbackStep(callback, index, count);
        const size_t before = ctx.pending.size();
        const TLayerRead r = ReadLayer(ctx, e, index);
        for (size_t k = before; k < ctx.pending.size(); ++k) levels.Add(ctx.pending[k]);
        // A document opened without the layers past the limit would pass
        // for the file, and saving it would write the file over without
        // them: the read fails as for a layer that does not read.
        if (r == TLayerRead::full) ctx.overLimit = true;
        if (r == TLayerRead::full || r == TLayerRead::stop) {
          complete = false;
          break;
        }
      }
    }
  }
  levels.Finish(ctx.pending);
  if (doc.LayerNum() == 0) {
    int at = -1;
    doc.AddLayer32(&at, false);
  }
  if (import) active = doc.LayerNum() - 1;
  const CMangaLayer* chosen = doc.LayerAt(std::clamp(active, 0, std::max(0, doc.LayerNum() - 1)));
  RepairLayerTree(doc);
  for (int i = 0; i < doc.LayerNum(); ++i)
    if (doc.LayerAt(i) == chosen) doc.SetActive(i);
  doc.Merged().AddDirty();
  if (info) info->overLimit = ctx.overLimit;
  return complete;
}

bool OpenChunks(CPackerDecode& chunks, const std::wstring& chunkPath, int64_t offset, int64_t length) {
  if (offset < 0 || offset > INT32_MAX || length < offset) return false;
  if (!chunks.Open(chunkPath) || chunks.Length() != uint64_t(length)) return false;
  chunks.SetOffset(int32_t(offset));
  // A companion cut short would lose its later layers without a word: their
  // chunks would look like ones the file never had.
  return chunks.Intact();
}

// Loads the chunk file, then the XML through loadXml, then reads. Memory
// running out while reading ends the read (no exception leaves it); the
// document keeps what was read.
bool OpenWith(CMangaEngine* document, const std::wstring& chunkPath, int64_t chunkOffset, int64_t chunkLength,
              CFontList* fonts, CZRIOpenInfo* info, ProgressCallback callback,
              const std::function<bool(XMLDocument&)>& loadXml) {
  if (!document) return false;
  try {
    CPackerDecode chunks;
    if (!OpenChunks(chunks, chunkPath, chunkOffset, chunkLength)) return false;
    XMLDocument xml;
    if (!loadXml(xml)) return false;
    // Both files of one save carry the same token (none for files written
    // before tokens): any other pair is refused, never shown mixed.
    const XMLElement* root = xml.RootElement();
    const char* token = root ? root->Attribute(kZRISaveTokenName) : nullptr;
    if (ZRIChunkToken(chunks) != (token ? token : "")) return false;
    return ReadDocument(*document, xml, chunks, fonts, info, callback);
  } catch (...) {
    return false;
  }
}

}  // namespace

bool OpenZRIProject(CMangaEngine* document, const std::wstring& xmlPath, const std::wstring& chunkPath,
                    int64_t chunkOffset, int64_t chunkLength, CFontList* fonts, CZRIOpenInfo* info,
                    ProgressCallback callback) {
  // A companion file of its own: the pair a killed save left mixed is put
  // back first, and its length is then the restored file's.
  if (chunkOffset == 0 && RecoverZRIPair(xmlPath, chunkPath)) chunkLength = int64_t(GetFileSize(chunkPath));
  return OpenWith(document, chunkPath, chunkOffset, chunkLength, fonts, info, callback,
                  [&](XMLDocument& xml) { return LoadXmlFile(xml, xmlPath); });
}

bool OpenZRIProjectText(CMangaEngine* document, const std::vector<char>& xmlText, const std::wstring& chunkPath,
                        int64_t chunkOffset, int64_t chunkLength, CFontList* fonts, CZRIOpenInfo* info,
                        ProgressCallback callback) {
  return OpenWith(document, chunkPath, chunkOffset, chunkLength, fonts, info, callback, [&](XMLDocument& xml) {
    return !xmlText.empty() && xml.Parse(xmlText.data(), xmlText.size()) == tinyxml2::XML_SUCCESS;
  });
}

void RepairLayerTree(CMangaEngine& doc) {
  const int n = doc.LayerNum();
  if (n == 0) return;
  std::vector<int32_t> oldId(static_cast<size_t>(n)), newId(static_cast<size_t>(n), -1);
  int32_t highest = -1;
  {
    std::vector<int32_t> kept;
    for (int i = 0; i < n; ++i) {
      const int32_t id = doc.LayerAt(i)->ID();
      oldId[size_t(i)] = id;
      if (id < 0 || id > kZRIMaxLayerID || std::find(kept.begin(), kept.end(), id) != kept.end()) continue;
      kept.push_back(id);
      newId[size_t(i)] = id;
      highest = std::max(highest, id);
    }
  }
  for (int i = 0; i < n; ++i)
    if (newId[size_t(i)] < 0) newId[size_t(i)] = ++highest;

  // A parent is the nearest folder above the layer that held the parent's
  // ID; with none, the layer is at the top level. Parents then always lie
  // above their members, so no chain can loop.
  std::vector<int> parentIndex(static_cast<size_t>(n), -1);
  for (int i = 0; i < n; ++i) {
    CMangaLayer* layer = doc.LayerAt(i);
    const int32_t p = layer->ParentID();
    if (p != -1)
      for (int j = i + 1; j < n; ++j)
        if (oldId[size_t(j)] == p && doc.LayerAt(j)->Type() == layerTypeFolder) {
          parentIndex[size_t(i)] = j;
          break;
        }
  }
  for (int i = 0; i < n; ++i) {
    CMangaLayer* layer = doc.LayerAt(i);
    layer->SetID(newId[size_t(i)]);
    layer->SetParentID(parentIndex[size_t(i)] < 0 ? -1 : newId[size_t(parentIndex[size_t(i)])]);
  }

  // The stack from the top: each top-level layer, a folder followed by its
  // members at once; siblings keep their order.
  std::vector<std::vector<int>> children(static_cast<size_t>(n));
  std::vector<int> top;
  for (int i = n - 1; i >= 0; --i) {
    if (parentIndex[size_t(i)] < 0) top.push_back(i);
    else children[size_t(parentIndex[size_t(i)])].push_back(i);
  }
  std::vector<int> order;
  order.reserve(size_t(n));
  std::vector<int> pending(top.rbegin(), top.rend());
  while (!pending.empty()) {
    const int i = pending.back();
    pending.pop_back();
    order.push_back(i);
    const auto& c = children[size_t(i)];
    for (auto it = c.rbegin(); it != c.rend(); ++it) pending.push_back(*it);
  }
  std::reverse(order.begin(), order.end());  // bottom first

  std::vector<CMangaLayer*> wanted(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) wanted[size_t(k)] = doc.LayerAt(order[size_t(k)]);
  auto& table = doc.Layers();
  for (int k = 0; k < n; ++k) {
    if (table.at(k) == wanted[size_t(k)]) continue;
    for (int j = k + 1; j < n; ++j)
      if (table.at(j) == wanted[size_t(k)]) {
        table.insert(k, j);
        break;
      }
  }
}

}  // namespace neet
