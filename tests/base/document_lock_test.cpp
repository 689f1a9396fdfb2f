#include "engine/base/document_lock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/base/text_encoding.h"
#include "tests/support/temp_dir.h"

namespace neet {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The settings folder and the documents sit in folders with non-ASCII names,
// so every path goes through UTF-8 to the file system.
class DocumentLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Utf8(settings_));
    fs::create_directories(Utf8(docs_));
    lock_.SetEnabled(true);
    lock_.SetUserName(L"山田 \U0001F3A8");
  }
  fs::path Utf8(const std::wstring& path) const { return fs::path(unicode_to_utf8(path)); }
  std::vector<std::wstring> List() const {
    std::vector<std::wstring> list;
    lock_.GetLockList(settings_, list);
    return list;
  }
  fs::path ListFile() const { return Utf8(settings_) / "lock.xml"; }

  testing_support::TempDir dir_;
  const std::wstring root_ = utf8_to_unicode(dir_.path().string());
  const std::wstring settings_ = root_ + L"/設定/";
  const std::wstring docs_ = root_ + L"/原稿";
  const std::wstring doc_ = docs_ + L"/ページ1.zri";
  CLockInfo lock_;
};

TEST_F(DocumentLockTest, LockWritesTheUserNameAndListsTheLockOnce) {
  ASSERT_TRUE(lock_.LockAdd(settings_, doc_));
  const fs::path lockFile = Utf8(doc_ + L".lock");
  // UTF-16LE without byte-order mark or terminator: the emoji is a surrogate pair.
  EXPECT_EQ(ReadBytes(lockFile), std::string("\x71\x5c\x30\x75\x20\x00\x3c\xd8\xa8\xdf", 10));
  std::wstring user;
  EXPECT_TRUE(CLockInfo::ReadLockUser(doc_, user));
  EXPECT_EQ(user, L"山田 \U0001F3A8");

  // A second lock of the same document neither lists it again nor rewrites
  // the lock file (which may by now hold someone else's name).
  WriteBytes(lockFile, std::string("x\0", 2));
  ASSERT_TRUE(lock_.LockAdd(settings_, doc_));
  EXPECT_EQ(List(), std::vector<std::wstring>{doc_ + L".lock"});
  EXPECT_EQ(ReadBytes(lockFile), std::string("x\0", 2));

  const std::string xml = ReadBytes(ListFile());
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
  EXPECT_NE(xml.find(unicode_to_utf8(doc_ + L".lock")), std::string::npos);
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(("xmllint --noout '" + ListFile().string() + "'").c_str()), 0);
  }
}

TEST_F(DocumentLockTest, ReleaseDeletesOnlyTheDocumentsOwnLock) {
  const std::wstring other = docs_ + L"/ページ2.zri";
  ASSERT_TRUE(lock_.LockAdd(settings_, doc_));
  ASSERT_TRUE(lock_.LockAdd(settings_, other));
  // Another letter case is another document, and was never locked here.
  WriteBytes(Utf8(docs_ + L"/ページ1.ZRI.lock"), "someone");
  ASSERT_TRUE(lock_.LockRelease(settings_, docs_ + L"/ページ1.ZRI"));
  EXPECT_TRUE(fs::exists(Utf8(docs_ + L"/ページ1.ZRI.lock")));
  EXPECT_EQ(List().size(), 2u);

  ASSERT_TRUE(lock_.LockRelease(settings_, doc_));
  EXPECT_FALSE(fs::exists(Utf8(doc_ + L".lock")));
  EXPECT_TRUE(fs::exists(Utf8(other + L".lock")));
  EXPECT_EQ(List(), std::vector<std::wstring>{other + L".lock"});
}

