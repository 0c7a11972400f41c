/*
 * Checks the toolbox's artwork: each picture id has its expected size and renders at 1x and 2x
 * with real drawing in it, the header and band pictures placed as the windows place them leave no
 * see-through pixel, icons come at the sizes asked for, and unknown ids or unreadable files draw
 * nothing. Measure counts the pixels with any alpha and their distinct colours, and most tests use
 * those two counts to show that something was actually drawn. The MagentaRule fixture writes a
 * small PNG into a temporary directory in SetUp, and DrawOverRed draws it at (1, 1) on a red
 * target, so magenta transparency and cropping can be checked pixel by pixel.
 */
#include "platform/ui/Artwork.h"

#include "UiTestSupport.h"
#include "toolbox/res/art/ToolboxArtwork.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavo::ui {
namespace {

using test::App;
using toolbox::ToolboxArtwork;

// How many pixels are not fully transparent, and how many distinct colours there are.
struct Coverage {
    int opaque = 0;
    int colours = 0;
};

// The image is converted to ARGB32 first so alpha is read the same way whatever format came in;
// fully transparent pixels are skipped, so a transparent background adds neither coverage nor a
// colour.
Coverage Measure(const QImage& image) {
    Coverage coverage;
    QSet<QRgb> colours;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            if (qAlpha(pixel) > 0) {
                ++coverage.opaque;
                colours.insert(pixel);
            }
        }
    coverage.colours = static_cast<int>(colours.size());
    return coverage;
}

TEST(ToolboxArtwork, HasEveryPictureTheToolBoxDraws) {
    App();
    struct Expected {
        int id;
        QSize size;
    };
    const Expected expected[] = {
        {151, {256, 256}}, {152, {16, 16}},   {153, {256, 256}}, {154, {700, 30}},
        {155, {700, 30}},  {156, {106, 100}}, {158, {48, 48}},   {159, {48, 48}},
        {160, {110, 57}},  {161, {1300, 57}}, {162, {654, 57}},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(ToolboxArtwork().Size(e.id), e.size) << e.id;
    // Comparing the count with the table makes the test fail if the set holds any id beyond these
    // eleven.
    EXPECT_EQ(ToolboxArtwork().Ids().size(), std::size(expected));
}

TEST(ToolboxArtwork, EveryPictureRendersAtOneAndTwoTimesScale) {
    App();
    for (const int id : ToolboxArtwork().Ids()) {
        const QSize size = ToolboxArtwork().Size(id);
        // At 2.0 the device pixels double while deviceIndependentSize stays at the listed size.
        for (const qreal ratio : {1.0, 2.0}) {
            const QPixmap pixmap = ToolboxArtwork().Render(id, {}, ratio);
            ASSERT_FALSE(pixmap.isNull()) << id << " at " << ratio;
            EXPECT_EQ(pixmap.size(), size * ratio) << id << " device pixels at " << ratio;
            EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), size) << id;
            const Coverage coverage = Measure(pixmap.toImage());
            // A drawing, not an empty or single-colour box: a fair share is painted, with shading.
            EXPECT_GT(coverage.opaque, pixmap.width() * pixmap.height() / 10) << id << " at " << ratio;
            EXPECT_GT(coverage.colours, 8) << id << " at " << ratio;
        }
    }
}

