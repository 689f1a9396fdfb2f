# Writes OUTPUT: a C++ table of the FILES (paths relative to SOURCE_DIR,
# sorted) as byte arrays, named by those paths. Run by resources/CMakeLists.txt.
string(REPLACE "|" ";" FILES "${FILES}")
set(body "")
set(entries "")
set(index 0)
foreach(f ${FILES})
  file(READ ${SOURCE_DIR}/${f} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" bytes "${bytes}")
  # One byte more than the file: a zero that makes every resource a C string too.
  string(APPEND body "alignas(16) const unsigned char kData${index}[] = {\n${bytes}0};\n")
  string(APPEND entries "    {\"${f}\", kData${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
if(index EQUAL 0)
  set(entries "    {\"\", nullptr, 0},\n")
endif()
file(WRITE ${OUTPUT}.tmp
"// Generated from resources/ by cmake/embed_resources.cmake; do not edit.
#include \"resources/builtin_resource_table.h\"

namespace neet::resources {
namespace {
${body}}  // namespace

extern const Entry kEntries[] = {
${entries}};
extern const size_t kEntryCount = ${index};

}  // namespace neet::resources
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
