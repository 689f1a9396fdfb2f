/*
 * Checks a file format made of named chunks, from the exact bytes written to the refusal of
 * damaged input. Most tests write a container with the encoder, read the file back as bytes,
 * sometimes edit them, and look names up again. Each lookup through the fixture runs once in
 * memory and once straight from a file, and the two must agree. A writer builds its output apart
 * from the target, which changes only on a save or a commit. All files live in the fixture's
 * temporary folder, so counting its entries reveals leftovers.
 */
#include "engine/base/chunk_container.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <zlib.h>

#include "engine/base/text_encoding.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

using Bytes = std::vector<uint8_t>;

// Assembles the value byte by byte, lowest first, so the expected layout does not depend on the
// byte order of the machine. The caller must leave four bytes from at onwards.
uint32_t U32(const Bytes& b, size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
         uint32_t{b[at + 3]} << 24;
}

void SetU32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A file that cannot be opened gives an empty vector, not an error.
Bytes Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const Bytes& b) {
  // The stream is a temporary, so it is flushed and closed when this statement ends and the file
  // can be read right away. Opening it also truncates what an earlier call left there.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                              static_cast<std::streamsize>(b.size()));
}

// Searches the bytes both in memory and through the file, which must agree.
class ChunkContainer : public ::testing::Test {
 protected:
  std::wstring Path(const char* name) { return utf8_to_unicode(dir_.file(name)); }

  // Writes chunks (name, data, mode) into a file and returns its bytes.
  Bytes Write(const std::vector<std::tuple<std::string, std::string, uint32_t>>& chunks) {
    // The target is always c.bin, so a second call in one test replaces the first container.
    // Callers that need the old bytes keep the returned copy.
    CPackerEncode w;
    EXPECT_TRUE(w.Open(Path("c.bin")));
    for (const auto& [name, data, mode] : chunks) {
      EXPECT_TRUE(w.AddData(data.data(), static_cast<int32_t>(data.size()), name.c_str(), mode));
    }
    EXPECT_TRUE(w.Save());
    return Slurp(dir_.file("c.bin"));
  }

  // Looks name up in bytes (loaded at offset) both ways; returns the payload
  // or nullopt when either way fails (both must agree).
  std::optional<std::string> Find(const Bytes& bytes, const char* name, int32_t offset = 0,
                                  TPackerHeader* header = nullptr) {
    CPackerDecode r;
    EXPECT_TRUE(r.OpenMem(bytes.data(), bytes.size()));
    r.SetOffset(offset);
    TPackerHeader h{}, hd{};
    // Both pointers start out owning a byte, so finding them null afterwards proves that the
    // lookup reset them, on failure as well as for an empty chunk.
    std::unique_ptr<uint8_t[]> p(new uint8_t[1]), pd(new uint8_t[1]);
    const bool inMemory = r.Get(name, h, p);
    Spit(dir_.file("d.bin"), bytes);
    const bool direct = CPackerDecode::GetDirect(Path("d.bin"), offset, name, hd, pd);
    EXPECT_EQ(inMemory, direct) << name;
    if (!inMemory) {
      EXPECT_EQ(p, nullptr);
      EXPECT_EQ(pd, nullptr);
      return std::nullopt;
    }
    EXPECT_EQ(std::memcmp(&h, &hd, sizeof h), 0);
    if (header) *header = h;
    // An empty string means the chunk exists without data, while nullopt means that it was not
    // found or was refused.
    if (h.decodedSize == 0) {
      EXPECT_EQ(p, nullptr);
      EXPECT_EQ(pd, nullptr);
      return std::string();
    }
    std::string a(reinterpret_cast<char*>(p.get()), h.decodedSize);
    EXPECT_EQ(a, std::string(reinterpret_cast<char*>(pd.get()), h.decodedSize));
    return a;
  }

  testing_support::TempDir dir_;
};