// The header and the band drawn as the windows draw them (background only when the window is wider than
// the right-hand picture; the right-hand pictures right-aligned; the left ones last) leave no hole at any
// width the windows have, at 1x and 2x.
TEST(ToolboxArtwork, HeaderAndBandCoverEveryWindowWidth) {
    App();
    const ArtworkSet& art = ToolboxArtwork();
    for (const int width : {200, 553, 655, 770, 1300})
        for (const qreal ratio : {1.0, 2.0}) {
            // The image is 87 logical pixels tall: 57 header rows, then the band drawn at y = 57
            // with 30 rows more.
            QImage image(qRound(width * ratio), qRound(87 * ratio), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // When the width is not larger than the right-hand picture's width the fill is
            // skipped, so the pictures alone must cover the header row.
            if (width > art.Size(toolbox::ArtId::HeaderRight).width())
                DrawBitmapResource(painter, art, toolbox::ArtId::HeaderFill, 0, 0);
            // Subtracting 654 and 700 right-aligns the pictures; at width 200 they start at x =
            // −454 and −500, and their left parts fall outside the image.
            DrawBitmapResource(painter, art, toolbox::ArtId::HeaderRight, width - 654, 0);
            DrawBitmapResource(painter, art, toolbox::ArtId::HeaderLeft, 0, 0);
            DrawBitmapResource(painter, art, toolbox::ArtId::BandLeft, 0, 57);
            DrawBitmapResource(painter, art, toolbox::ArtId::BandRight, width - 700, 57);
            painter.end();
            // Every pixel must have some alpha. The loop below then demands full alpha, so a
            // half-covered seam between two pictures also fails.
            EXPECT_EQ(Measure(image).opaque, image.width() * image.height())
                << "width " << width << " at " << ratio;
            int solid = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    solid += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
            EXPECT_EQ(solid, image.width() * image.height())
                << "see-through pixels at width " << width << ", " << ratio;
        }
}

TEST(ToolboxArtwork, IconsHaveTheSizesWindowsAskFor) {
    App();
    for (const int id : {toolbox::ArtId::AppIcon, toolbox::ArtId::AppIconSmall, toolbox::ArtId::HelpIcon}) {
        const QIcon icon = ToolboxArtwork().Icon(id);
        ASSERT_FALSE(icon.isNull()) << id;
        for (const int side : {16, 32, 256})
            EXPECT_EQ(icon.pixmap(QSize(side, side)).size(), QSize(side, side)) << id << " at " << side;
        // The 16-pixel form is its own drawing where one exists, not the big one shrunk.
        const QImage small = ToolboxArtwork().Render(id, {16, 16}).toImage();
        // More than 85 of the 256 pixels, a third, must be painted at 16×16.
        EXPECT_GT(Measure(small).opaque, 16 * 16 / 3) << id;
    }
    // 9999 is an id the set does not hold, and it yields a null icon.
    EXPECT_TRUE(ToolboxArtwork().Icon(9999).isNull());
}

TEST(ArtworkSet, UnknownIdsAndUnreadableSourcesDrawNothing) {
    App();
    // One entry names a resource path and the other a file path, and neither exists; id 3 is not
    // in the set at all.
    const ArtworkSet art({{1, QStringLiteral(":/no/such.svg"), {10, 10}, {}, {}},
                          {2, QStringLiteral("/no/such.png"), {10, 10}, {}, {}}});
    QImage target(20, 20, QImage::Format_ARGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    for (const int id : {1, 2, 3}) {
        EXPECT_TRUE(art.Render(id).isNull()) << id;
        EXPECT_FALSE(DrawBitmapResource(painter, art, id, 0, 0)) << id;
    }
    painter.end();
    // White was the only colour before drawing, so a count of one means no call painted anything.
    EXPECT_EQ(Measure(target).colours, 1) << "nothing was drawn";
    EXPECT_FALSE(art.Size(3).isValid());
}

// A raster picture with a magenta background and a blue square, drawn over red.
class MagentaRule : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        ASSERT_TRUE(dir_.isValid());
        // The picture is 8 by 6 magenta with a blue square over columns 2 to 5 and rows 1 to 4.
        QImage source(8, 6, QImage::Format_RGB32);
        source.fill(qRgb(255, 0, 255));
        for (int y = 1; y < 5; ++y)
            for (int x = 2; x < 6; ++x)
                source.setPixel(x, y, qRgb(0, 0, 200));
        source.setPixel(0, 0, qRgb(254, 0, 255)); // almost magenta is a colour like any other
        path_ = dir_.filePath(QStringLiteral("picture.png"));
        ASSERT_TRUE(source.save(path_));
    }

    QImage DrawOverRed(int cropWidth, int cropHeight) const {
        const ArtworkSet art({{7, path_, {8, 6}, {}, {}}});
        QImage target(10, 8, QImage::Format_ARGB32);
        target.fill(qRgb(255, 0, 0));
        QPainter painter(&target);
        // A crop of 0, 0 draws the whole picture; other values are the columns and rows cut off
        // the right and bottom, as the crop test shows.
        EXPECT_TRUE(DrawBitmapResource(painter, art, 7, 1, 1, cropWidth, cropHeight));
        return target;
    }

    QTemporaryDir dir_;
    QString path_;
};

