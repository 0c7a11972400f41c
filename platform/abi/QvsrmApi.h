#pragma once

// The status manager's entry points, exported by libQVSRM.so under these plain names and bound by name by
// the status window. Wide text is UTF-16 (QvWChar), zero-terminated. Results are 0 on success.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t QvWChar;

// Results other than 0.
enum {
    QVSRM_ERROR_INVALID_HANDLE = 6,
    QVSRM_ERROR_NOT_SUPPORTED = 50,
    QVSRM_ERROR_INVALID_PARAMETER = 87,
    QVSRM_ERROR_INSUFFICIENT_BUFFER = 122,
    QVSRM_ERROR_INVALID_PRINTER_NAME = 1801,
    QVSRM_ERROR_NOT_FOUND = 1168,
};

typedef uint32_t (*OpenManagerExW_t)(const QvWChar* printerName, uint32_t reserved, uint32_t mode,
                                     void** session);
typedef uint32_t (*CloseManager_t)(void* session);
// With a null buffer and size 0 only *needed is set.
typedef uint32_t (*GetPrinterStatusW_t)(void* session, const QvWChar* itemName, void* buffer, uint32_t size,
                                        uint32_t* needed);
typedef uint32_t (*SetPrinterStatusDirectW_t)(void* session, const QvWChar* itemName, const void* buffer,
                                              uint32_t size);
// Asks for a forced refresh of the ";"-joined items; posts `message` to `window` when done.
typedef uint32_t (*SetReqPrinterStatusMsgW_t)(void* session, const QvWChar* requestName, const QvWChar* names,
                                              uint32_t namesBytes, void* window, uint32_t message,
                                              void** request);
typedef uint32_t (*ResSetPrinterStatus_t)(void* session, void* request, uint32_t* value, uint32_t* value2);
typedef uint32_t (*UpdatePrinterStatusW_t)(void* session, const QvWChar* itemName);
typedef uint32_t (*SetNotificationMsgW_t)(void* session, const QvWChar* itemName, void* window,
                                          uint32_t message, void** registration);
// One group: `names` joined by ";", `messages` one per name, in the same order.
typedef uint32_t (*SetNotificationMsgExW_t)(void* session, uint32_t count, const QvWChar* names, void* window,
                                            const uint32_t* messages, void** registration);
typedef uint32_t (*KillNotificationMsg_t)(void* session, void* registration);
// Narrow (ANSI) key path under HKEY_LOCAL_MACHINE, value name, type (4 = DWORD, 1 = string, 3 = binary).
typedef uint32_t (*RegSetValueHKLM_t)(const char* keyPath, const char* valueName, uint32_t type,
                                      const void* data, uint32_t length);

#ifdef __cplusplus
}
#endif
