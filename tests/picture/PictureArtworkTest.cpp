// The printer picture drawn from our artwork: every bitmap the tables choose exists, fits the picture and is
// drawn crisp at 2x; the highlights land on the part they name.
#include "statuswindow/res/art/picture/PictureArtwork.h"

#include "statuswindow/picture/PrinterPicture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <set>

namespace tavo::statuswindow {
namespace {

// Pixmaps and painting need a QGuiApplication. Its argc and argv are static because Qt keeps
// references to them for the application's lifetime.
class PictureArt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "picture_tests";
        static char* argv[] = {name, nullptr};
        // An application that already exists is reused, so the suite can share a process with
        // others that made one.
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv); // lives for the process
    }

    // The image is ratio times the logical size, and its device pixel ratio lets the painter work
    // in logical units. With ratio 2, a point (x, y) covers the physical pixels at (2x, 2y).
    static QImage Paint(int code, const PictureItems& items, qreal ratio) {
        QImage image(QSize(PictureWidth, PictureHeight) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Always drawn with the full two-tray configuration {2, 1, 1}. A missing bitmap fails the
        // expectation and reports the first missing id, but the image is still returned.
        const std::vector<std::uint16_t> missing =
            PaintPrinterPicture(painter, ComposePicture(code, items, {2, 1, 1}));
        EXPECT_TRUE(missing.empty()) << "code " << code << " misses "
                                     << (missing.empty() ? 0 : missing.front());
        return image;
    }
};

// Every bitmap any status can choose, over the selectors' inputs and every configuration.
std::set<std::uint16_t> EveryChosenBitmap() {
    // The set collapses duplicates, so the result holds each distinct id that any status code
    // draws for any input in either configuration.
    std::set<std::uint16_t> ids;
    std::vector<PictureItems> inputs;
    // Each value is used for both the cover and the jam zone: no bit, each of four single bits,
    // and the two-bit value 0x3.
    for (std::uint32_t bits : {0x0u, 0x1u, 0x2u, 0x4u, 0x8u, 0x3u}) {
        PictureItems items;
        items.coverOpen = bits;
        items.jamZone = bits;
        inputs.push_back(items);
    }
    for (std::uint16_t tray : {0, 1, 2, 2001}) {
        PictureItems items;
        items.paperTray = tray;
        // Both trays carry 0xFD in their third field, as in the open-tray cases of the highlight
        // tests.
        items.trays = {{1, 3, 0xFD}, {2, 3, 0xFD}};
        inputs.push_back(items);
    }
    for (std::uint8_t state : {1, 2, 3, 5, 7, 9, 10, 11, 12, 16})
        for (std::size_t colour = 0; colour < ColourCount; ++colour) {
            PictureItems toner, drum;
            toner.tonerStates[colour] = state;
            drum.drumStates[colour] = state;
            inputs.push_back(toner);
            inputs.push_back(drum);
            // Adds the next colour, wrapping through the modulo, so the last colour pairs with the
            // first. The drums then copy the toners, giving a mixed toner-and-drum input.
            PictureItems several = toner;
            several.tonerStates[(colour + 1) % ColourCount] = state;
            inputs.push_back(several);
            several.drumStates = several.tonerStates;
            inputs.push_back(several);
            PictureItems other;
            // Even colours put the state in byte 1 and odd colours in byte 2. For example, state 5
            // at colour 1 gives 5 << 16 = 0x50000. Only colour 3 sets a waste-toner state.
            other.periodicChange = std::uint32_t{state} << (8 * (colour % 2 + 1));
            other.wasteToner = colour == 3 ? state : 0;
            inputs.push_back(other);
        }
    for (int code = 0; code < static_cast<int>(StatusCodeCount); ++code)
        for (const PictureItems& items : inputs)
            for (const PictureConfiguration configuration :
                 {PictureConfiguration{1, 1, 0}, PictureConfiguration{2, 1, 1}})
                for (const PlacedBitmap& b : ComposePicture(code, items, configuration))
                    ids.insert(b.bitmapId);
    return ids;
}

// A floor of 40 distinct ids guards against the inputs reaching too few table entries to be a real
// check.
TEST_F(PictureArt, EveryChosenBitmapIsDrawnAndFitsThePicture) {
    const std::set<std::uint16_t> ids = EveryChosenBitmap();
    EXPECT_GE(ids.size(), 40u) << "the inputs reach the tables' bitmaps";
    const ui::ArtworkSet& art = PictureArtwork();
    for (std::uint16_t id : ids) {
        ASSERT_TRUE(art.Contains(id)) << id;
        const QPixmap twice = art.Render(id, {}, 2.0);
        ASSERT_FALSE(twice.isNull()) << id;
        // Comparing with twice the logical size requires the 2x render to have exactly the doubled
        // size.
        EXPECT_EQ(twice.size(), art.Size(id) * 2) << id << " is drawn for 2x, not scaled up";
    }
}

