/*
 * Lists the printer picture's SVG drawings by id, size and description, builds the artwork set
 * from that table once, and paints a composed list of placed bitmaps. The resources are registered
 * through a once-flag before the set is first built. Painting reports which bitmap ids could not
 * be drawn.
 */
#include "statuswindow/res/art/picture/PictureArtwork.h"

#include <QPainter>
#include <QtGlobal>
#include <mutex>

static void registerPictureArtResources() {
    Q_INIT_RESOURCE(statuswindow_picture_art);
}

namespace tavo::statuswindow {
namespace {

// One table row: the resource id, also the SVG file name, with the size and the description given
// to the artwork entry.
struct Drawing {
    int id;
    int width;
    int height;
    const char* description;
};

// Written by make_overlays.py.
constexpr Drawing drawings[] = {
    {10001, 165, 75, "Printer"},
    {10002, 165, 30, "Tray 2"},
    {10200, 225, 160, "Printer picture"},
    {10201, 20, 20, "Replace"},
    {10202, 20, 20, "No paper"},
    {10203, 20, 20, "Attention"},
    {10204, 24, 20, "Open"},
    {10205, 20, 20, "Open"},
    {10206, 24, 16, "Push the tray in"},
    {10209, 24, 20, "Open"},
    {10221, 50, 22, "Front cover"},
    {10222, 40, 25, "Right cover"},
    {10223, 24, 34, "Rear cover"},
    {10224, 50, 16, "MPF"},
    {10226, 40, 25, "Covers"},
    {10227, 90, 10, "Tray 1"},
    {10228, 90, 14, "Tray 2"},
    {10241, 46, 16, "Toner cartridges"},
    {10242, 46, 20, "Fuser"},
    {10243, 48, 16, "Drums"},
    {10244, 46, 30, "Supplies"},
    {10251, 30, 18, "Paper"},
    {10252, 30, 18, "Paper"},
    {10254, 30, 18, "Paper"},
    {10256, 30, 24, "Paper jam"},
    {10260, 30, 24, "Paper jam"},
    {10301, 20, 20, "Printer error"},
    {10302, 20, 20, "Printer status"},
    {10412, 48, 20, "Waste toner box"},
    {10501, 50, 22, "Black toner door"},
    {10502, 50, 22, "Cyan toner door"},
    {10503, 50, 22, "Magenta toner door"},
    {10504, 50, 22, "Yellow toner door"},
    {10505, 46, 16, "Black toner cartridge"},
    {10506, 46, 16, "Cyan toner cartridge"},
    {10507, 46, 16, "Magenta toner cartridge"},
    {10508, 46, 16, "Yellow toner cartridge"},
    {10509, 48, 16, "Black drum"},
    {10510, 48, 16, "Cyan drum"},
    {10511, 48, 16, "Magenta drum"},
    {10512, 48, 16, "Yellow drum"},
    {10513, 40, 10, "Black drum place"},
    {10514, 40, 10, "Cyan drum place"},
    {10515, 40, 10, "Magenta drum place"},
    {10516, 40, 10, "Yellow drum place"},
};

std::vector<ui::ArtworkEntry> entries() {
    std::vector<ui::ArtworkEntry> list;
    // Each id maps to its own file path, so the table's ids and the resource file names must
    // match.
    for (const Drawing& d : drawings)
        list.push_back({d.id,
                        QStringLiteral(":/statuswindow/picture/%1.svg").arg(d.id),
                        QSize(d.width, d.height),
                        QString::fromLatin1(d.description),
                        {}});
    return list;
}

} // namespace

const ui::ArtworkSet& PictureArtwork() {
    static std::once_flag registered;
    std::call_once(registered, registerPictureArtResources);
    // A function-local static, built on the first call and shared by every later one.
    static const ui::ArtworkSet set(entries());
    return set;
}

std::vector<std::uint16_t> PaintPrinterPicture(QPainter& painter, const std::vector<PlacedBitmap>& bitmaps) {
    std::vector<std::uint16_t> missing;
    const ui::ArtworkSet& art = PictureArtwork();
    // Drawn in list order, so later bitmaps cover earlier ones; the base comes first.
    for (const PlacedBitmap& bitmap : bitmaps)
        if (!ui::DrawBitmapResource(painter, art, bitmap.bitmapId, bitmap.x, bitmap.y))
            missing.push_back(bitmap.bitmapId);
    return missing;
}

} // namespace tavo::statuswindow