TEST_F(ChunkContainer, ByteLayout) {
  const std::string text(1000, 'z');
  const Bytes b = Write({{"thumb", "abc", 0}, {"layer0", text, 1}});
  // Stored chunk: header then the bytes.
  EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "PAC ");
  // The header takes 132 bytes: five 4-byte fields, 48 zero bytes and a 64-byte name. With 3 bytes
  // of data the chunk size is 135, which is also where the next chunk starts.
  EXPECT_EQ(U32(b, 4), 135u);
  EXPECT_EQ(U32(b, 8), 0u);
  EXPECT_EQ(U32(b, 12), 3u);
  EXPECT_EQ(U32(b, 16), 3u);
  EXPECT_EQ(Bytes(b.begin() + 20, b.begin() + 68), Bytes(48, 0));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[68])), "thumb");
  // The name field runs from 68 to 131; five letters leave 59 bytes, which must be zero.
  EXPECT_EQ(Bytes(b.begin() + 73, b.begin() + 132), Bytes(59, 0));
  EXPECT_EQ(std::string(b.begin() + 132, b.begin() + 135), "abc");
  // Compressed chunk right behind it: one zlib stream of the stored size.
  const size_t c = 135;
  const uint32_t stored = U32(b, c + 12);
  // The chunk size counts the compressed bytes, not the 1000 decoded ones, since it leads to the
  // next chunk.
  EXPECT_EQ(U32(b, c + 4), 132 + stored);
  EXPECT_EQ(U32(b, c + 8), 1u);
  EXPECT_EQ(U32(b, c + 16), 1000u);
  ASSERT_EQ(b.size(), c + 132 + stored);
  std::string out(1000, '\0');
  uLongf outLen = 1000;
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen, &b[c + 132], stored), Z_OK);
  EXPECT_EQ(out, text);
}

TEST_F(ChunkContainer, FindsChunksByExactName) {
  const Bytes b = Write({{"a", "first", 1}, {"B", "stored", 0}, {"a", "second", 0},
                         {"empty0", "", 0}, {"empty1", "", 1}});
  // Two chunks share this name and the earlier one wins.
  EXPECT_EQ(Find(b, "a"), "first");
  EXPECT_EQ(Find(b, "B"), "stored");
  // Case matters, and the next lookup shows that a trailing space is not trimmed.
  EXPECT_EQ(Find(b, "b"), std::nullopt);
  EXPECT_EQ(Find(b, "a "), std::nullopt);
  EXPECT_EQ(Find(b, "missing"), std::nullopt);
  TPackerHeader h{};
  EXPECT_EQ(Find(b, "empty0", 0, &h), "");
  // An empty stored chunk is the header alone.
  EXPECT_EQ(h.chunkSize, 132u);
  EXPECT_EQ(Find(b, "empty1", 0, &h), "");
  EXPECT_GT(h.storedSize, 0u);  // an empty zlib stream
}

TEST_F(ChunkContainer, SearchesFromTheOffset) {
  Bytes b = Write({{"x", "payload", 1}});
  // Twenty foreign bytes stand before the first chunk. From offset 0 the search meets them instead
  // of a header and gives up rather than scanning ahead, and an offset past the end finds nothing.
  Bytes prefixed(20 + b.size(), 'H');
  std::copy(b.begin(), b.end(), prefixed.begin() + 20);
  EXPECT_EQ(Find(prefixed, "x", 20), "payload");
  EXPECT_EQ(Find(prefixed, "x", 0), std::nullopt);
  EXPECT_EQ(Find(prefixed, "x", 10000), std::nullopt);
}

