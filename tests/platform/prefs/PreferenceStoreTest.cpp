/*
 * Exercises the preference store through real files in temporary folders, and through stores held
 * in memory where the disk doesn't matter. Tests that care about persistence write through one
 * store, let it close, and read through a second one opened on the same folder, so the values must
 * have come from disk. The damage tests spoil the file first, then look at three things together:
 * the log, the files set aside, and the new store. Log checks depend on the recent lines being
 * cleared beforehand, and tests of the process-wide store close it when done because that state is
 * shared by the whole test program.
 */
#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/Log.h"
#include "support/TempDirectory.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;
using testsupport::TempDirectory;

// Lists the damaged stores kept in a folder, one path for each. The -wal and -shm companions are
// left out, so a store set aside together with its side files still counts as one and callers can
// compare the size with 1 or 2.
std::vector<std::string> SetAsideFiles(const std::string& directory) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(directory)) {
    std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can match nowhere but at the start, so this is a "begins
    // with" test. The live store's own file lacks the suffix and is skipped.
    if (name.rfind(std::string(PreferenceStore::FileName) + PreferenceStore::DamagedSuffix, 0) ==
            0 &&
        name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
      found.push_back(entry.path().string());
  }
  return found;
}

// Reads in binary so that the bytes can be compared exactly. A file that can't be opened gives an
// empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Looks through the recent log lines for a fragment. Callers clear those lines first, otherwise a
// message from an earlier test could satisfy the check.
bool LogMentions(const std::string& fragment) {
  for (const auto& line : engine::Log::Recent())
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

TEST(PreferenceStore, AbsentKeysReadTheirDefaults) {
  TempDirectory dir;
  auto store = PreferenceStore::OpenFile(dir.path());
  ASSERT_FALSE(store->inMemory());
  EXPECT_EQ(store->GetInt("Missing"), 0);
  EXPECT_EQ(store->GetInt("Missing", 7), 7);
  EXPECT_EQ(store->GetFloat("Missing"), 0.0f);
  EXPECT_EQ(store->GetFloat("Missing", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("Missing"), "");
  EXPECT_EQ(store->GetString("Missing", "none"), "none");
  EXPECT_FALSE(store->HasKey("Missing"));
}

// The first store lives in an inner scope so that it is closed before the second opens. The
// numeric reads pass 99 as default, a value absent from both lists, so a lost key can't pass for a
// stored one.
TEST(PreferenceStore, ValuesSurviveReopeningExactly) {
  TempDirectory dir;
  const std::vector<int32_t> ints = {0, 1, -1, INT32_MAX, INT32_MIN};
  const std::vector<float> floats = {0.0f,    -0.0f,   0.1f,        -1234.5f,
                                     FLT_MAX, FLT_MIN, 16777216.0f, 1e-40f};
  // The explicit length 10 counts the three letters, the nul and "inside"; without it the string
  // would end at the nul and the case would test nothing special.
  const std::vector<std::string> strings = {"",
                                            "PLAYER 4711",
                                            "ünïcödé ✓",
                                            std::string("nul\0inside", 10),
                                            "'; DROP TABLE preferences; --",
                                            std::string(10000, 'x')};
  {
    auto store = PreferenceStore::OpenFile(dir.path());
    for (size_t i = 0; i < ints.size(); ++i) store->SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i)
      store->SetFloat("float" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < strings.size(); ++i)
      store->SetString("string" + std::to_string(i), strings[i]);
  }
  auto store = PreferenceStore::OpenFile(dir.path());
  for (size_t i = 0; i < ints.size(); ++i)
    EXPECT_EQ(store->GetInt("int" + std::to_string(i), 99), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i) {
    float read = store->GetFloat("float" + std::to_string(i), 99.0f);
    // Compares bytes because == treats 0.0f and -0.0f as equal and would miss a lost sign. The
    // denormal 1e-40f must also come back bit for bit.
    EXPECT_EQ(std::memcmp(&read, &floats[i], sizeof read), 0)
        << "float " << i << " read back as " << read;
  }
  for (size_t i = 0; i < strings.size(); ++i)
    EXPECT_EQ(store->GetString("string" + std::to_string(i)), strings[i]);
  EXPECT_TRUE(SetAsideFiles(dir.path()).empty());
}

// The keys differ by case, by a trailing space, or contain quotes and query wildcards. Each gets
// its index plus one, 1 to 8, so no stored value equals the default 0, and two keys treated as the
// same would show up as an overwritten number.
TEST(PreferenceStore, KeysAreExactAndNeverPartOfTheQuery) {
  auto store = PreferenceStore::CreateInMemory();
  const std::vector<std::string> keys = {"CueOwnStatusOak",
                                         "CueOwnStatusoak",
                                         "CueOwnStatusOak ",
                                         "k' OR '1'='1",
                                         "x\"); DELETE FROM preferences; --",
                                         "%",
                                         "_",
                                         ""};
  for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int32_t>(i) + 1);
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(store->GetInt(keys[i]), static_cast<int32_t>(i) + 1) << keys[i];
  EXPECT_FALSE(store->HasKey("CueOwnStatusOAK"));
  EXPECT_FALSE(store->HasKey("k"));
}