// Any spelling of a document's path (through "..", "." or a link) names its
// one lock: a window that named it otherwise must not list a second lock,
// nor fail to find the first at its close.
TEST_F(DocumentLockTest, AnySpellingOfADocumentNamesItsOneLock) {
  const fs::path lockFile = Utf8(doc_ + L".lock");
  fs::create_directory_symlink(Utf8(docs_), Utf8(root_ + L"/link"));
  for (const std::wstring& other :
       {docs_ + L"/../原稿/ページ1.zri", root_ + L"/link/ページ1.zri", docs_ + L"/./ページ1.zri"}) {
    SCOPED_TRACE(unicode_to_utf8(other));
    ASSERT_TRUE(lock_.LockAdd(settings_, doc_));
    ASSERT_TRUE(lock_.LockAdd(settings_, other));
    EXPECT_EQ(List(), std::vector<std::wstring>{doc_ + L".lock"});
    ASSERT_TRUE(lock_.LockRelease(settings_, other));
    ASSERT_TRUE(lock_.LockRelease(settings_, doc_));
    EXPECT_FALSE(fs::exists(lockFile));
    EXPECT_TRUE(List().empty());
  }
}

// Two windows on one document (or a copy made from a template the user is
// editing) each hold the lock; the first to close must not free the
// document while the other still edits it.
TEST_F(DocumentLockTest, LockStaysUntilItsLastHolderReleasesIt) {
  const fs::path lockFile = Utf8(doc_ + L".lock");
  const std::wstring other = docs_ + L"/../原稿/ページ1.zri";
  ASSERT_TRUE(lock_.LockAdd(settings_, doc_));
  ASSERT_TRUE(lock_.LockAdd(settings_, doc_));
  ASSERT_TRUE(lock_.LockAdd(settings_, other));
  for (const std::wstring& path : {doc_, other}) {
    ASSERT_TRUE(lock_.LockRelease(settings_, path));
    EXPECT_TRUE(fs::exists(lockFile));
    EXPECT_EQ(List(), std::vector<std::wstring>{doc_ + L".lock"});
  }
  ASSERT_TRUE(lock_.LockRelease(settings_, doc_));
  EXPECT_FALSE(fs::exists(lockFile));
  EXPECT_TRUE(List().empty());
}

// A lock file found beside a document when it is opened, that this
// installation did not make, belongs to whoever made it: the open (confirmed
// by the user) leaves it as it is, and the close does not delete it. A stale
// one in this user's own name is taken over, so it goes at the close.
TEST_F(DocumentLockTest, AnotherUsersLockIsNeitherOverwrittenNorDeleted) {
  const fs::path lockFile = Utf8(doc_ + L".lock");
  const std::string theirs("s\0u\0e\0", 6);
  for (const std::string& bytes : {theirs, std::string(64 * 1024 + 2, 'a')}) {
    WriteBytes(lockFile, bytes);
    EXPECT_TRUE(lock_.LockAdd(settings_, doc_));
    EXPECT_TRUE(List().empty());
    EXPECT_TRUE(lock_.LockRelease(settings_, doc_));
    EXPECT_EQ(ReadBytes(lockFile), bytes);
  }
  WriteBytes(lockFile, theirs);
  lock_.SetUserName(L"sue");
  ASSERT_TRUE(lock_.LockAdd(settings_, doc_));
  EXPECT_EQ(List(), std::vector<std::wstring>{doc_ + L".lock"});
  ASSERT_TRUE(lock_.LockRelease(settings_, doc_));
  EXPECT_FALSE(fs::exists(lockFile));
}

TEST_F(DocumentLockTest, NothingIsLockedWhileOffOrForUntitled) {
  lock_.SetEnabled(false);
  EXPECT_TRUE(lock_.LockAdd(settings_, doc_));
  EXPECT_TRUE(lock_.LockRelease(settings_, doc_));
  lock_.SetEnabled(true);
  EXPECT_TRUE(lock_.LockAdd(settings_, L"Untitled"));
  EXPECT_FALSE(fs::exists(ListFile()));
  EXPECT_FALSE(fs::exists(Utf8(doc_ + L".lock")));
  EXPECT_FALSE(fs::exists(fs::current_path() / "Untitled.lock"));
}

