// The store of indexes: an index stands for its file only while the file has
// the identity it was read with and that reading is proven; the indexes
// together stay within the budget, the least recently used dropped first.
// And file identities: read by name as the file would be opened.
#include "platform/file_index_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "platform/file_identity.h"
#include "platform/text_file.h"
#include "support/test_support.h"

namespace murlo {
namespace {

class SizedIndex : public FileIndex {
 public:
  explicit SizedIndex(std::size_t bytes) : bytes_(bytes) {}
  std::size_t MemoryBytes() const override { return bytes_; }

 private:
  std::size_t bytes_;
};

constexpr int64_t kSecond = 1'000'000'000;

FileIdentity Identity(uint64_t inode, int64_t size, int64_t changedNs) {
  FileIdentity identity;
  identity.device = 1;
  identity.inode = inode;
  identity.size = size;
  identity.modifiedNs = changedNs;
  identity.changedNs = changedNs;
  return identity;
}

TEST(FileIndexStore, AnIndexStandsForTheFileOfItsIdentityWhenItsReadingIsProven) {
  FileIndexStore store;
  const FileIdentity file = Identity(7, 100, 10 * kSecond);
  EXPECT_EQ(store.Lookup("a"), nullptr);
  FileIndex* kept = store.Keep("a", file, 20 * kSecond, std::make_unique<SizedIndex>(10));
  ASSERT_NE(kept, nullptr);
  FileIndexStore::Entry* entry = store.Lookup("a");
  EXPECT_EQ(store.IndexFor(entry, file), kept);
  EXPECT_EQ(FileIndexStore::KeptIndex(entry), kept);
  for (const FileIdentity& other : {Identity(8, 100, 10 * kSecond), Identity(7, 99, 10 * kSecond),
                                    Identity(7, 100, 10 * kSecond + 1), FileIdentity{}}) {
    EXPECT_EQ(store.IndexFor(entry, other), nullptr);
  }
  // Read within two seconds of the file's last change: never trusted.
  store.Keep("b", file, 11 * kSecond, std::make_unique<SizedIndex>(10));
  EXPECT_EQ(store.IndexFor(store.Lookup("b"), file), nullptr);
  EXPECT_TRUE(store.Proven(file, 12 * kSecond + 1));
  EXPECT_FALSE(store.Proven(file, 12 * kSecond));
}

TEST(FileIndexStore, WholeSecondTimestampsHideAChangeWithinTheSecond) {
  FileIndexStore store;
  store.SetWholeSecondTimestamps(true);
  const FileIdentity file = Identity(7, 100, 10 * kSecond + 100);
  store.Keep("a", file, 20 * kSecond, std::make_unique<SizedIndex>(10));
  EXPECT_NE(store.IndexFor(store.Lookup("a"), Identity(7, 100, 10 * kSecond + 900)), nullptr);
  EXPECT_EQ(store.IndexFor(store.Lookup("a"), Identity(7, 100, 11 * kSecond)), nullptr);
  EXPECT_FALSE(store.Proven(file, 12 * kSecond + 999));  // 12 s - 10 s is not over two seconds
}

TEST(FileIndexStore, StaysWithinItsBudgetDroppingTheLeastRecentlyUsed) {
  FileIndexStore store;
  store.SetBudget(300);
  const FileIdentity file = Identity(7, 100, 0);
  for (const char* name : {"a", "b", "c"}) {
    store.Keep(name, file, 10 * kSecond, std::make_unique<SizedIndex>(100));
  }
  EXPECT_NE(store.IndexFor(store.Lookup("a"), file), nullptr);  // "b" is now the oldest
  store.Keep("d", file, 10 * kSecond, std::make_unique<SizedIndex>(100));
  EXPECT_EQ(store.MemoryBytes(), 300u);
  EXPECT_EQ(FileIndexStore::KeptIndex(store.Lookup("b")), nullptr);
  for (const char* name : {"a", "c", "d"}) {
    EXPECT_NE(FileIndexStore::KeptIndex(store.Lookup(name)), nullptr) << name;
  }
  EXPECT_NE(store.Lookup("b"), nullptr);  // still known as read before

  // One index over the whole budget is not kept, and refused for that file.
  EXPECT_EQ(store.Keep("e", file, 10 * kSecond, std::make_unique<SizedIndex>(301)), nullptr);
  EXPECT_TRUE(store.Refused(store.Lookup("e"), file));
  EXPECT_FALSE(store.Refused(store.Lookup("e"), Identity(7, 101, 0)));
  EXPECT_EQ(store.MemoryBytes(), 300u);

  store.SetBudget(150);
  EXPECT_LE(store.MemoryBytes(), 150u);
  store.SetBudget(0);
  EXPECT_EQ(store.MemoryBytes(), 0u);
  store.NoteRead("f");  // a store that keeps nothing remembers nothing
  EXPECT_EQ(store.Lookup("f"), nullptr);
}

TEST(FileIdentity, IsReadByNameAsTheFileWouldBeOpened) {
  testing::TempDir directory;
  testing::WriteFile("Pets.enN", "12345");
  ::mkdir("folder", 0755);
  TextFile file;
  ASSERT_EQ(file.OpenRead("pets.enn"), 0);
  const FileIdentity opened = file.Identity();
  file.Close();
  EXPECT_EQ(opened.size, 5);
  EXPECT_EQ(IdentityOfPath("pets.enn"), opened);  // found case-insensitively
  EXPECT_EQ(IdentityOfPath("Pets.enN"), opened);
  EXPECT_FALSE(IdentityOfPath("folder").Known());
  EXPECT_FALSE(IdentityOfPath("missing").Known());
  EXPECT_FALSE(file.Identity().Known());
  file.OpenMemory("x", 1);
  EXPECT_FALSE(file.Identity().Known());
}

}  // namespace
}  // namespace murlo
