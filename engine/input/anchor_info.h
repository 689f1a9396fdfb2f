#pragma once
// CAnchorInfo and CTransformInfo: what a press hit among the vector and
// material anchors and the floating transform's handles, and the drag it
// started.
//
// Until the hit tests are built, nothing is ever hit.
namespace neet {

class CAnchorInfo {
 public:
  // A drag of an object, anchor or material runs.
  bool Operating() const { return false; }
  void EndOperation() {}
};

class CTransformInfo {
 public:
  bool Operating() const { return false; }
  void EndOperation() {}
};

}  // namespace neet
