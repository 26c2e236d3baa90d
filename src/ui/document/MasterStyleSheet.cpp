/*
 * Holds the master style sheet as one raw string literal, so the CSS keeps its quotes, braces and
 * newlines without escaping. The HTML part sets each element's display type and a few look
 * defaults, such as a white page and a body margin of zero.
 */
#include "ui/document/MasterStyleSheet.h"

namespace zemora {

// The custom elements of the documents come last. Here f6 and ans_row become blocks that start a
// new line, the topic, detail, raw and answer-column elements sit in the line as inline blocks,
// and summary and note stay inline.
const char* const kMasterStyleSheet = R"css(
html, body, div, p, h1, h2, h3, h4, h5, h6, ul, ol, dl, dt, dd, blockquote, pre, center, form, hr, address,
section, article, header, footer, nav, aside, figure, figcaption, main { display: block; }
head, style, script, title, meta, link, base, template { display: none; }
li { display: list-item; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { font-weight: bold; text-align: center; }
col { display: table-column; }
colgroup { display: table-column-group; }
caption { display: table-caption; text-align: center; }
img { display: inline-block; }
br { display: block; }

html { background-color: white; color: black; }
body { margin: 0; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
sub { vertical-align: sub; font-size: smaller; }
sup { vertical-align: super; font-size: smaller; }
pre, code, tt, kbd, samp { font-family: monospace; }
pre { white-space: pre; }
center { text-align: center; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
h1 { font-size: 2em; font-weight: bold; }
h2 { font-size: 1.5em; font-weight: bold; }
h3 { font-size: 1.17em; font-weight: bold; }
h4, h5, h6 { font-weight: bold; }
hr { border: 1px inset gray; margin: 0.5em 0; }
a { color: #0645ad; text-decoration: underline; }

f6, ans_row { display: block; }
topic1, topic2, detail, detail2, detailleft, fs, raw, thinline, ans_col0, ans_col1, ans_col2, ans_col3 {
    display: inline-block;
}
summary, note { display: inline; }
)css";

} // namespace zemora
