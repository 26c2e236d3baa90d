#pragma once
// The device layer's one exception family. Everything in src/device may throw these; the connection run
// catches them and turns them into log lines and callbacks, so none crosses into the rest of the program.
#include <stdexcept>
#include <string>

namespace zemora {

// Error-log codes of a connection run that found no usable handset: none there, or one this user may not open.
constexpr int kNoHandsetCode = -1;
constexpr int kAccessDeniedCode = -2;
// The udev rule that lets the logged-in user open the handset; staged under "udev/" beside the program.
constexpr const char* kUdevRuleFile = "70-zemora-handset.rules";

class USBException : public std::exception {
public:
    explicit USBException(std::string message) : mMessage(std::move(message)) {}
    ~USBException() override = default;
    const char* what() const noexcept override { return mMessage.c_str(); }
    const std::string& message() const { return mMessage; }

protected:
    void setMessage(std::string message) { mMessage = std::move(message); }

private:
    std::string mMessage;
};

class RequirementFailure : public USBException {
public:
    using USBException::USBException;
};

class DeviceNotFound : public USBException {
public:
    using USBException::USBException;
};

// A matching handset is there, but this user may not open its device node (its udev rule is not installed).
class DeviceAccessDenied : public USBException {
public:
    using USBException::USBException;
};

class DeviceDisconnected : public USBException {
public:
    using USBException::USBException;
};

class UnknownReportField : public USBException {
public:
    using USBException::USBException;
};

class UnknownReportDataType : public USBException {
public:
    using USBException::USBException;
};

class IncorrectReportFieldDataType : public USBException {
public:
    // accessor: the name of the getter or setter; requested and actual type and element count.
    IncorrectReportFieldDataType(const std::string& accessor, int field, int requestedType, int requestedCount,
                                 int fieldType, int fieldCount);
};

// The application asked the connection run to stop while it was waiting. Not a device failure: the run
// ends quietly with a normal result.
class ConnectionStopped : public USBException {
public:
    ConnectionStopped() : USBException("Connection stopped on request") {}
};

// Throws RequirementFailure(message) when the condition is false.
void require(bool condition, const std::string& message);

} // namespace zemora
