/*
 * Lists the status window's SVG artwork with each picture's id, size and description, builds the
 * artwork set from it once, and paints the banner from three of its parts. The toner gauges are
 * generated: four colours of eleven steps each, twenty ids apart, and tonerGaugeArtId maps a
 * remaining-life byte onto them. The resources are registered through a once-flag before the set
 * is first built.
 */
#include "statuswindow/res/art/StatusWindowArtwork.h"

#include <QPainter>
#include <QtGlobal>
#include <mutex>

// Resources in a static library need registering before the first lookup.
static void registerStatusWindowArtResources() {
    Q_INIT_RESOURCE(statuswindow_art);
}

namespace tavo::statuswindow {
namespace {

QString svg(const QString& name) {
    return QStringLiteral(":/statuswindow/art/") + name + QStringLiteral(".svg");
}

constexpr int gaugeBase(GaugeColour colour) {
    // Twenty ids per colour in GaugeColour order: Black 10111, Cyan 10131, Magenta 10151, Yellow
    // 10171.
    return ArtId::GaugeBlackFull + 20 * static_cast<int>(colour);
}

std::vector<ui::ArtworkEntry> entries() {
    std::vector<ui::ArtworkEntry> list{
        {ArtId::BannerLeft, svg(QStringLiteral("banner-left")), {220, 57}, QStringLiteral("Tavo"), {}},
        {ArtId::BannerFill, svg(QStringLiteral("banner-fill")), {16, 57}, QStringLiteral("Banner"), {}},
        {ArtId::BannerRight, svg(QStringLiteral("banner-right")), {654, 57}, QStringLiteral("Banner"), {}},
        {ArtId::GaugeUnknown, svg(QStringLiteral("gauge-unknown")), {28, 44}, QStringLiteral("Unknown"), {}},
        {ArtId::AppIcon, svg(QStringLiteral("app-icon")), {32, 32}, QStringLiteral("Printer status"), {}},
        {ArtId::Warning32, svg(QStringLiteral("mark-warning")), {32, 32}, QStringLiteral("Warning"), {}},
        {ArtId::Question32, svg(QStringLiteral("mark-question")), {32, 32}, QStringLiteral("Question"), {}},
        {ArtId::Error32, svg(QStringLiteral("mark-error")), {32, 32}, QStringLiteral("Error"), {}},
        {ArtId::OrderOnline,
         svg(QStringLiteral("order-online")),
         {48, 48},
         QStringLiteral("Order online"),
         {}},
        {ArtId::OrderByPhone,
         svg(QStringLiteral("order-phone")),
         {48, 48},
         QStringLiteral("Order by phone"),
         {}},
        {ArtId::Recycling, svg(QStringLiteral("recycling")), {48, 48}, QStringLiteral("Recycling"), {}},
        {ArtId::MarkOk, svg(QStringLiteral("mark-ok")), {16, 16}, QStringLiteral("OK"), {}},
        {ArtId::MarkError, svg(QStringLiteral("mark-error")), {16, 16}, QStringLiteral("Error"), {}},
        {ArtId::MarkWarning, svg(QStringLiteral("mark-warning")), {16, 16}, QStringLiteral("Warning"), {}},
        {ArtId::MarkInformation,
         svg(QStringLiteral("mark-info")),
         {16, 16},
         QStringLiteral("Information"),
         {}},
    };
    // Same order as GaugeColour, so names[colour] matches gaugeBase(colour).
    const char* names[] = {"black", "cyan", "magenta", "yellow"};
    for (int colour = 0; colour < 4; ++colour) {
        // The file number runs the other way: step 0 loads gauge-black-10, step 10 gauge-black-0.
        for (int step = 0; step <= 10; ++step) {
            // step 0 is the full gauge (id base), step 10 the empty one (base + 10)
            list.push_back(
                {gaugeBase(static_cast<GaugeColour>(colour)) + step,
                 svg(QStringLiteral("gauge-%1-%2").arg(QLatin1String(names[colour])).arg(10 - step)),
                 {28, 44},
                 QStringLiteral("%1 toner").arg(QLatin1String(names[colour])),
                 {}});
        }
    }
    return list;
}

} // namespace

int tonerGaugeArtId(GaugeColour colour, int level) {
    // Values 101..255 and any negative value give the unknown gauge.
    if (level < 0 || level > 100)
        return ArtId::GaugeUnknown;
    if (level == 0)
        return gaugeBase(colour) + 10;
    // Level 95 gives step 0, 90 gives step 1, 50 gives step 5 and 1 gives step 9.
    return gaugeBase(colour) + (100 - level) / 10;
}

const ui::ArtworkSet& StatusWindowArtwork() {
    static std::once_flag once;
    // Registration must come before the set below is built, since building it may already read the
    // resources.
    std::call_once(once, registerStatusWindowArtResources);
    static const ui::ArtworkSet set(entries());
    return set;
}

void PaintBanner(QPainter& painter, const QRect& rect) {
    const ui::ArtworkSet& art = StatusWindowArtwork();
    painter.fillRect(rect, Qt::white);
    // Rendered at the device's pixel ratio so the tile is sharp on high-density screens. A null
    // tile leaves the white fill.
    const QPixmap tile = art.Render(ArtId::BannerFill, {}, painter.device()->devicePixelRatioF());
    if (!tile.isNull())
        painter.drawTiledPixmap(rect, tile);
    // Placed at width - 654, so for a rect at the origin the right part ends at its right edge.
    ui::DrawBitmapResource(painter, art, ArtId::BannerRight, rect.width() - 654, 0);
    // Drawn last, so on a narrow banner the left part covers the right one where they overlap.
    ui::DrawBitmapResource(painter, art, ArtId::BannerLeft, 0, 0);
}

} // namespace tavo::statuswindow
