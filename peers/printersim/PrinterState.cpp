/*
 * Builds the simulated printer's factory state and implements InfoSection, an ordered list of text
 * lines searched by the key before the first '='. The DINQUIRE settings come from one static table
 * that each new state copies, while the INFO sections are built afresh on every call. InfoSection
 * lookups scan the lines in order, so the first line with a matching key decides value and is the
 * line setValue rewrites; lines without '=' stay in the body but never match a key.
 */
#include "PrinterState.h"

namespace printersim {
namespace {

// Returns the text before the first '=', or an empty key when the line has none, so "DUPLEX HDD
// TRAY2 MPC" has no key and "ASSETNUM=" has the key "ASSETNUM".
QByteArray keyOf(const QByteArray& line) {
    const qsizetype equals = line.indexOf('=');
    return equals < 0 ? QByteArray() : line.left(equals);
}

// Lengths in 1/600 inch: A4 is 4961 x 7016.
const QMap<QByteArray, QByteArray>& factoryDefaults() {
    // Built once on first use and returned by reference; defaultPrinterState copies it, so changes
    // to a state's defaults never reach this table.
    static const QMap<QByteArray, QByteArray> values{
        // System settings.
        {"POWERSAVETIME", "10"},
        {"IWADEEPSLEEPTIME", "20"},
        {"IWAOFFMODESW", "AUTO"},
        {"OFFMODETIME", "180"},
        {"SYS_SET_AT_RST", "T45SEC"},
        {"IWAERRTIMEOUT", "60"},
        {"TIMEOUT", "30"},
        {"IWALENGTHUNIT", "MILLIMETER"},
        {"IWADEFAULTPAPER", "A4"},
        {"A4LTOVERWRITE", "OFF"},
        {"IWAAUTOLOG", "OFF"},
        {"TWOSIDEDREPORT", "OFF"},
        {"IWAIDPRINT", "IDPRNOFF"},
        {"IWATEXTPRINT", "ON"},
        {"IWACBANNER", "OFF"},
        {"IWABANNERTRAY", "TRAY1"},
        {"IWAMEMFSSW", "ON"},
        {"IWAMEMFS_SIZE", "50"},
        {"IWASPSE", "OFF"},
        {"IWALETTERHEADDM", "OFF"},
        {"IWADISPLAYWARNING", "ON"},
        {"USEANOTHERTRAY", "OFF"},
        // Audio tones.
        {"SYS_SET_PNL_SLT_TONE", "OFF"},
        {"SYS_SET_PNL_ART_TONE", "OFF"},
        {"SYS_SET_MCHN_RDY_TONE", "NORMAL"},
        {"SYS_SET_OTHER_JOB_TONE", "NORMAL"},
        {"SYS_SET_FAULT_TONE", "NORMAL"},
        {"SYS_SET_ALT_TONE", "NORMAL"},
        {"SYS_SET_OUT_PAPER_TONE", "NORMAL"},
        {"SYS_SET_LOW_TONER_TONE", "NORMAL"},
        {"SYS_SET_AT_CLR_ART_TONE", "OFF"},
        // Maintenance.
        {"IWANMPAPER_DSTY", "HEAVY"},
        {"IWALBPAPER_DSTY", "HEAVY"},
        {"IWAAUTOREG", "ON"},
        {"IWACUSTOMTONER", "OFF"},
        {"IWAALTITUDE", "0"},
        // Trays.
        {"IWAMODE_MPFFEED", "OFF"},
        {"IWAMODE_MPFPOP", "ON"},
        {"INSMHSIZE", "A4"},
        {"IWAINMPTRAYDIRECTION", "SEF"},
        {"IWAINMPTRAYSIZE_HEIGHT", "7016"},
        {"IWAINMPTRAYSIZE_WIDTH", "4961"},
        {"IWAINMPTRAYMEDIA", "NORMAL"},
        {"IWATRAY1POP", "ON"},
        {"INTRAY1SIZE", "A4"},
        {"IWAINTRAY1DIRECTION", "SEF"},
        {"IWAINTRAY1SIZE_HEIGHT", "7016"},
        {"IWAINTRAY1SIZE_WIDTH", "4961"},
        {"IWAINTRAY1MEDIA", "NORMAL"},
        {"IWATRAY2POP", "ON"},
        {"INTRAY2SIZE", "AUTO"},
        {"IWAINTRAY2DIRECTION", "SEF"},
        {"IWAINTRAY2SIZE_HEIGHT", "7016"},
        {"IWAINTRAY2SIZE_WIDTH", "4961"},
        {"IWAINTRAY2MEDIA", "NORMAL"},
        // Panel language and embedded web server.
        {"LANG", "ENGLISH"},
        {"IWAHTTP", "ON"},
        {"IWAWIRELESSHTTP", "ON"},
    };
    return values;
}

// Returned by value, so each call gives sections that share no lines with an earlier state.
QMap<QByteArray, InfoSection> factoryInfo() {
    return {
        {"IWADEVICE", InfoSection({"SERVICETAG=7PX3K2Q", "EXPCODE=16843209473", "SERIALNUM=TVP7315000123",
                                   "PRINTERTYPE=COLOR", "ASSETNUM=", "TOTALMEMORY=512", "PROCESSER=533",
                                   "FWVER=201404100000", "MCUVER=01.12", "COLORSPEED=31", "MONOSPEED=31",
                                   "RAMDISKDEF=100"})},
        {"IWAOPTIONS", InfoSection({"DUPLEX HDD TRAY2 MPC"})},
        {"IWADEFAULTCOUNTRY", InfoSection({"UNITEDKINGDOM"})},
        {"CLOCKSETTING", InfoSection({"DATE_FORMAT=YMD", "TIME_FORMAT=24H", "YEAR=2013", "MON=6", "MDAY=14",
                                      "HOUR=9", "MIN=30", "SEC=0", "TZ_HOUR=-5", "TZ_MIN=0"})},
        {"IWATRAYPRIORITY",
         InfoSection({"PRIORITY1=TRAY1", "PRIORITY2=TRAY2", "PRIORITY3=SMH", "PRIORITY4=TRAYNOASSIGN"})},
        // Wired keys first: a reader that looks for the first "IPADDRESS=" must find the wired one.
        {"IWATCPIP",
         InfoSection({"IPMODE=DHCP", "IPADDRESS=c0a80164", "SNMADDRESS=ffffff00", "GTWADDRESS=c0a80101",
                      "VSMANUAL=OFF", "VSIPADDRESS=\"::\"", "VSAUTOLINKLOCAL=\"fe80::200:aaff:fe5c:3e71\"",
                      "WLIPMODE=DHCP", "WLIPADDRESS=c0a80165", "WLSNMADDRESS=ffffff00",
                      "WLGTWADDRESS=c0a80101", "WLVSMANUAL=OFF", "WLVSIPADDRESS=\"::\"",
                      "WLVSAUTOLINKLOCAL=\"fe80::200:aaff:fe5c:3e72\""})},
        {"IWAENVIRONMENT", InfoSection({"TEMP=23", "HUMIDITY=40"})},
    };
}

} // namespace

QByteArray InfoSection::body() const {
    // Lines are always joined by CR LF, whatever ending setBody was given: "A=1\nB=2" comes back
    // as "A=1\r\nB=2". No line ending follows the last line.
    return lines_.join("\r\n");
}

void InfoSection::setBody(const QByteArray& text) {
    lines_.clear();
    // Splitting on '\n' and dropping one trailing '\r' accepts both endings. A text that ends in a
    // line break leaves an empty last line, and an empty text gives one empty line, not none.
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        lines_.append(line);
    }
}

// The first line whose key matches wins, and the value is everything after "KEY=", including any
// further '=' signs. A missing key and "KEY=" both give an empty result, so contains is needed to
// tell them apart.
QByteArray InfoSection::value(const QByteArray& key) const {
    for (const QByteArray& line : lines_) {
        if (keyOf(line) == key)
            return line.mid(key.size() + 1);
    }
    return {};
}

bool InfoSection::contains(const QByteArray& key) const {
    for (const QByteArray& line : lines_) {
        if (keyOf(line) == key)
            return true;
    }
    return false;
}

// Only the first matching line is rewritten, and it keeps its position; a new key goes after the
// last line.
void InfoSection::setValue(const QByteArray& key, const QByteArray& value) {
    const QByteArray line = key + '=' + value;
    for (QByteArray& existing : lines_) {
        if (keyOf(existing) == key) {
            existing = line;
            return;
        }
    }
    lines_.append(line);
}

PrinterState defaultPrinterState() {
    // Fields not set here keep the member initializers of PrinterState.
    PrinterState state;
    state.defaults = factoryDefaults();
    state.info = factoryInfo();
    return state;
}

} // namespace printersim
