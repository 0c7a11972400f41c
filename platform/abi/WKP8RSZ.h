#pragma once

// The printer status window library, libWKP8RSZ.so: one status window per printer, created, shown, hidden
// and destroyed by a status-monitoring host on its GUI thread. Plain C; every result is 0 on success.
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define WKP8RSZ_API __attribute__((visibility("default")))

// Opaque handles. A window handle is a number handed out per window; a stale one simply fails.
typedef struct PswWindowOpaque* PswWindow;
typedef struct PswAcceleratorsOpaque* PswAccelerators;
typedef struct PswModuleOpaque* PswModule;

// Filled by InitializeStatusWindowEx: the main status window, then the toner alert dialog.
typedef struct PswWindowHandles {
    PswWindow statusWindow;
    PswWindow tonerAlertDialog;
} PswWindowHandles;

// Results of InitializeStatusWindowEx.
enum {
    PSW_OK = 0,
    PSW_FAILED = 1,         // disabled call, no memory for the context, null name, window creation failed
    PSW_NO_MEMORY = 2,      // no memory for the item table or the job buffers
    PSW_NO_OUT_HANDLES = 2, // written to the out error when the out handles are null (the call returns 0)
    PSW_MANAGER_NOT_LOADABLE = 1,
    PSW_MISSING_OpenManagerExW = 2,
    PSW_MISSING_CloseManager = 3,
    PSW_MISSING_GetPrinterStatusW = 4,
    PSW_MISSING_SetPrinterStatusDirectW = 5,
    PSW_MISSING_SetReqPrinterStatusMsgW = 6,
    PSW_MISSING_ResSetPrinterStatus = 7,
    PSW_MISSING_UpdatePrinterStatusW = 8,
    PSW_MISSING_SetNotificationMsgW = 9,
    PSW_MISSING_SetNotificationMsgExW = 10,
    PSW_MISSING_KillNotificationMsg = 11,
    PSW_SESSION_NOT_OPENED = 16,
};

// Result of DisplayStatusWindow, CloseStatusWindow and DestroyStatusWindow for a null (or dead) window.
enum { PSW_NULL_WINDOW = 1 };

// DisplayStatusWindow modes.
enum { PSW_SHOW_POPUP = 0, PSW_SHOW_BY_USER = 1, PSW_SHOW_BY_USER_RECORDED = 2 };

// One error code of a status: the code as "%03d-%03d" in UTF-16 (zero-padded), its message and remedy string
// ids (remedy 1000 = none). A table ends with an empty code whose ids are the table's defaults.
typedef struct PswErrorCodeRecord {
    uint16_t code[12];
    uint32_t messageId;
    uint32_t remedyId;
} PswErrorCodeRecord;

// One status of the status definition table (42 records, the status code is the index). Little-endian,
// the layout a 64-bit host sees.
typedef struct PswStatusDefinition {
    uint32_t statusCode;
    uint32_t mask; // tested in the status word
    uint32_t word; // 1..6: the n-th 32-bit word of CurrentStatus; 0 never matches
    uint32_t hasCodeTable;
    uint32_t messageId; // records without a code table
    uint32_t reserved1;
    const PswErrorCodeRecord* codeTable;
    uint16_t statusClass; // 0 marks an error
    uint16_t overlayCount;
    uint32_t reserved2;
    const void* overlays; // the picture overlay list, or null
    uint64_t reserved3;
} PswStatusDefinition;

#ifdef __cplusplus
static_assert(sizeof(PswErrorCodeRecord) == 32);
static_assert(offsetof(PswErrorCodeRecord, messageId) == 24);
static_assert(offsetof(PswErrorCodeRecord, remedyId) == 28);
static_assert(sizeof(PswStatusDefinition) == 56);
static_assert(offsetof(PswStatusDefinition, mask) == 4);
static_assert(offsetof(PswStatusDefinition, word) == 8);
static_assert(offsetof(PswStatusDefinition, hasCodeTable) == 12);
static_assert(offsetof(PswStatusDefinition, messageId) == 16);
static_assert(offsetof(PswStatusDefinition, codeTable) == 24);
static_assert(offsetof(PswStatusDefinition, statusClass) == 32);
static_assert(offsetof(PswStatusDefinition, overlayCount) == 34);
static_assert(offsetof(PswStatusDefinition, overlays) == 40);
static_assert(offsetof(PswStatusDefinition, reserved3) == 48);
#endif

#define PSW_STATUS_COUNT 42u

// Creates the status window for a spooler printer (name in the system's ANSI code page) on the calling
// thread, which must run a Qt event loop. The window stays hidden until shown. On a result from binding
// the status manager (1..11) or 16, *outWindow is already set and the caller destroys it.
WKP8RSZ_API int InitializeStatusWindowEx(const char* printerName, uintptr_t reserved, int32_t enable,
                                         PswWindow* outWindow, PswWindowHandles* outHandles,
                                         PswAccelerators* outAccelerators, int32_t* outError);
// mode: PSW_SHOW_POPUP (status change), PSW_SHOW_BY_USER, PSW_SHOW_BY_USER_RECORDED (recorded as by user).
WKP8RSZ_API int DisplayStatusWindow(PswWindow window, int32_t mode);
// Hides the window; byUser 1 when the user closed it.
WKP8RSZ_API int CloseStatusWindow(PswWindow window, int32_t byUser);
// Ends everything of the window and asks the calling thread's event loop to quit (exit code 0).
WKP8RSZ_API int DestroyStatusWindow(PswWindow window);
// The constant status definition table; needs no window.
WKP8RSZ_API int GetPSWStatusTable(PswModule* outModule, const PswStatusDefinition** outTable,
                                  uint32_t* outCount, uint32_t* outReserved);

// Window and dialog procedures, each window's widget hands its messages to them. A message is a number as
// the original window system numbers them (WM_COMMAND 0x0111, WM_USER 0x0400, ...). The result is the
// message's answer, 0 when it has none.
typedef intptr_t (*PswWindowProcedure)(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
WKP8RSZ_API intptr_t MainWndProc(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
WKP8RSZ_API intptr_t BaseDlgProc(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
WKP8RSZ_API intptr_t StsDlgProc01(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
WKP8RSZ_API intptr_t StsDlgProc02(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
WKP8RSZ_API intptr_t StsDlgProc03(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
WKP8RSZ_API intptr_t StsDlgProc04(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
WKP8RSZ_API intptr_t CsmDlgProc01(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
WKP8RSZ_API intptr_t BtnDlgProc(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
WKP8RSZ_API intptr_t TonerAlertDlgProc(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
WKP8RSZ_API intptr_t UGNotInstWarDlgProc(PswWindow window, uint32_t message, uintptr_t wParam,
                                         intptr_t lParam);
WKP8RSZ_API intptr_t StsBmpWndProc(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
WKP8RSZ_API intptr_t LogoBmpWndProc(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);
WKP8RSZ_API intptr_t LinkBtnWndProc(PswWindow window, uint32_t message, uintptr_t wParam, intptr_t lParam);

#ifdef __cplusplus
}
#endif
