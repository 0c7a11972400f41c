/*
 * Lists the Tool Box pictures as SVG resource paths with their sizes and names. It builds one
 * ArtworkSet from that list on the first call and registers the resources in the same step.
 */
#include "toolbox/res/art/ToolboxArtwork.h"

#include <QtGlobal>

// Resources in a static library need registering before the first lookup.
static void RegisterToolboxArtResources() {
    Q_INIT_RESOURCE(toolbox_art);
}

namespace tavo::toolbox {

namespace {

QString Svg(const char* name) {
    // For example "help-icon" gives ":/toolbox/art/help-icon.svg".
    return QStringLiteral(":/toolbox/art/") + QLatin1String(name) + QStringLiteral(".svg");
}

// Each entry gives an id, a path, a size and a name. The two application icons also carry a
// second, small drawing; the others leave that field empty.
std::vector<ui::ArtworkEntry> Entries() {
    return {
        {ArtId::AppIconSmall,
         Svg("printer-icon"),
         {256, 256},
         QStringLiteral("Printer"),
         Svg("printer-icon-small")},
        {ArtId::HelpIcon, Svg("help-icon"), {16, 16}, QStringLiteral("Help"), {}},
        {ArtId::AppIcon, Svg("app-icon"), {256, 256}, QStringLiteral("Tool Box"), Svg("app-icon-small")},
        {ArtId::BandLeft, Svg("band-left"), {700, 30}, QStringLiteral("Band"), {}},
        {ArtId::BandRight, Svg("band-right"), {700, 30}, QStringLiteral("Band"), {}},
        {ArtId::PrinterPicture, Svg("printer-picture"), {106, 100}, QStringLiteral("Printer picture"), {}},
        {ArtId::NetworkIcon, Svg("network"), {48, 48}, QStringLiteral("Network connection"), {}},
        {ArtId::UsbIcon, Svg("usb"), {48, 48}, QStringLiteral("USB connection"), {}},
        {ArtId::HeaderLeft, Svg("header-left"), {110, 57}, QStringLiteral("Tavo"), {}},
        {ArtId::HeaderFill, Svg("header-fill"), {1300, 57}, QStringLiteral("Header"), {}},
        {ArtId::HeaderRight, Svg("header-right"), {654, 57}, QStringLiteral("Header"), {}},
    };
}

} // namespace

const ui::ArtworkSet& ToolboxArtwork() {
    // Registering inside the static's initialiser makes it happen once, before the set is built
    // from any path.
    static const ui::ArtworkSet art = [] {
        RegisterToolboxArtResources();
        return ui::ArtworkSet(Entries());
    }();
    return art;
}

} // namespace tavo::toolbox
