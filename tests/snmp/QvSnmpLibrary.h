#pragma once

#include "QvSnmpApi.h"

#include <string>

namespace tavo::test {

// libQVSNMP.so from the build's bin folder, bound the way the Tool Box binds it: by name.
struct QvSnmpLibrary {
    QvSnmpLibrary();
    ~QvSnmpLibrary();
    QvSnmpLibrary(const QvSnmpLibrary&) = delete;
    QvSnmpLibrary& operator=(const QvSnmpLibrary&) = delete;

    bool complete() const;

    void* handle = nullptr;
    qvsnmp::PSWInitFn init = nullptr;
    qvsnmp::PSWUnInitFn unInit = nullptr;
    qvsnmp::PSWFindDeviceSNMPExFn find = nullptr;
    qvsnmp::PSWFindResetPositionFn reset = nullptr;
    qvsnmp::PSWGetDeviceNextFn next = nullptr;
    qvsnmp::CreateGetDataFn createGetData = nullptr;
    qvsnmp::CreatePduListFn createPduList = nullptr;
    std::string error;
};

} // namespace tavo::test
