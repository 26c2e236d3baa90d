#pragma once
// The style every document starts from, before its own sheet: what each HTML element and each custom element of
// our documents is (block, inline block, inline, hidden) and the few defaults that make an unstyled document
// readable. Our documents style headings and blocks themselves, so headings and paragraphs carry no margins here.
namespace zemora {

extern const char* const kMasterStyleSheet;

} // namespace zemora
