// `quorvex --screenshot FILE --frames N` end to end: the game binary with no display, through SDL's
// offscreen driver and through surfaceless EGL, and the developer overlay drawn over the picture.
#include <gtest/gtest.h>

#include "game/app/GameProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image.h>

namespace {

namespace fs = std::filesystem;

// Pixels are held four bytes each, row by row from the top. Neither accessor checks bounds, so a
// caller must know the size before it reads; an empty picture has no pixel to ask for.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    float Luma(int x, int y) const {
        // In a picture 540 wide, pixel (270, 10) starts at byte (10 * 540 + 270) * 4 = 22680. The
        // casts come before the multiplication, so it is done in size_t.
        const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
        // The three weights add up to 1, so the result runs from 0 for black to 1 for white. Alpha
        // is ignored.
        return (0.299f * rgba[i] + 0.587f * rgba[i + 1] + 0.114f * rgba[i + 2]) / 255.0f;
    }
    /// Mean absolute luma difference over a rectangle.
    float Difference(const Picture& o, int x0, int y0, int x1, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                sum += std::abs(Luma(x, y) - o.Luma(x, y));
        // x1 and y1 are exclusive, and the rectangle must not be empty, as its area is the
        // divisor. For 0,0 to 200,120 that is 24000 pixels.
        return static_cast<float>(sum / ((x1 - x0) * (y1 - y0)));
    }
};

Picture Load(const fs::path& file) {
    Picture p;
    int n = 0;
    // The last argument asks for four channels whatever the file holds, so the stride of 4 in Luma
    // fits a PNG without alpha too; n only receives the file's own count. A missing file gives
    // null and leaves the size at 0, which the size checks in the tests then report.
    unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &n, 4);
    if (data) {
        p.rgba.assign(data, data + std::size_t(p.width) * std::size_t(p.height) * 4);
        stbi_image_free(data);
    }
    return p;
}

using GameRun = quorvex::test::GameProcessResult;

// The game binary with no display variables, `env` on top, silent audio; its log included.
GameRun Game(const std::string& env, const std::string& args) {
    // `env` lands between the options and the assignments of the env command, so it may be either
    // a further "-u NAME" or a "NAME=value".
    return quorvex::test::RunGame(args, "env -u DISPLAY -u WAYLAND_DISPLAY " + env + " SDL_AUDIODRIVER=dummy",
                                  /*withLog=*/true);
}

class ScreenshotCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        // remove_all then clears what an earlier process with the same id may have left.
        dir = fs::temp_directory_path() / ("quorvex-shot-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The fixed seed makes runs comparable, and the profile lives inside the test's own folder, so
    // no player's saved data is read or changed.
    std::string Args(const std::string& shot, const std::string& more) {
        return "--seed 5 --profile " + (dir / "profile").string() + " --screenshot " + (dir / shot).string() +
               " " + more;
    }
    fs::path dir;
};

