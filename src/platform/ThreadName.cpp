/*
 * Names the calling thread, cutting the name to the 15 bytes Linux allows before the terminator
 * without splitting a UTF-8 character.
 */
#include "platform/ThreadName.h"

#include <pthread.h>

namespace zemora {

std::string shortenThreadName(const std::string& name)
{
    constexpr size_t kMaxBytes = 15;
    if (name.size() <= kMaxBytes)
        return name;
    size_t end = kMaxBytes;
    // Do not split a UTF-8 sequence: back up over continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

void setCurrentThreadName(const std::string& name)
{
    pthread_setname_np(pthread_self(), shortenThreadName(name).c_str());
}

std::string currentThreadName()
{
    char buffer[16] = {};
    if (pthread_getname_np(pthread_self(), buffer, sizeof buffer) != 0)
        return {};
    return buffer;
}

} // namespace zemora
