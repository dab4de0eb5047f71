/*
 * Checks text layout and the triangles built for 2D drawing, all on the CPU. The text tests call
 * the layout functions directly; the geometry tests draw, then read back the vertices and segments
 * in the shared UiBatch and the commands Draw2D recorded. That state is global, so the fixture
 * resets Draw2D around each test, and a test that measures several drawings clears the batch
 * between them. Expected widths and baselines are mostly worked out from Advance and the layout's
 * own metrics, so they do not hang on the exact numbers of one font.
 */
#include "platform/render/Draw2D.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Font.h"
#include "platform/render/GlState.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/UiBatch.h"

namespace engine {
namespace {

// The line's end is exclusive: begin 0 and end 9 of "aaaa aaaa aaaa" give "aaaa aaaa".
std::string Line(std::string_view text, const TextLine& l) {
  return std::string(text.substr(l.begin, l.end - l.begin));
}

TEST(Draw2DTextTest, WrapsAtSpacesAndBreaksLongWords) {
  TextStyle style;
  style.size = 20;
  float word = Draw2D::Advance("aaaa", style);
  float space = Draw2D::Advance(" ", style);
  const std::string text = "aaaa aaaa aaaa";
  // Two words need word * 2 + space, so half a space is left over; a third word would need word *
  // 3 + space * 2 and must wrap.
  TextLayout two = Draw2D::LayoutText(text, style, word * 2 + space * 1.5f);
  ASSERT_EQ(two.lines.size(), 2u);
  EXPECT_EQ(Line(text, two.lines[0]), "aaaa aaaa");
  EXPECT_EQ(Line(text, two.lines[1]), "aaaa");
  // The space at the break belongs to neither line, so the second is exactly one word wide.
  EXPECT_NEAR(two.lines[1].width, word, 0.01f);

  // A letter is about a quarter of the word, so 0.6 of it holds two letters (0.5) but not three
  // (0.75): eight letters make four lines.
  TextLayout narrow = Draw2D::LayoutText("aaaaaaaa", style, word * 0.6f);
  ASSERT_EQ(narrow.lines.size(), 4u);  // a word wider than the box breaks between letters
  EXPECT_EQ(Line("aaaaaaaa", narrow.lines[0]), "aa");

  // A width of 0 means no limit, not a box in which nothing fits.
  TextLayout unwrapped = Draw2D::LayoutText(text, style, 0.0f);
  ASSERT_EQ(unwrapped.lines.size(), 1u);
  EXPECT_NEAR(unwrapped.size.x, word * 3 + space * 2, 0.01f);

  style.wrap = false;
  EXPECT_EQ(Draw2D::LayoutText(text, style, word).lines.size(), 1u);
}

TEST(Draw2DTextTest, NewlinesAndTrailingSpaces) {
  TextStyle style;
  // Trailing spaces stay out of a line's width, and the empty line between the two newlines still
  // counts as a line.
  const std::string text = "one\ntwo  \n\nfour";
  TextLayout l = Draw2D::LayoutText(text, style, 0.0f);
  ASSERT_EQ(l.lines.size(), 4u);
  EXPECT_EQ(Line(text, l.lines[2]), "");
  EXPECT_NEAR(l.lines[1].width, Draw2D::Advance("two", style), 0.01f);
  // Four lines are three steps from baseline to baseline, plus the ascent above the first and the
  // descent below the last.
  EXPECT_NEAR(l.size.y,
              3 * l.lineHeight + l.ascent + Font::Regular().GetMetrics(style.size).descent, 0.01f);
}

TEST(Draw2DTextTest, MeasuringScalesWithSizeAndBoldIsWider) {
  TextStyle small, big, bold;
  small.size = 16;
  big.size = 32;
  bold.size = 16;
  bold.bold = true;
  Vec2 a = Draw2D::MeasureText("Break the rack", small),
       b = Draw2D::MeasureText("Break the rack", big);
  EXPECT_GT(a.x, 50.0f);
  EXPECT_NEAR(b.x / a.x, 2.0f, 0.1f);
  EXPECT_NEAR(b.y / a.y, 2.0f, 0.1f);
  EXPECT_GT(Draw2D::MeasureText("Break the rack", bold).x, a.x);
}

TEST(Draw2DTextTest, AlignmentPlacesLinesInTheBox) {
  TextStyle style;
  style.size = 20;
  const Rect box{100, 100, 300, 200};
  TextLayout l = Draw2D::LayoutText("Hi", style, box.width);
  struct Case {
    TextAnchor anchor;
    float x;  // line start from the box's left
    float baseline;
  };
  // y grows upwards, so the box's top is 100 + 200 = 300 and the first baseline lies one ascent
  // below the top of the text block.
  float w = l.lines[0].width, top = box.y + box.height;
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, top - l.ascent},
      {TextAnchor::MiddleCenter, (box.width - w) / 2,
       box.y + box.height / 2 + l.size.y / 2 - l.ascent},
      {TextAnchor::LowerRight, box.width - w, box.y + l.size.y - l.ascent},
  };
  for (const Case& c : cases) {
    style.alignment = c.anchor;
    // The origin's x is measured from the box's left edge, but its y is not measured from the box:
    // UpperLeft gives x 0 although the box starts at 100.
    Vec2 o = Draw2D::LineOrigin(l, 0, box, style);
    EXPECT_NEAR(o.x, c.x, 0.01f);
    EXPECT_NEAR(o.y, c.baseline, 0.01f);
  }
}

