/*
 * Exercises the editor's graphics layer through the shared test fixture: backdrop placement in the
 * control list, image and font caching, text measuring and partial repaints. Each test builds
 * controls, calls one graphics entry point and reads what the fixture records, such as load
 * counts, the fake rasteriser's angles and the rectangles presented. Controls are added before
 * Attach, and a repaint or Tick comes before any check of what was drawn.
 */
#include "framework/gui/IBitmapControl.h"
#include "lice/LICE_CachedFont.h"
#include "tests/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Counts how often it is drawn; draws nothing.
class CountingControl : public IControl
{
public:
  // The control is built with a null plug-in, so it stays unbound to any parameter.
  CountingControl(const IRectangle& rect) : IControl(nullptr, rect) {}
  // Render counts each call and reports true while the counter stays positive, so every draw is
  // recorded and treated as done.
  bool Render(IGraphics*) override { return ++renders > 0; }
  int renders = 0;
};

class GraphicsTest : public ::testing::Test, public EditorFixture
{};

TEST_F(GraphicsTest, BackdropIsControlZeroEvenWhenItsImageIsMissing)
{
  // AddControl returns the index it hands out, counting from 0 in the order of adding.
  EXPECT_EQ(graphics->AddControl(new CountingControl({1, 1, 5, 5})), 0);
  EXPECT_EQ(graphics->AddControl(new CountingControl({2, 2, 6, 6})), 1);
  graphics->images[1100] = [] { return FrameStrip(200, 200, 1); };
  graphics->SetBackdrop(1100, "backdrop.png");
  // The backdrop goes in at index 0 and pushes the controls already added one place up, so the
  // first counting control now sits at index 1.
  EXPECT_EQ(graphics->ControlAt(0)->Rect(), IRectangle(0, 0, 200, 200));
  EXPECT_EQ(graphics->ControlAt(1)->Rect(), IRectangle(1, 1, 5, 5));
  // An inert backdrop still takes index 0, so the indices handed out stay right.
  graphics->SetBackdrop(1101, "missing.png");
  // Two counting controls and two backdrops make four: the second backdrop is inserted too, even
  // though its image is missing.
  EXPECT_EQ(graphics->NControls(), 4);
  EXPECT_TRUE(graphics->ControlAt(0)->Rect().Empty());
}

TEST_F(GraphicsTest, AnImageIsDecodedOncePerProcess)
{
  graphics->images[1102] = [] { return FrameStrip(4, 4, 2); };
  const IBitmapRef first = graphics->FetchBitmap(1102, "a.png", 2);
  TestGraphics other(nullptr, 10, 10);
  // The second graphics object gets the same image factories, so a shared cache is the only way
  // the load count can stay at one.
  other.images = graphics->images;
  const IBitmapRef second = other.FetchBitmap(1102, "another-name.png", 1);
  EXPECT_EQ(graphics->loads[1102] + other.loads[1102], 1);
  // The cache is keyed by resource id, not file name, yet each fetch keeps its own frame count: 2
  // and 1 give 2 * 10 + 1 = 21.
  EXPECT_EQ(first.bitmap, second.bitmap);
  EXPECT_EQ(first.frames * 10 + second.frames, 21);
}

TEST_F(GraphicsTest, FontsAreSharedByKeyNotByColour)
{
  ITextStyle red(14, IColour(255, 255, 0, 0)), blue(14, IColour(255, 0, 0, 255));
  ITextStyle lower(14, IColour(255, 255, 0, 0), "arial"), bigger(15, IColour(255, 255, 0, 0));
  // ObtainFont also stores the font in the style, which the next check relies on.
  LICE_CachedFont* font = graphics->ObtainFont(red);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(red.font, font);
  // Colour is not part of the key, whereas face and size are, as the next two checks show.
  EXPECT_EQ(graphics->ObtainFont(blue), font);
  EXPECT_NE(graphics->ObtainFont(lower), font);
  EXPECT_NE(graphics->ObtainFont(bigger), font);

  const ITextStyle named(16, IColour(255, 255, 200, 63), "A face name longer than thirty-one characters");
  EXPECT_EQ(std::string(named.face).size(), 31u) << "the face name is cut to its field";
  ITextStyle unknown(14, ColourBlack, "NoSuchFace");
  EXPECT_EQ(graphics->ObtainFont(unknown), nullptr);
  EXPECT_EQ(unknown.font, nullptr);
  IRectangle rect(0, 0, 50, 20);
  // Without a font, RenderText draws nothing and returns false.
  EXPECT_FALSE(graphics->RenderText(unknown, "x", &rect, false));
}

