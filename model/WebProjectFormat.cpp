/*
 * Decodes the parsed web export into plain records, each codec filling one struct key by key.
 * Decoding nests: the wrapper asks for its state, the state for its project, and the project for
 * its assets, slides, watermark and credits, each through the codec of its own type. Optional keys
 * leave an empty field, and the importer later chooses the fallback. Nothing is converted or
 * range-checked here.
 */
#include "model/WebProjectFormat.h"

// Every record reads its keys in its field order, so the first failing key is the one reported.

WebStockMetadata JsonCodec<WebStockMetadata>::decode(const JsonNode& node)
{
    const JsonObjectReader r = node.object();
    WebStockMetadata m;
    m.provider = r.optional<QString>("provider");
    m.id = r.optional<QString>("id");
    m.htmlUrl = r.optional<QString>("htmlUrl");
    m.creditName = r.optional<QString>("creditName");
    m.creditUrl = r.optional<QString>("creditUrl");
    m.copyright = r.optional<QString>("copyright");
    // The pixel size is read as whole numbers, unlike the project's numbers, which are read as
    // doubles.
    m.width = r.optional<qint64>("width");
    m.height = r.optional<qint64>("height");
    return m;
}

WebLegacyUnsplash JsonCodec<WebLegacyUnsplash>::decode(const JsonNode& node)
{
    const JsonObjectReader r = node.object();
    WebLegacyUnsplash u;
    u.id = r.optional<QString>("id");
    u.htmlUrl = r.optional<QString>("htmlUrl");
    u.userName = r.optional<QString>("userName");
    u.authorName = r.optional<QString>("authorName");
    u.userUrl = r.optional<QString>("userUrl");
    u.copyright = r.optional<QString>("copyright");
    return u;
}

// An asset must carry id, type and src. Both credit forms are read when present; choosing between
// them is left to mapStockMetadata in the importer.
WebAsset JsonCodec<WebAsset>::decode(const JsonNode& node)
{
    const JsonObjectReader r = node.object();
    WebAsset a;
    a.id = r.required<QString>("id");
    a.name = r.optional<QString>("name");
    a.type = r.required<QString>("type");
    a.src = r.required<QString>("src");
    a.stock = r.optional<WebStockMetadata>("stock");
    a.unsplash = r.optional<WebLegacyUnsplash>("unsplash");
    return a;
}

WebPublicationCredit JsonCodec<WebPublicationCredit>::decode(const JsonNode& node)
{
    const JsonObjectReader r = node.object();
    WebPublicationCredit c;
    c.provider = r.optional<QString>("provider");
    c.photoId = r.optional<QString>("photoId");
    c.sourceUrl = r.optional<QString>("sourceUrl");
    c.authorName = r.optional<QString>("authorName");
    c.copyright = r.optional<QString>("copyright");
    return c;
}

WebPublicationCredits JsonCodec<WebPublicationCredits>::decode(const JsonNode& node)
{
    const JsonObjectReader r = node.object();
    // A missing "items" key stays distinct from an empty list here, though the importer maps both
    // to no credits.
    return WebPublicationCredits{r.optional<QList<WebPublicationCredit>>("items")};
}

WebProject JsonCodec<WebProject>::decode(const JsonNode& node)
{
    const JsonObjectReader r = node.object();
    WebProject p;
    p.id = r.optional<QString>("id");
    p.title = r.optional<QString>("title");
    p.subtitle = r.optional<QString>("subtitle");
    p.ratio = r.optional<QString>("ratio");
    // Read as a double so that a fractional width still decodes; the importer cuts it to a whole
    // number, 1080.5 becoming 1080.
    p.resolution = r.optional<double>("resolution");
    p.sharpen = r.optional<double>("sharpen");
    p.jpegQuality = r.optional<double>("jpegQuality");
    p.exportFormat = r.optional<QString>("exportFormat");
    p.videoSlideDuration = r.optional<double>("videoSlideDuration");
    p.videoTransitionDuration = r.optional<double>("videoTransitionDuration");
    // Kept as text, like the ratio and the guide names, so that an unknown name does not fail the
    // decoding and the importer can fall back instead.
    p.videoTransitionType = r.optional<QString>("videoTransitionType");
    p.videoPanDirection = r.optional<QString>("videoPanDirection");
    p.videoPanDuration = r.optional<double>("videoPanDuration");
    p.videoFps = r.optional<double>("videoFps");
    p.borderColor = r.optional<QString>("borderColor");
    p.borderWidth = r.optional<double>("borderWidth");
    p.borderRadius = r.optional<double>("borderRadius");
    p.guidesEnabled = r.optional<bool>("guidesEnabled");
    p.guideMode = r.optional<QString>("guideMode");
    p.safeZonePreset = r.optional<QString>("safeZonePreset");
    p.watermark = r.optional<WebWatermark>("watermark");
    p.publicationCredits = r.optional<WebPublicationCredits>("publicationCredits");
    // The two lists are the only project keys that must be present.
    p.assets = r.required<QList<WebAsset>>("assets");
    p.slides = r.required<QList<WebSlide>>("slides");
    return p;
}

WebState JsonCodec<WebState>::decode(const JsonNode& node)
{
    const JsonObjectReader r = node.object();
    WebState s;
    s.schemaVersion = r.optional<qint64>("schemaVersion");
    s.selectedSlideId = r.optional<QString>("selectedSlideId");
    // A bare state is recognised by this required key, as a wrapper is by "state".
    s.project = r.required<WebProject>("project");
    return s;
}

WebWrapper JsonCodec<WebWrapper>::decode(const JsonNode& node)
{
    const JsonObjectReader r = node.object();
    WebWrapper w;
    w.app = r.optional<QString>("app");
    w.schemaVersion = r.optional<qint64>("schemaVersion");
    // A document without this key fails as a wrapper, which is what makes the importer try it as a
    // bare state.
    w.state = r.required<WebState>("state");
    return w;
}