TEST(Draw2DTextTest, InvalidUtf8DecodesAsQuestionMarks) {
  // Each byte that completes no character gives its own question mark, and the valid character
  // after it is kept: C3 before "(" gives one, E2 82 before "z" gives two, F0 at the end gives
  // one.
  const std::string bad = "a\xC3(\xE2\x82z\xF0";
  std::vector<char32_t> cps;
  // NextCodepoint moves i on itself, so it must step past bad bytes too or this loop would not
  // end.
  for (std::size_t i = 0; i < bad.size();) cps.push_back(Font::NextCodepoint(bad, i));
  EXPECT_EQ(cps, (std::vector<char32_t>{U'a', U'?', U'(', U'?', U'?', U'z', U'?'}));
  std::string ok = "\xC3\xA9t\xC3\xA9";  // "été"
  std::size_t i = 0;
  EXPECT_EQ(Font::NextCodepoint(ok, i), U'\u00e9');
  EXPECT_EQ(i, 2u);
}

// The geometry Draw2D builds for the GPU (made on the CPU; a pretend context makes it build).
class Draw2DGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Draw2D::Reset();
    GlState::generation = 999;
  }
  // Takes the pretend context away again, so that no later test in the process builds geometry
  // because of it.
  void TearDown() override {
    GlState::generation = 0;
    Draw2D::Reset();
  }
  // Adds up half the cross product of each three vertices, so the batch must be a plain list of
  // triangles. The absolute value makes winding irrelevant; overlapping triangles would count
  // twice. For (0,0), (10,0), (0,10) it gives 100 / 2 = 50.
  static float Area() {
    const auto& v = UiBatch().vertices();
    float area = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3)
      area += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                       (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) /
              2;
    return area;
  }
};

TEST_F(Draw2DGeometryTest, FillsCoverTheirShareOfTheRect) {
  const Rect r{10, 20, 100, 60};
  struct Case {
    FillMethod method;
    float amount;
    int origin;
    bool clockwise;
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0.3f, 0, true}, {FillMethod::Vertical, 0.75f, 1, true},
      {FillMethod::Radial360, 0.25f, 2, true}, {FillMethod::Radial360, 0.6f, 0, false},
      {FillMethod::Radial360, 0.9f, 3, true},  {FillMethod::Radial360, 0.0f, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    UiBatch().Clear();
    Draw2D::FilledImage(r, nullptr, Color::White(),
                        FillStyle{c.method, c.amount, c.origin, c.clockwise});
    // A quarter sweep covers exactly one quadrant, 1500 of the rect's 6000, and an empty one
    // nothing, so these are held to the exact share like the straight fills. For 0.6 the area need
    // only lie between 2400 and 4800.
    if (c.method == FillMethod::Radial360 && c.amount != 0.25f && c.amount != 0.0f) {
      // A radial sweep of a rectangle: the swept share of the area is not the angle's share,
      // but it grows with it and stays inside the rect.
      EXPECT_GT(Area(), r.width * r.height * (c.amount - 0.2f));
      EXPECT_LT(Area(), r.width * r.height * (c.amount + 0.2f));
    } else {
      EXPECT_NEAR(Area(), r.width * r.height * c.amount, 0.5f);
    }
  }
}

