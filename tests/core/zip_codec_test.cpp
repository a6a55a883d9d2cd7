/*
 * Checks gzip and zip packing in memory, by round trips through ZipCodec and against the system's
 * gzip, zip and unzip tools. Tests that need a tool exchange files with it in a temporary folder
 * and skip themselves when it is not installed. Unpacking reports through two channels, an
 * optional result and an optional message: good input gives a result and no message, damaged input
 * a message and no result, and absent input neither. The output cap is state shared by all tests,
 * so the one that lowers it restores it through a guard.
 */
#include "core/zip_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

using qv::Bytes;
using qv::ZipCodec;
namespace fs = std::filesystem;

// Mixed data: runs that compress and noise that does not.
Bytes SampleBytes(std::size_t n, unsigned seed = 7) {
  // The fixed seed makes the bytes the same on each run, so a failure can be repeated.
  std::mt19937 rng(seed);
  Bytes b(n);
  // Blocks of 512 bytes alternate: bytes 0 to 511 repeat 0 to 12, bytes 512 to 1023 are noise, and
  // so on. Samples of 512 bytes or fewer therefore hold no noise.
  for (std::size_t i = 0; i < n; ++i)
    b[i] = (i / 512) % 2 ? static_cast<std::uint8_t>(rng()) : static_cast<std::uint8_t>(i % 13);
  return b;
}

// A folder that lives as long as the object. The random number in its name keeps runs sharing the
// same root apart.
class TempDir {
 public:
  TempDir() {
    // The environment variable, when set, replaces the system's temporary folder as the parent.
    const char* root = std::getenv("QV_DATA_ROOT");
    path_ = fs::path(root ? root : fs::temp_directory_path().string()) /
            ("zip_codec_" + std::to_string(std::random_device{}()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The overload with an error code does not throw on a failed removal, which matters in a
    // destructor.
    fs::remove_all(path_, ec);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

// The stream is closed on return, so a tool started afterwards sees the whole file.
void WriteFile(const fs::path& p, const Bytes& b) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A file that cannot be opened reads as empty bytes, so a missing output shows up as a failed
// comparison.
Bytes ReadFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Asks the shell, whose exit status is 0 only if it can find the command.
bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Restores the output cap after a test that lowers it.
struct CapGuard {
  // Taken when the guard is built, so the guard must come before the first change of the cap.
  std::size_t saved = ZipCodec::MaxOutputSize();
  ~CapGuard() { ZipCodec::SetMaxOutputSize(saved); }
};

TEST(ZipCodec, GzipRoundTripsAtEveryLevel) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{100000}}) {
    const Bytes input = SampleBytes(size);
    for (int level : {0, 3, 9}) {
      // Starts with old text to show that a success clears the message and does not merely leave
      // it alone.
      std::optional<std::string> msg = "stale";
      auto out = ZipCodec::GunzipBytes(ZipCodec::GzipBytes(input, level), msg);
      ASSERT_TRUE(out.has_value()) << "size " << size << " level " << level << ": " << msg.value_or("");
      EXPECT_EQ(*out, input);
      EXPECT_FALSE(msg.has_value());
    }
  }
}

TEST(ZipCodec, GzipOutputIsAStandardMember) {
  const Bytes input = SampleBytes(100000);
  const Bytes gz = ZipCodec::GzipBytes(input, 3);
  // The smallest gzip member has a 10-byte header and an 8-byte trailer.
  ASSERT_GE(gz.size(), 18u);
  EXPECT_EQ(gz[0], 0x1f);
  EXPECT_EQ(gz[1], 0x8b);
  EXPECT_EQ(gz[2], 8);  // deflate
  // Placed after the header checks, so those still run on a machine without the tool.
  if (!HaveTool("gzip")) GTEST_SKIP() << "no gzip tool";
  TempDir dir;
  WriteFile(dir / "data.gz", gz);
  const std::string cmd = "gzip -dc '" + (dir / "data.gz").string() + "' > '" + (dir / "data").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(ReadFile(dir / "data"), input);
}

TEST(ZipCodec, ReadsWhatGzipWrites) {
  if (!HaveTool("gzip")) GTEST_SKIP() << "no gzip tool";
  const Bytes input = SampleBytes(30000, 3);
  TempDir dir;
  WriteFile(dir / "data", input);
  // Here the tool packs and the codec unpacks, the reverse of the test above, so an error shared
  // by both halves of the codec cannot hide.
  const std::string cmd = "gzip -9 -c '" + (dir / "data").string() + "' > '" + (dir / "data.gz").string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto out = ZipCodec::GunzipBytes(ReadFile(dir / "data.gz"));
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, input);
}

