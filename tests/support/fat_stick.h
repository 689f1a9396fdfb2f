#pragma once
// A FAT file system of a few MiB in an image file, mounted through FUSE
// (fusefat) under a fresh temporary folder, as a memory stick is: letter
// case ignored, no hard or symbolic links, no permission bits, no ":" or "?"
// in names. Mounting needs mkfs.vfat, fusefat and the right to mount FUSE
// file systems (/dev/fuse); Mounted() is false without them. Tests that use
// it belong to a suite whose name ends in "Interop" (outside programs).
#include <filesystem>
#include <string>

#include "tests/support/outside_tool.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class FatStick {
 public:
  FatStick() : mount_(dir_.path() / "stick") {
    const std::string image = dir_.file("stick.img");
    std::error_code ec;
    std::filesystem::create_directory(mount_, ec);
    // mkfs.vfat lives in the administrator's folder, not always searched.
    mounted_ = !ec && CommandSucceeds("PATH=\"$PATH:/usr/sbin:/sbin\" mkfs.vfat -C '" + image + "' 8192") &&
               CommandSucceeds("fusefat -o rw+ '" + image + "' '" + mount_.string() + "'");
  }
  ~FatStick() {
    if (mounted_ && !CommandSucceeds("fusermount -u '" + mount_.string() + "'"))
      CommandSucceeds("umount '" + mount_.string() + "'");
  }
  FatStick(const FatStick&) = delete;
  FatStick& operator=(const FatStick&) = delete;

  bool Mounted() const { return mounted_; }
  // The stick's top folder.
  const std::filesystem::path& path() const { return mount_; }

 private:
  TempDir dir_;
  std::filesystem::path mount_;
  bool mounted_ = false;
};

}  // namespace testing_support

// In a test body: skips (fails where outside programs are required) unless
// the stick is mounted.
#define ZARNIP_NEED_FAT_STICK(stick) \
  ZARNIP_NEED_TOOL((stick).Mounted(), "a FAT file system through FUSE (mkfs.vfat, fusefat, /dev/fuse)")
