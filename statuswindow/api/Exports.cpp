// The library's exported lifecycle: one status window per call of InitializeStatusWindowEx.
#include "platform/AnsiCodec.h"
#include "platform/abi/WKP8RSZ.h"
#include "platform/spooler/Spooler.h"
#include "statuswindow/interpret/PswStatusDefinition.h"
#include "statuswindow/window/StatusMainWindow.h"
#include "statuswindow/window/StatusWindowSettings.h"

#include <QApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QThread>
#include <QUrl>
#include <cstring>
#include <new>

using namespace tavo::statuswindow;

namespace {

// Accelerator table 111: F5 sends command 301 (the window also binds the key itself).
struct Accelerator {
    uint16_t virtualKey;
    uint16_t command;
};
// The table is handed out by address through outAccelerators, so it must live as long as the
// library.
constexpr Accelerator accelerators[] = {{0x74, 301}};

// The driver name the language key is looked up by; the spooler here lists no drivers, so a printer the
// spooler knows runs the P7315ex driver.
constexpr char DriverName[] = "Tavo P7315ex";

// Names are cut to this many characters after decoding.
constexpr std::size_t MaxPrinterNameChars = 260;

QString printerNameFrom(const char* name) {
    // At most four bytes are scanned per character, so an unterminated name is never read past
    // 1040 bytes.
    const std::size_t length = strnlen(name, 4 * MaxPrinterNameChars);
    return tavo::fromAnsi(QByteArrayView(name, static_cast<qsizetype>(length))).left(MaxPrinterNameChars);
}

bool onGuiThread() {
    return QApplication::instance() && QThread::currentThread() == QApplication::instance()->thread();
}

} // namespace

extern "C" {

// The checks run in this order. enable 0 fails. A null outHandles returns PSW_OK at once, reports
// PSW_NO_OUT_HANDLES through outError and builds no window. A null name, or a call from any thread
// other than the GUI thread, fails.
int InitializeStatusWindowEx(const char* printerName, uintptr_t, int32_t enable, PswWindow* outWindow,
                             PswWindowHandles* outHandles, PswAccelerators* outAccelerators,
                             int32_t* outError) {
    if (!enable)
        return PSW_FAILED;
    if (!outHandles) {
        if (outError)
            *outError = PSW_NO_OUT_HANDLES;
        return PSW_OK;
    }
    if (!printerName || !onGuiThread())
        return PSW_FAILED;

    auto context = std::unique_ptr<StatusWindowContext>(new (std::nothrow) StatusWindowContext);
    if (!context)
        return PSW_FAILED;
    context->printerName = printerNameFrom(printerName);
    context->userName = currentUserName();
    const std::unique_ptr<tavo::platform::Spooler> spooler = tavo::platform::CreateSystemSpooler();
    // Only a printer the spooler knows gets the driver name and a chosen language; otherwise
    // languageId keeps the context's default.
    if (spooler && spooler->Printer(context->printerName)) {
        context->driverName = DriverName;
        context->languageId = chooseLanguage(context->driverName);
    }
    context->texts = StatusWindowTexts(context->languageId);
    context->launch = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    context->openDocument = [](const QString& file) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    };
    // These are copied before the context moves into the window, because the session and the
    // position lookup below need them.
    const QString name = context->printerName;
    const QString user = context->userName;

    auto* window = new StatusMainWindow(std::move(context));
    const auto handle = static_cast<PswWindow>(window->handle());
    if (outWindow)
        *outWindow = handle;

    // From here on, ctx is the context the window owns.
    StatusWindowContext& ctx = window->context();
    ctx.library = std::make_unique<ManagerLibrary>();
    // A non-zero bind result is returned unchanged, after outWindow has already received the
    // handle.
    if (const int bound = ctx.library->bind(managerLibraryFileName()); bound != 0)
        return bound;
    ctx.status = std::make_unique<StatusController>(*window, ctx.library->entryPoints(), window->handle(),
                                                    name, user, interpretedStatusCode);
    // A non-zero session result is likewise returned as an int.
    if (const std::uint32_t opened = ctx.status->openSession(); opened != 0)
        return static_cast<int>(opened);

    // The current and previous positions both start from the position saved for this printer name.
    ctx.position = loadPosition(name);
    ctx.previousPosition = ctx.position;
    window->buildPanes();
    outHandles->statusWindow = handle;
    outHandles->tonerAlertDialog = static_cast<PswWindow>(window->tonerAlertHandle());
    if (outAccelerators)
        *outAccelerators = reinterpret_cast<PswAccelerators>(const_cast<Accelerator*>(accelerators));
    // The window is created hidden; DisplayStatusWindow is what shows it.
    window->hide();
    return PSW_OK;
}

int DisplayStatusWindow(PswWindow window, int32_t mode) {
    if (!onGuiThread())
        return PSW_FAILED; // widgets belong to the thread that made them
    StatusMainWindow* main = StatusMainWindow::of(window);
    if (!main)
        return PSW_NULL_WINDOW;
    // PSW_SHOW_BY_USER_RECORDED is shown exactly as PSW_SHOW_BY_USER.
    main->display(mode == PSW_SHOW_BY_USER_RECORDED ? PSW_SHOW_BY_USER : mode);
    return PSW_OK;
}

int CloseStatusWindow(PswWindow window, int32_t byUser) {
    if (!onGuiThread())
        return PSW_FAILED; // widgets belong to the thread that made them
    StatusMainWindow* main = StatusMainWindow::of(window);
    if (!main)
        return PSW_NULL_WINDOW;
    main->hideWindow(byUser);
    return PSW_OK;
}

int DestroyStatusWindow(PswWindow window) {
    if (!onGuiThread())
        return PSW_FAILED; // widgets belong to the thread that made them
    StatusMainWindow* main = StatusMainWindow::of(window);
    if (!main)
        return PSW_NULL_WINDOW;
    main->teardown();
    delete main;
    // Destroying a window also asks the application's event loop to end with code 0.
    QCoreApplication::exit(0);
    return PSW_OK;
}

int GetPSWStatusTable(PswModule* outModule, const PswStatusDefinition** outTable, uint32_t* outCount,
                      uint32_t* outReserved) {
    // The module handle is only the address of this static byte, which is distinct for the loaded
    // library and never read through here.
    static const char moduleMarker = 0;
    if (outModule)
        *outModule = reinterpret_cast<PswModule>(const_cast<char*>(&moduleMarker));
    // Each output is optional; any null pointer is simply skipped.
    if (outTable)
        *outTable = StatusDefinitionTable().data();
    if (outCount)
        *outCount = PSW_STATUS_COUNT;
    if (outReserved)
        *outReserved = 0;
    return PSW_OK;
}

} // extern "C"