TEST_F(MagentaRule, MagentaPixelsLetTheBackgroundThrough) {
    const QImage drawn = DrawOverRed(0, 0);
    // Target pixel (8, 6) is source pixel (7, 5) once the offset of 1 is taken off, a magenta
    // corner.
    EXPECT_EQ(drawn.pixel(1 + 7, 1 + 5), qRgb(255, 0, 0)) << "magenta corner shows the red below";
    EXPECT_EQ(drawn.pixel(1 + 3, 1 + 2), qRgb(0, 0, 200)) << "the picture itself is drawn";
    EXPECT_EQ(drawn.pixel(1, 1), qRgb(254, 0, 255)) << "only exact magenta is transparent";
    EXPECT_EQ(drawn.pixel(0, 0), qRgb(255, 0, 0)) << "nothing drawn outside";
}

TEST_F(MagentaRule, CropCutsOffTheRightAndBottom) {
    const QImage drawn = DrawOverRed(3, 2);
    // With 3 columns and 2 rows cut away, source columns 0 to 4 and rows 0 to 3 remain, so source
    // (4, 3) is still blue.
    EXPECT_EQ(drawn.pixel(1 + 4, 1 + 3), qRgb(0, 0, 200)) << "inside the kept part";
    EXPECT_EQ(drawn.pixel(1 + 5, 1 + 2), qRgb(255, 0, 0)) << "column 5 was cut away";
    EXPECT_EQ(drawn.pixel(1 + 3, 1 + 4), qRgb(255, 0, 0)) << "row 4 was cut away";
}

TEST(WithMagentaTransparent, KeepsEveryOtherPixel) {
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(255, 0, 255));
    image.setPixel(1, 0, qRgba(255, 0, 255, 128)); // half-transparent magenta is already see-through: kept
    // Being one step off in green keeps the pixel opaque and unchanged.
    image.setPixel(2, 0, qRgb(255, 1, 255));
    const QImage result = WithMagentaTransparent(image);
    EXPECT_EQ(qAlpha(result.pixel(0, 0)), 0);
    EXPECT_EQ(result.pixel(1, 0), image.pixel(1, 0));
    EXPECT_EQ(result.pixel(2, 0), qRgb(255, 1, 255));
}

TEST(DrawBitmapResource, DrawsSharpOnHighDensityDevices) {
    App();
    // The help icon at 2x has detail a 16-pixel image scaled up cannot have: more distinct colours.
    QImage dense(32, 32, QImage::Format_ARGB32_Premultiplied);
    dense.setDevicePixelRatio(2.0);
    dense.fill(Qt::transparent);
    QPainter painter(&dense);
    ASSERT_TRUE(DrawBitmapResource(painter, ToolboxArtwork(), toolbox::ArtId::HelpIcon, 0, 0));
    painter.end();
    // QImage::scaled uses fast nearest-pixel scaling by default, which adds no new colours, so the
    // 2x draw must show more colours than the 16-pixel render can.
    QImage scaled = ToolboxArtwork().Render(toolbox::ArtId::HelpIcon, {16, 16}, 1.0).toImage().scaled(32, 32);
    EXPECT_GT(Measure(dense).colours, Measure(scaled).colours);
    // More than half of the 1024 device pixels, that is over 512, must be painted.
    EXPECT_GT(Measure(dense).opaque, 32 * 32 / 2);
}

} // namespace
} // namespace tavo::ui
