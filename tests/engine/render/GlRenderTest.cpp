/*
 * Draws a small scene and UI through the real GL backend and checks the pixels that come back,
 * then does the same for screenshots saved as PNG. SetUp opens a window for its context, makes the
 * backend from it and registers both the backend and the UI source; a test then builds the scene,
 * renders and reads. Pixels are counted from the bottom left, as GL returns them, while PNG rows
 * start at the top. The stb_image code is compiled in here, which a program may do only once.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/GlWindow.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/gl/GlBackend.h"
#include "support/EngineFixture.h"

namespace {

// Width and height differ, so swapped sizes or a wrong row length show up.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

struct Pixel {
    int r, g, b, a;
};

// Adds a green quad and a centred white word, in pixels from the bottom left. The two lie apart
// from each other, so each can be checked alone.
class SmallUi final : public engine::UiDrawListSource {
public:
    void BuildUiDrawList(engine::UiDrawList& list, float, float) override {
        engine::UiDrawCommand quad;
        quad.corners[0] = {10, 10};
        quad.corners[1] = {40, 10};
        quad.corners[2] = {40, 40};
        quad.corners[3] = {10, 40};
        quad.color = {0, 1, 0, 1};
        list.Add(quad);
        engine::UiDrawCommand text = quad;
        text.kind = engine::UiDrawCommand::Kind::Text;
        // The text's box is given by two opposite corners, 0 and 2; the other two keep the quad's
        // values.
        text.corners[0] = kTextLow;
        text.corners[2] = kTextHigh;
        text.color = engine::Color::White();
        text.text = "KORVO";
        text.fontSize = 20.f;
        text.alignment = engine::TextAlignment::Center;
        list.Add(text);
    }
    // Shared with the test that counts ink, so the box drawn and the box checked can't drift
    // apart.
    static constexpr engine::Vector2 kTextLow{60, 80};
    static constexpr engine::Vector2 kTextHigh{150, 110};
};

// Renders into a real GL ES context: a window under X, an EGL pbuffer without one.
class GlRenderTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The last argument keeps a driver that is already set in the environment.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // A machine without video skips the tests instead of failing them. TearDown runs after a
        // skip too, so it has to cope with a window and backend that were never made.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
        std::string error;
        _window = engine::GlWindow::Open({kWidth, kHeight, false, "GlRenderTest"}, error);
        if (!_window) GTEST_SKIP() << error;
        _backend = engine::GlBackend::Create(_window->ProcLookup(), error);
        // From here on a context exists, so a missing backend is a failure and no longer a reason
        // to skip.
        ASSERT_NE(_backend, nullptr) << error;
        engine::Screen::Set(kWidth, kHeight);
        engine::RenderSystem::Get().SetBackend(_backend.get());
        engine::UiDrawListSource::SetActive(&_ui);
    }
    void TearDown() override {
        // Both registrations are plain pointers to members of this fixture and have to be cleared
        // before those go.
        engine::UiDrawListSource::SetActive(nullptr);
        engine::RenderSystem::Get().SetBackend(nullptr);
        engine::Screen::Set(540, 960);
        EngineFixture::TearDown();  // the scene goes before the context does
        // The backend goes first because it was made from the window's context.
        _backend.reset();
        _window.reset();
        SDL_Quit();
    }

    void BuildScene() {
        engine::GameObject* eye = engine::GameObject::Create("Camera");
        // Ten up, ten back and pitched by 45 degrees, the camera looks straight at the origin,
        // where the box stands.
        eye->GetTransform().SetPositionAndRotation({0, 10, -10}, engine::Rotation::Euler(45, 0, 0));
        _camera = &eye->AddComponent<engine::Camera>();
        _camera->SetOrthographicSize(2.f);
        _camera->SetClearColor({0.1f, 0.2f, 0.3f, 1.f});
        engine::DecodeContext context("content/Test/RedBox.json", false);
        _box = engine::Mesh::FromJson(engine::Json::parse(R"({"primitives": [
            {"shape": "box", "position": [0, 0.5, 0], "color": "#E02020"}]})"),
                                      context);
        // The renderer gets a plain pointer; _box keeps the mesh alive until the scene is gone.
        engine::GameObject::Create("Box")->AddComponent<engine::MeshRenderer>().SetMesh(_box.get());
    }

    // Renders one frame and reads it back, bottom row first.
    void RenderAndRead() {
        engine::RenderSystem::Get().Render();
        int width = 0, height = 0;
        // A failed ASSERT ends only this helper; the calling test carries on.
        ASSERT_TRUE(_backend->ReadPixels(_pixels, width, height));
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
    }
    // Four bytes per pixel, row by row: (25, 25) is pixel 25 * 160 + 25 = 4025 and starts at byte
    // 16100. There is no range check, so x and y must lie inside the frame.
    Pixel At(int x, int y) const {
        const std::uint8_t* p = &_pixels[(static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Needs BuildScene first, for the camera.
    Pixel AtWorld(engine::Vector3 world) const {
        const engine::Vector3 screen = _camera->WorldToScreenPoint(world, kWidth, kHeight);
        return At(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    std::unique_ptr<engine::GlWindow> _window;
    std::unique_ptr<engine::GlBackend> _backend;
    SmallUi _ui;
    engine::Camera* _camera = nullptr;
    std::unique_ptr<engine::Mesh> _box;
    std::vector<std::uint8_t> _pixels;
};

TEST_F(GlRenderTest, DrawsTheLitSceneThenTheUiOverIt) {
    BuildScene();
    RenderAndRead();

    // This corner is clear of both box and UI, so it shows the clear colour: 0.1, 0.2 and 0.3 of
    // 255 are about 26, 51 and 77.
    const Pixel corner = At(kWidth - 1, kHeight - 1);
    EXPECT_NEAR(corner.r, 26, 2);
    EXPECT_NEAR(corner.g, 51, 2);
    EXPECT_NEAR(corner.b, 77, 2);

    // The top faces the light and is the brightest; the side toward the camera is darker but still red.
    const Pixel top = AtWorld({0, 1, 0});
    const Pixel front = AtWorld({0, 0.5f, -0.5f});
    for (const Pixel& face : {top, front}) {
        EXPECT_GT(face.r, 100);
        EXPECT_GT(face.r, 3 * face.g);
        EXPECT_GT(face.r, 3 * face.b);
    }
    EXPECT_GT(top.r, front.r + 20);

    const Pixel quad = At(25, 25);
    // Exact, unlike the box's colours: the UI is drawn unlit, and 0 and 1 have exact byte values.
    EXPECT_EQ(quad.r, 0);
    EXPECT_EQ(quad.g, 255);
    EXPECT_EQ(quad.b, 0);

    int inked = 0, strayInk = 0;
    // Scans the text's box and a margin of up to ten pixels around it. Neither the clear colour
    // nor the red box comes near 200 in all three channels, so white can only be text.
    for (int y = 70; y < 120; ++y) {
        for (int x = 50; x < 160; ++x) {
            const Pixel p = At(x, y);
            const bool white = p.r > 200 && p.g > 200 && p.b > 200;
            const bool inBox = x >= SmallUi::kTextLow.x && x < SmallUi::kTextHigh.x && y >= SmallUi::kTextLow.y &&
                               y < SmallUi::kTextHigh.y;
            (inBox ? inked : strayInk) += white ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 60);
    // Even one white pixel in the margin means that the text left its box.
    EXPECT_EQ(strayInk, 0);
}

TEST_F(GlRenderTest, ScreenshotsAreTheRightWayUpAndOpaque) {
    BuildScene();
    RenderAndRead();
    const std::filesystem::path file = TempDir() / "frame.png";
    std::string error;
    // Capture is handed just the backend, so the frame has to be rendered beforehand.
    ASSERT_TRUE(engine::Screenshot::Capture(*_backend, file, error)) << error;

    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels keeps the offsets below valid whatever the file itself stores.
    stbi_uc* image = stbi_load(file.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    // The green quad is 10 to 40 pixels up from the bottom: near the end of the file's rows.
    const stbi_uc* green = image + (static_cast<std::size_t>(kHeight - 25) * kWidth + 25) * 4;
    // Row 95 from the top is 24 pixels up, inside the quad. In an upside-down file the same spot
    // would be 95 pixels up, where the quad doesn't reach.
    EXPECT_EQ(green[1], 255);
    EXPECT_EQ(green[0], 0);
    bool opaque = true;
    // Folded into one flag, so a see-through image gives one failure and not thousands.
    for (int i = 0; i < width * height; ++i) opaque = opaque && image[i * 4 + 3] == 255;
    EXPECT_TRUE(opaque);
    stbi_image_free(image);
}

TEST(ScreenshotTest, RowsAreFlippedAndAlphaForcedWithoutAContext) {
    // Two rows as GL gives them: the bottom one red, the top one see-through blue.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 10};
    // Without the fixture there is no folder that cleans itself up, so the test removes the file
    // at its end.
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "korvo-rows.png";
    std::string error;
    ASSERT_TRUE(engine::Screenshot::WritePng(file, 2, 2, rgba, error)) << error;
    int width = 0, height = 0, channels = 0;
    stbi_uc* image = stbi_load(file.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image[2], 255) << "the file's first row is the top one: blue";
    // This pixel went in with alpha 0.
    EXPECT_EQ(image[3], 255);
    EXPECT_EQ(image[8], 255) << "and its last row is red";
    EXPECT_EQ(image[15], 255);
    stbi_image_free(image);
    std::filesystem::remove(file);
    // 4 by 4 needs 64 bytes and only 16 are given.
    EXPECT_FALSE(engine::Screenshot::WritePng(file, 4, 4, rgba, error)) << "too few pixels";
}

}  // namespace
