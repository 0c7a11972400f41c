/*
 * Remembers and restores where a printer's status window sat, and keeps a window reachable on the
 * current screens. Positions live under a per-user key derived from the printer name, and
 * movePrinterSettings carries that whole key over when a printer is renamed. The geometry
 * functions only compute rectangles: captionArea gives the strip that must stay visible, and
 * keepOnScreen uses it to decide whether to move the frame, picking a monitor with distanceSquared
 * and moving the frame with clampInto. centredIn and bottomRightOf give starting placements.
 */
#include "statuswindow/window/WindowPlacement.h"

#include "platform/registry/Registry.h"

#include <limits>

namespace tavo::statuswindow {
namespace {

using platform::Registry;
using platform::RegistryHive;

const QString PosX = QStringLiteral("PSWPosX");
const QString PosY = QStringLiteral("PSWPosY");

// Squared gap between two rectangles, 0 when they overlap on both axes. QRect edges are inclusive:
// a right edge of 99 against a left edge of 150 gives a horizontal gap of 51 and, with overlapping
// rows, 2601. Squaring avoids a square root and keeps the order of distances; qint64 keeps the
// square of a large gap from overflowing.
qint64 distanceSquared(const QRect& a, const QRect& b) {
    const auto gap = [](int lowA, int highA, int lowB, int highB) -> qint64 {
        if (highA < lowB)
            return lowB - highA;
        if (highB < lowA)
            return lowA - highB;
        return 0;
    };
    const qint64 dx = gap(a.left(), a.right(), b.left(), b.right());
    const qint64 dy = gap(a.top(), a.bottom(), b.top(), b.bottom());
    return dx * dx + dy * dy;
}

// Every value and subkey of a key, whatever its type, written under another key.
bool copyKey(Registry& registry, const QString& from, const QString& to) {
    // Stays true only if every write succeeds; each call comes before '&& all', so one failed
    // write does not skip the remaining values and subkeys.
    bool all = true;
    for (const QString& name : registry.ValueNames(from)) {
        // Each value is tried as a DWORD, then a string, then binary; one readable as none of
        // these is skipped and does not make the copy fail.
        if (const auto dword = registry.ReadDword(from, name); dword.ok())
            all = registry.WriteDword(to, name, dword.value) && all;
        else if (const auto text = registry.ReadString(from, name); text.ok())
            all = registry.WriteString(to, name, text.value) && all;
        else if (const auto binary = registry.ReadBinary(from, name); binary.ok())
            all = registry.WriteBinary(to, name, binary.value) && all;
    }
    for (const QString& subKey : registry.SubKeys(from))
        all = copyKey(registry, from + u'\\' + subKey, to + u'\\' + subKey) && all;
    return all;
}

} // namespace

QString printerUserKey(const QString& printerName) {
    QString name = printerName;
    // A backslash would open a subkey, so a network name such as \\srv\q becomes ,,srv,q and stays
    // one key.
    name.replace(u'\\', u',');
    return QStringLiteral("Software\\Tavo\\Status Monitor\\") + name;
}

QString printerPswKey(const QString& printerName) {
    return printerUserKey(printerName) + QStringLiteral("\\PSW");
}

SavedPosition loadPosition(const QString& printerName) {
    const Registry registry(RegistryHive::CurrentUser);
    const auto x = registry.ReadDword(printerPswKey(printerName), PosX);
    const auto y = registry.ReadDword(printerPswKey(printerName), PosY);
    if (!x.ok() || !y.ok())
        return {};
    // The DWORDs are cast back to int, so the -1 that savePosition stores as 0xFFFFFFFF reads back
    // as -1.
    return {static_cast<int>(x.value), static_cast<int>(y.value)};
}

bool savePosition(const QString& printerName, SavedPosition position) {
    Registry registry(RegistryHive::CurrentUser);
    const QString key = printerPswKey(printerName);
    // Short-circuits: if X cannot be written, Y is not tried and false is returned.
    return registry.WriteDword(key, PosX, static_cast<quint32>(position.x)) &&
           registry.WriteDword(key, PosY, static_cast<quint32>(position.y));
}

void movePrinterSettings(const QString& oldName, const QString& newName, SavedPosition position) {
    Registry registry(RegistryHive::CurrentUser);
    const QString from = printerUserKey(oldName);
    const QString to = printerUserKey(newName);
    // Keys are matched ignoring case: a rename that only changes case keeps the key where it is.
    if (from.compare(to, Qt::CaseInsensitive) != 0 && copyKey(registry, from, to))
        registry.DeleteKey(from);
    // The old key is deleted only after a complete copy. The position is written under the new
    // name even when the copy failed or was skipped, and no failure is reported to the caller.
    savePosition(newName, position);
}

QRect captionArea(const QRect& frame, int border, int captionHeight, int captionButtonsWidth) {
    QRect caption(frame.left() + border, frame.top() + border,
                  frame.width() - 2 * border - captionButtonsWidth, captionHeight);
    // A frame narrower than its borders and buttons would give a zero or negative width, and an
    // empty QRect intersects nothing: width 100, border 4 and 100 of buttons gives -8, raised to
    // 1.
    if (caption.width() < 1)
        caption.setWidth(1);
    return caption;
}

QRect clampInto(const QRect& frame, const QRect& workArea) {
    QRect moved = frame;
    // Right before left and bottom before top: a frame larger than the work area ends up on its
    // left and top edges. A 1200-wide frame in an area spanning 0..1023 first gets right edge
    // 1023, then left edge 0.
    if (moved.right() > workArea.right())
        moved.moveRight(workArea.right());
    if (moved.left() < workArea.left())
        moved.moveLeft(workArea.left());
    if (moved.bottom() > workArea.bottom())
        moved.moveBottom(workArea.bottom());
    if (moved.top() < workArea.top())
        moved.moveTop(workArea.top());
    return moved;
}

QRect keepOnScreen(const QRect& frame, const QRect& caption, const QList<Monitor>& monitors) {
    if (monitors.isEmpty())
        return frame;
    if (monitors.size() == 1) {
        const Monitor& only = monitors.front();
        // With one monitor, a caption that only partly overlaps the area is enough to leave the
        // window where it is.
        const QRect area = only.workArea.isValid() ? only.workArea : only.geometry;
        return caption.intersects(area) ? frame : clampInto(frame, area);
    }
    for (const Monitor& monitor : monitors) {
        // With several monitors the caption must lie wholly inside one monitor's full geometry,
        // not its work area; a caption straddling two monitors counts as off screen.
        if (monitor.geometry.contains(caption))
            return frame;
    }
    const Monitor* nearest = &monitors.front();
    qint64 best = std::numeric_limits<qint64>::max();
    for (const Monitor& monitor : monitors) {
        // Measured from the whole frame, not the caption. A monitor the frame overlaps scores 0,
        // and on a tie the earlier monitor in the list wins because the comparison is strict.
        const qint64 distance = distanceSquared(frame, monitor.geometry);
        if (distance < best) {
            best = distance;
            nearest = &monitor;
        }
    }
    return clampInto(frame, nearest->workArea.isValid() ? nearest->workArea : nearest->geometry);
}

QRect centredIn(const QRect& frame, const QRect& workArea) {
    QRect placed = frame;
    // Integer division rounds toward zero: a 300x200 frame in a 1024x768 area at the origin lands
    // at (362, 284). A frame larger than the area gets a negative offset and overhangs both sides.
    placed.moveTopLeft(QPoint(workArea.left() + (workArea.width() - frame.width()) / 2,
                              workArea.top() + (workArea.height() - frame.height()) / 2));
    return placed;
}

QRect bottomRightOf(const QRect& frame, const QRect& workArea) {
    QRect placed = frame;
    // bottomRight is inclusive, so the frame's last pixel sits on the area's last pixel.
    placed.moveBottomRight(workArea.bottomRight());
    return placed;
}

} // namespace tavo::statuswindow
