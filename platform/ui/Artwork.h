#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <vector>

class QPainter;

namespace tavo::ui {

// One picture of a deliverable, by its resource id: a bitmap of fixed size or an icon drawn at several sizes.
// The source is an SVG (rendered crisp at any size and device-pixel ratio) or a raster image (PNG/BMP), kept
// as a Qt resource path.
struct ArtworkEntry {
    int id = 0;
    QString source;      // ":/..." resource path; ".svg" = vector
    QSize size;          // the bitmap's size in logical pixels, or the icon's largest natural size
    QString description; // what it shows (accessible names of the controls that draw it)
    QString smallSource; // optional simpler drawing for 24 logical pixels and below (icons at 16 px)
};

// The artwork table of one deliverable.
class ArtworkSet {
public:
    explicit ArtworkSet(std::vector<ArtworkEntry> entries);

    bool Contains(int id) const;
    const ArtworkEntry* Find(int id) const;
    QSize Size(int id) const; // logical size; invalid for an unknown id
    QString Description(int id) const;
    std::vector<int> Ids() const;

    // The picture at a logical size (default: its own size) for a device-pixel ratio: an SVG is rendered at
    // size x ratio device pixels; a raster image is scaled smoothly and gets the magenta rule. Null for an
    // unknown id or an unreadable source. Results are cached.
    QPixmap Render(int id, QSize logicalSize = {}, qreal devicePixelRatio = 1.0) const;
    // An icon with images at 16, 24, 32, 48 and 256 pixels (and their 2x forms), for windows and buttons.
    QIcon Icon(int id) const;

private:
    std::vector<ArtworkEntry> entries_;
};

// Makes every pixel of exactly magenta (red 255, green 0, blue 255) transparent, the rule the original
// bitmaps were drawn with. Other pixels are left alone.
QImage WithMagentaTransparent(const QImage& image);

// Draws picture id at (x, y) in logical pixels, at its own size less cropWidth and cropHeight (the right and
// bottom parts are cut off), sharp for the painter's device-pixel ratio, with magenta transparent for raster
// sources. False (and nothing drawn) for an unknown id or an unreadable source.
bool DrawBitmapResource(QPainter& painter, const ArtworkSet& art, int id, int x, int y, int cropWidth = 0,
                        int cropHeight = 0);

} // namespace tavo::ui
