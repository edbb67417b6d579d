// SVG path data: any text gives a path whose every point is finite.
#include <cmath>

#include "icons/SVGPathParser.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QPainterPath path = SVGPathParser::parse(text);
    // A cubic curve is stored as three elements, so its control points are checked along with its
    // end.
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        FUZZ_REQUIRE(std::isfinite(element.x) && std::isfinite(element.y));
    }
    // Tokens are checked apart from the path, as a number that never reached an element would not
    // show there.
    for (const SVGPathToken& token : SVGPathTokenizer(text).tokens())
        FUZZ_REQUIRE(token.kind == SVGPathToken::Kind::command || std::isfinite(token.number));
    return 0;
}
