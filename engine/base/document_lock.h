#pragma once
// Document locks warn a user who opens a document that someone else has open
// (on a shared folder, say). While a document is open, a lock file named
// after it with ".lock" appended stands beside it and holds the user's name
// as UTF-16LE code units, without byte-order mark or terminator. Locks are
// advisory: nothing stops a user who confirms from opening a locked document.
//
// Each installation lists the lock files it made in "lock.xml" in its
// settings folder, so it can delete them at shutdown and, after a crash, at
// the next start:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Files><File name="/path/to/page.zri.lock" process="4711"/>...</Files>
// Only listed files whose names end in ".lock" are ever deleted. "process"
// is the id of the process that took the lock (missing in lists of older
// versions): copies of the program running on one settings folder share
// the list, and none releases a lock another running copy took.
//
// Every operation takes the settings folder first (a path with or without
// the closing separator). Each reads the list, changes it and writes it back
// whole through a temporary file; UI thread only.
#include <map>
#include <string>
#include <vector>

namespace neet {

class CLockInfo {
 public:
  // Locking off; the user name is the login name ("UserName" when unknown).
  CLockInfo();

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  const std::wstring& UserName() const { return userName_; }
  void SetUserName(const std::wstring& name) { userName_ = name; }

  // Appends the "name" of every "File" element of the folder's "lock.xml";
  // a missing, unreadable or malformed list appends nothing.
  void GetLockList(const std::wstring& folder, std::vector<std::wstring>& list) const;
  // Writes list as the folder's "lock.xml"; false when it cannot be written
  // (the old file then stays).
  bool SaveLockList(const std::wstring& folder, const std::vector<std::wstring>& list) const;

  // Locks a document: lists its lock file and writes the user's name into
  // it. The lock file is made only once it is listed, so every lock file
  // made can be found again. A document already listed keeps its lock file
  // (it is written again only when missing). A lock file this installation
  // did not list and that names another user (or cannot be read) is theirs:
  // it is neither listed nor written, and true is given. Does nothing, and
  // gives true, while locking is off and for the never-saved document
  // "Untitled". False when the list or the lock file cannot be written.
  //
  // Every successful LockAdd is one holder of the lock (a second window on
  // the same document, say); LockRelease gives up one holder, and the lock
  // file goes only with the last. Paths are compared by CanonicalPath, so
  // any spelling of a document names the same lock.
  bool LockAdd(const std::wstring& folder, const std::wstring& documentPath);
  // Gives up one holder of the document's lock; with the last one, deletes
  // the lock file when this installation listed it, and unlists it once the
  // file is gone, unless another running copy of the program took it. Does nothing for "Untitled", nor while locking is off for
  // a document this run holds no lock of.
  // False when the list cannot be written or the lock file cannot be
  // deleted (it then stays listed and held for a later try). A lock this
  // run took is released even after locking was turned off: left behind,
  // it would tell others the document is open for as long as it stands.
  bool LockRelease(const std::wstring& folder, const std::wstring& documentPath);
  // Deletes every listed lock file that names this user (also while locking
  // is off), then the list itself; a listed lock naming anyone else is left
  // alone. Locks another copy of the program still running took stay listed
  // and in place; those of copies that ended (a crash) go. A lock file that
  // cannot be deleted stays listed, and the result is then false.
  bool LockReleaseAll(const std::wstring& folder);

  // Whether the document's lock file is one of ours: listed by this
  // installation (this run, or another copy of the program running with the
  // same settings) and naming this user. The file holds only a name, so a
  // lock of ours on another machine, or one a crash left unlisted, cannot
  // be told from someone else's.
  bool OwnLock(const std::wstring& folder, const std::wstring& documentPath) const;

  // The lock file of a document: its path with ".lock" appended.
  static std::wstring LockPath(const std::wstring& documentPath);
  // The user name held in the document's lock file; false when there is no
  // lock file or it cannot be read or is too large to be one.
  static bool ReadLockUser(const std::wstring& documentPath, std::wstring& user);

 private:
  bool enabled_ = false;
  std::wstring userName_;
  // Holders per lock file (by its canonical path) in this run.
  std::map<std::wstring, int> holders_;
};

}  // namespace neet