TEST_F(ChunkContainer, NameBounds) {
  const std::string n63(63, 'n'), n64(64, 'n');
  std::ofstream(dir_.file("src.txt")) << "file data";
  std::ofstream(dir_.file("empty.txt"));
  CPackerEncode w;
  ASSERT_TRUE(w.Open(Path("c.bin")));
  // A name of 63 characters fills the 64-byte field together with its terminator, so 64 characters
  // are refused.
  EXPECT_TRUE(w.AddData("x", 1, n63.c_str(), 0));
  EXPECT_FALSE(w.AddData("x", 1, n64.c_str(), 0));
  // AddFile has the tighter limit: 63 characters are refused and 62 accepted.
  EXPECT_FALSE(w.AddFile(Path("src.txt"), n63.c_str(), 0));
  EXPECT_TRUE(w.AddFile(Path("src.txt"), std::string(62, 'f').c_str(), 1));
  EXPECT_TRUE(w.AddFile(Path("empty.txt"), "e", 1));
  EXPECT_FALSE(w.AddFile(Path("missing.txt"), "m", 0));
  EXPECT_FALSE(w.AddData("x", 1, "mode", 2));
  EXPECT_FALSE(w.AddData("x", -1, "neg", 0));
  // The refused calls above do not spoil the writer: it still saves, and the accepted chunks
  // around them read back.
  ASSERT_TRUE(w.Save());
  const Bytes b = Slurp(dir_.file("c.bin"));
  EXPECT_EQ(Find(b, n63.c_str()), "x");
  EXPECT_EQ(Find(b, std::string(62, 'f').c_str()), "file data");
  EXPECT_EQ(Find(b, "e"), "");
  EXPECT_EQ(Find(b, "mode"), std::nullopt);
}

TEST_F(ChunkContainer, WriterFailures) {
  CPackerEncode never;
  EXPECT_FALSE(never.AddData("x", 1, "x", 0));
  EXPECT_FALSE(never.Save());
  CPackerEncode bad;
  // The folder does not exist, and opening does not create it.
  EXPECT_FALSE(bad.Open(Path("no/folder/c.bin")));
  EXPECT_FALSE(bad.Save());

  // A writer given up after a refused chunk, never saved, leaves the old
  // container whole and no temporary file behind.
  const Bytes old = Write({{"keep", "old", 0}});
  {
    CPackerEncode w;
    ASSERT_TRUE(w.Open(Path("c.bin")));
    ASSERT_TRUE(w.AddData("new", 3, "a", 0));
    EXPECT_FALSE(w.AddData("x", 1, "b", 7));
  }
  // The inner scope has ended, so the writer is already destroyed when the target and the folder
  // are examined.
  EXPECT_EQ(Slurp(dir_.file("c.bin")), old);
  // The one entry is c.bin itself; a leftover temporary file would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
}

TEST_F(ChunkContainer, StreamedChunksMatchWholeOnesAndAreViewedInPlace) {
  // Pieces of every size, an empty chunk and chunks around them: the
  // streamed chunk's bytes equal those of one AddData of the joined pieces.
  const std::vector<std::string> pieces = {"abc", "", std::string(70000, 'q'), "z"};
  std::string joined;
  for (const auto& p : pieces) joined += p;
  // The expected bytes come from the ordinary writer in mode 0, the mode a streamed chunk must end
  // up with.
  const Bytes whole = Write({{"a", "first", 0}, {"s", joined, 0}, {"e", "", 0}, {"z", "last", 1}});
  {
    CPackerEncode w;
    ASSERT_TRUE(w.Open(Path("c.bin")));
    ASSERT_TRUE(w.AddData("first", 5, "a", 0));
    // The total is known only once the callback returns, yet the header in front must carry it: 3
    // + 0 + 70000 + 1 = 70004 bytes stored and a chunk size of 70136. The empty piece adds nothing
    // and does not end the chunk.
    ASSERT_TRUE(w.AddStream("s", [&](const CPackerEncode::ChunkSink& sink) {
      for (const auto& p : pieces)
        if (!sink(p.data(), p.size())) return false;
      return true;
    }));
    ASSERT_TRUE(w.AddStream("e", [](const CPackerEncode::ChunkSink&) { return true; }));
    ASSERT_TRUE(w.AddData("last", 4, "z", 1));
    ASSERT_TRUE(w.Save());
  }
  const Bytes streamed = Slurp(dir_.file("c.bin"));
  EXPECT_EQ(streamed, whole);

  CPackerDecode r;
  ASSERT_TRUE(r.OpenMem(streamed.data(), streamed.size()));
  TPackerHeader h{};
  const uint8_t* at = nullptr;
  ASSERT_TRUE(r.View("s", h, &at));
  ASSERT_EQ(h.decodedSize, joined.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(at), h.decodedSize), joined);
  ASSERT_TRUE(r.View("e", h, &at));
  // The pointer still held the previous chunk's address, so null shows that viewing an empty chunk
  // resets it.
  EXPECT_EQ(at, nullptr);
  EXPECT_FALSE(r.View("z", h, &at));  // compressed: no bytes to view in place
  EXPECT_FALSE(r.View("missing", h, &at));

  // A refused piece fails the chunk, and a name too long writes nothing.
  CPackerEncode w;
  ASSERT_TRUE(w.Open(Path("d.bin")));
  EXPECT_FALSE(w.AddStream("s", [](const CPackerEncode::ChunkSink&) { return false; }));
  EXPECT_FALSE(w.AddStream(std::string(64, 'n').c_str(), [](const CPackerEncode::ChunkSink&) { return true; }));
}

