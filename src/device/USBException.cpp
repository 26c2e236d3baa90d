/*
 * Builds the message of the field-type mismatch exception and provides the require check that
 * throws RequirementFailure on a false condition.
 */
#include "device/USBException.h"

#include "device/Format.h"

namespace zemora {

IncorrectReportFieldDataType::IncorrectReportFieldDataType(const std::string& accessor, int field,
                                                           int requestedType, int requestedCount, int fieldType,
                                                           int fieldCount)
    : USBException("Unknown Error")
{
    // The base class needs a message at construction, so a placeholder is replaced once the
    // formatted text is ready.
    setMessage(formatText("%s; Trying to access field (id=%d) as a (datatype=%d[%d]) but type is:%d[%d]",
                          accessor.c_str(), field, requestedType, requestedCount, fieldType, fieldCount));
}

void require(bool condition, const std::string& message)
{
    if (!condition)
        throw RequirementFailure(message);
}

} // namespace zemora
