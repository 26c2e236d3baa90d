// The layered definition loader: finds a definition file, checks its signature line and root element, and lays
// the files named by `defaults` attributes underneath the elements that name them.
#pragma once

#include <string>

class TiXmlDocument;
class TiXmlElement;

namespace zemora {

// Fills the caller's document and returns its root element, or null (with a log line for load, parse and
// signature failures; silently for a wrong root name).
TiXmlElement* loadDefinition(TiXmlDocument& document, bool signatureRequired, const std::string& folder,
                             const std::string& file, const std::string& rootName);

// Reads a file's raw bytes; false when it cannot be read.
bool readFileBytes(const std::string& path, std::string& bytes);

// Parses raw bytes (carriage returns become line feeds) into the document; false on a parse failure or a nesting
// too deep to handle safely.
bool parseDefinitionBytes(TiXmlDocument& document, const std::string& bytes);

// Expands `defaults` on the element and, first, on every element below it. A defaults file that is already being
// expanded further up (a file naming itself, or A naming B naming A) is reported and skipped.
void expandDefaults(TiXmlElement* element, const std::string& folder, const std::string& file);

// Merges the child elements of source into destination, matching siblings by name and identity attribute.
void mergeDefinition(const TiXmlElement* source, TiXmlElement* destination, const std::string& folder,
                     const std::string& file);

// Applies the REMOVE_MATCHING_DEFAULT_LOADED_ELEMENTS directives of an element's own content to the destination.
void applyRemovals(const TiXmlElement* ownContent, TiXmlElement* destination);

// Name of the first attribute called `id` or beginning with `id_`; "" when there is none.
std::string identityAttributeName(const TiXmlElement* element);

// Root peeks: load without signature check and without layering.
std::string readDefinitionPriority(const std::string& path);  // "%04d", 9998 by default
std::string readDefinitionId(const std::string& path);
std::string readDefinitionDescription(const std::string& path);
std::string readFallbackFolder(const std::string& path);

}  // namespace zemora