// A key holds one value of one type. Reading it as another type gives the caller's default without
// conversion, while HasKey still reports it; the last set decides the type, so the old string is
// gone once the integer is written.
TEST(PreferenceStore, AValueOfAnotherTypeReadsAsTheDefaultAndASetReplacesIt) {
  auto store = PreferenceStore::CreateInMemory();
  store->SetInt("Key", 5);
  EXPECT_EQ(store->GetFloat("Key", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("Key", "d"), "d");
  EXPECT_TRUE(store->HasKey("Key"));

  store->SetString("Key", "five");
  EXPECT_EQ(store->GetInt("Key", -1), -1);
  EXPECT_EQ(store->GetString("Key"), "five");

  store->SetInt("Key", 6);
  EXPECT_EQ(store->GetInt("Key"), 6);
  EXPECT_EQ(store->GetString("Key", "d"), "d");
}

// A set is committed when it returns: another connection sees it while the writer stays open.
TEST(PreferenceStore, EverySetIsCommittedAtOnceInAWriteAheadLog) {
  TempDirectory dir;
  auto writer = PreferenceStore::OpenFile(dir.path());
  // Both stores stay open on the same folder throughout. The side file is looked for at the end
  // while they are still open, since closing may fold the log back into the main file.
  auto reader = PreferenceStore::OpenFile(dir.path());
  writer->SetFloat("CoinBalance", 500.0f);
  EXPECT_EQ(reader->GetFloat("CoinBalance"), 500.0f);
  writer->SetFloat("CoinBalance", 499.0f);
  EXPECT_EQ(reader->GetFloat("CoinBalance"), 499.0f);
  reader->SetString("PlayerName", "from the other side");
  EXPECT_EQ(writer->GetString("PlayerName"), "from the other side");
  EXPECT_TRUE(fs::exists(dir.File(std::string(PreferenceStore::FileName) + "-wal")));
}

// One way to spoil a store. The function receives the path the store's file will have and creates
// whatever should be there; the name becomes part of the test's name, so it must be made of
// letters and digits.
struct Damage {
  const char* name;
  void (*inflict)(const std::string& file);
};

void WriteGarbage(const std::string& file) {
  std::ofstream(file, std::ios::binary)
      << "this is not a preference store, just some text the player typed\n";
}

// Spoils the middle of a store that was valid. The 400 values of 64 bytes come to 25600 bytes,
// well past the 12288 the size check asks for. Noise then covers bytes 4196 to 12387, leaving the
// beginning intact, so the damage can't be seen from the header alone.
void SmashPagesOfARealStore(const std::string& file) {
  {
    auto store = PreferenceStore::OpenFile(fs::path(file).parent_path().string());
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(64, 'v'));
  }
  ASSERT_GT(fs::file_size(file), 3 * 4096u);
  // Opening for both reading and writing keeps the existing contents; output mode alone would
  // empty the file.
  std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(4096 + 100);
  std::string noise(2 * 4096, '\xA5');
  out.write(noise.data(), static_cast<std::streamsize>(noise.size()));
}

// The folder is given a child so that it isn't empty and can't be cleared by simply removing an
// empty directory.
void MakeItADirectory(const std::string& file) {
  fs::create_directories(fs::path(file) / "inside");
}

void TruncateTheHeader(const std::string& file) {
  { PreferenceStore::OpenFile(fs::path(file).parent_path().string())->SetInt("LaunchCounter", 3); }
  // The contents must be read before the next line, which empties the file on opening. Just the
  // first 50 bytes are put back.
  std::string whole = ReadFile(file);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << whole.substr(0, 50);
}

class DamagedStore : public testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsReportedSetAsideAndReplacedByAFreshStore) {
  TempDirectory dir;
  const std::string file = dir.File(PreferenceStore::FileName);
  GetParam().inflict(file);
  // Kind and contents are recorded before the store is opened, because opening moves the damaged
  // item away.
  const bool wasDirectory = fs::is_directory(file);
  const std::string damagedBytes = wasDirectory ? "" : ReadFile(file);
  // Cleared after the damage is done, since some of the damaging functions open a store themselves
  // and could log.
  engine::Log::ClearRecent();

  auto store = PreferenceStore::OpenFile(dir.path());