// Locking turned off while a document is open: its lock still goes when
// it closes. Locks this run did not take stay untouched while off.
TEST_F(DocumentLockTest, LockTakenWhileOnIsReleasedAfterLockingIsTurnedOff) {
  const std::wstring second = docs_ + L"/ページ2.zri";
  ASSERT_TRUE(lock_.LockAdd(settings_, doc_));
  CLockInfo otherCopy;  // another copy of the program on the same settings
  otherCopy.SetEnabled(true);
  otherCopy.SetUserName(lock_.UserName());
  ASSERT_TRUE(otherCopy.LockAdd(settings_, second));
  lock_.SetEnabled(false);
  EXPECT_TRUE(lock_.LockRelease(settings_, doc_));
  EXPECT_FALSE(fs::exists(Utf8(doc_ + L".lock")));
  EXPECT_TRUE(lock_.LockRelease(settings_, second));
  EXPECT_TRUE(fs::exists(Utf8(second + L".lock")));
  EXPECT_EQ(List(), std::vector<std::wstring>{second + L".lock"});
}

// Our own lock is one this installation listed in this user's name; a lock
// file in another name, or one it never listed, is not.
TEST_F(DocumentLockTest, OwnLockIsListedAndInThisUsersName) {
  const fs::path lockFile = Utf8(doc_ + L".lock");
  EXPECT_FALSE(lock_.OwnLock(settings_, doc_));
  ASSERT_TRUE(lock_.LockAdd(settings_, doc_));
  EXPECT_TRUE(lock_.OwnLock(settings_, doc_));
  EXPECT_TRUE(lock_.OwnLock(settings_, docs_ + L"/../原稿/ページ1.zri"));
  CLockInfo renamed = lock_;
  renamed.SetUserName(L"sue");
  EXPECT_FALSE(renamed.OwnLock(settings_, doc_));
  ASSERT_TRUE(lock_.LockRelease(settings_, doc_));
  // The same name, written elsewhere (another machine, or a crash that left
  // the file unlisted), cannot be told from someone else's.
  std::ofstream(lockFile, std::ios::binary) << std::string("\x71\x5c\x30\x75\x20\x00\x3c\xd8\xa8\xdf", 10);
  EXPECT_FALSE(lock_.OwnLock(settings_, doc_));
}

TEST_F(DocumentLockTest, ReleaseAllDeletesOnlyListedLockFiles) {
  ASSERT_TRUE(lock_.LockAdd(settings_, doc_));
  lock_.SetEnabled(false);  // release-all works while locking is off
  // A damaged or edited list must not make us delete anything but lock files.
  const std::wstring document = docs_ + L"/大事.zri";
  const std::wstring backup = docs_ + L"/x.lock.bak";
  const std::wstring bare = docs_ + L"/.lock";
  for (const std::wstring& path : {document, backup, bare}) WriteBytes(Utf8(path), "keep");
  const std::wstring unlisted = docs_ + L"/other.zri.lock";
  WriteBytes(Utf8(unlisted), "keep");
  std::vector<std::wstring> list = List();
  list.insert(list.end(), {document, backup, bare, docs_ + L"/gone.zri.lock"});
  ASSERT_TRUE(lock_.SaveLockList(settings_, list));

  EXPECT_TRUE(lock_.LockReleaseAll(settings_));
  EXPECT_FALSE(fs::exists(Utf8(doc_ + L".lock")));
  EXPECT_FALSE(fs::exists(ListFile()));
  for (const std::wstring& path : {document, backup, bare, unlisted}) {
    EXPECT_TRUE(fs::exists(Utf8(path))) << unicode_to_utf8(path);
  }
}