TEST(ZipCodec, AbsentInputGivesAbsentWithoutMessage) {
  std::optional<std::string> msg = "stale";
  // An optional without a value is not the same as zero bytes: the latter count as damaged and do
  // give a message.
  EXPECT_FALSE(ZipCodec::GunzipBytes(std::optional<Bytes>{}, msg).has_value());
  EXPECT_FALSE(msg.has_value());
  EXPECT_FALSE(ZipCodec::UnzipBytes(std::optional<Bytes>{}, msg).has_value());
  EXPECT_FALSE(msg.has_value());
}

TEST(ZipCodec, DamagedGzipGivesAbsentWithMessage) {
  const Bytes good = ZipCodec::GzipBytes(SampleBytes(20000), 3);
  const std::size_t n = good.size();
  auto cut = [&](std::size_t len) { return Bytes(good.begin(), good.begin() + static_cast<long>(len)); };
  auto flip = [&](std::size_t at) {
    Bytes b = good;
    // XOR with a nonzero value always changes the byte, so each flip is real damage.
    b[at] ^= 0x5a;
    return b;
  };
  auto append = [&](Bytes tail) {
    Bytes b = good;
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  // Seeded, so the noise cannot begin with a valid gzip header by chance on some runs only.
  std::mt19937 rng(11);
  Bytes noise(5000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng());

  // The positions follow the gzip layout. The last 8 bytes hold the checksum and then the length,
  // 4 bytes each, so n - 6 falls in the checksum and n - 2 in the length, while cut(10) keeps just
  // the fixed header. The last three cases begin with a complete member, so good data followed by
  // a bad tail must be refused as a whole.
  const struct {
    const char* name;
    Bytes input;
  } cases[] = {
      {"empty", {}},
      {"random bytes", noise},
      {"bad magic", flip(0)},
      {"header only", cut(10)},
      {"cut mid data", cut(n / 2)},
      {"trailer missing", cut(n - 8)},
      {"trailer cut short", cut(n - 1)},
      {"crc mismatch", flip(n - 6)},
      {"length mismatch", flip(n - 2)},
      {"trailing garbage", append({0x00, 0x01, 0x02, 0x03})},
      {"trailing partial member", append({0x1f, 0x8b})},
      {"second member cut", append(cut(n / 3))},
  };
  for (const auto& c : cases) {
    std::optional<std::string> msg;
    EXPECT_FALSE(ZipCodec::GunzipBytes(c.input, msg).has_value()) << c.name;
    ASSERT_TRUE(msg.has_value()) << c.name;
    EXPECT_FALSE(msg->empty()) << c.name;
  }
}

TEST(ZipCodec, ConcatenatedMembersReadAsOne) {
  const Bytes a = SampleBytes(3000, 1), b = SampleBytes(5000, 2);
  // The two members use different levels and contents; the result must be the first input followed
  // directly by the second.
  Bytes both = ZipCodec::GzipBytes(a, 3);
  const Bytes second = ZipCodec::GzipBytes(b, 9);
  both.insert(both.end(), second.begin(), second.end());
  auto out = ZipCodec::GunzipBytes(both);
  ASSERT_TRUE(out.has_value());
  Bytes expected = a;
  expected.insert(expected.end(), b.begin(), b.end());
  EXPECT_EQ(*out, expected);
}

TEST(ZipCodec, OutputCapStopsInflationBombs) {
  CapGuard guard;
  // Also shows that no earlier test in the same process left a changed cap behind.
  EXPECT_EQ(ZipCodec::MaxOutputSize(), ZipCodec::kDefaultMaxOutput);
  const Bytes zeros(8u << 20, 0);
  const Bytes bomb = ZipCodec::GzipBytes(zeros, 9);
  // 8 MiB of zeros packs to under 64 KiB, so the size of the input says little about the output
  // and the cap must act on the unpacked bytes.
  ASSERT_LT(bomb.size(), 64u * 1024);

  ZipCodec::SetMaxOutputSize(1u << 20);
  std::optional<std::string> msg;
  EXPECT_FALSE(ZipCodec::GunzipBytes(bomb, msg).has_value());
  ASSERT_TRUE(msg.has_value());
  // The word tells a refusal by the cap from a report of damaged data.
  EXPECT_NE(msg->find("limit"), std::string::npos);

  // Exactly at the cap is still fine.
  ZipCodec::SetMaxOutputSize(zeros.size());
  EXPECT_TRUE(ZipCodec::GunzipBytes(bomb).has_value());

  // The zip path has to obey the same cap, which is lowered again from 8 MiB to 1 MiB for it.
  const Bytes zipBomb = ZipCodec::ZipBytes(zeros, "zeros.bin", 9);
  ZipCodec::SetMaxOutputSize(1u << 20);
  EXPECT_FALSE(ZipCodec::UnzipBytes(zipBomb, msg).has_value());
  ASSERT_TRUE(msg.has_value());
  EXPECT_NE(msg->find("limit"), std::string::npos);
}

TEST(ZipCodec, LevelOutsideRangeThrows) {
  // A bad level is reported by an exception, unlike bad data in unpacking, which gives an absent
  // result.
  EXPECT_THROW(ZipCodec::GzipBytes(Bytes{1, 2, 3}, 10), std::invalid_argument);
  EXPECT_THROW(ZipCodec::GzipBytes(Bytes{1, 2, 3}, -2), std::invalid_argument);
  EXPECT_THROW(ZipCodec::ZipBytes(Bytes{1, 2, 3}, "a", 12), std::invalid_argument);
}

TEST(ZipCodec, GzipStreamStartsAtTheCurrentPosition) {
  const Bytes input = SampleBytes(10000);
  std::stringstream in(std::string(input.begin(), input.end()), std::ios::in | std::ios::binary);
  in.seekg(100);
  std::stringstream out = ZipCodec::GzipStream(in, 3);
  const std::string gz = out.str();
  // The returned stream stands at its start, ready to be read without a seek.
  EXPECT_EQ(out.tellg(), 0);
  auto back = ZipCodec::GunzipBytes(Bytes(gz.begin(), gz.end()));
  ASSERT_TRUE(back.has_value());
  // The first 100 bytes, already passed by the seek, must not be packed.
  EXPECT_EQ(*back, Bytes(input.begin() + 100, input.end()));
}

TEST(ZipCodec, ZipRoundTrips) {
  // Size 0 matters: an empty entry must unpack to a present but empty result, not to an absent
  // one.
  for (std::size_t size : {std::size_t{0}, std::size_t{100000}}) {
    const Bytes input = SampleBytes(size);
    std::optional<std::string> msg;
    auto out = ZipCodec::UnzipBytes(ZipCodec::ZipBytes(input, "data.bin", 3), msg);
    ASSERT_TRUE(out.has_value()) << msg.value_or("");
    EXPECT_EQ(*out, input);
    EXPECT_FALSE(msg.has_value());
  }
}

TEST(ZipCodec, ZipIsReadByStandardUnzipWithUtf8Name) {
  if (!HaveTool("unzip")) GTEST_SKIP() << "no unzip tool";
  const Bytes input = SampleBytes(50000);
  // The escape ends after A9 because p is not a hex digit, so this literal needs no split.
  const std::string name = "r\xC3\xA9play.bin";  // "réplay.bin"
  TempDir dir;
  WriteFile(dir / "a.zip", ZipCodec::ZipBytes(input, name, 6));
  const std::string test = "unzip -tq '" + (dir / "a.zip").string() + "' >/dev/null";
  ASSERT_EQ(std::system(test.c_str()), 0);
  // unzip extracts into the current folder, hence the cd; -o overwrites without asking, so the
  // command cannot wait for an answer.
  const std::string cmd = "cd '" + (dir / "").string() + "' && unzip -qo a.zip";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(ReadFile(dir / name), input);
}

TEST(ZipCodec, UnzipSkipsFoldersAndReadsStandardArchives) {
  if (!HaveTool("zip")) GTEST_SKIP() << "no zip tool";
  TempDir dir;
  fs::create_directories(dir / "sub");
  const Bytes input = SampleBytes(7000);
  WriteFile(dir / "sub/file.txt", input);
  // Packing the folder recursively also stores an entry for "sub/" itself, which the codec has to
  // pass over to reach the file.
  const std::string cmd = "cd '" + (dir / "").string() + "' && zip -qr a.zip sub";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  auto out = ZipCodec::UnzipBytes(ReadFile(dir / "a.zip"));
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(*out, input);
}

TEST(ZipCodec, DamagedZipGivesAbsentWithMessage) {
  const Bytes good = ZipCodec::ZipBytes(SampleBytes(20000), "data.bin", 3);
  Bytes badData = good;
  // 30 is the fixed size of a local header and 8 the length of "data.bin", so this is byte 138,
  // 100 bytes into the data.
  badData[30 + 8 + 100] ^= 0xff;  // inside the deflated data, past the local header and name
  std::mt19937 rng(5);
  Bytes noise(3000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
  // The name ending in a slash marks a folder, so the last archive is well formed but holds no
  // file to return, which counts as a failure too.
  const struct {
    const char* name;
    Bytes input;
  } cases[] = {
      {"empty", {}},
      {"random bytes", noise},
      {"cut short", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
      {"damaged data", badData},
      {"folder only", ZipCodec::ZipBytes({}, "folder/", 3)},
  };
  for (const auto& c : cases) {
    std::optional<std::string> msg;
    EXPECT_FALSE(ZipCodec::UnzipBytes(c.input, msg).has_value()) << c.name;
    ASSERT_TRUE(msg.has_value()) << c.name;
    EXPECT_FALSE(msg->empty()) << c.name;
  }
}

}  // namespace
