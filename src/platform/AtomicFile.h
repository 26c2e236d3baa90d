#pragma once
// Replacing a file the program rewrites (settings, preferences, a log restarted at its size limit) so that a
// kill, a crash or a full disk part-way through never leaves it half written: the new contents go to a
// temporary file in the same folder, are flushed to the disk, and only then renamed over the old file. A failed
// write logs one line, removes the temporary file and leaves the old file as it was.
#include <string>

class TiXmlDocument;

namespace zemora {

// True when `path` now holds exactly `contents`.
bool replaceFileContents(const std::string& path, const std::string& contents);

// The same for a file only its owner may read or write (mode 0600), whatever the old file's mode was.
bool replacePrivateFileContents(const std::string& path, const std::string& contents);

// The document as TinyXML would save it (four-space indent), written the same safe way.
bool saveXmlFile(const TiXmlDocument& document, const std::string& path);

} // namespace zemora