TEST_F(Draw2DGeometryTest, RadialQuarterFromTheTopClockwiseIsTheTopRightQuadrant) {
  const Rect r{0, 0, 100, 100};
  Draw2D::FilledImage(r, nullptr, Color::White(),
                      FillStyle{FillMethod::Radial360, 0.25f, int(FillOrigin::RadialTop), true});
  for (const auto& v : UiBatch().vertices()) {
    EXPECT_GE(v.x, 50 - 1e-3f);
    EXPECT_GE(v.y, 50 - 1e-3f);
  }
  // Staying inside the quadrant is not enough: the area of 50 by 50 shows that it is filled whole.
  EXPECT_NEAR(Area(), 2500.0f, 0.5f);
}

TEST_F(Draw2DGeometryTest, RotationTurnsAboutThePivotCounterClockwise) {
  Draw2D::Quad(Rect{0, 0, 20, 10}, Color::White(), 90.0f, Vec2(0, 0));
  const auto& v = UiBatch().vertices();
  ASSERT_EQ(v.size(), 6u);
  // The far corner (20, 10) turned a quarter about the origin lands at (-10, 20).
  EXPECT_NEAR(v[2].x, -10.0f, 1e-4f);
  EXPECT_NEAR(v[2].y, 20.0f, 1e-4f);
}

TEST_F(Draw2DGeometryTest, ClipsNestAndAreRecorded) {
  int id = Draw2D::AddLayer(0, [] {
    Draw2D::PushClip(Rect{0, 0, 100, 100});
    Draw2D::PushClip(Rect{50, 50, 100, 100});
    Draw2D::Quad(Rect{0, 0, 10, 10}, Color::White());
    Draw2D::PopClip();
    Draw2D::Quad(Rect{0, 0, 10, 10}, Color::White());
    Draw2D::PopClip();
    Draw2D::Text("hello", Rect{0, 0, 100, 30}, TextStyle{});
  });
  Draw2D::RunLayers();
  const auto& cmds = Draw2D::LastFrame();
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_TRUE(cmds[0].clipped);
  // The inner clip is cut to the outer one: 50 to 150 within 0 to 100 leaves 50 to 100 on both
  // axes. Popping it brings the outer clip back.
  EXPECT_EQ(cmds[0].clip, (Rect{50, 50, 50, 50}));
  EXPECT_EQ(cmds[1].clip, (Rect{0, 0, 100, 100}));
  EXPECT_FALSE(cmds[2].clipped);
  EXPECT_EQ(cmds[2].text, "hello");
  ASSERT_GE(UiBatch().segments().size(), 3u);
  // The first quad lies wholly outside this clip and is batched all the same: the clip travels
  // with the segment and does not drop the quad here.
  EXPECT_EQ(UiBatch().segments()[0].clip, (Rect{50, 50, 50, 50}));
  Draw2D::RemoveLayer(id);
}

TEST_F(Draw2DGeometryTest, LayersRunInOrderAndInvisibleThingsCostNothing) {
  std::vector<int> order;
  Draw2D::AddLayer(5, [&] { order.push_back(5); });
  Draw2D::AddLayer(-1, [&] { order.push_back(-1); });
  int middle = Draw2D::AddLayer(2, [&] {
    order.push_back(2);
    Draw2D::Quad(Rect{0, 0, 10, 10}, Color(1, 1, 1, 0));
  });
  Draw2D::RunLayers();
  // Layers run by their order number, lowest first, whatever the order they were added in (5, -1,
  // 2).
  EXPECT_EQ(order, (std::vector<int>{-1, 2, 5}));
  EXPECT_TRUE(UiBatch().empty());
  EXPECT_EQ(Draw2D::LastFrame().size(), 1u);  // still recorded
  // Removal goes by the id AddLayer returned, not by the order number 2.
  Draw2D::RemoveLayer(middle);
  order.clear();
  Draw2D::RunLayers();
  EXPECT_EQ(order, (std::vector<int>{-1, 5}));
}

}  // namespace
}  // namespace engine
