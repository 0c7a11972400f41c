// A status manager that lacks one entry point (STUB_MISSING = 2..11, numbered in binding order) or, with
// STUB_MISSING = 0, has them all but refuses every session.
#include "QvsrmApi.h"

// Each entry point is compiled only when STUB_MISSING differs from its number, so one build can
// drop exactly one of them and a build with STUB_MISSING 0 keeps all ten. extern "C" and default
// visibility export every function under its plain, unmangled name. The bodies never do real work:
// the open and most queries return an error code, and the close, response, update and kill calls
// return 0.
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

#if STUB_MISSING != 2
// The session handle is set to null before the error is returned, so a caller that ignores the
// code still gets no usable session.
STUB_EXPORT uint32_t OpenManagerExW(const QvWChar*, uint32_t, uint32_t, void** session) {
    *session = nullptr;
    return QVSRM_ERROR_INVALID_PRINTER_NAME;
}
#endif
#if STUB_MISSING != 3
STUB_EXPORT uint32_t CloseManager(void*) {
    return 0;
}
#endif
#if STUB_MISSING != 4
STUB_EXPORT uint32_t GetPrinterStatusW(void*, const QvWChar*, void*, uint32_t, uint32_t*) {
    return QVSRM_ERROR_INVALID_HANDLE;
}
#endif
#if STUB_MISSING != 5
STUB_EXPORT uint32_t SetPrinterStatusDirectW(void*, const QvWChar*, const void*, uint32_t) {
    return QVSRM_ERROR_NOT_SUPPORTED;
}
#endif
#if STUB_MISSING != 6
STUB_EXPORT uint32_t SetReqPrinterStatusMsgW(void*, const QvWChar*, const QvWChar*, uint32_t, void*, uint32_t,
                                             void**) {
    return QVSRM_ERROR_INVALID_HANDLE;
}
#endif
#if STUB_MISSING != 7
STUB_EXPORT uint32_t ResSetPrinterStatus(void*, void*, uint32_t*, uint32_t*) {
    return 0;
}
#endif
#if STUB_MISSING != 8
STUB_EXPORT uint32_t UpdatePrinterStatusW(void*, const QvWChar*) {
    return 0;
}
#endif
#if STUB_MISSING != 9
STUB_EXPORT uint32_t SetNotificationMsgW(void*, const QvWChar*, void*, uint32_t, void**) {
    return QVSRM_ERROR_INVALID_HANDLE;
}
#endif
#if STUB_MISSING != 10
STUB_EXPORT uint32_t SetNotificationMsgExW(void*, uint32_t, const QvWChar*, void*, const uint32_t*, void**) {
    return QVSRM_ERROR_INVALID_HANDLE;
}
#endif
#if STUB_MISSING != 11
STUB_EXPORT uint32_t KillNotificationMsg(void*, void*) {
    return 0;
}
#endif