TEST_F(ChunkContainer, TwoPhaseWriteWaitsForCommit) {
  const Bytes old = Write({{"keep", "old", 0}});
  CPackerEncode w;
  ASSERT_TRUE(w.Open(Path("c.bin")));
  ASSERT_TRUE(w.AddData("new", 3, "fresh", 1));
  // The new container is complete at this point, but the target must keep its old bytes until the
  // commit.
  ASSERT_TRUE(w.CloseNoRename());
  EXPECT_EQ(Slurp(dir_.file("c.bin")), old);
  ASSERT_TRUE(w.Commit());
  // The commit leaves no second file beside the target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);
  // The commit replaces the whole container, so chunks of the old one are gone instead of being
  // merged.
  const Bytes now = Slurp(dir_.file("c.bin"));
  EXPECT_EQ(Find(now, "fresh"), "new");
  EXPECT_EQ(Find(now, "keep"), std::nullopt);
  // Save after a completed but uncommitted write gives it up.
  ASSERT_TRUE(w.Open(Path("c.bin")));
  ASSERT_TRUE(w.AddData("x", 1, "x", 0));
  ASSERT_TRUE(w.CloseNoRename());
  // Once the write has been closed this way, Save reports failure and the target keeps the
  // committed bytes.
  EXPECT_FALSE(w.Save());
  EXPECT_EQ(Slurp(dir_.file("c.bin")), now);
}

TEST_F(ChunkContainer, RefusesBrokenContainers) {
  const std::string big(5000, 'q');
  const Bytes good = Write({{"s", "stored", 0}, {"z", big, 1}});
  // The second chunk starts after the first one's 132-byte header and its 6 bytes of "stored".
  const size_t z = 132 + 6;
  ASSERT_EQ(Find(good, "z"), big);

  // Edits at small offsets hit the first chunk, though "z" is looked up: the walk must pass that
  // header to get there. Edits from z on hit the second chunk itself; z + 12 is its stored size, z
  // + 16 its decoded size, and z + 140 the ninth byte of its compressed stream.
  struct Case {
    const char* what;
    void (*edit)(Bytes&, size_t z);
  } cases[] = {
      {"magic", [](Bytes& b, size_t) { b[0] = 'X'; }},
      {"chunk size disagrees", [](Bytes& b, size_t) { SetU32(b, 4, 140); }},
      {"stored size disagrees", [](Bytes& b, size_t z) { SetU32(b, z + 12, U32(b, z + 12) - 1); }},
      {"truncated", [](Bytes& b, size_t) { b.pop_back(); }},
      {"corrupt stream", [](Bytes& b, size_t z) { b[z + 140] ^= 0xff; }},
      {"decoded size too small", [](Bytes& b, size_t z) { SetU32(b, z + 16, 4999); }},
      {"decoded size too large", [](Bytes& b, size_t z) { SetU32(b, z + 16, 5001); }},
      {"decoded size impossible", [](Bytes& b, size_t z) { SetU32(b, z + 16, 0xfffffff0u); }},
  };
  for (const Case& c : cases) {
    // Each case edits a fresh copy, so one kind of damage cannot hide another.
    Bytes b = good;
    c.edit(b, z);
    EXPECT_EQ(Find(b, "z"), std::nullopt) << c.what;
  }
  // A stored chunk whose decoded size differs from its stored size.
  Bytes b = good;
  // Offset 16 is the first chunk's decoded size; 7 contradicts the 6 bytes stored.
  SetU32(b, 16, 7);
  EXPECT_EQ(Find(b, "s"), std::nullopt);
  // A chunk of an unknown mode is passed over.
  b = good;
  // Offset 8 is the mode. Unlike a wrong magic or size, an unknown mode leaves the chunk sizes
  // usable, so the chunk behind it is still found.
  SetU32(b, 8, 5);
  EXPECT_EQ(Find(b, "s"), std::nullopt);
  EXPECT_EQ(Find(b, "z"), big);
}

