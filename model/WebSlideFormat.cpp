/*
 * Decodes the JSON nodes of a web-edition export into plain records, with one codec for each
 * record type. The slide codec is the outermost here: its background, watermark, adjustments,
 * cells and text blocks are read through the other codecs. Values are stored as they were read,
 * without checking ranges or keywords, because the importer's mapping does that later. The codecs
 * share no state, and each call builds its record from its own node.
 */
#include "model/WebSlideFormat.h"

// Every record reads its keys in its field order, so the first failing key is the one reported.

WebBackground JsonCodec<WebBackground>::decode(const JsonNode& node)
{
    const JsonObjectReader r = node.object();
    WebBackground b;
    // Stays missing when the key is absent instead of becoming false; it is mapBackground that
    // treats the two alike.
    b.enabled = r.optional<bool>("enabled");
    b.type = r.optional<QString>("type");
    b.color = r.optional<QString>("color");
    b.gradient = r.optional<QString>("gradient");
    return b;
}

WebWatermark JsonCodec<WebWatermark>::decode(const JsonNode& node)
{
    const JsonObjectReader r = node.object();
    WebWatermark w;
    w.enabled = r.optional<bool>("enabled");
    w.name = r.optional<QString>("name");
    // Kept as a percentage: 65 stays 65 here and becomes 0.65 only in mapWatermark. Dividing here
    // as well would scale it twice.
    w.opacity = r.optional<double>("opacity");
    return w;
}

// Missing fields must stay missing, since their later defaults differ: an absent grainSize becomes
// 10, whereas a stored 0 stays 0.
WebAdjustments JsonCodec<WebAdjustments>::decode(const JsonNode& node)
{
    const JsonObjectReader r = node.object();
    WebAdjustments a;
    a.brightness = r.optional<double>("brightness");
    a.contrast = r.optional<double>("contrast");
    a.saturation = r.optional<double>("saturation");
    a.temperature = r.optional<double>("temperature");
    a.fade = r.optional<double>("fade");
    a.vignette = r.optional<double>("vignette");
    a.grainAmount = r.optional<double>("grainAmount");
    a.grainSize = r.optional<double>("grainSize");
    a.grainRoughness = r.optional<double>("grainRoughness");
    return a;
}

WebCell JsonCodec<WebCell>::decode(const JsonNode& node)
{
    const JsonObjectReader r = node.object();
    WebCell c;
    // The only key a cell must have. A cell without an asset is still a valid record.
    c.id = r.required<QString>("id");
    c.assetId = r.optional<QString>("assetId");
    c.zoom = r.optional<double>("zoom");
    c.overlay = r.optional<double>("overlay");
    c.focusX = r.optional<double>("focusX");
    c.focusY = r.optional<double>("focusY");
    c.filterPreset = r.optional<QString>("filterPreset");
    c.filterIntensity = r.optional<double>("filterIntensity");
    c.adjustments = r.optional<WebAdjustments>("adjustments");
    return c;
}

// Only the id is required. A block with nothing else decodes and gets its text, frame and style
// defaults in mapTextBlock.
WebTextBlock JsonCodec<WebTextBlock>::decode(const JsonNode& node)
{
    const JsonObjectReader r = node.object();
    WebTextBlock t;
    t.id = r.required<QString>("id");
    t.text = r.optional<QString>("text");
    t.x = r.optional<double>("x");
    t.y = r.optional<double>("y");
    t.width = r.optional<double>("width");
    t.widthMode = r.optional<QString>("widthMode");
    t.fontFamily = r.optional<QString>("fontFamily");
    t.fontSize = r.optional<double>("fontSize");
    t.fontWeight = r.optional<double>("fontWeight");
    t.lineHeight = r.optional<double>("lineHeight");
    t.letterSpacing = r.optional<double>("letterSpacing");
    t.color = r.optional<QString>("color");
    t.align = r.optional<QString>("align");
    t.rotation = r.optional<double>("rotation");
    t.opacity = r.optional<double>("opacity");
    t.effect = r.optional<QString>("effect");
    // Read as a double, so a fractional value such as 2.5 is accepted here; it becomes an integer
    // in the mapping.
    t.zIndex = r.optional<double>("zIndex");
    t.visible = r.optional<bool>("visible");
    t.locked = r.optional<bool>("locked");
    t.groupId = r.optional<QString>("groupId");
    return t;
}

WebSlide JsonCodec<WebSlide>::decode(const JsonNode& node)
{
    const JsonObjectReader r = node.object();
    WebSlide s;
    s.id = r.required<QString>("id");
    s.title = r.optional<QString>("title");
    s.caption = r.optional<QString>("caption");
    s.titleSize = r.optional<double>("titleSize");
    s.captionSize = r.optional<double>("captionSize");
    s.titleColor = r.optional<QString>("titleColor");
    s.captionColor = r.optional<QString>("captionColor");
    s.layout = r.optional<QString>("layout");
    // Read as an integer, unlike the other numbers of a slide. The limit of 1 to 20 isn't applied
    // here but in normalizedSpan, which also needs the layout.
    s.span = r.optional<qint64>("span");
    s.assetId = r.optional<QString>("assetId");
    s.sourceType = r.optional<QString>("sourceType");
    s.background = r.optional<WebBackground>("background");
    s.zoom = r.optional<double>("zoom");
    s.overlay = r.optional<double>("overlay");
    s.focusX = r.optional<double>("focusX");
    s.focusY = r.optional<double>("focusY");
    s.borderMode = r.optional<QString>("borderMode");
    s.borderColor = r.optional<QString>("borderColor");
    s.borderWidth = r.optional<double>("borderWidth");
    s.borderRadius = r.optional<double>("borderRadius");
    s.watermarkMode = r.optional<QString>("watermarkMode");
    s.watermark = r.optional<WebWatermark>("watermark");
    s.videoDurationMode = r.optional<QString>("videoDurationMode");
    s.videoDuration = r.optional<double>("videoDuration");
    s.transitionMode = r.optional<QString>("transitionMode");
    s.entryTransitionType = r.optional<QString>("entryTransitionType");
    s.entryTransitionDuration = r.optional<double>("entryTransitionDuration");
    // The exit keys must stay missing when absent, because mapTiming then borrows the entry type
    // or duration. A default set here would switch that off.
    s.exitTransitionType = r.optional<QString>("exitTransitionType");
    s.exitTransitionDuration = r.optional<double>("exitTransitionDuration");
    s.panMode = r.optional<QString>("panMode");
    s.panDirection = r.optional<QString>("panDirection");
    s.panDuration = r.optional<double>("panDuration");
    s.filterPreset = r.optional<QString>("filterPreset");
    s.filterIntensity = r.optional<double>("filterIntensity");
    s.adjustments = r.optional<WebAdjustments>("adjustments");
    s.collagePreset = r.optional<QString>("collagePreset");
    // Unlike the optional fields, both lists fall back to empty, so mapSlide can loop over them
    // without a presence test. The price is that a missing list and an empty one look the same
    // afterwards.
    s.cells = r.valueOr<QList<WebCell>>("cells", {});
    s.textBlocks = r.valueOr<QList<WebTextBlock>>("textBlocks", {});
    return s;
}
