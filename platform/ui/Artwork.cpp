/*
 * Renders artwork entries, looked up by id, as pixmaps and icons for a logical size and device
 * pixel ratio. Render picks the entry's small or normal source. It draws SVG files with
 * QSvgRenderer and other images with QImageReader, turning magenta transparent. Results go into
 * the global QPixmapCache, keyed by source and device size, and Icon and DrawBitmapResource both
 * go through Render.
 */
#include "platform/ui/Artwork.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <cmath>

namespace tavo::ui {

namespace {

Q_LOGGING_CATEGORY(artLog, "tavo.ui.art")

bool IsVector(const QString& source) {
    return source.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

// The drawing is stretched over the whole image; an unreadable SVG gives a null image.
QImage RenderVector(const QString& source, QSize devicePixels) {
    QSvgRenderer renderer(source);
    if (!renderer.isValid())
        return {};
    QImage image(devicePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(devicePixels)));
    return image;
}

// After magenta is keyed out, the image is stretched to the device size without keeping its aspect
// ratio.
QImage RenderRaster(const QString& source, QSize devicePixels) {
    QImageReader reader(source);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    image = WithMagentaTransparent(image);
    if (image.size() != devicePixels)
        image = image.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

// Each side is rounded and kept at least 1: 16x16 at ratio 1.5 gives 24x24, and 1x1 at 0.25 still
// gives 1x1.
QSize DevicePixels(QSize logical, qreal ratio) {
    return {qMax(1, qRound(logical.width() * ratio)), qMax(1, qRound(logical.height() * ratio))};
}

} // namespace

ArtworkSet::ArtworkSet(std::vector<ArtworkEntry> entries) : entries_(std::move(entries)) {}

bool ArtworkSet::Contains(int id) const {
    return Find(id) != nullptr;
}

// A linear search in which the first entry with the id wins.
const ArtworkEntry* ArtworkSet::Find(int id) const {
    for (const ArtworkEntry& entry : entries_)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

QSize ArtworkSet::Size(int id) const {
    const ArtworkEntry* entry = Find(id);
    return entry != nullptr ? entry->size : QSize();
}

QString ArtworkSet::Description(int id) const {
    const ArtworkEntry* entry = Find(id);
    return entry != nullptr ? entry->description : QString();
}

std::vector<int> ArtworkSet::Ids() const {
    std::vector<int> ids;
    ids.reserve(entries_.size());
    for (const ArtworkEntry& entry : entries_)
        ids.push_back(entry.id);
    return ids;
}

QPixmap ArtworkSet::Render(int id, QSize logicalSize, qreal devicePixelRatio) const {
    const ArtworkEntry* entry = Find(id);
    if (entry == nullptr || devicePixelRatio <= 0)
        return {};
    // An invalid or empty requested size falls back to the entry's own size.
    const QSize logical = logicalSize.isValid() && !logicalSize.isEmpty() ? logicalSize : entry->size;
    if (logical.isEmpty())
        return {};
    const QSize device = DevicePixels(logical, devicePixelRatio);
    // Small means at most 24 logical pixels on the longer side, so a 24x24 request at ratio 2
    // still uses the small source while rendering 48x48 device pixels.
    const bool small = !entry->smallSource.isEmpty() && qMax(logical.width(), logical.height()) <= 24;
    const QString& source = small ? entry->smallSource : entry->source;
    const QString key =
        QStringLiteral("tavo-art:%1:%2x%3").arg(source).arg(device.width()).arg(device.height());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        const QImage image = IsVector(source) ? RenderVector(source, device) : RenderRaster(source, device);
        if (image.isNull())
            return {};
        pixmap = QPixmap::fromImage(image);
        QPixmapCache::insert(key, pixmap);
    }
    // Set after the cache lookup because the key holds only device pixels. Without a small source,
    // 32x32 at ratio 1 and 16x16 at ratio 2 share one cached 32x32 pixmap.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon ArtworkSet::Icon(int id) const {
    QIcon icon;
    if (!Contains(id))
        return icon;
    // Five sides at two ratios give up to ten pixmaps. Sides 16 and 24 use the small source when
    // there is one, and sizes that fail to render are left out.
    for (int side : {16, 24, 32, 48, 256})
        for (qreal ratio : {1.0, 2.0}) {
            const QPixmap pixmap = Render(id, QSize(side, side), ratio);
            if (!pixmap.isNull())
                icon.addPixmap(pixmap);
        }
    return icon;
}

// Converts to non-premultiplied ARGB32 so each pixel compares as a plain QRgb; only fully opaque
// pure magenta becomes fully transparent.
QImage WithMagentaTransparent(const QImage& image) {
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb magenta = qRgb(255, 0, 255);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == (magenta & 0x00FFFFFFu) && qAlpha(line[x]) == 255)
                line[x] = qRgba(0, 0, 0, 0);
    }
    return result;
}

bool DrawBitmapResource(QPainter& painter, const ArtworkSet& art, int id, int x, int y, int cropWidth,
                        int cropHeight) {
    const QSize size = art.Size(id);
    if (!size.isValid()) {
        qCDebug(artLog, "[DrawBMP] FindResource() is failed. ResourceNo = %d", id);
        return false;
    }
    // Renders at the entry's own size for the painter device's ratio, or for ratio 1 when there is
    // no device.
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = art.Render(id, size, ratio);
    if (pixmap.isNull()) {
        qCDebug(artLog, "[DrawBMP] LoadResource() is failed. ResourceNo = %d", id);
        return false;
    }
    // The crop trims the right and bottom edges, and the source rectangle is in device pixels. For
    // example, a 100x40 entry with cropWidth 20 at ratio 2 draws 80x40 at (x, y) from the pixmap's
    // top-left 160x80.
    const int width = size.width() - cropWidth;
    const int height = size.height() - cropHeight;
    if (width <= 0 || height <= 0)
        return true; // cut away entirely: nothing to draw, not a failure
    const QRectF source(0, 0, width * ratio, height * ratio);
    painter.drawPixmap(QRectF(x, y, width, height), pixmap, source);
    return true;
}

} // namespace tavo::ui