// The first chunk stays readable when the file is cut inside the second,
// so only a walk over every header tells a damaged file from a whole one.
TEST_F(ChunkContainer, IntactOnlyWhenSoundChunksFillTheFile) {
  const Bytes good = Write({{"s", "stored", 0}, {"z", std::string(5000, 'q'), 1}, {"e", "", 0}});
  const size_t second = 132 + 6;
  // The walk starts at the offset, so bytes in front of it are not judged.
  const auto intact = [](const Bytes& b, int32_t offset = 0) {
    CPackerDecode r;
    EXPECT_TRUE(r.OpenMem(b.data(), b.size()));
    r.SetOffset(offset);
    return r.Intact();
  };
  EXPECT_TRUE(intact(good));
  Bytes behind(7, 0xee);  // other data before the chunks, as in a single-file document
  behind.insert(behind.end(), good.begin(), good.end());
  EXPECT_TRUE(intact(behind, 7));

  struct Case {
    const char* what;
    size_t keep;  // bytes kept of the good file
  } cut[] = {{"inside the second chunk", second + 200}, {"inside a header", second + 50},
             {"a header short of the end", good.size() - 1}};
  // The last chunk is an empty stored one, so dropping the final byte cuts its header. In each
  // case the first chunk is untouched, and a successful lookup therefore does not prove the file
  // whole.
  for (const Case& c : cut) {
    const Bytes b(good.begin(), good.begin() + ptrdiff_t(c.keep));
    EXPECT_FALSE(intact(b)) << c.what;
    EXPECT_EQ(Find(b, "s"), "stored") << c.what;
  }
  Bytes padded = good;
  // Even one zero byte behind the last chunk counts as damage, because the chunks must end exactly
  // where the data ends.
  padded.push_back(0);
  EXPECT_FALSE(intact(padded)) << "bytes behind the last chunk";
  Bytes magic = good;
  magic[second] = 'X';
  EXPECT_FALSE(intact(magic));
  // Cut exactly between chunks, the file reads as a whole smaller one.
  EXPECT_TRUE(intact(Bytes(good.begin(), good.begin() + ptrdiff_t(second))));
}

TEST_F(ChunkContainer, ReaderOpen) {
  CPackerDecode r;
  EXPECT_FALSE(r.Open(Path("missing")));
  std::ofstream(dir_.file("empty"));
  EXPECT_FALSE(r.Open(Path("empty")));
  Write({{"n", "data", 1}});
  // The same reader opens a good file after two failed attempts, so a failure does not make it
  // unusable.
  ASSERT_TRUE(r.Open(Path("c.bin")));
  EXPECT_EQ(r.Length(), GetFileSize(Path("c.bin")));
  TPackerHeader h;
  std::unique_ptr<uint8_t[]> p;
  ASSERT_TRUE(r.Get("n", h, p));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p.get()), 4), "data");
  EXPECT_FALSE(CPackerDecode::GetDirect(Path("missing"), 0, "n", h, p));
  // A negative offset is refused even though the file and the name both exist.
  EXPECT_FALSE(CPackerDecode::GetDirect(Path("c.bin"), -1, "n", h, p));
}

}  // namespace
}  // namespace neet
