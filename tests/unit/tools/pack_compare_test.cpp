// check --compare: two copies of the fixture pack that differ by one topic
// (and by a block and a fallback line), each difference reported once, where
// the lack is.
#include "pack_compare.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "pack_fixture.h"

namespace murlo::tools {
namespace {

using murlo::testing::Crlf;
using murlo::testing::TempDir;
using murlo::testing::WriteFile;

// The fixture pack as language "xx" in `directory`.
void CopyAs(const std::string& directory) {
  std::filesystem::create_directory(directory);
  for (const auto& entry : std::filesystem::directory_iterator(testing::FixturePack("good"))) {
    std::string name = entry.path().filename().string();
    name.replace(name.find(".en"), 3, ".xx");
    std::filesystem::copy_file(entry.path(), directory + "/" + name);
  }
}

TEST(PackCompareTest, ReportsTheTopicAndFilesOnlyOnePackHas) {
  TempDir temp;
  testing::CopyGoodPack("en");
  CopyAs("xx");
  WriteFile("xx/topic.xxt", Crlf("_dog\npets\n_coffee\ndrinks\n---\n"));  // no "clock"
  std::filesystem::remove("xx/clock.xxN");
  std::filesystem::remove("xx/clock.xxQ");
  std::filesystem::remove("xx/pets.xxQ");
  WriteFile("xx/unknown.xxn", Crlf("I see.\n---\n"));
  WriteFile("xx/drinks.xxN", Crlf("_like coffee\nDo you like it black?|black\n---\n"));

  testing::ToolRun run = testing::RunTool({"check", "--compare", "en", "en", "xx", "xx"});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.out,
            "en/pets.enQ:1: warning: xx/pets.xxQ is missing\n"
            "en/topic.ent:5: warning: the topic \"clock\" has no row in xx/topic.xxt\n"
            "xx/drinks.xxN:1: warning: 1 block, en/drinks.enN has 3\n"
            "xx/unknown.xxn:1: warning: 1 line to choose, en/unknown.enn has 3\n");

  // The same pack twice: nothing to say.
  EXPECT_EQ(testing::RunTool({"check", "--compare", "en", "en", "en", "en"}).out, "");
  EXPECT_EQ(testing::RunTool({"check", "--compare", "en", "en", "none", "xx"}).code, 1);
}

}  // namespace
}  // namespace murlo::tools
