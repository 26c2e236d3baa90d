/*
 * Splits a version string on dots into up to four integer parts. Any text after the fourth part's
 * leading digits becomes the suffix, and text after the digits of the first three parts is
 * dropped.
 */
#include "content/Version.h"

#include <cctype>
#include <cstdlib>

namespace zemora {

Version parseVersion(const std::string& text)
{
    Version v;
    int* parts[] = {&v.major, &v.minor, &v.patch, &v.build};
    size_t start = 0;
    for (int i = 0; i < 4 && start <= text.size(); ++i) {
        const size_t dot = i < 3 ? text.find('.', start) : std::string::npos;
        const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        size_t digits = 0;
        if (digits < part.size() && (part[0] == '-' || part[0] == '+'))
            ++digits;
        // Each part reads an optional sign and then digits, at most nine characters in all, so
        // "4rc" gives build 4 with suffix "rc". An empty part, or a part that is only a sign,
        // gives 0.
        while (digits < part.size() && std::isdigit(static_cast<unsigned char>(part[digits])) && digits < 9)
            ++digits;
        *parts[i] = std::atoi(part.substr(0, digits).c_str());
        if (i == 3)
            v.suffix = part.substr(digits);
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    return v;
}

}  // namespace zemora
