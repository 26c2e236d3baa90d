#pragma once
// Documents as GUI textures. Each user of documents (lesson notes, results, question review) starts the
// renderer, renders its documents and stops it again; the textures stay with the GUI.
#include <string>

namespace CEGUI {
class Texture;
}

namespace zemora {

class DocumentText;

// `text` translates the documents' texts and must outlive the renderer.
void startDocumentRenderer(DocumentText& text);
void stopDocumentRenderer();

// The document (its text when it begins with "<rml>", else the path of its file) rendered `width` pixels wide
// and at most `height` high into the GUI texture `textureName` (replacing the picture of an existing texture of
// that name). Null, with a log line, when the renderer is not started, the document cannot be shown or the GUI
// cannot take the texture.
CEGUI::Texture* renderDocument(const std::string& document, const std::string& textureName, int width, int height,
                               const std::string& baseUrl, bool translate);

} // namespace zemora