TEST_F(DocumentLockTest, ReleaseAllLeavesLocksThatNameSomeoneElse) {
  // A list copied from another machine names locks other users hold now.
  ASSERT_TRUE(lock_.LockAdd(settings_, doc_));
  CLockInfo other;
  other.SetEnabled(true);
  other.SetUserName(L"Someone Else");
  const std::wstring theirs = docs_ + L"/共有.zri";
  ASSERT_TRUE(other.LockAdd(root_ + L"/", theirs));
  const std::wstring emptyLock = docs_ + L"/empty.zri.lock";
  WriteBytes(Utf8(emptyLock), "");
  std::vector<std::wstring> list = List();
  list.insert(list.end(), {theirs + L".lock", emptyLock});
  ASSERT_TRUE(lock_.SaveLockList(settings_, list));

  EXPECT_TRUE(lock_.LockReleaseAll(settings_));
  EXPECT_FALSE(fs::exists(Utf8(doc_ + L".lock")));
  EXPECT_FALSE(fs::exists(ListFile()));
  std::wstring holder;
  ASSERT_TRUE(CLockInfo::ReadLockUser(theirs, holder));
  EXPECT_EQ(holder, L"Someone Else");
  EXPECT_TRUE(fs::exists(Utf8(emptyLock)));
}

// The settings folder deleted while documents are open (a clean-up tool)
// takes the list of locks with it: the locks of this run still go when
// their documents close and at the end, never one that names someone else.
TEST_F(DocumentLockTest, LocksOfThisRunGoAfterTheListWasLost) {
  const std::wstring second = docs_ + L"/ページ2.zri";
  const std::wstring third = docs_ + L"/ページ3.zri";
  for (const std::wstring& doc : {doc_, second, third}) ASSERT_TRUE(lock_.LockAdd(settings_, doc));
  fs::remove_all(Utf8(settings_));
  // Someone else took the third document's lock over meanwhile.
  WriteBytes(Utf8(third + L".lock"), std::string("x\0", 2));

  lock_.LockRelease(settings_, doc_);
  EXPECT_FALSE(fs::exists(Utf8(doc_ + L".lock")));
  EXPECT_TRUE(fs::exists(Utf8(second + L".lock")));
  fs::create_directories(Utf8(settings_));
  lock_.LockReleaseAll(settings_);
  EXPECT_FALSE(fs::exists(Utf8(second + L".lock")));
  EXPECT_EQ(ReadBytes(Utf8(third + L".lock")), std::string("x\0", 2));
}