  EXPECT_TRUE(LogMentions("damaged")) << "the player's log says nothing about the lost store";
  auto aside = SetAsideFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  if (!wasDirectory) {
    EXPECT_EQ(ReadFile(aside[0]), damagedBytes) << "the damaged file was changed, not kept";
  }
  ASSERT_FALSE(store->inMemory());
  EXPECT_EQ(store->path(), file);
  // The truncated store had LaunchCounter 3 and the smashed one had key1, so these reads show that
  // nothing of the old contents leaked into the fresh store.
  EXPECT_EQ(store->GetInt("LaunchCounter", 0), 0);
  EXPECT_FALSE(store->HasKey("key1"));
  store->SetString("PlayerName", "after the damage");
  // Closes the fresh store so that the next open reads it from disk and judges it anew.
  store.reset();
  EXPECT_EQ(PreferenceStore::OpenFile(dir.path())->GetString("PlayerName"), "after the damage");
  EXPECT_EQ(SetAsideFiles(dir.path()).size(), 1u) << "the fresh store was set aside again";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore,
                         testing::Values(Damage{"Garbage", WriteGarbage},
                                         Damage{"SmashedPages", SmashPagesOfARealStore},
                                         Damage{"Directory", MakeItADirectory},
                                         Damage{"TruncatedHeader", TruncateTheHeader}),
                         [](const testing::TestParamInfo<Damage>& info) {
                           return std::string(info.param.name);
                         });

TEST(PreferenceStore, ASecondDamageIsSetAsideUnderAnotherName) {
  TempDirectory dir;
  const std::string file = dir.File(PreferenceStore::FileName);
  WriteGarbage(file);
  // The returned store is dropped at the end of the statement, so the file is closed before it is
  // spoiled again. Reusing the first name would leave one file instead of two.
  PreferenceStore::OpenFile(dir.path());
  WriteGarbage(file);
  PreferenceStore::OpenFile(dir.path());
  EXPECT_EQ(SetAsideFiles(dir.path()).size(), 2u);
}

TEST(PreferenceStore, ADataDirectoryThatCannotBeMadeLeavesAWorkingStoreInMemory) {
  TempDirectory dir;
  std::ofstream(dir.File("plain-file")) << "x";
  engine::Log::ClearRecent();
  // A folder can't be created beneath a plain file, whatever the user's permissions, so this fails
  // for root as well.
  auto store = PreferenceStore::OpenFile(dir.File("plain-file") + "/baize");
  EXPECT_TRUE(store->inMemory());
  EXPECT_TRUE(LogMentions("will not be kept"));
  store->SetInt("SoundState", 0);
  EXPECT_EQ(store->GetInt("SoundState", 1), 0);
}

TEST(PreferenceStore, TheProcessWideStoreIsTheOneOpenedLast) {
  TempDirectory first, second;
  PreferenceStore::Open(first.path()).SetInt("Which", 1);
  EXPECT_EQ(PreferenceStore::Get().path(), first.File(PreferenceStore::FileName));
  PreferenceStore::Open(second.path());
  // The second folder's store knows nothing of the 1 written in the first. Writing 2 here and then
  // finding 1 after reopening the first proves the two are kept apart.
  EXPECT_EQ(PreferenceStore::Get().GetInt("Which", 0), 0);
  PreferenceStore::Get().SetInt("Which", 2);
  PreferenceStore::Open(first.path());
  EXPECT_EQ(PreferenceStore::Get().GetInt("Which"), 1);
  PreferenceStore::Close();
}

TEST(PreferenceStore, AStoreNobodyOpenedKeepsNothingOnDisk) {
  // An earlier test may have left a store open, which would hide the fallback being tested.
  PreferenceStore::Close();
  engine::Log::ClearRecent();
  PreferenceStore& store = PreferenceStore::Get();
  EXPECT_TRUE(store.inMemory());
  EXPECT_TRUE(LogMentions("before it was opened"));
  store.SetInt("x", 1);
  EXPECT_EQ(PreferenceStore::Get().GetInt("x"), 1);
  PreferenceStore::Close();
}

// Sets an environment variable for the length of a scope, or unsets it when the value is null, and
// puts the former state back on destruction.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv or unsetenv may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Kept as a pointer, so the name must outlive this object; the tests pass literals.
  const char* name_;
  // Empty when the variable was not set, which differs from set to an empty string and is restored
  // by unsetting.
  std::optional<std::string> old_;
};

TEST(PreferenceStore, DefaultDirectoryFollowsTheDesktopConvention) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  // A null entry means the variable is unset, "" that it is set but empty. With neither variable
  // there is no folder to name and the result is empty.
  const std::vector<Case> cases = {
      {"/data/xdg", "/home/p", "/data/xdg/baize"},
      {nullptr, "/home/p", "/home/p/.local/share/baize"},
      {"", "/home/p", "/home/p/.local/share/baize"},
      {"relative/xdg", "/home/p", "/home/p/.local/share/baize"},  // relative paths are ignored
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnvironment home("HOME", c.home);
    EXPECT_EQ(PreferenceStore::DefaultDirectory(), c.expected) << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
