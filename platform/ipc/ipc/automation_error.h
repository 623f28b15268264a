#pragma once
// The error object of an automation call, as the system's error handlers see
// it: the subsystem that raised it ("OLE Automation Client" for failures of
// the transport and of the call itself, such as a missing member; the
// server's own subsystem, such as "AutoCAD", for errors the server reports),
// a code and a description. The handlers tell the two kinds apart by the
// subsystem alone.
#include "ipc/tessarin_ipc_export.h"
#include <QString>
#include <cstdint>

namespace tessarin::ipc {

class TESSARIN_IPC_EXPORT AutomationError {
public:
    // The subsystem of errors that the client side gives.
    static const QString clientSubsystem;

    // The codes the client side gives, with the values COM gave them.
    enum Code : std::int32_t {
        TypeMismatch = std::int32_t(0x80020005),       // DISP_E_TYPEMISMATCH
        UnknownName = std::int32_t(0x80020006),        // DISP_E_UNKNOWNNAME
        ServerException = std::int32_t(0x80020009),    // DISP_E_EXCEPTION
        BadParamCount = std::int32_t(0x8002000E),      // DISP_E_BADPARAMCOUNT
        Disconnected = std::int32_t(0x80010108),       // RPC_E_DISCONNECTED
        TimedOut = std::int32_t(0x8001011F),           // RPC_E_TIMEOUT
        ClassNotRegistered = std::int32_t(0x80040154), // REGDB_E_CLASSNOTREG
        InvalidClassString = std::int32_t(0x800401F3), // CO_E_CLASSSTRING
        NotRunning = std::int32_t(0x800401E3),         // MK_E_UNAVAILABLE
        ServerExecFailure = std::int32_t(0x80080005),  // CO_E_SERVER_EXEC_FAILURE
    };

    AutomationError() = default;
    AutomationError(QString subsystem, std::int32_t code, QString description, QString operation = {});

    // An error of the client side with the German text that belongs to the
    // code; the name (a member or a ProgID) goes into the text.
    static AutomationError client(Code code, const QString& name = {});

    bool isNull() const { return subsystem_.isEmpty(); }
    bool isClientError() const { return subsystem_ == clientSubsystem; }
    const QString& subsystem() const { return subsystem_; }
    std::int32_t code() const { return code_; }
    const QString& description() const { return description_; }
    // The member or ProgID the failed call was about.
    const QString& operation() const { return operation_; }
    void setOperation(const QString& operation) { operation_ = operation; }

    bool operator==(const AutomationError&) const = default;

private:
    QString subsystem_;
    std::int32_t code_ = 0;
    QString description_;
    QString operation_;
};

} // namespace tessarin::ipc