// A second copy of the program on the same settings folder: a process that
// takes its locks with start, reports, and on Finish runs finish and ends.
class OtherCopy {
 public:
  OtherCopy(const std::function<bool()>& start, const std::function<void()>& finish) {
    int ready[2], go[2];
    if (::pipe(ready) != 0 || ::pipe(go) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      const char ok = start() ? 1 : 0;
      char byte = 0;
      if (::write(ready[1], &ok, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(2);
      finish();
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char ok = 0;
    started_ = pid_ > 0 && ::read(ready[0], &ok, 1) == 1 && ok == 1;
    ::close(ready[0]);
    go_ = go[1];
  }
  ~OtherCopy() { Finish(); }
  bool Started() const { return started_; }
  // Lets the copy finish and waits until it has ended.
  void Finish() {
    if (pid_ <= 0) return;
    const char byte = 1;
    if (::write(go_, &byte, 1) != 1) ::kill(pid_, SIGKILL);
    ::close(go_);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool started_ = false;
};

TEST_F(DocumentLockTest, LocksOfAnotherRunningCopyOutliveThisCopysStartAndClose) {
  const std::wstring theirs = docs_ + L"/ページ2.zri";
  const std::wstring both = docs_ + L"/ページ3.zri";
  CLockInfo copy;
  copy.SetEnabled(true);
  copy.SetUserName(lock_.UserName());
  OtherCopy other([&] { return copy.LockAdd(settings_, theirs) && copy.LockAdd(settings_, both); },
                  [&] { copy.LockReleaseAll(settings_); });
  ASSERT_TRUE(other.Started());

  // This copy starts (releasing what a crash may have left), opens a
  // document of its own and the one the other copy has open, and closes.
  EXPECT_TRUE(lock_.LockReleaseAll(settings_));
  ASSERT_TRUE(lock_.LockAdd(settings_, doc_));
  ASSERT_TRUE(lock_.LockAdd(settings_, both));
  EXPECT_TRUE(lock_.LockRelease(settings_, both));
  EXPECT_TRUE(fs::exists(Utf8(both + L".lock")));
  EXPECT_TRUE(lock_.LockReleaseAll(settings_));
  EXPECT_FALSE(fs::exists(Utf8(doc_ + L".lock")));
  for (const std::wstring& doc : {theirs, both}) EXPECT_TRUE(fs::exists(Utf8(doc + L".lock"))) << unicode_to_utf8(doc);
  EXPECT_EQ(List(), (std::vector<std::wstring>{theirs + L".lock", both + L".lock"}));

  // The other copy's close still finds and releases its locks.
  other.Finish();
  for (const std::wstring& doc : {theirs, both}) EXPECT_FALSE(fs::exists(Utf8(doc + L".lock"))) << unicode_to_utf8(doc);
  EXPECT_FALSE(fs::exists(ListFile()));
}

TEST_F(DocumentLockTest, LocksOfACopyThatEndedWithoutClosingGoAtTheNextStart) {
  const std::wstring theirs = docs_ + L"/ページ2.zri";
  CLockInfo copy;
  copy.SetEnabled(true);
  copy.SetUserName(lock_.UserName());
  OtherCopy crashed([&] { return copy.LockAdd(settings_, theirs); }, [] {});
  ASSERT_TRUE(crashed.Started());
  crashed.Finish();
  // Its lock, taken over by this copy when it opens the document, goes at
  // this copy's close too.
  ASSERT_TRUE(lock_.LockAdd(settings_, doc_));
  ASSERT_TRUE(lock_.LockAdd(settings_, theirs));
  EXPECT_TRUE(lock_.LockRelease(settings_, theirs));
  EXPECT_FALSE(fs::exists(Utf8(theirs + L".lock")));

  OtherCopy again([&] { return copy.LockAdd(settings_, theirs); }, [] {});
  ASSERT_TRUE(again.Started());
  again.Finish();
  EXPECT_TRUE(lock_.LockReleaseAll(settings_));
  for (const std::wstring& doc : {doc_, theirs}) EXPECT_FALSE(fs::exists(Utf8(doc + L".lock"))) << unicode_to_utf8(doc);
  EXPECT_FALSE(fs::exists(ListFile()));
}

TEST_F(DocumentLockTest, NoLockFileIsMadeThatCannotBeListed) {
  const std::wstring missing = root_ + L"/no-such-settings/";
  EXPECT_FALSE(lock_.LockAdd(missing, doc_));
  EXPECT_FALSE(fs::exists(Utf8(doc_ + L".lock")));

  // A lock that cannot be written is still listed, so release-all finds it.
  EXPECT_FALSE(lock_.LockAdd(settings_, root_ + L"/no-such-folder/a.zri"));
  EXPECT_EQ(List(), std::vector<std::wstring>{root_ + L"/no-such-folder/a.zri.lock"});
  EXPECT_TRUE(lock_.LockReleaseAll(settings_));
}

TEST_F(DocumentLockTest, DamagedListReadsAsEmpty) {
  for (const std::string& text : {std::string("<Files><File name="), std::string("<Other/>"), std::string()}) {
    WriteBytes(ListFile(), text);
    EXPECT_TRUE(List().empty()) << text;
  }
  ASSERT_TRUE(lock_.LockAdd(settings_, doc_));
  EXPECT_EQ(List(), std::vector<std::wstring>{doc_ + L".lock"});
}

}  // namespace
}  // namespace neet
