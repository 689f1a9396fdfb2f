// The layered document checked by independent readers: xmllint for the
// XML file, Python's zlib for the chunk file and its tile streams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/text_encoding.h"
#include "engine/document/manga_engine.h"
#include "engine/files/zri_writer.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

// Walks the chunk container, inflates every mode-1 chunk, checks the
// thumbnail's size against the XML and inflates every tile of every tile
// stream to exactly its tile size; the first tile of layer 0 must equal
// the bytes in the third argument.
const char* const kChecker = R"PY(
import struct, sys, zlib
import xml.etree.ElementTree as ET
xml_path, bin_path, tile_path = sys.argv[1:4]
data = open(bin_path, 'rb').read()
chunks, at = {}, 0
while at < len(data):
    magic, size, mode, stored, decoded = struct.unpack_from('<4sIIII', data, at)
    assert magic == b'PAC ' and size == 132 + stored and mode in (0, 1), at
    name = data[at + 68:at + 132].split(b'\0')[0].decode()
    body = data[at + 132:at + 132 + stored]
    if mode == 1:
        body = zlib.decompress(body)
    assert len(body) == decoded, name
    chunks[name] = body
    at += size
assert at == len(data)
root = ET.parse(xml_path).getroot()
thumb = root.find('Thumb')
assert len(chunks['thumb']) == int(thumb.get('width')) * int(thumb.get('height')) * 4
tile_bytes = {'32bpp': 65536, '8bpp': 16384, '1bpp': 2048}
first = {}
for index, layer in enumerate(root.find('Layers')):
    kind = layer.get('type')
    if kind not in tile_bytes:
        continue
    stream = chunks[layer.get('bin')]
    count, = struct.unpack_from('<i', stream, 0)
    pos = 4
    if count:
        assert struct.unpack_from('<i', stream, 4)[0] == 128
        pos = 8
    for _ in range(count):
        col, row, codec, length = struct.unpack_from('<iiii', stream, pos)
        pos += 16
        assert codec == 0
        tile = zlib.decompress(stream[pos:pos + length])
        assert len(tile) == tile_bytes[kind], (index, col, row)
        first.setdefault(index, tile)
        pos += length
        while pos % 4:
            assert stream[pos] == 0
            pos += 1
    assert pos == len(stream)
assert first[0] == open(tile_path, 'rb').read()
)PY";

// Saves a three-layer document and hands the files to outside programs. A failed assert in the
// Python script ends it with a nonzero exit status, which is how a mismatch reaches the last
// expectation.
TEST(ZRIInterop, FilesReadByIndependentTools) {
  ZARNIP_NEED_TOOL(testing_support::CommandSucceeds("command -v xmllint"), "xmllint (libxml2-utils)");
  ZARNIP_NEED_TOOL(testing_support::CommandSucceeds("command -v python3"), "python3");
  testing_support::TempDir dir;
  CMangaEngine doc(nullptr, nullptr);
  ASSERT_TRUE(doc.Initialize(300, 200));
  int at = -1;
  // The colour layer has to come first in the saved layer list, because the script compares layer
  // index 0 with the 32-bit tile written below.
  CMangaLayer* colour = doc.AddLayer32(&at, false);
  CMangaLayer* grey = doc.AddLayer8(&at, false);
  CMangaLayer* bits = doc.AddLayer1(&at, false);
  ASSERT_TRUE(colour && grey && bits);
  // The name mixes markup characters with non-ASCII text, so a writer that put it into the XML
  // unescaped would make both XML parsers fail.
  colour->SetName(L"a&b <c> \"d\" 漢字");
  // With tiles of 128 pixels, x up to 297 and y up to 149 reach tile columns 0 to 2 and rows 0 and
  // 1, which gives six tiles in a layer.
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 300; x += 3) {
      colour->Image32().PixelSet(x, y, TBpp32{uint8_t(x), uint8_t(y), 7, 255});
      grey->Image8().PixelSet(x, y, TBpp8{uint8_t(x ^ y)});
      bits->Image1().PixelSet(x, y, TBpp1{1});
    }
  // Only the XML path is passed to the save call. The name d.zribin must therefore match the one
  // the writer derives from d.zri.
  const std::string xml = dir.file("d.zri"), bin = dir.file("d.zribin"), tile = dir.file("tile"),
                    script = dir.file("check.py");
  ASSERT_TRUE(SaveZRIProject(&doc, utf8_to_unicode(xml), true, nullptr));
  {
    // The inner scope closes this stream, and so flushes it, before Python opens the file.
    std::ofstream out(tile, std::ios::binary);
    // A 32-bit tile is 128 * 128 * 4 = 65536 bytes. Tile (0, 0) exists because the loop has set
    // pixels in it.
    out.write(reinterpret_cast<const char*>(colour->Image32().TileGet(0, 0)->PixelAddress(0, 0)), 65536);
    std::ofstream(script) << kChecker;
  }
  EXPECT_EQ(std::system(("xmllint --noout '" + xml + "'").c_str()), 0);
  // The order of the arguments must match the sys.argv unpacking in the script: XML, chunk file,
  // tile.
  EXPECT_EQ(std::system(("python3 '" + script + "' '" + xml + "' '" + bin + "' '" + tile + "'").c_str()), 0);
}

}  // namespace
}  // namespace neet