// Each placed bitmap's rectangle is built from its position and its artwork size, and must lie
// wholly inside the picture for every status code.
TEST_F(PictureArt, HighlightsFitInsideThePicture) {
    const ui::ArtworkSet& art = PictureArtwork();
    for (int code = 0; code < static_cast<int>(StatusCodeCount); ++code) {
        PictureItems items;
        items.coverOpen = 0x80000000;
        items.trays = {{1, 3, 0xFD}, {2, 3, 0xFD}};
        for (const PlacedBitmap& b : ComposePicture(code, items, {2, 1, 1})) {
            const QRect where(QPoint(b.x, b.y), art.Size(b.bitmapId));
            EXPECT_TRUE(QRect(0, 0, PictureWidth, PictureHeight).contains(where))
                << "code " << code << " bitmap " << b.bitmapId;
        }
    }
}

// The highlight's orange shows where the part is: over tray 2 for an open tray 2, over the front door for
// a Cyan toner, around the drum in the drum window for a drum, and nowhere while the printer is ready.
TEST_F(PictureArt, HighlightLandsOnItsPart) {
    // pixelColor takes physical pixels, so the logical point is scaled by the image's ratio. The
    // colour test accepts a broad band: strong red, middling green and low blue.
    const auto orangeAt = [](const QImage& image, QPoint at) {
        const QColor c = image.pixelColor(at * image.devicePixelRatio());
        return c.red() > 200 && c.green() > 90 && c.green() < 190 && c.blue() < 120;
    };
    PictureItems trayOpen;
    // Only tray 2 carries 0xFD, so only tray 2 is drawn as open.
    trayOpen.trays = {{1, 3, 0}, {2, 3, 0xFD}};
    PictureItems cyan;
    // Colour bytes run Yellow, Magenta, Cyan and Black, so index 2 is Cyan.
    cyan.tonerStates = {0, 0, 1, 0};
    PictureItems frontCover;
    frontCover.coverOpen = 0x1;
    PictureItems cyanDrum;
    cyanDrum.drumStates = {0, 0, 5, 0};
    struct Case {
        const char* what;
        int code;
        PictureItems items;
        QPoint part;
    };
    const Case cases[] = {
        {"tray 2 open", 26, trayOpen, {87, 115}},
        {"front cover open", 9, frontCover, {76, 54}},
        {"Cyan toner", 11, cyan, {76, 54}},
        {"Cyan drum near its end: on the drum in the drum window", 13, cyanDrum, {132, 69}},
    };
    // Each point must not be orange in the ready picture, which shows the orange comes from the
    // status's highlight and not from the printer drawing.
    const QImage ready = Paint(0, {}, 2.0);
    // The printer itself shows a drum (darker than the covers around it) where the drum highlights go.
    EXPECT_LT(ready.pixelColor(QPoint(151, 69) * 2).lightness(), 175);
    for (const Case& c : cases) {
        EXPECT_FALSE(orangeAt(ready, c.part)) << c.what;
        EXPECT_TRUE(orangeAt(Paint(c.code, c.items, 2.0), c.part)) << c.what;
    }
    // Runs only when the variable is set and non-empty. mkpath creates the whole directory chain,
    // and the save results are not checked, so writing the PNGs never affects the outcome.
    const QString screens = qEnvironmentVariable("TAVO_SCREENS_DIR");
    if (!screens.isEmpty()) {
        QDir().mkpath(screens);
        PictureItems jam;
        jam.jamZone = 0x1;
        Paint(9, frontCover, 2.0).save(screens + "/picture-cover-open.png");
        Paint(15, jam, 2.0).save(screens + "/picture-jam.png");
        Paint(26, trayOpen, 2.0).save(screens + "/picture-tray2-open.png");
        Paint(11, cyan, 2.0).save(screens + "/picture-cyan-toner.png");
        Paint(13, cyanDrum, 2.0).save(screens + "/picture-cyan-drum-near-end.png");
        Paint(0, {}, 2.0).save(screens + "/picture-ready.png");
    }
}

} // namespace
} // namespace tavo::statuswindow