TEST_F(ScreenshotCommandTest, ARaceFrameIsWrittenWithNoDisplayThroughTheOffscreenDriver) {
    // SDL_VIDEODRIVER unset and no display: the game picks SDL's offscreen driver itself.
    const GameRun run = Game("-u SDL_VIDEODRIVER", Args("race.png", "--track test_wall --frames 400"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("video driver offscreen"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Preview: riding"), std::string::npos) << run.out;
    const Picture p = Load(dir / "race.png");
    // The size must be asserted before the pixel reads: the offset below is worked out for a width
    // of 540.
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);
    // Sky at the top (blue over red), a road and a rider below it: far from one flat colour.
    const std::size_t top = 4 * (10 * 540 + 270);
    // The bytes are promoted to int before the addition, so the margin of 40 out of 255 cannot
    // wrap.
    EXPECT_GT(p.rgba[top + 2], p.rgba[top] + 40);
    // The limits start at the wrong ends, so the first sample replaces both.
    float lo = 1, hi = 0;
    for (int y = 300; y < 700; y += 2)
        for (int x = 0; x < 540; x += 2) {
            lo = std::min(lo, p.Luma(x, y));
            hi = std::max(hi, p.Luma(x, y));
        }
    EXPECT_GT(hi - lo, 0.4f) << "the middle of the picture holds more than sky";
}

TEST_F(ScreenshotCommandTest, HeadlessRunsDrawTheirScreenshotOnSurfacelessEgl) {
    const GameRun run =
        Game("SDL_VIDEODRIVER=dummy", Args("headless.png", "--headless --track test_wall --frames 400"));
    // The exit code comes first, with the game's log as the message, because without a good run
    // there is no picture to judge.
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("surfaceless EGL"), std::string::npos) << run.out;
    const Picture p = Load(dir / "headless.png");
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 960);
    float lo = 1, hi = 0;
    for (int y = 300; y < 700; y += 2)
        for (int x = 0; x < 540; x += 2) {
            lo = std::min(lo, p.Luma(x, y));
            hi = std::max(hi, p.Luma(x, y));
        }
    EXPECT_GT(hi - lo, 0.4f);
}

TEST_F(ScreenshotCommandTest, TheDeveloperOverlayIsDrawnOverThePictureWhenSwitchedOn) {
    const GameRun plain = Game("SDL_VIDEODRIVER=offscreen", Args("plain.png", "--frames 240"));
    // The same seed and frame count as the plain run, so --dev is the one option that can change
    // the picture.
    const GameRun dev = Game("SDL_VIDEODRIVER=offscreen", Args("dev.png", "--frames 240 --dev"));
    ASSERT_EQ(plain.exitCode, 0) << plain.out;
    ASSERT_EQ(dev.exitCode, 0) << dev.out;
    const Picture a = Load(dir / "plain.png");
    const Picture b = Load(dir / "dev.png");
    // Difference reads both pictures at the same coordinates, so their sizes have to agree first.
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_GT(a.Difference(b, 0, 0, 200, 120), 0.05f) << "the frame panel sits at the top left";
    EXPECT_GT(a.Difference(b, 0, 900, 200, 960), 0.05f) << "the test panel at the bottom left";
    // A small tolerance instead of equality: over 540 x 350 pixels the mean may reach 0.01, a
    // fifth of what the panels must exceed.
    EXPECT_LT(a.Difference(b, 0, 450, 540, 800), 0.01f) << "and leaves the middle of the picture alone";
}

TEST_F(ScreenshotCommandTest, AScreenshotNeedsTheFrameNumber) {
    // Args() is not used here because the tests pass --frames through its second parameter, and
    // this command must lack it.
    const GameRun run = Game("SDL_VIDEODRIVER=dummy", "--headless --screenshot " + (dir / "x.png").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.out.find("--frames"), std::string::npos);
    // The refusal has to come before anything is written, so no file may be left behind.
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

}  // namespace

TEST_F(ScreenshotCommandTest, ARaceStartedThroughTheScreensHasItsSkyAboveTheSkyline) {
    // The race start lets the background show behind the track; the sky belongs to it. With a
    // depth-only clear the top of the picture was whatever the colour buffer held (white).
    const GameRun run = Game("SDL_VIDEODRIVER=dummy", Args("hud.png", "--screen GameUI --frames 300"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Picture p = Load(dir / "hud.png");
    ASSERT_GT(p.width, 0) << run.out;
    // A strip right of the standings rows, above the tallest building: sky blue, not white.
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = p.height / 40; y < p.height / 12; ++y)
        for (int x = p.width / 2; x < p.width * 9 / 10; ++x, ++n) {
            const std::size_t i = (std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * 4;
            r += p.rgba[i];
            g += p.rgba[i + 1];
            b += p.rgba[i + 2];
        }
    ASSERT_GT(n, 0);
    EXPECT_GT(b / n, r / n + 40) << "mean sky colour " << r / n << ", " << g / n << ", " << b / n;
}
