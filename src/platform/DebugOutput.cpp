/*
 * Writes the whole text to standard error, looping over partial writes and giving up silently on
 * the first failed or zero-byte write.
 */
#include "platform/DebugOutput.h"

#include <unistd.h>

namespace zemora {

void debugOutput(const std::string& text)
{
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, left);
        if (n <= 0)
            return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

} // namespace zemora