TEST_F(GraphicsTest, FontsTurnByTheOrientationWhateverItsSize)
{
  for (int orientation : {0, 45, -90, 370, 400000000, INT_MAX, INT_MIN})
  {
    ITextStyle style(14, ColourBlack, "Arial", ITextStyle::kStyleNormal, ITextStyle::kAlignCenter, orientation);
    ASSERT_NE(graphics->ObtainFont(style), nullptr);
    // The turn of orientation x 10 tenths: turns repeat every 3600.
    EXPECT_EQ((rasteriser.fake.angles.back() - 10LL * orientation) % 3600, 0) << orientation;
  }
}

TEST_F(GraphicsTest, MeasuringFitsTheRectangleToTheTextByAlignment)
{
  // The fake 'w' is 30 wide with ink in columns 1 to 28, and the fitted width is the full 30
  // columns.
  rasteriser.fake.glyphs['w'] = FakeGlyph{30, [](int x, int, int) { return x >= 1 && x < 29 ? 255 : 0; }};
  // Within 10..110, centred gives 60 - 15 = 45 to 75, near keeps the left edge and far keeps the
  // right; the height shrinks from 20 to the style's 12.
  for (const auto& [align, fitted] : {std::pair{ITextStyle::kAlignCenter, IRectangle(45, 0, 75, 12)},
                                      std::pair{ITextStyle::kAlignNear, IRectangle(10, 0, 40, 12)},
                                      std::pair{ITextStyle::kAlignFar, IRectangle(80, 0, 110, 12)}})
  {
    ITextStyle style(12, ColourBlack, "Arial", ITextStyle::kStyleNormal, align);
    IRectangle rect(10, 0, 110, 20);
    EXPECT_TRUE(graphics->MeasureTextRect(style, "w", &rect));
    EXPECT_EQ(rect, fitted);
  }
}

TEST_F(GraphicsTest, APaintOfAnotherAreaKeepsChangesItDidNotDrawInFull)
{
  auto* half = Add(new CountingControl({0, 0, 20, 20}));
  auto* outside = Add(new CountingControl({50, 50, 60, 60}));
  auto* hidden = Add(new CountingControl({2, 2, 8, 8}));
  Attach();
  hidden->SetHidden(true);
  graphics->RedrawRect({0, 0, 10, 10});
  EXPECT_EQ(graphics->presented.back(), IRectangle(0, 0, 10, 10));
  // Only the half-covered control is drawn: outside lies beyond the area and hidden is skipped.
  EXPECT_EQ(half->renders + hidden->renders + outside->renders, 1);
  EXPECT_TRUE(half->NeedsRedraw());
  EXPECT_TRUE(outside->NeedsRedraw());
  // A hidden control wholly inside is done with, its pending change included.
  EXPECT_FALSE(hidden->NeedsRedraw());
  // A paint draws its whole area again, each control in it once.
  graphics->Tick();
  const int renders = half->renders + outside->renders;
  // The Tick draws the half control again plus the outside one: 1 + 1 + 1 = 3.
  EXPECT_EQ(renders, 3);
  graphics->RedrawRect({0, 0, 10, 10});
  EXPECT_EQ(half->renders + outside->renders, renders + 1);
  EXPECT_EQ(graphics->presented.back(), IRectangle(0, 0, 10, 10));
}

TEST_F(GraphicsTest, AnEditorWithoutControlsPresentsNothing)
{
  Attach();
  // With no controls, RedrawRect reports false and nothing is presented.
  EXPECT_FALSE(graphics->RedrawRect({0, 0, 10, 10}));
  EXPECT_TRUE(graphics->presented.empty());
}

}  // namespace
