// The vector clipboard record's payload: what it is built as, and every
// payload another program could write that must be refused.
#include "app/objects/vector_clip_record.h"

#include "engine/edit/clipboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Shifting writes the low byte first whatever the host's byte order: 0x89abcdef becomes ef cd ab
// 89.
std::string Ints(std::initializer_list<uint32_t> values) {
  std::string out;
  for (uint32_t v : values)
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
  return out;
}

TEST(VectorClipRecord, BuildsTheLittleEndianLayoutAndReadsItBack) {
  TVectorClipRecord record;
  record.source = 0x89abcdefu;
  record.layer = 2;
  record.count = 5;
  record.indices = {0, 3, 4};
  const std::string payload = BuildVectorClipPayload(record);
  // The fourth number is not a field of the record: it is k, the number of indices that follow,
  // here 3. The order is source, layer, count, k, indices.
  EXPECT_EQ(payload, Ints({0x89abcdefu, 2, 5, 3, 0, 3, 4}));
  TVectorClipRecord read;
  ASSERT_TRUE(ParseVectorClipPayload(neet::kClipVectorCut, payload, read));
  EXPECT_EQ(read.source, record.source);
  EXPECT_EQ(read.layer, 2);
  EXPECT_EQ(read.count, 5);
  EXPECT_EQ(read.indices, record.indices);
}

// A payload holds only if its length is exactly 16 + 4k bytes, the count is at most 1024, and the
// indices rise strictly and stay below the count. The "huge k" case matters because 0x40000000 * 4
// wraps to 0 in 32 bits, which would make a bare header look complete. An empty selection is
// valid, and so is index 1023 in a layer of 1024.
TEST(VectorClipRecord, RefusesWhatDoesNotHold) {
  struct Case {
    const char* what;
    int32_t kind;
    std::string payload;
    bool ok;
  };
  const Case cases[] = {
      {"nothing selected", neet::kClipVectorCopy, Ints({7, 0, 3, 0}), true},
      {"image marker", neet::kClipOwnBitmap, Ints({7, 0, 3, 0}), false},
      {"empty record kind", 0, Ints({7, 0, 3, 1, 0}), false},
      {"shorter than the header", neet::kClipVectorCopy, Ints({7, 0, 3}), false},
      {"k beyond the size", neet::kClipVectorCopy, Ints({7, 0, 3, 2, 0}), false},
      {"bytes past k", neet::kClipVectorCopy, Ints({7, 0, 3, 1, 0, 1}), false},
      {"k beyond the count", neet::kClipVectorCopy, Ints({7, 0, 1, 2, 0, 1}), false},
      {"huge k", neet::kClipVectorCopy, Ints({7, 0, 3, 0x40000000u}), false},
      {"negative k", neet::kClipVectorCopy, Ints({7, 0, 3, 0xffffffffu}), false},
      {"negative layer", neet::kClipVectorCopy, Ints({7, 0xffffffffu, 3, 0}), false},
      {"count past a layer's capacity", neet::kClipVectorCopy, Ints({7, 0, 1025, 0}), false},
      {"repeated index", neet::kClipVectorCopy, Ints({7, 0, 3, 2, 1, 1}), false},
      {"descending indices", neet::kClipVectorCopy, Ints({7, 0, 3, 2, 2, 1}), false},
      {"index past the count", neet::kClipVectorCopy, Ints({7, 0, 3, 1, 3}), false},
      {"negative index", neet::kClipVectorCopy, Ints({7, 0, 3, 1, 0xffffffffu}), false},
      {"full layer, last index", neet::kClipVectorCut, Ints({7, 0, 1024, 1, 1023}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TVectorClipRecord out;
    // No payload above carries layer 42, so a parser that stored the header before refusing the
    // rest would be caught here.
    out.layer = 42;
    EXPECT_EQ(ParseVectorClipPayload(c.kind, c.payload, out), c.ok);
    if (!c.ok) {
      EXPECT_EQ(out.layer, 42) << "a refused payload leaves the output alone";
    }
  }
}

}  // namespace
